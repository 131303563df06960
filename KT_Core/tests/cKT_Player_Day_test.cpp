/** @file cKT_Player_Day_test.cpp The players' day stage run day by day through a season's key dates, and the day's start. */
#include <gtest/gtest.h>

#include <functional>

#include "KT_PlayerLife.h"
#include "KT_PlayerValues.h"
#include "cKT_Players.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Holds a roster of its own that Run drives through whole days. Tests that need the roster put
// players in it with Add and then call Run; the others use Make from the base and call the day
// methods on a player directly.
class PlayerDay : public PlayerLife {
protected:
    void SetUp() override {
        PlayerLife::SetUp();
        ASSERT_EQ(roster.Create(), BPC_ERR_OK);
    }
    // The line serves as roster line and as the number of the player's ID, so it must be unique
    // within a test. Club 0 gives an empty club ID. The returned reference points at the roster's
    // own item, so a test can change the player after this call and the roster's day works on
    // those changes.
    cKT_Player& Add(uint16_t line, uint16_t club, KT_GameTime contract_end, uint16_t status) {
        EXPECT_EQ(roster.Create_Item(line), line);
        cKT_Player& p = *roster.Item_At(line);
        p.Set_Base_Ability(60);
        p.Set_DOB(Date(5, 9, 1988));
        p.Set_ID(Player_ID(line));
        p.Set_Active(1);
        p.Set_Contract_Club_ID(club != 0 ? Club_ID(club) : cID());
        p.Set_Contract_Expiry(contract_end);
        p.Set_Transfer_Status_Word(status);
        Enter(&p, Player_ID(line));
        return p;
    }
    // Every day from `first` to `last` as the core's tick runs it: a new day, the first of a month a new month.
    void Run(KT_GameTime first, KT_GameTime last, const std::function<void(KT_GameTime)>& after_day) {
        // Both ends are included, so equal dates run exactly one day. The time counts minutes,
        // hence the step of a day's worth.
        for (KT_GameTime t = first; t <= last; t += KT_MINUTES_PER_DAY) {
            BPC_PackedTime today = 0;
            Decompose_Time(t, &today);
            uint32_t flags = KT_CLOCK_NEW_DAY;
            if (Packed_Day(today) == 1) flags |= KT_CLOCK_NEW_MONTH;
            // Days are numbered from the clock's zero, so the mark falls on every day whose number
            // divides by 7, whatever date the run starts on.
            if ((t / KT_MINUTES_PER_DAY) % 7 == 0) flags |= KT_CLOCK_WEEK_MARK;
            Set_Clock(t, flags);
            // A failed ASSERT returns from Run alone, not from the test, so the caller's checks
            // still follow, on whatever days were done.
            ASSERT_EQ(roster.Process_Day(0, flags), BPC_ERR_OK);
            after_day(t);
        }
    }

    cKT_Players roster;
};

}  // namespace

// One run covers seven players, each set up for a different rule. The callback notes the first day
// on which each change shows, and the checks compare those days with the calendar.
TEST_F(PlayerDay, ASeasonsKeyDatesDayByDay) {
    constexpr uint16_t BIG_SQUAD = 2, SMALL_SQUAD = 4, WEAK = 5;
    // The count of available players separates the two outcomes of an ended contract: with 25 the
    // player is released, with 18 he is renewed. The equal ratings of 90 keep that the only
    // difference between the two clubs.
    clubs.clubs[BIG_SQUAD].player_facts.available_players = 25;
    clubs.clubs[BIG_SQUAD].player_facts.rating = 90;  // too good to list anyone
    clubs.clubs[SMALL_SQUAD].player_facts.available_players = 18;
    clubs.clubs[SMALL_SQUAD].player_facts.rating = 90;
    clubs.clubs[USER_CLUB].player_facts.available_players = 30;
    clubs.clubs[WEAK].player_facts.rating = 1;
    clubs.clubs[WEAK].player_facts.available_players = 18;

    const KT_GameTime start = Date(2, 4, 2012);
    world.Set_Now(start);
    const KT_GameTime june_end = Date(10, 6, 2012);
    const KT_GameTime later = Date(30, 6, 2015);
    cKT_Player& released = Add(101, BIG_SQUAD, june_end, cKT_Player::TS_TRANSFER_16);
    cKT_Player& renewed = Add(102, SMALL_SQUAD, june_end, cKT_Player::TS_TRANSFER_16);
    cKT_Player& users = Add(103, USER_CLUB, june_end, cKT_Player::TS_TRANSFER_16);
    cKT_Player& temporary = Add(104, BIG_SQUAD, later, cKT_Player::TS_TEMPORARY);
    temporary.Set_Listing_Countdown(3);
    cKT_Player& newcomer = Add(105, WEAK, later, cKT_Player::TS_NOT_LISTED);
    newcomer.Set_Months_Since_Move(2);
    newcomer.Set_Potential(95);
    cKT_Player& seasoned = Add(106, BIG_SQUAD, later, cKT_Player::TS_NOT_LISTED);
    // The counter, the career bit and the yellow cards start out non-zero so that their clearing
    // on 1 July can be seen.
    seasoned.Set_Season_Counter(9);
    // The bit is added to the word as it stands, which keeps the other career bits.
    seasoned.Set_Career_Word(seasoned.Get_Career_Word() | 2u);
    seasoned.Get_Ban().Write(cKT_Ban::LOCAL_YELLOW_CARDS, 3);
    cKT_Player& resting = Add(107, BIG_SQUAD, june_end, cKT_Player::TS_TRANSFER_16);
    // Overrides the active state that Add has set. Club, contract and status equal those of the
    // released player, so being inactive is all that can spare this one.
    resting.Set_Active(0);

    // Zero means not seen yet. Each test for zero in the callback keeps the first day from being
    // overwritten by later ones.
    KT_GameTime release_day = 0, renewal_day = 0, temporary_back = 0, newcomer_listed = 0, cleared = 0;
    // The run ends one day after 1 July, so the changes due on that day fall inside it.
    Run(start, Date(2, 7, 2012), [&](KT_GameTime t) {
        if (release_day == 0 && released.Get_Transfer_Status() == cKT_Player::TS_FREE_LIST) release_day = t;
        if (renewal_day == 0 && renewed.Get_Contract_End() != june_end) renewal_day = t;
        if (temporary_back == 0 && temporary.Get_Transfer_Status() == cKT_Player::TS_NOT_LISTED) temporary_back = t;
        if (newcomer_listed == 0 && newcomer.Get_Transfer_Status() != cKT_Player::TS_NOT_LISTED) newcomer_listed = t;
        if (cleared == 0 && seasoned.Get_Season_Counter() == 0) cleared = t;
    });

    // The contract ended on 10 June: released from a full squad, renewed by age at a short one.
    EXPECT_EQ(release_day, Date(11, 6, 2012));
    EXPECT_EQ(released.Get_Contract_End(), 0u);
    // The list may hold other changes too, so one entry that matches player, club and removal is
    // enough.
    bool left_squad = false;
    for (const auto& change : clubs.squad_changes)
        left_squad |= change.player == Player_ID(101) && change.club == Club_ID(BIG_SQUAD) && !change.added;
    EXPECT_TRUE(left_squad);
    EXPECT_EQ(renewal_day, Date(11, 6, 2012));
    BPC_PackedTime end = 0;
    Decompose_Time(renewed.Get_Contract_End(), &end);
    // Born on 5 September 1988, he has not had his birthday by June 2012: 2012 - 1988 - 1 = 23.
    // Four seasons from 2012 give 2016.
    EXPECT_EQ(Packed_Year(end), 2016u);  // 23 years old: four seasons
    EXPECT_EQ(Packed_Month(end), 6u);
    EXPECT_EQ(renewed.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    // The user's player and a player who is not active are left alone.
    EXPECT_EQ(users.Get_Contract_End(), june_end);
    EXPECT_EQ(users.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_16);
    EXPECT_EQ(resting.Get_Contract_End(), june_end);
    EXPECT_EQ(resting.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_16);
    // Countdown 3 on 2 April: 1 May, 1 June, then back on 1 July.
    EXPECT_EQ(temporary_back, Date(1, 7, 2012));
    // Two months since his move keep him off the list until June.
    EXPECT_TRUE(newcomer_listed == 0 || newcomer_listed >= Date(1, 6, 2012)) << newcomer_listed;
    // The counter is followed day by day, so its date is exact; the career bit and the cards are
    // checked only after the run.
    EXPECT_EQ(cleared, Date(1, 7, 2012));
    EXPECT_EQ(seasoned.Get_Career_Word() & 2u, 0u);
    EXPECT_EQ(seasoned.Get_Ban().Read(cKT_Ban::LOCAL_YELLOW_CARDS), 0u);
}

TEST_F(PlayerDay, APlayerPastHisDayAtAnAIClubIsRegeneratedUnlessHeMayStay) {
    const KT_GameTime day = Date(2, 8, 2013);
    world.Set_Now(day);
    cKT_Player& old = Add(201, AI_CLUB, Date(30, 6, 2015), cKT_Player::TS_NOT_LISTED);
    // Replaces the 1988 birth date from Add. On 2 August 2013 he is 43, as is the user's player,
    // so only the club and the appearances differ.
    old.Set_DOB(Date(1, 1, 1970));
    cKT_Player& users = Add(202, USER_CLUB, Date(30, 6, 2015), cKT_Player::TS_NOT_LISTED);
    users.Set_DOB(Date(1, 1, 1970));
    old.Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 3);  // he played: he must go
    Run(day, day, [](KT_GameTime) {});
    // The reference still names the same roster item: regeneration puts a young player in the old
    // one's place, so the age drops from 43 to 19 or less.
    EXPECT_LE(old.Get_Age(), 19u);
    EXPECT_GT(users.Get_Age(), 40u);
}

TEST_F(PlayerDay, TheDaysStartGivesFirstKnowledgeAndTheUserFullKnowledge) {
    world.core.players.real_players = 10950;
    const float full = KT_Scout_Reference(10950);
    // Without a positive reference the bounds below, above zero and under full, could not both
    // hold.
    ASSERT_GT(full, 0.0f);
    cLifePlayer& unknown = Make(10, AI_CLUB);
    cLifePlayer& users = Make(11, USER_CLUB);
    cLifePlayer& known = Make(12, AI_CLUB);
    // Progress above zero marks him as already known, so the day's start must leave the 1.5 alone
    // and not set the first scouted bit.
    known.Set_Scouting_Progress(1.5f);
    known.Set_Value_Estimate(100, 200);
    for (cLifePlayer* p : {&unknown, &users, &known}) p->Process_Day_Start();

    EXPECT_GT(unknown.Get_Scouting_Progress(), 0.0f);
    EXPECT_LT(unknown.Get_Scouting_Progress(), full);
    EXPECT_NE(unknown.Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A, 0u);
    EXPECT_NE(unknown.Get_Status_Word() & cKT_Player::STATUS_SCOUTED_B, 0u);
    EXPECT_FLOAT_EQ(users.Get_Scouting_Progress(), full);
    EXPECT_NE(users.Get_Status_Word() & cKT_Player::STATUS_SCOUTED_B, 0u);
    EXPECT_FLOAT_EQ(known.Get_Scouting_Progress(), 1.5f);
    EXPECT_EQ(known.Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A, 0u);
}

// Runs the same player through the day in two ways, in one call and in separate steps, and demands
// the same result for each case in the table.
TEST_F(PlayerDay, AFullDayIsTheDaysStartThenTheActivePlayersDay) {
    struct State {
        int32_t fitness;
        uint16_t transfer_status;
        uint32_t status_word, career_word, value_low, value_high;
        float scouting;
        KT_GameTime contract_end;
        uint32_t club;
        // The generator's state after the day. It shows a random draw too many or too few even
        // when no field of the player differs.
        int32_t game_seed;
        // Compares every member, the float exactly, so a member added to State is covered without
        // further work.
        bool operator==(const State&) const = default;
    };
    const struct {
        const char* name;
        uint16_t club;
        int32_t active;
        KT_GameTime contract_end;  // 0: three years on
        bool injured;
    } cases[] = {
        {"AI club", AI_CLUB, 1, 0, false},   {"user's club", USER_CLUB, 1, 0, false},
        {"no club", 0, 1, 0, false},         {"not active", AI_CLUB, 0, 0, false},
        {"contract over", AI_CLUB, 1, 1, false}, {"injured", AI_CLUB, 1, 0, true},
    };
    const KT_GameTime day = Date(1, 2, 2013);
    for (const auto& c : cases) {
        auto run = [&](bool full) {
            Set_Clock(day, KT_CLOCK_NEW_DAY | KT_CLOCK_NEW_MONTH | KT_CLOCK_WEEK_MARK);
            // Both players are made alike: a new player draws from both generators.
            SeededGame game(31337);
            Seeded attributes(KT_Attribute_Seed, 4242);
            cLifePlayer& p = Make(30, c.club);
            p.Set_Active(c.active);
            // The table's value only switches this on; it is not used as a date. The contract then
            // ends one day before the day being run.
            if (c.contract_end != 0) p.Set_Contract_Expiry(day - KT_MINUTES_PER_DAY);
            if (c.injured) p.Get_Injury().Create(3);
            p.Set_Skill_Field_1(40);
            if (full) {
                p.Process_Full_Day();
            } else {
                p.Process_Day_Start();
                // The active state is read after the day's start, so a change made there would
                // count.
                if (p.Is_Active() == 1) p.Process_Day();
            }
            // The values are matched to the members of State by position, so their order must
            // follow the declaration. They are read before the seeding objects above go out of
            // scope.
            return State{p.Get_Skill_Field_1(),    p.Get_Transfer_Status(),     p.Get_Status_Word(),
                         p.Get_Career_Word(),      p.Get_Value_Estimate_Low(),  p.Get_Value_Estimate_High(),
                         p.Get_Scouting_Progress(), p.Get_Contract_End(),       p.Get_Club_ID(nullptr).GetValue(),
                         Game_Random_Seed};
        };
        run(false);  // the world's first day draws more than later ones: compare later days
        const State apart = run(false);
        const State full = run(true);
        EXPECT_TRUE(full == apart) << c.name;
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
