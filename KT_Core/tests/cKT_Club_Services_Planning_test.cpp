/** @file cKT_Club_Services_Planning_test.cpp The game's own answers to a club's squad review: its squad analysis, loan requests, permit countries and its manager's nationality. */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_SelectionWorld.h"
#include "cKT_Club_Services.h"
#include "cKT_LoanList.h"
#include "cKT_NG_Manager_System.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Manager_ID;
using club_test::Player_ID;
using club_test::User_ID;
using Loan = cKT_LoanOffer;

// Runs the game's real club services, not the fakes, against a small test world. Loan requests and
// transfer offers go into global lists, from which the services and the clubs' own searches read
// them back. The loan tests share one lender, one borrower and one player, and vary ratings and
// status between questions. The squad tests build on a different world, with a full squad and a
// tactic, and compare the analysis with the club's depth chart. Random draws start from a fixed
// seed, so the results repeat from run to run.
constexpr uint16_t LENDER = 5, BORROWER = 6;
constexpr uint16_t LOAN_LEAGUE = 2;  // loans are open all year in leagues 2-5
cID Country(uint16_t index) { return cID(KTCORE_TYPEID_Country, index); }

// The game's own services installed over the fakes of the club world.
class GameServices : public club_test::ClubWorld {
protected:
    // The game's services go in after the world's setup so that they replace its fakes. The two
    // lists are global and outlive a test, so they are emptied here and again in TearDown.
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Club_Services(&game);
        KT_LoanList().Reset();
        KT_TransferList().Reset();
        // The tests below count random outcomes against ranges. A fixed seed makes each run draw
        // the same numbers.
        Game_Random_Seed = 12345;
    }
    void TearDown() override {
        KT_LoanList().Reset();
        KT_TransferList().Reset();
        ClubWorld::TearDown();
    }
    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }

    cKT_Club_Services game;
};

// Each country is asked twice, directly and through the queries interface, because both ways must
// agree. Index 0 is among those that must answer no.
TEST_F(GameServices, TheFiveHomeNationsAreTreatedAlike) {
    const struct {
        uint16_t country;
        bool home;
    } cases[] = {{29, true}, {94, true}, {64, true}, {76, true}, {71, true},
                 {34, false}, {36, false}, {45, false}, {82, false}, {0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(game.Is_Home_Nation(Country(c.country)), c.home) << c.country;
        EXPECT_EQ(KT_Club_Queries().Is_Home_Nation(Country(c.country)), c.home) << c.country << " as the world asks";
    }
}

// The type of the ID in the manager's post decides where the nationality is looked up: among the
// computer managers or among the users. A null ID, an index with nobody behind it and an ID of
// another type all end in a null country, not in an error.
TEST_F(GameServices, TheManagersNationalityIsTheComputerManagersOrTheUsers) {
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    ASSERT_EQ(core().managers.Create_Item(3), 3);
    core().managers.Get_Manager(3)->Set_Nationality_ID(Country(34));
    ASSERT_EQ(core().users.Create_Item(1), 1);
    core().users.Item_At(1)->Set_Nationality_ID(Country(82));
    const struct {
        const char* name;
        cID manager;
        cID nationality;
    } cases[] = {
        {"a computer manager", Manager_ID(3), Country(34)},
        {"the user", User_ID(1), Country(82)},
        {"nobody in the post", cID(), cID()},
        {"a manager's line that holds none", Manager_ID(4), cID()},
        {"a user's line that holds none", User_ID(2), cID()},
        {"an id of another type", Club_ID(3), cID()},
    };
    cKT_Club& club = Add_Club(1);
    for (const auto& c : cases) {
        club.staff.manager = c.manager;
        EXPECT_EQ(game.Get_Manager_Nationality(club), c.nationality) << c.name;
    }
}

// --- Loan requests: a weaker lender always lets a player go; an unsettled one at a much stronger club never
// leaves but on the one draw in a hundred.
class LoanRequests : public GameServices {
protected:
    void SetUp() override {
        GameServices::SetUp();
        // Clubs resolve through the game's own collection, as the loan search finds them.
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        // The lender starts 10 points below the borrower, so unless a test changes the ratings
        // every request is agreed to. The borrower's league keeps its loans open whatever the
        // date.
        Add_Club(LENDER, 50).flags |= cKT_Club::FLAG_PLUGGED_IN;
        Add_Club(BORROWER, 60, LOAN_LEAGUE).flags |= cKT_Club::FLAG_PLUGGED_IN;
        Add_Player(Club(LENDER), 1, 60);
    }
    cKT_Player& Player() { return *core().players.Item_At(1); }
};

// Each row asks 200 times and allows a range around the expected count. Three in four would be
// 150, so 120 to 180 passes; nine in ten would be 180, so 160 to 195 passes; one in a hundred
// would be 2, so up to 6 passes.
TEST_F(LoanRequests, TheCheckIsTheLendingClubsAnswerAndKeepsNoRequest) {
    constexpr int32_t ASKS = 200;
    const struct {
        const char* name;
        uint8_t lender_rating;
        uint16_t status;
        int32_t fewest, most;
    } cases[] = {
        {"a weaker lender always agrees", 50, 1, ASKS, ASKS},
        {"a far stronger lender keeps an unsettled player", 90, 4, 0, 6},
        {"a far stronger lender lets a loan-listed one go 3 times in 4", 90, 64, 120, 180},
        {"a little stronger lender keeps a plain one 1 time in 10", 63, 1, 160, 195},
    };
    for (const auto& c : cases) {
        Club(LENDER).rating = c.lender_rating;
        Player().Set_Transfer_Status_Word(c.status);
        int32_t accepted = 0;
        for (int32_t ask = 0; ask < ASKS; ++ask) {
            // The seed must move on each check, even for the weaker lender whose answer is
            // certain. The sequence of random numbers therefore does not depend on how the lender
            // decides.
            const int32_t seed = Game_Random_Seed;
            accepted += game.Loan_Offer_Acceptable(Club(BORROWER), Player_ID(1)) ? 1 : 0;
            EXPECT_NE(Game_Random_Seed, seed) << "every check draws";
        }
        EXPECT_GE(accepted, c.fewest) << c.name;
        EXPECT_LE(accepted, c.most) << c.name;
    }
    // After 800 checks the list is still empty: asking whether an offer would be accepted is kept
    // apart from making one.
    EXPECT_EQ(KT_LoanList().Count_Entries(), 0);
    EXPECT_FALSE(game.Loan_Offer_Acceptable(Club(BORROWER), Player_ID(9))) << "a player who does not exist";
}

// Makes the same request thirty times. The list is emptied before each one, so the first entry is
// the new one, but the seed runs on, so the period and weight differ between passes.
TEST_F(LoanRequests, ARequestGoesOnTheListFromThePlayersClubForARandomPeriod) {
    std::set<int32_t> periods;
    std::set<uint32_t> weights;
    for (int32_t ask = 0; ask < 30; ++ask) {
        KT_LoanList().Reset();
        game.Make_Loan_Offer(Club(BORROWER), Player_ID(1));
        ASSERT_EQ(KT_LoanList().Count_Entries(), 1);
        const Loan& loan = *KT_LoanList().First_Entry();
        EXPECT_EQ(loan.player, Player_ID(1));
        EXPECT_EQ(loan.borrowing_club, Club_ID(BORROWER));
        EXPECT_EQ(loan.lending_club, Club_ID(LENDER));
        EXPECT_EQ(loan.status, Loan::STATUS_NEW);
        EXPECT_EQ(loan.stamp, KT_Now());
        EXPECT_EQ(loan.refused_period, Loan::NO_REFUSED_PERIOD);
        EXPECT_GE(loan.Get_Rounds(), 2u);
        EXPECT_LE(loan.Get_Rounds(), 3u);
        EXPECT_EQ(loan.terms & Loan::TERM_USER_BORROWER, 0u);
        periods.insert(loan.period);
        weights.insert(loan.Get_Weight());
    }
    // Comparing whole sets checks two things at once: no period outside 0 to 2 was drawn, and each
    // of the three did come up.
    EXPECT_EQ(periods, (std::set<int32_t>{0, 1, 2}));
    EXPECT_GT(weights.size(), 10u) << "the weight is drawn over 0-63";
}

// The two questions are independent: a loan record does not count as a transfer offer, nor an
// offer as a loan. A finished loan stays on the list as history but no longer holds the player.
TEST_F(LoanRequests, APlayerIsTakenWhileALoanRecordOrATransferOfferNamesHim) {
    Add_Player(Club(LENDER), 2, 60);
    const struct {
        const char* name;
        int32_t loan_status;  // 0: no loan record
        bool offer;
        bool loan_listed;
    } cases[] = {
        {"nothing names him", 0, false, false},
        {"a new loan request", Loan::STATUS_NEW, false, true},
        {"a running loan", Loan::STATUS_RUNNING, false, true},
        {"only a finished loan's history", Loan::STATUS_HISTORY, false, false},
        {"a transfer offer", 0, true, false},
    };
    for (const auto& c : cases) {
        // Emptied for each row, or the record of the row before would still name the player.
        KT_LoanList().Reset();
        KT_TransferList().Reset();
        if (c.loan_status != 0) {
            game.Make_Loan_Offer(Club(BORROWER), Player_ID(1));
            ASSERT_NE(KT_LoanList().Find(Player_ID(1), Club_ID(BORROWER)), nullptr);
            // The request is made in the normal way and its status then overwritten, which reaches
            // the later stages without playing the loan through.
            KT_LoanList().Find(Player_ID(1), Club_ID(BORROWER))->status = c.loan_status;
        }
        if (c.offer) {
            cKT_TransOffer offer(Player_ID(1), Club_ID(BORROWER));
            ASSERT_NE(KT_TransferList().AddTransOffer(&offer), 0);
        }
        EXPECT_EQ(game.Is_Loan_Listed(Player_ID(1)), c.loan_listed) << c.name;
        EXPECT_EQ(game.Has_Transfer_Offer(Player_ID(1)), c.offer) << c.name;
        EXPECT_FALSE(game.Is_Loan_Listed(Player_ID(2))) << c.name << ": another player";
        EXPECT_FALSE(game.Has_Transfer_Offer(Player_ID(2))) << c.name << ": another player";
    }
}

// The player's position 1 and rating 60 suit a search for 1, 50, 70. His club is weaker than the
// borrower and so is certain to agree, which is why a single search must produce the request.
TEST_F(LoanRequests, AComputerClubsLoanSearchPutsItsRequestOnTheList) {
    Player().Set_Position(1);
    Player().Set_Squad_Role(2);
    Player().Set_Transfer_Status_Word(64);
    Club(BORROWER).Search_Loan_Target(1, 50, 70);
    ASSERT_EQ(KT_LoanList().Count_Entries(), 1);
    EXPECT_EQ(KT_LoanList().First_Entry()->player, Player_ID(1));
    EXPECT_EQ(KT_LoanList().First_Entry()->borrowing_club, Club_ID(BORROWER));

    // With his loan request pending he is nobody's to ask for again.
    Club(BORROWER).Search_Loan_Target(1, 50, 70);
    EXPECT_EQ(KT_LoanList().Count_Entries(), 1);
}

// --- The squad analysis is the depth chart of the club's tactic.
class SquadAnalysis : public selection_test::Selection {
protected:
    // The selection world brings its own club, players and tactic, so the services are installed
    // here again, after its setup.
    void SetUp() override {
        Selection::SetUp();
        KT_Set_Club_Services(&game);
    }
    cKT_Club_Services game;
};

TEST_F(SquadAnalysis, GroupsFollowTheTacticsPlacesWithTheirPlayersBestFirst) {
    using selection_test::SQUAD;
    Squad(SQUAD);
    P(3).Get_Injury().remaining = 10.0f;  // the analysis counts injured players too
    cKT_Squad_Analysis analysis;
    // The twenty old groups must be replaced, not added to. The size check against the chart below
    // would catch any that remained.
    analysis.groups.resize(20);  // whatever was there before goes
    game.Analyse_Squad(*club, &analysis);

    // The expected groups come from the club's own depth chart, built separately, so the analysis
    // must match it in the number of groups, their needs and the order of their players.
    cKT_Depth_Chart chart;
    club->Build_Depth_Chart(&chart, true);
    EXPECT_EQ(analysis.squad_size, 18);
    // The review decides by the size alone and asks for it without the walk: both give the same.
    EXPECT_EQ(game.Get_Squad_Size(*club), analysis.squad_size);
    EXPECT_EQ(analysis.flags, 0u);
    // Stops the test on a mismatch, because the loop below uses the chart's group count to index
    // the analysis.
    ASSERT_EQ(static_cast<int32_t>(analysis.groups.size()), chart.group_count);
    int32_t needed = 0;
    for (int32_t g = 0; g < chart.group_count; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(analysis.groups[g].need, static_cast<int32_t>(chart.groups[g].slots));
        std::vector<cID> expected;
        for (uint32_t k = 0; k < chart.groups[g].count; ++k) expected.push_back(chart.groups[g].candidates[k].player);
        EXPECT_EQ(analysis.groups[g].players, expected);
        needed += analysis.groups[g].need;
    }
    // The needs of all groups together make up one full starting side, so no place in the tactic
    // is lost or counted twice.
    EXPECT_EQ(needed, cKT_Team_Selection::STARTERS);
    // The goalkeepers' group: the stronger newcomer (12, rated 70) before the first-choice keeper.
    ASSERT_FALSE(analysis.groups.empty());
    EXPECT_EQ(analysis.groups[0].players, (std::vector<cID>{Player_ID(12), Player_ID(1)}));
}

// Status 8 is tested as a bit: alone or combined with 64 it flags the analysis, while 64 or 16
// alone does not.
TEST_F(SquadAnalysis, ListedPlayersFlagTheAnalysisSoTheReviewListsNoMore) {
    using selection_test::SQUAD;
    Squad(SQUAD);
    const struct {
        uint16_t status;
        uint32_t flags;
    } cases[] = {{1, 0}, {8, 1}, {64, 0}, {8 | 64, 1}, {16, 0}};
    for (const auto& c : cases) {
        P(13).Set_Transfer_Status_Word(c.status);
        cKT_Squad_Analysis analysis;
        game.Analyse_Squad(*club, &analysis);
        EXPECT_EQ(analysis.flags, c.flags) << c.status;
    }
    // Player 13 still has status 16 from the last row, so he is listed again beside 14. Two listed
    // players give 2, so flags holds their number and is not a simple yes or no.
    P(14).Set_Transfer_Status_Word(8);
    P(13).Set_Transfer_Status_Word(8);
    cKT_Squad_Analysis analysis;
    game.Analyse_Squad(*club, &analysis);
    EXPECT_EQ(analysis.flags, 2u);
}

// Groups come from the tactic's places, so without a tactic there are none. The squad size does
// not depend on it and is still filled in.
TEST_F(SquadAnalysis, AClubWithoutATacticHasItsSquadSizeAndNoGroups) {
    using selection_test::SQUAD;
    Squad(SQUAD);
    club->tactic = cID();
    cKT_Squad_Analysis analysis;
    game.Analyse_Squad(*club, &analysis);
    EXPECT_EQ(analysis.squad_size, 18);
    EXPECT_TRUE(analysis.groups.empty());
    game.Analyse_Squad(*club, nullptr);  // nothing to fill
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
