/** @file cKT_TargetList_test.cpp The computer clubs' transfer targets: the clubless list and the lists of the clubs whose planning is due. */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "KT_ClubWorld.h"
#include "cKT_LoanList.h"
#include "cKT_TargetList.h"
#include "cKT_TransferList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Date;
using club_test::Player_ID;
using P = cKT_Player;

// Checks which players a computer club offers for transfer, and that the daily rebuild gives the
// same answer as building one club's list alone. The fixture sets up a seller, whose squad the
// tests fill, and a buyer whose planning is not yet due. Seller_List builds the seller's list
// directly, while Daily_Seller_List makes the seller due, runs the whole rebuild and holds the
// market against the lists. Offers, loan requests and target lists sit in shared objects behind
// accessor functions, so what one test or case leaves there must be emptied before the next.
constexpr uint16_t SELLER = 3;
constexpr uint16_t BUYER = 4;
// First of the six item indexes, 80 to 85, that the last test fills by hand; they lie above the
// seller's 1 to 21, so the two sets of players cannot collide.
constexpr uint16_t CLUBLESS = 80;
constexpr int32_t TENTH_SHARE_BALANCE = 400000;  // the wealth row whose selling share is 0.10

class TargetList : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        Add_Club(SELLER).balance = TENTH_SHARE_BALANCE;
        Add_Club(BUYER);
        // One past the clock keeps the buyer from being due, so a rebuild in these tests yields at
        // most the seller's list beside the clubless one.
        core().clubs.Get(BUYER)->next_planning = core().clock.now + 1;
    }
    // The shared lists are emptied while the world still stands, so no entry naming this test's
    // players is left for the next one.
    void TearDown() override {
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        KT_TransferTargets().Clear();
        ClubWorld::TearDown();
    }
    // Players 1..count at the seller, rated 40, 41, ...; all past their peak.
    void Fill_Seller(uint16_t count) {
        // Index order is also rating order: of 21 players, player 1 is the weakest at 40 and
        // player 21 the strongest at 60.
        for (uint16_t p = 1; p <= count; ++p) Add_Player(*core().clubs.Get(SELLER), p, 39 + p).Set_DOB(Date(1, 1, 1980));
    }
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // Keeps the list's own order, so comparing two results compares the order of the players as
    // well as their names.
    std::vector<uint16_t> Listed(const cKT_TargetList& list) {
        std::vector<uint16_t> out;
        for (int32_t i = 0; i < list.Count(); ++i) {
            cID id;
            list.Get(i)->Get_ID(&id);
            out.push_back(id.GetItemIndex());
        }
        return out;
    }
    std::vector<uint16_t> Seller_List() {
        cKT_TargetList list;
        list.Build_For_Club(*core().clubs.Get(SELLER));
        EXPECT_EQ(list.owner, Club_ID(SELLER));
        return Listed(list);
    }
    // The seller's list as the daily rebuild makes it, from its one look at the talks and loans; checked against
    // the day's market, which must name the same players as the lists.
    std::vector<uint16_t> Daily_Seller_List() {
        cKT_Club& seller = *core().clubs.Get(SELLER);
        // The rebuild takes up clubs whose planning is due, so the seller is made due for this one
        // call and then gets its old time back.
        const KT_GameTime due = seller.next_planning;
        seller.next_planning = core().clock.now;
        Build_AI_Transfer_Targets();
        seller.next_planning = due;
        Expect_Market_Mirrors_Lists();
        for (const auto& list : KT_TransferTargets().lists)
            if (list->owner == Club_ID(SELLER)) return Listed(*list);
        // The rebuild drops a club list without players, so a missing list means the same as the
        // empty result of Seller_List.
        return {};
    }
    void Expect_Market_Mirrors_Lists() {
        const cKT_TransferTargets& targets = KT_TransferTargets();
        // The market leaves out lists without players, so those are skipped here too; only then
        // does entry i belong to list i.
        std::vector<const cKT_TargetList*> shown;
        for (const auto& list : targets.lists)
            if (list->Count() > 0) shown.push_back(list.get());
        // The loop below indexes the market by the number of lists, so the sizes must agree first.
        // A failure here leaves this helper, not the test that called it.
        ASSERT_EQ(targets.market.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            const cKT_Market_Entry& entry = targets.market[i];
            EXPECT_EQ(entry.club, shown[i]->owner);
            EXPECT_EQ(entry.low, shown[i]->lowest_rating);
            EXPECT_EQ(entry.high, shown[i]->highest_rating);
            std::vector<uint16_t> ids;
            for (cID id : entry.players) ids.push_back(id.GetItemIndex());
            EXPECT_EQ(ids, Listed(*shown[i]));
        }
    }
};

TEST_F(TargetList, AClubOffersItsWeakestShareOnlyFromTwentyOnePlayers) {
    // A tenth of 20 players would already be two, so the empty list comes from the limit on squad
    // size and not from a share too small to fill a place.
    Fill_Seller(20);
    EXPECT_TRUE(Seller_List().empty());
    // The newcomer, rated 70, only raises the head count: 0.10 x 21 = 2.1 gives two places, which
    // go to players 1 and 2 at 40 and 41.
    Add_Player(*core().clubs.Get(SELLER), 21, 70).Set_DOB(Date(1, 1, 1980));
    EXPECT_EQ(Seller_List(), (std::vector<uint16_t>{1, 2}));
    cKT_TargetList list;
    list.Build_For_Club(*core().clubs.Get(SELLER));
    EXPECT_EQ(list.lowest_rating, 40);
    EXPECT_EQ(list.highest_rating, 41);
    EXPECT_EQ(list.Get(2), nullptr);
}

TEST_F(TargetList, TheWeakestAreChosenByLevelSoAYoungProspectStays) {
    Fill_Seller(21);
    // Rated 30 now, but young with a potential of 80: level 0.6 x 30 + 0.4 x 80 = 50.
    cKT_Player& prospect = Player(1);
    prospect.Set_DOB(0);
    prospect.Set_Potential(80);
    prospect.Set_Ability_Factor(96);
    // Both premises must hold for the result to mean something: by rating alone he would be the
    // weakest of the squad, and only before his peak does potential count. At level 50 he ranks
    // above players 2 and 3, at 41 and 42, who take the two places.
    ASSERT_LT(prospect.Calc_Current_Rating(), 40);
    ASSERT_LT(prospect.Get_Age(), prospect.Get_Peak_Age());
    EXPECT_EQ(Seller_List(), (std::vector<uint16_t>{2, 3}));
}

// Gives the player an offer in the state.
std::function<void(cKT_Player&)> Offer_In_State(int32_t state) {
    // The state is captured by value because the returned function is called after this one has
    // ended.
    return [state](cKT_Player& p) {
        cID id;
        p.Get_ID(&id);
        cKT_TransOffer offer(id, Club_ID(BUYER));
        offer.state = state;
        KT_TransferList().AddTransOffer(&offer);
    };
}

// Puts a loan request for the player on the loan list; its record, for a test to age.
cKT_LoanOffer* Ask_For_Loan(cKT_Player& p) {
    cID id;
    p.Get_ID(&id);
    cKT_LoanOffer loan;
    loan.Setup(id, Club_ID(BUYER), 0, 0);
    KT_LoanList().AddLoanOffer(loan);
    return KT_LoanList().Find_Next_Player_Entry(id, nullptr);
}

// Each condition is tried on two ways into the list: player 1 gets there as one of the weakest,
// player 21, rated 60, only by his status. A case that sets the status word replaces all of it, so
// player 21 loses TS_TRANSFER_8 unless the case names it again; that is why he drops out when
// merely loan-listed. Injuries are in minutes: 21600 / 1440 = 15 days bars a player, 20160 / 1440
// = 14 days does not.
TEST_F(TargetList, OnlyPlayersFreeToGoAreOffered) {
    const struct {
        const char* why;
        std::function<void(cKT_Player&)> make;
        bool weak_listed;    // player 1, among the weakest
        bool strong_listed;  // player 21, transfer-listed by the club
    } cases[] = {
        {"a plain player", [](cKT_Player&) {}, true, true},
        {"a bot", [](cKT_Player& p) { p.Set_Bot(true); }, false, true},
        {"going elsewhere", [](cKT_Player& p) { p.Set_Second_Club(BUYER); }, false, false},
        {"not for sale", [](cKT_Player& p) { p.Set_Transfer_Status_Word(P::TS_TEMPORARY | P::TS_TRANSFER_8); }, false, false},
        {"on loan", [](cKT_Player& p) { p.Set_Transfer_Status_Word(P::TS_ON_LOAN | P::TS_TRANSFER_8); }, false, false},
        {"out of contract talks", [](cKT_Player& p) { p.Set_Transfer_Status_Word(P::TS_TRANSFER_0x2000); }, false, false},
        {"injured for 15 days", [](cKT_Player& p) { p.Get_Injury().remaining = 21600.0f; }, false, false},
        {"injured for 14 days", [](cKT_Player& p) { p.Get_Injury().remaining = 20160.0f; }, true, true},
        {"moved lately", [](cKT_Player& p) { p.Set_Months_Since_Move(3); }, false, true},
        {"moved lately but loan-listed", [](cKT_Player& p) { p.Set_Months_Since_Move(3); p.Set_Transfer_Status_Word(P::TS_LOAN_64); },
         true, false},
        {"unhappy but not listed", [](cKT_Player& p) { p.Set_Transfer_Status_Word(P::TS_CONTRACT_2); }, true, true},
        {"unhappy, moved lately", [](cKT_Player& p) { p.Set_Months_Since_Move(3); p.Set_Transfer_Status_Word(P::TS_CONTRACT_4); },
         false, false},
        {"in talks", Offer_In_State(cKT_TransOffer::STATE_PRE_CONTRACT), false, false},
        {"an early offer only", Offer_In_State(cKT_TransOffer::STATE_TO_SELLER), true, true},
        {"asked for on loan", [](cKT_Player& p) { Ask_For_Loan(p); }, false, false},
        {"a loan of his long over", [](cKT_Player& p) { Ask_For_Loan(p)->status = cKT_LoanOffer::STATUS_HISTORY; }, true, true},
        {"in talks and asked for on loan", [](cKT_Player& p) {
             Offer_In_State(cKT_TransOffer::STATE_COMPLETION)(p);
             Ask_For_Loan(p);
         },
         false, false},
    };
    Fill_Seller(21);
    for (const auto& c : cases) {
        // An offer or loan request left from the case before would go on barring its player.
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        for (uint16_t p : {1, 21}) {
            cKT_Player& player = Player(p);
            player.Set_Bot(false);
            player.Set_Second_Club(0);
            player.Set_Transfer_Status_Word(P::TS_NOT_LISTED);
            player.Get_Injury().remaining = 0.0f;
            player.Set_Months_Since_Move(0);
        }
        // Set before the case is applied, so that a case can overwrite it.
        Player(21).Set_Transfer_Status_Word(P::TS_TRANSFER_8);
        c.make(Player(1));
        c.make(Player(21));
        const std::vector<uint16_t> got = Seller_List();
        EXPECT_EQ(Daily_Seller_List(), got) << c.why;
        const auto has = [&got](uint16_t p) { return std::find(got.begin(), got.end(), p) != got.end(); };
        EXPECT_EQ(has(1), c.weak_listed) << c.why;
        EXPECT_EQ(has(21), c.strong_listed) << c.why;
        // No case touches player 2, so his place shows that a list was really built, even where
        // both tried players are missing.
        EXPECT_TRUE(has(2)) << c.why;
    }
}

TEST_F(TargetList, TheDailyRebuildKeepsTheClublessListAndDropsEmptyClubLists) {
    core().players.Create();
    EXPECT_EQ(Build_AI_Transfer_Targets(), BPC_ERR_OK);
    ASSERT_EQ(KT_TransferTargets().lists.size(), 1u) << "the clubless list is there even when empty";
    EXPECT_EQ(KT_TransferTargets().lists[0]->clubless, 1);
    EXPECT_EQ(KT_TransferTargets().lists[0]->lowest_rating, cKT_TargetList::NO_LOWEST);

    Fill_Seller(21);
    const struct {
        uint16_t index;
        float injury;
        bool bot;
        uint16_t contract_club;
        uint16_t loan_club;
    } clubless[] = {{CLUBLESS, 0.0f, false, 0, 0},
                    {CLUBLESS + 1, 21600.0f, false, 0, 0},
                    {CLUBLESS + 2, 20160.0f, false, 0, 0},
                    {CLUBLESS + 3, 0.0f, true, 0, 0},
                    // A loan club alone, and a contract club alone, each make a club.
                    {CLUBLESS + 4, 0.0f, false, 0, BUYER},
                    {CLUBLESS + 5, 0.0f, false, BUYER, 0}};
    for (const auto& c : clubless) {
        ASSERT_EQ(core().players.Create_Item(c.index), c.index);
        cKT_Player& player = Player(c.index);
        player.Set_ID(Player_ID(c.index));
        player.Set_Potential(50);
        player.Set_Active(1);
        player.Set_Bot(c.bot);
        player.Get_Injury().remaining = c.injury;
        if (c.contract_club != 0) player.Set_Contract_Club_ID(Club_ID(c.contract_club));
        player.Set_Loan_Club(c.loan_club);
    }
    // Due today: the seller; not yet: the buyer, whose list would be empty anyway.
    core().clubs.Get(SELLER)->next_planning = core().clock.now;
    EXPECT_EQ(Build_AI_Transfer_Targets(), BPC_ERR_OK);
    const auto& lists = KT_TransferTargets().lists;
    ASSERT_EQ(lists.size(), 2u);
    // Index 81 is injured for 15 days, 83 is a bot, and 84 and 85 each have a club; 82, at exactly
    // 14 days, still passes.
    EXPECT_EQ(Listed(*lists[0]), (std::vector<uint16_t>{CLUBLESS, CLUBLESS + 2}));
    EXPECT_EQ(lists[1]->owner, Club_ID(SELLER));
    EXPECT_EQ(lists[1]->clubless, 0);
    Expect_Market_Mirrors_Lists();

    // With the seller no longer due, his list from the last rebuild must go, so each rebuild
    // starts afresh and does not add to the old lists.
    core().clubs.Get(SELLER)->next_planning = core().clock.now + 1;
    Build_AI_Transfer_Targets();
    EXPECT_EQ(KT_TransferTargets().lists.size(), 1u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
