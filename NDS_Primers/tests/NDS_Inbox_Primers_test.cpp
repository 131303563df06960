/** @file NDS_Inbox_Primers_test.cpp The inbox fields over messages planted in a game started on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_SeasonRun.h"
#include "NDS_Inbox_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_RecordingFlow.h"
#include "cBPC_CharMap.h"
#include "cBPC_String.h"
#include "cKT_Club.h"
#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_ISMessageTemplates.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Prime puts this context number into each harness case, and the registrar test uses it to pick
// the inbox's slots out of a list shared with other contexts.
constexpr uint32_t INBOX = 18;

// Records the exception values the continue field sets.
class RecordingFlow : public nds_test::RecordingFlow {
public:
    // Appends instead of overwriting, so comparing the whole vector checks order and repeats as
    // well as values. A test that triggers the field twice has to clear the vector in between.
    void Set_Exception_Value(const char* name, int32_t value) override { values.emplace_back(name, value); }
    std::vector<std::pair<std::string, int32_t>> values;
};

// What the planted actions do; a test sets it before it submits.
enum class Act { Nothing, Remove_Self };
// File-level state, because the templates hold Planted_Action as a plain function pointer and it
// gets nothing but the message. SetUp puts both variables back so that no test inherits a count or
// an act.
Act g_act = Act::Nothing;
int32_t g_action_runs = 0;
// Serves as both the open and the accept action. With Remove_Self the message has left the
// informer before the calling field gets control back, which tests that the field copes with a
// message its own action took away.
int32_t Planted_Action(cKT_IMBase* message) {
    ++g_action_runs;
    if (g_act == Act::Remove_Self) KT_Game_Core->informer.Remove_Object(message);
    return 0;
}

// One game serves the whole suite, while gtest builds a new fixture, and so new templates, flow
// and harness, for each test. Whatever a test leaves in the game is seen by the next one, so SetUp
// and TearDown both empty the inbox, and TearDown also resets the communicator.
class InboxPrimers : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        // The base suite comes up before the game and goes down after it; TearDownTestSuite
        // mirrors this order.
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(4321), BPC_ERR_OK);
        game->Take_Home_Club();
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    // Each assertion guards a dereference further down, so their order matters. A fatal failure
    // here skips the test body, but gtest still runs TearDown.
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        core = game->core.get();
        ASSERT_NE(core->users.current_user, nullptr);
        user_club = core->clubs.Find(Get_User_Club_ID(nullptr));
        ASSERT_NE(user_club, nullptr);
        // Club lines start at 1 and may have gaps, hence the null check. The first club that is
        // not the user's and has a squad wins, because the tests take the front player of both
        // squads.
        for (int32_t line = 1; line <= core->clubs.GetHighest() && other_club == nullptr; ++line) {
            cKT_Club* club = core->clubs.Get(line);
            if (club != nullptr && club != user_club && !club->staff.squad.empty()) other_club = club;
        }
        ASSERT_NE(other_club, nullptr);
        ASSERT_FALSE(user_club->staff.squad.empty());
        // The array index equals the kind, so Plant can pick a template by kind alone. Open and
        // accept share one function, and g_action_runs therefore counts both.
        for (int32_t kind = 0; kind < 4; ++kind) {
            templates[kind].Set_Kind(kind);
            templates[kind].Open_Action = Planted_Action;
            templates[kind].Accept_Action = Planted_Action;
        }
        Empty_Inbox();
        NDS_Inbox().Reset();
        g_act = Act::Nothing;
        g_action_runs = 0;
        // The flow is a member of this fixture, so TearDown has to unhook it before the object is
        // destroyed.
        cUI_System::Get()->SetFlow(&flow);
        NDS_InstallPrimers();
    }
    void TearDown() override {
        // core is still null if SetUp stopped at a missing game; there is then nothing to reset.
        if (core == nullptr) return;
        // Planted messages point into this fixture's templates array, so they must be gone before
        // the fixture is.
        Empty_Inbox();
        cKT_Communicator& c = Communicator();
        // The communicator belongs to the user of the shared game. A node count or prompt left
        // here would look like a conversation already set up to the next test.
        c.Current = 0;
        c.Node_Count = 0;
        c.Request.Clear();
        if (cUI_System::Get() != nullptr) cUI_System::Get()->SetFlow(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }
    void Empty_Inbox() {
        core->informer.Remove_All_Messages();
        // With -1 as the starting value, a later check for a line number shows that the field
        // under test set it.
        core->informer.current_message = -1;
    }
    cKT_Communicator& Communicator() { return core->users.current_user->communicator; }

    // A delivered message of the kind at the line, its body and title given.
    cKT_IMBase* Plant(int32_t line, int32_t kind, cID source, const std::string& body = "body",
                      const std::string& title = "title") {
        // The returned pointer lets a caller adjust the message after insertion, as the list test
        // does with Delay. Checking the line that Insert_At returns makes sure that Slot(line)
        // addresses this very message.
        cKT_IMBase* m = KT_New_Message(kind);
        m->Source_ID = source;
        m->Template = &templates[kind];
        m->Text = body;
        m->Short_Text = title;
        EXPECT_EQ(core->informer.Insert_At(m, line), line);
        return m;
    }
    // A message is addressed by its inbox line as the item index; the cast limits lines to 16
    // bits.
    static cID Slot(int32_t line) { return cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)); }

    // Builds a fresh case for every run, so nothing carries over between calls except what the
    // fields keep in NDS_Inbox, the informer and the communicator. The default store kind 0 means
    // no store; list fields need one passed in.
    NDS_HarnessResult Prime(uint32_t field, cID source, NDS_HarnessMode mode = NDS_HarnessMode::Display,
                            int32_t store_kind = 0, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = INBOX;
        c.field = field;
        c.source = source;
        c.mode = mode;
        c.store_kind = store_kind;
        c.row = row;
        return harness.Run(c);
    }
    NDS_HarnessResult Submit(uint32_t field, cID source) { return Prime(field, source, NDS_HarnessMode::Submission); }

    // Takes the text by value and changes that copy in place. It goes through the game's own
    // character map, so expected lines follow that map and not the C locale.
    static std::string Upper(std::string text) {
        cBPC_CharMap::MakeUpper(text.data());
        return text;
    }
    static std::string Display(cID id) {
        cBPC_String name;
        cKT_TypeInfo::Get_Display_Name(id, &name);
        return name.c_str();
    }

    static inline season_test::Game* game = nullptr;
    cKT_Core* core = nullptr;
    cKT_Club* user_club = nullptr;
    cKT_Club* other_club = nullptr;
    cKT_ISMessageTemplate templates[4];
    RecordingFlow flow;
    NDS_PrimerHarness harness;
};

// Both lists are compared whole and in order, so adding, dropping or moving an inbox field means
// changing them here as well.
TEST_F(InboxPrimers, EveryInboxFieldIsRegisteredAtItsStep) {
    const auto slots_of = [](const NDS_PrimerHarness::RegistrarReport& r) {
        std::vector<int32_t> fields;
        for (const auto& [context, field] : r.slots) {
            EXPECT_EQ(context, static_cast<int32_t>(INBOX));
            fields.push_back(field);
        }
        return fields;
    };
    const std::vector<int32_t> hub{36, 847, 848, 849, 850, 890, 891, 892, 893, 894, 895, 1054, 1150, 1151, 1155, 1158, 1257};
    const std::vector<int32_t> own{37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 625};
    const auto hub_report = harness.CheckRegistrar(NDS_Register_Hub_Primers);
    // Step 34's own entries hold other contexts' too: the inbox's part of them.
    const auto own_report = harness.CheckRegistrar(NDS_Register_Inbox_Own_Primers);
    EXPECT_EQ(slots_of(hub_report), hub);
    // The registrar's own entries of step 34 are shared with other contexts' groups: the inbox's are these.
    NDS_PrimerHarness::RegistrarReport inbox_own = own_report;
    // Without this filter slots_of would report a failure for every slot of another context.
    std::erase_if(inbox_own.slots, [](const std::pair<int32_t, int32_t>& slot) { return slot.first != static_cast<int32_t>(INBOX); });
    EXPECT_EQ(slots_of(inbox_own), own);
    EXPECT_TRUE(hub_report.messages.empty());
    EXPECT_TRUE(own_report.messages.empty());
    // These entries exist because SetUp called NDS_InstallPrimers. Step 34 holds the wider
    // NDS_Register_Own_Primers, while the inbox's part was checked above through its own
    // registrar.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(1), NDS_Register_Hub_Primers);
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(34), NDS_Register_Own_Primers);
}

TEST_F(InboxPrimers, TheSenderLineNamesTheSenderByItsKind) {
    const cID user_player = user_club->staff.squad.front();
    const cID other_player = other_club->staff.squad.front();
    // The chairman's id is built from his club's item index, so no lookup is needed to plant a
    // message from him.
    const cID user_chairman(KTCORE_TYPEID_Chairman, user_club->id.GetItemIndex());
    const cID other_chairman(KTCORE_TYPEID_Chairman, other_club->id.GetItemIndex());
    const std::string news = KT_Get_Core_String(288), action = KT_Get_Core_String(345);
    const std::string player = KT_Get_Core_String(163), chairman = KT_Get_Core_String(165);
    const std::string press = KT_Get_Core_String(150);
    struct Case {
        const char* what;
        int32_t kind;
        cID source;
        std::string line;
    };
    // The line starts with string 345 for kind 3 and with string 288 for the other kinds, as the
    // two press cases show. A sender from another club gets that club's short name in front of his
    // own; for the user's club it is left out.
    const Case cases[] = {
        {"news", 1, cID(KTCORE_TYPEID_News, 1), news},
        {"club", 0, other_club->id, news + " - " + other_club->Get_Short_Name()},
        {"player of another club", 0, other_player,
         news + " / " + other_club->Get_Short_Name() + " / " + Display(other_player) + " - " + player},
        {"player of the user's club", 0, user_player, news + " / " + Display(user_player) + " - " + player},
        {"press", 2, cID(KTCORE_TYPEID_Press, 1), news + " / " + press},
        {"press asking for an answer", 3, cID(KTCORE_TYPEID_Press, 1), action + " / " + press},
        {"chairman of another club", 0, other_chairman,
         news + " / " + other_club->Get_Short_Name() + " / " + other_club->Get_Chairman_Name() + " - " + chairman},
        {"the user's chairman", 0, user_chairman, news + " / " + user_club->Get_Chairman_Name() + " - " + chairman},
    };
    int32_t line = 1;
    for (const Case& c : cases) {
        Plant(line, c.kind, c.source);
        const NDS_HarnessResult r = Prime(37, Slot(line));
        EXPECT_EQ(r.result, 1) << c.what;
        // The field shows the whole line in capitals, names included, so the expected line is
        // raised as a whole after it is put together.
        EXPECT_EQ(r.text, Upper(c.line)) << c.what;
        EXPECT_EQ(r.linked_id, Slot(line)) << c.what;
        ++line;
    }
}

TEST_F(InboxPrimers, ASlotOutsideTheInboxOrEmptyNeverReachesIt) {
    Plant(3, 3, cID(KTCORE_TYPEID_Press, 1));
    // Index 0, a free line next to the planted message, a line far beyond it, and a default id
    // that is not given a type.
    const cID bad[] = {cID(KTCORE_TYPEID_Message, 0), Slot(4), Slot(5000), cID()};
    for (cID id : bad) {
        for (uint32_t field : {37u, 38u, 39u, 40u, 41u}) EXPECT_EQ(Prime(field, id).result, 0) << field;
        EXPECT_EQ(Submit(42, id).result, 0);
        EXPECT_EQ(Submit(43, id).result, 0);
        // Fields 849 and 1257 answer 1 even for a bad slot, so their result says nothing about
        // whether a message was touched. The checks after the loop do: no action ran, message 3 is
        // still there and open_state is still 0.
        EXPECT_EQ(Submit(849, id).result, 1);
        EXPECT_EQ(Submit(1257, id).result, 1);
    }
    EXPECT_EQ(g_action_runs, 0);
    EXPECT_NE(core->informer.Get_Message(3), nullptr);
    EXPECT_EQ(NDS_Inbox().open_state, 0);
}

TEST_F(InboxPrimers, MessageListsPutActionsFirstAndFilterBySender) {
    // Kinds spread over the slots so that slot order is no kind order; one message still on its way.
    const std::pair<int32_t, int32_t> planted[] = {{1, 0}, {2, 1}, {3, 3}, {5, 2}, {6, 0}, {8, 3}, {9, 1}, {12, 2}};
    for (const auto& [line, kind] : planted) Plant(line, kind, cID(KTCORE_TYPEID_Press, 1));
    Plant(7, 1, other_club->id);
    // A message with a delay left is not delivered yet. Were it listed, the expected order would
    // begin with three 3s instead of two.
    Plant(10, 3, cID(KTCORE_TYPEID_Press, 1))->Delay = 2;
    const auto kinds_of = [&](const NDS_HarnessResult& r) {
        std::vector<int32_t> kinds;
        // The store holds raw id values, so each is turned back into an id, and its item index is
        // the inbox line to look up.
        for (uint32_t v : r.store_items) kinds.push_back(core->informer.Get_Message(cID::FromValue(v).GetItemIndex())->Template->Get_Kind());
        return kinds;
    };
    const std::vector<int32_t> ordered{3, 3, 2, 2, 1, 1, 1, 0, 0};
    for (uint32_t field : {36u, 847u}) {
        const NDS_HarnessResult all = Prime(field, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID);
        EXPECT_EQ(all.result, 1) << field;
        EXPECT_EQ(kinds_of(all), ordered) << field << ": every delivered message, actions first";
    }
    NDS_Inbox().source_filter = KTCORE_TYPEID_Club;
    const NDS_HarnessResult clubs = Prime(847, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID);
    EXPECT_EQ(clubs.store_items, std::vector<uint32_t>{Slot(7).GetValue()});
    const NDS_HarnessResult news = Prime(1054, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID);
    EXPECT_EQ(news.store_items, (std::vector<uint32_t>{Slot(2).GetValue(), Slot(7).GetValue(), Slot(9).GetValue()}));
    EXPECT_EQ(Prime(36, cID()).result, 0) << "no store";
}

TEST_F(InboxPrimers, AcceptRemovesTheMessageOnceWhateverTheActionDid) {
    for (Act act : {Act::Nothing, Act::Remove_Self}) {
        Empty_Inbox();
        g_act = act;
        Plant(2, 3, other_club->id);
        Plant(3, 3, other_club->id);
        EXPECT_EQ(Submit(43, Slot(2)).result, 1);
        EXPECT_EQ(core->informer.Get_Message(2), nullptr);
        EXPECT_NE(core->informer.Get_Message(3), nullptr) << "the next message stays";
        EXPECT_EQ(core->informer.current_message, 2);
    }
    EXPECT_EQ(g_action_runs, 2);
    Plant(2, 3, other_club->id);
    EXPECT_EQ(Prime(43, Slot(2)).result, 1);
    EXPECT_EQ(g_action_runs, 2) << "no action without a submission";
}

TEST_F(InboxPrimers, OpeningFromTheListReportsHowFarItGot) {
    struct Case {
        const char* what;
        int32_t kind;
        Act act;
        bool conversation;
        int32_t state;
        bool kept;
    };
    // The state grows with progress: 0 when an answer message has no conversation to lead to and
    // is dropped, 1 when the action removed the message, 2 when a text message stays open, 3 when
    // a conversation is ready.
    const Case cases[] = {
        {"answer message without a conversation", 3, Act::Nothing, false, 0, false},
        {"action removed it", 0, Act::Remove_Self, false, 1, false},
        {"text message stays", 0, Act::Nothing, false, 2, true},
        {"conversation set up", 3, Act::Nothing, true, 3, true},
    };
    for (const Case& c : cases) {
        Empty_Inbox();
        g_act = c.act;
        // The planted action sets up no conversation itself, so a node count above zero stands in
        // for one before the field is submitted.
        Communicator().Node_Count = c.conversation ? 1 : 0;
        Communicator().Request.Clear();
        Plant(4, c.kind, other_club->id, "body", "The title");
        EXPECT_EQ(Submit(849, Slot(4)).result, 1) << c.what;
        EXPECT_EQ(NDS_Inbox().open_state, c.state) << c.what;
        EXPECT_EQ(core->informer.Get_Message(4) != nullptr, c.kept) << c.what;
        EXPECT_STREQ(Communicator().Request.Lines[0], c.conversation ? "The title" : "") << c.what;
    }
}

// Field 42 differs from 849 in that it keeps a kind 3 message even when no conversation was set
// up. In both fields the title reaches the prompt line only if there is one.
TEST_F(InboxPrimers, OpeningAMessageHandsItsTitleToASetUpConversation) {
    for (bool conversation : {false, true}) {
        Empty_Inbox();
        Communicator().Request.Clear();
        Communicator().Node_Count = conversation ? 1 : 0;
        Plant(5, 3, other_club->id, "body", "Talk to me");
        EXPECT_EQ(Prime(42, Slot(5)).result, 1);
        EXPECT_EQ(g_action_runs, 0) << "no action without a submission";
        EXPECT_EQ(Submit(42, Slot(5)).result, 1);
        EXPECT_EQ(core->informer.current_message, 5);
        EXPECT_NE(core->informer.Get_Message(5), nullptr) << "opening removes nothing";
        EXPECT_STREQ(Communicator().Request.Lines[0], conversation ? "Talk to me" : "");
        // The second pass again expects a count of 0 before its submission.
        g_action_runs = 0;
    }
}

TEST_F(InboxPrimers, DismissRemovesOnlyActionAlerts) {
    templates[2].Flags |= KT_TEMPLATE_ACTION_ALERT;
    Plant(1, 2, other_club->id);
    Plant(2, 0, other_club->id);
    templates[3].Flags |= KT_TEMPLATE_ACTION_ALERT;
    Plant(3, 3, other_club->id);
    for (int32_t line = 1; line <= 3; ++line) EXPECT_EQ(Submit(1257, Slot(line)).result, 1);
    EXPECT_EQ(core->informer.Get_Message(1), nullptr);
    EXPECT_NE(core->informer.Get_Message(2), nullptr);
    EXPECT_NE(core->informer.Get_Message(3), nullptr) << "not an alert";
}

TEST_F(InboxPrimers, AFinishedConversationClosesItsMessageAndTheHub) {
    Plant(6, 3, other_club->id);
    // The continue field is given no message id; this line number tells it which message the
    // finished conversation belongs to.
    core->informer.current_message = 6;
    const NDS_HarnessResult shown = Prime(848, cID());
    EXPECT_EQ(shown.text, KT_Get_Core_String(309));
    EXPECT_NE(core->informer.Get_Message(6), nullptr) << "showing is no submission";
    EXPECT_TRUE(flow.values.empty());

    EXPECT_EQ(NDS_Inbox_Continue(nullptr), 1);
    EXPECT_EQ(core->informer.Get_Message(6), nullptr);
    // The order of the two pairs is part of the check, since the flow records calls as they come.
    const std::vector<std::pair<std::string, int32_t>> set{{"hubsystem", 1}, {"NoJobHub", 1}};
    EXPECT_EQ(flow.values, set);

    // A prompt left with its answers and no conversation behind it cannot go on: it ends, its message with it.
    flow.values.clear();
    Plant(6, 3, other_club->id);
    Communicator().Request.Set_Line(0, "Well?");
    Communicator().Request.Line_Count = 2;
    EXPECT_EQ(Submit(848, cID()).result, 1);
    EXPECT_EQ(core->informer.Get_Message(6), nullptr);
    EXPECT_EQ(flow.values, set);
    EXPECT_EQ(Communicator().Is_Idle(), 1);
}

TEST_F(InboxPrimers, InStateOneOneRandomAnswerIsOffered) {
    cKT_Communicator& c = Communicator();
    for (int32_t answers : {0, 1, 4}) {
        c.Request.Clear();
        c.Current = 1;
        c.Request.Set_Line(0, "Prompt");
        for (int32_t i = 0; i < answers; ++i) c.Request.Set_Line(i + 1, ("Answer " + std::to_string(i)).c_str());
        c.Request.Line_Count = answers;
        const NDS_HarnessResult range = Prime(45, cID(), NDS_HarnessMode::Range);
        EXPECT_EQ(range.result, answers > 0 ? 1 : 0) << answers;
        const int32_t offset = NDS_Inbox().answer_offset;
        // With 4 answers the offset may be 0 to 3. With none, the max keeps the upper bound at 1,
        // so only 0 passes.
        EXPECT_TRUE(offset >= 0 && offset < std::max(answers, 1)) << answers;
        const NDS_HarnessResult row = Prime(45, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, 0);
        EXPECT_EQ(row.result, 1);
        if (answers == 0) {
            EXPECT_EQ(row.text, " ");
            EXPECT_EQ(c.Request.Chosen_Answer, cKT_Communicator_Request::NO_ANSWER);
        } else {
            EXPECT_EQ(row.text, "Answer " + std::to_string(offset)) << answers;
            // Displaying the row is enough to choose its answer, and the number stored is the
            // offset into all answers, not the row, which is 0.
            EXPECT_EQ(c.Request.Chosen_Answer, offset) << answers;
        }
        EXPECT_EQ(Prime(44, cID()).text, "Prompt");
    }
    // Past the answers: a blank row that chooses nothing.
    c.Request.Chosen_Answer = cKT_Communicator_Request::NO_ANSWER;
    // In state 2 every answer gets a row. The last pass of the loop left 4 answers, so rows 0 to 3
    // are filled and row 4 is the first one past them.
    c.Current = 2;
    EXPECT_EQ(Prime(45, cID(), NDS_HarnessMode::Range).result, 4);
    const NDS_HarnessResult past = Prime(45, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, 4);
    EXPECT_EQ(past.text, " ");
    EXPECT_EQ(c.Request.Chosen_Answer, cKT_Communicator_Request::NO_ANSWER);
    // So is the last row a menu's offset can give, moved on by an answer offered at random.
    NDS_Inbox().answer_offset = 3;
    const NDS_HarnessResult last = Prime(45, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, INT32_MAX);
    EXPECT_EQ(last.result, 1);
    EXPECT_EQ(last.text, " ");
    EXPECT_EQ(c.Request.Chosen_Answer, cKT_Communicator_Request::NO_ANSWER);
}

TEST_F(InboxPrimers, CountersAndTabsCountTheDeliveredMessagesBySender) {
    // Four of the informer's own templates, their kinds set for the test: the counts read the type's template.
    cKT_ISMessageTemplates& table = core->informer.Templates();
    std::vector<int32_t> lines;
    // Searches down from the highest type and skips types without a template. Four are needed, one
    // for each kind, and the assertion below protects the indexing by kind.
    for (int32_t line = cKT_InformerSystem::TYPE_COUNT; line >= 1 && lines.size() < 4; --line)
        if (table.Item_At(line) != nullptr) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<cKT_ISMessageTemplate*> kinds;
    std::vector<uint32_t> saved;
    for (int32_t kind = 0; kind < 4; ++kind) {
        kinds.push_back(table.Item_At(lines[static_cast<size_t>(kind)]));
        // These templates belong to the shared game's informer and outlive the test, so their
        // flags are saved before the alert bit is cleared and put back at the end.
        saved.push_back(kinds.back()->Flags);
        kinds.back()->Flags &= ~KT_TEMPLATE_ACTION_ALERT;
        kinds.back()->Set_Kind(kind);
    }
    const auto plant = [&](int32_t line, int32_t kind, cID source) {
        cKT_IMBase* m = Plant(line, kind, source);
        // Plant has attached the fixture's template. Template and Type are both moved to the
        // informer's entry so that the message and its type lead to the same one.
        m->Template = kinds[static_cast<size_t>(kind)];
        m->Type = lines[static_cast<size_t>(kind)];
        return m;
    };
    const cID press(KTCORE_TYPEID_Press, 1);
    const cID any(KTCORE_TYPEID_Club, 1);
    EXPECT_EQ(Prime(890, any).text, "-") << "none";
    EXPECT_EQ(Prime(892, press).result, 0) << "none";

    plant(1, 0, user_club->staff.squad.front());
    plant(2, 1, cID(KTCORE_TYPEID_News, 1));
    plant(3, 3, other_club->id);
    plant(4, 2, press);
    // Setting the flag after planting works because the message points at this template.
    kinds[2]->Flags |= KT_TEMPLATE_ACTION_ALERT;
    struct Case {
        uint32_t field;
        cID source;
        int32_t result;
        std::string text;
    };
    // Field 890 showed a dash for this club source while the inbox was empty and shows 1 now; with
    // a default id it gives result 0 and a dash again. Field 893 differs: it shows "0" and still
    // gives result 1.
    const Case cases[] = {
        {1155, any, 1, "1"},  {1151, any, 1, "2"}, {1150, any, 1, "2"},  {890, any, 1, "1"},
        {891, any, 1, "1"},   {850, press, 1, "1"}, {892, press, 1, "3"}, {890, cID(), 0, "-"},
        {893, any, 1, "0"},
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = Prime(c.field, c.source);
        EXPECT_EQ(r.result, c.result) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
    }
    EXPECT_EQ(Prime(893, any).linked_id, cID(KTCORE_TYPEID_Player, 1));
    EXPECT_EQ(Prime(895, any).linked_id, press);
    const NDS_HarnessResult marked = Prime(39, Slot(3)), plain = Prime(39, Slot(1));
    EXPECT_EQ(std::make_pair(marked.text, marked.value), std::make_pair(std::string("!"), 1));
    EXPECT_EQ(std::make_pair(plain.text, plain.value), std::make_pair(std::string(" "), 0));
    EXPECT_EQ(Prime(41, Slot(1)).text, "title");
    EXPECT_EQ(Prime(40, Slot(1)).text, "body");
    Empty_Inbox();
    for (size_t k = 0; k < kinds.size(); ++k) kinds[k]->Flags = saved[k];
}

// The ticker joins the bodies, not the titles, of kind 1 messages in line order. When everything
// fits, no separator follows the last one.
TEST_F(InboxPrimers, TheTickerStaysWithinItsTextAndKeepsItsSeparatorWhenCut) {
    Plant(1, 1, cID(KTCORE_TYPEID_News, 1), "First");
    Plant(2, 0, cID(KTCORE_TYPEID_News, 1), "not news");
    Plant(3, 1, cID(KTCORE_TYPEID_News, 1), "Second");
    NDS_Inbox_Build_Ticker();
    EXPECT_STREQ(NDS_Inbox().ticker, "First -- Second");

    Empty_Inbox();
    // Bodies of 201 to 212 characters. Nine of them with a separator each take 1845 + 36 = 1881
    // characters, and the tenth would bring that to 2091, past the limit of 2047. The lower bound
    // of 1800 catches a ticker that stops too early.
    for (int32_t line = 1; line <= 12; ++line) Plant(line, 1, cID(KTCORE_TYPEID_News, 1), std::string(200 + line, 'x'));
    NDS_Inbox_Build_Ticker();
    const std::string ticker = NDS_Inbox().ticker;
    EXPECT_LE(ticker.size(), 2047u);
    EXPECT_GT(ticker.size(), 1800u);
    ASSERT_GE(ticker.size(), 4u);
    EXPECT_EQ(ticker.substr(ticker.size() - 4), " -- ");
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
