/** @file cKT_TransferList_Day_test.cpp The day's negotiation: new offers checked, the selling club's answers, the player's talks and the day stage's freeing of slots. */
#include <gtest/gtest.h>

#include "BPC_Random.h"
#include "KT_TransferWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;
using Offer = cKT_TransOffer;

// The user's club starts with players 2 to 17 and the selling club with player 1, so a test picks
// whose player is bid for by the player number alone: 1 has a computer seller, 2 has the user as
// seller.
constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t SELLER = 5;
constexpr uint16_t BUYER = 6;
constexpr uint16_t OTHER_BUYERS = 10;  // clubs 10-15
// The clock counts minutes, so a day is 24 * 60 = 1440.
constexpr KT_GameTime DAY = 1440;
constexpr int32_t WORTH = 1000000;

// The user's players-under-offer list belongs to the user's code: recorded here.
class UnderOffer : public club_test::cFakeClubServices {
public:
    // The call is recorded before the answer is given, so the list shows what was asked for
    // whatever takes says.
    bool Add_Player_Under_Offer(cID club, cID player) override {
        added.push_back({club, player});
        return takes;
    }
    std::vector<std::pair<cID, cID>> added;
    bool takes = true;
};

class TransferDay : public transfer_test::TransferWorld {
protected:
    void SetUp() override {
        TransferWorld::SetUp();
        KT_Set_Club_Services(&under_offer);
        Set_Up_User(USER_CLUB);
        Add_Club(SELLER, 50);
        Add_Club(BUYER, 90);
        for (uint16_t c = OTHER_BUYERS; c < OTHER_BUYERS + 6; ++c) Add_Club(c, 90);
        // The valuation is pinned at a round million, so a fee reads directly as a share of it:
        // 800000 is 80 percent.
        Add_Player(*core().clubs.Get(SELLER), 1, 60).Set_Value_Cache(WORTH);
        // Sixteen players put the user's squad exactly at the size where a bid for one of them is
        // closed; a test that needs such a bid to go through has to add a seventeenth.
        for (uint16_t p = 2; p <= 17; ++p) Add_Player(*core().clubs.Get(USER_CLUB), p, 60);
        core().clock.now = 40u * 525600u;
        // Without this flag an unforced call leaves offers where they are, so tests that process
        // offers in the ordinary way depend on it.
        core().clock.flags |= KT_CLOCK_NEW_DAY;
        // A fixed seed makes the random draws in the negotiation the same on each run.
        Game_Random_Seed = 4711;
    }
    // The stamp is the current time, so the offer is due at once; a test that wants it to wait
    // moves the stamp afterwards.
    Offer* Add(uint16_t player, uint16_t club, int32_t state = Offer::STATE_NEW) {
        return Add_Offer(player, club, state, core().clock.now);
    }
    // Only the time moves; the new-day flag is left as it was.
    void Next_Day() { core().clock.now += DAY; }

    UnderOffer under_offer;
};

TEST_F(TransferDay, AnAIClubsOfferBeyondFiveOthersIsDroppedAUsersStays) {
    const struct {
        int32_t others;
        uint16_t bidder;
        int32_t result;
    } cases[] = {{4, BUYER, cKT_TransferList::RESULT_NOTHING}, {5, BUYER, cKT_TransferList::RESULT_REMOVE},
                 {5, USER_CLUB, cKT_TransferList::RESULT_NOTHING}};
    for (const auto& c : cases) {
        List().Reset();
        // Each rival bid comes from a different club, 10 upwards, and is already with the seller.
        // Four of them leave room for one more, while the fifth is enough to have a computer
        // club's new bid removed.
        for (int32_t n = 0; n < c.others; ++n) ASSERT_NE(Add(1, static_cast<uint16_t>(OTHER_BUYERS + n), Offer::STATE_TO_SELLER), nullptr);
        Offer* offer = Add(1, c.bidder);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(List().Process_Offers(offer, false), c.result) << c.others << " " << c.bidder;
    }
}

TEST_F(TransferDay, AFullSquadClosesTheBidAndOnlyAUserHearsOfIt) {
    for (uint16_t bidder : {BUYER, USER_CLUB}) {
        List().Reset();
        inbox.calls.clear();
        // The squad is filled to 40 with ids from 100 up, clear of the real players 1 to 17.
        cKT_Club& club = *core().clubs.Get(bidder);
        while (club.staff.squad.size() < 40) club.staff.squad.push_back(Player_ID(static_cast<uint16_t>(100 + club.staff.squad.size())));
        Offer* offer = Add(1, bidder);
        List().Process_Offers(offer, false);
        EXPECT_EQ(offer->state, Offer::STATE_CLOSED) << bidder;
        // One comparison covers both sides: message 558 must be there for the user and must be
        // missing for the computer club.
        EXPECT_EQ(Posted(558), bidder == USER_CLUB) << bidder;
    }
}

TEST_F(TransferDay, AUsersSmallSquadIsNotBidFor) {
    const struct {
        size_t squad;
        int32_t state;
    } cases[] = {{16, Offer::STATE_CLOSED}, {17, Offer::STATE_USERS_PLAYER}};
    cKT_Club& user_club = *core().clubs.Get(USER_CLUB);
    for (const auto& c : cases) {
        List().Reset();
        while (user_club.staff.squad.size() > c.squad) user_club.staff.squad.pop_back();
        while (user_club.staff.squad.size() < c.squad) user_club.staff.squad.push_back(Player_ID(static_cast<uint16_t>(200 + user_club.staff.squad.size())));
        Offer* offer = Add(2, BUYER);
        List().Process_Offers(offer, false);
        EXPECT_EQ(offer->state, c.state) << c.squad;
    }
    // The record is not cleared between the two cases, so a single entry shows that the closed bid
    // at 16 players added nothing and the bid at 17 added one.
    EXPECT_EQ(under_offer.added.size(), 1u);
    EXPECT_EQ(List().reset_flag, 1);
}

// At full value the bid goes on to the player, and at 74 percent it is closed. At 80 percent the
// seller counters, but only while rounds remain and the offer does not already carry a better
// score: no rounds left, or a best score of 85, closes the same bid.
TEST_F(TransferDay, AnAISellersAnswerByValuation) {
    const struct {
        uint32_t fee;
        uint8_t rounds;
        int16_t best;
        int32_t state;
        bool countered;
    } cases[] = {{1000000, 2, 0, Offer::STATE_PLAYER_TALKS, false}, {740000, 2, 0, Offer::STATE_CLOSED, false},
                 {800000, 2, 0, Offer::STATE_TO_SELLER, true},     {800000, 0, 0, Offer::STATE_CLOSED, false},
                 {800000, 2, 85, Offer::STATE_CLOSED, false}};
    for (const auto& c : cases) {
        List().Reset();
        Offer* offer = Add(1, BUYER, Offer::STATE_CLUB_REPLY);
        offer->fee = c.fee;
        // With everything paid up front and no instalments, the fee alone decides the case.
        offer->upfront_percent = 100;
        offer->instalments = 0;
        offer->counter_rounds = c.rounds;
        offer->best_club_score = c.best;
        EXPECT_EQ(List().Process_Offer_Now(offer->offer_id), cKT_TransferList::RESULT_NOTHING);
        EXPECT_EQ(offer->state, c.state) << c.fee;
        EXPECT_EQ(offer->previous_state, Offer::STATE_CLUB_REPLY);
        // Only a counter may raise the fee; an accepted or closed bid must not come out higher.
        EXPECT_EQ(offer->fee > c.fee, c.countered) << c.fee;
        if (c.countered) {
            // A counter uses up one round, here from 2 to 1, which is what ends the haggling.
            EXPECT_EQ(offer->counter_rounds, c.rounds - 1);
        }
    }
}

// A selling club's refusal is told to a user who bid, with the offer's fee and clubs (message 1740), to nobody else.
TEST_F(TransferDay, ARefusedBidIsToldToTheUserWhoMadeIt) {
    for (const uint16_t bidder : {BUYER, USER_CLUB}) {
        List().Reset();
        inbox.calls.clear();
        Offer* offer = Add(1, bidder, Offer::STATE_CLUB_REPLY);
        offer->fee = 740000;
        offer->upfront_percent = 100;
        offer->instalments = 0;
        offer->counter_rounds = 2;
        List().Process_Offer_Now(offer->offer_id);
        EXPECT_EQ(offer->state, Offer::STATE_CLOSED) << bidder;
        // This has to be an assertion that stops the test, because the next check reads the first
        // message and would index an empty list.
        ASSERT_EQ(Posted(1740), bidder == USER_CLUB) << bidder;
        if (bidder == USER_CLUB) {
            EXPECT_EQ(inbox.Made(1740)[0].args, (std::vector<cID>{offer->offer_id}));
        }
    }
}

// A player who weighs a computer club's terms under his target stays; when he is the user's, the user hears it
// (message 572 naming the bidder); terms he takes go on to the agreed wait, and nobody is told of a refusal.
TEST_F(TransferDay, APlayerTurningABiddersTermsDownIsToldToTheUserSellingHim) {
    // A small club bidding: the players weigh its terms against a high target.
    constexpr uint16_t SMALL_BIDDER = 20;
    // Strength 10 against the other bidders' 90 makes the salary of 1 a clear refusal, while the
    // large salary is paired with the strong club for a clear acceptance.
    Add_Club(SMALL_BIDDER, 10);
    const struct {
        uint16_t player, bidder;
        uint32_t salary;
        int32_t state;
        bool told;
    } cases[] = {{2, SMALL_BIDDER, 1, Offer::STATE_CLOSED, true},
                 {1, SMALL_BIDDER, 1, Offer::STATE_CLOSED, false},
                 {2, BUYER, 10000000, Offer::STATE_AGREED_WAITING, false}};
    for (const auto& c : cases) {
        List().Reset();
        inbox.calls.clear();
        cKT_Player* player = KT_Find_Player(Player_ID(c.player));
        ASSERT_NE(player, nullptr);
        // The talks go on without the interest draw.
        player->Set_Status_Word(player->Get_Status_Word() | (1u << 6));
        // Starting at the talks skips the clubs' part, so only the player's answer is tested.
        Offer* offer = Add(c.player, c.bidder, Offer::STATE_PLAYER_TALKS);
        offer->salary = c.salary;
        List().Process_Offer_Now(offer->offer_id);
        EXPECT_EQ(offer->state, c.state) << c.player << " " << c.salary;
        ASSERT_EQ(Posted(572), c.told) << c.player << " " << c.salary;
        if (c.told) {
            // The order matters: the bidding club comes first, then the player.
            EXPECT_EQ(inbox.Made(572)[0].args, (std::vector<cID>{Club_ID(c.bidder), Player_ID(c.player)}));
        }
    }
}

TEST_F(TransferDay, AnAIDealRunsFromBidToMedicalDayByDay) {
    Offer* offer = Add(1, BUYER);
    // A fee equal to the valuation is accepted without a counter, so the first day stage takes the
    // new bid straight to the player's talks.
    offer->fee = WORTH;
    const int32_t expected[] = {Offer::STATE_PLAYER_TALKS, Offer::STATE_MEDICAL};
    for (int32_t state : expected) {
        ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
        EXPECT_EQ(offer->state, state);
        // The stamp is compared before the clock moves on; after Next_Day the offer is due exactly
        // then.
        EXPECT_EQ(offer->stamp, core().clock.now + DAY) << "each step waits a day";
        Next_Day();
    }
    // The test never sets a salary, so a value here must come from the processing.
    EXPECT_GT(offer->salary, 0u) << "the player's demands were filled in";
}

TEST_F(TransferDay, AUserWhoDoesNotAnswerLosesTheOfferAfterTwoWeeks) {
    Offer* offer = Add(1, USER_CLUB);
    ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER);
    EXPECT_TRUE(Posted(3095));
    EXPECT_GT(offer->fee, 0u) << "the selling club's demands";
    ASSERT_NE(inbox.calls.back().message, nullptr);
    EXPECT_EQ(inbox.calls.back().message->Extra_ID, offer->offer_id.GetValue()) << "attached to the offer";
    // The deadline counts from the offer's stamp, not from the day it was made: 14 * 1440 = 20160
    // minutes. One minute short still waits, and the next minute closes it.
    core().clock.now = offer->stamp + 14 * DAY - 1;
    EXPECT_EQ(List().Process_Offers(offer, true), cKT_TransferList::RESULT_WAIT_USER);
    EXPECT_EQ(offer->state, Offer::STATE_AWAITING_USER);
    core().clock.now += 1;
    List().Process_Offers(offer, true);
    EXPECT_EQ(offer->state, Offer::STATE_CLOSED);
}

TEST_F(TransferDay, AClosedDealsSlotIsFreedByTheNextDayStage) {
    Offer* closed = Add(1, BUYER, Offer::STATE_CLOSED);
    // The id is copied out first, because the slot behind the pointer is freed by the day stage.
    const cID closed_id = closed->offer_id;
    Offer* gone = Add(1, OTHER_BUYERS, Offer::STATE_TO_SELLER);
    gone->bidding_club = Club_ID(99);  // no such club
    ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(List().Find_Offer_By_ID(closed_id), nullptr);
    // An offer closed during a day stage keeps its slot until the following one, so its final
    // state can still be read.
    EXPECT_EQ(gone->state, Offer::STATE_CLOSED) << "closed, its slot kept for today";
    EXPECT_TRUE(gone->Is_In_Use());
    Next_Day();
    ASSERT_EQ(List().Process_Day(), BPC_ERR_OK);
    EXPECT_FALSE(gone->Is_In_Use());
    EXPECT_EQ(List().Count_Used(), 0);
}

TEST_F(TransferDay, OnlyANewDayOrAForcedCallMovesAnOffer) {
    Offer* offer = Add(1, BUYER, Offer::STATE_TO_SELLER);
    offer->stamp = core().clock.now + DAY;
    EXPECT_EQ(List().Process_Offers(offer, false), cKT_TransferList::RESULT_NOTHING);
    EXPECT_EQ(offer->state, Offer::STATE_TO_SELLER) << "before its stamp";
    core().clock.flags &= ~static_cast<uint32_t>(KT_CLOCK_NEW_DAY);
    // The time is now a day past the stamp, so the missing flag is the only thing left holding the
    // offer back.
    core().clock.now += 2 * DAY;
    List().Process_Offers(offer, false);
    EXPECT_EQ(offer->state, Offer::STATE_TO_SELLER) << "not a new day";
    EXPECT_EQ(List().Process_Offer_Now(offer->offer_id), cKT_TransferList::RESULT_NOTHING);
    EXPECT_EQ(offer->state, Offer::STATE_PLAYER_TALKS);
    // An id that matches no offer gives 0.
    EXPECT_EQ(List().Process_Offer_Now(cID(KTCORE_TYPEID_TransOffer, 999)), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
