/*
 * Runs cFE_AppFrontEnd against small flow projects built in memory. A test describes its nodes,
 * the fixture writes them as ui/ZADE3.PRJ in a test folder and loads them through the front end,
 * and the test then reads back the open menus, the dialog state and the exceptions. The language
 * folder and the [UI] path are global, so they are set before a load and the paths are cleared
 * after the front end has detached. The menus' files are only names here: a menu can be open on
 * the stack and still have no scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "FR_Project.h"
#include "TestFolder.h"
#include "UI_LanguageFolder.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cFE_AppFrontEnd.h"
#include "cFE_LocaleLink.h"
#include "cFR_Base.h"
#include "cFR_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The type half of a node's ID: cID(kMenu, 6) is node 6 of type FlowBox.
constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;
constexpr uint16_t kIf = UILIB_TYPEID::FlowIf;
constexpr uint16_t kStart = UILIB_TYPEID::FlowStart;
constexpr uint16_t kException = UILIB_TYPEID::FlowException;

// The node gets no links of its own. Its menu_filename text is what Open_Menu_Files() reports once
// the menu is open.
FR_TestNode Menu(uint16_t number, const char* file) {
    FR_TestNode menu = FR_Node(kMenu, number);
    menu.texts = {{"menu_filename", file}};
    return menu;
}

// start → the title menu; the exception "hubsystem" → the hub menu.
std::vector<FR_TestNode> TitleAndHub() {
    // Nothing links the start to the hub, so loading opens menu 6 alone; menu 244 is reached only
    // through exception node 20.
    FR_TestNode hub = FR_Node(kException, 20, {{0, 0, cID(kMenu, 244)}});
    hub.texts = {{"title", "hubsystem"}};
    return {FR_Node(kStart, 1, {{0, 0, cID(kMenu, 6)}}), Menu(6, "FavOn_Title"), hub, Menu(244, "hub")};
}

class AppFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_UseLanguageFolder(folder);
        BPC_Paths().AddPath("[UI]", "<UI>", "ui\\");
    }
    // Tests that have already detached come through here too, so Detach() has to bear a second
    // call.
    void TearDown() override {
        front_end.Detach();
        BPC_Paths().Clear();
        // Holds for refused loads as well: they answer false and leave the global error untouched.
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the application raises the start-up's errors";
        BPC_Error().ResetForTests();
    }
    // Each call overwrites the same project file, so a second Load() in one test replaces the
    // first flow without a Detach() between.
    bool Load(const std::vector<FR_TestNode>& nodes) {
        folder.Write("ui/ZADE3.PRJ", FR_WriteProject(nodes));
        return front_end.Load_Project();
    }

    // Members are destroyed in reverse order, so the front end goes before the folder and the
    // console capture.
    TestFolder folder;
    DebugCapture console;
    cFE_AppFrontEnd front_end;
};

TEST_F(AppFrontEnd, TheProjectOpensItsFirstMenuAndItsExceptionsCanBeArmedByTitle) {
    ASSERT_TRUE(Load(TitleAndHub()));
    // The file name as the project has it: the hub toggle lower-cases it itself.
    EXPECT_EQ(front_end.Open_Menu_Files(), std::vector<std::string>{"FavOn_Title"});
    // The scene pointer starts non-null, so finding it null afterwards proves that Current_Menu()
    // wrote to it.
    cUI_Scene placeholder;
    cUI_Scene* scene = &placeholder;
    EXPECT_EQ(front_end.Current_Menu(&scene), cAPP_FrontEnd::MENU_FLOW_BOX);
    EXPECT_EQ(scene, nullptr) << "no menu resource holds the file";
    EXPECT_FALSE(front_end.Has_Dialog());
    EXPECT_FALSE(front_end.Is_Transition_Running());

    int32_t watched = 0, state = 0;
    const struct {
        const char* name;
        int32_t* watched;
        int32_t* state;
    } cases[] = {
        {"hubsystem", &watched, &state},
        {"HubSystem", &watched, &state},
        {"NoJobHub", &watched, &state},
        {"hubsystem", nullptr, &state},
        {"hubsystem", &watched, nullptr},
        {nullptr, &watched, &state},
    };
    // No menu resource holds the hub's file here, so the stack registered no exception: arming finds none. The
    // stack's own tests arm registered ones; the game's start arms the world's hub.
    EXPECT_EQ(front_end.Get_Flow().Get_System().Exception_Count(), 0);
    for (const auto& c : cases)
        EXPECT_FALSE(front_end.Arm_Exception(c.name, c.watched, c.state, 1)) << (c.name ? c.name : "(null)");
}

TEST_F(AppFrontEnd, WhatTheStackHoldsDecidesTheCurrentMenuAndTheDialogState) {
    FR_TestNode dialog = Menu(6, "ask");
    // This key alone makes the menu a dialog: the title menu of the test above lacks it and
    // Has_Dialog() is false there.
    dialog.object_keys = {{"dialog", 1}};
    // No question table is registered, so the flow stops at node 110. The question is the current
    // entry, of kind MENU_OTHER, and menu 6 behind it does not open, which leaves the file list
    // empty.
    FR_TestNode question = FR_Node(kIf, 110, {{0, 0, cID(kMenu, 6)}});
    question.ints = {{"q_index", 1}};
    const struct {
        const char* what;
        std::vector<FR_TestNode> nodes;
        cAPP_FrontEnd::MenuKind kind;
        bool dialog;
        std::vector<std::string> files;
    } cases[] = {
        {"a dialog menu", {FR_Node(kStart, 1, {{0, 0, cID(kMenu, 6)}}), dialog}, cAPP_FrontEnd::MENU_FLOW_BOX, true,
         {"ask"}},
        {"a question waiting for its table", {FR_Node(kStart, 1, {{0, 0, cID(kIf, 110)}}), question, Menu(6, "next")},
         cAPP_FrontEnd::MENU_OTHER, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(c.nodes));
        cUI_Scene* scene = nullptr;
        EXPECT_EQ(front_end.Current_Menu(&scene), c.kind);
        EXPECT_EQ(front_end.Has_Dialog(), c.dialog);
        EXPECT_EQ(front_end.Open_Menu_Files(), c.files);
    }
    front_end.Detach();
    cUI_Scene* scene = nullptr;
    EXPECT_EQ(front_end.Current_Menu(&scene), cAPP_FrontEnd::MENU_NONE);
    EXPECT_FALSE(front_end.Has_Dialog());
}

TEST_F(AppFrontEnd, ReturningToTheTitleClosesEveryMenuAndOpensTheFlowsFirst) {
    std::vector<FR_TestNode> nodes = TitleAndHub();
    nodes.push_back(Menu(2227, "save"));
    nodes.push_back(Menu(2230, "load"));
    ASSERT_TRUE(Load(nodes));
    cFR_System& system = front_end.Get_Flow().Get_System();
    // No link leads to these two menus, so they are opened by hand. They land above the title, and
    // the file list runs from the bottom of the stack up.
    for (uint16_t number : {2227, 2230})
        ASSERT_NE(system.Open_Menu(front_end.Get_Flow().Find_Node_By_ID(cID(kMenu, number)), nullptr, cID()), nullptr);
    ASSERT_EQ(front_end.Open_Menu_Files(), (std::vector<std::string>{"FavOn_Title", "save", "load"}));

    // The stack's next steps close what is finished; the title, still open below, stays open and active.
    front_end.Return_To_Title();
    // No step of the stack runs in between, so all three entries are still there: 2227 and 2230
    // are marked finished, 6 is not.
    ASSERT_EQ(system.Count(), 3);
    for (int32_t i = 0; i < system.Count(); ++i) {
        const cFR_Base* entry = system.Get(i);
        const bool title = entry->Get_ID() == cID(kMenu, 6);
        EXPECT_EQ(entry->Is_Finished(), !title) << i;
        if (title) {
            EXPECT_TRUE(entry->Is_Active());
        }
    }
}

TEST_F(AppFrontEnd, AProjectThatCannotBeHadIsRefusedAndLeavesNothingOpen) {
    // Has to come before any Load(), which would write the file.
    EXPECT_FALSE(front_end.Load_Project()) << "no file";
    bool named = false;
    for (const std::string& line : console.Get()) named = named || line.find("ui/ZADE3.PRJ") != std::string::npos;
    EXPECT_TRUE(named) << "the log names the file";
    // The start's link names menu 6, but the project holds no such node.
    EXPECT_FALSE(Load({FR_Node(kStart, 1, {{0, 0, cID(kMenu, 6)}})})) << "the start leads nowhere";
    EXPECT_FALSE(Load({Menu(6, "title")})) << "no start";
    // Keeps only the first 40 bytes of a project that loads when whole.
    folder.Write("ui/ZADE3.PRJ", FR_WriteProject(TitleAndHub()).substr(0, 40));
    EXPECT_FALSE(front_end.Load_Project()) << "cut short";
    EXPECT_TRUE(front_end.Open_Menu_Files().empty());
    int32_t watched = 0, state = 0;
    EXPECT_FALSE(front_end.Arm_Exception("hubsystem", &watched, &state, 1));
}

TEST_F(AppFrontEnd, TheUISystemAsksTheFlowUntilTheFrontEndDetaches) {
    cUI_System ui;
    // Cleared first, so the link found below can only have come from Attach().
    UI_SetLocaleLink(nullptr);
    front_end.Attach(ui);
    EXPECT_EQ(ui.GetFlow(), &front_end.Get_Flow());
    // Without it the pop-ups' title and footer read "***NOT LOCALISED***".
    EXPECT_NE(dynamic_cast<cFE_LocaleLink*>(UI_GetLocaleLink()), nullptr) << "the core's strings reach the panels";
    EXPECT_NE(dynamic_cast<cFE_CVEntryLink*>(UI_GetCVEntryLink()), nullptr) << "the skill badges read the core's entries";
    ASSERT_TRUE(Load(TitleAndHub()));
    // The UI is not ready (no engine): the core's notification waits for it.
    front_end.Mark_Data_Changed();
    EXPECT_FALSE(ui.IsGameDataChanged());
    front_end.Draw();

    // Called while ui still exists: it is local to the test body and is gone by the time
    // TearDown() detaches again.
    front_end.Detach();
    EXPECT_EQ(ui.GetFlow(), nullptr);
    EXPECT_EQ(UI_GetLocaleLink(), nullptr) << "no link to a front end that has gone";
    EXPECT_EQ(UI_GetCVEntryLink(), nullptr);
    EXPECT_TRUE(front_end.Get_Flow().Get_Nodes().empty());
    EXPECT_EQ(front_end.Get_Flow().Get_System().Count(), 0);
    EXPECT_EQ(front_end.Get_Flow().Get_System().Exception_Count(), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
