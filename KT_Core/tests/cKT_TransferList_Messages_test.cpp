/** @file cKT_TransferList_Messages_test.cpp The day stage's transfer messages reach the inbox through their own handlers. */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KT_HandlerWorld.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace handler_test;
using Bid_Offer = cKT_TransOffer;

// Indexes start above 0 because a Case row uses 0 to say that a slot stays empty or unchecked.
constexpr uint16_t SELLER = 2, BUYER = 3, USER = 4;
constexpr uint16_t PLAYER = 1, USERS_PLAYER = 20;
constexpr int32_t WORTH = 1000000;

// What a handler made of one post: its answer and the slots it filled.
struct Made {
    int32_t type = 0;
    int32_t result = -1;
    cID person1, club1, club2;
};

// One log serves all instances of Recorded. SetUp clears it, so a test sees just the posts of its
// own deal.
std::vector<Made>& Made_Log() {
    static std::vector<Made> log;
    return log;
}
// Holds the displaced handlers, indexed by message type. Record_Types fills it, Recorded calls
// through it and Restore_Types reads it back.
std::array<KT_MessageHandlerFunction, cKT_InformerSystem::TYPE_COUNT>& Real_Handlers() {
    static std::array<KT_MessageHandlerFunction, cKT_InformerSystem::TYPE_COUNT> handlers{};
    return handlers;
}

// The real handler, its answer and slots noted.
template <int32_t TYPE>
int32_t Recorded(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The real handler runs first because the text context is read afterwards for the slots it
    // filled. Its result is passed on unchanged, so the caller sees the same answer as without the
    // recorder.
    const int32_t result = Real_Handlers()[TYPE](args, out);
    const cKT_Text_Context& tokens = KT_Text_Context();
    Made_Log().push_back({TYPE, result, tokens.players[0], tokens.clubs[0], tokens.clubs[1]});
    return result;
}

// The types the day stage posts with arguments its handlers check.
using Recorded_Types = std::integer_sequence<int32_t, 231, 266, 376, 536, 558, 572, 592, 662, 670, 684, 785, 3049, 3066, 3095, 3104, 3116>;

// For each type the comma operator saves the current handler before putting Recorded in its place.
// The other way round, or a second call without Restore_Types between, would save Recorded itself,
// which would then call itself without end.
template <int32_t... TYPES>
void Record_Types(std::integer_sequence<int32_t, TYPES...> /*types*/) {
    ((Real_Handlers()[TYPES] = cKT_InformerSystem::Get_Handler(TYPES), cKT_InformerSystem::Set_Handler(TYPES, Recorded<TYPES>)),
     ...);
}
template <int32_t... TYPES>
void Restore_Types(std::integer_sequence<int32_t, TYPES...> /*types*/) {
    (cKT_InformerSystem::Set_Handler(TYPES, Real_Handlers()[TYPES]), ...);
}

// Declared ahead so that Case can name the fixture in its function pointer.
class TransferMessages;

// A deal set up to post one message; the slots its handler must fill (0 for a club index left unchecked).
struct Case {
    const char* name;
    // Puts the world in the state the row needs and returns the offer to process. The lambdas
    // capture nothing, so they convert to this plain pointer; a null return fails the test before
    // anything is processed.
    Bid_Offer* (*set_up)(TransferMessages&);
    int32_t type;
    uint16_t person1, club1, club2;
};

// One seller, one rival buyer and the user's club, with the recorders wrapped around the real
// handlers. A row's set_up changes this common start through the public helpers, then the single
// test body processes the offer it returns.
class TransferMessages : public HandlerWorld, public ::testing::WithParamInterface<Case> {
public:
    void SetUp() override {
        HandlerWorld::SetUp();
        Managed_Club(SELLER).balance = 10 * WORTH;
        Managed_Club(BUYER).balance = 10 * WORTH;
        Managed_Club(USER);
        for (uint16_t c : {SELLER, BUYER, USER}) Club(c).flags |= cKT_Club::FLAG_PLUGGED_IN;
        Make_User(USER);
        cKT_Accounts& accounts = User().accounts;
        accounts.club = Club_ID(USER);
        accounts.current_balance = 10 * WORTH;
        Add_Player(Club(SELLER), PLAYER, 80).Set_Value_Cache(WORTH);
        // Players 20 to 37, so USERS_PLAYER is the first of 18 and PLAYER, number 1, stays outside
        // the user's club.
        for (uint16_t p = USERS_PLAYER; p < USERS_PLAYER + 18; ++p) Add_Player(Club(USER), p, 60).Set_Value_Cache(WORTH);
        core().clock.now = 40u * 525600u;
        core().clock.flags |= KT_CLOCK_NEW_DAY;
        Record_Types(Recorded_Types{});
        // Cleared last, so nothing noted during the set-up can be taken for the deal's message.
        Made_Log().clear();
    }
    void TearDown() override {
        // The handler table is reached through static calls and outlives the fixture, so the real
        // handlers go back before the world is taken down.
        Restore_Types(Recorded_Types{});
        HandlerWorld::TearDown();
    }
    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    cKT_User& User() { return *core().users.current_user; }
    Bid_Offer* Bid(uint16_t player, uint16_t club, int32_t state) {
        Bid_Offer offer(Player_ID(player), Club_ID(club));
        offer.state = state;
        offer.stamp = core().clock.now;
        offer.fee = WORTH;
        offer.upfront_percent = 100;
        offer.salary = 5000;
        offer.contract_years = 2;
        if (KT_TransferList().AddTransOffer(&offer) != 1) return nullptr;
        // The local offer ends with this call, so the list is asked for its own entry. Later
        // changes by a row, such as setting a flag, then reach the offer that is processed.
        return KT_TransferList().Find_Offer(Player_ID(player), Club_ID(club));
    }
    bool In_Inbox(int32_t type) const {
        // Inbox lines count from 1 up to and including ITEM_COUNT, and an empty line gives null.
        for (int32_t line = 1; line <= cKT_InformerSystem::ITEM_COUNT; ++line) {
            const cKT_IMBase* message = inbox.Get_Message(line);
            if (message != nullptr && message->Type == type) return true;
        }
        return false;
    }
};

// Two rows may share one set-up: a completed signing by the user's club posts both 684 and 536,
// and each row looks for its own type.
const Case CASES[] = {
    {"ShortlistingUserHearsOfABid",
     [](TransferMessages& w) {
         w.User().Add_To_Shortlist(Player_ID(PLAYER));
         Game_Random_Seed = Seed_Before(5);  // not the draw that names the player's own club
         return w.Bid(PLAYER, BUYER, Bid_Offer::STATE_NEW);
     },
     670, PLAYER, BUYER, 0},
    {"UsersBidMeetsTalksElsewhere",
     [](TransferMessages& w) {
         // The rival's bid is already at the medical when the user's new bid comes. The user's bid
         // is the one processed, yet club1 must name the rival.
         w.Bid(PLAYER, BUYER, Bid_Offer::STATE_MEDICAL);
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_NEW);
     },
     376, PLAYER, BUYER, 0},
    {"UsersBidForAPlayerSoldNotLongAgo",
     [](TransferMessages& w) {
         w.Player(PLAYER).Set_Months_Since_Move(3);
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_TO_SELLER);
     },
     3104, PLAYER, 0, 0},
    {"SellersDemands", [](TransferMessages& w) { return w.Bid(PLAYER, USER, Bid_Offer::STATE_TO_SELLER); }, 3095, PLAYER, 0, 0},
    {"PlayerWillNotTalkToTheUser",
     [](TransferMessages& w) {
         w.Player(PLAYER).Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_0x2000);  // no interest at all
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_PLAYER_TALKS);
     },
     3066, PLAYER, SELLER, 0},
    {"PlayersTermsToTheUser",
     [](TransferMessages& w) {
         w.Club(USER).rating = 99;  // a club he looks up to
         Game_Random_Seed = Seed_Before(100);  // the interest draw is 0
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_PLAYER_TALKS);
     },
     3049, PLAYER, SELLER, USER},
    {"NoBidForTheUsersPlayerAgreed",
     [](TransferMessages& w) { return w.Bid(USERS_PLAYER, BUYER, Bid_Offer::STATE_AGREED_WAITING); }, 572, 0, BUYER, USER},
    {"UsersSigningPassesTheMedical", [](TransferMessages& w) { return w.Bid(PLAYER, USER, Bid_Offer::STATE_MEDICAL); }, 662,
     PLAYER, 0, 0},
    {"UsersSigningIsInjuredAtTheMedical",
     [](TransferMessages& w) {
         w.Player(PLAYER).Get_Injury().remaining = 10000.0f;
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_MEDICAL);
     },
     266, PLAYER, SELLER, 0},
    {"UsersPlayerFailsAnotherClubsMedical",
     [](TransferMessages& w) {
         w.Player(USERS_PLAYER).Get_Injury().remaining = 10000.0f;
         return w.Bid(USERS_PLAYER, BUYER, Bid_Offer::STATE_MEDICAL);
     },
     785, USERS_PLAYER, BUYER, 0},
    {"UsersSquadIsFull",
     [](TransferMessages& w) {
         cKT_Club& club = w.Club(USER);
         // Numbers from 100 up stay clear of player 1 and players 20 to 37. The loop goes by squad
         // size, so it ends at 40 whatever the squad held before.
         for (uint16_t n = 100; club.staff.squad.size() < 40; ++n) club.staff.squad.push_back(Player_ID(n));
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_NEW);
     },
     558, PLAYER, SELLER, 0},
    {"UserCannotPay",
     [](TransferMessages& w) {
         // Empties the user's accounts, which SetUp filled with ten times the fee.
         w.User().accounts.current_balance = 0;
         return w.Bid(PLAYER, USER, Bid_Offer::STATE_USER_COMPLETION);
     },
     3116, PLAYER, SELLER, 0},
    {"UsersPlayerIsSold", [](TransferMessages& w) { return w.Bid(USERS_PLAYER, BUYER, Bid_Offer::STATE_COMPLETION); }, 592,
     USERS_PLAYER, BUYER, 0},
    {"TopSigningJoinsTheUsersClub", [](TransferMessages& w) { return w.Bid(PLAYER, USER, Bid_Offer::STATE_COMPLETION); }, 684,
     PLAYER, 0, 0},
    {"TopSigningsContractAnswered", [](TransferMessages& w) { return w.Bid(PLAYER, USER, Bid_Offer::STATE_COMPLETION); }, 536,
     PLAYER, USER, 0},
    {"ApproachEndsInAMove",
     [](TransferMessages& w) {
         Bid_Offer* offer = w.Bid(PLAYER, BUYER, Bid_Offer::STATE_COMPLETION);
         offer->offer_flags |= Bid_Offer::OFFER_APPROACH;
         return offer;
     },
     231, PLAYER, BUYER, BUYER},
    {"UserHearsHisBidLostToAMove",
     [](TransferMessages& w) {
         // The user's bid just stands in the list; the rival's completed deal is the one
         // processed. The message to the user must therefore come from another club's move.
         w.Bid(PLAYER, USER, Bid_Offer::STATE_TO_SELLER);
         return w.Bid(PLAYER, BUYER, Bid_Offer::STATE_COMPLETION);
     },
     376, PLAYER, BUYER, 0},
};

// Makes a failing row print its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

cID Club_Or_None(uint16_t index) { return index != 0 ? Club_ID(index) : cID(); }

TEST_P(TransferMessages, IsTakenByItsHandlerWithTheRightSlots) {
    const Case& c = GetParam();
    Bid_Offer* offer = c.set_up(*this);
    ASSERT_NE(offer, nullptr);
    KT_TransferList().Process_Offer_Now(offer->offer_id);
    const Made* made = nullptr;
    // Keeps the last post of the wanted type; posts of other types by the same deal are passed
    // over.
    for (const Made& m : Made_Log())
        if (m.type == c.type) made = &m;
    ASSERT_NE(made, nullptr) << "posted";
    EXPECT_EQ(made->result, 0) << "taken, not refused";
    // Checked apart from the handler's answer, since a message can be taken and still not be found
    // on an inbox line.
    EXPECT_TRUE(In_Inbox(c.type));
    EXPECT_EQ(made->person1, c.person1 != 0 ? Player_ID(c.person1) : cID());
    // An index of 0 here demands an empty slot, as it does for person1. Just club2 is skipped when
    // its index is 0.
    EXPECT_EQ(made->club1, Club_Or_None(c.club1));
    if (c.club2 != 0) {
        EXPECT_EQ(made->club2, Club_ID(c.club2));
    }
}

// The row's name becomes the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(DayStage, TransferMessages, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
