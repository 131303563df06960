/** @file cLS_Core_test.cpp The scripts' conversation flag and their answers to the offer or loan the selected inbox
 * message is about: stepped fees and wages, states, stamps, the window wait and the texts without a message. */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "LS_CoreWorld.h"
#include "LS_ScriptTable.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_LoanList.h"
#include "cKT_TransferList.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

constexpr int32_t kAttached = 40;  // the type of the messages the offers hang on
constexpr int32_t kTemplateLine = 38;
// Game time counts 1440 to the day, so day numbers become stamps by one product: day 314 is 314 *
// 1440 = 452160.
constexpr KT_GameTime kDay = 1440;
constexpr uint16_t kBuyer = 6;
constexpr uint16_t kSeller = 5;
constexpr uint16_t kWindowed = 1;  // a league with windows: day 100 to 191, day 314 to 344
constexpr uint16_t kOpen = 9;      // a league without a definition: always open

// The message handler is a plain function without access to the fixture, so the template it hands
// back travels through this global. SetUp fills it, and TearDown nulls it once the core whose
// informer made the template is gone.
cKT_ISMessageTemplate* g_core_template = nullptr;
std::vector<std::vector<cID>>& CoreHanded() {
    static std::vector<std::vector<cID>> handed;
    return handed;
}
// Takes the place of the handlers for the types in kTypes while a test runs. It copies the
// argument IDs instead of keeping the pointer, so the record can still be read after the sender's
// array is gone.
int32_t CoreAccepting(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    CoreHanded().emplace_back(args.ids, args.ids + args.count);
    *out = g_core_template;
    return 0;
}

// Fixture with a core that holds two clubs, an inbox and a clock. A test calls Offer_Selected or
// Loan_Selected, runs script rows on the selected message, then reads the fields of the list entry
// it got back. The lists, handlers and filter switch outlive a single test, so SetUp resets or
// stores them and TearDown puts them back.
class LSCore : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        core = ls_test::LS_Start_Core();
        ASSERT_EQ(core->informer.Create(), BPC_ERR_OK);
        core->informer.Templates().Create();
        g_core_template = core->informer.New_Template(kTemplateLine, 0, 0, 0, 0, 0);
        ASSERT_NE(g_core_template, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            // The old handler is read before it is overwritten; in the other order TearDown would
            // reinstall CoreAccepting for later tests.
            saved[i] = cKT_InformerSystem::Get_Handler(kTypes[i]);
            cKT_InformerSystem::Set_Handler(kTypes[i], CoreAccepting);
        }
        saved_filter = KT_Informer_Filter_Switch;
        KT_Informer_Filter_Switch = 0;
        CoreHanded().clear();
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        for (uint16_t index : {kSeller, kBuyer}) {
            ASSERT_EQ(core->clubs.Create_Item(index), index);
            cKT_Club& club = *core->clubs.Get(index);
            club.id = cID(KTCORE_TYPEID_Club, index);
            club.competition = club.home_league = cID(KTCORE_TYPEID_League, kOpen);
        }
        ASSERT_EQ(core->pnp_comp_sys.Create(), BPC_ERR_OK);
        ASSERT_NE(core->pnp_comp_sys.Create_Definition(cID(KTCORE_TYPEID_League, kWindowed)), nullptr);
        cKT_Clock& clock = core->clock;
        // Day 250 falls after one window ends on day 191 and before the next opens on day 314, so
        // a club in kWindowed is shut out now and has 64 days to wait.
        clock.june_first = 100 * kDay;
        clock.august_end = 191 * kDay;
        clock.january_start = 314 * kDay;
        clock.january_end = 344 * kDay;
        clock.march_deadline = 400 * kDay;
        clock.now = 250 * kDay;
        Decompose_Time(clock.now, &clock.packed_now);
        Initialise();
    }
    void TearDown() override {
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        KT_Informer_Filter_Switch = saved_filter;
        for (int32_t i = 0; i < 3; ++i) cKT_InformerSystem::Set_Handler(kTypes[i], saved[i]);
        core.reset();
        g_core_template = nullptr;
        LS_Session::TearDown();
    }

    // A message about `about`, selected in the inbox.
    void Select_Message_About(cID about) {
        cKT_IMBase* message = core->informer.Add_Message(cID(KTCORE_TYPEID_News, 2), kAttached, nullptr, 0);
        ASSERT_NE(message, nullptr);
        message->Extra_ID = about.GetValue();
        core->informer.current_message = core->informer.Count_Delivered();
        // Adding the message itself goes through CoreAccepting, so that entry is dropped; what a
        // test finds later came from the script calls.
        CoreHanded().clear();
    }
    // Returns the list's own entry, not the local offer it was built from, so a test sees what the
    // scripts write. First_Used finds the right entry because the list was empty before; Reset the
    // list before asking for another offer, and stop using the old reference then.
    cKT_TransOffer& Offer_Selected() {
        cKT_TransOffer offer(cID(KTCORE_TYPEID_Player, 12), cID(KTCORE_TYPEID_Club, kBuyer));
        offer.selling_club = cID(KTCORE_TYPEID_Club, kSeller);
        offer.state = cKT_TransOffer::STATE_TO_SELLER;
        EXPECT_EQ(KT_TransferList().AddTransOffer(&offer), 1);
        cKT_TransOffer* added = KT_TransferList().First_Used();
        Select_Message_About(added->offer_id);
        return *added;
    }
    cKT_LoanOffer& Loan_Selected() {
        cKT_LoanOffer loan;
        loan.player = cID(KTCORE_TYPEID_Player, 14);
        loan.borrowing_club = cID(KTCORE_TYPEID_Club, kBuyer);
        loan.lending_club = cID(KTCORE_TYPEID_Club, kSeller);
        // The 0xF000 bits and the user flag surround a weight of 5, so a test can tell a call that
        // replaces the weight from one that overwrites the whole word.
        loan.terms = 0xF000u | cKT_LoanOffer::TERM_USER_BORROWER | (5u << cKT_LoanOffer::WEIGHT_SHIFT);
        EXPECT_EQ(KT_LoanList().AddLoanOffer(loan), 1);
        cKT_LoanOffer* added = KT_LoanList().First_Entry();
        Select_Message_About(added->loan_id);
        return *added;
    }
    // The inbox's messages in line order.
    std::vector<const cKT_IMBase*> Inbox() const {
        std::vector<const cKT_IMBase*> messages;
        for (int32_t line = 1; line <= 64; ++line)
            if (const cKT_IMBase* m = core->informer.Get_Message(line); m != nullptr) messages.push_back(m);
        return messages;
    }
    int32_t Line_About(cID about) const {
        for (int32_t line = 1; line <= 64; ++line)
            if (const cKT_IMBase* m = core->informer.Get_Message(line); m != nullptr && m->Extra_ID == about.GetValue())
                return line;
        return -1;
    }
    template <typename Record>
    static std::vector<uint8_t> Record_Of(const Record& record) {
        std::vector<uint8_t> bytes(Record::RECORD_SIZE);
        record.Write_Record(bytes.data());
        return bytes;
    }
    KT_GameTime Now() const { return core->clock.now; }

    static constexpr int32_t kTypes[3] = {kAttached, 561, 1740};
    std::unique_ptr<cKT_Core> core;
    KT_MessageHandlerFunction saved[3] = {};
    int32_t saved_filter = 1;
};

TEST_F(LSCore, TheConversationFlagTakesOnlyABoolean) {
    // The setter called with 1 or with nothing prints its complaint and leaves the flag as it was.
    // In the row with two calls the setter shows as nil because Lua adjusts a call that is not
    // last in a list to exactly one value.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Core_GetIsInConversation()", .results = "false"},
        {.call = "cKT_Core_SetIsInConversation(1)", .prints = "LS_cKT_CoreSetIsInConversation --> Passing NON BOOLEAN Type"},
        {.call = "cKT_Core_SetIsInConversation()", .prints = "Passing NON BOOLEAN Type"},
        {.call = "cKT_Core_GetIsInConversation()", .results = "false"},
        {.call = "cKT_Core_SetIsInConversation(true)"},
        {.call = "cKT_Core_GetIsInConversation()", .results = "true"},
        {.call = "cKT_Core_SetIsInConversation(false), cKT_Core_GetIsInConversation()", .results = "nil, false"},
        {.call = "CORE_BREAK()"},
    };
    RunTable(rows);
    // The flag is raised before the core goes, so the false read afterwards comes from there being
    // no core and not from a flag that was down.
    core->in_conversation = 1;
    core.reset();
    const LS_ScriptRow without_core[] = {
        {.call = "cKT_Core_SetIsInConversation(true)"},
        {.call = "cKT_Core_GetIsInConversation()", .results = "false"},
    };
    RunTable(without_core);
}

TEST_F(LSCore, WithoutAMessageOrItsOfferEveryFunctionSaysSoAndChangesNothing) {
    const struct {
        const char* call;
        const char* function;
    } functions[] = {
        {"cKT_Core_TransferOffer_GetPlayerID()", "LS_cKT_Core_TransferOffer_GetPlayerID"},
        {"cKT_Core_Event_Transfer_Sell_Offer_Accepted(0, 1000)", "LS_cKT_Core_Event_Transfer_Sell_Offer_Accepted"},
        {"cKT_Core_Event_Terminate_Transfer_Deal()", "LS_cKT_Core_Event_Terminate_Transfer_Deal"},
        {"cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player(0, 1000)",
         "LS_cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player"},
        {"cKT_Core_Event_Arrange_None_User_Player_Medical_Examination(0, 1000, 2, 0, 0)",
         "LS_cKT_Core_Event_Arrange_None_User_Player_Medical_Examination"},
        {"cKT_Core_LoanOffer_GetPlayerID()", "LS_cKT_Core_LoanOffer_GetPlayerID"},
        {"cKT_Core_Event_Loan_Offer_Accepted(0, 3, 1)", "LS_cKT_Core_Event_Loan_Offer_Accepted"},
        {"cKT_Core_Event_Terminate_Loan_Deal()", "KT_Event_Terminate_Loan_Deal"},
    };
    // An offer and a loan exist, but no message is selected, then one about something else is.
    cKT_TransOffer& offer = Offer_Selected();
    cKT_LoanOffer& loan = Loan_Selected();
    const std::vector<uint8_t> offer_before = Record_Of(offer);
    const std::vector<uint8_t> loan_before = Record_Of(loan);
    // Each function's text: its name and what is missing.
    std::vector<std::string> texts;
    const auto rows_saying = [&](const char* missing, const char* missing_loan) {
        texts.clear();
        // The rows keep pointers into texts. Without the reserve, growing the vector could move
        // its strings and leave earlier rows pointing at dead characters. For the same reason,
        // rows from one call must not be used once the lambda runs again.
        texts.reserve(std::size(functions));
        std::vector<LS_ScriptRow> rows;
        for (const auto& f : functions) {
            const bool own = f.function == std::string("LS_cKT_Core_LoanOffer_GetPlayerID");
            texts.push_back(std::string(f.function) + (own ? missing_loan : missing));
            rows.push_back({.call = f.call, .prints = texts.back().c_str()});
        }
        return rows;
    };
    const std::set<std::string> globals = GlobalNames();
    // Lines start at 1 and two messages were delivered, so these values lie before the first line
    // and far past the last.
    for (const int32_t selected : {-1, 0, 99}) {
        core->informer.current_message = selected;
        RunTable(rows_saying(" - invalid current message", " - no message is selected"));
    }
    // The messages about the offer and the loan are still in the inbox, so this shows that the
    // functions go by the selected message and do not search the rest.
    Select_Message_About(cID(KTCORE_TYPEID_Club, 3));
    RunTable(rows_saying(" - can't find offer", " - can't find the loan"));
    EXPECT_EQ(GlobalNames(), globals);
    EXPECT_EQ(Record_Of(offer), offer_before);
    EXPECT_EQ(Record_Of(loan), loan_before);
    EXPECT_TRUE(CoreHanded().empty());
}

TEST_F(LSCore, AnAcceptedSaleStepsTheFeeAndIsPaidAtOnce) {
    // The fee is moved to a step: 0 becomes 500, 20000000 is on a step already and 20250000 goes
    // up to 20500000. The quoted amount passes because Lua converts numeric strings, and the first
    // argument, 0 or 7, makes no difference to what is checked.
    const struct {
        const char* call;
        uint32_t fee;
    } cases[] = {
        {"cKT_Core_Event_Transfer_Sell_Offer_Accepted(0, 0)", 500},
        {"cKT_Core_Event_Transfer_Sell_Offer_Accepted(7, 1234567.9)", 1200000},
        {"cKT_Core_Event_Transfer_Sell_Offer_Accepted(0, 20000000)", 20000000},
        {"cKT_Core_Event_Transfer_Sell_Offer_Accepted(0, '20250000')", 20500000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        KT_TransferList().Reset();
        cKT_TransOffer& offer = Offer_Selected();
        offer.stamp = 5;
        offer.instalments = 3;
        const LS_ScriptRow row[] = {{.call = c.call}};
        RunTable(row);
        EXPECT_EQ(offer.fee, c.fee);
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLUB_REPLY);
        EXPECT_EQ(offer.previous_state, cKT_TransOffer::STATE_TO_SELLER);
        EXPECT_NE(offer.offer_flags & cKT_TransOffer::OFFER_USER_FEE_ACCEPTED, 0);
        EXPECT_EQ(offer.stamp, Now());
        EXPECT_EQ(offer.upfront_percent, 100);
        EXPECT_EQ(offer.instalments, 0);
        EXPECT_EQ(offer.sell_on_percent, 1);
    }
    const LS_ScriptRow bad[] = {
        {.call = "cKT_Core_Event_Transfer_Sell_Offer_Accepted(0)", .raises = "number expected"},
        {.call = "cKT_Core_Event_Transfer_Sell_Offer_Accepted(0, 1e300)", .raises = "number out of range"},
        {.call = "cKT_Core_Event_Transfer_Sell_Offer_Accepted({}, 5)", .raises = "number expected"},
    };
    // These calls raise before anything is written: the offer of the last round is still the
    // selected one and keeps its fee of 20500000.
    RunTable(bad);
    EXPECT_EQ(KT_TransferList().First_Used()->fee, 20500000u);
}

TEST_F(LSCore, AMeetingTakesTheTermsAndRunsTheOfferAtOnce) {
    cKT_TransOffer& offer = Offer_Selected();
    const std::string player = std::to_string(cID(KTCORE_TYPEID_Player, 12).GetValue());
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Core_TransferOffer_GetPlayerID()", .results = player.c_str()},
        // The offer's player is not in this world: the run it gets at once closes it.
        {.call = "cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player(1, 999)", .prints = "names a player or club that is gone"},
    };
    RunTable(rows);
    // The fee of 999 was stepped to 1000 before the run closed the offer. previous_state shows the
    // path: the call moved the offer to STATE_PLAYER_TALKS, and the run took it from there to
    // STATE_CLOSED.
    EXPECT_EQ(offer.fee, 1000u);
    EXPECT_EQ(offer.offer_flags & cKT_TransOffer::OFFER_USER_FEE_ACCEPTED, 0);
    EXPECT_EQ(offer.previous_state, cKT_TransOffer::STATE_PLAYER_TALKS);
    EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLOSED);
}

TEST_F(LSCore, TerminatingADealEndsItAndTakesItsMessages) {
    cKT_TransOffer& offer = Offer_Selected();
    cKT_LoanOffer& loan = Loan_Selected();
    Select_Message_About(offer.offer_id);
    ASSERT_EQ(core->informer.Count_Delivered(), 3);
    const LS_ScriptRow rows[] = {{.call = "cKT_Core_Event_Terminate_Transfer_Deal()"}};
    RunTable(rows);
    EXPECT_EQ(offer.state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_EQ(offer.previous_state, cKT_TransOffer::STATE_TO_SELLER);
    EXPECT_EQ(offer.stamp, Now());
    EXPECT_EQ(core->informer.Count_Delivered(), 1) << "both messages about the offer went";

    core->informer.current_message = Line_About(loan.loan_id);
    const std::string player = std::to_string(cID(KTCORE_TYPEID_Player, 14).GetValue());
    // The first termination takes the loan's message with it, so the second finds no valid
    // selection and reports that instead of ending the loan again.
    const LS_ScriptRow loans[] = {
        {.call = "cKT_Core_LoanOffer_GetPlayerID()", .results = player.c_str()},
        {.call = "cKT_Core_Event_Terminate_Loan_Deal()"},
        {.call = "cKT_Core_Event_Terminate_Loan_Deal()", .prints = "KT_Event_Terminate_Loan_Deal - invalid current message"},
    };
    RunTable(loans);
    EXPECT_EQ(loan.status, cKT_LoanOffer::STATUS_ENDED);
    EXPECT_EQ(loan.stamp, Now());
    EXPECT_EQ(core->informer.Count_Delivered(), 0);
}

TEST_F(LSCore, AnAcceptedLoanStoresItsPeriodAndTerms) {
    // The third argument is cut to a whole number and stored one lower: 3.9 gives 3, stored as 2.
    // The weights agree with the second argument cut to a whole number, less 50, modulo 64: 3.7
    // gives 3 - 50 = -47, which is 17, and -20 gives -70, which is 58.
    const struct {
        const char* call;
        int32_t period;
        uint32_t weight;
    } cases[] = {
        {"cKT_Core_Event_Loan_Offer_Accepted(0, 50, 1)", 0, 0},
        {"cKT_Core_Event_Loan_Offer_Accepted(0, 3.7, 3.9)", 2, 17},
        {"cKT_Core_Event_Loan_Offer_Accepted(0, -20, 2)", 1, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        KT_LoanList().Reset();
        cKT_LoanOffer& loan = Loan_Selected();
        const LS_ScriptRow row[] = {{.call = c.call}};
        RunTable(row);
        EXPECT_EQ(loan.period, c.period);
        EXPECT_EQ(loan.Get_Weight(), c.weight);
        EXPECT_EQ(loan.terms & ~cKT_LoanOffer::WEIGHT_MASK,
                  0xF000u | cKT_LoanOffer::TERM_USER_BORROWER | cKT_LoanOffer::TERM_RANDOM);
        EXPECT_EQ(loan.status, cKT_LoanOffer::STATUS_MEANS);
        EXPECT_EQ(loan.stamp, Now());
    }
    // A period the loan lengths do not have is the script's slip; the loan stays as it was.
    KT_LoanList().Reset();
    cKT_LoanOffer& loan = Loan_Selected();
    // Periods 1 to 3 are taken, so 0 and 4 are the first values beyond either end. They print and
    // set an error without raising, while a missing argument raises.
    const LS_ScriptRow bad[] = {
        {.call = "cKT_Core_Event_Loan_Offer_Accepted(0, 3, 0)", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Core_Event_Loan_Offer_Accepted(0, 3, 4)", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Core_Event_Loan_Offer_Accepted(0, 3)", .raises = "number expected"},
    };
    RunTable(bad);
    EXPECT_EQ(loan.status, cKT_LoanOffer::STATUS_NEW);
    EXPECT_EQ(loan.Get_Weight(), 5u);
}

TEST_F(LSCore, AMedicalWaitsADayOrForTheLaterWindow) {
    const struct {
        const char* wage;
        uint32_t stepped;
    } wages[] = {{"1130", 1250}, {"999", 1000}, {"75001", 75000}, {"0", 250}, {"1130.99", 1250}};
    for (const auto& w : wages) {
        SCOPED_TRACE(w.wage);
        KT_TransferList().Reset();
        cKT_TransOffer& offer = Offer_Selected();
        const std::string call =
            std::string("cKT_Core_Event_Arrange_None_User_Player_Medical_Examination(0, ") + w.wage + ", 65539, 7000, 300)";
        const LS_ScriptRow row[] = {{.call = call.c_str()}};
        RunTable(row);
        EXPECT_EQ(offer.salary, w.stepped);
        // The years keep the low 16 bits of the argument: 65539 is 65536 + 3, which leaves 3.
        EXPECT_EQ(offer.contract_years, 3u);
        EXPECT_EQ(offer.signing_fee, 7000u);
        EXPECT_EQ(offer.goal_bonus, 300u);
        EXPECT_EQ(offer.clean_sheet_bonus, 300u);
        EXPECT_EQ(offer.state, cKT_TransOffer::STATE_MEDICAL);
        EXPECT_EQ(offer.previous_state, cKT_TransOffer::STATE_TO_SELLER);
        EXPECT_EQ(offer.stamp, Now() + kDay) << "both windows open";
    }
    EXPECT_TRUE(CoreHanded().empty());

    // The buyer's window is shut on day 250 and opens on day 314.
    KT_TransferList().Reset();
    // Changing competition is enough to bring the window in; home_league still names the open
    // league. The seller stays in the open league, so the wait comes from the buyer's side.
    core->clubs.Get(kBuyer)->competition = cID(KTCORE_TYPEID_League, kWindowed);
    cKT_TransOffer& offer = Offer_Selected();
    const LS_ScriptRow row[] = {{.call = "cKT_Core_Event_Arrange_None_User_Player_Medical_Examination(0, 5000, 2, 0, 0)"}};
    RunTable(row);
    // The later of the two clubs' dates counts, and the stamp is the opening of the window itself,
    // without the extra day.
    EXPECT_EQ(offer.stamp, 314 * kDay);
    const std::vector<const cKT_IMBase*> inbox = Inbox();
    ASSERT_GE(inbox.size(), 3u);
    // The rounds above left their messages in the inbox, so the new ones are found by counting
    // from the end: the selected message, the chairman's, the news.
    const cKT_IMBase* chairman = inbox[inbox.size() - 2];
    const cKT_IMBase* news = inbox.back();
    EXPECT_EQ(inbox[inbox.size() - 3]->Type, kAttached);
    EXPECT_EQ(chairman->Type, 561);
    EXPECT_EQ(news->Type, 1740);
    EXPECT_EQ(chairman->Source_ID, cID(KTCORE_TYPEID_Chairman, kBuyer));
    EXPECT_EQ(chairman->Extra_ID, offer.offer_id.GetValue());
    EXPECT_EQ(news->Source_ID, cID(KTCORE_TYPEID_News, 0));
    EXPECT_EQ(news->Extra_ID, 0u);
    ASSERT_EQ(CoreHanded().size(), 2u);
    for (const auto& handed : CoreHanded()) EXPECT_EQ(handed, std::vector<cID>{offer.offer_id});
}

}  // namespace KT_UNITY_FILE
}  // namespace
