/** @file FR_Transfer_Talks_display_test.cpp The user's bid for another club's player, answered in the window by
 * clicks and keys: a bid walked away from in the selling club's talk leaves no offer, no message and no money
 * moved; a counter-offer made on its screen goes to the selling club, which refuses a poor one; a bid taken on the
 * club's and the player's terms, or on terms of the user's own put on the contract screen, brings him into the squad
 * on the completion date, the fee paid once; a player of the user's lent in a computer club's request leaves and
 * comes back when the loan ends. */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "FE_ToolTips.h"
#include "FR_Screen_Inbox.h"
#include "cAPP_View.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Contract_Services.h"
#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_LoanList.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "UI_TypeIDs.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"
#include "DeskRun.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

constexpr int32_t kSellerTerms = 3095, kPlayerTerms = 3049, kSignNow = 379, kBidRejected = 1740;
constexpr uint16_t kSquadScreen = 175;

cID g_player;  // the player bid for
cID g_seller;  // his club

cID User_Club() { return KT_Current_User_Club(); }

// The user's bid (his only one); null once it is gone.
cKT_TransOffer* Bid_Offer() {
    cKT_TransferList& list = KT_TransferList();
    for (cKT_TransOffer* o = list.First_Used(); o != nullptr; o = list.Next_Used(o))
        if (o->bidding_club == User_Club() && o->player == g_player) return o;
    return nullptr;
}

// The delivered message of the type about the bid, else null.
cKT_IMBase* Bid_Message(int32_t type, cID offer) {
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int32_t line = 1; line <= inbox.GetCapacity(); ++line)
        if (cKT_IMBase* m = inbox.Get_Message(line);
            m != nullptr && m->Type == type && m->Extra_ID == offer.GetValue() && m->Delay == 0)
            return m;
    return nullptr;
}

// Every message but those about the bid removed: the inbox shows the talk's message alone.
void Keep_Only_Bid_Messages(cID offer) {
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (int32_t line = 1; line <= inbox.GetCapacity(); ++line)
        if (cKT_IMBase* m = inbox.Get_Message(line); m != nullptr && m->Extra_ID != offer.GetValue())
            inbox.Remove_Object(m);
}

// The inbox emptied, then the days run (at most `most`) until the offer's question of the type is in, alone.
void Days_Until_Asked(season_test::Game& game, cID offer, int32_t type, int32_t most) {
    KT_Game_Core->informer.Remove_All_Messages();
    for (int32_t day = 0; day < most && Bid_Message(type, offer) == nullptr; ++day) {
        ASSERT_TRUE(game.Play_Day());
        Keep_Only_Bid_Messages(offer);
    }
    ASSERT_NE(Bid_Message(type, offer), nullptr) << "the question " << type;
    ASSERT_EQ(KT_Game_Core->informer.Count_Delivered(), 1);
}

// One day as "Next Day" runs it: the core's tick, acknowledged; the day's other messages cleared.
void One_Day(cID offer) {
    cKT_Core& core = *KT_Game_Core;
    const KT_GameTime before = core.clock.now;
    core.Tick(cKT_Core::DAY_MINUTES);
    ASSERT_GT(core.clock.now, before) << "the day ran";
    core.clock.flags &= ~season_test::ACKNOWLEDGED;
    Keep_Only_Bid_Messages(offer);
}

// The user at the home club bids, as "Make an offer" bids, for a player of another club of his league;
// the days run until the selling club's terms are in, the inbox holding them alone.
void Bid_Answered(season_test::Game& game) {
    game.Take_Home_Club();
    const cID home = User_Club();
    const cKT_Club* seller = nullptr;
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && seller == nullptr; ++line) {
        const cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
        if (club != nullptr && club->id != home && club->competition == KT_Game_Core->clubs.Find(home)->competition &&
            club->staff.squad.size() > 18)
            seller = club;
    }
    ASSERT_NE(seller, nullptr) << "another club of the league";
    g_seller = seller->id;
    // A squad player of his, the last listed.
    const cKT_Player* bought = nullptr;
    for (const cID id : seller->staff.squad)
        if (const cKT_Player* p = KT_Find_Player(id)) bought = p;
    ASSERT_NE(bought, nullptr);
    bought->Get_ID(&g_player);
    ASSERT_EQ(cKT_Player::User_Offer(KT_Find_Player(g_player)), 1);
    cKT_TransOffer* offer = Bid_Offer();
    ASSERT_NE(offer, nullptr) << "the bid is listed";
    Days_Until_Asked(game, offer->offer_id, kSellerTerms, 3);
}

// The inbox screen in the window, its parts and the user's talk.
struct Inbox_Window {
    cUI_System& ui;
    cFR_Flow& flow;
    cNDS_System& nds;
    cAPP_View& view;
    cUI_Scene* scene = nullptr;

    cUI_Base* Find(const char* name) {
        cUI_Base* e = scene != nullptr ? scene->FindElementByName(name) : nullptr;
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // The desk's first message module accepted: the inbox screen opens on the message.
    void Open(cUI_Scene* desk_scene) {
        FR_DisplayClick(view, ui, flow, nds, desk_scene->FindElementByName("tex_Module1"));
        ASSERT_TRUE(FR_DisplayFramesUntilActive(ui, flow, nds, "inbox")) << "at " << FR_DisplayActiveFile(flow);
        ASSERT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40)) << "the inbox settles";
        scene = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu())->GetScene();
        ASSERT_NE(scene, nullptr);
    }
    // The message under the sheet's cursor.
    cID Selected() {
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(Find("SEL_Messages"));
        const cNDS_Store* store = sheet != nullptr ? sheet->GetStore() : nullptr;
        if (store == nullptr || store->Get_ID_List() == nullptr || store->GetCount() < 1) return cID();
        return store->Get_ID_List()->GetAt(sheet->GetSelectedRow());
    }
    // Frames until the lines have entered and the user may answer.
    void Settle() {
        cKT_Communicator& talk = KT_Current_User()->communicator;
        cUI_Base* theirs = Find("Conversation(TheirText)");
        cUI_Base* yours = Find("Conversation(YourText)");
        const auto ready = [&] {
            const bool answers = talk.Request.Line_Count == 0 || yours->IsActive();
            return theirs->IsActive() && answers && theirs->IsEvent401Running() == 0 && yours->IsEvent401Running() == 0;
        };
        for (int32_t i = 0; i < 200 && !ready(); ++i) FR_DisplayFrames(ui, flow, nds, 1);
        EXPECT_TRUE(ready()) << "the lines entered";
        FR_DisplayFrames(ui, flow, nds, 4);
    }
    // The selected message's talk opened by the button ("Yes" or "Talk"), the opening said: its `answers` shown,
    // the answer `choice` (0 the first) taken by the keys.
    void Answer(const char* button, int32_t script, int32_t answers, int32_t choice) {
        cKT_Communicator& talk = KT_Current_User()->communicator;
        EXPECT_TRUE(talk.Is_Idle());
        FR_DisplayClick(view, ui, flow, nds, Find(button));
        EXPECT_EQ(talk.Script_Number, script) << "the message's talk";
        Settle();
        FR_DisplayClick(view, ui, flow, nds, Find("BUT_Continue_Your"));
        Settle();
        EXPECT_EQ(talk.Request.Line_Count, answers) << "the answers";
        cUI_Base* options = Find("SEL_Options");
        for (int32_t i = 0; i < 3 && ui.GetFocusedElement() != options; ++i) FR_DisplayKey(view, ui, flow, nds, APP_KEY_UP);
        EXPECT_EQ(ui.GetFocusedElement(), options) << "the answers take the keys";
        for (int32_t i = 0; i < choice; ++i) FR_DisplayKey(view, ui, flow, nds, APP_KEY_RIGHT);
        FR_DisplayKey(view, ui, flow, nds, APP_KEY_ENTER);
    }
    // The selected message's talk held to its end (see Answer), the reply read. Answers the reply.
    std::string Talk(int32_t script, int32_t answers, int32_t choice, const char* button = "BUT_Accept") {
        Answer(button, script, answers, choice);
        return Reply();
    }
    // The reply read and the talk's end seen. Answers the reply.
    std::string Reply() {
        cKT_Communicator& talk = KT_Current_User()->communicator;
        Settle();
        const std::string reply = talk.Request.Lines[0];
        EXPECT_EQ(talk.Current, 0) << "the reply ends the talk";
        FR_DisplayClick(view, ui, flow, nds, Find("BUT_Continue_Your"));
        EXPECT_TRUE(FR_DisplayFramesUntilSettled(ui, flow, nds, 40)) << "the inbox settles";
        EXPECT_TRUE(talk.Is_Idle()) << "no talk left for the next visit";
        return reply;
    }
    // The list made anew, as a visit of the inbox makes it, its cursor on the first message.
    void Relist() {
        Inbox_Screen_Rebuild_List();
        FR_DisplayFrames(ui, flow, nds, 4);
    }
};

// The desk and the hub over it, reached again from the inbox or the hub, and its "Next Day".
struct Desk_Window {
    Inbox_Window& inbox;
    cUI_Scene* hub;
    cUI_Scene* desk;

    // Back at the desk by the hub's home column, the hub opened by the middle button.
    void Back() {
        for (int32_t i = 0; i < 3 && FR_DisplayActiveFile(inbox.flow) != "home"; ++i) {
            inbox.view.Middle_Up();
            FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 60);
            FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, hub->FindElementByName("mnu_tb_home"));
            FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 60);
        }
        ASSERT_EQ(FR_DisplayActiveFile(inbox.flow), "home");
    }
    // "Next Day" clicked on the desk, every message but the bid's of type `kept` gone first (the desk asks the
    // others before the day); the day runs and the desk is taken up again.
    void Next_Day(cID offer, int32_t kept) {
        Back();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        cKT_InformerSystem& messages = KT_Game_Core->informer;
        for (int32_t line = 1; line <= messages.GetCapacity(); ++line)
            if (cKT_IMBase* m = messages.Get_Message(line);
                m != nullptr && (m->Type != kept || m->Extra_ID != offer.GetValue()))
                messages.Remove_Object(m);
        FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 40);
        const auto before = KT_Game_Core->clock.now;
        FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, desk->FindElementByName("PCB_Next_Day"));
        const auto waiting = [&] {
            return KT_Game_Core->clock.now == before || FR_DisplayActiveFile(inbox.flow) != "home";
        };
        for (int32_t i = 0; i < 300 && waiting(); ++i) FR_DisplayFrames(inbox.ui, inbox.flow, inbox.nds, 1);
        ASSERT_NE(KT_Game_Core->clock.now, before) << "the day ran";
        ASSERT_EQ(FR_DisplayActiveFile(inbox.flow), "home");
    }
};

// The desk with the selling club's terms waiting, the inbox opened on them; `body` holds the talks.
void On_The_Bid(const std::function<void(Inbox_Window&, cKT_TransOffer&, Desk_Window&)>& body) {
    FR_Run_On_The_Desk(
        [&](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene* hub_scene, cFR_Base*,
            cUI_Scene* desk_scene) {
            cKT_TransOffer* offer = Bid_Offer();
            ASSERT_NE(offer, nullptr);
            Inbox_Window inbox{ui, flow, nds, view};
            inbox.Open(desk_scene);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            Desk_Window desk{inbox, hub_scene, desk_scene};
            body(inbox, *offer, desk);
        },
        Bid_Answered);
}

// The desk with the user asked about a computer club's deal (`deal` names it once set up by `before`), the inbox
// opened on the question; `body` holds the talk.
void On_The_Question(const std::function<cID()>& deal, const std::function<void(Inbox_Window&, cID)>& body,
                     const FR_Before_The_Desk& before) {
    FR_Run_On_The_Desk(
        [&](cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, cAPP_View& view, cUI_Scene*, cFR_Base*,
            cUI_Scene* desk_scene) {
            const cID id = deal();
            ASSERT_NE(id.GetTypeIndex(), 0) << "the deal is listed";
            Inbox_Window inbox{ui, flow, nds, view};
            inbox.Open(desk_scene);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            body(inbox, id);
        },
        before);
}

// The selling club's valuation of the offer's terms as they stand (100 and more: accepted; under 75: refused).
int32_t Valuation(const cKT_TransOffer& offer) {
    cKT_TransOffer terms = offer;
    return terms.Calc_Club_Valuation();
}

std::string Text_Of(cUI_Base* element) {
    const char* text = element != nullptr ? element->GetTextPtr() : nullptr;
    return text != nullptr ? text : "";
}

std::string Player_Name() {
    char name[256] = {};
    KT_Find_Player(g_player)->Get_Short_Name(name, sizeof name);
    return name;
}

KT_Money Fees_Paid() {
    return KT_Current_User()->accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::TRANSFER_FEES_PAID];
}

TEST(TransferTalksDisplay, ABidWalkedAwayFromMovesNothingAndLeavesNoQuestion) {
    On_The_Bid([](Inbox_Window& inbox, cKT_TransOffer& offer, Desk_Window&) {
        const cID id = offer.offer_id;
        cKT_Accounts& accounts = KT_Current_User()->accounts;
        const auto paid_before = accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_PAID];
        const std::string reply = inbox.Talk(11, 3, 1);
        EXPECT_EQ(reply, "As you wish. The offer is withdrawn.");
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLOSED);
        EXPECT_EQ(KT_Game_Core->informer.Count_Delivered(), 0) << "no question left";
        One_Day(id);
        EXPECT_EQ(Bid_Offer(), nullptr) << "the offer gone";
        EXPECT_EQ(KT_Game_Core->informer.Count_Delivered(), 0);
        EXPECT_EQ(accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_PAID], paid_before)
            << "no fee paid";
        EXPECT_TRUE(KT_Game_Core->clubs.Find(g_seller)->Squad_Has(g_player)) << "the player stays";
    });
}

// --- Selling: a computer club's bid for the user's listed player, accepted in its talk.
constexpr int32_t kBidForUsersPlayer = 3088;

cID g_listed;  // the user's player on the transfer list
cID g_bidder;  // the computer club bidding for him

// The bid for the listed player; null once it is gone.
cKT_TransOffer* Sale_Offer() { return KT_TransferList().Find_Offer(g_listed, g_bidder); }

// The user at the home club lists his last squad player by his pop-up's item; another club of the league bids
// for him on the first day, as its market search would, and the days run until the user is asked.
void Listed_Player_Bid_For(season_test::Game& game) {
    game.Take_Home_Club();
    const cKT_Club* home = KT_Game_Core->clubs.Find(User_Club());
    ASSERT_NE(home, nullptr);
    ASSERT_GT(home->staff.squad.size(), 17u) << "a squad that may sell";
    g_listed = home->staff.squad.back();
    UIP_InfoItem item{};
    item.linked_id = g_listed;
    ASSERT_EQ(ToolTip_Run_Action(6, item), 1) << "Transfer list";
    cKT_Player* player = KT_Find_Player(g_listed);
    ASSERT_TRUE(player->Is_Transfer_Listed());
    // The player's talks go on without his interest draw (his monthly countdown running).
    player->Set_Status_Word(player->Get_Status_Word() | (1u << 6));
    // The best rated other club of the league: a bigger club, whose terms the player weighs well.
    cKT_Club* bidder = nullptr;
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest(); ++line) {
        cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
        if (club != nullptr && club->id != home->id && club->competition == home->competition &&
            club->staff.squad.size() < 24 && (bidder == nullptr || club->rating > bidder->rating))
            bidder = club;
    }
    ASSERT_NE(bidder, nullptr) << "another club of the league";
    g_bidder = bidder->id;
    KT_Club_Services().Make_Transfer_Offer(*bidder, g_listed);
    cKT_TransOffer* offer = Sale_Offer();
    ASSERT_NE(offer, nullptr) << "the bid is listed";
    // The test's seam: the bidder's wage is one the player will not turn down.
    offer->salary *= 3;
    Days_Until_Asked(game, offer->offer_id, kBidForUsersPlayer, 8);
}

TEST(TransferTalksDisplay, AListedPlayerSoldInHisBidsTalkLeavesOnceWithTheFeeBookedOnce) {
    On_The_Question(
        [] { return Sale_Offer() != nullptr ? Sale_Offer()->offer_id : cID(); },
        [](Inbox_Window& inbox, cID id) {
            cKT_TransOffer* offer = Sale_Offer();
            ASSERT_NE(offer, nullptr);
            // The question names the bidder and the fee.
            const cKT_IMBase* asked = Bid_Message(kBidForUsersPlayer, id);
            ASSERT_NE(asked, nullptr);
            cKT_Accounts& accounts = KT_Current_User()->accounts;
            const auto received = [&] {
                return accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRANSFER_FEES_RECEIVED];
            };
            const KT_Money before = received();
            const std::string reply = inbox.Talk(13, 2, 0);
            EXPECT_EQ(reply, "Thank you. We'll speak to him about his terms, and you'll hear when it's done.");
            EXPECT_EQ(offer->state, cKT_TransOffer::STATE_PLAYER_TALKS) << "the bid accepted";
            const KT_Money upfront = static_cast<KT_Money>(offer->Split_Fee().upfront);
            ASSERT_GT(upfront, 0);
            for (int32_t day = 0; day < 10 && Sale_Offer() != nullptr; ++day) One_Day(id);
            EXPECT_EQ(Sale_Offer(), nullptr) << "the deal done";
            EXPECT_TRUE(KT_Game_Core->clubs.Find(g_bidder)->Squad_Has(g_listed)) << "he plays for the bidder";
            EXPECT_FALSE(KT_Game_Core->clubs.Find(User_Club())->Squad_Has(g_listed)) << "he left the user's squad";
            EXPECT_EQ(received() - before, upfront) << "the fee credited";
            for (int32_t day = 0; day < 2; ++day) One_Day(id);
            EXPECT_EQ(received() - before, upfront) << "once";
        },
        Listed_Player_Bid_For);
}

// --- Lending: a computer club's loan request for the user's player, agreed in its talk.
constexpr int32_t kLoanRequest = 3110;

cID g_lent;      // the user's player asked for
cID g_borrower;  // the computer club asking

cKT_LoanOffer* Loan_Request() { return KT_LoanList().Find(g_lent, g_borrower); }

// The user at the home club lists his lowest rated squad player for loan by his pop-up's item (a star takes
// only a season's loan); another club of the league asks for him, as its squad planning would, and the days run
// until the user is asked.
void Loan_Requested(season_test::Game& game) {
    game.Take_Home_Club();
    const cKT_Club* home = KT_Game_Core->clubs.Find(User_Club());
    ASSERT_NE(home, nullptr);
    const cKT_Player* lowest = nullptr;
    for (const cID id : home->staff.squad)
        if (const cKT_Player* p = KT_Find_Player(id);
            p != nullptr && (lowest == nullptr || p->Calc_Current_Rating() < lowest->Calc_Current_Rating()))
            lowest = p;
    ASSERT_NE(lowest, nullptr);
    lowest->Get_ID(&g_lent);
    UIP_InfoItem item{};
    item.linked_id = g_lent;
    ASSERT_EQ(ToolTip_Run_Action(7, item), 1) << "Loan list";
    ASSERT_TRUE(KT_Find_Player(g_lent)->Is_Loan_Listed());
    cKT_Club* borrower = nullptr;
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && borrower == nullptr; ++line) {
        cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
        if (club != nullptr && club->id != home->id && club->competition == home->competition &&
            club->staff.squad.size() < 24)
            borrower = club;
    }
    ASSERT_NE(borrower, nullptr) << "another club of the league";
    g_borrower = borrower->id;
    KT_Club_Services().Make_Loan_Offer(*borrower, g_lent);
    cKT_LoanOffer* loan = Loan_Request();
    ASSERT_NE(loan, nullptr) << "the request is listed";
    Days_Until_Asked(game, loan->loan_id, kLoanRequest, 8);
}

// "Yes" in the request's talk: the days run until the player plays for the borrower (out of the user's squad);
// the loan's end brought near, the days run until he is back in the user's squad, the loan over.
TEST(TransferTalksDisplay, APlayerLentInTheRequestsTalkLeavesAndComesBackWhenTheLoanEnds) {
    On_The_Question(
        [] { return Loan_Request() != nullptr ? Loan_Request()->loan_id : cID(); },
        [](Inbox_Window& inbox, cID id) {
            EXPECT_EQ(inbox.Talk(12, 2, 0),
                      "Thank you. We'll settle the terms and he'll join us for the length of the loan.");
            const cKT_Club* home = KT_Game_Core->clubs.Find(User_Club());
            const cKT_Club* borrower = KT_Game_Core->clubs.Find(g_borrower);
            for (int32_t day = 0; day < 10 && !borrower->Squad_Has(g_lent); ++day) One_Day(id);
            ASSERT_TRUE(borrower->Squad_Has(g_lent)) << "he plays for the borrower";
            EXPECT_FALSE(home->Squad_Has(g_lent)) << "out of the user's squad";
            cKT_LoanOffer* loan = Loan_Request();
            ASSERT_NE(loan, nullptr);
            EXPECT_EQ(loan->status, cKT_LoanOffer::STATUS_RUNNING);
            // The test's seam: the loan runs out tomorrow.
            loan->stamp = KT_Game_Core->clock.now + cKT_Core::DAY_MINUTES;
            for (int32_t day = 0; day < 4 && !home->Squad_Has(g_lent); ++day) One_Day(id);
            EXPECT_TRUE(home->Squad_Has(g_lent)) << "back in the user's squad";
            EXPECT_FALSE(borrower->Squad_Has(g_lent)) << "out of the borrower's";
            const cKT_LoanOffer* over = Loan_Request();
            EXPECT_TRUE(over == nullptr || over->status != cKT_LoanOffer::STATUS_RUNNING) << "the loan over";
        },
        Loan_Requested);
}

// "Talk" opens the selling club's talk; its counter-offer opens the negotiation screen on the player and the
// club's terms, the fee is lowered by the keys and the offer made: the talk says it went, and the next day the
// club refuses a bid it values under 75: the offer is closed, nothing paid, the player stays.
TEST(TransferTalksDisplay, ACounterOfferGoesToTheSellingClubWhichRefusesAPoorOne) {
    On_The_Bid([](Inbox_Window& inbox, cKT_TransOffer& offer, Desk_Window& desk) {
        const cID id = offer.offer_id;
        const uint32_t asked = offer.fee;
        const KT_Money paid_before = Fees_Paid();
        inbox.Answer("BUT_Talk", 11, 3, 2);
        ASSERT_TRUE(FR_DisplayFramesUntilActive(inbox.ui, inbox.flow, inbox.nds, "transfer_negotiation"))
            << "at " << FR_DisplayActiveFile(inbox.flow);
        FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 40);
        cUI_Scene* screen = dynamic_cast<cFR_Menu*>(inbox.flow.Get_Active_Menu())->GetScene();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Text_Of(screen->FindElementByName("Player")), Player_Name());
        const std::string shown_fee = Text_Of(screen->FindElementByName("Shown_fee"));
        EXPECT_NE(shown_fee.find_first_of("0123456789"), std::string::npos) << "the club's fee: " << shown_fee;

        // The fee stepped down by the left key until the club would refuse it.
        cUI_Base* fee = screen->FindElementByName("Edit_fee");
        ASSERT_NE(fee, nullptr);
        FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, fee);
        EXPECT_EQ(inbox.ui.GetFocusedElement(), fee);
        for (int32_t i = 0; i < 80 && Valuation(offer) >= 75; ++i)
            FR_DisplayKey(inbox.view, inbox.ui, inbox.flow, inbox.nds, APP_KEY_LEFT);
        EXPECT_LT(offer.fee, asked);
        ASSERT_LT(Valuation(offer), 75) << "a bid the club refuses";
        EXPECT_NE(Text_Of(screen->FindElementByName("Shown_fee")), shown_fee) << "the fee shown follows the steps";
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_AWAITING_USER) << "nothing goes before the offer is made";

        FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, screen->FindElementByName("Make_Offer"));
        ASSERT_TRUE(FR_DisplayFramesUntilActive(inbox.ui, inbox.flow, inbox.nds, "inbox"))
            << "at " << FR_DisplayActiveFile(inbox.flow);
        EXPECT_EQ(inbox.Reply(), "We'll consider your offer. You'll have our answer tomorrow.");
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLUB_REPLY) << "the seller's reply";
        EXPECT_EQ(KT_Game_Core->informer.Count_Delivered(), 0) << "no question left";

        desk.Next_Day(id, 0);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const cKT_TransOffer* left = Bid_Offer();
        EXPECT_TRUE(left == nullptr || left->state == cKT_TransOffer::STATE_CLOSED) << "refused";
        EXPECT_GT(KT_Game_Core->informer.Find_Message_By_Type(kBidRejected), 0)
            << "the inbox says the club turned the offer down";
        EXPECT_EQ(Fees_Paid(), paid_before) << "no fee paid";
        EXPECT_TRUE(KT_Game_Core->clubs.Find(g_seller)->Squad_Has(g_player)) << "the player stays";
        EXPECT_FALSE(KT_Game_Core->clubs.Find(User_Club())->Squad_Has(g_player));
    });
}

// "Talk" on the club's terms, accepted: the player's demands are in, and the inbox is opened on them again.
void To_The_Players_Terms(Inbox_Window& inbox, cID id, Desk_Window& desk) {
    EXPECT_EQ(inbox.Talk(11, 3, 0, "BUT_Talk"),
              "Then we have a deal. You have our permission to talk to him; his demands will reach you.");
    ASSERT_NE(Bid_Message(kPlayerTerms, id), nullptr) << "the player's demands";
    Keep_Only_Bid_Messages(id);
    desk.Back();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    inbox.Open(desk.desk);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const int32_t line = KT_Game_Core->informer.Find_Message_By_Value(kPlayerTerms, id.GetValue());
    EXPECT_EQ(inbox.Selected().GetValue(), cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)).GetValue());
}

// The terms agreed: "Next Day" until the agreed deal asks for the signature, and "Yes" to it: the player is in
// the user's squad and out of the seller's, and the fee left the balance once.
void Signed_On_The_Completion_Date(Inbox_Window& inbox, cKT_TransOffer& offer, Desk_Window& desk) {
    const cID id = offer.offer_id;
    const uint32_t fee = offer.fee;
    ASSERT_GT(fee, 0u);
    cKT_Accounts& accounts = KT_Current_User()->accounts;
    if (accounts.current_balance < static_cast<KT_Money>(fee) * 2) accounts.current_balance = fee * 2;

    for (int32_t day = 0; day < 20 && Bid_Message(kSignNow, id) == nullptr; ++day) {
        desk.Next_Day(id, kSignNow);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_FALSE(KT_Game_Core->clubs.Find(User_Club())->Squad_Has(g_player)) << "not before the signature";
    }
    ASSERT_NE(Bid_Message(kSignNow, id), nullptr) << "the agreed deal";
    const KT_Money paid_before = Fees_Paid();
    const KT_Money balance_before = accounts.current_balance;
    inbox.Open(desk.desk);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, inbox.Find("BUT_Accept"));
    FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 40);

    EXPECT_TRUE(KT_Game_Core->clubs.Find(User_Club())->Squad_Has(g_player)) << "in the user's squad";
    EXPECT_FALSE(KT_Game_Core->clubs.Find(g_seller)->Squad_Has(g_player)) << "out of the seller's";
    EXPECT_EQ(Fees_Paid() - paid_before, static_cast<KT_Money>(fee)) << "the fee booked";
    EXPECT_EQ(balance_before - accounts.current_balance, static_cast<KT_Money>(fee)) << "and paid";
}

// "Talk" on the club's terms, accepted; "Talk" on the player's, accepted; "Next Day" until the agreed deal asks
// for the signature, and "Yes" to it: the player is in the user's squad (the core's and the squad sheet's rows),
// out of the seller's, and the fee left the balance once.
TEST(TransferTalksDisplay, ABidTakenOnTheirTermsBringsThePlayerOnTheCompletionDateAndPaysOnce) {
    On_The_Bid([](Inbox_Window& inbox, cKT_TransOffer& offer, Desk_Window& desk) {
        const cID id = offer.offer_id;
        To_The_Players_Terms(inbox, id, desk);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(inbox.Talk(7, 3, 0, "BUT_Talk"), "Great! I'll be there for the medical.");
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_MEDICAL);
        const uint32_t fee = offer.fee;
        const KT_Money paid_before = Fees_Paid();
        Signed_On_The_Completion_Date(inbox, offer, desk);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());

        // The squad sheet lists him.
        desk.Back();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        cUI_FlowNode* node = inbox.flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, kSquadScreen));
        auto* squad = dynamic_cast<cFR_Menu*>(inbox.flow.Get_System().Open_Menu(dynamic_cast<cFR_Base*>(node), nullptr,
                                                                               Get_User_ID(nullptr)));
        ASSERT_NE(squad, nullptr);
        FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 40);
        auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(squad->GetScene()->FindElementByName("List"));
        ASSERT_NE(sheet, nullptr);
        bool listed = false;
        for (int32_t row = 0; row < sheet->GetStore()->GetCount(); ++row)
            listed = listed || cID::FromValue(sheet->GetStore()->GetAt(row)) == g_player;
        EXPECT_TRUE(listed) << "the squad sheet's rows";
        FR_DisplayKey(inbox.view, inbox.ui, inbox.flow, inbox.nds, APP_KEY_BACK);
        FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 40);

        desk.Next_Day(id, 0);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(Fees_Paid() - paid_before, static_cast<KT_Money>(fee)) << "booked once";
        EXPECT_EQ(Bid_Offer(), nullptr) << "the deal done with";
    });
}

// "Talk" on the player's demands, and the answer that offers terms of one's own: the contract screen opens on his
// name and demands; the wage is raised by the right key and the length changed, "Make the offer" puts them to him:
// he takes them, the medical is arranged on the user's terms, and on the completion date he is in the squad.
TEST(TransferTalksDisplay, PersonalTermsChangedOnTheContractScreenAreTakenAndThePlayerArrives) {
    On_The_Bid([](Inbox_Window& inbox, cKT_TransOffer& offer, Desk_Window& desk) {
        const cID id = offer.offer_id;
        To_The_Players_Terms(inbox, id, desk);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const uint32_t demanded = offer.salary;
        ASSERT_GT(demanded, 0u);
        inbox.Answer("BUT_Talk", 7, 3, 2);
        ASSERT_TRUE(FR_DisplayFramesUntilActive(inbox.ui, inbox.flow, inbox.nds, "contract_negotiation"))
            << "at " << FR_DisplayActiveFile(inbox.flow);
        FR_DisplayFramesUntilSettled(inbox.ui, inbox.flow, inbox.nds, 40);
        cUI_Scene* screen = dynamic_cast<cFR_Menu*>(inbox.flow.Get_Active_Menu())->GetScene();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Text_Of(screen->FindElementByName("Player")), Player_Name());

        // The wage raised three steps by the right key.
        cUI_Base* wage = screen->FindElementByName("Edit_wage");
        ASSERT_NE(wage, nullptr);
        FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, wage);
        EXPECT_EQ(inbox.ui.GetFocusedElement(), wage);
        const std::string wage_shown = Text_Of(wage);
        for (int32_t i = 0; i < 3; ++i) FR_DisplayKey(inbox.view, inbox.ui, inbox.flow, inbox.nds, APP_KEY_RIGHT);
        EXPECT_NE(Text_Of(wage), wage_shown) << "the wage shown follows the steps";
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_AWAITING_USER) << "nothing goes before the offer is made";
        EXPECT_EQ(offer.salary, demanded) << "his demands stand until then";

        FR_DisplayClick(inbox.view, inbox.ui, inbox.flow, inbox.nds, screen->FindElementByName("Make_Offer"));
        ASSERT_TRUE(FR_DisplayFramesUntilActive(inbox.ui, inbox.flow, inbox.nds, "inbox"))
            << "at " << FR_DisplayActiveFile(inbox.flow);
        EXPECT_EQ(inbox.Reply(), "You've got a deal. I'll be there for the medical.");
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_MEDICAL);
        EXPECT_GT(offer.salary, demanded) << "the user's wage, not his demand";

        Signed_On_The_Completion_Date(inbox, offer, desk);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const cKT_Player* signed_on = KT_Find_Player(g_player);
        ASSERT_NE(signed_on, nullptr);
        EXPECT_EQ(signed_on->Get_Club_ID(nullptr), User_Club()) << "his own screen names the user's club";
    });
}

}  // namespace KT_UNITY_FILE
}  // namespace
