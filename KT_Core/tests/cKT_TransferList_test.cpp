/** @file cKT_TransferList_test.cpp The transfer list: offer numbers, a full list, finders and closers, the fee split, the steppers, the completed transfers and both blocks. */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_Positions.h"
#include "KT_TransferWorld.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;

constexpr uint16_t USER_CLUB = 4;
constexpr uint16_t SELLER = 5;
constexpr uint16_t BUYER = 6;
constexpr KT_GameTime YEAR = cKT_TransferList::YEAR_MINUTES;

// Players 1 to 6 belong to the selling club and player 7 to the user's club, so a test picks whose
// player is bid for by number alone. Players or clubs numbered 60 and 61 are never added and serve
// as unknown ones.
class TransferList : public transfer_test::TransferWorld {
protected:
    void SetUp() override {
        TransferWorld::SetUp();
        Set_Up_User(USER_CLUB);
        Add_Club(SELLER);
        Add_Club(BUYER);
        for (uint16_t p = 1; p <= 6; ++p) Add_Player(*core().clubs.Get(SELLER), p, 60);
        Add_Player(*core().clubs.Get(USER_CLUB), 7, 60);
        core().clock.now = 10 * YEAR;
    }
    // Gives back the list's own slot rather than a copy: tests change flags and states through the
    // pointer and expect the list to act on them.
    cKT_TransOffer* Add(uint16_t player, uint16_t club, int32_t state = cKT_TransOffer::STATE_NEW) {
        return Add_Offer(player, club, state, 0);
    }
    // Runs one block's load inside the harness and returns the result it leaves in the global
    // g_load_result. The member pointer lets one helper serve both the offers and the completed
    // transfers.
    int32_t Load(int32_t (cKT_TransferList::*load)()) {
        save.Load([load] { return (List().*load)(); });
        return kt_test::g_load_result;
    }

    kt_test::SaveHarness save;
};

TEST_F(TransferList, ANewOfferTakesTheSellerAndFreshTerms) {
    cKT_TransOffer offer(Player_ID(1), Club_ID(BUYER));
    // The seller is not passed in; it comes from the club that player 1 was added to in SetUp.
    EXPECT_EQ(offer.selling_club, Club_ID(SELLER));
    EXPECT_EQ(offer.state, cKT_TransOffer::STATE_NEW);
    EXPECT_EQ(offer.upfront_percent, 100);
    // Just the range 1 to 3 is checked, so the test does not depend on which count the offer gets.
    EXPECT_GE(offer.counter_rounds, 1);
    EXPECT_LE(offer.counter_rounds, 3);
    EXPECT_EQ(offer.offer_id, cID(KTCORE_TYPEID_TransOffer, 0));
}

// Numbers and slots are separate things here: the number goes into the offer's id and wraps, while
// the slots fill in order. The highest number given out is 65534, after which the counter goes
// back to 0.
TEST_F(TransferList, OfferNumbersStartAtZeroAndWrapAfter65534) {
    ASSERT_NE(Add(1, BUYER), nullptr);
    EXPECT_EQ(List().Find_Offer(Player_ID(1), Club_ID(BUYER))->offer_id, cID(KTCORE_TYPEID_TransOffer, 0));
    // Moves the counter to its last number directly instead of adding tens of thousands of offers.
    List().next_offer_number = 65534;
    EXPECT_EQ(Add(2, BUYER)->offer_id.GetItemIndex(), 65534);
    // Number 0 is still player 1's offer: the wrapped counter passes over it.
    EXPECT_EQ(Add(3, BUYER)->offer_id.GetItemIndex(), 1);
    // The counter holds the next number to try. After 65534 it wrapped to 0, passed over player
    // 1's live offer, gave 1 to player 3 and now stands at 2.
    EXPECT_EQ(List().next_offer_number, 2);
    // Three offers fill three slots, although their numbers are 0, 65534 and 1.
    EXPECT_EQ(List().high_water, 3u);
    // A counter that sits on live offers (a save's, say) moves past all of them.
    List().next_offer_number = 0;
    // Both 0 and 1 are live, so the search passes two numbers before it finds 2 free.
    EXPECT_EQ(Add(4, BUYER)->offer_id.GetItemIndex(), 2);
}

TEST_F(TransferList, OffersForNoPlayerAreRefused) {
    // The type is a player's but the index is 0, which names nobody. The next offer is the
    // opposite case: a proper index with a club's type.
    cKT_TransOffer no_index(cID(KTCORE_TYPEID_Player, 0), Club_ID(BUYER));
    cKT_TransOffer a_club(Club_ID(SELLER), Club_ID(BUYER));
    EXPECT_EQ(List().AddTransOffer(nullptr), 0);
    EXPECT_EQ(List().AddTransOffer(&no_index), 0);
    EXPECT_EQ(List().AddTransOffer(&a_club), 0);
    EXPECT_EQ(List().Count_Used(), 0);
}

TEST_F(TransferList, AFullListTakesOnlyTheUsersOfferOverTheLowestFreeState) {
    // In the first row state 4 in slot 1 is below 7 and 6, so slot 1 goes. In the third row 2 and
    // 5 are lower than 9 but may not be taken, so slot 3 goes. In the fourth row state 3 would
    // win, but its offer is for player 7 of the user's club, so slot 0 with state 9 goes instead.
    const struct {
        const char* why;
        std::vector<int32_t> states;  // of offers for player 1 by the buyer, slots 0..
        uint16_t user_player_slot;    // a slot holding an offer for the user's own player (255 none)
        int32_t taken;                // the slot taken over, -1 none
    } cases[] = {
        {"the lowest state wins", {7, 4, 6}, 255, 1},
        {"the first of equals", {6, 6}, 255, 0},
        {"states 2, 5 and 12 are waited on", {2, 5, 12, 9}, 255, 3},
        {"a user's club's player stays", {9, 3}, 1, 0},
        {"nothing to take", {2, 5}, 255, -1},
    };
    for (const auto& c : cases) {
        List().Reset();
        // Each slot is filled, since a single free one would simply take the new offer and the
        // choice of a victim would never be reached.
        for (int32_t slot = 0; slot < cKT_TransferList::SLOTS; ++slot) {
            cKT_TransOffer& s = List().Slot(slot);
            s = cKT_TransOffer(Player_ID(1), Club_ID(BUYER));
            const size_t i = static_cast<size_t>(slot);
            // Slots past the row's list get a state that cannot be taken over, as the last row
            // shows: with nothing but 2, 5 and this state the user's offer is refused.
            s.state = i < c.states.size() ? c.states[i] : cKT_TransOffer::STATE_AWAITING_USER;
            // The player is changed after construction, so the selling club is still player 1's.
            // The slot counts as the user's through its player alone.
            if (slot == c.user_player_slot) s.player = Player_ID(7);
        }
        cKT_TransOffer ai(Player_ID(2), Club_ID(BUYER));
        // The other club's offer is tried first on the same full list. Being refused it must leave
        // the slots as they were, or the user's offer after it would meet a different table.
        EXPECT_EQ(List().AddTransOffer(&ai), 0) << c.why;
        cKT_TransOffer user(Player_ID(2), Club_ID(USER_CLUB));
        EXPECT_EQ(List().AddTransOffer(&user), c.taken >= 0 ? 1 : 0) << c.why;
        if (c.taken >= 0) {
            // The user's offer must sit in the very slot that was given up, not just be accepted.
            EXPECT_EQ(List().Slot(c.taken).bidding_club, Club_ID(USER_CLUB)) << c.why;
        }
    }
}

// The offers lie in slots in the order they are added, and that order decides the outcome. The
// walk closes the early offer, leaves the one that is agreed and waiting, and stops with answer 1
// at the one in talks, before it reaches the last.
TEST_F(TransferList, HoldingClosesEarlyOffersUntilOneInTalks) {
    cKT_TransOffer* early = Add(1, BUYER, cKT_TransOffer::STATE_USERS_PLAYER);
    cKT_TransOffer* waiting = Add(1, USER_CLUB, cKT_TransOffer::STATE_AGREED_WAITING);
    cKT_TransOffer* talks = Add(1, 7 + 0, cKT_TransOffer::STATE_PLAYER_TALKS);  // a bidder of its own
    cKT_TransOffer* after = Add(1, 8, cKT_TransOffer::STATE_NEW);
    ASSERT_TRUE(early && waiting && talks && after);
    EXPECT_EQ(List().Hold_Player_Offers(Player_ID(1)), 1);
    EXPECT_EQ(early->state, cKT_TransOffer::STATE_CLOSED);
    // Closing keeps the state the offer came from and stamps the time, so both can still be read
    // from a closed offer.
    EXPECT_EQ(early->previous_state, cKT_TransOffer::STATE_USERS_PLAYER);
    EXPECT_EQ(early->stamp, core().clock.now);
    EXPECT_EQ(waiting->state, cKT_TransOffer::STATE_AGREED_WAITING);
    EXPECT_EQ(after->state, cKT_TransOffer::STATE_NEW);
    // With no offer in talks any more the walk runs to the end, closes the last offer too and
    // answers 0.
    talks->state = cKT_TransOffer::STATE_CLOSED;
    EXPECT_EQ(List().Hold_Player_Offers(Player_ID(1)), 0);
    EXPECT_EQ(after->state, cKT_TransOffer::STATE_CLOSED);
}

TEST_F(TransferList, RemovingAPlayersOffersTakesTheirMessagesButKeepsTheException) {
    cKT_TransOffer* kept = Add(1, BUYER, cKT_TransOffer::STATE_MEDICAL);
    cKT_TransOffer* gone = Add(1, USER_CLUB, cKT_TransOffer::STATE_CLUB_REPLY);
    cKT_TransOffer* other = Add(2, BUYER);
    for (cKT_TransOffer* offer : {kept, gone, other}) {
        const cID args[1] = {offer->offer_id};
        // Extra_ID ties a message to its offer by the id's raw value. The removal has to find
        // messages by it, since all three here have the same type.
        inbox.Add_Message(offer->bidding_club, 3088, args, 1)->Extra_ID = offer->offer_id.GetValue();
    }
    List().Remove_Player_Offers(Player_ID(1), kept);
    EXPECT_EQ(gone->state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_EQ(kept->state, cKT_TransOffer::STATE_MEDICAL);
    // The messages of the kept offer and of player 2's offer remain; the closed offer's message is
    // gone.
    EXPECT_EQ(inbox.Held(), 2);
    EXPECT_EQ(inbox.Find_Message_By_Value(3088, gone->offer_id.GetValue()), cKT_Informer_Queries::NOT_FOUND);
    EXPECT_EQ(List().Find_Talks_Offer(Player_ID(1)), kept);
    // A closed offer keeps its slot, so this finder still returns it.
    EXPECT_EQ(List().Find_User_Offer(Player_ID(1)), gone);
    EXPECT_EQ(List().Find_Offer_By_ID(other->offer_id), other);
}

// The flag on an offer decides which message it gets: 3088 without it, 3092 with it. Both forms go
// out in a single call because the player has one offer of each kind.
TEST_F(TransferList, TheReminderAsksTheUserAgainForTwoWeeks) {
    cKT_TransOffer* plain = Add(1, BUYER);
    cKT_TransOffer* alt = Add(1, USER_CLUB);
    alt->offer_flags |= cKT_TransOffer::OFFER_REMINDER_3092;
    List().Remind_User(Player_ID(1));
    ASSERT_EQ(inbox.Made(3088).size(), 1u);
    ASSERT_EQ(inbox.Made(3092).size(), 1u);
    EXPECT_EQ(inbox.Made(3088)[0].message->Extra_ID, plain->offer_id.GetValue());
    // The fee travels as the raw value of a cID, since a message's arguments are all of that type.
    EXPECT_EQ(inbox.Made(3088)[0].args, (std::vector<cID>{Player_ID(1), Club_ID(BUYER), cID::FromValue(plain->fee)}));
    EXPECT_EQ(inbox.Made(3092)[0].args, (std::vector<cID>{Player_ID(1), Club_ID(USER_CLUB), cID::FromValue(alt->fee)}));
    EXPECT_EQ(plain->state, cKT_TransOffer::STATE_AWAITING_USER);
    // 20160 minutes are 14 days of 1440. The stamp is set ahead of the clock, so it marks when the
    // wait ends rather than when the question was asked.
    EXPECT_EQ(alt->stamp, core().clock.now + 20160);
}

// The first ask about a bid is the question itself; every later ask about the same bid is the reminder.
TEST_F(TransferList, ASecondAskAboutTheSameBidIsTheReminder) {
    cKT_TransOffer* offer = Add(1, BUYER);
    // Running totals after each ask: the first adds one 3088, and the second and third add one
    // 3092 each while 3088 stays at 1.
    const int32_t asks_3088[] = {1, 1, 1};
    const int32_t asks_3092[] = {0, 1, 2};
    for (int32_t ask = 0; ask < 3; ++ask) {
        List().Remind_User(Player_ID(1));
        EXPECT_EQ(inbox.Made(3088).size(), static_cast<size_t>(asks_3088[ask])) << "ask " << ask;
        EXPECT_EQ(inbox.Made(3092).size(), static_cast<size_t>(asks_3092[ask])) << "ask " << ask;
    }
    ASSERT_EQ(inbox.Made(3092).size(), 2u);
    EXPECT_EQ(inbox.Made(3092)[0].message->Extra_ID, offer->offer_id.GetValue());
    // The flag starts clear and is set by asking; it is what turns the later asks into reminders.
    EXPECT_NE(offer->offer_flags & cKT_TransOffer::OFFER_REMINDER_3092, 0);
}

TEST_F(TransferList, TheFeeSplitsIntoUpfrontInstalmentsAndClauses) {
    // With 60 upfront and 4 instalments, 400000 is left of a million, so each instalment is
    // 100000. In the 999999 row clause A takes 99999, upfront takes 629999, and the remaining
    // 270001 over 3 gives 90000 with the fraction dropped. A count of 0 gives an instalment of 0
    // even where the shares leave a part over.
    const struct {
        uint32_t fee;
        uint8_t upfront, a_share, b_share, count;
        cKT_Fee_Split want;
    } cases[] = {
        {1000000, 100, 0, 0, 0, {1000000, 0, 0, 0}},
        {1000000, 60, 0, 0, 4, {600000, 100000, 0, 0}},
        // The upfront percent is of the fee less the conditional shares.
        {1000000, 60, 20, 10, 0, {420000, 0, 200000, 100000}},
        {999999, 70, 10, 0, 3, {629999, 90000, 99999, 0}},
        // A fee times its share passes 32 bits before the division.
        {100000000, 50, 50, 0, 0, {25000000, 0, 50000000, 0}},
        {100000000, 50, 0, 50, 0, {25000000, 0, 0, 50000000}},
        // In single precision a whole upfront of this fee comes out one above it; no instalment goes below 0.
        {10750000, 100, 0, 0, 0, {10750001, 0, 0, 0}},
        {10750000, 100, 0, 0, 3, {10750001, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // No player or club is needed: the split works on the fee and the terms alone.
        cKT_TransOffer offer;
        offer.fee = c.fee;
        offer.upfront_percent = c.upfront;
        offer.clause_a_share = c.a_share;
        offer.clause_b_share = c.b_share;
        offer.instalments = c.count;
        const cKT_Fee_Split got = offer.Split_Fee();
        EXPECT_EQ(got.upfront, c.want.upfront) << c.fee << " " << int{c.upfront};
        EXPECT_EQ(got.instalment, c.want.instalment) << c.fee << " " << int{c.upfront};
        EXPECT_EQ(got.clause_a, c.want.clause_a);
        EXPECT_EQ(got.clause_b, c.want.clause_b);
    }
}

// A loaded offer may carry any 32-bit fee. In single precision a fee at the top of 32 bits rounds to 2^32, which
// no part of the split can hold: each part must still come out near the fee, never wrapped to a small amount (nor
// a float-to-integer overflow, which the sanitizers stop on).
TEST_F(TransferList, AFeeAtTheTopOf32BitsSplitsWithoutOverflow) {
    const struct {
        uint32_t fee;
        uint8_t upfront, count;
        bool upfront_part;  // the whole fee goes upfront, else into one instalment
    } cases[] = {{0xFFFFFFFFu, 100, 0, true}, {0xFFFFFFFFu, 0, 1, false}, {4294967040u, 100, 3, true}};
    for (const auto& c : cases) {
        cKT_TransOffer offer;
        offer.fee = c.fee;
        offer.upfront_percent = c.upfront;
        offer.instalments = c.count;
        const cKT_Fee_Split got = offer.Split_Fee();
        // Near 2^32 single precision values lie 256 apart, so 4294967040, which is 2^32 less 256,
        // is the largest one below it. 0xFFFFFFFF rounds up to 2^32 and must be brought back to at
        // least this bound; the third fee is the bound itself.
        EXPECT_GE(c.upfront_part ? got.upfront : got.instalment, 4294967040u) << c.fee << " " << int{c.upfront};
    }
}

TEST_F(TransferList, EveryStepSequenceKeepsTheTermsWhole) {
    using Step = void (cKT_TransOffer::*)();
    // The two steppers that raise clause B are not in the table. They return an answer, which does
    // not fit the Step type, and they need a player with a position, while the offers here have
    // none.
    const Step steps[] = {&cKT_TransOffer::Sell_On_Down,          &cKT_TransOffer::Sell_On_Up,
                          &cKT_TransOffer::Clause_A_Share_Up,     &cKT_TransOffer::Clause_A_Share_Down,
                          &cKT_TransOffer::Clause_A_Condition_Up, &cKT_TransOffer::Clause_A_Condition_Down,
                          &cKT_TransOffer::Clause_B_Share_Down,   &cKT_TransOffer::Clause_B_Condition_Down,
                          &cKT_TransOffer::Instalments_Up,        &cKT_TransOffer::Instalments_Down,
                          &cKT_TransOffer::Upfront_Down,          &cKT_TransOffer::Upfront_Up};
    // A fixed seed repeats the same steps on each run, and the messages below print the run and
    // the step's index in the table. That is enough to replay a failure.
    std::mt19937 random(5133);
    for (int run = 0; run < 300; ++run) {
        cKT_TransOffer offer;
        offer.Reset_Terms();
        // Clause B has only downward steppers: start some runs with one.
        if (run % 3 == 0) {
            // A share of 20 with 80 upfront adds up to 100, so the run starts from terms that
            // already keep the rules checked below.
            offer.clause_b_share = 20;
            offer.clause_b_condition = 30;
            offer.upfront_percent = 80;
        }
        for (int n = 0; n < 40; ++n) {
            const size_t pick = std::uniform_int_distribution<size_t>(0, std::size(steps) - 1)(random);
            (offer.*steps[pick])();
            // Taken as a signed number, so that shares adding up to more than the whole would show
            // as a value below 0 instead of a large one.
            const int32_t share = offer.Get_Instalment_Share();
            ASSERT_EQ(offer.upfront_percent + offer.clause_a_share + offer.clause_b_share + share, 100);
            ASSERT_GE(share, 0) << "run " << run << " step " << pick;
            // At least half of the fee stays upfront, so the two clauses and the instalments
            // together may defer 50 at most.
            ASSERT_LE(100 - offer.upfront_percent, 50) << "run " << run << " step " << pick;
            // The instalment share and the count must appear and vanish together: a share with no
            // count would never be paid, and a count with no share would pay nothing.
            ASSERT_EQ(share > 0, offer.instalments > 0) << "run " << run << " step " << pick;
            ASSERT_LE(offer.instalments, 12);
            ASSERT_LE(offer.sell_on_percent, 30);
            ASSERT_LE(offer.clause_a_condition, 50);
        }
    }
}

TEST_F(TransferList, AClauseShareMayGrowUntilTheDeferredPartIsExactlyTheMost) {
    // A step moves 10 from upfront to clause A. In the first row 60 becomes 50, and the deferred
    // parts are 10, 20 and 20, just the 50 allowed. In the fourth row upfront would fall to 40, so
    // both the share and the condition go back to 0.
    const struct {
        uint8_t upfront, share, other_share, instalments;  // clause A's share, clause B's share
        uint8_t upfront_after, share_after, condition_after;
    } cases[] = {
        {60, 0, 20, 2, 50, 10, 10},   // 10 + 20 + 20 instalments: exactly the most deferred
        {60, 10, 20, 1, 50, 20, 10},  // 20 + 20 + 10
        {70, 0, 30, 0, 60, 10, 10},
        {50, 0, 20, 3, 50, 0, 0},     // 10 + 20 + 30 is past it: undone
        {50, 40, 0, 1, 50, 40, 10},
        {50, 50, 0, 0, 50, 50, 10},
    };
    for (const auto& c : cases) {
        cKT_TransOffer offer;
        offer.Reset_Terms();
        offer.upfront_percent = c.upfront;
        offer.clause_a_share = c.share;
        // A share and its condition exist together, so a row that starts with a share also gets a
        // condition. Without it the offer would start in a state the steppers do not produce.
        offer.clause_a_condition = c.share != 0 ? 10 : 0;
        offer.clause_b_share = c.other_share;
        offer.clause_b_condition = c.other_share != 0 ? 10 : 0;
        offer.instalments = c.instalments;
        offer.Clause_A_Share_Up();
        const std::string row = std::to_string(c.upfront) + "/" + std::to_string(c.share) + "/" +
                                std::to_string(c.other_share) + "/" + std::to_string(c.instalments);
        EXPECT_EQ(offer.upfront_percent, c.upfront_after) << row;
        EXPECT_EQ(offer.clause_a_share, c.share_after) << row;
        // A first share brings a condition of 10 with it. A share that already stood leaves its
        // condition alone.
        EXPECT_EQ(offer.clause_a_condition, c.condition_after) << row;
    }
}

// The first position of the group.
uint8_t Position_In_Group(uint8_t group) {
    // Starts at 1 and returns the lowest position of the group, or KT_POSITION_NONE when no
    // position belongs to it.
    for (uint8_t position = 1; position < KT_POSITION_COUNT; ++position)
        if (Get_Position_Group(position) == group) return position;
    return KT_POSITION_NONE;
}

TEST_F(TransferList, ClauseBRaisesTakeFromTheUpfrontShareAndAreRefusedForKeepersAndDefenders) {
    // Raising the count from 0 also starts a share: 100/0/0 becomes 90/10/10. With a share in
    // place just the count moves, as 60/20/40 becomes 60/20/50, where 50 is its limit. At half
    // upfront an existing share lets the count rise, but a new share cannot be taken.
    const struct {
        uint8_t group;
        bool count_step;  // else the share step
        uint8_t upfront, share, count;
        // The answer says whether the player's position allows clause B, not whether the terms
        // changed: an attacker at a limit gets 1 with all values as before, and a defender gets 0.
        int32_t answer;
        uint8_t upfront_after, share_after, count_after;
    } cases[] = {
        {KT_POSITION_GROUP_ATTACK, false, 100, 0, 0, 1, 90, 10, 10},
        {KT_POSITION_GROUP_MIDFIELD, false, 70, 10, 30, 1, 60, 20, 30},
        {KT_POSITION_GROUP_ATTACK, false, 50, 0, 0, 1, 50, 0, 0},     // would leave less than half upfront
        {KT_POSITION_GROUP_ATTACK, false, 50, 50, 10, 1, 50, 50, 10}, // the share is at its most
        {KT_POSITION_GROUP_ATTACK, true, 100, 0, 0, 1, 90, 10, 10},
        {KT_POSITION_GROUP_ATTACK, true, 60, 20, 40, 1, 60, 20, 50},
        {KT_POSITION_GROUP_ATTACK, true, 60, 20, 50, 1, 60, 20, 50},   // the count is at its most
        {KT_POSITION_GROUP_ATTACK, true, 50, 20, 10, 1, 50, 20, 20},   // exactly half upfront may still rise
        {KT_POSITION_GROUP_ATTACK, true, 50, 0, 0, 1, 50, 0, 0},       // no share can be taken from half
        {KT_POSITION_GROUP_DEFENCE, false, 100, 0, 0, 0, 100, 0, 0},
        {KT_POSITION_GROUP_GOALKEEPER, true, 100, 0, 0, 0, 100, 0, 0},
        {KT_POSITION_GROUP_DEFENCE, true, 80, 20, 10, 0, 80, 20, 10},
    };
    for (const auto& c : cases) {
        cKT_Player* player = KT_Find_Player(Player_ID(1));
        ASSERT_NE(player, nullptr);
        // The steppers look up the offer's player for his position, so it is set on the player
        // himself before the step.
        player->Set_Position(Position_In_Group(c.group));
        cKT_TransOffer offer(Player_ID(1), Club_ID(BUYER));
        offer.upfront_percent = c.upfront;
        offer.clause_b_share = c.share;
        offer.clause_b_condition = c.count;
        // Whatever the upfront and clause B shares leave over needs an instalment count. 70 and 10
        // leave 20, so the count is 1; 100 and 0 leave nothing, so it is 0.
        offer.instalments = offer.Get_Instalment_Share() > 0 ? 1 : 0;
        const int32_t answer = c.count_step ? offer.Clause_B_Condition_Up() : offer.Clause_B_Share_Up();
        const std::string row = std::to_string(c.group) + (c.count_step ? " count " : " share ") +
                                std::to_string(c.upfront) + "/" + std::to_string(c.share) + "/" + std::to_string(c.count);
        EXPECT_EQ(answer, c.answer) << row;
        EXPECT_EQ(offer.upfront_percent, c.upfront_after) << row;
        EXPECT_EQ(offer.clause_b_share, c.share_after) << row;
        EXPECT_EQ(offer.clause_b_condition, c.count_after) << row;
        EXPECT_EQ(offer.upfront_percent + offer.clause_a_share + offer.clause_b_share + offer.Get_Instalment_Share(),
                  100) << row;
    }
    // An offer whose player is gone offers no clause B.
    cKT_TransOffer gone;
    // A default offer names no player, so no position can be found and the raise is refused like a
    // defender's.
    gone.Reset_Terms();
    EXPECT_EQ(gone.Clause_B_Share_Up(), 0);
    EXPECT_EQ(gone.clause_b_share, 0);
}

TEST_F(TransferList, CompletedTransfersReuseOnlyYearOldRecords) {
    List().Record_Completed_Transfer(Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 500000);
    // Points into the list's own table, so the checks further down see the records written after
    // this line.
    const cKT_Completed_Transfer* records = List().Get_Completed();
    EXPECT_EQ(records[0].player, Player_ID(1));
    EXPECT_EQ(records[0].time, core().clock.now);
    EXPECT_EQ(records[1].player, cID());
    // An empty record is not all zeroes: its status is 1.
    EXPECT_EQ(records[1].transfer_status, 1);
    // Fill every record with this year's transfers: the next is not recorded.
    for (int32_t i = 1; i < cKT_TransferList::COMPLETED; ++i)
        List().Record_Completed_Transfer(Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 1000);
    // The table is full and no record is old enough, so this transfer is dropped rather than
    // written over a recent one.
    List().Record_Completed_Transfer(Player_ID(3), Club_ID(BUYER), Club_ID(SELLER), 1000);
    for (int32_t i = 0; i < cKT_TransferList::COMPLETED; ++i) ASSERT_NE(records[i].player, Player_ID(3)) << i;
    // A year and a minute later the first record is free again.
    core().clock.now += YEAR + 1;
    // By now all records are equally old, and the first one is taken. An empty selling club is
    // accepted, as for a player without a club.
    List().Record_Completed_Transfer(Player_ID(3), Club_ID(BUYER), cID(), 0);
    EXPECT_EQ(records[0].player, Player_ID(3));
    EXPECT_EQ(records[0].selling_club, cID());
}

// A purchase and a sale are judged by which side the user's club is on. The 200000 deal comes
// after the 300000 one and must not replace it, and the largest deal of all, 5000000 between two
// other clubs, counts for neither.
TEST_F(TransferList, TheUsersRecordDealsKeepTheLargestFee) {
    cKT_User& user = *core().users.current_user;
    List().Record_Completed_Transfer(Player_ID(1), Club_ID(USER_CLUB), Club_ID(SELLER), 300000);
    List().Record_Completed_Transfer(Player_ID(2), Club_ID(USER_CLUB), Club_ID(SELLER), 200000);
    List().Record_Completed_Transfer(Player_ID(7), Club_ID(BUYER), Club_ID(USER_CLUB), 900000);
    List().Record_Completed_Transfer(Player_ID(3), Club_ID(BUYER), Club_ID(SELLER), 5000000);
    EXPECT_EQ(user.record_purchase.player, Player_ID(1));
    EXPECT_EQ(user.record_purchase.fee, 300000u);
    EXPECT_EQ(user.record_sale.player, Player_ID(7));
    EXPECT_EQ(user.record_sale.buying_club, Club_ID(BUYER));
}

// One save carries both blocks, written and read in the same order. Slots 0 and 5 are used with a
// gap between them, because an offer's slot has to survive the save as well as its terms.
TEST_F(TransferList, BothBlocksComeBackAsSaved) {
    cKT_TransOffer* first = Add(1, BUYER, cKT_TransOffer::STATE_CLUB_REPLY);
    // The fields get values unlike those of a fresh offer, so one that is not saved or is read
    // from the wrong place changes the record compared below.
    first->previous_state = cKT_TransOffer::STATE_TO_SELLER;
    first->fee = 750000;
    first->salary = 12000;
    first->contract_years = 4;
    first->contract_score = -12;
    first->acceptance_target = 110;
    first->term_flags |= cKT_TransOffer::TERM_SIGNING_FEE_OK;
    first->clause_a_condition = 20;
    first->clause_a_share = 10;
    first->upfront_percent = 70;
    first->instalments = 3;
    first->stamp = 123456;
    first->club_score = -4;
    // Written straight into the slot, past AddTransOffer, which would have used slot 1. The id
    // must therefore be set by hand as well.
    List().Slot(5) = cKT_TransOffer(Player_ID(2), Club_ID(USER_CLUB));
    List().Slot(5).offer_id = cID(KTCORE_TYPEID_TransOffer, 900);
    List().Slot(5).selling_club = cID();  // a clubless player's
    List().Record_Completed_Transfer(Player_ID(3), Club_ID(BUYER), Club_ID(SELLER), 4000);
    uint8_t before[2][cKT_TransOffer::RECORD_SIZE];
    // The records are compared as bytes, which checks each field the record holds without naming
    // them one by one.
    first->Write_Record(before[0]);
    List().Slot(5).Write_Record(before[1]);
    ASSERT_EQ(save.Save([] {
        List().Save_Offers();
        return List().Save_Completed();
    }),
              BPC_ERR_OK);
    // Empties the list, so that whatever is found afterwards came from the save.
    List().Reset();
    save.Load([] {
        List().Load_Offers();
        return List().Load_Completed();
    });
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    ASSERT_EQ(List().Count_Used(), 2);
    uint8_t after[cKT_TransOffer::RECORD_SIZE];
    // Each offer in its own slot: the next offer takes the same free slot as in the saved game.
    const int32_t slots[] = {0, 5};
    for (int32_t i = 0; i < 2; ++i) {
        List().Slot(slots[i]).Write_Record(after);
        EXPECT_EQ(std::vector<uint8_t>(after, after + sizeof after),
                  std::vector<uint8_t>(before[i], before[i] + sizeof after))
            << "kept in slot " << slots[i];
    }
    // The buffer still holds slot 5's record from the loop's last pass; these are the last 4 of
    // its 80 bytes.
    EXPECT_EQ(BPC_GetU32(after + 76), 987u);
    // The counter goes on after the loaded number 900, so a new offer does not start again among
    // numbers already in use.
    EXPECT_EQ(List().next_offer_number, 901);
    ASSERT_NE(Add(4, BUYER), nullptr);
    EXPECT_EQ(List().Slot(1).player, Player_ID(4)) << "the first free slot, as before the save";
    EXPECT_EQ(List().Get_Completed()[0].player, Player_ID(3));
    EXPECT_EQ(List().Get_Completed()[0].fee, 4000u);
}

// The writer holds the offers to the load's rules: a list the load would refuse is not saved.
TEST_F(TransferList, OffersTheLoadWouldRefuseAreNotSaved) {
    const struct {
        const char* why;
        uint16_t player, bidder;
        cID offer_id;
    } cases[] = {{"an offer for an unknown player", 60, BUYER, cID(KTCORE_TYPEID_TransOffer, 9)},
                 {"an offer by an unknown club", 2, 60, cID(KTCORE_TYPEID_TransOffer, 9)},
                 {"two offers with one id", 2, BUYER, cID()}};
    for (const auto& c : cases) {
        List().Reset();
        // The row before ended with an error set, which has to be cleared for this save to be
        // judged by itself.
        BPC_Error().ResetForTests();
        cKT_TransOffer* first = Add(1, BUYER);
        ASSERT_NE(first, nullptr);
        // Direct assignment puts in an offer without passing the checks or numbering of
        // AddTransOffer. Player 60 and club 60 were never added.
        List().Slot(7) = cKT_TransOffer(Player_ID(c.player), Club_ID(c.bidder));
        // A row without an id asks for a duplicate: it gets the first offer's id.
        List().Slot(7).offer_id = c.offer_id.GetValue() != 0 ? c.offer_id : first->offer_id;
        // Starts after the offers are in place, so it holds just what is logged from the save on.
        DebugCapture log;
        EXPECT_EQ(save.Save([] { return List().Save_Offers(); }), BPC_ERR_SS_CORRUPT_SAVE) << c.why;
        std::string said;
        // The lines are joined because the text is looked for anywhere in the log, not on a given
        // line.
        for (const std::string& line : log.Get()) said += line;
        EXPECT_NE(said.find(std::string("Save block TRANSFERS: ") + c.why), std::string::npos) << said;
    }
    BPC_Error().ResetForTests();
}

// Builds the bytes of a single offer, good or bad. The fields are set directly and Write_Record
// puts them down as they are, so a state of 15 or an upfront share of 101 reaches the load. The
// last argument holds the upfront share, then clause A's and clause B's.
std::vector<uint8_t> Offer_Record(cID offer_id, cID player, cID bidder, cID seller, int32_t state,
                                  std::array<uint8_t, 3> upfront_a_b = {100, 0, 0}) {
    cKT_TransOffer offer;
    offer.offer_id = offer_id;
    offer.player = player;
    offer.bidding_club = bidder;
    offer.selling_club = seller;
    offer.state = state;
    offer.upfront_percent = upfront_a_b[0];
    offer.clause_a_share = upfront_a_b[1];
    offer.clause_b_share = upfront_a_b[2];
    std::vector<uint8_t> record(cKT_TransOffer::RECORD_SIZE);
    offer.Write_Record(record.data());
    return record;
}

// Puts the records end to end, which is how a block holds them; a record's place gives its slot.
std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out;
    for (const auto& record : records) out.insert(out.end(), record.begin(), record.end());
    return out;
}

TEST_F(TransferList, ADamagedOffersBlockLeavesTheListEmpty) {
    const cID first = cID(KTCORE_TYPEID_TransOffer, 0);  // numbers wrap through 0, so it is a proper id
    const cID second = cID(KTCORE_TYPEID_TransOffer, 1);
    const cID third = cID(KTCORE_TYPEID_TransOffer, 5);
    // Stands ahead of the bad record in many rows, to show that a fault in a later record also
    // drops the good one before it.
    const auto good = Offer_Record(first, Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 7);
    // A record of zeroes is a free slot. It is refused at the end of the block or when it is all
    // there is, but accepted between two offers, as a load further down shows.
    const struct {
        const char* why;
        int32_t count;
        std::vector<uint8_t> bytes;
        int32_t record_size;
    } cases[] = {
        {"more than 256 records", 257, Join(std::vector<std::vector<uint8_t>>(257, good)), 80},
        {"state 0", 1, Offer_Record(first, Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 0), 80},
        {"state 15", 1, Offer_Record(first, Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 15), 80},
        {"an unknown player", 2,
         Join({good, Offer_Record(second, Player_ID(60), Club_ID(BUYER), Club_ID(SELLER), 1)}), 80},
        {"a club as player", 1, Offer_Record(first, Club_ID(SELLER), Club_ID(BUYER), Club_ID(SELLER), 1), 80},
        {"an unknown bidder", 1, Offer_Record(first, Player_ID(1), Club_ID(60), Club_ID(SELLER), 1), 80},
        {"no bidder", 1, Offer_Record(first, Player_ID(1), cID(), Club_ID(SELLER), 1), 80},
        {"an unknown seller", 1, Offer_Record(first, Player_ID(1), Club_ID(BUYER), Club_ID(61), 1), 80},
        {"a wrong record size", 1, good, 84},
        {"shares above the whole fee", 2,
         Join({good, Offer_Record(second, Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 7, {60, 30, 20})}), 80},
        {"an upfront share above the fee", 1,
         Offer_Record(first, Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 7, {101, 0, 0}), 80},
        {"an offer with id 0", 2, Join({good, Offer_Record(cID(), Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 7)}),
         80},
        {"a player's id as offer id", 1, Offer_Record(Player_ID(1), Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 7),
         80},
        {"two offers with one id", 2,
         Join({Offer_Record(third, Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 7),
               Offer_Record(third, Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 7)}),
         80},
        {"an empty last slot", 2, Join({good, std::vector<uint8_t>(80, 0)}), 80},
        {"only empty slots", 1, std::vector<uint8_t>(80, 0), 80},
        {"an id repeated after another", 3,
         Join({good, Offer_Record(second, Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 7),
               Offer_Record(first, Player_ID(3), Club_ID(BUYER), Club_ID(SELLER), 7)}),
         80},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(save.SaveStream(kt_test::StreamOf({{"TRANSFERS", c.record_size, c.count, c.bytes}})), BPC_ERR_OK);
        // Something must be in the list before the load. Otherwise the count of 0 below would not
        // show that a refused load also clears what was there.
        Add(6, BUYER);
        EXPECT_EQ(Load(&cKT_TransferList::Load_Offers), BPC_ERR_SS_CORRUPT_LOAD) << c.why;
        EXPECT_EQ(List().Count_Used(), 0) << c.why;
        BPC_Error().ResetForTests();
    }
    // Without a seller the offer is a clubless player's, and stands.
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf(
                  {{"TRANSFERS", 80, 2,
                    Join({good, Offer_Record(second, Player_ID(2), Club_ID(BUYER), cID(), 13)})}})),
              BPC_ERR_OK);
    // Loads the offer without a seller, which separates an empty selling club from an unknown one:
    // club 61 was refused above.
    EXPECT_EQ(Load(&cKT_TransferList::Load_Offers), BPC_ERR_OK);
    EXPECT_EQ(List().Count_Used(), 2);
    // A free slot between offers keeps the next one in its place; a save of packed offers loads from slot 0.
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf(
                  {{"TRANSFERS", 80, 3,
                    Join({good, std::vector<uint8_t>(80, 0),
                          Offer_Record(second, Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 7)})}})),
              BPC_ERR_OK);
    EXPECT_EQ(Load(&cKT_TransferList::Load_Offers), BPC_ERR_OK);
    EXPECT_EQ(List().Count_Used(), 2);
    // The zero record keeps slot 1 free and the second offer stays in slot 2 instead of moving up.
    EXPECT_FALSE(List().Slot(1).Is_In_Use());
    EXPECT_EQ(List().Slot(2).offer_id, second);
    // Shares that make up exactly the whole fee stand.
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf(
                  {{"TRANSFERS", 80, 1,
                    Offer_Record(first, Player_ID(2), Club_ID(BUYER), Club_ID(SELLER), 7, {50, 30, 20})}})),
              BPC_ERR_OK);
    // 50, 30 and 20 make exactly 100 and pass, where 60, 30 and 20 make 110 and were refused
    // above.
    EXPECT_EQ(Load(&cKT_TransferList::Load_Offers), BPC_ERR_OK);
    EXPECT_EQ(List().Count_Used(), 1);
}

// Each record is six 32-bit words, 24 bytes: player, buyer, seller, time, fee and a last word
// holding two 16-bit fields.
std::vector<uint8_t> Completed_Records(int32_t count) {
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < count; ++i) {
        kt_test::AppendU32(out, Player_ID(1).GetValue());
        kt_test::AppendU32(out, Club_ID(BUYER).GetValue());
        kt_test::AppendU32(out, Club_ID(SELLER).GetValue());
        // The record's index serves as its time, so a test can tell from the time that a record
        // landed in its own place.
        kt_test::AppendU32(out, static_cast<uint32_t>(i));
        kt_test::AppendU32(out, 1000);
        // The low half, 8, is the status and the high half, 211, the mark. The load keeps the
        // first and leaves the second at 0.
        kt_test::AppendU32(out, 211u << 16 | 8);
    }
    return out;
}

TEST_F(TransferList, TheCompletedBlockHoldsAtMost2500Records) {
    // Exactly 2500 records fill the table. One more makes the whole block refused instead of cut
    // short.
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf({{"COMP_TRANS", 24, 2500, Completed_Records(2500)}})), BPC_ERR_OK);
    EXPECT_EQ(Load(&cKT_TransferList::Load_Completed), BPC_ERR_OK);
    EXPECT_EQ(List().Get_Completed()[2499].time, 2499u);
    EXPECT_EQ(List().Get_Completed()[2499].transfer_status, 8);
    EXPECT_EQ(List().Get_Completed()[2499].spare, 0) << "the saved mark is not kept";
    ASSERT_EQ(save.SaveStream(kt_test::StreamOf({{"COMP_TRANS", 24, 2501, Completed_Records(2501)}})), BPC_ERR_OK);
    EXPECT_EQ(Load(&cKT_TransferList::Load_Completed), BPC_ERR_SS_CORRUPT_LOAD);
    // The load before had filled the table, so an empty first record shows that the refused load
    // cleared it.
    EXPECT_EQ(List().Get_Completed()[0].player, cID()) << "the table stays cleared";
    BPC_Error().ResetForTests();
}

TEST_F(TransferList, SeededMutationsOfBothBlocksAreRefusedOrReadWhole) {
    // The undamaged stream is valid and varied: states 7, 1 and 14, the last being the highest
    // allowed, and one offer without a seller. Damage can therefore hit both blocks and several
    // kinds of record.
    const std::string good = kt_test::StreamOf(
        {{"TRANSFERS", 80, 3,
          Join({Offer_Record(cID(KTCORE_TYPEID_TransOffer, 1), Player_ID(1), Club_ID(BUYER), Club_ID(SELLER), 7),
                Offer_Record(cID(KTCORE_TYPEID_TransOffer, 2), Player_ID(2), Club_ID(USER_CLUB), cID(), 1),
                Offer_Record(cID(KTCORE_TYPEID_TransOffer, 3), Player_ID(3), Club_ID(BUYER), Club_ID(SELLER), 14)})},
         {"COMP_TRANS", 24, 3, Completed_Records(3)}});
    std::mt19937 random(5133);
    // Values handed to DamageStream. Several sit just past a limit: state 15, 257 offers and 2501
    // completed records. Others name an unknown club or repeat an id that is already in the
    // stream.
    const std::vector<uint32_t> words = {0, 1, 15, 80, 257, 2501, 0xFFFFFFFFu, Player_ID(1).GetValue(),
                                         Club_ID(60).GetValue(), cID(KTCORE_TYPEID_TransOffer, 1).GetValue()};
    // A round may end in a refusal or in a good load; both are fine. What must hold is that any
    // offer left in the list keeps the rules checked in the inner loop.
    for (int round = 0; round < 800; ++round) {
        ASSERT_EQ(save.SaveStream(kt_test::DamageStream(good, random, round, words)), BPC_ERR_OK);
        save.Load([] {
            List().Load_Offers();
            // Stops at the first refused block, so the result reported is that of the offers and
            // the second load does not run after a failure.
            if (BPC_Error().GetCurrent() != BPC_ERR_OK) return BPC_Error().GetCurrent();
            return List().Load_Completed();
        });
        if (kt_test::g_load_result == BPC_ERR_SS_CORRUPT_LOAD && List().Count_Used() != 0) {
            // The offers stood; the completed block was refused and left cleared.
            EXPECT_EQ(List().Get_Completed()[0].player, cID()) << round;
        }
        // Walks the used slots alone. After a refused offers block there are none, and the loop
        // does nothing.
        for (cKT_TransOffer* offer = List().First_Used(); offer != nullptr; offer = List().Next_Used(offer)) {
            ASSERT_EQ(offer->offer_id.GetTypeIndex(), KTCORE_TYPEID_TransOffer) << round;
            // Looking an offer up by its own id must lead back to the same slot. If two offers
            // shared an id, one of them would find the other.
            ASSERT_EQ(List().Find_Offer_By_ID(offer->offer_id), offer) << round << ": the id is another offer's";
            ASSERT_GE(offer->state, 1) << round;
            ASSERT_LE(offer->state, 14) << round;
            ASSERT_NE(KT_Find_Player(offer->player), nullptr) << round;
            ASSERT_NE(KT_Find_Club(offer->bidding_club), nullptr) << round;
        }
        // Clears the round's error; left standing, it would make the next round stop after its
        // offers.
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
