/** @file cKTME_Control_Finish_test.cpp The write-back at full time: the saved result, the injury messages, contracts, statistics and bans. */
#include <gtest/gtest.h>

#include <memory>

#include "KTME_EventWorld.h"
#include "cKTT_Contract.h"
#include "cKT_Contracts.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Packs one list entry: the player's item index in the low 16 bits, the minute from bit 16 up.
// Entry(5, 12) is 5 + 12 * 65536 = 786437. Callers that need ENTRY_FLAG set it on top.
uint32_t Entry(uint16_t item, int32_t minute) { return item | static_cast<uint32_t>(minute) << 16; }

// Tests write figures straight into the team, player and contract records after Set_Up, show the
// full-time state, call Finish_Match and then read the saved result, the contracts, the bans and
// the inbox.
class FinishMatch : public EventWorld {
protected:
    // Person and club are filled in before the contract is added. The raw pointer is taken first
    // because Add_Contract gets the unique_ptr by reference and may empty it. The pointer must not
    // be used after KT_Contracts().Clear().
    cKTT_Contract* Contract_For(const cKTME_Player& record, cID club) {
        std::unique_ptr<cKT_Contract> made = cKT_Contracts::Create_Contract(cKT_Contract::KIND_TRANSFER);
        made->person = record.player;
        made->club = club;
        auto* contract = static_cast<cKTT_Contract*>(made.get());
        EXPECT_EQ(KT_Contracts().Add_Contract(made), 1);
        return contract;
    }
    // The sides were picked by the computer; the home club counts as the user's from now on.
    void User_Club(bool on) {
        // Only this one bit changes, so the club's other flags stay as Set_Up left them.
        if (on)
            club->flags |= cKT_Club::FLAG_USER_CLUB;
        else
            club->flags &= ~cKT_Club::FLAG_USER_CLUB;
    }
    void Full_Time() { Show(KTME_PLAY_STAND_STILL, 90, KTME_PERIOD_FULL_TIME); }
    // Reads bits 7 to 9 of the count word, so the value runs from 0 to 7. A count_word of 0x80
    // gives 1.
    static uint32_t Clean_Sheets(const cKTT_Contract& c) { return (c.count_word >> 7) & 7u; }
};

TEST_F(FinishMatch, NothingIsWrittenBeforeFullTimeOrWithoutAFixture) {
    ASSERT_TRUE(Set_Up());
    // An attendance and a goal are in place before the refused calls, so a write-back that ran
    // anyway would show in the checks below.
    results.saved.Set_Attendance(1234);
    Home().goals[0] = Entry(Home().players[9].player.GetItemIndex(), 10);
    Show(KTME_PLAY_SHORT_PASS, 88, KTME_PERIOD_FINAL_WHISTLE);
    EXPECT_FALSE(control->Finish_Match());
    Full_Time();
    // Full time is already on display here, which leaves the null fixture as the only reason for
    // the second refusal.
    control->fixture = nullptr;
    EXPECT_FALSE(control->Finish_Match());
    EXPECT_EQ(results.saved.Count_Goals(0), 0);
    EXPECT_EQ(results.saved.Get_Entry(0, 0).player, 0u);
    EXPECT_TRUE(inbox.removed.empty());
    EXPECT_EQ(results.saved.Get_Attendance(), 1234u);
}

TEST_F(FinishMatch, TheSavedResultHoldsTheLinesListsAndFlagsOnce) {
    ASSERT_TRUE(Set_Up());
    results.saved.Set_Attendance(20000);
    cKTME_Player& p = Home().players[9];
    for (int32_t i = 0; i < 2; ++i) p.Add_Stat(KTME_Stat::FOULS);
    for (int32_t i = 0; i < 3; ++i) p.Add_Stat(KTME_Stat::SHOTS);
    p.Add_Stat(KTME_Stat::SHOTS_ON_TARGET);
    // 300 does not fit the eight bits kept in counter_a, which holds 300 & 0xFF = 44. The
    // completion must still come from the full counts: 150 of 300 is 50 percent.
    p.Set_Stat(KTME_Stat::PASSES_ATTEMPTED, 300);
    p.Set_Stat(KTME_Stat::PASSES_COMPLETED, 150);
    p.Set_Stat(KTME_Stat::PLAY_50, 4);
    p.Set_Stat(KTME_Stat::SHOOT_OUT_KICK, 2);
    // The fraction is dropped, not rounded: 90.9 minutes are saved as 90.
    p.time_played = 90.9f * KTME_UNITS_PER_MINUTE;
    Home().goals[0] = Entry(p.player.GetItemIndex(), 12);
    Home().goals[1] = Entry(p.player.GetItemIndex(), 77) | cKTME_Team::ENTRY_FLAG;
    Away().goals[0] = Entry(Away().players[10].player.GetItemIndex(), 44);
    // The entry with n = 2 is the one read back below: minute 62, player 3 places after the first
    // away player off, player 13 places after him on.
    for (int32_t n = 0; n < 4; ++n)
        Away().substitutions[n] = {static_cast<uint8_t>(60 + n), static_cast<uint16_t>(AWAY_FIRST_PLAYER + 1 + n),
                                   static_cast<uint16_t>(AWAY_FIRST_PLAYER + 11 + n)};
    Home().injuries[0] = {Home().players[3].player.GetItemIndex(), 12, 33};
    control->flags |= KTME_FLAG_EXTRA_TIME | KTME_FLAG_SHOOT_OUT;
    Full_Time();
    // The second run works on a result that is already filled. The lists must not grow, so the
    // goals stay at 2 and 1.
    for (int32_t run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(control->Finish_Match());
        const cKT_Save_Result& r = results.saved;
        EXPECT_EQ(r.Get_Attendance(), 20000u);
        EXPECT_EQ(r.Count_Goals(0), 2);
        EXPECT_EQ(r.Count_Goals(1), 1);
        cKT_Result_Event goal;
        ASSERT_TRUE(r.Get_Goal(0, 1, &goal));
        EXPECT_EQ(goal.player, p.player.GetItemIndex());
        EXPECT_EQ(goal.minute, 77u);
        EXPECT_EQ(goal.flag, 1u);
        const cKT_Result_Entry line = r.Get_Entry(0, 9);
        EXPECT_EQ(line.player, p.player.GetItemIndex());
        EXPECT_EQ(line.shootout, 2u);
        // The line holds a descriptor for the whole set of counts, not the counts themselves.
        // Looking up 2 fouls, 3 shots and 1 on target again must find the same descriptor.
        EXPECT_EQ(line.descriptor, Find_Or_Add_Pattern(2, 3, 1, 0, 0));
        EXPECT_EQ(line.counter_j, 4u);
        EXPECT_EQ(line.position, p.position_played);
        EXPECT_EQ(line.counter_a, 300u & 0xFFu);
        EXPECT_EQ(line.minutes, 90u);
        EXPECT_EQ(line.completion, 50u);
        // Only the first three substitutions have room.
        uint32_t off = 0, on = 0, minute = 0;
        ASSERT_TRUE(r.Get_Sub(1, 2, &off, &on, &minute));
        EXPECT_EQ(off, AWAY_FIRST_PLAYER + 3u);
        EXPECT_EQ(on, AWAY_FIRST_PLAYER + 13u);
        EXPECT_EQ(minute, 62u);
        cKT_Result_Injury injury;
        ASSERT_TRUE(r.Get_Injury(0, 0, &injury));
        EXPECT_EQ(injury.player, Home().players[3].player.GetItemIndex());
        EXPECT_EQ(injury.kind, 12);
        EXPECT_EQ(injury.minute, 33);
        EXPECT_TRUE(r.Get_Extra_Time());
        EXPECT_TRUE(r.Get_Shootout());
    }
    // Checked after both runs, so a second removal or a second injury message would fail here.
    EXPECT_EQ(inbox.removed, (std::vector<int32_t>{1670}));
    ASSERT_EQ(inbox.posted.size(), 1u);
    EXPECT_EQ(inbox.posted[0]->Type, 34);
    EXPECT_EQ(inbox.posted[0]->Delay, 1);
    EXPECT_EQ(inbox.posted[0]->Source_ID, cID(KTCORE_TYPEID_News, 0));
    // The order of the arguments matters: the injured player's ID first, then the fixture's.
    EXPECT_EQ(inbox.arguments[0], (std::vector<uint32_t>{Home().players[3].player.GetValue(),
                                                        cID(KTCORE_TYPEID_Fixture, 40).GetValue()}));
}

// 0-0 at the user's club: the player who went off after 80 minutes keeps a clean sheet, his replacement does not.
TEST_F(FinishMatch, CleanSheetsGoToTheUsersPlayersOfSeventyMinutesWhenNothingWasConceded) {
    struct Case {
        bool user_club;
        bool conceded;
        uint32_t went_off, came_on;
    };
    // Only the first case earns a clean sheet. The other two each change one condition: a goal
    // conceded, or a club that is not the user's.
    const Case cases[] = {{true, false, 1, 0}, {true, true, 0, 0}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.user_club) * 2 + static_cast<int>(c.conceded));
        // Contracts of the previous round are dropped first, so that each round counts into fresh
        // ones.
        KT_Contracts().Clear();
        ASSERT_TRUE(Set_Up());
        User_Club(c.user_club);
        cKTME_Player& off = Home().players[13];  // the bench record holds him after the exchange
        cKTME_Player& on = Home().players[6];
        // The two times lie on either side of the seventy-minute limit: 80 qualifies, 12.5 does
        // not.
        off.time_played = 80.0f * KTME_UNITS_PER_MINUTE;
        on.time_played = 12.5f * KTME_UNITS_PER_MINUTE;
        cKTT_Contract* off_contract = Contract_For(off, Club_ID(HOME));
        cKTT_Contract* on_contract = Contract_For(on, Club_ID(HOME));
        // A goal conceded by the home side is an entry in the away side's goal list.
        if (c.conceded) Away().goals[0] = Entry(Away().players[9].player.GetItemIndex(), 30);
        Full_Time();
        ASSERT_TRUE(control->Finish_Match());
        EXPECT_EQ(Clean_Sheets(*off_contract), c.went_off);
        EXPECT_EQ(Clean_Sheets(*on_contract), c.came_on);
    }
}

TEST_F(FinishMatch, GoalsAndAppearancesCountIntoContractAndSeasonExceptInAFriendly) {
    for (const bool friendly : {false, true}) {
        SCOPED_TRACE(friendly);
        KT_Contracts().Clear();
        results.fixtures[Fixture(0)].friendly = friendly;
        ASSERT_TRUE(Set_Up());
        User_Club(true);
        cKTME_Player& scorer = Home().players[10];
        scorer.time_played = 90.0f * KTME_UNITS_PER_MINUTE;
        Home().goals[0] = Entry(scorer.player.GetItemIndex(), 5);
        Home().goals[1] = Entry(scorer.player.GetItemIndex(), 50);
        cKTT_Contract* contract = Contract_For(scorer, Club_ID(HOME));
        contract->Set_Goals_Clause(10, 20);
        contract->Set_Appearances_Clause(10, 20);
        // The season counter need not start at zero, so the check below is on its change.
        const int32_t season = scorer.Get_Player()->Get_Season_Counter();
        Full_Time();
        ASSERT_TRUE(control->Finish_Match());
        const uint32_t times = friendly ? 0u : 1u;
        // The two goals are counted twice over: in the top four bits of the clause word and in
        // bits 10 to 16 of the count word. Bits 17 to 23 hold the single appearance. In a
        // friendly, all three stay 0.
        EXPECT_EQ(contract->clause_word >> 28, 2u * times);
        EXPECT_EQ((contract->count_word >> 10) & 0x7Fu, 2u * times);
        EXPECT_EQ((contract->count_word >> 17) & 0x7Fu, times);
        EXPECT_EQ(scorer.Get_Player()->Get_Season_Counter(), season + static_cast<int32_t>(times));
    }
}

// The screen may leave a finished match more than once: everything the write-back counts into is counted once.
TEST_F(FinishMatch, ASecondWriteBackChangesNothing) {
    ASSERT_TRUE(Set_Up());
    User_Club(true);
    cKTME_Player& scorer = Home().players[10];
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) Home().players[i].time_played = 90.0f * KTME_UNITS_PER_MINUTE;
    Home().goals[0] = Entry(scorer.player.GetItemIndex(), 5);
    // Without ENTRY_FLAG the card is a booking. Together with the foul below it gives the ban
    // words something to change.
    Home().cards[0] = Entry(scorer.player.GetItemIndex(), 20);
    scorer.Add_Stat(KTME_Stat::FOULS);
    Home().injuries[0] = {Home().players[3].player.GetItemIndex(), 12, 33};
    cKTT_Contract* contract = Contract_For(scorer, Club_ID(HOME));
    contract->Set_Goals_Clause(10, 20);
    contract->Set_Appearances_Clause(10, 20);
    cKT_Player& player = *scorer.Get_Player();
    Full_Time();

    // A snapshot of what the write-back counts into. The defaulted comparison covers every member,
    // so a counter added here is compared without further code.
    struct Counted {
        uint32_t clause_word, count_word, ban_0, ban_1, checksum;
        int32_t season;
        size_t posted, removed;
        bool operator==(const Counted&) const = default;
    };
    // Captures by reference, so each call reads the values of that moment.
    auto counted = [&] {
        return Counted{contract->clause_word,       contract->count_word, player.Get_Ban().words[0],
                       player.Get_Ban().words[1],   results.saved.Calc_Checksum(), player.Get_Season_Counter(),
                       inbox.posted.size(),         inbox.removed.size()};
    };
    // Taken after Full_Time, so any later difference comes from Finish_Match alone.
    const Counted before = counted();
    ASSERT_TRUE(control->Finish_Match());
    const Counted once = counted();
    // The first write-back must be seen to count. Otherwise the equality after the second call
    // would also hold for one that does nothing.
    EXPECT_NE(once.count_word, before.count_word);
    // The sum of both words is compared, so the check does not depend on which word holds the
    // points.
    EXPECT_NE(once.ban_0 + once.ban_1, before.ban_0 + before.ban_1);
    EXPECT_EQ(once.season, before.season + 1);
    EXPECT_EQ(once.posted, 1u);
    // The repeated call still reports success, although nothing changes.
    EXPECT_TRUE(control->Finish_Match());
    EXPECT_TRUE(counted() == once);

    // A new match written back counts again.
    ASSERT_TRUE(Set_Up());
    // The inbox list carries over from the first match, so the second write-back brings the
    // removals to 2.
    Full_Time();
    ASSERT_TRUE(control->Finish_Match());
    EXPECT_EQ(inbox.removed.size(), 2u);
}

TEST_F(FinishMatch, DisciplineIsSkippedWithoutAPluggedInCompetitionAndGoesExternalForAnInternationalOne) {
    struct Case {
        bool has_definition, international;
        uint32_t local_fouls, external_fouls;
    };
    // Three fouls give three points. They go nowhere without a definition, to the local points in
    // a domestic competition and to the external points in an international one.
    const Case cases[] = {{false, false, 0, 0}, {true, false, 3, 0}, {true, true, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.has_definition) * 2 + static_cast<int>(c.international));
        results.fixtures[Fixture(0)].has_definition = c.has_definition;
        results.fixtures[Fixture(0)].international = c.international;
        ASSERT_TRUE(Set_Up());
        cKTME_Player& p = Away().players[5];
        cKT_Ban& ban = p.Get_Player()->Get_Ban();
        // Cleared in each round, so points left from the round before cannot add to the expected 3
        // or hide a wrong 0.
        ban.words[0] = ban.words[1] = 0;
        for (int32_t i = 0; i < 3; ++i) p.Add_Stat(KTME_Stat::FOULS);
        Full_Time();
        ASSERT_TRUE(control->Finish_Match());
        EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_POINTS), c.local_fouls);
        EXPECT_EQ(ban.Read(cKT_Ban::EXTERNAL_POINTS), c.external_fouls);
    }
}

// A long extra time can pass what the line's minutes hold: the line keeps the most it can.
TEST_F(FinishMatch, MinutesBeyondTheLinesSevenBitsAreKeptAtTheMost) {
    ASSERT_TRUE(Set_Up());
    results.saved.Set_Attendance(20000);
    const float played[] = {126.9f, 127.5f, 129.9f};
    // Seven bits hold at most 127. 126.9 is cut to 126 and 127.5 to 127, which both fit. 129.9 is
    // cut to 129 and held at 127; its low seven bits alone would read as 1.
    const uint32_t kept[] = {126, 127, 127};
    for (int32_t i = 0; i < 3; ++i) Home().players[i].time_played = played[i] * KTME_UNITS_PER_MINUTE;
    control->flags |= KTME_FLAG_EXTRA_TIME;
    Full_Time();
    ASSERT_TRUE(control->Finish_Match());
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(results.saved.Get_Entry(0, i).minutes, kept[i]) << played[i];
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
