/** @file KT_Handlers_Transfers_test.cpp The transfer market's messages over a small world of clubs, offers and loans. */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KT_HandlerWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace handler_test;

// Club indices. Offers run from SELLER to the other two, and USER is the club whose bid is an
// approach.
constexpr uint16_t SELLER = 2, USER = 3, BUYER = 4;
// Player indices. LOANED isn't made in SetUp but by the loan test, which needs him at two clubs.
constexpr uint16_t PLAYER = 1, FREE_PLAYER = 7, LOANED = 6, OTHER = 5;

// Each test starts with three offers: a plain bid for PLAYER from BUYER, an offer for OTHER that
// names no buyer, and an approach for PLAYER from USER.
class TransferHandlers : public HandlerWorld {
protected:
    void SetUp() override {
        HandlerWorld::SetUp();
        cKT_Club& seller = Managed_Club(SELLER);
        Managed_Club(BUYER);
        Managed_Club(USER);
        Add_Player(seller, PLAYER, 60);
        Add_Player(seller, OTHER, 60);
        // He is made at the seller and then loses his club id, which gives a player who exists but
        // belongs to no club, as 558 and 225 need for their edge cases.
        cKT_Player& free = Add_Player(seller, FREE_PLAYER, 60);
        free.Set_Club_ID(cID());
        ASSERT_NE(Offer(PLAYER, Club_ID(SELLER), Club_ID(BUYER)), nullptr);
        ASSERT_NE(Offer(OTHER, Club_ID(SELLER), cID()), nullptr);  // no buying club
        ASSERT_NE(Offer(PLAYER, Club_ID(SELLER), Club_ID(USER), cKT_TransOffer::OFFER_APPROACH), nullptr);
    }
    // PLAYER has two offers, so the buyer is needed to tell them apart; an empty buyer finds the
    // one for OTHER. The offer must exist, as the search result is used unchecked.
    static cID Offer_Of(uint16_t player, cID buyer) { return KT_TransferList().Find_Offer(Player_ID(player), buyer)->offer_id; }
    // Replaces the whole status word, so no bit from an earlier row remains. It acts on PLAYER
    // alone; rows about other players don't depend on it.
    void Set_Status(uint16_t status) { core().players.Item_At(PLAYER)->Set_Transfer_Status_Word(status); }
};

TEST_F(TransferHandlers, EachTypeChecksInOrderFillsItsSlotsAndDrawsItsWording) {
    const cID p = Player_ID(PLAYER), seller = Club_ID(SELLER), buyer = Club_ID(BUYER), user = Club_ID(USER);
    const cID bid = Offer_Of(PLAYER, buyer), no_buyer = Offer_Of(OTHER, cID()), approach = Offer_Of(PLAYER, user);
    const cID nobody;
    // A row names just the fields that differ from these defaults, in the order declared. An
    // expected slot left out means that the slot must be empty, not that it goes unchecked.
    struct Case {
        int32_t type = 0;
        std::vector<cID> args{};
        // A set of bits, several of which may be on at once; the order in which a handler tests
        // them then decides the wording.
        uint16_t status = 1;
        int32_t r = -1;  // the first draw forced when set
        int32_t result = 0;
        int32_t drawn = 0;
        cID person1{}, club1{}, club2{};
        int32_t steps = -1;  // -1: one draw when accepted, none when refused
    };
    // For 379, status 16 with 32 gives 425 but 32 alone gives 433, so the test for 16 comes before
    // that for 32. The forced draw isn't simply added to the type: 384 with 5 gives 386.
    const Case cases[] = {
        // The offer by id; ladders take the first row that holds, 8 or 8192 as one test.
        {.type = 379, .args = {bid}, .status = 8 | 16, .r = 7, .drawn = 436, .person1 = p, .club1 = buyer, .club2 = seller},
        {.type = 379, .args = {bid}, .status = 8192, .r = 5, .drawn = 434, .person1 = p, .club1 = buyer, .club2 = seller},
        {.type = 379, .args = {bid}, .status = 16 | 32, .r = 6, .drawn = 425, .person1 = p, .club1 = buyer, .club2 = seller},
        {.type = 379, .args = {bid}, .status = 32, .r = 4, .drawn = 433, .person1 = p, .club1 = buyer, .club2 = seller},
        {.type = 379, .args = {bid}, .status = 1, .r = 3, .drawn = 382, .person1 = p, .club1 = buyer, .club2 = seller},
        {.type = 379, .args = {no_buyer}, .r = 5, .drawn = 1730, .person1 = Player_ID(OTHER), .club1 = seller, .club2 = seller},
        {.type = 379, .args = {Offer_ID(999)}, .result = 1},
        {.type = 379, .args = {p}, .result = 1},
        {.type = 379, .args = {}, .result = 1},
        {.type = 1708, .args = {bid}, .r = 2, .drawn = 1710, .club1 = seller, .club2 = buyer},
        {.type = 1708, .args = {no_buyer}, .result = 1, .club1 = seller},
        // 3066: a club argument of another type wins over the approach flag.
        {.type = 3066, .args = {p, buyer, bid}, .status = 16, .r = 1, .drawn = 3126, .person1 = p, .club1 = buyer},
        {.type = 3066, .args = {p, buyer, bid}, .status = 8192 | 16, .r = 30, .drawn = 3123, .person1 = p, .club1 = buyer},
        {.type = 3066, .args = {p, buyer, bid}, .status = 1, .r = 6, .drawn = 3067, .person1 = p, .club1 = buyer},
        {.type = 3066, .args = {p, p, approach}, .r = 30, .drawn = 3073, .person1 = p, .club1 = p},
        {.type = 3066, .args = {p, buyer, approach}, .status = 8, .r = 1, .drawn = 1701, .person1 = p, .club1 = buyer},
        {.type = 3066, .args = {p, buyer, p}, .result = 1, .person1 = p, .club1 = buyer},
        {.type = 3066, .args = {buyer, buyer, bid}, .result = 3},
        {.type = 3088, .args = {p, seller}, .status = 64, .r = 2, .drawn = 955, .person1 = p, .club1 = seller},
        {.type = 3088, .args = {p, seller}, .status = 128 | 1, .r = 4, .drawn = 953, .person1 = p, .club1 = seller},
        {.type = 3088, .args = {p, seller}, .status = 1, .r = 7, .drawn = 3091, .person1 = p, .club1 = seller},
        {.type = 3088, .args = {p, p}, .result = 4, .person1 = p},
        {.type = 3242, .args = {p, seller, cID::FromValue(5000)}, .status = 32, .r = 1, .drawn = 3245, .person1 = p, .club1 = seller},
        {.type = 3242, .args = {p, seller}, .status = 8, .r = 30, .drawn = 3246, .person1 = p, .club1 = seller},
        {.type = 376, .args = {p, seller}, .r = 4, .drawn = 377, .person1 = p, .club1 = seller},
        // 572 leaves Person1 empty and shows the player's club as Club2.
        {.type = 572, .args = {buyer, p}, .status = 2 | 4, .r = 30, .drawn = 587, .club1 = buyer, .club2 = seller},
        {.type = 572, .args = {buyer, p}, .status = 8 | 16, .r = 1, .drawn = 583, .club1 = buyer, .club2 = seller},
        {.type = 572, .args = {buyer, p}, .status = 4096, .r = 1, .drawn = 578, .club1 = buyer, .club2 = seller},
        {.type = 572, .args = {buyer, p}, .status = 1, .r = 9, .drawn = 576, .club1 = buyer, .club2 = seller},
        {.type = 572, .args = {buyer, buyer}, .result = 3, .club1 = buyer},
        {.type = 592, .args = {p, buyer}, .status = 8192 | 32, .r = 3, .drawn = 600, .person1 = p, .club1 = buyer},
        {.type = 592, .args = {p, buyer}, .status = 32 | 16, .r = 30, .drawn = 607, .person1 = p, .club1 = buyer},
        {.type = 558, .args = {p}, .r = 1, .drawn = 559, .person1 = p, .club1 = seller},
        // Without a club the lookup answers the player's own id.
        {.type = 558, .args = {Player_ID(FREE_PLAYER)}, .drawn = 560, .person1 = Player_ID(FREE_PLAYER),
         .club1 = Player_ID(FREE_PLAYER), .steps = 0},
        {.type = 3116, .args = {p, buyer}, .r = 2, .drawn = 3118, .person1 = p, .club1 = buyer},
        {.type = 3116, .args = {p, nobody}, .drawn = 3116, .person1 = p, .steps = 0},
        {.type = 541, .args = {p}, .r = 5, .drawn = 543, .person1 = p},
        {.type = 684, .args = {p}, .r = 1, .drawn = 685, .person1 = p},
        {.type = 3104, .args = {seller}, .result = 3},
        {.type = 787, .args = {seller}, .r = 9, .drawn = 791, .club1 = seller},
        {.type = 787, .args = {p}, .result = 4},
        {.type = 1702, .args = {}, .r = 4, .drawn = 1703},
        {.type = 292, .args = {}, .r = 2, .drawn = 294},
        // Medicals.
        {.type = 662, .args = {p}, .r = 3, .drawn = 665, .person1 = p},
        {.type = 785, .args = {seller, p}, .r = 1, .drawn = 786, .person1 = p, .club1 = seller},
        {.type = 785, .args = {seller, seller}, .result = 3, .club1 = seller},
        {.type = 785, .args = {p, p}, .result = 4},
        // Loans.
        {.type = 773, .args = {p, buyer}, .status = 64, .r = 30, .drawn = 781, .person1 = p, .club1 = buyer},
        {.type = 773, .args = {p, buyer}, .status = 8 | 64, .r = 1, .drawn = 776, .person1 = p, .club1 = buyer},
        {.type = 763, .args = {p, buyer}, .status = 128, .r = 1, .drawn = 770, .person1 = p, .club1 = buyer},
        {.type = 763, .args = {p, buyer}, .status = 32, .r = 30, .drawn = 771, .person1 = p, .club1 = buyer},
        {.type = 763, .args = {p, buyer}, .status = 1, .r = 1, .drawn = 764, .person1 = p, .club1 = buyer},
        {.type = 783, .args = {p, buyer}, .r = 1, .drawn = 784, .person1 = p, .club1 = buyer},
        {.type = 393, .args = {p, buyer}, .status = 16 | 32, .r = 2, .drawn = 392, .person1 = p, .club1 = buyer},
        {.type = 393, .args = {p, buyer}, .status = 32, .r = 30, .drawn = 387, .person1 = p, .club1 = buyer},
        {.type = 402, .args = {buyer}, .r = 6, .drawn = 403, .club1 = buyer},
        // Notices; 384 draws before it checks.
        {.type = 1221, .args = {seller}, .r = 1, .drawn = 1222, .club1 = seller},
        {.type = 384, .args = {seller}, .r = 5, .drawn = 386, .club1 = seller},
        {.type = 384, .args = {p}, .result = 4, .steps = 1},
        {.type = 396, .args = {p}, .r = 30, .drawn = 396, .person1 = p},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " status " + std::to_string(c.status) + " r " + std::to_string(c.r));
        // Must come before the call, since the handler reads the player's status while it chooses
        // the wording.
        Set_Status(c.status);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // A row can override the usual count: 558 for the player without a club is accepted with
        // no draw, and 384 is refused after one.
        EXPECT_EQ(outcome.steps, c.steps >= 0 ? c.steps : (c.result == 0 ? 1 : 0));
        // Checked for refusals too, because handlers fill slots as they go. 3066 with a player in
        // place of the offer fails with 1, yet the player and the club are already written.
        EXPECT_EQ(Tokens().players[0], c.person1);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().clubs[1], c.club2);
    }
}

// Goes through the transfer list instead of calling the handler directly, so it also tests that
// the arguments the list passes are ones the handler accepts.
TEST_F(TransferHandlers, TheReminderOfABidReachesTheInboxWithItsOffer) {
    // The offer's flag picks the message: without it the reminder is 3088, with it 3092.
    for (const auto& [type, flags] : {std::pair{3088, uint8_t{0}}, std::pair{3092, cKT_TransOffer::OFFER_REMINDER_3092}}) {
        SCOPED_TRACE(type);
        // Drops the offers from SetUp and from the previous pass. PLAYER had two there, and
        // Remind_User is told the player but not which offer.
        KT_TransferList().Reset();
        cKT_TransOffer* offer = Offer(PLAYER, Club_ID(SELLER), Club_ID(BUYER), flags);
        ASSERT_NE(offer, nullptr);
        KT_TransferList().Remind_User(Player_ID(PLAYER));
        // Searches by type and offer id together, so a reminder that carried some other value
        // would not count.
        EXPECT_NE(inbox.Find_Message_By_Value(type, offer->offer_id.GetValue()), cKT_Informer_Queries::NOT_FOUND)
            << "the handler takes the player and the club the reminder names";
        EXPECT_EQ(offer->state, cKT_TransOffer::STATE_AWAITING_USER);
    }
}

TEST_F(TransferHandlers, StadiumAndAmountComeFromTheClubAndTheArgument) {
    // The stadium belongs to the club in the arguments, whichever side of the deal it is on: the
    // seller's here and the buyer's for 592 below.
    EXPECT_EQ(Call(3088, {Player_ID(PLAYER), Club_ID(SELLER), cID::FromValue(400'000)}).result, 0);
    EXPECT_EQ(Tokens().stadium, Stadium_ID(SELLER));
    EXPECT_EQ(Tokens().money, 400'000) << "the bid's fee";
    EXPECT_EQ(Call(592, {Player_ID(PLAYER), Club_ID(BUYER)}).result, 0);
    EXPECT_EQ(Tokens().stadium, Stadium_ID(BUYER));
    // 0xFFFFFFF6 is 10 less than 2 to the 32nd, so the same bits read as a signed number are -10.
    EXPECT_EQ(Call(3242, {Player_ID(PLAYER), Club_ID(SELLER), cID::FromValue(0xFFFFFFF6u)}).result, 0);
    EXPECT_EQ(Tokens().money, -10) << "the amount's 32 bits unchanged";
    // Follows the call that left -10, so 0 also shows that the old amount isn't kept.
    EXPECT_EQ(Call(3242, {Player_ID(PLAYER), Club_ID(SELLER)}).result, 0);
    EXPECT_EQ(Tokens().money, 0) << "an amount beyond the count given reads 0";
}

TEST_F(TransferHandlers, AStartedLoanIsWordedByItsPeriodAndAnUnknownPeriodMakesNoMessage) {
    cKT_Player& loaned = Add_Player(*core().clubs.Get(SELLER), LOANED, 60);
    // From here the player has two clubs, the seller that holds his contract and the buyer where
    // he plays, and the message must keep them apart.
    loaned.Set_Loan_Club(BUYER);
    cKT_LoanOffer record;
    record.player = Player_ID(LOANED);
    record.borrowing_club = Club_ID(BUYER);
    record.lending_club = Club_ID(SELLER);
    ASSERT_EQ(KT_LoanList().AddLoanOffer(record), 1);
    // Refers to the entry in the list, not to the local record, so the period and status set in
    // the loop are what the handler finds.
    cKT_LoanOffer& loan = *KT_LoanList().Find(Player_ID(LOANED), Club_ID(BUYER));
    struct Case {
        int32_t period;
        int32_t status;
        int32_t r;
        int32_t result;
        int32_t drawn;
        int32_t steps;
    };
    // Each period has two wordings starting at 209 + 2 * period; an odd draw takes the first and
    // an even one the second. Period 1 with draw 2 gives 209 + 2 + 1 = 212, and with draw 3 it
    // gives 211.
    const Case cases[] = {
        {0, 13, 30, 0, 210, 1}, {0, 13, 1, 0, 209, 1}, {1, 13, 2, 0, 212, 1}, {1, 13, 3, 0, 211, 1},
        {2, 13, 4, 0, 214, 1}, {2, 13, 5, 0, 213, 1},
        {3, 13, 30, 0, 0, 1},   // accepted without a template: no message, but the draw is spent
        {0, 12, 30, 1, 0, 0},   // not running yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " status " + std::to_string(c.status) + " r " + std::to_string(c.r));
        loan.period = c.period;
        loan.status = c.status;
        const Outcome outcome = Call(209, {Player_ID(LOANED)}, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(outcome.steps, c.steps);
        // Follows the result and not the wording: period 3 draws no template but still fills the
        // slots, while a loan that isn't running leaves them all empty.
        const bool written = c.result == 0;
        EXPECT_EQ(Tokens().players[0], written ? Player_ID(LOANED) : cID());
        EXPECT_EQ(Tokens().clubs[0], written ? Club_ID(BUYER) : cID()) << "the club he plays for";
        EXPECT_EQ(Tokens().clubs[1], written ? Club_ID(SELLER) : cID()) << "the club holding his contract";
        EXPECT_EQ(Tokens().manager, written ? Manager_ID(BUYER) : cID());
    }
    // The last row left status 12, which would be refused. Status 13 is needed here so that the
    // handler accepts and the missing template alone stops the message.
    loan.period = 3;
    loan.status = 13;
    const size_t before = static_cast<size_t>(inbox.GetLines().GetUsed());
    const cID argument = Player_ID(LOANED);
    // Accepted by the handler, yet nothing is added: the caller gets null and the number of lines
    // stays the same.
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 209, &argument, 1), nullptr);
    EXPECT_EQ(static_cast<size_t>(inbox.GetLines().GetUsed()), before);
    // PLAYER has offers but was never lent, so there is no loan to word.
    EXPECT_EQ(Call(209, {Player_ID(PLAYER)}).result, 1) << "no loan record";
}

// Type 225 has one wording, so draws 1 and 30 both give 225, but a draw is spent all the same.
TEST_F(TransferHandlers, TakenOffTheListNamesTheUserOrTheClubsManagerAndAlwaysDraws) {
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    ASSERT_EQ(core().managers.Create_Item(SELLER), SELLER);
    // 42 differs from the club's index 2, so the check below can tell an id read from the
    // managers' entry from one built out of the club's number.
    core().managers.Get_Manager(SELLER)->Set_ID(Manager_ID(42));
    Outcome outcome = Call(225, {Player_ID(PLAYER)}, 1);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 225);
    EXPECT_EQ(outcome.steps, 1);
    EXPECT_EQ(Tokens().manager, Manager_ID(42)) << "the managers' entry at the club's index";
    EXPECT_EQ(Tokens().clubs[0], Club_ID(SELLER));
    EXPECT_EQ(Call(225, {Player_ID(PLAYER)}, 30).drawn, 225) << "a second call still makes one";

    // The managers' entry with 42 is still there, so the user's id in the slot shows that a user
    // at the club goes before it.
    Make_User(SELLER);
    outcome = Call(225, {Player_ID(PLAYER)}, 30);
    EXPECT_EQ(outcome.drawn, 225);
    EXPECT_EQ(Tokens().manager, User_ID(1));

    // The two refusals differ: a player without a club gives 1 with his slot already filled, while
    // an argument that is no player gives 3.
    EXPECT_EQ(Call(225, {Player_ID(FREE_PLAYER)}).result, 1);
    EXPECT_EQ(Tokens().players[0], Player_ID(FREE_PLAYER)) << "written before the club was found wanting";
    EXPECT_EQ(Call(225, {Club_ID(SELLER)}).result, 3);
    // Undoes the Create and Create_Item above, so that the entry made here isn't left in the
    // shared core.
    core().managers.Clear();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
