/** @file cFR_Flow.h The front end's flow: every node of the project, the question table, the menu stack, the bookmarks
 * and the forced context, as the UI system reaches them. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cFR_Base.h"
#include "cFR_System.h"
#include "cID.h"
#include "cUI_FlowLink.h"
#include "cUI_Question.h"

class cFR_IF;
class cUI_System;

// A question: (a pointer it ignores, the asking IF node) → the route number, or 31299 while the answer is not ready.
using FR_QuestionFunction = int32_t (*)(void*, cFR_IF*);

class cFR_Flow : public cUI_FlowLink {
public:
    static constexpr const char* PROJECT_FILE = "ZADE3.PRJ";
    static constexpr int32_t PROJECT_STORE = 0x80000;

    // Publishes the global pointer.
    cFR_Flow();
    ~cFR_Flow() override;
    cFR_Flow(const cFR_Flow&) = delete;
    cFR_Flow& operator=(const cFR_Flow&) = delete;
    static cFR_Flow* Get();
    // The UI system asks this flow from now on; the flow leaves it again when deleted.
    void Install(cUI_System& ui);

    // The whole load: the project read, the start node found, the exceptions linked and the first menu opened.
    int32_t Load_Project();
    int32_t Read_Project(const char* path);
    // A node of the kind with the ID (kind, 9999), appended to the node list; null for no node kind.
    cFR_Base* Create_Node(int32_t type);
    cFR_Base* Find_Start_Node();
    int32_t Link_Exceptions();
    void Clear() override;

    cFR_Base* Find_Node(cID id) override;
    cFR_Base* Find_Node_By_ID(cID id) override;
    const std::vector<cFR_Base*>& Get_Nodes() const { return nodes; }

    // The question table: slot n holds question n (slot 0 stays empty).
    void Set_Questions(std::vector<FR_QuestionFunction> table) { questions = std::move(table); }
    int32_t Get_Question_Slots() const { return static_cast<int32_t>(questions.size()); }
    FR_QuestionFunction Get_Question(int32_t index) const;

    // Takes the node out of the list of all nodes (the caller owns it from now on); false when it is not there.
    bool Release_Node(cFR_Base* node) { return Take_Node(node); }

    cFR_System& Get_System() { return system; }
    cFR_Selection_List& Get_Selection() { return selection; }
    cID Get_Forced_Context() const override { return forced; }
    void Set_Forced_Context(cID id) override { forced = id; }
    // The words the matchday question names today's other competitions in (FR_Questions()).
    cID Get_Fixture_Day_Competition(int32_t word) override;
    void Clear_Fixture_Day_Competitions() override;

    // The flow's exception-input flag: while set only elements of exception menus take input.
    int32_t Get_Exception_Input() const { return system.Get_Exception_Input(); }
    // The core's person-removal hook: while the UI is ready, the person's bookmarks go and the UI's data refresh
    // flag is raised.
    static void Remove_Bookmarks_Of(cID person);

    // --- the UI's view ---
    int32_t OpenMenuCount() const override { return system.Count(); }
    bool IsBusy() const override { return system.Is_Busy(); }
    cUI_FlowNode* GetOpenMenu(int32_t i) override;
    cUI_FlowNode* Get_Active_Menu() override;
    // While a menu turns the UI clock holds and input waits.
    bool HoldsUITime() const override { return system.Is_Transition_Running(); }
    bool IsInTransition() const override { return system.Is_Transition_Running(); }
    // No part of the game keeps an alert record for hooks to fill or read: there is nothing to install.
    void InstallAlertHooks() override {}
    // The question definitions from "quest.r2", their IDs marked in the installed UI system's question pool. A
    // missing or damaged file leaves them empty and the start-up goes on. The current error index.
    int32_t LoadQuestions() override;
    const cUI_Question_Store& Get_Question_Definitions() const { return definitions; }
    // The bookmarks as a cFR_Selection_List::Record.
    void StoreSelection(void* record) override;
    void LoadSelection(const void* record) override;
    void StartFirstMenuTransition(void* asking_node) override;
    bool Is_Exception_Node(cID id) override { return system.Is_Exception_Node(id); }
    void ClearPendingHub() override { pending_hub = 0; }
    int32_t Get_Pending_Hub() const { return pending_hub; }
    void Set_Pending_Hub(int32_t value) { pending_hub = value; }
    int32_t ExceptionCount() override { return system.Exception_Count(); }
    cUI_FlowNode* GetExceptionMenu(int32_t i) override;
    int32_t Exit_Menu(int32_t i) override { return system.Exit_Menu(system.Get_Exception(i)); }
    void Set_Exception_Value(const char* name, int32_t enabled) override { system.Set_Exception_Value(name, enabled); }
    cUI_FlowNode* Open_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) override;
    int32_t Deactivate_All() override { return system.Deactivate_All(); }
    // Every menu closes, as the pop-up asks, but the screen opens over the desk as the hub's do (FE_ToolTips.cpp).
    cUI_FlowNode* Open_Linked_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) override;
    void Broadcast_Event(int32_t id) override { UI_BroadcastEvent(this, id); }
    // The chain form of the IF node: its answer, `chosen` the node reached (the pending IF node while pending).
    int32_t ProcessCondition(cUI_FlowNode* node, cUI_FlowNode*& chosen) override;
    bool HasCondition(int32_t index) override;
    int32_t CallCondition(int32_t index, cID id, cUI_Base* element) override;
    int32_t SelectionFind(cID id, cID context) override { return selection.Find(id, context); }
    int32_t SelectionAdd(cID id, cID context) override { return selection.Add(id, context); }
    int32_t SelectionRemove(cID id, cID context) override { return selection.Remove(id, context) ? 1 : 0; }
    int32_t SelectionCount() override { return selection.Get_Count(); }

    // The words the data stores' fields read and write (cFR_Flow_words.cpp): the options are the program's option
    // globals, the toggles FE_Toggle, the question flag and the core-busy stop request the questions' own words.
    int32_t Get_Option(int32_t option) override;
    void Set_Option(int32_t option, int32_t value) override;
    int32_t Get_Toggle(int32_t toggle) override;
    int32_t Flip_Toggle(int32_t toggle) override;
    int32_t Get_Flag(int32_t flag) override;
    void Set_Flag(int32_t flag, int32_t value) override;
    // The save slots' name: the one global save path the save dialog also sets (FR_Set_Save_Name).
    void Set_Save_Game_Name(const char* name) override;

private:
    // The node with the ID among all nodes; taken out of the list (the caller owns it) by Take_Node.
    bool Take_Node(cFR_Base* node);

    std::vector<cFR_Base*> nodes;
    std::vector<FR_QuestionFunction> questions;
    cUI_Question_Store definitions;
    cFR_System system;
    cFR_Selection_List selection;
    cID forced;
    int32_t pending_hub = 0;
    int32_t flags[FLAGS] = {};  // the match screen's flags; the first two are the questions' words
    cUI_System* installed = nullptr;
};
