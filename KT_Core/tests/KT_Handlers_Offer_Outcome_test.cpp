/** @file KT_Handlers_Offer_Outcome_test.cpp How offers and loans end: their messages, the offers they close and the actions of 266 and 399. */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_HandlerLeagueWorld.h"
#include "KT_Handlers_Offer_Outcome.h"
#include "KT_InformerFake.h"
#include "KT_LuaFolder.h"
#include "TextFixtures.h"
#include "cBPC_MSA.h"
#include "cESYS_MemoryRegistry.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Deals.h"
#include "cKT_Player.h"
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
using handler_test::Outcome;

// The tables mix these names with plain numbers: Club_ID(12) in the first test is BUYER, while
// club 13 is a third club, used as another buyer and as the user's club in the random run.
constexpr uint16_t SELLER = 11;
constexpr uint16_t BUYER = 12;
// The empty id that a text slot must hold when a message names nobody there, or when it is refused
// before that slot is filled.
const cID NONE;

cID Country(uint16_t index) { return cID(KTCORE_TYPEID_Country, index); }

// Loans by id.
class cLoans : public cKT_Informer_Deals {
public:
    // Copies the record out, so a handler cannot change the loan through what it gets and has to
    // go through Set_Loan_Status. An unknown id returns false and leaves out as it was.
    bool Find_Loan(cID loan, cKT_Informer_Loan* out) override {
        const auto it = loans.find(loan.GetValue());
        if (it == loans.end()) return false;
        *out = it->second;
        return true;
    }
    // Status and stamp change together or not at all: an unknown loan and a refusal both return
    // false before either is written, so a test can tell a refused change by the old status.
    bool Set_Loan_Status(cID loan, int32_t status, KT_GameTime now) override {
        const auto it = loans.find(loan.GetValue());
        if (it == loans.end() || refuse_changes) return false;
        it->second.status = status;
        it->second.stamp = now;
        return true;
    }
    std::map<uint32_t, cKT_Informer_Loan> loans;
    bool refuse_changes = false;  // as the deals refuse a running or ended loan
};

class OfferOutcome : public handler_test::LeagueHandlerWorld {
protected:
    // The base world comes first because the clubs and players filled in here belong to it. The
    // transfer list is shared by the whole program, so it is emptied before any test adds an
    // offer.
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        KT_TransferList().Reset();
        KT_Set_Informer_Queries(&posts);
        KT_Set_Informer_Deals(&deals);
        // A manager and a ground are what several messages need before they will draw. Both carry
        // the club's own index, so the expected values are simply Manager_ID(SELLER) and stadium
        // SELLER, and a test provokes a refusal by taking one away.
        for (uint16_t club : clubs) {
            Club(club).staff.manager = Manager_ID(club);
            Club(club).stadium = cID(KTCORE_TYPEID_Stadium, club);
        }
        Add_Player(Club(SELLER), 1, 60);
        // Ratings 85 and 84 lie on the two sides of the limit for the wording of a top player, and
        // player 1 at 60 is far below it.
        Add_Player(Club(SELLER), 2, 85);
        Add_Player(Club(SELLER), 3, 84);
        cKT_Informer_Loan loan;
        // Loan 9 is the one loan the tests look up. Its status 13 differs from the 2 that the
        // actions write, so a change shows.
        loan.loan = cID(KTCORE_TYPEID_LoanOffer, 9);
        loan.player = Player_ID(1);
        loan.lending_club = Club_ID(SELLER);
        loan.borrowing_club = Club_ID(BUYER);
        loan.status = 13;
        deals.loans[loan.loan.GetValue()] = loan;
    }
    // The informer pointers are set back to null here because posts and deals are members of the
    // fixture and die with it. The name table, the transfer list and the current user also outlive
    // a test and would leak into the next one.
    void TearDown() override {
        KT_TransferList().Reset();
        KT_Set_Informer_Deals(nullptr);
        KT_Set_Informer_Queries(nullptr);
        core().users.current_user = nullptr;
        BPC_MSA_Clubs().Clear();
        LeagueHandlerWorld::TearDown();
    }
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // Adds an offer from SELLER and returns the list's own record, found again by player and
    // buyer; the local one is gone on return, and the handlers work on the list. The checks are
    // EXPECT because ASSERT can only leave a void function. State 5 is the starting value that
    // later checks compare with.
    cKT_TransOffer& Offer(uint16_t player, cID buyer = Club_ID(BUYER)) {
        cKT_TransOffer offer(Player_ID(player), buyer);
        offer.selling_club = Club_ID(SELLER);
        offer.state = 5;
        offer.fee = 2'500'000;
        offer.salary = 12'000;
        offer.contract_years = 3;
        EXPECT_EQ(KT_TransferList().AddTransOffer(&offer), 1);
        cKT_TransOffer* added = KT_TransferList().Find_Offer(Player_ID(player), buyer);
        EXPECT_NE(added, nullptr);
        return *added;
    }
    // The clubs' countries in the clubs' name table.
    void Countries(const std::map<uint16_t, uint16_t>& by_club) {
        // Each row has fourteen columns, all zero but column 4, which holds the country index. The
        // text and offset files are written before Load is given the path of the table itself.
        std::vector<fixtures::Record> rows;
        for (const auto& [club, country] : by_club) {
            std::vector<uint32_t> columns(14, 0u);
            columns[4] = country;
            rows.push_back({club, columns});
        }
        const auto [text, offsets] = fixtures::StringTable({"(none)"});
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        // A failing ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, rows)).c_str()), BPC_ERR_OK);
    }
    // Sets both marks of a user's club: the flag on the club and a current user who holds that
    // club's id. A test that wants the club back with the computer can clear the flag afterwards.
    void User_At(uint16_t club) {
        Club(club).flags |= cKT_Club::FLAG_USER_CLUB;
        ASSERT_EQ(core().users.Create_Item(1), 1);
        cKT_User* user = core().users.Item_At(1);
        user->Set_User_ID(User_ID(1));
        user->Set_Club_ID(Club_ID(club));
        core().users.current_user = user;
    }
    // The text context is shared and reflects the latest call, so it has to be read before the
    // next message is created.
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }

    informer_test::cRecordingInformer posts;
    cLoans deals;
};

// In each row r is the number the first draw is to give, drawn is the template chosen and steps is
// how many numbers were drawn. A refusal shows as drawn 0 and steps 0.
TEST_F(OfferOutcome, PlayerAndClubMessagesByTable) {
    // Status 128 is what makes message 3110 take the loan list wording, 3108, for player 2; player
    // 1 without it gets 3111 from the same draw.
    Player(2).Set_Transfer_Status_Word(128);
    const cID p1 = Player_ID(1), c12 = Club_ID(12);
    struct Case {
        std::string name;
        int32_t type;
        std::vector<cID> args;
        int32_t r;
        int32_t result;
        int32_t drawn;
        int32_t steps;
        cID person1;
        cID club1;
        int32_t money;
    };
    // The refused rows fix the order of the checks. In 364 the second argument is a player, yet it
    // stands in the club slot beside code 4, so slots are filled before the club is tested. In 367
    // the first argument is no player, and code 3 comes while the club slot is still empty.
    const std::vector<Case> cases = {
        {"loan completed", 358, {p1, c12}, 5, 0, 360, 1, p1, c12, 0},
        {"loan completed, no club", 364, {p1, Player_ID(2)}, 5, 4, 0, 0, p1, Player_ID(2), 0},
        {"loan completed, no player", 367, {c12, c12}, 5, 3, 0, 0, c12, NONE, 0},
        {"one argument", 370, {p1, cID::FromValue(99)}, 4, 0, 371, 1, p1, NONE, 0},
        {"script", 257, {p1}, 3, 0, 257, 1, p1, NONE, 0},
        {"the count given is the limit", 569, {p1}, 3, 4, 0, 0, p1, NONE, 0},
        {"chairman accepted", 569, {p1, c12}, 7, 0, 570, 1, p1, c12, 0},
        {"bid on a user's player", 3092, {p1, c12, cID::FromValue(250'000)}, 8, 0, 3094, 1, p1, c12, 250'000},
        {"bid on a user's player names its club", 3092, {p1}, 8, 4, 0, 0, p1, NONE, 0},
        {"loan answer, normal", 3110, {p1, c12}, 4, 0, 3111, 1, p1, c12, 0},
        {"loan answer, on the loan list", 3110, {Player_ID(2), c12}, 4, 0, 3108, 1, Player_ID(2), c12, 0},
        {"sought, one draw in five names his club", 670, {p1, c12}, 9, 0, 674, 1, p1, Club_ID(SELLER), 0},
        {"sought, the usual wording takes a second draw", 670, {p1, c12}, 8, 0, -1, 2, p1, c12, 0},
        {"board money", 3119, {cID::FromValue(750'000)}, 3, 0, 3120, 1, NONE, NONE, 750'000},
        {"no board money", 3121, {cID::FromValue(750'000)}, 4, 0, 3121, 1, NONE, NONE, 0},
    };
    // The calls share one world and one text context. Rows that expect NONE or 0 follow rows that
    // filled the same slot, so they also show that nothing is carried over from the call before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        // A drawn of -1 marks the row whose template comes from a second draw, which r does not
        // fix. 9 % 5 is 4 and names the player's club with 674; 8 % 5 is 3, so a further draw
        // picks one of 670 to 673.
        if (c.drawn >= 0) {
            EXPECT_EQ(outcome.drawn, c.drawn);
        } else {
            EXPECT_GE(outcome.drawn, 670);
            EXPECT_LE(outcome.drawn, 673);
        }
        EXPECT_EQ(outcome.steps, c.steps);
        EXPECT_EQ(Tokens().players[0], c.person1);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().money, c.money);
    }
    // This comes last because it takes player 1 out of his club for the rest of the test. The same
    // draw of 9 that gave 674 above now has no club to name and is refused with 1.
    Player(1).Set_Club_ID(cID());
    const Outcome outcome = Call(670, {p1, c12}, 9);
    EXPECT_EQ(outcome.result, 1) << "his own club is none";
    EXPECT_EQ(outcome.drawn, 0);
}

// Looks a record up by the id in the message and checks both clubs and the manager. An id that
// finds nothing gives 1 with all three slots empty.
TEST_F(OfferOutcome, OfferAndLoanLookupsByTable) {
    const cKT_TransOffer& offer = Offer(1);
    cKT_TransOffer& listed = Offer(2);
    // Two bits are set on purpose, to test which one wins: 8 comes before 16, so this offer closes
    // with 449.
    Player(2).Set_Transfer_Status_Word(8 | 16);
    cKT_TransOffer& bigger = Offer(3);
    // Again two bits: 16 comes before 32, so the wording is 443, that of a player who wants a
    // bigger club.
    Player(3).Set_Transfer_Status_Word(16 | 32);
    // A second offer for player 1, kept apart from the first by its empty buyer. Message 1740
    // refuses it with 4, after naming the seller, while 439 has a wording of its own for it, 1731.
    const cKT_TransOffer& free_agent = Offer(1, cID());
    const cID loan = cID(KTCORE_TYPEID_LoanOffer, 9);
    struct Case {
        std::string name;
        int32_t type;
        cID id;
        int32_t r;
        int32_t result;
        int32_t drawn;
        cID club1;
        cID club2;
        cID manager;
    };
    // The loan and the offers are separate records: giving 413 an offer's id finds no loan and
    // returns 1. Message 1737 names the seller alone, although the offer it reads has a buyer too.
    const std::vector<Case> cases = {
        {"withdrawn", 1705, offer.offer_id, 4, 0, 1706, Club_ID(SELLER), Club_ID(BUYER), NONE},
        {"withdrawn, no offer", 1705, cID(KTCORE_TYPEID_TransOffer, 77), 4, 1, 0, NONE, NONE, NONE},
        {"rejected", 1740, offer.offer_id, 5, 0, 1741, Club_ID(SELLER), Club_ID(BUYER), NONE},
        {"rejected, no buyer", 1740, free_agent.offer_id, 5, 4, 0, Club_ID(SELLER), NONE, NONE},
        {"seller's word", 1737, offer.offer_id, 5, 0, 1739, Club_ID(SELLER), NONE, NONE},
        {"loan ended", 413, loan, 4, 0, 414, Club_ID(SELLER), Club_ID(BUYER), Manager_ID(SELLER)},
        {"loan ended, an offer id", 413, offer.offer_id, 4, 1, 0, NONE, NONE, NONE},
        {"closed, plain", 439, offer.offer_id, 4, 0, 440, Club_ID(SELLER), Club_ID(BUYER), Manager_ID(SELLER)},
        {"closed, listed by the club first", 439, listed.offer_id, 4, 0, 449, Club_ID(SELLER), Club_ID(BUYER),
         Manager_ID(SELLER)},
        {"closed, wants a bigger club", 439, bigger.offer_id, 4, 0, 443, Club_ID(SELLER), Club_ID(BUYER),
         Manager_ID(SELLER)},
        {"closed, no buyer", 439, free_agent.offer_id, 4, 0, 1731, Club_ID(SELLER), NONE, Manager_ID(SELLER)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Call(c.type, {c.id}, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().clubs[1], c.club2);
        EXPECT_EQ(Tokens().manager, c.manager);
    }
    // Done after the table, since its 439 rows need the ground. The same offer drew 440 there, so
    // the missing stadium is the single cause of this refusal.
    Club(SELLER).stadium = cID();
    EXPECT_EQ(Call(439, {offer.offer_id}).result, 1) << "the seller has no ground";
}

// Message 561 takes either an offer's id or a loan's. For an offer, the transfer window decides
// whose league is named; the club slot holds the buyer or borrower in both cases.
TEST_F(OfferOutcome, TheVetoDeadlineFindsAnOfferOrALoanAndNamesALeague) {
    const cKT_TransOffer& offer = Offer(1);
    // The seller is moved to league 4 while the buyer stays in league 3, so the league number
    // tells which of the two clubs it was read from.
    Club(SELLER).competition = cID(KTCORE_TYPEID_League, 4);
    struct Case {
        std::string name;
        cID id;
        bool window_open;
        int32_t result;
        cID club1;
        int32_t league;
    };
    const Case cases[] = {
        {"offer, window shut: the buyer's league", offer.offer_id, false, 0, Club_ID(BUYER), 3},
        {"offer, window open: the seller's league", offer.offer_id, true, 0, Club_ID(BUYER), 4},
        {"loan: the borrower first", cID(KTCORE_TYPEID_LoanOffer, 9), false, 0, Club_ID(BUYER), 3},
        {"neither", cID(KTCORE_TYPEID_TransOffer, 55), false, 1, NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cKT_Clock& clock = core().clock;
        // An open window reaches 40 * 1440 = 57,600 clock units to either side of now; a shut one
        // has both ends at 0, which leaves now outside it.
        clock.june_first = c.window_open ? clock.now - 40 * 1440 : 0;
        clock.august_end = c.window_open ? clock.now + 40 * 1440 : 0;
        // A new capture for each row keeps the line logged for the id that matches nothing from
        // being counted for another row.
        DebugCapture capture;
        const Outcome outcome = Call(561, {c.id}, 7);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.result == 0 ? 563 : 0);
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().league_1, c.league);
        EXPECT_EQ(capture.Has("Process_Chairman_Reports - KT_RPT_VETO_DEADLINE_PASSED - can't find transfer offer"),
                  c.result != 0);
    }
    posts.calls.clear();
    // The same unknown id goes through the inbox itself here: a refusing handler leaves no message
    // behind, and the caller gets null.
    EXPECT_EQ(inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 561, &cases[3].id, 1), nullptr) << "nothing is created";
    // The offer is still found, but its buyer no longer answers to his id. That gives 9, which
    // keeps it apart from the 1 for an offer that is not there.
    Club(BUYER).id = cID();
    EXPECT_EQ(Call(561, {offer.offer_id}).result, 9) << "the buyer is not a club the game holds";
}

// The handler first settles the group of templates from the buyer, the countries, the player's
// nationality and his rating, and then draws one from that group. The table gives the whole group
// for each situation.
TEST_F(OfferOutcome, ACompletedTransferIsWordedByMoveAndRating) {
    // The cases depend on these ratings lying exactly at 85 and one below, so a change in how
    // ratings are worked out stops the test here and not in a puzzling wording.
    ASSERT_EQ(Player(2).Calc_Current_Rating(), 85);
    ASSERT_EQ(Player(3).Calc_Current_Rating(), 84);
    // The seller's country is 29. The move to 64 counts as the home group and the one to 40 as
    // abroad, unless the player's nationality is 29, which makes it domestic.
    Countries({{SELLER, 29}, {BUYER, 64}, {13, 40}});
    cKT_Fix* next = Fixture(Make_Packed_Time(5, 10, 2011), SELLER, 14, 0);
    ASSERT_NE(next, nullptr);
    struct Case {
        std::string name;
        uint16_t player;
        cID buyer;
        uint16_t nationality;
        bool fixture;
        std::vector<int32_t> list;
    };
    // A coming fixture of the seller adds one template to a group: 109 in the home group for a top
    // player, 48 in the domestic one. Without a buyer the nationality decides alone: 94 is home
    // group, 29 domestic, 50 and 40 abroad.
    const Case cases[] = {
        {"home group, top, with a fixture", 2, Club_ID(BUYER), 50, true, {109, 110}},
        {"home group, top, no fixture", 2, Club_ID(BUYER), 50, false, {110}},
        {"abroad by country but his own nation", 3, Club_ID(13), 29, true, {47, 48, 49, 50, 106, 107, 108}},
        {"domestic, no fixture", 3, Club_ID(13), 29, false, {47, 49, 50, 106, 107, 108}},
        {"abroad, top", 2, Club_ID(13), 50, true, {113, 114, 237, 238}},
        {"abroad", 3, Club_ID(13), 50, true, {111, 112, 235, 236}},
        {"no buyer, home group nation", 2, cID(), 94, true, {1688, 1689}},
        {"no buyer, domestic", 3, cID(), 29, true, {1684, 1685, 1686, 1687}},
        {"no buyer, abroad, top", 2, cID(), 50, true, {1694, 1695}},
        {"no buyer, abroad", 3, cID(), 40, true, {1690, 1691, 1692, 1693}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases use the same player and buyer, so the list is emptied to let Offer add and
        // find a new record each time.
        KT_TransferList().Reset();
        Player(c.player).Set_Nationality_ID(Country(c.nationality));
        cKT_TransOffer& offer = Offer(c.player, c.buyer);
        // Making club 13 the home side leaves the seller without a match. In the domestic case
        // club 13 is also the buyer and 48 is still missing, so the buyer's fixture does not
        // count.
        next->Set_Home_Index(c.fixture ? SELLER : 13);
        // Runs through as many consecutive draws as the group has templates, so each is expected
        // once. With six templates 700 % 6 is 4: the walk starts at 107, goes on to 108 and then
        // wraps round to 47.
        for (int32_t i = 0; i < static_cast<int32_t>(c.list.size()); ++i) {
            const Outcome outcome = Call(47, {offer.offer_id}, 700 + i);
            EXPECT_EQ(outcome.result, 0);
            EXPECT_EQ(outcome.drawn, c.list[static_cast<size_t>((700 + i) % static_cast<int32_t>(c.list.size()))]);
        }
        EXPECT_EQ(Tokens().clubs[0], Club_ID(SELLER));
        EXPECT_EQ(Tokens().clubs[1], c.buyer);
        EXPECT_EQ(Tokens().manager, Manager_ID(SELLER));
        EXPECT_EQ(Tokens().money, 2'500'000);
        EXPECT_EQ(Tokens().weekly_salary, 12'000);
        EXPECT_EQ(Tokens().numbers[0], 3);
        EXPECT_EQ(Tokens().country, Country(29));
        EXPECT_EQ(Tokens().stadium, cID(KTCORE_TYPEID_Stadium, SELLER));
        // Checked after the group's last draw. For the first case that is 701 % 2 = 1, template
        // 110, so the time is filled in even when 109 itself is not drawn. The domestic group with
        // a fixture ends on 108 and leaves the time at 0.
        EXPECT_EQ(Tokens().time, c.list[0] == 109 ? next->Get_Time() : 0);
    }
    KT_TransferList().Reset();
    // A manager slot that holds a coach's id counts as having no manager, and the message is
    // refused.
    Club(SELLER).staff.manager = cID(KTCORE_TYPEID_Coach, 1);
    EXPECT_EQ(Call(47, {Offer(1).offer_id}).result, 1);
}

// Follows the offer's record as well as the message: state, stamp, player and the messages tied to
// it. The three types differ in what they have already changed when they refuse.
TEST_F(OfferOutcome, EndingOffersCloseThemWhereTheyShould) {
    User_At(SELLER);
    struct Case {
        std::string name;
        int32_t type;
        int32_t r;
        bool buyer_is_club;
        cID seller_manager;
        int32_t result;
        int32_t drawn;
        bool freed;  // the slot given up (137)
    };
    // For 239 an even draw gives 240, told from the user's side, and an odd one 239. For 241 it is
    // the other way round: odd gives 241 and even 242.
    const Case cases[] = {
        {"fell through, the user's side", 239, 4, true, Manager_ID(SELLER), 0, 240, false},
        {"fell through, odd", 239, 5, true, Manager_ID(SELLER), 0, 239, false},
        {"fell through, odd, no manager", 239, 5, true, cID(), 1, 0, false},
        {"fell through, no buyer club", 239, 5, false, Manager_ID(SELLER), 1, 0, false},
        {"called off, odd", 241, 5, true, Manager_ID(SELLER), 0, 241, false},
        {"called off, even", 241, 4, true, Manager_ID(SELLER), 0, 242, false},
        {"called off, no manager", 241, 4, true, cID(), 5, 0, false},
        {"ended", 137, 5, true, Manager_ID(SELLER), 0, 139, true},
        {"ended, no buyer club", 137, 5, false, Manager_ID(SELLER), 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KT_TransferList().Reset();
        posts.lines.clear();
        Club(SELLER).staff.manager = c.seller_manager;
        // The cup has the same index as the buying club, so the refusal has to come from the kind
        // of id and not from a failed search.
        cKT_TransOffer& offer = Offer(1, c.buyer_is_club ? Club_ID(BUYER) : cID(KTCORE_TYPEID_Cup, BUYER));
        const cID id = offer.offer_id;
        // Plants a message that carries the offer's id in Extra_ID, the link by which ending an
        // offer finds the messages to remove.
        posts.Add_Message(cID(KTCORE_TYPEID_News, 1), 266, nullptr, 0)->Extra_ID = id.GetValue();
        // Moving the clock on lets a stamp written by this call be told from the untouched 0.
        core().clock.now += 1440;
        const Outcome outcome = Call(c.type, {id}, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // 239 closes the offer before its own checks, so the offer ends even when the message is
        // refused. 241 and 137 change it only if the message is created. 137 leaves the state at 5
        // and empties the player instead, which gives the slot up.
        const bool closes = c.type == 239 || c.result == 0;
        EXPECT_EQ(offer.state, closes && c.type != 137 ? cKT_TransOffer::STATE_CLOSED : 5);
        EXPECT_EQ(offer.stamp, closes ? core().clock.now : 0);
        if (c.type == 239) {
            EXPECT_EQ(offer.previous_state, 5) << "its state before the end";
        }
        EXPECT_EQ(offer.player, c.freed ? cID() : Player_ID(1));
        // The messages go only when the new one is created. A refused 239 therefore leaves a
        // closed offer with its old message still held.
        EXPECT_EQ(posts.Held(), c.result == 0 ? 0 : 1) << "its messages go with it";
    }
    // Repeats the first row with the manager in place but the user's flag gone: the even draw that
    // gave 240 is now refused with 1.
    Club(SELLER).staff.manager = Manager_ID(SELLER);
    Club(SELLER).flags &= ~cKT_Club::FLAG_USER_CLUB;
    KT_TransferList().Reset();
    EXPECT_EQ(Call(239, {Offer(1).offer_id}, 4).result, 1) << "an even draw needs the user as the seller's manager";
}

// Opening message 266 or 399 moves the record; accepting it moves the record and also posts 569
// from the selling or lending club's chairman. The actions find the record through the message's
// Extra_ID.
TEST_F(OfferOutcome, TheOfferAndLoanActionsMoveTheRecordAndPostTheChairmansAnswer) {
    cKT_TransOffer& offer = Offer(1);
    cKT_IMBase message;
    message.Extra_ID = offer.offer_id.GetValue();
    cKT_ISMessageTemplate* offer_template = inbox.Get_Template(266);
    ASSERT_NE(offer_template, nullptr);
    // The clock moves so that the stamp checked below can only come from the open action.
    core().clock.now += 60;
    EXPECT_EQ(cKT_ISMessageTemplate::Run_Open_Action(&message, offer_template), 0);
    EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_EQ(offer.previous_state, 5);
    EXPECT_EQ(offer.stamp, core().clock.now);
    EXPECT_TRUE(posts.calls.empty());

    // The open action has already closed the offer, so it is given a new state. A previous_state
    // of 6 afterwards shows that accepting recorded the change itself.
    offer.state = 6;
    EXPECT_EQ(cKT_ISMessageTemplate::Run_Accept_Action(&message, offer_template), 0);
    ASSERT_EQ(posts.Made(569).size(), 1u);
    const auto answer = posts.Made(569)[0];
    EXPECT_EQ(answer.source, cID(KTCORE_TYPEID_Chairman, SELLER));
    EXPECT_EQ(answer.args, (std::vector<cID>{Player_ID(1), Club_ID(BUYER)}));
    EXPECT_EQ(answer.message->Extra_ID, offer.offer_id.GetValue());
    EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_EQ(offer.previous_state, 6);

    cKT_ISMessageTemplate* loan_template = inbox.Get_Template(399);
    const cID loan = cID(KTCORE_TYPEID_LoanOffer, 9);
    message.Extra_ID = loan.GetValue();
    EXPECT_EQ(cKT_ISMessageTemplate::Run_Open_Action(&message, loan_template), 0);
    EXPECT_EQ(deals.loans[loan.GetValue()].status, 2);
    // Back to 13, since opening has already left the 2 that accepting must write as well.
    deals.loans[loan.GetValue()].status = 13;
    EXPECT_EQ(cKT_ISMessageTemplate::Run_Accept_Action(&message, loan_template), 0);
    EXPECT_EQ(deals.loans[loan.GetValue()].status, 2);
    ASSERT_EQ(posts.Made(569).size(), 2u);
    EXPECT_EQ(posts.Made(569)[1].message->Extra_ID, loan.GetValue());
    EXPECT_EQ(posts.Made(569)[1].source, cID(KTCORE_TYPEID_Chairman, SELLER));

    // Offer 70 does not exist, so both templates return 1 for both actions, and the count of 569
    // stays at two.
    message.Extra_ID = cID(KTCORE_TYPEID_TransOffer, 70).GetValue();
    for (cKT_ISMessageTemplate* action_template : {offer_template, loan_template}) {
        EXPECT_EQ(cKT_ISMessageTemplate::Run_Open_Action(&message, action_template), 1);
        EXPECT_EQ(cKT_ISMessageTemplate::Run_Accept_Action(&message, action_template), 1);
    }
    EXPECT_EQ(posts.Made(569).size(), 2u);
}

// Here the loan is found but its status may not change, unlike the unknown id in the test above.
// Both actions have to report the failure, and accepting must hold back the chairman's 569.
TEST_F(OfferOutcome, ALoanThatCannotMoveIsNeitherAcceptedNorAnswered) {
    const cID loan = cID(KTCORE_TYPEID_LoanOffer, 9);
    cKT_IMBase message;
    message.Extra_ID = loan.GetValue();
    cKT_ISMessageTemplate* loan_template = inbox.Get_Template(399);
    ASSERT_NE(loan_template, nullptr);
    deals.refuse_changes = true;
    EXPECT_EQ(cKT_ISMessageTemplate::Run_Open_Action(&message, loan_template), 1);
    EXPECT_EQ(cKT_ISMessageTemplate::Run_Accept_Action(&message, loan_template), 1);
    EXPECT_EQ(deals.loans[loan.GetValue()].status, 13);
    EXPECT_TRUE(posts.Made(569).empty()) << "the chairman answers only a loan that moved";
}

// The memory types registered as the scripts register them.
class BidMemories : public OfferOutcome {
protected:
    // Registers eight memory types, four situations by two events, under names such as
    // Club_Buy_Apps_Rej_Cancelled. The same names and ids go into the Lua table
    // gMemoryTable.player, so script and registry agree, and into types for the test.
    void SetUp() override {
        OfferOutcome::SetUp();
        lua.Start(folder);
        std::string script = "gMemoryTable = { player = {";
        for (const char* kind : {"Listed", "BiggerClub", "Apps", "Normal"}) {
            for (const char* what : {"Insulting_Offer", "Cancelled"}) {
                const std::string name = std::string("Club_Buy_") + kind + "_Rej_" + what;
                const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register(name.c_str(), ESYS_MEMVALUE_FLOAT, 100, 0);
                ASSERT_NE(reg, nullptr);
                types[name] = reg->id;
                script += " " + name + " = " + std::to_string(reg->id.GetValue()) + ",";
            }
        }
        // Closes both tables and runs the script. The comma after the last entry is allowed in a
        // Lua table.
        kt_test::LuaFolder::Run(script + " } }");
    }
    // The registry is shared by the program and would keep these names for the next test. Lua is
    // stopped before the base fixture takes down the folder it was started with.
    void TearDown() override {
        ESYS_MemoryRegistry().Clear();
        lua.Stop();
        OfferOutcome::TearDown();
    }
    kt_test::LuaFolder lua;
    std::map<std::string, cID> types;
};

// The status word picks the situation, and a memory of that same situation then picks a wording
// about the insult or the cancelled bid. Without one the plain wording is used.
TEST_F(BidMemories, ATurnedDownBidIsWordedByWhatThePlayerRemembers) {
    struct Case {
        std::string name;
        uint16_t status;
        const char* remembered;  // null: nothing
        int32_t r;
        int32_t drawn;
        bool flagged;
    };
    // Both 8 and 8192 count as listed, and 8 wins over 16. A player with status 32 who remembers a
    // bid made while he was listed gets the plain 3100, because the memory belongs to another
    // situation.
    const Case cases[] = {
        {"listed, a cancelled bid", 8, "Club_Buy_Listed_Rej_Cancelled", 3, 3147, true},
        {"listed by contract, an insult", 8192, "Club_Buy_Listed_Rej_Insulting_Offer", 2, 3144, true},
        {"listed, nothing", 8 | 16, nullptr, 3, 3099, false},
        {"bigger club, an insult", 16, "Club_Buy_BiggerClub_Rej_Insulting_Offer", 3, 3155, true},
        {"appearances, a cancelled bid", 32, "Club_Buy_Apps_Rej_Cancelled", 2, 3148, true},
        {"appearances, another pair's memory", 32, "Club_Buy_Listed_Rej_Cancelled", 2, 3100, false},
        {"normal, nothing", 1, nullptr, 5, 3097, false},
        {"normal, an insult", 0, "Club_Buy_Normal_Rej_Insulting_Offer", 5, 3143, true},
    };
    int32_t player = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new player, from 20 upwards, so that no memory from an earlier case can
        // change the wording.
        const uint16_t index = static_cast<uint16_t>(20 + player++);
        cKT_Player& p = Add_Player(Club(SELLER), index, 60);
        p.Set_Transfer_Status_Word(c.status);
        if (c.remembered != nullptr) p.Memory_AddFloat(types[c.remembered], 1.0f, -1.0f);
        const Outcome outcome = Call(3095, {Player_ID(index)}, c.r);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.drawn, c.drawn);
        const cKT_ISMessageTemplate* drawn = inbox.Get_Template(outcome.drawn);
        ASSERT_NE(drawn, nullptr);
        // The wordings that recall an earlier bid carry the flag; the plain ones, such as 3097,
        // 3099 and 3100, do not.
        EXPECT_EQ((drawn->Flags & KT_TEMPLATE_NO_OPEN_ACTION) != 0, c.flagged) << "skips the open action";
    }
}

}  // namespace

namespace {

// Every type of the three groups, over seeded random arguments: a known refusal code or a template, never both.
TEST_F(OfferOutcome, SeededRandomArgumentsGiveATemplateOrAKnownRefusal) {
    // One live offer and a user at club 13 let some of the random calls get past the lookups
    // instead of all ending in an early refusal.
    const cID offer = Offer(1).offer_id;
    User_At(13);
    const int32_t types[] = {34,   36,   199,  68,   69,   77,   78,   82,   84,   221,  544,  556,  1682, 612,
                             757,  736,  44,   3236, 3196, 3199, 626,  629,  632,  641,  644,  635,  638,  647,
                             3248, 3262, 3281, 3285, 892,  3276, 3287, 3290, 667,  1671, 687,  689,  704,  1197,
                             706,  1628, 1631, 957,  840,  973,  257,  358,  370,  569,  3110, 670,  1705, 1740,
                             1737, 413,  561,  439,  47,   239,  241,  137,  3095, 3119, 3121};
    // Real kinds are mixed with 0 and 0xFFFF, and the indexes below mix clubs, players and the
    // loan that exist with 77 and 0xFFFF, so ids of the right kind with nothing behind them come
    // up too.
    const uint16_t kinds[] = {0, KTCORE_TYPEID_Player, KTCORE_TYPEID_Club, KTCORE_TYPEID_League, KTCORE_TYPEID_Cup,
                              KTCORE_TYPEID_TransOffer, KTCORE_TYPEID_LoanOffer, KTCORE_TYPEID_Physio,
                              KTCORE_TYPEID_Fixture, KTCORE_TYPEID_Manager, 0xFFFF};
    const uint16_t indexes[] = {0, 1, 2, 9, 11, 12, 77, 0xFFFF};
    // The fixed seed makes the arguments the same on every run, so a type and round named in a
    // failure can be reproduced.
    int32_t seed = 20261214;
    for (int32_t type : types) {
        for (int32_t round = 0; round < 150; ++round) {
            std::vector<cID> args;
            const int32_t count = Random_Next_Seed(&seed) % 4;
            for (int32_t i = 0; i < count; ++i) {
                // One number decides the whole argument. For 100, 100 % 13 is 9, so an id is
                // built: 100 / 13 = 7 picks the physio kind, and 100 / 7 = 14, 14 % 8 = 6 picks
                // index 77. Remainder 0 gives the live offer and 1 a raw value.
                const int32_t pick = Random_Next_Seed(&seed);
                if (pick % 13 == 0) {
                    args.push_back(offer);
                } else if (pick % 13 == 1) {
                    args.push_back(cID::FromValue(static_cast<uint32_t>(Random_Next_Seed(&seed))));
                } else {
                    args.push_back(cID(kinds[static_cast<size_t>(pick / 13) % std::size(kinds)],
                                       indexes[static_cast<size_t>(pick / 7) % std::size(indexes)]));
                }
            }
            const Outcome outcome = Call(type, args);
            SCOPED_TRACE(std::to_string(type) + " round " + std::to_string(round));
            // The list has gaps: a result of 6 or 8 fails here. The trailing space makes the whole
            // number match.
            EXPECT_NE(std::string("0 1 2 3 4 5 7 9 ").find(std::to_string(outcome.result) + " "), std::string::npos);
            EXPECT_EQ(outcome.result == 0, outcome.drawn != 0);
            // Stops at the first failure, as later rounds run in the same world and would bury the
            // trace that matters.
            if (HasFailure()) return;
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
