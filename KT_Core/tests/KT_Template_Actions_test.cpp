/** @file KT_Template_Actions_test.cpp The actions message types carry: offers, loans, jobs, staff, money and the players' values. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KT_AccountsFakes.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_MessageFolder.h"
#include "KT_WorldFakes.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Deals.h"
#include "cKT_InformerSystem.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;

constexpr uint16_t SELLER = 5;
constexpr uint16_t BUYER = 6;
constexpr KT_GameTime NOW = 5'000'000;
// An id that matches no offer or loan, used to reach the answers for a missing one.
constexpr uint32_t UNKNOWN = 0x7777;

// Loans by id, and the negotiation step's answer.
class cFakeDeals : public cKT_Informer_Deals {
public:
    // Notes the offer's state as it is at the moment of the call, which lets a test see what the
    // action had already changed. The offer itself is left alone.
    int32_t Process_Offer(cKT_TransOffer& offer, int32_t mode) override {
        processed.push_back({offer.state, mode});
        return step_answer;
    }
    // Hands out a copy, so an action can change the stored loan only through Set_Loan_Status.
    bool Find_Loan(cID loan, cKT_Informer_Loan* out) override {
        auto it = loans.find(loan.GetValue());
        if (it == loans.end()) return false;
        *out = it->second;
        return true;
    }
    // Looks the loan up with find, not with the index operator, so an unknown id is refused and
    // adds no empty loan to the map.
    bool Set_Loan_Status(cID loan, int32_t status, KT_GameTime now) override {
        auto it = loans.find(loan.GetValue());
        if (it == loans.end()) return false;
        it->second.status = status;
        it->second.stamp = now;
        return true;
    }
    // Only notes the id; the loan's status stays as the action set it.
    void Complete_Loan_Deal(cID loan) override { completed.push_back(loan.GetValue()); }

    struct Step {
        int32_t state;
        int32_t mode;
    };
    std::map<uint32_t, cKT_Informer_Loan> loans;
    std::vector<Step> processed;
    std::vector<uint32_t> completed;
    // What Process_Offer returns. At 0 the offer stays where the action put it; the offers test
    // uses 2 to make opening type 379 move it on once more.
    int32_t step_answer = 0;
};

cKT_Informer_Loan Loan(uint32_t id, cID player, int32_t status, KT_GameTime stamp = 0) {
    cKT_Informer_Loan loan;
    loan.loan = cID::FromValue(id);
    loan.player = player;
    loan.status = status;
    loan.stamp = stamp;
    return loan;
}

// Every type that carries an action, with a template of its own.
const int32_t ACTION_TYPES[] = {19,   25,   28,   245,  248,  260,  304,  316,  373,  379,  402,  451,  481,  487,
                                493,  507,  528,  533,  561,  623,  706,  1194, 1702, 1714, 1813, 1816, 1819, 3049,
                                3075, 3088, 3092, 3095, 3110, 3134, 3189, 3236, 3262, 3276, 3287, 3290, 3291};

// Each test builds a message by hand, runs its type's open or accept action through Open or
// Accept, and then reads the effects from the world, the recorded posts and the fake deals. The
// messages need not be in the inbox, which serves mainly as the source of the templates.
class TemplateActions : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        std::vector<informer_test::MessageRecord> records;
        for (int32_t type : ACTION_TYPES)
            records.push_back({.line = static_cast<uint32_t>(type), .kind = 3, .first = 1, .second = 1});
        // A template that is not in the list of action types; the job offer test hangs it on a
        // message of type 19 to give it a template other than its own.
        records.push_back({.line = 20, .kind = 3, .first = 1, .second = 1});
        const std::string path =
            informer_test::Write_Message_Files(folder, "english", informer_test::Messages_Bin(records), {"", "text"});
        // A failed assertion here ends SetUp, and the test body is then skipped, so no action runs
        // against missing templates.
        ASSERT_EQ(inbox.Create(), BPC_ERR_OK);
        ASSERT_EQ(inbox.Load_Templates_From(path.c_str()), BPC_ERR_OK);
        inbox.Register_Message_Handlers();
        // The transfer list is shared by the whole program, so offers left by an earlier test
        // would otherwise still be there.
        KT_TransferList().Reset();
        // The services are global pointers to members of this fixture, so TearDown has to clear
        // them before the members are destroyed.
        KT_Set_Informer_Queries(&posts);
        KT_Set_Informer_Deals(&deals);
        Add_Club(SELLER);
        Add_Club(BUYER);
        // Players 1 to 3 belong to the seller. Tests that need a player who does not exist use
        // higher indexes, such as 77 and 99.
        for (uint16_t p = 1; p <= 3; ++p) Add_Player(*core().clubs.Get(SELLER), p, 60);
        // The actions stamp offers and loans with this time, which the tests compare with NOW.
        core().clock.now = NOW;
    }
    void TearDown() override {
        KT_TransferList().Reset();
        KT_Set_Informer_Deals(nullptr);
        KT_Set_Informer_Queries(nullptr);
        // Set only by the payment test, whose services are local to it; clearing the pointer here
        // covers an early end of that test too.
        KT_Set_Accounts_Services(nullptr);
        core().users.current_user = nullptr;
        ClubWorld::TearDown();
    }

    // The local offer is gone on return, so the pointer given back is looked up in the list by
    // player and buying club. It is null if the list refuses the offer, and must not be used after
    // the list is reset.
    cKT_TransOffer* Add_Offer(uint16_t player, int32_t state) {
        cKT_TransOffer offer(Player_ID(player), Club_ID(BUYER));
        offer.state = state;
        if (KT_TransferList().AddTransOffer(&offer) != 1) return nullptr;
        return KT_TransferList().Find_Offer(Player_ID(player), Club_ID(BUYER));
    }
    // The user is created but not made current; tests do that themselves, as several check what
    // happens without a current user.
    cKT_User& Add_User(uint16_t line) {
        EXPECT_EQ(core().users.Create_Item(line), line);
        cKT_User& user = *core().users.Item_At(line);
        user.Set_User_ID(club_test::User_ID(line));
        return user;
    }
    cKT_IMBase& Message(int32_t type, cID source, uint32_t extra) {
        // Each message is allocated on its own, so references handed out earlier stay good when
        // the vector grows.
        messages.push_back(std::make_unique<cKT_IMBase>());
        cKT_IMBase& message = *messages.back();
        message.Type = type;
        message.Source_ID = source;
        message.Extra_ID = extra;
        return message;
    }
    int32_t Open(cKT_IMBase& message) {
        // The template is found by the message's type, not by the message's own Template field.
        return cKT_ISMessageTemplate::Run_Open_Action(&message, inbox.Get_Template(message.Type));
    }
    int32_t Accept(cKT_IMBase& message) {
        return cKT_ISMessageTemplate::Run_Accept_Action(&message, inbox.Get_Template(message.Type));
    }
    // Gives the posted types in the order of the calls, so one comparison checks both which
    // notices went out and how many.
    std::vector<int32_t> Posted_Types() const {
        std::vector<int32_t> types;
        for (const auto& call : posts.calls) types.push_back(call.type);
        return types;
    }

    cKT_InformerSystem inbox;
    informer_test::cRecordingInformer posts;
    cFakeDeals deals;
    std::vector<std::unique_ptr<cKT_IMBase>> messages;
};

// Every case starts from an offer in STATE_TO_SELLER, which is the 6 expected as the previous
// state in most rows.
TEST_F(TemplateActions, OffersMoveToTheStateOfTheirAction) {
    struct Case {
        int32_t type;
        bool accept;
        int32_t step_answer;
        int32_t state;
        int32_t previous;
        int32_t posted;  // 0: none
    };
    // The two rows that open 379 show the effect of the negotiation step. With the answer 0 the
    // offer rests in 14, coming from 6. With the answer 2 it goes from 6 to 14 and then to 3, so
    // its previous state is 14.
    const Case cases[] = {
        {373, false, 0, 10, 6, 0},    {373, true, 0, 3, 6, 0},     {1702, false, 0, 13, 6, 1705},
        {1702, true, 0, 3, 6, 0},     {379, true, 0, 3, 6, 439},   {379, false, 0, 14, 6, 0},
        {379, false, 2, 3, 14, 0},    {3049, true, 0, 3, 6, 0},    {3095, true, 0, 3, 6, 0},
        {561, true, 0, 3, 6, 0},      {3088, true, 0, 3, 6, 0},    {3092, true, 0, 3, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.accept ? " accept" : " open"));
        // Each case adds an offer for the same player and club, so the one before has to go first.
        KT_TransferList().Reset();
        posts.calls.clear();
        deals.step_answer = c.step_answer;
        cKT_TransOffer* offer = Add_Offer(1, cKT_TransOffer::STATE_TO_SELLER);
        ASSERT_NE(offer, nullptr);
        // An old stamp, so that finding NOW afterwards means the action wrote it.
        offer->stamp = 1;
        // The action finds its offer by the id in the message's extra word; the source only names
        // the buyer.
        cKT_IMBase& message = Message(c.type, Club_ID(BUYER), offer->offer_id.GetValue());
        EXPECT_EQ(c.accept ? Accept(message) : Open(message), 0);
        EXPECT_EQ(offer->state, c.state);
        EXPECT_EQ(offer->previous_state, c.previous);
        EXPECT_EQ(offer->stamp, NOW);
        if (c.posted == 0) {
            EXPECT_TRUE(posts.calls.empty());
        } else {
            ASSERT_EQ(posts.calls.size(), 1u);
            EXPECT_EQ(posts.calls[0].type, c.posted);
            // Closing notices come from a news source, not from the buyer, and carry the offer's
            // id as their one argument.
            EXPECT_EQ(posts.calls[0].source, cID(KTCORE_TYPEID_News, 1));
            EXPECT_EQ(posts.calls[0].args, std::vector<cID>{offer->offer_id});
        }
    }
}

TEST_F(TemplateActions, TheRenegotiationProcessesTheOfferAtOnceInModeOne) {
    cKT_TransOffer* offer = Add_Offer(1, cKT_TransOffer::STATE_AWAITING_USER);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Open(Message(379, Club_ID(BUYER), offer->offer_id.GetValue())), 0);
    ASSERT_EQ(deals.processed.size(), 1u);
    // The fake noted the state during the call, so the offer had already moved to STATE_COMPLETION
    // when the step ran.
    EXPECT_EQ(deals.processed[0].state, cKT_TransOffer::STATE_COMPLETION);
    EXPECT_EQ(deals.processed[0].mode, 1);
}

TEST_F(TemplateActions, TheClosingNoticeKeepsTheOffersIdAndAFullInboxStillClosesTheOffer) {
    cKT_TransOffer* offer = Add_Offer(1, cKT_TransOffer::STATE_TO_SELLER);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Accept(Message(379, Club_ID(BUYER), offer->offer_id.GetValue())), 0);
    ASSERT_EQ(posts.calls.size(), 1u);
    // Asserted because the next line follows the pointer.
    ASSERT_NE(posts.calls[0].message, nullptr);
    EXPECT_EQ(posts.calls[0].message->Extra_ID, offer->offer_id.GetValue());

    // From here the recorder refuses these types, as a full inbox would. The state changes below
    // must not depend on the notice being accepted.
    for (int32_t type : {439, 1705, 413, 1205, 420, 422}) posts.refused.insert(type);
    for (const auto& [type, accept] : std::vector<std::pair<int32_t, bool>>{{379, true}, {1702, false}}) {
        SCOPED_TRACE(type);
        // Put back for each pass, since the earlier accept and the previous pass have moved the
        // offer on.
        offer->state = cKT_TransOffer::STATE_TO_SELLER;
        cKT_IMBase& message = Message(type, Club_ID(BUYER), offer->offer_id.GetValue());
        EXPECT_EQ(accept ? Accept(message) : Open(message), 0);
        EXPECT_NE(offer->state, cKT_TransOffer::STATE_TO_SELLER);
    }
    deals.loans[0x10001] = Loan(0x10001, Player_ID(2), 13);
    EXPECT_EQ(Accept(Message(402, Club_ID(BUYER), 0x10001)), 0);
    EXPECT_EQ(deals.loans[0x10001].status, 2) << "the notice is refused, the loan still ends";
}

// Accepting ends the loan with status 2 for all three types. Opening 402 gives 12 instead and is
// the one case that completes the loan deal.
TEST_F(TemplateActions, LoansMoveToTheStatusOfTheirAction) {
    struct Case {
        int32_t type;
        bool accept;
        int32_t status;
        int32_t posted;
        bool completed;
    };
    // Type 561 is also in the offers test: the same action serves both, and the id in the extra
    // word decides whether it finds an offer or a loan.
    const Case cases[] = {{402, false, 12, 0, true}, {402, true, 2, 413, false}, {561, true, 2, 0, false},
                          {3110, true, 2, 0, false}};
    const uint32_t loan = 0x20003;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.accept ? " accept" : " open"));
        posts.calls.clear();
        deals.completed.clear();
        // Assigning over the entry starts each case again from status 13 and an old stamp,
        // whatever the last case left.
        deals.loans[loan] = Loan(loan, Player_ID(2), 13, 1);
        cKT_IMBase& message = Message(c.type, Club_ID(BUYER), loan);
        EXPECT_EQ(c.accept ? Accept(message) : Open(message), 0);
        EXPECT_EQ(deals.loans[loan].status, c.status);
        EXPECT_EQ(deals.loans[loan].stamp, NOW);
        // Compares the whole list, so a deal completed twice or for another loan fails as well.
        EXPECT_EQ(deals.completed, c.completed ? std::vector<uint32_t>{loan} : std::vector<uint32_t>{});
        EXPECT_EQ(Posted_Types(), c.posted != 0 ? std::vector<int32_t>{c.posted} : std::vector<int32_t>{});
        if (c.posted != 0) {
            EXPECT_EQ(posts.calls[0].args, std::vector<cID>{cID::FromValue(loan)});
        }
    }
}

TEST_F(TemplateActions, AMissingOfferOrLoanAnswersOneAndChangesNothing) {
    cKT_TransOffer* offer = Add_Offer(1, cKT_TransOffer::STATE_TO_SELLER);
    ASSERT_NE(offer, nullptr);
    offer->stamp = 1;
    // This loan and the offer above are bystanders: no message names them, so any change to them
    // would mean an action had picked the wrong record.
    deals.loans[0x30001] = Loan(0x30001, cID(), 13, 1);
    const std::vector<std::pair<int32_t, bool>> actions = {
        {373, false}, {373, true}, {1702, false}, {379, false}, {379, true}, {561, true},
        {3088, true}, {3110, true}, {402, false}, {402, true}};
    // Zero is tried as well as an unknown id, since a message without an extra word carries 0.
    // With ten actions that makes twenty runs.
    for (uint32_t extra : {UNKNOWN, 0u}) {
        for (const auto& [type, accept] : actions) {
            SCOPED_TRACE(std::to_string(type) + (accept ? " accept" : " open") + " extra " + std::to_string(extra));
            cKT_IMBase& message = Message(type, Club_ID(BUYER), extra);
            EXPECT_EQ(accept ? Accept(message) : Open(message), 1);
        }
    }
    EXPECT_EQ(offer->state, cKT_TransOffer::STATE_TO_SELLER);
    EXPECT_EQ(offer->stamp, 1u);
    EXPECT_EQ(deals.loans[0x30001].status, 13);
    EXPECT_TRUE(posts.calls.empty());
    // Opening 379 must stop before the negotiation step when there is no offer to pass to it.
    EXPECT_TRUE(deals.processed.empty());
    EXPECT_TRUE(deals.completed.empty());
}

TEST_F(TemplateActions, AMovedPlayerWaitsThreeMonthsAndAnOfferWithoutAPlayerAnswersThree) {
    cKT_TransOffer* offer = Add_Offer(1, cKT_TransOffer::STATE_DEAL_AGREED);
    ASSERT_NE(offer, nullptr);
    // Any number other than 3 would do; it shows that the accept sets the months and does not
    // leave them alone.
    core().players.Item_At(1)->Set_Months_Since_Move(9);
    EXPECT_EQ(Accept(Message(3088, Club_ID(BUYER), offer->offer_id.GetValue())), 0);
    EXPECT_EQ(core().players.Item_At(1)->Get_Months_Since_Move(), 3);

    deals.loans[0x40001] = Loan(0x40001, Player_ID(3), 13);
    EXPECT_EQ(Accept(Message(3110, Club_ID(BUYER), 0x40001)), 0);
    EXPECT_EQ(core().players.Item_At(3)->Get_Months_Since_Move(), 3);

    // The loan's player id is a club's id, so the loan is found but its player is not. The answer
    // 3 marks this apart from 1, which means no loan at all.
    deals.loans[0x40002] = Loan(0x40002, Club_ID(3), 13);
    EXPECT_EQ(Accept(Message(3110, Club_ID(BUYER), 0x40002)), 3);
    EXPECT_EQ(deals.loans[0x40002].status, 2) << "the loan ends before its player is looked at";
}

TEST_F(TemplateActions, TheRunsCheckTheMessageAndLeaveTheAcceptingFlag) {
    struct Case {
        bool accept;
        int32_t line;
    };
    // The expected numbers belong to the error record and tell the two runs apart, as both report
    // the same code and file name.
    for (const Case c : {Case{false, 264}, Case{true, 297}}) {
        // Clears the error of the previous pass, so the checks below see only the one raised in
        // this pass.
        BPC_Error().ResetForTests();
        const cKT_ISMessageTemplate* type_template = inbox.Get_Template(373);
        const int32_t result = c.accept ? cKT_ISMessageTemplate::Run_Accept_Action(nullptr, type_template)
                                        : cKT_ISMessageTemplate::Run_Open_Action(nullptr, type_template);
        EXPECT_EQ(result, BPC_ERR_GENERIC);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC);
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cKT_ISMessageTemplate");
        EXPECT_EQ(BPC_Error().GetLine(), c.line);
    }
    // Clears the error raised on purpose above, because the next answer is compared with the
    // current error.
    BPC_Error().ResetForTests();

    cKT_IMBase& message = Message(451, cID(), 0);
    // Set beforehand so that a run without an action can be seen to leave it alone; a real open
    // clears the flag and a real accept sets it.
    inbox.flags |= KT_INFORMER_ACCEPTING;
    EXPECT_EQ(Accept(message), BPC_Error().GetCurrent()) << "451 has no accept action";
    EXPECT_NE(inbox.flags & KT_INFORMER_ACCEPTING, 0u) << "nothing ran, nothing changed";
    // Type 245 has both actions, so the same type shows the flag going down on open and up again
    // on accept.
    EXPECT_EQ(Open(Message(245, cID(), 0)), 0);
    EXPECT_EQ(inbox.flags & KT_INFORMER_ACCEPTING, 0u);
    EXPECT_EQ(Accept(Message(245, cID(), 0)), 0);
    EXPECT_NE(inbox.flags & KT_INFORMER_ACCEPTING, 0u);
}

// Taking a job puts the user at the head of the club's list of users, clears the pending one and
// strikes the club from every user's own list of clubs.
TEST_F(TemplateActions, AJobOfferIsTakenWithTheTypesTemplateNotTheDrawnOne) {
    world_test::cFakeClubs clubs;
    KT_Set_Club_Queries(&clubs);
    cKT_Club_User_List list;
    list.pending = club_test::User_ID(9);
    // Users 20, 21 and so on fill every place, so the new one can only go in by pushing the last
    // one out.
    for (uint16_t i = 0; i < cKT_Club_User_List::USERS; ++i) list.users[i] = club_test::User_ID(static_cast<uint16_t>(20 + i));
    clubs.clubs[SELLER].users = list;
    cKT_User& me = Add_User(1);
    cKT_User& other = Add_User(2);
    core().users.current_user = &me;
    for (cKT_User* user : {&me, &other}) {
        ASSERT_TRUE(user->Club_List_Add(Club_ID(SELLER)));
        ASSERT_TRUE(user->Club_List_Add(Club_ID(BUYER)));
    }

    cKT_IMBase* offer = KT_New_Message(3);
    ASSERT_EQ(inbox.Insert_At(offer, 1), 1);
    offer->Type = 19;
    // The drawn template is 20 while the type is 19. Only type 19 carries the job action, so the
    // checks below would fail if the drawn template were used.
    offer->Template = inbox.Get_Template(20);
    offer->Template_Index = 20;
    offer->Source_ID = Club_ID(SELLER);
    inbox.Resolve_Job_Offers();

    // A reference into the fake's record, so it shows what the resolving wrote.
    const cKT_Club_User_List& after = clubs.clubs[SELLER].users;
    EXPECT_EQ(after.pending, cID());
    EXPECT_EQ(after.users[0], club_test::User_ID(1));
    // Everyone moved down one place: user 20 went from place 0 to place 1, which is 19 + 1.
    for (uint16_t i = 1; i < cKT_Club_User_List::USERS; ++i) EXPECT_EQ(after.users[i], club_test::User_ID(static_cast<uint16_t>(19 + i)));
    // The other user loses the club too, as the post is no longer open, while both keep the club
    // that was not taken.
    for (cKT_User* user : {&me, &other}) {
        EXPECT_FALSE(user->Club_List_Contains(Club_ID(SELLER)));
        EXPECT_TRUE(user->Club_List_Contains(Club_ID(BUYER)));
    }
    core().users.current_user = nullptr;
    clubs.clubs[BUYER].users = list;
    // Answers 0 even though nothing is done: having no current user is not an error here.
    EXPECT_EQ(Accept(Message(28, Club_ID(BUYER), 0)), 0);
    EXPECT_EQ(clubs.clubs[BUYER].users.users[0], club_test::User_ID(20)) << "without a user nobody takes the job";
    EXPECT_FALSE(other.Club_List_Contains(Club_ID(BUYER)));
    // A source that is not a club, or a club id with index 0, answers 4.
    EXPECT_EQ(Accept(Message(25, Player_ID(1), 0)), 4);
    EXPECT_EQ(Accept(Message(248, cID(KTCORE_TYPEID_Club, 0), 0)), 4);
    // The fake clubs are local to this test, so the global pointer must be dropped before they go.
    KT_Set_Club_Queries(nullptr);
}

TEST_F(TemplateActions, DismissalsNeedTheirStaffTypeAndPostTheirNews) {
    struct Case {
        int32_t type;
        cID source;
        int32_t result;
        int32_t posted;
    };
    const cID physio(KTCORE_TYPEID_Physio, 4);
    const cID scout(KTCORE_TYPEID_Scout, 4);
    const cID coach(KTCORE_TYPEID_Coach, 4);
    // Each type accepts one kind of staff. A wrong kind answers 1 for 316 and 304 but 10 for 1194,
    // and a physio id with index 0 is refused like a wrong kind. No refusal posts any news.
    const Case cases[] = {
        {316, physio, 0, 422}, {316, coach, 1, 0},  {316, cID(KTCORE_TYPEID_Physio, 0), 1, 0},
        {304, scout, 0, 1205}, {304, physio, 1, 0}, {1194, coach, 0, 420},
        {1194, scout, 10, 0},
    };
    core().users.current_user = &Add_User(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        posts.calls.clear();
        EXPECT_EQ(Accept(Message(c.type, c.source, 0)), c.result);
        EXPECT_EQ(Posted_Types(), c.posted != 0 ? std::vector<int32_t>{c.posted} : std::vector<int32_t>{});
        if (c.posted != 0) {
            // The news names the dismissed person, taken straight from the message's source.
            EXPECT_EQ(posts.calls[0].args, std::vector<cID>{c.source});
        }
    }
}

TEST_F(TemplateActions, AConversationStartsOnTheCurrentUsersCommunicatorWithHimAsOwner) {
    cKT_User& user = Add_User(1);
    EXPECT_EQ(Open(Message(316, cID(KTCORE_TYPEID_Physio, 4), 0)), 0) << "no current user: nothing to do";
    core().users.current_user = &user;
    // Text from an earlier conversation, which starting a new one has to wipe.
    user.communicator.Request.Set_Line(0, "left over");
    EXPECT_EQ(Open(Message(316, cID(KTCORE_TYPEID_Physio, 4), 0)), 0);
    EXPECT_EQ(user.communicator.Request.Lines[0][0], '\0');
    cID owner;
    user.Get_ID(&owner);
    EXPECT_EQ(user.communicator.Owner, owner);
}

TEST_F(TemplateActions, TheValueDropTakesNinetyPercentInWholeHundredsRoundedToTheValueStep) {
    struct Case {
        int32_t cached;
        int32_t stored;
    };
    // The value is cut to whole hundreds first and each hundred then counts 90. For 1,400 that is
    // 14 * 90 = 1,260, which rounds to 1,500 on steps of 500. For 12,300 it is 123 * 90 = 11,070,
    // which rounds to 11,000 on steps of 1,000. A result under 1,000 is stored as 500, as with
    // 1,199, where 11 * 90 = 990.
    const Case cases[] = {
        {1150, 500},    // 990 is under 1,000
        {1199, 500},    {1200, 1000},  {1400, 1500},
        {11111, 10000},  // 9,990 on steps of 500
        {11200, 10000},  // 10,080 on steps of 1,000
        {12300, 11000}, {-1, 500},     // no club: 0, raised to 1,000
    };
    cKT_Player& player = *core().players.Item_At(2);
    // Without a club the value worked out for the -1 case is 0. It is raised to 1,000, drops to
    // 900 and so ends as 500.
    player.Set_Club_ID(cID());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cached);
        player.Set_Value_Cache(c.cached);
        EXPECT_EQ(Open(Message(260, cID(), Player_ID(2).GetValue())), 0);
        EXPECT_EQ(player.Get_Value_Cache(), c.stored);
    }
    // The extra word must name a player who exists; a club's id and an unknown player both answer
    // 1.
    EXPECT_EQ(Open(Message(260, cID(), Club_ID(2).GetValue())), 1);
    EXPECT_EQ(Open(Message(260, cID(), Player_ID(99).GetValue())), 1);
}

TEST_F(TemplateActions, APendingPaymentIsBookedOnceAsKindTwelve) {
    money_test::cFakeAccountsServices services;
    KT_Set_Accounts_Services(&services);
    cKT_Accounts mine;
    // The same accounts are given as the current ones and as the seller's, so the booking lands in
    // them whichever way they are looked up.
    services.current = &mine;
    services.by_club[Club_ID(SELLER).GetValue()] = &mine;
    // The stadium index in the message picks the record, so index 1 means offers[1].
    mine.offers[1] = cKT_Accounts::Offer{.date = 1, .amount = 4000, .flags = 0x03};
    cKT_User& user = Add_User(1);
    core().users.current_user = &user;
    user.Set_Club_ID(Club_ID(SELLER));
    const int32_t category = KT_Category_Of_Kind(12);
    // A negative category would index outside the tallies below.
    ASSERT_GE(category, 0);

    EXPECT_EQ(Accept(Message(706, cID(KTCORE_TYPEID_Chairman, SELLER), cID(KTCORE_TYPEID_Stadium, 1).GetValue())), 0);
    // Accepting clears only the lowest bit and leaves the next one set.
    EXPECT_EQ(mine.offers[1].flags, 0x02);
    EXPECT_EQ(mine.tallies[cKT_Accounts::THIS_SEASON][category], 0) << "accepting books nothing";

    // Puts back the bit the accept cleared, so the open starts from a payment that is still
    // pending.
    mine.offers[1].flags = 0x03;
    EXPECT_EQ(Open(Message(706, cID(KTCORE_TYPEID_Chairman, SELLER), cID(KTCORE_TYPEID_Stadium, 1).GetValue())), 0);
    // One payment counts in both the month's and the season's tallies.
    EXPECT_EQ(mine.tallies[cKT_Accounts::THIS_MONTH][category], 4000);
    EXPECT_EQ(mine.tallies[cKT_Accounts::THIS_SEASON][category], 4000);
    // Paid once: the record is free for the next offer and its date never pays it again.
    EXPECT_EQ(mine.offers[1].date, 0u);
    EXPECT_EQ(mine.offers[1].amount, 0);
    EXPECT_EQ(mine.offers[1].flags & 0x0F, 0);

    // A saved message naming a record beyond the two changes nothing.
    EXPECT_EQ(Open(Message(706, cID(), cID(KTCORE_TYPEID_Stadium, 7).GetValue())), 0);
    // Still 4,000, so the message with the bad index booked nothing on top.
    EXPECT_EQ(mine.tallies[cKT_Accounts::THIS_SEASON][category], 4000);
}

// The pending appointment is cleared only when there is a current user and the switch is off; each
// step below changes one of these two conditions.
TEST_F(TemplateActions, APendingDismissalSacksTheUserOnlyWhenAllowed) {
    world_test::cFakeClubs clubs;
    KT_Set_Club_Queries(&clubs);
    cKT_User& user = Add_User(1);
    clubs.pending_appointment = Club_ID(SELLER);
    EXPECT_EQ(Open(Message(3262, cID(), 0)), 0);
    EXPECT_EQ(clubs.pending_appointment, Club_ID(SELLER)) << "no current user";
    core().users.current_user = &user;
    KT_Event_Keep_Pending_User = true;
    EXPECT_EQ(Open(Message(3276, cID(), 0)), 0);
    EXPECT_EQ(clubs.pending_appointment, Club_ID(SELLER)) << "the switch keeps him";
    // The switch is global, so turning it off here also keeps it from reaching later tests.
    KT_Event_Keep_Pending_User = false;
    EXPECT_EQ(Open(Message(3262, cID(), 0)), 0);
    EXPECT_EQ(clubs.pending_appointment, cID());
    KT_Set_Club_Queries(nullptr);
}

TEST_F(TemplateActions, ListingAndRegenerationNeedAPlayer) {
    // Listing answers 3 both for a source that is no player and for a player who does not exist,
    // while regeneration treats the missing player as nothing to do and answers 0.
    EXPECT_EQ(Open(Message(3134, Club_ID(SELLER), 0)), 3);
    EXPECT_EQ(Open(Message(3134, Player_ID(77), 0)), 3);
    EXPECT_EQ(Open(Message(3236, Player_ID(77), 0)), 0) << "nobody to regenerate";
    EXPECT_EQ(Open(Message(1714, cID(KTCORE_TYPEID_Coach, 2), 0)), 0) << "opening the release fires no one";
    // Opening the same message did nothing and answered 0, but accepting it needs a current user
    // and answers 1 without one.
    EXPECT_EQ(Accept(Message(1714, cID(KTCORE_TYPEID_Coach, 2), 0)), 1) << "no current user";
    EXPECT_EQ(Open(Message(3291, cID(), 0)), 0) << "no current user";
    cKT_User& user = Add_User(1);
    core().users.current_user = &user;
    // The user has just been created and has no club yet, so there is no deal to look for and the
    // answer is 0. Once he has a club, the missing deal counts as a failure and answers 1.
    EXPECT_EQ(Open(Message(623, cID(), 0)), 0) << "the user has no club";
    user.Set_Club_ID(Club_ID(SELLER));
    EXPECT_EQ(Open(Message(623, cID(), 0)), 1) << "no sponsor deal in the contract list";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
