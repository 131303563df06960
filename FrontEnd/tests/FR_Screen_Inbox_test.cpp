/** @file FR_Screen_Inbox_test.cpp The inbox screen over a scene of its named elements: the event table, the entry
 * animation and the conversation's steps on a script of the test's own, the sender's pictures, and the message list
 * and its panel on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Inbox.h"
#include "FR_ScreenScene.h"
#include "FR_Screens.h"
#include "KT_ScriptFiles.h"
#include "KT_SeasonRun.h"
#include "NDS_Inbox_Primers.h"
#include "UI_Fakes.h"
#include "cBPC_Paths.h"
#include "cFR_Flow.h"
#include "cFR_System.h"
#include "cKT_Communicator.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_SelectBox.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using RunCounter = FR_RunCounter;
using InboxElement = FR_PlainElement;

// The first six names belong to the message panel and the last six to the conversation. The scene
// is built from this list and the set-up test expects each name on it to start hidden, so a name
// added here must be one the screen hides on set-up.
const char* const kPictureNames[] = {"Pictures_Messages", "Club_Player", "Messages_Viewport_Badge", "TXT_Shirt_No",
                                     "Staff", "Pic_Staff", "Pictures_Convo", "Club_Player_Convo",
                                     "Conv_Viewport_Badge", "Conv_TXT_Shirt_No", "Staff_Convo", "Conv_Pic_Staff"};

// A scene holding every element the inbox screen looks up, by name, with counting blocks where it plays them.
class InboxScene : public FR_ScreenScene {
public:
    // `spawner_blocks_up_to` is the last block given to "Master_Spawner", starting from 401. The
    // default 409 makes nine blocks, one for each category from 1 to 9, while 404 leaves
    // categories 5 and up without a block to play.
    explicit InboxScene(int32_t spawner_blocks_up_to = 409) : FR_ScreenScene(6300), node(cID(6, 9)) {
        for (const char* name : {"Master", "Master_Spawner", "Conversations", "Messages_Dialog",
                                 "Conversation(TheirText)", "Conversation(YourText)", "BUT_Continue_Their",
                                 "BUT_Continue_Your", "SEL_Options", "BUT_Talk", "BUT_Accept", "BUT_Dismiss",
                                 "BUT_Reject", "BUT_DisOK", "Hidden_Message_Hinge"})
            Add<InboxElement>(name);
        for (const char* name : {"TXT_Message_Title", "TXT_Message"}) Add<cUI_Text>(name);
        Add<cUIP_SelectBox>("SEL_Messages");
        for (const char* name : kPictureNames) Add<InboxElement>(name);
        // The hinge must already be in the scene here, since `Get` looks it up to hand it over
        // with the new element. The field exists so that a test can see a refresh of the hinge
        // reach what hangs on it.
        Add<InboxElement>("Hinge_Field", Get("Hidden_Message_Hinge"));
        // Block 420 is the closing sequence: the tests read "the screen closes" from this block
        // running.
        Block("Master", 420);
        for (int32_t id = 401; id <= spawner_blocks_up_to; ++id) Block("Master_Spawner", id);
        // Each conversation line carries two blocks. Block 401 is the entrance, and a line counts
        // as still entering while it runs; moving the conversation on has to stop both 101 and
        // 401.
        for (const char* line : {"Conversation(TheirText)", "Conversation(YourText)"}) {
            Block(line, 101);
            Block(line, 401);
        }
        root = Get("Master");
    }

    // The select box's own store, which the screen fills with message IDs. The reference is taken
    // without a check, so set-up must have run first.
    cNDS_Store& Store() { return *Get("SEL_Messages")->GetStore(); }
    // Puts the focus on the named element and writes Accept into the caller's input word. The
    // screen sees that word only because the fixture points FR_Frame_Input_Code at it, so pass the
    // fixture's `input` and then run a frame.
    void Accept_On(const char* name, int32_t& input) {
        ui.SetFocusedElement(Get(name));
        input = UI_INPUT_ACCEPT;
    }

    // A front end whose active menu shows the scene, with an engine ready: elements move, and the screen's kinds
    // other than set-up and leaving act only while `active` holds.
    void Make_Ready(bool active) {
        // The scene's node and the flow's active node are compared by identity: with `active`
        // false the flow has no active node, so the screen's frame has to leave the elements
        // alone.
        scene.SetFlowNode(&node);
        flow.active = active ? &node : nullptr;
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
    }
    // `ui` and `scene` come from the base class and outlive the fakes declared below, so their
    // pointers to the fakes are cleared before those members are destroyed.
    ~InboxScene() {
        ui.SetReadyCheck(nullptr);
        ui.SetFlow(nullptr);
        scene.SetFlowNode(nullptr);
    }

    FakeFlow flow;
    FakeFlowNode node;
    FakeReadyCheck ready;
};

TEST(InboxTables, EventWordsChooseTheEntryAnimation) {
    // Category 0 means no animation; a category from 1 to 9 plays spawner block 400 plus the
    // category, so word 31 gives category 4 and block 404. The last entries guard the lookup: -31
    // must not lose its sign, and 65536 + 31 must not be cut to 16 bits, where it would read as 31
    // and wrongly give 4.
    const struct {
        int32_t word, category;
    } cases[] = {{52, 1},  {28, 2},  {30, 2},  {38, 2},  {23, 3},  {36, 3},  {40, 3},  {31, 4},  {24, 5},
                 {117, 6}, {124, 6}, {46, 7},  {55, 7},  {94, 7},  {140, 7}, {14, 8},  {16, 8},  {21, 8},
                 {105, 9}, {0, 0},   {1, 0},   {29, 0},  {104, 0}, {-31, 0}, {400, 0}, {65536 + 31, 0}};
    for (const auto& c : cases) EXPECT_EQ(Inbox_Screen_Event_Category(c.word), c.category) << c.word;
}

class InboxScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen's state is shared by the whole program, so each test starts by resetting it
        // rather than relying on what the previous one left.
        Inbox_Screen_ResetState();
        FR_Frame_Input_Code = &input;
    }
    void TearDown() override {
        // The input word is a member of this fixture, so the global pointer to it must not outlive
        // the test. The leave call that follows drops the state's references to a scene that was
        // local to the test body and is already destroyed.
        FR_Frame_Input_Code = nullptr;
        Inbox_Screen(nullptr, 2);
    }
    int32_t input = 0;
};

TEST_F(InboxScreen, SetUpFindsTheElementsAndHidesTheLinesAndPictures) {
    // The second argument is the kind of call: 0 sets up, 1 runs a frame and 2 leaves. Set-up
    // returns 0 when it has no element or no scene to work on.
    EXPECT_EQ(Inbox_Screen(nullptr, 0), 0);
    InboxElement loose;
    EXPECT_EQ(Inbox_Screen(&loose, 0), 0) << "an element without a scene";
    InboxScene inbox;
    // These three fields are given leftover values first, so that the zeros and the empty ID
    // expected below can only come from set-up itself.
    Inbox_State().answer_timer = 5.0f;
    Inbox_State().panel = 1;
    Inbox_State().title_seen = cID(KTCORE_TYPEID_Message, 3);
    ASSERT_EQ(Inbox_Screen(inbox.root, 0), 1);
    const Inbox_Screen_State& s = Inbox_State();
    EXPECT_EQ(s.scene, &inbox.scene);
    EXPECT_EQ(s.messages, inbox.Get("SEL_Messages"));
    EXPECT_EQ(s.hinge, inbox.Get("Hidden_Message_Hinge"));
    EXPECT_EQ(s.continue_your, inbox.Get("BUT_Continue_Your"));
    EXPECT_EQ(s.pictures[1].staff_picture, inbox.Get("Conv_Pic_Staff"));
    EXPECT_EQ(s.pictures[0].badge, inbox.Get("Messages_Viewport_Badge"));
    EXPECT_EQ(s.answer_timer, 0.0f);
    EXPECT_EQ(s.panel, 0);
    EXPECT_EQ(s.title_seen, cID());
    for (const char* name : kPictureNames) EXPECT_FALSE(inbox.Active(name)) << name;
    EXPECT_FALSE(inbox.Active("Conversation(TheirText)"));
    EXPECT_FALSE(inbox.Active("Conversation(YourText)"));
    EXPECT_TRUE(inbox.Active("Messages_Dialog"));
    // Without a game the list is an empty ID store bound to nothing.
    ASSERT_NE(inbox.Store().GetTyped(), nullptr);
    EXPECT_EQ(inbox.Store().GetTyped()->Kind(), cNDS_Base_Store::ID);
    EXPECT_EQ(inbox.Store().GetCount(), 0);

    // Leaving forgets the references and what was seen.
    Inbox_State().animation_started = 1;
    // -1 is what the timer holds once the user's line has been shown, so leaving is tested from
    // that state and must bring it back to 0.
    Inbox_State().answer_timer = -1.0f;
    EXPECT_EQ(Inbox_Screen(inbox.root, 2), 1);
    EXPECT_EQ(s.scene, nullptr);
    EXPECT_EQ(s.messages, nullptr);
    EXPECT_EQ(s.pictures[1].group, nullptr);
    EXPECT_EQ(s.animation_started, 0);
    EXPECT_EQ(s.answer_timer, 0.0f);
    // A kind the screen does not know is accepted with 1, even now that leaving has emptied the
    // state.
    EXPECT_EQ(Inbox_Screen(inbox.root, 77), 1);
}

// --- on the sample world ---

int32_t g_continues = 0;
// Stands in for the primer that continues a conversation. It counts submissions only, so a plain
// read of the field is not taken for a continue, and it leaves the communicator untouched, which
// keeps the same line waiting after the count goes up.
int32_t Count_Continue(cNDS_Prime* record) {
    if (record != nullptr && record->IsSubmission()) ++g_continues;
    return 1;
}

// A script number of the test's own (a node's start key holds 9 bits).
constexpr int32_t kScript = 300;

// The fixture for tests that need a running game. It owns the game, the scene, the message
// templates and the words that the screen reads through global pointers; each test calls `Begin`
// to build the game and the scene, and `TearDown` takes them apart in a fixed order.
class InboxGame : public season_test::Season_Suite {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        Inbox_Screen_ResetState();
        FR_Frame_Input_Code = &input;
        // The source filter and the action mode reach the screen through global pointers. Aiming
        // them at members lets a test set `filter` or `mode` and see what the screen writes back.
        FR_Inbox_Source_Filter = &filter;
        FR_Inbox_Action_Mode = &mode;
        // The event function table is shared and one test overwrites a row of it, so the whole
        // table is copied here and put back in `TearDown`.
        saved_events.assign(KT_Event_Function_Table(), KT_Event_Function_Table() + KT_EVENT_FUNCTION_ROWS);
        ASSERT_EQ(season_test::Game::Start_Platform(), BPC_ERR_OK);
    }
    void TearDown() override {
        FR_Frame_Input_Code = nullptr;
        FR_Inbox_Source_Filter = nullptr;
        FR_Inbox_Action_Mode = nullptr;
        std::copy(saved_events.begin(), saved_events.end(), KT_Event_Function_Table());
        // The script was written into the game's real language folder, where later tests would
        // find it. The path is empty when a test wrote no script.
        if (!script_file.empty()) std::filesystem::remove(script_file);
        // Leaving comes before the scene is destroyed, so the screen's state does not keep
        // pointers to dead elements.
        Inbox_Screen(nullptr, 2);
        scene.reset();
        // The core can be absent when `SetUp` or `Begin` failed early. Messages go while the game
        // still exists and before the fixture's templates, which they point to, are destroyed; the
        // hold flag, the pending category and the conversation are cleared as well.
        if (KT_Game_Core != nullptr) {
            KT_Game_Core->informer.Remove_All_Messages();
            KT_Game_Core->informer.front_end_request = 0;
            KT_Game_Core->informer.flags &= ~Inbox_Screen_State::INFORMER_HOLD;
            if (cKT_User* user = KT_Current_User()) user->communicator.Clear();
        }
        game.reset();
    }
    // A game with the user at the home club, an empty inbox, and the inbox scene set up.
    void Begin(int32_t spawner_blocks_up_to = 409) {
        // A failed ASSERT returns only from this helper, not from the test that called it, which
        // is why each caller checks HasFatalFailure before using the game or the scene.
        game = std::make_unique<season_test::Game>();
        ASSERT_EQ(game->Start(7), BPC_ERR_OK);
        game->Take_Home_Club();
        // Messages left from starting the game would upset the row counts and the selection that
        // the list tests expect.
        KT_Game_Core->informer.Remove_All_Messages();
        ASSERT_NE(KT_Current_User(), nullptr);
        scene = std::make_unique<InboxScene>(spawner_blocks_up_to);
        ASSERT_EQ(Inbox_Screen_Enter(scene->root), 1);
    }
    // Follows the current user without a null check; `Begin` has asserted that there is one.
    cKT_Communicator& Talk() { return KT_Current_User()->communicator; }
    // A delivered message of the kind from the source; its ID.
    cID Post(int32_t kind, cID source) {
        // The message keeps a plain pointer to its template, so the fixture owns the template and
        // keeps it until after `TearDown` has removed the messages.
        templates.push_back(std::make_unique<cKT_ISMessageTemplate>());
        cKT_ISMessageTemplate* t = templates.back().get();
        t->Set_Kind(kind);
        cKT_IMBase* message = KT_New_Message(kind);
        message->Source_ID = source;
        message->Template = t;
        message->Text = "text " + std::to_string(kind);
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        const int32_t line = inbox.Alloc_Line();
        if (inbox.Insert_At(message, line) <= 0) return cID();
        return cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line));
    }
    // A store row holds the packed value of a message ID, which is unpacked to find the message in
    // the informer. -9 stands for a message that is gone, so the comparison in the test fails
    // instead of a null pointer being followed.
    int32_t Kind_At(int32_t row) {
        const cKT_IMBase* m = KT_Game_Core->informer.Get_Message(cID::FromValue(scene->Store().GetAt(row)).GetItemIndex());
        return m != nullptr ? Home_Screen_Message_Kind(*m) : -9;
    }
    // Writes the script into the game's language folder and starts it with the user.
    void Start_Script(const std::vector<kt_scripts::Script_Node>& nodes) {
        // The path is kept in the member before anything is written, so `TearDown` removes the
        // file even if starting the conversation fails.
        script_file = cKT_Communicator::Script_Path(BPC_Paths().GetLanguagePath(), KT_Locale().language, kScript);
        std::filesystem::create_directories(std::filesystem::path(script_file).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely on disk before `Start_Conversation` reads it. Binary mode keeps line ends
        // from being translated.
        std::ofstream(script_file, std::ios::binary) << kt_scripts::Script_File(nodes);
        ASSERT_EQ(Talk().Start_Conversation(kScript, &Talk().Request, cID(KTCORE_TYPEID_Coach, 1)), 1);
        Talk().Owner = Get_User_ID(nullptr);
    }
    // One frame of the screen, without moving any block's clock: a block that a test wants
    // finished has to be stopped by hand with `SetRunning(false)`.
    void Frame() { Inbox_Screen(scene->root, 1); }

    int32_t input = 0;
    // The type index of the senders to list; 0 lists messages from any sender.
    uint16_t filter = 0;
    int32_t mode = 0;
    std::string script_file;
    std::vector<KT_Event_Function_Row> saved_events;
    // Declared as a member so that the templates last beyond `TearDown`, by which time the
    // messages pointing to them are gone.
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    std::unique_ptr<season_test::Game> game;
    std::unique_ptr<InboxScene> scene;
};

// The user's answer leads to deferred event 31: block 404 plays once at once, and a later frame continues the
// conversation after the event.
TEST_F(InboxGame, AnEventPlaysItsEntryAnimationOnceThenTheConversationGoesOn) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    InboxScene& inbox = *scene;
    // The event's functions are the test's: none.
    KT_Event_Function_Table()[31] = KT_Event_Function_Row();
    using kt_scripts::Script_Node;
    // Each `parent` is the index of an earlier node in this list, so the script is a single chain:
    // opening, answer, reply, event, the line after it, and a last answer. The start key sits on
    // node 1, not on the root.
    Start_Script({
        Script_Node{.text = "root"},
        Script_Node{.text = "We must talk", .start_key = kScript},
        Script_Node{.text = "Go on", .parent = 1},
        Script_Node{.text = "Let me show you", .parent = 2},
        Script_Node{.text = "event", .parent = 3, .type = 6, .event = 31, .deferred = true},
        Script_Node{.text = "After the event", .parent = 4},
        Script_Node{.text = "Fine", .parent = 5},
    });
    ASSERT_FALSE(HasFatalFailure());
    // Two steps with answer 0 bring the conversation to the event node. Because the event is
    // deferred, it is left in `Pending_Event` for the screen to deal with.
    for (int32_t step = 0; step < 2; ++step) {
        Talk().Request.Chosen_Answer = 0;
        ASSERT_EQ(Talk().Continue_Conversation(&Talk().Request), 1) << step;
    }
    ASSERT_EQ(Talk().Request.Pending_Event, 31);
    // Kept to show that the first frame plays the animation without moving the conversation off
    // this node.
    const int32_t event_node = Talk().Current;

    RunCounter* spawn = inbox.Block("Master_Spawner", 404);
    // This frame turns event 31 into category 4 and plays block 400 + 4. It clears the request and
    // sets `animation_started`, which tells the next frame to continue the conversation instead of
    // playing again.
    Frame();
    EXPECT_EQ(spawn->runs, 1);
    EXPECT_FLOAT_EQ(spawn->last_step, 2.0f);
    EXPECT_FLOAT_EQ(spawn->last_time, 0.0f);
    EXPECT_FALSE(spawn->IsRunning()) << "played at once";
    EXPECT_EQ(KT_Game_Core->informer.front_end_request, 0u) << "the category is consumed";
    EXPECT_EQ(Inbox_State().animation_started, 1);
    EXPECT_EQ(Talk().Current, event_node) << "the conversation waits for the animation's frame";
    // The other eight blocks must stay untouched, which catches a wrong offset or a second
    // animation.
    for (int32_t id = 401; id <= 409; ++id) {
        if (id != 404) {
            EXPECT_EQ(inbox.Block("Master_Spawner", id)->runs, 0) << id;
        }
    }

    // With the animation marked as started, this frame continues past the event: the pending word
    // is cleared, the next line takes its place and the mark is reset.
    Frame();
    EXPECT_EQ(Talk().Request.Pending_Event, 0);
    EXPECT_EQ(std::string(Talk().Request.Lines[0]), "After the event");
    EXPECT_EQ(Inbox_State().animation_started, 0);
    EXPECT_EQ(inbox.scene.GetSelectedID(), Get_User_ID(nullptr));
    for (int32_t frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(spawn->runs, 1) << "played once";
    EXPECT_TRUE(inbox.Active("Conversations"));
    EXPECT_FALSE(inbox.Active("Messages_Dialog"));
}

// While the informer holds the message, the animation removes it and the conversation is not continued.
TEST_F(InboxGame, AHeldMessageGoesWithItsAnimationAndTheConversationWaits) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    cKT_InformerSystem& informer = KT_Game_Core->informer;
    const cID message = Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Coach, 1));
    // The informer keeps the current message as a line number, not as a full ID.
    informer.current_message = message.GetItemIndex();
    informer.flags |= Inbox_Screen_State::INFORMER_HOLD;
    Talk().Current = 1;
    Talk().Request.Set_Line(0, "Hello");
    // Event 14 belongs to category 8, hence block 408 below.
    Talk().Request.Pending_Event = 14;
    Frame();
    EXPECT_EQ(scene->Block("Master_Spawner", 408)->runs, 1);
    EXPECT_EQ(informer.Get_Message(message.GetItemIndex()), nullptr);
    Frame();
    EXPECT_EQ(informer.flags & Inbox_Screen_State::INFORMER_HOLD, 0u);
    EXPECT_EQ(Talk().Request.Pending_Event, 14) << "not continued";
    EXPECT_EQ(Inbox_State().animation_started, 0);
}

TEST_F(InboxGame, BadCategoriesPlayNothingAndStayPending) {
    // Only blocks 401 to 404 exist here, so category 5, although valid in the table, has no block
    // to play.
    Begin(404);
    ASSERT_FALSE(HasFatalFailure());
    cKT_InformerSystem& informer = KT_Game_Core->informer;
    Talk().Current = 1;
    Talk().Request.Set_Line(0, "Hello");
    // An event word outside the table leaves the category as it was.
    Talk().Request.Pending_Event = 29;
    informer.front_end_request = 0;
    Frame();
    EXPECT_EQ(Inbox_State().animation_started, 0);
    // Cleared so that the categories below come from the request word alone and not from an event.
    Talk().Request.Pending_Event = 0;
    // Adding 400 to each gives block IDs 0, -1, 1000, 1001 and 5400, and 405 for the last. None of
    // these is a block in this scene, so the request must stay as it was set.
    for (const int32_t category : {-400, -401, 600, 601, 5000, 5}) {
        informer.front_end_request = static_cast<uint32_t>(category);
        // Two frames, because a wrongly started animation would show its mark after the first and
        // be cleared again by the second.
        Frame();
        Frame();
        EXPECT_EQ(static_cast<int32_t>(informer.front_end_request), category) << category;
        EXPECT_EQ(Inbox_State().animation_started, 0) << category;
        EXPECT_FALSE(scene->Active("Messages_Dialog")) << category;
    }
    for (int32_t id = 401; id <= 404; ++id) EXPECT_EQ(scene->Block("Master_Spawner", id)->runs, 0) << id;
}

TEST_F(InboxGame, AnswersFollowTheOtherLineAfterSixtyUnitsAndContinueWaitsForBothLines) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    InboxScene& inbox = *scene;
    cNDS_System nds;
    // Takes the place of the continue field's primer, so the test can count the submissions the
    // screen makes without a script behind them.
    ASSERT_EQ(nds.Register_Primer(18, 848, Count_Continue), 1);
    g_continues = 0;
    // Each frame adds 25 units, which makes the 60-unit wait end on the third frame and not on the
    // second.
    inbox.ui.SetTimeStep(25.0f);
    cKT_Communicator& talk = Talk();
    talk.Current = 1;
    talk.Request.Set_Line(0, "Are you happy here?");
    // While another menu is active the screen's frame does nothing.
    inbox.Make_Ready(false);
    Frame();
    EXPECT_FALSE(inbox.Active("Conversation(TheirText)"));
    inbox.Make_Ready(true);

    // Without an answer the user's line never comes.
    for (int32_t frame = 0; frame < 5; ++frame) Frame();
    EXPECT_TRUE(inbox.Active("Conversation(TheirText)"));
    EXPECT_TRUE(inbox.Active("Conversations"));
    EXPECT_FALSE(inbox.Active("Conversation(YourText)"));
    EXPECT_EQ(inbox.Block("Conversation(TheirText)", 101)->IsRunning(), true);

    // With answers: 25, 50, then 75 passes 60.
    talk.Request.Set_Line(1, "Yes");
    talk.Request.Line_Count = 1;
    // Starts the count from a known 0, whatever the five frames before it left in the timer.
    Inbox_State().answer_timer = 0.0f;
    Frame();
    Frame();
    EXPECT_FALSE(inbox.Active("Conversation(YourText)"));
    Frame();
    EXPECT_TRUE(inbox.Active("Conversation(YourText)"));
    // The timer is parked at -1 once the user's line has come in.
    EXPECT_EQ(Inbox_State().answer_timer, -1.0f);
    RunCounter* your_line = inbox.Block("Conversation(YourText)", 401);
    RunCounter* their_line = inbox.Block("Conversation(TheirText)", 401);
    EXPECT_TRUE(your_line->IsRunning());

    // Accept on a continue button while a line still enters does nothing.
    inbox.Accept_On("BUT_Continue_Your", input);
    // Only the other party's line has finished entering; the user's block 401 still runs, and one
    // running entrance is enough to refuse the continue.
    their_line->SetRunning(false);
    Frame();
    EXPECT_EQ(g_continues, 0);
    EXPECT_TRUE(inbox.Active("Conversation(YourText)"));
    // Elsewhere, or without Accept, neither.
    your_line->SetRunning(false);
    inbox.Accept_On("BUT_Talk", input);
    Frame();
    // Only the focus is set here: the frame before cleared the input word, so this frame has a
    // continue button in focus but no Accept.
    inbox.ui.SetFocusedElement(inbox.Get("BUT_Continue_Their"));
    Frame();
    EXPECT_EQ(g_continues, 0);
    // Both lines in: the conversation moves on and both lines go, to enter afresh.
    inbox.Accept_On("SEL_Options", input);
    Frame();
    EXPECT_EQ(g_continues, 1);
    for (const char* name : {"Conversation(TheirText)", "Conversation(YourText)"}) {
        cUI_Base* line = inbox.Get(name);
        EXPECT_FALSE(line->IsActive()) << name;
        // Both lines go back to x 1800 with their blocks stopped, so the next entrance starts from
        // the same place and not from where the last one ended.
        EXPECT_FLOAT_EQ(line->GetPositionEx(true).x, 1800.0f) << name;
        EXPECT_FALSE(inbox.Block(name, 101)->IsRunning()) << name;
        EXPECT_FALSE(inbox.Block(name, 401)->IsRunning()) << name;
    }
    EXPECT_EQ(input, 0) << "the hub is closed: the input is cleared";
    // The next frame the other party's line enters again.
    Frame();
    // The other party's line comes back at once; the user's line has to wait for the timer again.
    EXPECT_TRUE(inbox.Active("Conversation(TheirText)"));
    EXPECT_TRUE(their_line->IsRunning());
}

// Back in a conversation, at its first line or with its answers up, or with a line left and no conversation behind
// it: the conversation is left and the screen closes, the message kept for later.
TEST_F(InboxGame, BackLeavesAConversationAtEveryStepAndKeepsItsMessage) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    InboxScene& inbox = *scene;
    RunCounter* close = inbox.Block("Master", 420);
    // The last case has text and an answer but `Current` at 0, the state of a conversation whose
    // final reply is still on screen. Back must work there too, although no node is left.
    const struct {
        const char* what;
        int32_t current;
        int32_t answers;
    } cases[] = {{"its first line", 1, 0}, {"its answers up", 1, 2}, {"no conversation behind the line", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new message for each case, so the check that it stays cannot be met by one from an
        // earlier round.
        const cID message = Post(KT_MESSAGE_ACCEPT_REJECT, cID(KTCORE_TYPEID_Coach, 1));
        KT_Game_Core->informer.current_message = message.GetItemIndex();
        cKT_Communicator& talk = Talk();
        talk.Current = c.current;
        talk.Request.Set_Line(0, "Are you happy here?");
        for (int32_t a = 1; a <= c.answers; ++a) talk.Request.Set_Line(a, "Yes");
        talk.Request.Line_Count = c.answers;
        // The first frame brings the conversation up, so that Back in the next one acts on a
        // conversation already shown.
        Frame();
        EXPECT_TRUE(inbox.Active("Conversations"));
        EXPECT_FALSE(close->IsRunning());
        input = UI_INPUT_BACK;
        Frame();
        EXPECT_TRUE(close->IsRunning()) << "the screen closes";
        EXPECT_EQ(talk.Is_Idle(), 1);
        EXPECT_NE(KT_Game_Core->informer.Get_Message(message.GetItemIndex()), nullptr) << "the message stays";
        // The fake block does not stop by itself, and a leftover Back would close the next case in
        // its first frame.
        close->SetRunning(false);
        input = 0;
    }
}

// The coach's season message opens the world's conversation 15 from the game's language folder: the opening under
// the message's title, the coach's line with the user's four answers, and the reply to the answer chosen.
TEST_F(InboxGame, TheCoachsSeasonMessageOpensTheWorldsConversation) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    cKT_InformerSystem& informer = KT_Game_Core->informer;
    ASSERT_NE(informer.Add_Message(cID(KTCORE_TYPEID_Coach, 1), 3189, nullptr, 0), nullptr);
    const int32_t line = informer.Find_Message_By_Type(3189);
    ASSERT_GT(line, 0);
    cNDS_System nds;
    NDS_Register_Inbox_Own_Primers(nds);
    NDS_Register_Inbox_Hub_Primers(nds);
    // Builds the record that a submission from the screen would carry and calls the primer of
    // context 18 directly, so the steps are driven without buttons or focus.
    const auto submit = [&nds](int32_t field, cID source) {
        cNDS_Prime record;
        record.flags |= cNDS_Prime::FLAG_SUBMIT;
        record.source_id = source;
        return nds.Get_Primer(18, static_cast<uint32_t>(field))(&record);
    };
    // Submitting the message's ID to field 42 is what opens its conversation; field 848 then moves
    // it on.
    ASSERT_EQ(submit(42, cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line))), 1);
    cKT_Communicator& talk = Talk();
    ASSERT_NE(talk.Node_Count, 0) << "the script was found";
    EXPECT_EQ(talk.Script_Number, 15);
    EXPECT_EQ(std::string(talk.Request.Lines[0]), informer.Get_Message(line)->Short_Text);
    EXPECT_EQ(std::string(talk.Request.Lines[1]), "Have you got a minute to talk about the season ahead?");
    Frame();
    EXPECT_TRUE(scene->Active("Conversations"));
    EXPECT_FALSE(scene->Active("Messages_Dialog"));

    ASSERT_EQ(submit(848, cID()), 1);
    const std::string coach = talk.Request.Lines[0];
    // The line has two wordings, told apart by the first letter. Searching backwards from position
    // 0 finds the phrase only at the very start, so this is a "starts with" check.
    EXPECT_EQ(coach.rfind(coach[0] == 'O' ? "Of course, boss." : "Sure, boss.", 0), 0u) << coach;
    EXPECT_EQ(talk.Request.Line_Count, 4);
    EXPECT_EQ(std::string(talk.Request.Lines[2]), "Let's keep it steady: finish safely clear of the bottom.");

    // Answers are counted from 0 while the lines keep index 0 for the coach, so answer 1 is the
    // text in `Lines[2]`, the steady one checked above.
    talk.Request.Chosen_Answer = 1;
    ASSERT_EQ(submit(848, cID()), 1);
    EXPECT_EQ(std::string(talk.Request.Lines[0]),
              "Sensible. A calm start will do the young ones good, and we can build from there.");
    EXPECT_EQ(talk.Current, 0) << "the reply ends the talk";
    // `Current` is already 0, yet the talk is not idle until this further submission dismisses the
    // reply, so the user has time to read it.
    ASSERT_EQ(submit(848, cID()), 1);
    EXPECT_TRUE(talk.Is_Idle()) << "once the reply has been read";
}

TEST_F(InboxGame, ThePicturesFollowTheSelectedMessagesSender) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    InboxScene& inbox = *scene;
    const cID club = Get_User_Club_ID(nullptr);
    cUI_Base* title = inbox.Get("TXT_Message_Title");

    // The pictures are chosen from the message linked to the title, not from the list's selection,
    // so the test changes the title's link directly.
    title->SetLinkedField(Post(KT_MESSAGE_TEXT, club));
    Inbox_Screen_Update_Pictures();
    for (const char* name : {"Pictures_Messages", "Club_Player", "Messages_Viewport_Badge", "Pictures_Convo",
                             "Conv_Viewport_Badge"})
        EXPECT_TRUE(inbox.Active(name)) << name;
    for (const char* name : {"TXT_Shirt_No", "Staff", "Pic_Staff", "Conv_TXT_Shirt_No"})
        EXPECT_FALSE(inbox.Active(name)) << name;
    // The picture group is linked to the sender, here the club, and the badge takes its data from
    // context 4, field 31.
    EXPECT_EQ(inbox.Get("Pictures_Convo")->GetLinkedField(), club);
    EXPECT_EQ(inbox.Get("Messages_Viewport_Badge")->GetNDSID().GetContext(), 4u);
    EXPECT_EQ(inbox.Get("Messages_Viewport_Badge")->GetNDSID().GetField(), 31u);

    // Going from a club to a coach must hide the club's pictures as well as show the staff ones,
    // in the panel and in the conversation alike.
    title->SetLinkedField(Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Coach, 1)));
    Inbox_Screen_Update_Pictures();
    for (const char* name : {"Staff", "Pic_Staff", "Staff_Convo", "Conv_Pic_Staff"})
        EXPECT_TRUE(inbox.Active(name)) << name;
    for (const char* name : {"Club_Player", "Messages_Viewport_Badge", "TXT_Shirt_No", "Conv_Viewport_Badge"})
        EXPECT_FALSE(inbox.Active(name)) << name;
    EXPECT_EQ(inbox.Get("Conv_Pic_Staff")->GetNDSID().GetContext(), 14u);
    EXPECT_EQ(inbox.Get("Conv_Pic_Staff")->GetNDSID().GetField(), 16u);

    // A fixture's message, and a title bound to a message that has gone, leave the pictures as they were.
    for (const cID other : {Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Fixture, 1)), cID(KTCORE_TYPEID_Message, 97)}) {
        title->SetLinkedField(other);
        Inbox_Screen_Update_Pictures();
        EXPECT_TRUE(inbox.Active("Pic_Staff"));
        EXPECT_FALSE(inbox.Active("Club_Player"));
        EXPECT_EQ(Inbox_State().title_seen, other);
    }
    // The group's link did move to the fixture although the pictures stayed, and the missing
    // message after it did not change that link.
    EXPECT_EQ(inbox.Get("Pictures_Messages")->GetLinkedField().GetTypeIndex(), KTCORE_TYPEID_Fixture);
}

TEST_F(InboxGame, TheListHoldsEveryDeliveredMessageAtFilterZeroAndOneSenderTypeOtherwise) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    InboxScene& inbox = *scene;
    const cID club = Get_User_Club_ID(nullptr);
    Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Coach, 1));
    const cID question = Post(KT_MESSAGE_ACCEPT_REJECT, club);
    Post(KT_MESSAGE_NEWS, cID(KTCORE_TYPEID_News, 1));
    Post(KT_MESSAGE_ALERT, club);
    Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Press, 1));

    // Gives the box list data other than 0 beforehand, so that the index 0 expected after the
    // rebuild is a real result.
    inbox.Get("SEL_Messages")->SetListData(3);
    Inbox_Screen_Rebuild_List();
    cNDS_Store& store = inbox.Store();
    ASSERT_EQ(store.GetCount(), 5);
    // The rows are grouped by kind and not by arrival: the question was posted second and the
    // alert fourth, yet they come first and second, and the two plain texts come last.
    const int32_t kinds[] = {KT_MESSAGE_ACCEPT_REJECT, KT_MESSAGE_ALERT, KT_MESSAGE_NEWS, KT_MESSAGE_TEXT,
                             KT_MESSAGE_TEXT};
    for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(Kind_At(row), kinds[row]) << row;
    cUI_Base* box = inbox.Get("SEL_Messages");
    EXPECT_EQ(box->GetDataIndex(), 0);
    // The top row becomes the selection in the box's link and in the store alike, and the box is
    // marked so that what it shows is fetched again.
    EXPECT_EQ(box->GetLinkedField(), question);
    EXPECT_EQ(store.GetSelectedAt(0), question.GetValue());
    EXPECT_NE(box->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);

    // Bound to the inbox's own list field, the re-prime this rebuild asks for keeps the list.
    cNDS_System nds;
    NDS_Register_Inbox_Hub_Primers(nds);
    inbox.ui.SetDataStores(&nds);
    // The field's primer has a filter of its own, separate from the fixture's `filter`, and both
    // must be 0 for the two lists to agree.
    NDS_Inbox().source_filter = 0;
    std::vector<uint32_t> before;
    for (int32_t row = 0; row < store.GetCount(); ++row) before.push_back(store.GetAt(row));
    // Binding the box to field 847 and refreshing it runs the inbox's own primer on the same
    // store. Comparing the raw row values checks the order as well as the content.
    box->GetNDSID().SetContextField(18, 847);
    box->RefreshNDS();
    std::vector<uint32_t> after;
    for (int32_t row = 0; row < store.GetCount(); ++row) after.push_back(store.GetAt(row));
    EXPECT_EQ(after, before);
    // `nds` is local to this test while the scene lasts until `TearDown`, so the link is taken
    // away first.
    inbox.ui.SetDataStores(nullptr);

    // Another filter lists that sender type's messages.
    filter = KTCORE_TYPEID_Club;
    Inbox_Screen_Rebuild_List();
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(Kind_At(0), KT_MESSAGE_ACCEPT_REJECT);
    EXPECT_EQ(Kind_At(1), KT_MESSAGE_ALERT);
    // No scout has written, so the list is empty. The box must then drop its link and its linked
    // value, or it would go on pointing to a message that is no longer listed.
    filter = KTCORE_TYPEID_Scout;
    Inbox_Screen_Rebuild_List();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(box->GetLinkedField(), cID());
    EXPECT_EQ(box->GetNDSID().GetLinkedValue(), 0u);
}

TEST_F(InboxGame, BackOrAnEmptyListStartsTheClosingSequence) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    InboxScene& inbox = *scene;
    RunCounter* close = inbox.Block("Master", 420);
    const cID first = Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Coach, 1));
    Inbox_Screen_Rebuild_List();

    Frame();
    EXPECT_FALSE(close->IsRunning());
    EXPECT_TRUE(inbox.Active("Messages_Dialog"));
    input = UI_INPUT_BACK;
    Frame();
    EXPECT_TRUE(close->IsRunning());
    EXPECT_EQ(input, 0);
    // Stopped by hand, so that a later start of the closing sequence can be told from this one.
    close->SetRunning(false);

    // Dismiss with a message left rebuilds and keeps the panel; the hinge takes the selected message.
    const cID second = Post(KT_MESSAGE_ALERT, cID(KTCORE_TYPEID_Scout, 1));
    inbox.Accept_On("BUT_Dismiss", input);
    Frame();
    // `second` was posted after the last rebuild, so a count of 2 shows that the Dismiss frame
    // listed the messages again. The alert sorts above the text, which makes it the selected
    // message that the hinge receives.
    EXPECT_EQ(inbox.Store().GetCount(), 2);
    EXPECT_EQ(inbox.Get("Hidden_Message_Hinge")->GetLinkedField(), second);
    EXPECT_NE(inbox.Get("Hinge_Field")->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    EXPECT_FALSE(close->IsRunning());
    EXPECT_TRUE(inbox.Active("Messages_Dialog"));

    // Opening a message that stays (mode 2) lists again and lets the pictures be set again.
    inbox.Get("TXT_Message_Title")->SetLinkedField(first);
    // With `title_seen` equal to the title's link the pictures count as up to date; clearing it is
    // what makes the screen set them again. The mode goes back to 0, so it is acted on once.
    Inbox_State().title_seen = first;
    mode = 2;
    Frame();
    EXPECT_EQ(Inbox_State().title_seen, cID());
    EXPECT_EQ(mode, 0);

    // Rejecting the last messages: the list is empty, the panel goes and the screen closes.
    KT_Game_Core->informer.Remove_All_Messages();
    inbox.Accept_On("BUT_Reject", input);
    Frame();
    EXPECT_EQ(inbox.Store().GetCount(), 0);
    EXPECT_FALSE(inbox.Active("Messages_Dialog"));
    EXPECT_TRUE(close->IsRunning());

    // While the hub is open the input code is left for the hub.
    cFR_Flow flow;
    int32_t hub_open = 1;
    // The system reads the hub's state through a pointer to this local word, so changing the
    // variable opens or closes the hub; the pointer is taken back at the end, before the word goes
    // out of scope.
    flow.Get_System().Set_Hub_Open_Word(&hub_open);
    input = UI_INPUT_BACK;
    Frame();
    EXPECT_EQ(input, UI_INPUT_BACK);
    hub_open = 0;
    Frame();
    EXPECT_EQ(input, 0);
    flow.Get_System().Set_Hub_Open_Word(nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
