/** @file cPnP_Competition_Awards_test.cpp A definition's champions news, monthly and season awards and the final's prizes, told through the recording inbox. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_StatsWorld.h"
#include "cKT_Clock.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Coach_System.h"
#include "cPnP_Season_Services.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace stats_test;

// Puts a definition's award code through league tables, fixtures and cup finals, then compares the
// messages and payments it leaves in recording doubles. Some tests call the award methods
// directly, while others go through the day's processing or the season services. Expected messages
// are matched by type number, arguments and source, so a wrong recipient fails as surely as a
// missing message. The recorders and the user's club flag keep their state within a test, so
// looped cases reset what they reuse before the next round.
cID News() { return cID(KTCORE_TYPEID_News, 0); }
// Plain numbers travel in message arguments as raw id values, so expected numbers are wrapped the
// same way before comparing.
cID Number(int32_t value) { return cID::FromValue(static_cast<uint32_t>(value)); }

class Awards : public StatsWorld {
public:
    // Keeps posting order and repeats, so comparing the whole list also catches an extra message
    // or a changed order.
    std::vector<int32_t> Types() const {
        std::vector<int32_t> out;
        for (const auto& call : inbox.calls) out.push_back(call.type);
        return out;
    }
};

TEST_F(Awards, TheChampionsAreNewsOnceTheLeadCanNoLongerBeCaught) {
    cKT_Competition& league = Comp(LEAGUE_NODE);
    const int32_t left = league.Get_Match_Days_Left();
    // The most points the runner-up can still gain: a win on each match day left. With 4 days and
    // 3 points a win this would be 12.
    const int32_t reachable = left * static_cast<int32_t>(league.Get_Points_Win());
    struct Case {
        const char* what;
        int32_t lead;
        bool news;
    };
    const Case cases[] = {
        {"the runner-up can still draw level", reachable, false},
        {"one point more than he can make up", reachable + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bit stays set once the news is out and would silence the next case, so each case
        // starts without it.
        definition->flags_b &= ~cPnP_Competition::B_CHAMPIONS;
        inbox.calls.clear();
        Fill(league.Get_Table(), league, {12, 11, 13, 14});
        // The leader gets 10 plus the lead and the runner-up 10. At a lead of exactly reachable,
        // winning everything brings him level, so the title is still open; one point more closes
        // it.
        league.Get_Table().Find_Entry(Club_ID(12))->Set_Points(static_cast<uint32_t>(10 + c.lead));
        league.Get_Table().Find_Entry(Club_ID(11))->Set_Points(10);
        // The second call changes nothing in the table, so the count of one below proves that the
        // news is not repeated.
        definition->Check_Title_Race();
        definition->Check_Title_Race();
        ASSERT_EQ(inbox.Made(55).size(), c.news ? 1u : 0u);
        EXPECT_EQ((definition->flags_b & cPnP_Competition::B_CHAMPIONS) != 0, c.news);
        if (!c.news) continue;
        const std::vector<cID> args = inbox.Made(55)[0].args;
        ASSERT_EQ(args.size(), 6u);
        // Only the first five arguments are compared; the sixth is covered by the size check
        // alone.
        EXPECT_EQ(std::vector<cID>(args.begin(), args.begin() + 5),
                  (std::vector<cID>{Club_ID(12), Club_ID(11), Number(left), Number(c.lead),
                                    cID(KTCORE_TYPEID_PDQCompetition, LEAGUE_NODE)}));
        EXPECT_EQ(inbox.Made(55)[0].source, News());
    }
    // Not league level, or an empty table: no news.
    inbox.calls.clear();
    // Assigning the whole field also drops the champions bit, so the silence that follows cannot
    // come from news already given.
    definition->flags_b = cPnP_Competition::B_LEAGUE_LEVEL;
    league.Get_Table().Empty();
    definition->Check_Title_Race();
    Fill(league.Get_Table(), league, {12, 11});
    league.Get_Table().Find_Entry(Club_ID(12))->Set_Points(90);
    // The table is now filled and club 12 has 90 points, but without the league-level bit the
    // check must stay silent.
    definition->flags_b = 0;
    definition->Check_Title_Race();
    EXPECT_TRUE(inbox.Made(55).empty());
}

TEST_F(Awards, TheMonthlyAwardsComeOnANewMonthOnlyAndTheUsersClubHearsOfItsManager) {
    Make_User(11);
    // Message 80 below must carry this user id, which reaches the award through the club's manager
    // post.
    Club(11).staff.manager = club_test::User_ID(1);
    Squad_Player(11, 101);
    Squad_Player(12, 201);
    Fixture(Make_Packed_Time(1, 9, 2011), 11, 12, 20000, {{101, 0}, {201, 1}});
    Today(Make_Packed_Time(1, 9, 2011));
    // Without its title race step the daily processing cannot add champions news to an inbox that
    // must stay empty on the first pass.
    core().pnp_comp_sys.steps.title_race_check = nullptr;

    // Both passes use the same date and fixture; only the new-month flag differs, so it alone
    // decides whether awards are given.
    core().clock.flags &= ~KT_CLOCK_NEW_MONTH;
    core().pnp_comp_sys.Process_Day();
    EXPECT_TRUE(inbox.calls.empty());

    core().clock.flags |= KT_CLOCK_NEW_MONTH;
    core().pnp_comp_sys.Process_Day();
    ASSERT_EQ(inbox.Made(77).size(), 1u);
    const cID best = inbox.Made(77)[0].args.at(0);
    // Either scorer of the fixture's line-up is accepted, so the test does not pin down how the
    // two players are ranked.
    EXPECT_TRUE(best == Player(101) || best == Player(201));
    EXPECT_EQ(inbox.Made(77)[0].source, News());
    ASSERT_EQ(inbox.Made(80).size(), 1u);
    EXPECT_EQ(inbox.Made(80)[0].args, (std::vector<cID>{club_test::User_ID(1)}));
    ASSERT_EQ(inbox.Made(528).size(), 1u);
    EXPECT_EQ(inbox.Made(528)[0].args, (std::vector<cID>{Club_ID(11)}));

    // A cup definition gives no monthly awards.
    inbox.calls.clear();
    // Only the type part of the id changes. The index, the fixture and the month flag stay, so the
    // silence comes from the definition being a cup.
    definition->id = cID(KTCORE_TYPEID_Cup, DEFINITION);
    // Called directly, past the daily new-month check, so the method itself has to turn the cup
    // away.
    definition->Give_Monthly_Awards();
    EXPECT_TRUE(inbox.calls.empty());
    definition->id = cID(KTCORE_TYPEID_League, DEFINITION);
}

TEST_F(Awards, TheUsersLeagueEndClearsOnlyHisCoachsSeasonFlag) {
    ASSERT_EQ(core().coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
    // Both coaches start with the flag set; otherwise the untouched one could not show that
    // clearing is limited to the user's club.
    for (uint16_t index : {1, 2}) {
        ASSERT_EQ(core().coaches.Create_Item(index), index);
        cKT_NG_Coach& coach = *core().coaches.Item_At(index);
        coach.Set_ID(cID(KTCORE_TYPEID_Coach, index));
        coach.coach_flags = cKT_NG_Coach::FLAG_SAVED;
    }
    Make_User(11);
    Club(11).staff.coach = cID(KTCORE_TYPEID_Coach, 1);
    Club(12).staff.coach = cID(KTCORE_TYPEID_Coach, 2);
    // The coach is reached through the staff of the user's club: club 11 leads to coach 1, while
    // coach 2 at club 12 keeps his flag.
    KT_PnP_Season_Services().User_League_Ended(definition->id);
    EXPECT_EQ(core().coaches.Item_At(1)->coach_flags & cKT_NG_Coach::FLAG_SAVED, 0u);
    EXPECT_EQ(core().coaches.Item_At(2)->coach_flags & cKT_NG_Coach::FLAG_SAVED, cKT_NG_Coach::FLAG_SAVED);
}

TEST_F(Awards, TheSeasonsDisciplineAwardsGoToTheUsersClubAndPlayerOnlyWhenTheyLead) {
    struct Case {
        const char* what;
        uint16_t user_club;
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"the user's club and its player lead", 11, {544, 547}},
        {"another club leads", 12, {}},
    };
    Squad_Player(11, 101);
    Squad_Player(12, 201);
    cKT_Fix* fixture = Fixture(Make_Packed_Time(6, 8, 2011), 11, 12, 20000, {{101, 0}, {201, 1}});
    // The only booking goes to player 101 of club 11, which puts both him and his club at the head
    // of the discipline lists.
    fixture->result.Result_Add_Booking(30, 101, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make_User(c.user_club);
        inbox.calls.clear();
        KT_PnP_Season_Services().User_League_Ended(definition->id);
        // The whole list is compared, so the case with user club 12 also proves that no other
        // message is sent in place of the awards.
        EXPECT_EQ(Types(), c.types);
        if (!c.types.empty()) {
            EXPECT_EQ(inbox.Made(544)[0].args, (std::vector<cID>{Player(101)}));
            EXPECT_EQ(inbox.Made(547)[0].args, (std::vector<cID>{definition->id}));
        }
        // The world outlives the case, so the flag is taken back before the next case makes
        // another club the user's.
        Club(c.user_club).flags &= ~cKT_Club::FLAG_USER_CLUB;
    }
}

TEST_F(Awards, TheLeagueStageEndNamesTheWinnerTheSeasonsBestAndTheUsersTrophy) {
    Make_User(11);
    Club(11).staff.manager = club_test::User_ID(1);
    Club(11).competition = definition->id;
    Squad_Player(11, 101, 5);
    Squad_Player(12, 201, 1);
    cKT_Fix* fixture = Fixture(Make_Packed_Time(6, 8, 2011), 11, 12, 20000, {{101, 0}, {201, 1}});
    // The only goal recorded belongs to player 201, which is why message 221 must name him with
    // the number 1.
    fixture->result.Result_Add_Goal(201, 0, 1, 20);
    cKT_Competition& league = Comp(LEAGUE_NODE);
    // The order of the list is the order of the table, so club 11, the user's, finishes first.
    Fill(league.Get_Table(), league, {11, 12, 13, 14});

    // Nobody is a regular yet: no player awards, the manager of the season still is the user.
    definition->Award_Competition(cID(KTCORE_TYPEID_PDQCompetition, LEAGUE_NODE));
    EXPECT_EQ(inbox.Made(626).size(), 1u);
    EXPECT_EQ(inbox.Made(626)[0].source, cID(KTCORE_TYPEID_Chairman, 11));
    EXPECT_EQ(inbox.Made(626)[0].args, (std::vector<cID>{definition->id}));
    EXPECT_EQ(inbox.Made(451).size(), 1u);
    ASSERT_EQ(inbox.Made(221).size(), 1u);
    EXPECT_EQ(inbox.Made(221)[0].args, (std::vector<cID>{Player(201), Number(1)}));
    EXPECT_EQ(inbox.Made(217).size(), 1u);
    EXPECT_EQ(inbox.Made(533).size(), 1u);
    EXPECT_TRUE(inbox.Made(82).empty());
    EXPECT_EQ(inbox.Made(874).size(), 1u);  // no player of the user's in the best eleven

    // Another club wins: no trophy news for the user.
    inbox.calls.clear();
    // Swapping the first two clubs is the only change, so messages 626 and 451 depend on the
    // user's club winning the league.
    Fill(league.Get_Table(), league, {12, 11, 13, 14});
    definition->Award_Competition(cID(KTCORE_TYPEID_PDQCompetition, LEAGUE_NODE));
    EXPECT_TRUE(inbox.Made(626).empty());
    EXPECT_TRUE(inbox.Made(451).empty());
}

TEST_F(Awards, AFinalNamesItsWinnerAndPaysTheUsersClubByTheCupsKind) {
    struct Case {
        const char* what;
        uint16_t index;
        uint32_t flags_a;
        uint16_t user_club;
        std::vector<int32_t> types;
        std::vector<std::string> paid;
    };
    const uint32_t european = cPnP_Competition::A_EUROPEAN;
    // Payments read club:amount:type/index, so the first case expects 1500000 for club 11 from cup
    // 7. Message 52 is in each row because the final has a winner whoever the user is.
    const Case cases[] = {
        {"a domestic cup", 7, 0, 11, {52, 629, 1596}, {"11:1500000:" + std::to_string(KTCORE_TYPEID_Cup) + "/7"}},
        {"tournament B", 32, european, 11, {52, 487, 644, 1599},
         {"11:2500000:" + std::to_string(KTCORE_TYPEID_Cup) + "/32"}},
        {"tournament A", 31, european, 11, {52, 493, 641, 1602},
         {"11:5000000:" + std::to_string(KTCORE_TYPEID_Cup) + "/31"}},
        {"the user's club lost the final", 7, 0, 12, {52}, {}},
    };
    // With a single squad player at club 11, the player who sends the last message is known in
    // advance.
    Squad_Player(11, 101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The system is rebuilt for each case because the first and last both define cup 7.
        core().pnp_comp_sys.Clear();
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
        cPnP_Competition* cup = Define(cID(KTCORE_TYPEID_Cup, c.index), c.flags_a);
        stage_test::Rules_Def rules = stage_test::Rules(16, 2, c.index);
        rules.legs = 1;
        Load({stage_test::Competition_Node(5, stage_test::CUP_CLASS, rules, {}, {},
                                           stage_test::Calendar(stage_test::Match_Days(1)))},
             5);
        // Club 11 heads the table and is the winner; club 12 is the beaten finalist. That order
        // returns in the arguments of message 52.
        Fill(Comp(5).Get_Table(), Comp(5), {11, 12});
        Make_User(c.user_club);
        inbox.calls.clear();
        prizes.paid.clear();
        cup->Award_Competition(cID(KTCORE_TYPEID_PDQCompetition, 5));
        EXPECT_EQ(Types(), c.types);
        EXPECT_EQ(prizes.paid, c.paid);
        ASSERT_FALSE(inbox.Made(52).empty());
        // The sender is the winner's chairman even when the user's club is the loser, as in the
        // last case.
        EXPECT_EQ(inbox.Made(52)[0].source, cID(KTCORE_TYPEID_Chairman, 11));
        EXPECT_EQ(inbox.Made(52)[0].args, (std::vector<cID>{Club_ID(11), cup->id, Club_ID(12)}));
        // More than one expected type means that the user's club won; only then does a player of
        // his speak last.
        if (c.types.size() > 1) {
            EXPECT_EQ(inbox.calls.back().source, Player(101));
        }
        // Left set, this flag would give the next case a second user club and could bring rewards
        // for the wrong side.
        Club(c.user_club).flags &= ~cKT_Club::FLAG_USER_CLUB;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
