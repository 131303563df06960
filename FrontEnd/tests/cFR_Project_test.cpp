/*
 * Writes small flow projects, loads them and checks the nodes, the open stack and the printed
 * lines that result. A test describes its graph as FR_TestNode values, FR_WriteProject turns them
 * into bytes, and the fixture's Load puts those bytes where the flow looks for its project before
 * calling Load_Project. One flow object serves all loads of a test, so a later load also shows
 * that the earlier graph was dropped. Error state and search paths are shared by the process and
 * are reset around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "FR_MenuResources.h"
#include "FR_Mutations.h"
#include "FR_Project.h"
#include "TestFolder.h"
#include "UI_LanguageFolder.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFR_Base.h"
#include "cFR_Flow.h"
#include "cFR_IF.h"
#include "cFR_Menu.h"
#include "cR2_Data.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;
constexpr uint16_t kIf = UILIB_TYPEID::FlowIf;
constexpr uint16_t kStart = UILIB_TYPEID::FlowStart;
constexpr uint16_t kException = UILIB_TYPEID::FlowException;
constexpr const char* kNoStart = "Cant find start node in the realtime flowsystem - [ %s ]";

// Members are destroyed in reverse order, so the flow goes first, while the console capture and
// the folder still exist.
class FlowProject : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_UseLanguageFolder(folder);
        // Load_Project takes no file name, so this path entry and the name written by Load have to
        // lead to the same place.
        BPC_Paths().AddPath("[UI]", "<UI>", "ui\\");
        path = folder.Path("ui/ZADE3.PRJ");
    }
    void TearDown() override {
        BPC_Paths().Clear();
        // Read before the reset below, which would wipe out the code being checked.
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the flow raises no error code";
        BPC_Error().ResetForTests();
    }
    // Replaces the project on disk and clears the console before loading, so lines found
    // afterwards come from this load. The answer is Load_Project's: 1 for a loaded project, 0 for
    // a failed one.
    int32_t Load(const std::string& bytes) {
        folder.Write("ui/ZADE3.PRJ", bytes);
        console.Clear();
        return flow.Load_Project();
    }
    // The printed line with the project's path in place of %s.
    std::string WithPath(const std::string& format) const {
        std::string line = format;
        // Only the first %s is replaced. A format without one makes find return npos, and replace
        // then throws std::out_of_range.
        line.replace(line.find("%s"), 2, path);
        return line;
    }

    TestFolder folder;
    std::string path;
    DebugCapture console;
    cFR_Flow flow;
};

// The graph every test starts from: start → IF (question 1) → menu 244, the IF's OK route → menu 6.
std::vector<FR_TestNode> Graph() {
    // An output is written as result, plug and target. Tests rely on the start node being element
    // 0, which they replace to send the flow elsewhere.
    FR_TestNode start = FR_Node(kStart, 1, {{0, 0, cID(kIf, 110)}});
    FR_TestNode question = FR_Node(kIf, 110, {{1, 1, cID(kMenu, 244)}, {0, 0, cID(kMenu, 6)}});
    question.ints = {{"q_index", 1}};
    FR_TestNode home = FR_Node(kMenu, 244);
    home.texts = {{"menu_filename", "home.mnb"}, {"title", "Home"}};
    // 0x14FA1 needs 17 bits, so the loaded title number shows the cut to 16: 0x14FA1 & 0xFFFF =
    // 0x4FA1.
    home.ints = {{"bookmark", 1}, {"pstring_id", 0x14FA1}};
    // The ret and m_allow_blur values are the opposite of what menu 6 gets without these keys, so
    // a loader that ignored them would be noticed.
    home.object_keys = {{"dialog", 1}, {"m_allow_blur", 0}, {"ret", 0}};
    FR_TestNode title = FR_Node(kMenu, 6);
    title.texts = {{"menu_filename", "frontend_title"}};
    return {start, question, home, title};
}

// The work of a project's load grows in step with its objects: twice the nodes cost about twice the node headers
// read (a search from the objects' start for each would cost four times).
TEST_F(FlowProject, ALoadsWorkGrowsInStepWithItsObjects) {
    // Loads the base graph with the given number of extra menus and returns the node headers read
    // for it. The counter runs on across loads, so the cost is the difference of two samples.
    const auto work = [&](int32_t menus) {
        std::vector<FR_TestNode> nodes = Graph();
        for (int32_t i = 0; i < menus; ++i) {
            FR_TestNode menu = FR_Node(kMenu, static_cast<uint16_t>(1000 + i));
            menu.texts = {{"menu_filename", "menu" + std::to_string(i)}};
            nodes.push_back(menu);
        }
        const std::string bytes = FR_WriteProject(nodes);
        const uint64_t before = cR2_Data::HeaderReads();
        EXPECT_EQ(Load(bytes), 1);
        const uint64_t spent = cR2_Data::HeaderReads() - before;
        EXPECT_EQ(flow.Get_Nodes().size(), nodes.size());
        return static_cast<double>(spent);
    };
    // With the four base nodes the loads have 804 and 404 nodes, so linear work gives a ratio near
    // 1.99. If nothing were counted, 0 / 0 would be NaN and fail both checks.
    const double ratio = work(800) / work(400);
    EXPECT_GT(ratio, 1.5);
    EXPECT_LT(ratio, 2.5);
}

TEST_F(FlowProject, TheGraphLoadsItsKeysAndOpensTheStartNodesTarget) {
    ASSERT_EQ(Load(FR_WriteProject(Graph())), 1);
    ASSERT_EQ(flow.Get_Nodes().size(), 4u);
    auto* question = dynamic_cast<cFR_IF*>(flow.Find_Node_By_ID(cID(kIf, 110)));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Get_Question_Index(), 1);
    ASSERT_EQ(question->Get_Output_Count(), 2);
    EXPECT_EQ(question->Get_Outputs()[0].plug, 1);
    EXPECT_EQ(question->Get_Outputs()[0].result, 1);
    EXPECT_EQ(question->Get_Outputs()[0].target, cID(kMenu, 244));

    auto* home = dynamic_cast<cFR_Menu*>(flow.Find_Node(cID(kMenu, 244)));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Get_File_Name(), "home.mnb");
    EXPECT_EQ(home->Get_Title(), "Home");
    EXPECT_EQ(home->Get_Title_Number(), 0x4FA1u) << "16 bits kept";
    // The graph sets bookmark but gives no capture key, so MF_CAPTURE here is a default. The mask
    // also shows that the third low bit is clear.
    EXPECT_EQ(home->Get_Menu_Flags() & 7u, cFR_Menu::MF_BOOKMARK | cFR_Menu::MF_CAPTURE);
    EXPECT_TRUE(home->Is_Dialog());
    EXPECT_FALSE(home->Get_Return());
    EXPECT_FALSE(home->Get_Allow_Blur());
    EXPECT_EQ(home->Get_Overlay().mode, 0) << "no blur";
    EXPECT_TRUE(home->Get_Allow_Reentry_On_Exit()) << "default";
    auto* title = dynamic_cast<cFR_Menu*>(flow.Find_Node(cID(kMenu, 6)));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->Get_Return()) << "default";
    EXPECT_EQ(title->Get_Overlay().mode, cFR_Overlay::MODE_BLUR);

    // The IF node is opened first; with no question table yet it waits.
    ASSERT_EQ(flow.Get_System().Count(), 1);
    EXPECT_TRUE(flow.Get_System().Get(0)->Is_IF());
    flow.Get_System().Update();
    EXPECT_EQ(flow.Get_System().Count(), 1);

    // The second load starts from nothing.
    ASSERT_EQ(flow.Load_Project(), 1);
    // The same file is loaded again without rewriting it; keeping the old graph would give 8 nodes
    // and two open entries.
    EXPECT_EQ(flow.Get_Nodes().size(), 4u);
    EXPECT_EQ(flow.Get_System().Count(), 1);
}

TEST_F(FlowProject, NodeSectionsAreReadByTheirOwnRules) {
    // Kinds that are no node, a missing section, a node without "object", outputs 1 and 3 of 3.
    FR_TestNode plug = FR_Node(6025, 5);
    FR_TestNode nothing = FR_Node(0, 6);
    FR_TestNode bare_if = FR_Node(kIf, 7, {{2, 1, cID(kMenu, 6)}});
    // Without the object section neither bare node gets its ID, but they differ in what else is
    // read: the IF keeps its question and output, the menu gets no file name and no outputs.
    bare_if.has_object = false;
    bare_if.ints = {{"q_index", 4}};
    FR_TestNode bare_menu = FR_Node(kMenu, 8, {{2, 1, cID(kMenu, 6)}});
    bare_menu.has_object = false;
    bare_menu.texts = {{"menu_filename", "x.mnb"}};
    FR_TestNode gaps = FR_Node(kMenu, 9);
    gaps.texts = {{"menu_filename", "gaps"}};
    gaps.output_amount = 3;
    // Room is made for three outputs: the first is complete, the second has no section at all, and
    // the third lacks its plug, which the false stands for.
    gaps.outputs = {FR_TestOutput{5, 1, cID(kMenu, 6)}, std::nullopt, FR_TestOutput{7, 2, cID(kIf, 110), false}};
    FR_TestNode typed = FR_Node(kMenu, 11);
    typed.texts = {{"bookmark", "yes"}, {"pstring_id", "x"}};  // keys of another type read as their defaults
    typed.object_keys = {};
    std::vector<FR_TestNode> nodes = Graph();
    for (const FR_TestNode& n : {plug, nothing, bare_if, bare_menu, gaps, typed}) nodes.push_back(n);
    // The count promises one section more than is written. The load still has to answer 1, so an
    // absent section is skipped.
    std::string bytes = FR_WriteProject(nodes, static_cast<int32_t>(nodes.size()) + 1);  // one section missing
    ASSERT_EQ(Load(bytes), 1);
    // Four base nodes and six more make ten sections, of which two have kinds that are no node: 10
    // - 2 = 8.
    EXPECT_EQ(flow.Get_Nodes().size(), 8u) << "6025 and 0 make no node";

    auto* question = dynamic_cast<cFR_IF*>(flow.Find_Node(cID(kIf, cFR_Base::NEW_NODE_INDEX)));
    ASSERT_NE(question, nullptr) << "without \"object\" the provisional ID stays";
    EXPECT_EQ(question->Get_Question_Index(), 4) << "its own keys are read";
    EXPECT_EQ(question->Get_Output_Count(), 1);
    auto* menu = dynamic_cast<cFR_Menu*>(flow.Find_Node(cID(kMenu, cFR_Base::NEW_NODE_INDEX)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Get_File_Name(), "") << "a menu without \"object\" reads nothing";
    EXPECT_EQ(menu->Get_Output_Count(), 0);

    cFR_Base* with_gaps = flow.Find_Node(cID(kMenu, 9));
    ASSERT_NE(with_gaps, nullptr);
    ASSERT_EQ(with_gaps->Get_Output_Count(), 3);
    const std::vector<FR_Output>& outs = with_gaps->Get_Outputs();
    EXPECT_EQ(outs[0].result, 5);
    EXPECT_EQ(outs[0].plug, 1);
    EXPECT_EQ(outs[1].plug, 0);
    EXPECT_EQ(outs[1].target, cID());
    // An output's result holds -99999 until its section is read.
    EXPECT_EQ(outs[1].result, -99999) << "never read";
    EXPECT_EQ(outs[2].result, 7);
    EXPECT_EQ(outs[2].plug, 0) << "no \"plug\": untouched";
    EXPECT_EQ(outs[2].target, cID());

    auto* typed_node = dynamic_cast<cFR_Menu*>(flow.Find_Node(cID(kMenu, 11)));
    ASSERT_NE(typed_node, nullptr);
    // MF_CAPTURE is masked out because it is set by default; the text in bookmark must not have
    // set its flag.
    EXPECT_EQ(typed_node->Get_Menu_Flags() & ~cFR_Menu::MF_CAPTURE, 0u);
}

// Each case is one broken project; the lambdas build those that need more than a different object
// count. They run on the same flow, which must have nothing open after each failure.
TEST_F(FlowProject, AFailedLoadSaysWhyAndReturnsZero) {
    const std::string wrong_kind = [] {
        std::vector<FR_TestNode> nodes = Graph();
        nodes[0].id = cID(kMenu, 1);  // a start section whose ID says menu
        return FR_WriteProject(nodes);
    }();
    const std::string no_outputs = [] {
        std::vector<FR_TestNode> nodes = Graph();
        nodes[0] = FR_Node(kStart, 1);
        return FR_WriteProject(nodes);
    }();
    const std::string bad_link = [] {
        std::vector<FR_TestNode> nodes = Graph();
        nodes[0] = FR_Node(kStart, 1, {{0, 0, cID(kMenu, 999)}});
        return FR_WriteProject(nodes);
    }();
    const std::string no_general = [] {
        R2Writer w;
        w.Begin("root").Begin("objects").End("objects").End("root");
        return w.Build();
    }();
    const std::string no_objects = [] {
        R2Writer w;
        w.Begin("root").Begin("general").Int("obj_amount", 1).End("general").End("root");
        return w.Build();
    }();
    const std::string huge_outputs = [] {
        std::vector<FR_TestNode> nodes = Graph();
        // Still a positive int32_t, so refusing negative counts is not enough to stop it.
        nodes[0].output_amount = 2000000000;
        return FR_WriteProject(nodes);
    }();
    const std::string past_store = [] {
        // The same graph behind a section of more keys than the reader's 0x80000-byte store holds.
        R2Writer w;
        w.Begin("root").Begin("padding");
        // 0x80000 / 16 + 1 = 32769 keys: at 16 bytes each that is 524304 bytes, 16 more than the
        // store's 524288.
        for (int32_t i = 0; i < 0x80000 / 16 + 1; ++i) w.Int("k", i);
        w.End("padding").End("root");
        std::string bytes = w.Build();
        return bytes;
    }();
    // Three stages fail with different lines: the file cannot be read, its main sections are
    // missing or its count is impossible, or no start target comes out of the nodes. The first
    // stage prints the second line as well.
    const std::string cant_load = WithPath("Cant load the Flow Project from Wad [%s]");
    const std::string cant_start = WithPath("Can't Load the Realtime Flow System [%s]");
    const std::string no_start = WithPath(kNoStart);
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> printed;
    } cases[] = {
        {"no objects counted", FR_WriteProject(Graph(), 0), {no_start}},
        {"a negative count", FR_WriteProject(Graph(), -5), {no_start}},
        {"a count past the file", FR_WriteProject(Graph(), 100000000), {cant_start}},
        {"the start node's ID of another kind", wrong_kind, {no_start}},
        {"a start node without outputs", no_outputs, {"Start Node not sttached to anything!", no_start}},
        {"a start node linked to nothing", bad_link, {"Bad Link from the start node", no_start}},
        {"a start node asking for two billion outputs", huge_outputs, {no_start}},
        {"no \"general\"", no_general, {cant_start}},
        {"no \"objects\"", no_objects, {cant_start}},
        {"not an R2 file", "ZADE", {cant_load, cant_start}},
        {"an empty file", "", {cant_load, cant_start}},
        {"past the reader's store", past_store, {cant_load, cant_start}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.bytes), 0) << c.what;
        for (const std::string& line : c.printed) EXPECT_TRUE(console.Has(line)) << c.what << ": " << line;
        EXPECT_FALSE(console.Get().empty()) << c.what << ": something is said";
        EXPECT_EQ(flow.Get_System().Count(), 0) << c.what;
    }
    // Load would write the file again, so Load_Project is called directly and the console cleared
    // by hand.
    std::filesystem::remove(path);
    console.Clear();
    EXPECT_EQ(flow.Load_Project(), 0);
    EXPECT_TRUE(console.Has(cant_load));
}

TEST_F(FlowProject, ExceptionNodesHandTheirMenusToTheStack) {
    std::vector<FR_TestNode> nodes = Graph();
    FR_TestNode busy = FR_Node(kException, 20, {{0, 0, cID(kMenu, 21)}});
    // The loader reports this exception by its menu's file name, busy, and not by the title given
    // here.
    busy.texts = {{"title", "CoreBusy"}};
    FR_TestNode busy_menu = FR_Node(kMenu, 21);
    busy_menu.texts = {{"menu_filename", "busy"}};
    nodes.push_back(busy);
    nodes.push_back(busy_menu);
    // The exception menu's scene among the menu resources.
    cRM_System rm;
    FR_UseMenuFolder(folder, rm);
    BPC_Paths().AddPath("[UI]", "<UI>", "ui\\");
    cRM_Resource* r = FR_AddMenuResource(folder, rm, 21, "busy");
    ASSERT_NE(r, nullptr);
    cUI_Scene scene;  // the test's: without a UI system the resources do not release it
    r->SetLoaded(&scene);
    ASSERT_EQ(Load(FR_WriteProject(nodes)), 1);
    EXPECT_TRUE(console.Has("Found Exception busy\n"));
    EXPECT_EQ(flow.Find_Node_By_ID(cID(kMenu, 21)), nullptr) << "out of the node list";
    // Find_Node also searches the exception menus, while Find_Node_By_ID above covers the node
    // list alone.
    cFR_Base* menu = flow.Find_Node(cID(kMenu, 21));
    ASSERT_NE(menu, nullptr) << "found among the exceptions";
    EXPECT_TRUE(menu->Is_Exception_Menu());
    EXPECT_TRUE(flow.Is_Exception_Node(cID(kMenu, 21)));
    ASSERT_EQ(flow.ExceptionCount(), 1);
    EXPECT_EQ(flow.GetExceptionMenu(0), menu);

    // An exception that leads to no menu stops the linking and not the load.
    const struct {
        const char* what;
        cID target;
        const char* printed;
    } bad[] = {
        {"to an IF node", cID(kIf, 110), "Currently you must specify a menu straight after a Exception"},
        {"to nothing", cID(kMenu, 77), "Bad Link from the Exception Node"},
    };
    for (const auto& b : bad) {
        nodes = Graph();
        // The bad exception comes before the good one. Linking stops at it, so the good one's menu
        // 21 stays an ordinary node and no exception is counted.
        nodes.push_back(FR_Node(kException, 20, {{0, 0, b.target}}));
        nodes.push_back(busy);  // a later exception stays unlinked
        nodes.push_back(busy_menu);
        EXPECT_EQ(Load(FR_WriteProject(nodes)), 1) << b.what;
        EXPECT_TRUE(console.Has(b.printed)) << b.what;
        EXPECT_EQ(flow.ExceptionCount(), 0) << b.what;
        EXPECT_NE(flow.Find_Node_By_ID(cID(kMenu, 21)), nullptr) << b.what;
        EXPECT_EQ(flow.Get_System().Count(), 1) << b.what;
    }
    // The flow belongs to the fixture and outlives rm and scene, so it lets go of the exception
    // menu first. The resource then drops its pointer to the local scene before the reset.
    flow.Clear();
    r->SetLoaded(nullptr);
    rm.Reset();
}

TEST_F(FlowProject, AMenuWithoutItsMenuFileClosesOnItsFirstStep) {
    std::vector<FR_TestNode> nodes = Graph();
    // The start node leads straight to menu 6, whose frontend_title has no menu resource here, so
    // the entry opens without a scene.
    nodes[0] = FR_Node(kStart, 1, {{0, 0, cID(kMenu, 6)}});
    ASSERT_EQ(Load(FR_WriteProject(nodes)), 1);
    ASSERT_EQ(flow.Get_System().Count(), 1);
    cFR_Base* open = flow.Get_System().Get(0);
    EXPECT_TRUE(open->Is_Menu());
    EXPECT_EQ(open->GetScene(), nullptr);
    cFR_Base* out = nullptr;
    EXPECT_EQ(open->Process(out), 2);
    EXPECT_TRUE(console.Has("Cant initialise Menu [frontend_title]"));
    EXPECT_TRUE(open->Is_Finished());
    // Menu 6 loads as a returning node; the flag has to go, since a finished returning entry would
    // be kept on the stack.
    EXPECT_FALSE(open->Get_Return());
    flow.Get_System().Update();
    EXPECT_EQ(flow.Get_System().Count(), 0) << "the stack closed it";
}

// Damaged copies of a good project: every load ends with an answer, never a crash or a leak.
TEST_F(FlowProject, DamagedProjectsNeverCrashTheLoader) {
    std::vector<FR_TestNode> nodes = Graph();
    FR_TestNode busy = FR_Node(kException, 20, {{0, 0, cID(kMenu, 21)}});
    busy.texts = {{"title", "CoreBusy"}};
    nodes.push_back(busy);
    FR_TestNode busy_menu = FR_Node(kMenu, 21);
    busy_menu.texts = {{"menu_filename", "busy"}};
    nodes.push_back(busy_menu);
    const std::string good = FR_WriteProject(nodes);
    ASSERT_EQ(Load(good), 1);
    // The fixed seed gives the same random sequence in every run, so a failing round can be
    // repeated.
    std::mt19937 random(20260157);
    int32_t loaded = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = FR_Mutate(good, random, round);
        const int32_t result = Load(bytes);
        EXPECT_TRUE(result == 0 || result == 1);
        loaded += result;
        if (result == 1) {
            // Whatever was loaded runs: the stack's step and the lookups work on it.
            flow.Set_Questions({nullptr, [](void*, cFR_IF*) { return 1; }});
            // The answer 1 matches the graph's route to menu 244, so the steps can get past a
            // waiting IF node.
            for (int frame = 0; frame < 3; ++frame) flow.Get_System().Update();
        }
        // A code left by this round is dropped, so TearDown does not judge the damaged loads.
        BPC_Error().ResetForTests();
    }
    EXPECT_GT(loaded, 0) << "some damage leaves a project that loads";
}

}  // namespace KT_UNITY_FILE
}  // namespace
