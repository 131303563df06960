/** @file cKT_Club_Planning_test.cpp An AI club's squad review: money steps, when it reviews, what it lists, buys and borrows. */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "KT_ClubFakes.h"
#include "KT_Money_Steps.h"
#include "KT_PeopleFakes.h"
#include "KT_PeopleWorld.h"
#include "cKT_Club.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;
using world_test::CountryID;

namespace {

// These numbers serve as club ids and as indexes into club_objects and clubs.clubs. USERS has to
// stay the highest, since club_objects is sized from it. The call strings expected further down
// spell BUYER as a plain 3.
constexpr uint16_t BUYER = 3;
constexpr uint16_t SELLER = 4;
constexpr uint16_t USERS = 5;  // a club the user manages
constexpr uint16_t HOME = 20, ABROAD = 21;  // country indexes
// The searches are asked for position 1 while the candidates play 2 or 3, so how well a position
// fits decides who may be taken.
constexpr uint8_t WANTED = 1;
constexpr uint8_t BUYABLE = 2;   // fits position 1 at 0.99
constexpr uint8_t BORROWABLE = 3;  // fits position 1 at 0.95: borrowed, never bought

// The table and the size of the amount pick the step. Step_Money goes to the nearest multiple, and
// Step_Money_Up lands one step above that result, not on the next multiple: 125 with a step of 250
// becomes 250, then 500.
TEST(MoneySteps, AmountsRoundToTheStepOfTheirSize) {
    struct Case {
        int32_t table, amount, nearest, up;
    };
    // A size limit still belongs to the smaller step: 5000 moves up by 250 to 5250, while 5001
    // already uses 1,000 and gives 6000. Zero is special, as it gives a whole step where 124 gives
    // 0. For INT_MAX the nearest multiple of 25,000 is 2147475000, and one more step would
    // overflow, so the upper result stays at INT_MAX.
    const Case cases[] = {
        {0, 12345, 12000, 13000},
        {0, 0, 250, 500},
        {1, 0, 500, 1000},
        {0, 124, 0, 250},
        {0, 125, 250, 500},
        {0, 5000, 5000, 5250},
        {0, 5001, 5000, 6000},
        {0, 100000, 100000, 105000},
        {0, 100001, 100000, 101000},  // this row's step is 1,000
        {0, 1000000, 1000000, 1010000},
        {0, 1000001, 1000000, 1025000},
        {1, 10000, 10000, 10500},
        {1, 10001, 10000, 11000},
        {1, 20000000, 20000000, 20250000},
        {1, 20000001, 20000000, 20500000},
        {7, 12345, 12000, 13000},  // any other table reads as table 0
        {0, INT_MAX, 2147475000, INT_MAX},  // held at the largest amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + ": " + std::to_string(c.amount));
        EXPECT_EQ(Step_Money(c.table, c.amount), c.nearest);
        EXPECT_EQ(Step_Money_Up(c.table, c.amount), c.up);
    }
}

// Each test fills the player table and the clubs by hand, calls one search or planning method on
// the buyer, and reads what the fake services recorded: offers, calls and planned dates. Services,
// players and clubs are shared state within a test. A test that runs through a table of cases
// therefore has to put back whatever an earlier case changed, before it applies the next one.
class ClubPlanning : public PeopleWorld {
public:
    void SetUp() override {
        PeopleWorld::SetUp();
        // The fakes are members of this fixture and are installed through global pointers, which
        // TearDown sets back to null before the members go away.
        KT_Set_Club_Services(&services);
        KT_Set_Informer_Queries(&inbox);
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        // The three clubs start out alike, so a difference in a test's outcome comes from what
        // that test changes.
        for (uint16_t index : {BUYER, SELLER, USERS}) {
            cKT_Club& club = club_objects[index];
            club.id = Club_ID(index);
            // League 9 is one where closed windows stop a loan. The loan test switches the buyer
            // to league 3 to show the opposite.
            club.competition = cID(KTCORE_TYPEID_League, 9);
            club.flags = cKT_Club::FLAG_PLUGGED_IN;
            // The level sits in the flag word from LEVEL_SHIFT up, and this assignment replaces
            // the whole word. Level 1 is the top one in the tests below.
            club.flags2 = 1u << cKT_Club::LEVEL_SHIFT;
            club.rating = 50;
            club.balance = 50000000;
            Enter(&club, club.id);
            clubs.clubs[index].country = CountryID(HOME);
        }
        club_objects[USERS].flags |= cKT_Club::FLAG_USER_CLUB;
        // Ten points above the seller matters for a player with status 0x10, whom a club lets go
        // only to a higher-rated one.
        club_objects[BUYER].rating = 60;
    }
    void TearDown() override {
        KT_Set_Club_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        world.core.players.Reset();
        PeopleWorld::TearDown();
    }
    // An active player of the game at the club: 26 years old, of the home country, a regular.
    cKT_Player* Make(uint16_t line, int32_t rating, uint8_t position, uint16_t club) {
        // An EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a pointer cannot do.
        EXPECT_EQ(world.core.players.Create_Item(line), line);
        cKT_Player* p = world.core.players.Item_At(line);
        // POTENTIAL carries the rating, while the skill fields stay at a flat 50. Tests that want
        // another rating later write this one field.
        p->Set_Skill_Field(cKT_Player_Attributes::POTENTIAL, rating);
        for (int32_t f = cKT_Player_Attributes::FIRST_SKILL; f <= cKT_Player_Attributes::LAST_SKILL; ++f)
            p->Set_Skill_Field(f, 50);
        // The qualified name calls the base class's Set_ID directly, whatever cKT_Player declares
        // under that name.
        p->cKT_Person::Set_ID(Player_ID(line));
        p->Set_Position(position);
        p->Set_Contract_Club_ID(Club_ID(club));
        p->Set_DOB(Date(1, 1, 1985));
        p->Set_Nationality_ID(CountryID(HOME));
        // Role 2 is the shallowest the loan search accepts; with role 1 he is passed over as a
        // fringe player.
        p->Set_Squad_Role(2);
        p->Set_Personal_Seed(1);  // the same age curve for all
        p->Set_Active(1);
        Enter(p, Player_ID(line));
        return p;
    }
    // Each call adds one entry under the seller's name. The default range of 1 to 99 covers the
    // ratings used here, so the entry's range matters only where a test narrows it.
    void Offer_On_Market(std::vector<cID> players, int32_t low = 1, int32_t high = 99) {
        cKT_Market_Entry entry;
        entry.club = Club_ID(SELLER);
        entry.low = low;
        entry.high = high;
        entry.players = std::move(players);
        services.market.push_back(entry);
    }
    // Ids come in the order the offers were made, so comparing with a one-element vector also
    // proves that a search made a single offer.
    std::vector<cID> Bought() const {
        std::vector<cID> ids;
        for (const auto& offer : services.transfer_offers) ids.push_back(offer.player);
        return ids;
    }
    std::vector<cID> Borrowed() const {
        std::vector<cID> ids;
        for (const auto& offer : services.loan_offers) ids.push_back(offer.player);
        return ids;
    }
    // Eleven starters of position 1 at the buyer: `rated` of them resolve, each rated `rating`.
    void Starters(int32_t rated, int32_t rating) {
        cKT_Club& buyer = club_objects[BUYER];
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) {
            buyer.selection.starters[k].position = WANTED;
            buyer.selection.starters[k].player = Player_ID(static_cast<uint16_t>(500 + k));
            if (k < rated) Make(static_cast<uint16_t>(500 + k), rating, WANTED, BUYER);
        }
    }
    cKT_Club& Buyer() { return club_objects[BUYER]; }
    // This empties the fakes only. Players, club flags, ratings and balances keep their values,
    // and the fakes stay installed.
    void Clear_Services() {
        services.paused = false;
        services.windows.clear();
        services.loan_periods.clear();
        services.analysis = {};
        services.wealth_band = 0;
        services.selection_invalid = 0;
        // The answer goes back to 1, not 0, because 0 means that the selection could not be
        // rebuilt and stops a purchase.
        services.auto_select_answer = 1;
        services.clubs_offering.clear();
        services.market.clear();
        services.uninterested.clear();
        services.targets.clear();
        services.loan_refused.clear();
        services.loan_listed.clear();
        services.offered.clear();
        services.home_nations.clear();
        services.manager_nationality = cID();
        services.transfer_offers.clear();
        services.loan_offers.clear();
        services.calls.clear();
        services.planned.clear();
    }

    club_test::cFakeClubServices services;
    cFakeInformer inbox;
    cKT_Club club_objects[USERS + 1];
};

TEST_F(ClubPlanning, EqualCandidatesLeaveTheFirstAsTheBest) {
    Make(10, 55, BUYABLE, SELLER);
    Make(11, 55, BUYABLE, SELLER);
    Offer_On_Market({Player_ID(10), Player_ID(11)});
    Buyer().Search_Transfer_Target(WANTED, 50, 60);
    EXPECT_EQ(Bought(), std::vector<cID>{Player_ID(10)});

    // Among borrowed players as well.
    Buyer().Search_Loan_Target(WANTED, 50, 60);
    EXPECT_EQ(Borrowed(), std::vector<cID>{Player_ID(10)});
}

// The limit for buying lies above a fit of 0.95 and no higher than 0.99, since position 2 is
// bought. The limit for a loan is at 0.95 or below.
TEST_F(ClubPlanning, APlayerFittingAt95IsBorrowedButNeverBought) {
    Make(10, 55, BORROWABLE, SELLER);
    Offer_On_Market({Player_ID(10)});
    Buyer().Search_Transfer_Target(WANTED, 50, 60);
    EXPECT_TRUE(Bought().empty());
    Buyer().Search_Loan_Target(WANTED, 50, 60);
    EXPECT_EQ(Borrowed(), std::vector<cID>{Player_ID(10)});
}

// The first case shows that the untouched player is bought. Each later case changes the setting
// around that same player, so a refusal can be put down to that change.
TEST_F(ClubPlanning, TheMarketSearchPassesOverWhoeverItMustNotBuy) {
    struct Case {
        const char* name;
        std::function<void(cKT_Player&, ClubPlanning&)> spoil;
        bool bought;
    };
    const Case cases[] = {
        {"a fitting player is bought", [](cKT_Player&, ClubPlanning&) {}, true},
        {"both windows closed", [](cKT_Player&, ClubPlanning& t) { t.services.windows[BUYER] = 1; }, false},
        {"an offer of the club is pending", [](cKT_Player&, ClubPlanning& t) { t.services.clubs_offering.insert(BUYER); }, false},
        {"rated above the range", [](cKT_Player& p, ClubPlanning&) { p.Set_Skill_Field(cKT_Player_Attributes::POTENTIAL, 61); }, false},
        {"at a user's club", [](cKT_Player& p, ClubPlanning&) { p.Set_Contract_Club_ID(Club_ID(USERS)); }, false},
        {"not interested", [](cKT_Player&, ClubPlanning& t) { t.services.uninterested.insert(Player_ID(10).GetValue()); }, false},
        {"already a target", [](cKT_Player&, ClubPlanning& t) { t.services.targets.insert(Player_ID(10).GetValue()); }, false},
        {"dearer than the bank balance", [](cKT_Player&, ClubPlanning& t) { t.Buyer().balance = -5; }, false},
        {"not for sale (0x2000)", [](cKT_Player& p, ClubPlanning&) { p.Set_Transfer_Status_Word(0x2000); }, false},
        {"kept by a club rated as high", [](cKT_Player& p, ClubPlanning& t) {
             // Status 0x10 makes the clubs' ratings decide. The buyer has 60, so a seller at 60
             // keeps the player, and the next case with a seller at 59 lets him go.
             p.Set_Transfer_Status_Word(0x10);
             t.club_objects[SELLER].rating = 60;
         }, false},
        {"a club rated lower lets him go", [](cKT_Player& p, ClubPlanning& t) {
             p.Set_Transfer_Status_Word(0x10);
             t.club_objects[SELLER].rating = 59;
         }, true},
        {"the market entry is the buyer's own", [](cKT_Player&, ClubPlanning& t) { t.services.market[0].club = Club_ID(BUYER); }, false},
        {"the entry's range misses", [](cKT_Player&, ClubPlanning& t) { t.services.market[0].low = 61; t.services.market[0].high = 70; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may have left a changed rating, a balance of -5 or a spoiled player, so
        // all of it is rebuilt here. The spoiling has to come last, because it edits the player
        // and the market entry made just before it.
        Clear_Services();
        club_objects[SELLER].rating = 50;
        Buyer().balance = 50000000;
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        cKT_Player* p = Make(10, 55, BUYABLE, SELLER);
        Offer_On_Market({Player_ID(10)});
        c.spoil(*p, *this);
        if (!c.bought) {
            // He must have a price above 0, or the case with the balance of -5 would prove nothing
            // about what the club can afford.
            ASSERT_GT(p->Calc_Value(static_cast<int32_t>(Buyer().id.GetValue()), 1), 0);
        }
        Buyer().Search_Transfer_Target(WANTED, 60, 50);  // the bounds come in either order
        EXPECT_EQ(Bought().size(), c.bought ? 1u : 0u);
    }
}

TEST_F(ClubPlanning, AForeignerScoresLessAndAPermitCountryByTheSellersLevel) {
    struct Case {
        const char* name;
        uint16_t first_country, second_country;
        uint32_t seller_level;
        uint16_t chosen;
    };
    // Country 45 and ABROAD are both foreign to the buyer. At a level-2 seller the player from 45
    // falls behind the other foreigner, while at a level-1 seller they tie and the first is taken.
    // Country 30 loses in the same way as 45 because it is entered as a home nation.
    const Case cases[] = {
        {"a foreigner first loses to a local", ABROAD, HOME, 1, 11},
        {"two locals: the first", HOME, HOME, 1, 10},
        {"a permit country's player at a level-2 seller", 45, ABROAD, 2, 11},
        {"a permit country's player at a top seller", 45, ABROAD, 1, 10},
        {"a home nation counts as one", 30, ABROAD, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Services();
        // This has to follow Clear_Services, which empties the set of home nations.
        services.home_nations.insert(30);
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        club_objects[SELLER].flags2 = c.seller_level << cKT_Club::LEVEL_SHIFT;
        Make(10, 55, BUYABLE, SELLER)->Set_Nationality_ID(CountryID(c.first_country));
        Make(11, 55, BUYABLE, SELLER)->Set_Nationality_ID(CountryID(c.second_country));
        Offer_On_Market({Player_ID(10), Player_ID(11)});
        Buyer().Search_Transfer_Target(WANTED, 50, 60);
        EXPECT_EQ(Bought(), std::vector<cID>{Player_ID(c.chosen)});
    }
}

// As in the market test, the first case is the player who is borrowed and the others change the
// setting around him. No market entry is laid, because the loan search finds its candidates among
// the players themselves.
TEST_F(ClubPlanning, TheLoanSearchPassesOverWhoeverItMustNotBorrow) {
    struct Case {
        const char* name;
        std::function<void(cKT_Player&, ClubPlanning&)> spoil;
        bool borrowed;
    };
    const Case cases[] = {
        {"a fitting regular is borrowed", [](cKT_Player&, ClubPlanning&) {}, true},
        {"the borrower is the user's", [](cKT_Player&, ClubPlanning& t) { t.Buyer().flags |= cKT_Club::FLAG_USER_CLUB; }, false},
        {"the borrower's windows closed", [](cKT_Player&, ClubPlanning& t) { t.services.windows[BUYER] = 1; }, false},
        {"closed windows in a loan league", [](cKT_Player&, ClubPlanning& t) {
             // Both clubs' windows are closed, and either alone would stop the loan in league 9.
             // In league 3 the loan goes through all the same.
             t.services.windows[BUYER] = 1;
             t.services.windows[SELLER] = 1;
             t.Buyer().competition = cID(KTCORE_TYPEID_League, 3);
         }, true},
        {"the lender's windows closed", [](cKT_Player&, ClubPlanning& t) { t.services.windows[SELLER] = 1; }, false},
        {"a bot", [](cKT_Player& p, ClubPlanning&) { p.Set_Bot(true); }, false},
        {"inactive", [](cKT_Player& p, ClubPlanning&) { p.Set_Active(0); }, false},
        {"already the borrower's", [](cKT_Player& p, ClubPlanning&) { p.Set_Contract_Club_ID(Club_ID(BUYER)); }, false},
        {"a fringe player", [](cKT_Player& p, ClubPlanning&) { p.Set_Squad_Role(1); }, false},
        {"rated at the lower bound", [](cKT_Player& p, ClubPlanning&) { p.Set_Skill_Field(cKT_Player_Attributes::POTENTIAL, 50); }, false},
        {"not for loan (0x200)", [](cKT_Player& p, ClubPlanning&) { p.Set_Transfer_Status_Word(0x200); }, false},
        {"with a second club", [](cKT_Player& p, ClubPlanning&) { p.Set_Second_Club(SELLER); }, false},
        {"a loan record exists", [](cKT_Player&, ClubPlanning& t) { t.services.loan_listed.insert(Player_ID(10).GetValue()); }, false},
        {"a transfer offer exists", [](cKT_Player&, ClubPlanning& t) { t.services.offered.insert(Player_ID(10).GetValue()); }, false},
        {"moved lately and not listed", [](cKT_Player& p, ClubPlanning&) { p.Set_Months_Since_Move(3); }, false},
        {"moved lately but transfer-listed", [](cKT_Player& p, ClubPlanning&) {
             // Three months since his last move rule him out in the case before; being on the
             // transfer list lifts that bar.
             p.Set_Months_Since_Move(3);
             p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
         }, true},
        {"the loan list refuses", [](cKT_Player&, ClubPlanning& t) { t.services.loan_refused.insert(Player_ID(10).GetValue()); }, false},
        {"his club is no plugged-in club", [](cKT_Player&, ClubPlanning& t) { t.club_objects[SELLER].flags = 0; }, false},
        {"his club is the user's", [](cKT_Player& p, ClubPlanning&) { p.Set_Contract_Club_ID(Club_ID(USERS)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Services();
        // Earlier cases turn the buyer into the user's club, move it to league 3 or clear the
        // seller's flags, so these are set back before the next player is made.
        Buyer().flags = cKT_Club::FLAG_PLUGGED_IN;
        Buyer().competition = cID(KTCORE_TYPEID_League, 9);
        club_objects[SELLER].flags = cKT_Club::FLAG_PLUGGED_IN;
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        cKT_Player* p = Make(10, 55, BORROWABLE, SELLER);
        c.spoil(*p, *this);
        // The lower bound itself is shut out: a player rated 50 is refused here, while 55 passes.
        Buyer().Search_Loan_Target(WANTED, 50, 60);
        EXPECT_EQ(Borrowed().size(), c.borrowed ? 1u : 0u);
    }
}

// The loan search walks only the lines noted as deep reserves: however a player's role deepens after a search
// passed him over as shallow, the next search sees him.
TEST_F(ClubPlanning, ALoanSearchFindsAPlayerWhoseRoleDeepenedSinceTheLastSearch) {
    struct Case {
        const char* name;
        // The saved record is handed to each case, though only the last one reads it.
        std::function<void(cKT_Player&, const uint8_t* deep_record)> deepen;
    };
    const Case cases[] = {
        {"his squad role", [](cKT_Player& p, const uint8_t*) { p.Set_Squad_Role(3); }},
        {"his career word", [](cKT_Player& p, const uint8_t*) { p.Set_Career_Word(p.Get_Career_Word() | (2u << 14)); }},
        {"his saved record read back", [](cKT_Player& p, const uint8_t* deep_record) { p.Serialise_In(deep_record); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Services();
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        Make(9, 52, BORROWABLE, SELLER);
        cKT_Player* p = Make(10, 55, BORROWABLE, SELLER);
        uint8_t deep_record[cKT_Player::SAVE_RECORD_SIZE] = {};
        // The record must be written before the role drops to 1. It holds the role 2 given by
        // Make, which is what reading it back restores.
        p->Serialise_Out(deep_record);
        BPC_Error().ResetForTests();  // what the write of the record reports must not stop the next case
        p->Set_Squad_Role(1);
        Buyer().Search_Loan_Target(WANTED, 50, 60);
        EXPECT_EQ(Borrowed(), std::vector<cID>{Player_ID(9)});
        Clear_Services();
        c.deepen(*p, deep_record);
        // This confirms that each way of changing him really reaches the squad role. Setting the
        // bit in the career word, for instance, must show up in Get_Squad_Role, or the search that
        // follows would test nothing.
        ASSERT_GE(p->Get_Squad_Role(), 2);
        Buyer().Search_Loan_Target(WANTED, 50, 60);
        EXPECT_EQ(Borrowed(), std::vector<cID>{Player_ID(10)});
    }
}

// Both players are inside the range and fit equally well, so being loan-listed has to be worth
// more than the seven rating points between 58 and 51.
TEST_F(ClubPlanning, ALoanListedPlayerOutscoresABetterOne) {
    Make(10, 58, BUYABLE, SELLER);
    Make(11, 51, BUYABLE, SELLER)->Set_Transfer_Status_Word(cKT_Player::TS_LOAN_64);
    Buyer().Search_Loan_Target(WANTED, 50, 60);
    EXPECT_EQ(Borrowed(), std::vector<cID>{Player_ID(11)});

    // The club's own country doubles, the manager's adds a half: 2 x 41 beats 1.5 x 52 beats 58.
    Clear_Services();
    world.core.players.Reset();
    ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
    services.manager_nationality = CountryID(30);
    Make(10, 58, BUYABLE, SELLER)->Set_Nationality_ID(CountryID(ABROAD));
    Make(11, 52, BUYABLE, SELLER)->Set_Nationality_ID(CountryID(30));
    Make(12, 41, BUYABLE, SELLER);
    // The lower bound drops to 40 so that the player rated 41 lies above it.
    Buyer().Search_Loan_Target(WANTED, 40, 60);
    EXPECT_EQ(Borrowed(), std::vector<cID>{Player_ID(12)});
}

// With three resolved starters there is no search at all; the fourth makes the difference. The
// starters are the buyer's own players, so they cannot turn up as candidates themselves.
TEST_F(ClubPlanning, APurchaseLooksForAPlaceOnlyWithMoreThanThreeRatedStarters) {
    struct Case {
        const char* name;
        int32_t rated;
        int32_t allow_loan, allow_buy;
        size_t bought, borrowed;
    };
    // The two switches do not simply turn one search on each. Allowing purchases runs the market
    // and the loan search, allowing loans alone runs just the loan search, and with both at 0 the
    // market is still searched.
    const Case cases[] = {
        {"three rated starters: no search", 3, 0, 1, 0, 0},
        {"buying allowed: both searches", 4, 0, 1, 1, 1},
        {"loans only", 11, 1, 0, 0, 1},
        {"neither: the market only", 4, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Services();
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        Starters(c.rated, 50);
        // The range is the starters' average (50) to the best's score + 2.
        Make(10, 52, BUYABLE, SELLER);
        Make(11, 53, BUYABLE, SELLER);
        Offer_On_Market({Player_ID(11), Player_ID(10)});
        Buyer().Plan_Purchase(c.allow_loan, c.allow_buy);
        EXPECT_EQ(Bought().size(), c.bought);
        EXPECT_EQ(Borrowed().size(), c.borrowed);
        if (c.bought != 0) {
            // The first element is read only where an offer is expected, since indexing an empty
            // vector is undefined.
            EXPECT_EQ(Bought()[0], Player_ID(10));
        }
        if (c.borrowed != 0) {
            EXPECT_EQ(Borrowed()[0], Player_ID(10));
        }
    }
}

// An invalid selection leads to one attempt at rebuilding it with the club's own tactic. If that
// fails, the purchase ends before a search; if it succeeds, the purchase goes on as usual.
TEST_F(ClubPlanning, AnInvalidSelectionIsRebuiltForTheClubsTacticOrThePurchaseStops) {
    Starters(11, 50);
    Make(10, 51, BUYABLE, SELLER);
    Offer_On_Market({Player_ID(10)});
    Buyer().tactic = cID(KTCORE_TYPEID_Tactic, 6);
    services.selection_invalid = 1;
    services.auto_select_answer = 0;
    // With both switches at 0 only the market is searched, so Bought shows the whole outcome.
    Buyer().Plan_Purchase(0, 0);
    EXPECT_TRUE(Bought().empty());
    // The strings name the club and then the tactic: club 3 is validated, then rebuilt with tactic
    // 6.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"validate 3", "auto select 3 6"}));

    services.auto_select_answer = 1;
    Buyer().Plan_Purchase(0, 0);
    EXPECT_EQ(Bought().size(), 1u);
}

// Plan_Sale sets each group's players against its need, takes the most crowded group and lists the
// second last player in it. Who he is and how rich the club is then decide between the transfer
// list and the loan list.
TEST_F(ClubPlanning, TheSaleListsOneOfTheMostCrowdedGroup) {
    struct Case {
        const char* name;
        uint32_t flags;
        int32_t squad;
        // The order of the lines matters, because the second last one is the player listed.
        std::vector<std::pair<int32_t, std::vector<uint16_t>>> groups;  // need, players (lines)
        int32_t band;
        uint16_t listed;  // 0: nobody
        uint16_t status;
    };
    // In the first case two players for a need of 2 stand against three for a need of 1, so the
    // second group is the fuller and 13 is second last in it. A need of 0 takes a group out,
    // however many players it has. With 20 players nobody is listed, with 25 one is. In bands 2
    // and 4 the 19-year-old goes on the loan list, while the players of 26 in bands 0, 1 and 3 go
    // on the transfer list.
    const Case cases[] = {
        {"the fullest group's second last", 0, 25, {{2, {10, 11}}, {1, {12, 13, 14}}}, 3, 13, cKT_Player::TS_TRANSFER_8},
        {"a group needing nobody is passed over", 0, 25, {{0, {10, 11, 12, 13}}, {1, {14, 15}}}, 3, 14, cKT_Player::TS_TRANSFER_8},
        {"ties keep the first", 0, 25, {{1, {10, 11}}, {1, {12, 13}}}, 0, 10, cKT_Player::TS_TRANSFER_8},
        {"a group of one lists nobody", 0, 25, {{1, {10}}}, 3, 0, 0},
        {"a flagged analysis lists nobody", 1, 25, {{1, {10, 11}}}, 3, 0, 0},
        {"twenty players are not too many", 0, 20, {{1, {10, 11}}}, 3, 0, 0},
        {"band 1 lists for transfer", 0, 25, {{1, {10, 11}}}, 1, 10, cKT_Player::TS_TRANSFER_8},
        {"band 2 loan-lists the young", 0, 25, {{1, {20, 11}}}, 2, 20, cKT_Player::TS_LOAN_64},
        {"other bands loan-list the young", 0, 25, {{1, {20, 11}}}, 4, 20, cKT_Player::TS_LOAN_64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.core.players.Reset();
        ASSERT_EQ(world.core.players.Create(), BPC_ERR_OK);
        // All the lines exist in each case, even those outside its groups, because the check at
        // the end reads the status of each one.
        for (uint16_t line : {10, 11, 12, 13, 14, 15}) Make(line, 50, BUYABLE, BUYER);
        Make(20, 50, BUYABLE, BUYER)->Set_DOB(Date(1, 1, 1992));  // 19
        cKT_Squad_Analysis analysis;
        analysis.flags = c.flags;
        analysis.squad_size = c.squad;
        for (const auto& [need, lines] : c.groups) {
            cKT_Squad_Group group;
            group.need = need;
            for (uint16_t line : lines) group.players.push_back(Player_ID(line));
            analysis.groups.push_back(group);
        }
        // The analysis is passed in directly, but the wealth band is still asked of the services.
        services.wealth_band = c.band;
        Buyer().Plan_Sale(analysis);
        for (uint16_t line : {10, 11, 12, 13, 14, 15, 20}) {
            const uint16_t status = world.core.players.Item_At(line)->Get_Transfer_Status();
            // Checking the other players too shows that a sale lists one player at most and leaves
            // the rest alone.
            EXPECT_EQ(status, line == c.listed ? c.status : cKT_Player::TS_NOT_LISTED) << line;
        }
    }
}

TEST_F(ClubPlanning, AListedPlayerIsLeftAsHeIs) {
    cKT_Player* p = Make(10, 50, BUYABLE, BUYER);
    Make(11, 50, BUYABLE, BUYER);
    cKT_Squad_Analysis analysis;
    analysis.squad_size = 25;
    analysis.groups.push_back({1, {Player_ID(10), Player_ID(11)}});
    for (int32_t band : {0, 1, 3}) {
        p->Set_Transfer_Status_Word(0x80);
        services.wealth_band = band;
        Buyer().Plan_Sale(analysis);
        EXPECT_EQ(p->Get_Transfer_Status(), 0x80) << band;
    }
}

// Each listing has a small chance of drawing a message from the supporters, and its type depends
// on the band and the squad size. At 26 players a richer club's fans send only 184; at 27 in band
// 3, 190 appears as well.
TEST_F(ClubPlanning, NowAndThenTheFansReactToATransferListing) {
    struct Case {
        const char* name;
        int32_t band, squad;
        std::set<int32_t> types;
    };
    const Case cases[] = {
        {"a poor club's fans", 1, 30, {187}},
        {"a richer club's fans", 2, 26, {184}},
        {"a richer club with a big squad", 3, 27, {184, 190}},
    };
    Make(10, 50, BUYABLE, BUYER);
    Make(11, 50, BUYABLE, BUYER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inbox.posts.clear();
        services.wealth_band = c.band;
        cKT_Squad_Analysis analysis;
        analysis.squad_size = c.squad;
        analysis.groups.push_back({1, {Player_ID(10), Player_ID(11)}});
        // The seed is set once per case, ahead of the loop, so the 400 draws differ from each
        // other but repeat from run to run.
        SeededGame seeded(2024);
        for (int32_t i = 0; i < 400; ++i) {
            // He has to come off the list before each sale, since a listed player is left as he is
            // and no further listing would follow.
            world.core.players.Item_At(10)->Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
            Buyer().Plan_Sale(analysis);
        }
        std::set<int32_t> types;
        for (const auto& post : inbox.posts) {
            types.insert(post.type);
            // The sender is the supporters' id with the club's own index, and the listed player is
            // attached.
            EXPECT_EQ(post.from, cID(KTCORE_TYPEID_Supporters, BUYER));
            EXPECT_EQ(post.attached, Player_ID(10));
        }
        // Comparing sets demands that each expected type turns up at least once and no other does.
        EXPECT_EQ(types, c.types);
        // About one listing in ten.
        EXPECT_GT(inbox.posts.size(), 15u);
        // One in ten of 400 listings is about 40 messages, so the limits of 15 and 70 leave wide
        // room for chance while still catching a rate that is far off.
        EXPECT_LT(inbox.posts.size(), 70u);
    }
}

// The band sets both what a review does and how many days pass until the next one. The number of
// days is drawn at random, so each case is repeated over many seeds and the smallest and largest
// draws are compared with the ends of the range.
TEST_F(ClubPlanning, TheReviewRunsOnItsDateByTheClubsWealth) {
    struct Case {
        const char* name;
        int32_t band, squad, loan_period;
        bool sells, buys;
        int32_t fewest_days, most_days;
    };
    // Band 0 sells from 21 players and buys as well. In bands 1 and 3 a squad of 40 means selling
    // and not buying, and in band 1 a squad of 39 means buying and not selling. Band 9 is treated
    // as band 5 and waits 3 to 5 days.
    const Case cases[] = {
        {"band 0 with 21 sells and buys", 0, 21, 0, true, true, 12, 16},
        {"band 0 with 20 only buys", 0, 20, 0, false, true, 12, 16},
        {"band 1 with 40 sells", 1, 40, 0, true, false, 10, 13},
        {"band 1 with 39 buys", 1, 39, 0, false, true, 10, 13},
        {"band 2", 2, 39, 0, false, true, 9, 11},
        {"band 3 with 40 sells", 3, 40, 0, true, false, 7, 9},
        {"band 4 rests in a loan period", 4, 30, 1, false, false, 5, 7},
        {"a band above 5 is band 5", 9, 30, 0, false, true, 3, 5},
    };
    Make(10, 50, BUYABLE, BUYER);
    Make(11, 50, BUYABLE, BUYER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int32_t> days;
        // The widest range has five values, so sixty seeds give both of its ends ample chance to
        // appear.
        for (int32_t seed = 1; seed <= 60; ++seed) {
            SeededGame seeded(seed);
            services.calls.clear();
            services.planned.clear();
            // The run before may have listed him, and then a sale in this run could not be told
            // from the old one.
            world.core.players.Item_At(10)->Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
            services.wealth_band = c.band;
            services.loan_periods[BUYER] = c.loan_period;
            // Here the review fetches the analysis from the services itself, unlike Plan_Sale,
            // which is handed one.
            services.analysis = {};
            services.analysis.squad_size = c.squad;
            services.analysis.groups.push_back({1, {Player_ID(10), Player_ID(11)}});
            // Each review sets up the next, so the date goes back to 0 to make this one due.
            Buyer().next_planning = 0;
            Buyer().Plan_Squad_Changes();
            // The assertion stops the test before planned[0] is read from an empty list. The
            // second value of the pair is the number of days until the next review.
            ASSERT_EQ(services.planned.size(), 1u);
            days.insert(services.planned[0].second);
            const bool sold = world.core.players.Item_At(10)->Get_Transfer_Status() != cKT_Player::TS_NOT_LISTED;
            EXPECT_EQ(sold, c.sells);
            EXPECT_EQ(!services.calls.empty(), c.buys);  // a purchase starts by validating the selection
        }
        // A std::set is sorted, so its first and last elements are the fewest and the most days
        // drawn.
        EXPECT_EQ(*days.begin(), c.fewest_days);
        EXPECT_EQ(*days.rbegin(), c.most_days);
    }
}

// Three of these cases plan nothing at all. Closed windows differ: the review is put off by one
// day and planned again, so the club keeps looking for an open window.
TEST_F(ClubPlanning, NoReviewWhenPausedForAUsersClubOrBeforeItsDate) {
    struct Case {
        const char* name;
        std::function<void(ClubPlanning&)> set;
        std::vector<std::pair<uint16_t, int32_t>> planned;
    };
    const Case cases[] = {
        {"transfers paused", [](ClubPlanning& t) { t.services.paused = true; }, {}},
        {"the user's club", [](ClubPlanning& t) { t.Buyer().flags |= cKT_Club::FLAG_USER_CLUB; }, {}},
        {"windows closed: tomorrow", [](ClubPlanning& t) { t.services.windows[BUYER] = 1; }, {{BUYER, 1}}},
        {"before the review date", [](ClubPlanning& t) { t.Buyer().next_planning = KT_Now() + 1; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Services();
        // The user's flag from an earlier case is removed and the date made due again, so only the
        // case's own change can hold the review back.
        Buyer().flags = cKT_Club::FLAG_PLUGGED_IN;
        Buyer().next_planning = 0;
        c.set(*this);
        Buyer().Plan_Squad_Changes();
        EXPECT_EQ(services.planned, c.planned);
        // A purchase would begin by validating the selection, so an empty call list shows that
        // none was started.
        EXPECT_TRUE(services.calls.empty());
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
