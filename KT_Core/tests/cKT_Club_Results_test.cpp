/** @file cKT_Club_Results_test.cpp What a club makes of its results: form runs and their news, appearance histories and the listing of unpicked players. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_CompFakes.h"
#include "KT_Core_Helpers.h"
#include "KT_LeagueClubWorld.h"
#include "cKT_Competition.h"
#include "cKT_User.h"
#include "cKT_HAM_Match.h"
#include "cKT_IMBase.h"
#include "cKT_Player.h"
#include "cKT_TypeInfo.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;

constexpr uint16_t CLUB = 4;

// One club, CLUB, carries every test here, a computer club until a test passes it to User_Of.
// Rules that depend on chance are tested by choosing the seed: Peek shows what the next draw will
// be, and the test then starts from a seed that gives the wanted outcome.
class ClubResults : public club_test::LeagueClubWorld {
protected:
    void SetUp() override {
        LeagueClubWorld::SetUp();
        // Players resolve through the game's own collection.
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        League_Club(CLUB, 1, 1000, 50);
        // The clock has to be started before any player is made, because Player counts the date of
        // birth back from clock.now.
        core().Start_Clock(Make_Packed_Time(1, 3, 2011));
    }
    cKT_Club& club() { return *core().clubs.Get(CLUB); }
    // Advances a copy of the seed, so looking ahead leaves the game's own draw unspent. The code
    // under test then gets the same number, provided it is the first draw made after the seed is
    // set.
    static int32_t Peek(int32_t modulus) {
        int32_t seed = Game_Random_Seed;
        return Random_Next_Seed(&seed) % modulus;
    }
    // The first seed from 1 whose next draw mod `modulus` hits (or misses) 0.
    static int32_t Seed_Where(int32_t modulus, bool hit) {
        // The search has no upper end, so the wanted outcome must be possible: with a modulus of 1
        // each remainder is 0 and a miss would never be found. On return Game_Random_Seed already
        // holds the seed found.
        for (int32_t seed = 1;; ++seed) {
            Game_Random_Seed = seed;
            if ((Peek(modulus) == 0) == hit) return seed;
        }
    }
    cKT_Player& Player(uint16_t index, int32_t rating, uint32_t age) {
        cKT_Player& p = Add_Player(club(), index, rating);
        // The extra 1000 minutes, under 17 hours, put the birthday just behind the current time,
        // so a player asked for as 22 has completed 22 years and does not sit exactly on the
        // boundary.
        p.Set_DOB(core().clock.now - age * KT_MINUTES_PER_YEAR - 1000);
        return p;
    }
};

cID Fixture(uint16_t n) { return cID(KTCORE_TYPEID_Fixture, n); }

// Plays the letters from left to right, oldest first, and numbers the fixtures from 1, so the n-th
// letter belongs to Fixture(n). A letter other than W or L counts as a draw.
cKT_Club_Form Runs(const std::string& results) {
    cKT_Club_Form form;
    uint16_t n = 0;
    for (char r : results)
        form.Add(r == 'W' ? cKT_Club_Form::WIN : r == 'L' ? cKT_Club_Form::LOSS : cKT_Club_Form::DRAW, Fixture(++n));
    return form;
}

// A run stays readable for the one result that ends it and is dropped by the next. After WWWWWD
// the win run is still 5 with last_not_win set; a second draw makes it 0 while the unbeaten run
// goes on to 7. A new run starts from 1, as WWWWWLW shows, and does not add to the ended one.
TEST(ClubForm, RunsAreTheCurrentOnesOrTheOnesTheLastResultEnded) {
    const struct {
        const char* results;
        int32_t win_run, unbeaten_run;
        bool last_not_win, last_loss;
    } cases[] = {
        {"WWWWW", 5, 5, false, false},
        {"WWWWWL", 5, 5, true, true},        // both runs just ended
        {"WWWWWD", 5, 6, true, false},       // a draw keeps the win run for one more match
        {"WWWWWDD", 0, 7, true, false},
        {"WWWWWLL", 0, 0, true, true},
        {"WWWWWLW", 1, 1, false, false},
        {"DDDDDDDDDDDDL", 0, 12, true, true},
        {"", 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        const cKT_Club_Form form = Runs(c.results);
        EXPECT_EQ(form.win_run, c.win_run);
        EXPECT_EQ(form.unbeaten_run, c.unbeaten_run);
        EXPECT_EQ(form.last_not_win, c.last_not_win);
        EXPECT_EQ(form.last_loss, c.last_loss);
    }
    // Only the latest result's fixture is kept.
    const cKT_Club_Form form = Runs("WDL");
    EXPECT_EQ(form.latest_loss, Fixture(3));
    EXPECT_EQ(form.latest_win, cID());
    EXPECT_EQ(form.latest_draw, cID());
}

// Each row names the news its run should give. It is posted when the next draw leaves remainder 0
// for the row's modulus, which is 10 for news of win runs and 12 for news of unbeaten runs.
TEST_F(ClubResults, FormNewsByTheRunsOnAHitDrawAndNothingOnAMiss) {
    const struct {
        const char* results;
        int32_t modulus;  // of the draw that decides
        int32_t type;
        // Number of the fixture expected as the first argument, which equals the position of its
        // letter in results; 0 stands for an empty id.
        uint16_t fixture;  // 0: none
        int32_t count;
    } cases[] = {
        {"WWWWWL", 10, cKT_Club::MESSAGE_WIN_RUN_ENDED, 6, 5},
        {"WWWWWD", 10, cKT_Club::MESSAGE_WIN_RUN_ENDED, 0, 5},  // after a draw no loss fixture
        {"WWWWW", 10, cKT_Club::MESSAGE_WIN_RUN, 5, 5},
        {"DDDDDDDDDDDDL", 12, cKT_Club::MESSAGE_UNBEATEN_RUN_ENDED, 13, 12},
        {"WWWWWWDDDDDD", 12, cKT_Club::MESSAGE_UNBEATEN_RUN, 12, 12},
        {"WWWWWWWWWWDW", 10, cKT_Club::MESSAGE_WIN_RUN, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        const cKT_Club_Form form = Runs(c.results);
        // Only the last row comes here. Its ten wins, a draw and a win leave a win run of 1 and an
        // unbeaten run of 12, so the draw to steer is the one mod 12. The row's own modulus,
        // fixture and count are not used.
        if (form.win_run < 5 && c.type == cKT_Club::MESSAGE_WIN_RUN) {
            // One win after the draw is no run: the unbeaten run of 12 speaks instead.
            Game_Random_Seed = Seed_Where(12, true);
            inbox.calls.clear();
            club().Post_Form_News(form);
            ASSERT_EQ(inbox.calls.size(), 1u);
            EXPECT_EQ(inbox.calls[0].type, cKT_Club::MESSAGE_UNBEATEN_RUN);
            EXPECT_EQ(inbox.calls[0].args[0], Fixture(12)) << "no draw since: the latest win";
            continue;
        }
        // The miss is tried first: the run is long enough, yet a remainder other than 0 must leave
        // the inbox empty.
        Game_Random_Seed = Seed_Where(c.modulus, false);
        inbox.calls.clear();
        club().Post_Form_News(form);
        EXPECT_TRUE(inbox.calls.empty());

        Game_Random_Seed = Seed_Where(c.modulus, true);
        inbox.calls.clear();
        club().Post_Form_News(form);
        ASSERT_EQ(inbox.calls.size(), 1u);
        const auto& call = inbox.calls[0];
        EXPECT_EQ(call.type, c.type);
        EXPECT_EQ(call.source, cID(KTCORE_TYPEID_News, 0));
        ASSERT_EQ(call.args.size(), 3u);
        EXPECT_EQ(call.args[0], c.fixture != 0 ? Fixture(c.fixture) : cID());
        // The length of the run travels inside an id, so it is read back through GetValue.
        EXPECT_EQ(call.args[1].GetValue(), static_cast<uint32_t>(c.count));
        EXPECT_EQ(call.args[2], club().id);
        ASSERT_NE(call.message, nullptr);
        EXPECT_EQ(call.message->Delay, 2) << "a computer club's news waits";
    }
    // The user's club hears at once.
    User_Of(club());
    Game_Random_Seed = Seed_Where(10, true);
    inbox.calls.clear();
    club().Post_Form_News(Runs("WWWWW"));
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].message->Delay, 0);
}

// Five players with equal rating and age differ only in why they play or not, so a difference in
// their counts comes from selection, injury or ban alone.
TEST_F(ClubResults, AppearanceHistoriesKeepTwentyMatchesAndSkipThoseWhoCouldNotPlay) {
    User_Of(club());  // no listing draws for a user club
    cKT_Player& picked = Player(101, 40, 25);
    cKT_Player& benched = Player(102, 40, 25);
    cKT_Player& injured = Player(103, 40, 25);
    cKT_Player& banned = Player(104, 40, 25);
    cKT_Player& served = Player(105, 40, 25);
    cKT_Injury hurt;
    hurt.Create(1);
    injured.Set_Injury(hurt);
    banned.Get_Ban().Write(cKT_Ban::LOCAL_MATCHES, 2);
    // This mark costs exactly one match: the first Record_Appearances clears it without counting,
    // and the following 24 count up to the limit of 20.
    served.Get_Ban().Write(cKT_Ban::BAN_SERVED, 1);
    // Besides the picked player, the entries hold an injured one, an id that this test gives to no
    // player and an empty id. The injured player's count must stay 0 although he is listed.
    const cKT_HAM_Final_Entry entries[] = {{Player_ID(101), 1}, {Player_ID(103), 2}, {Player_ID(999), 3}, {cID(), 0}};
    // Kept to show at the end that 25 matches of a user club took no number from the game's
    // generator, which would shift later draws.
    const int32_t before = Game_Random_Seed;
    for (int32_t match = 1; match <= 25; ++match) {
        club().Record_Appearances(4, entries);
        if (match == 1) {
            EXPECT_EQ(served.Get_Matches_Counted(), 0u) << "the match his ban ended is not counted";
            EXPECT_EQ(served.Get_Ban().Read(cKT_Ban::BAN_SERVED), 0u);
        }
    }
    EXPECT_EQ(Game_Random_Seed, before);
    EXPECT_EQ(picked.Get_Matches_Counted(), 20u);
    // The history holds one bit per match, set when the player was picked. The mask covers the low
    // 20 bits, the matches that Get_Matches_Counted can report.
    EXPECT_EQ(picked.Get_Selection_History() & 0xFFFFFu, 0xFFFFFu);
    EXPECT_EQ(benched.Get_Matches_Counted(), 20u);
    // A history of 0 means twenty matches missed only because the count beside it is 20; with a
    // count of 0 the same value says nothing.
    EXPECT_EQ(benched.Get_Selection_History(), 0u);
    EXPECT_EQ(injured.Get_Matches_Counted(), 0u);
    // The ban of two local matches still holds after 25 calls, so recording appearances does not
    // work it off.
    EXPECT_EQ(banned.Get_Matches_Counted(), 0u);
    EXPECT_EQ(served.Get_Matches_Counted(), 20u);
    // No entries: everyone fit counts a match missed.
    club().Record_Appearances(0, nullptr);
    // Bit 0 is the latest match. It was set for the picked player until this call shifted in a
    // miss.
    EXPECT_EQ(picked.Get_Selection_History() & 1u, 0u);
}

// The share of matches picked decides. Below ten percent a good, old enough player moves one step
// on a lucky draw, first to unhappy and then to a list; at 1 of 10 nothing changes; at 2 of 10, or
// with only 5 matches counted, he returns to not listed without a draw.
TEST_F(ClubResults, RarelyPickedGoodPlayersOfAComputerClubAskToLeaveAndPickedOnesSettle) {
    // A rating must lie above the threshold, not on it: the row with 42 is left alone, while the
    // rows with 60 are affected.
    club().rating = 50;  // threshold 42
    struct Case {
        const char* what;
        uint32_t age;
        int32_t rating;
        int32_t picked, missed;  // most recent last: picked first, then missed
        uint16_t status;
        // Compared with the next draw mod 100, so a chance of 4 acts on 0 to 3. The rows show 4
        // for players of 30, 3 at 22 and 2 at 21.
        int32_t chance;  // the draw below which the rule acts; 0: no draw-dependent change
        uint16_t hit_status, miss_status;
    };
    const Case cases[] = {
        {"never picked, content: grows unhappy", 30, 60, 0, 10, cKT_Player::TS_NOT_LISTED, 4,
         cKT_Player::TS_CONTRACT_4, cKT_Player::TS_NOT_LISTED},
        {"unhappy, older: transfer-listed", 30, 60, 0, 12, cKT_Player::TS_CONTRACT_4, 4, cKT_Player::TS_TRANSFER_32,
         cKT_Player::TS_CONTRACT_4},
        {"unhappy, 22: loan-listed", 22, 60, 0, 12, cKT_Player::TS_CONTRACT_4, 3, cKT_Player::TS_LOAN_128,
         cKT_Player::TS_CONTRACT_4},
        {"unhappy, 21: loan-listed on 2 in 100", 21, 60, 0, 12, cKT_Player::TS_CONTRACT_4, 2, cKT_Player::TS_LOAN_128,
         cKT_Player::TS_CONTRACT_4},
        {"exactly ten percent: left alone", 30, 60, 1, 9, cKT_Player::TS_CONTRACT_4, 0, cKT_Player::TS_CONTRACT_4,
         cKT_Player::TS_CONTRACT_4},
        {"picked again: settles", 30, 60, 2, 8, cKT_Player::TS_TRANSFER_32, 0, cKT_Player::TS_NOT_LISTED,
         cKT_Player::TS_NOT_LISTED},
        {"few matches: settles", 30, 60, 0, 5, cKT_Player::TS_LOAN_128, 0, cKT_Player::TS_NOT_LISTED,
         cKT_Player::TS_NOT_LISTED},
        {"not good enough to matter", 30, 42, 0, 12, cKT_Player::TS_CONTRACT_4, 0, cKT_Player::TS_CONTRACT_4,
         cKT_Player::TS_CONTRACT_4},
        {"too young to matter", 18, 60, 0, 12, cKT_Player::TS_CONTRACT_4, 0, cKT_Player::TS_CONTRACT_4,
         cKT_Player::TS_CONTRACT_4},
    };
    // Raised before each use, so each of the 18 runs gets a new player, from 201 on, and no
    // history carries over.
    uint16_t index = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool hit : {true, false}) {
            // With an empty squad the new player is the only one looked at, so the first draw made
            // is his.
            club().staff.squad.clear();
            cKT_Player& p = Player(++index, c.rating, c.age);
            // The histories below are counted before this match, which the player misses.
            for (int32_t i = 0; i < c.picked; ++i) p.Record_Selection(true);
            // Stops one short, because Record_Appearances adds the last miss itself: a row with 12
            // missed records 11 here.
            for (int32_t i = 0; i + 1 < c.missed; ++i) p.Record_Selection(false);
            p.Set_Transfer_Status_Word(c.status);
            int32_t seed = 1;
            for (;; ++seed) {
                Game_Random_Seed = seed;
                // With a chance of 0 no draw could lie below it and the search for a hit would not
                // end. Raising it to 1 lets a draw of 0 count as the hit, and such rows expect the
                // same status either way.
                const bool below = Peek(100) < std::max(c.chance, 1);
                if (below == hit) break;
            }
            Game_Random_Seed = seed;
            club().Record_Appearances(0, nullptr);
            EXPECT_EQ(p.Get_Transfer_Status(), hit ? c.hit_status : c.miss_status) << (hit ? "hit" : "miss");
        }
    }
}

// This player would meet the rule for transfer-listing in a computer club: unhappy, aged 30, rated
// 90 and, from the first call on, with at least 12 matches missed. Trying 199 seeds checks that no
// draw moves him.
TEST_F(ClubResults, AUserClubsPlayersNeverChangeTheirStatusHere) {
    User_Of(club());
    cKT_Player& p = Player(301, 90, 30);
    for (int32_t i = 0; i < 11; ++i) p.Record_Selection(false);
    p.Set_Transfer_Status_Word(cKT_Player::TS_CONTRACT_4);
    for (int32_t seed = 1; seed < 200; ++seed) {
        Game_Random_Seed = seed;
        club().Record_Appearances(0, nullptr);
        ASSERT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_CONTRACT_4);
    }
}

// Adds a league stage whose table and rules each test sets before telling the club that the season
// is over. The tests then read the club's flags and standing, and the order of messages in the
// inbox.
class SeasonEnd : public ClubResults {
protected:
    void SetUp() override {
        ClubResults::SetUp();
        KT_Set_Comp_Services(&stage_services);
        stage.definition = club_test::League_ID(LEAGUE);
        stage.Set_Rule(cKT_Competition::ROUND_TYPE, cKT_Competition::FORMAT_LEAGUE);
        stage.Set_Rule(cKT_Competition::PLAY_AMOUNT, 2);
        // The level sits in flags_a from bit 3 up, so this is level 1; the test of level 5 writes
        // 5 at the same place.
        stage_services.definitions[LEAGUE].flags_a = 1u << 3;
    }
    void TearDown() override {
        // The services are a member of this fixture, so the global pointer must be dropped before
        // the object goes away.
        KT_Set_Comp_Services(nullptr);
        ClubResults::TearDown();
    }
    // The stage's table with the club at the position among others.
    void Place(int32_t position) {
        // Emptied first so that a test can place the club again for each row. Four clubs are added
        // in order of place: Place(2) gives 501, the club, 503, 504. A position outside 1 to 4
        // would leave the club out.
        stage.Get_Table().Clear();
        ASSERT_EQ(stage.Get_Table().Create(cKT_Comp_Table::NAME, 8), BPC_ERR_OK);
        for (int32_t p = 1; p <= 4; ++p)
            stage.Get_Table().Add_Club(p == position ? club().id : Club_ID(static_cast<uint16_t>(500 + p)));
    }
    // The message types in the order they were posted, so one comparison checks which came, in
    // what order, and that nothing else did.
    std::vector<int32_t> Types() const {
        std::vector<int32_t> out;
        for (const auto& call : inbox.calls) out.push_back(call.type);
        return out;
    }

    comp_test::cFakeCompServices stage_services;
    cKT_Competition stage;
};

// Being marked and being in the news are separate. All five rows return 1 and set the standing to
// 1, but a stage with no legs or of the last-stage format posts nothing.
TEST_F(SeasonEnd, TheTopPlacesMarkTheStandingAndTellTheNewsByPlaceAndDivision) {
    const struct {
        const char* what;
        uint32_t division;
        int32_t position;
        uint32_t format;
        uint32_t legs;
        std::vector<int32_t> news;
    } cases[] = {
        {"champion of the top division", 1, 1, cKT_Competition::FORMAT_LEAGUE, 2, {cKT_Club::MESSAGE_CHAMPIONS_TOP}},
        {"champion below it", 2, 1, cKT_Competition::FORMAT_LEAGUE, 2, {cKT_Club::MESSAGE_CHAMPIONS}},
        {"champion of a stage without legs", 1, 1, cKT_Competition::FORMAT_LEAGUE, 0, {}},
        {"promoted runner-up", 2, 2, cKT_Competition::FORMAT_LEAGUE, 2, {cKT_Club::MESSAGE_PROMOTED_NEWS}},
        {"a final won", 1, 1, cKT_Competition::FORMAT_STAGE_LAST, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Club& own = club();
        own.Set_Division(c.division);
        // The same club runs through all rows, so the flag is raised again each time; otherwise
        // the first row's clearing would satisfy the later ones.
        own.flags2 |= cKT_Club::FLAG2_NOT_IN_LEAGUE;
        own.flags = BPC_PutBits(own.flags, 21, 2, 0);
        stage.Set_Rule(cKT_Competition::ROUND_TYPE, c.format);
        stage.Set_Rule(cKT_Competition::PLAY_AMOUNT, c.legs);
        Place(c.position);
        inbox.calls.clear();
        EXPECT_EQ(own.On_Competition_End(&stage, club_test::League_ID(2)), 1);
        EXPECT_EQ(own.Get_Season_Standing(), 1u);
        EXPECT_EQ(own.flags2 & cKT_Club::FLAG2_NOT_IN_LEAGUE, 0u);
        EXPECT_EQ(Types(), c.news);
        for (const auto& call : inbox.calls) EXPECT_EQ(call.source, cID(KTCORE_TYPEID_News, 0));
    }
    // A definition of level 5 honours nobody.
    stage_services.definitions[LEAGUE].flags_a = 5u << 3;
    inbox.calls.clear();
    EXPECT_EQ(club().On_Competition_End(&stage, cID()), 0);
    EXPECT_TRUE(inbox.calls.empty());
    // No competition at all gives 1, unlike the 0 for a level that honours nobody.
    EXPECT_EQ(club().On_Competition_End(nullptr, cID()), 1);
}

// The user's three personal messages come before the public news. The league passed in as the new
// one comes back as the only argument of the chairman's and the player's message.
TEST_F(SeasonEnd, APromotedUserClubHearsFromItsChairmanBoardAndABestPlayer) {
    User_Of(club());
    for (uint16_t i = 1; i <= 3; ++i) Player(static_cast<uint16_t>(700 + i), 50 + i, 25);
    club().Set_Division(2);
    Place(2);
    const cID up = club_test::League_ID(2);
    EXPECT_EQ(club().On_Competition_End(&stage, up), 1);
    EXPECT_EQ(Types(), (std::vector<int32_t>{cKT_Club::MESSAGE_PROMOTED_CHAIRMAN, cKT_Club::MESSAGE_PROMOTED_BOARD,
                                            cKT_Club::MESSAGE_PROMOTED_PLAYER, cKT_Club::MESSAGE_PROMOTED_NEWS}));
    EXPECT_EQ(inbox.calls[0].source, Get_Chairman_ID_Of(&club()));
    EXPECT_EQ(inbox.calls[0].args, std::vector<cID>{up});
    EXPECT_EQ(inbox.calls[1].source, Get_Chairman_ID_Of(&club()));
    const cID speaker = inbox.calls[2].source;
    // Any of the three players may speak, so the check accepts the whole range 701 to 703.
    EXPECT_GE(speaker.GetItemIndex(), 701);
    EXPECT_LE(speaker.GetItemIndex(), 703);
    EXPECT_EQ(inbox.calls[2].args, std::vector<cID>{up});
}

TEST_F(SeasonEnd, TheBottomPlacesMarkRelegationByTheLeagueBelow) {
    // Leagues 2 and 12 get definitions and 9 does not, which sets a missing league apart from an
    // existing one that lies outside the leagues.
    ASSERT_NE(core().pnp_comp_sys.Create_Definition(club_test::League_ID(2)), nullptr);
    ASSERT_NE(core().pnp_comp_sys.Create_Definition(club_test::League_ID(12)), nullptr);
    const struct {
        const char* what;
        uint16_t below;
        bool user_club;
        bool not_in_league;
        // True only for a user club that goes down to an existing league outside the leagues. With
        // no league below, or a missing one, the club is flagged as out but the user gets no such
        // message.
        bool told_out;
    } cases[] = {
        {"down to a league", 2, true, false, false},
        {"down out of the leagues", 12, true, true, true},
        {"out of the leagues, computer club", 12, false, true, false},
        {"no league below", 0, true, true, false},
        {"a league below that is missing", 9, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Club& own = club();
        own.flags &= ~cKT_Club::FLAG_USER_CLUB;
        if (c.user_club) own.flags |= cKT_Club::FLAG_USER_CLUB;
        own.flags2 &= ~cKT_Club::FLAG2_NOT_IN_LEAGUE;
        // Starts from the opposite of the expected flag, so the call has to write it in both
        // directions: clear it for league 2, set it for the others.
        if (!c.not_in_league) own.flags2 |= cKT_Club::FLAG2_NOT_IN_LEAGUE;
        inbox.calls.clear();
        EXPECT_EQ(own.On_League_Season_End(&stage, club_test::League_ID(c.below)), 1);
        EXPECT_EQ((own.flags2 & cKT_Club::FLAG2_NOT_IN_LEAGUE) != 0, c.not_in_league);
        // Relegation is standing 2, where the top places give 1.
        EXPECT_EQ(own.Get_Season_Standing(), 2u);
        std::vector<int32_t> expected;
        if (c.told_out) expected.push_back(cKT_Club::MESSAGE_OUT_OF_LEAGUES);
        expected.push_back(cKT_Club::MESSAGE_RELEGATED_NEWS);
        EXPECT_EQ(Types(), expected);
    }
}

// An offer made through Add_To_User_Job_List is taken back with a message from the club, posted
// after the relegation news.
TEST_F(SeasonEnd, ARelegatedClubWithdrawsItsJobOfferToTheUser) {
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User& user = *core().users.Item_At(1);
    core().users.current_user = &user;
    ASSERT_TRUE(club().Add_To_User_Job_List());
    ASSERT_TRUE(user.Club_List_Contains(club().id));
    club().On_League_Season_End(&stage, cID());
    EXPECT_FALSE(user.Club_List_Contains(club().id));
    EXPECT_EQ(Types(), (std::vector<int32_t>{cKT_Club::MESSAGE_RELEGATED_NEWS, cKT_Club::MESSAGE_NOT_APPOINTED}));
    EXPECT_EQ(inbox.calls[1].source, club().id);
}

TEST_F(SeasonEnd, ARelegatedClubThatOfferedTheJobItselfWithdrawsQuietly) {
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User& user = *core().users.Item_At(1);
    core().users.current_user = &user;
    // The club is put on the user's list directly with the value 1 instead of through
    // Add_To_User_Job_List. The entry is removed just the same, but no message of a failed
    // appointment follows.
    ASSERT_TRUE(user.Club_List_Add(club().id, 1));
    club().On_League_Season_End(&stage, cID());
    EXPECT_FALSE(user.Club_List_Contains(club().id));
    EXPECT_EQ(Types(), (std::vector<int32_t>{cKT_Club::MESSAGE_RELEGATED_NEWS}));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
