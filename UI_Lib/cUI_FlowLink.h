/** @file cUI_FlowLink.h What the UI library asks of the front end's flow: open menus, nodes, exits, questions, selection. */
#pragma once

#include <cstdint>

#include "cID.h"

class cUI_Base;
class cUI_Scene;

// A node of the front end's flow as the UI sees it: a menu node (it shows a scene) or a condition node.
class cUI_FlowNode {
public:
    // Bits of the node's flag word the UI reads and writes.
    enum : uint32_t {
        F_BIT1 = 1u << 1,
        F_SHOWN = 1u << 2,     // shown and active
        F_FINISHED = 1u << 3,
        F_BIT5 = 1u << 5,
        F_BIT6 = 1u << 6,
    };
    // Option word bit 1: the menu may go into the selection list.
    static constexpr uint32_t OPTION_SELECTABLE = 1u << 1;

    virtual ~cUI_FlowNode() = default;
    virtual cID GetID() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
    virtual bool IsMenuNode() const = 0;
    virtual cID Get_Context_ID() const = 0;
    virtual void SetContextID(cID id) = 0;
    // The output for the plug: true with the ID of the node it leads to; false when the node has none.
    virtual bool Find_Output(int32_t plug, cID& target) const = 0;
    virtual int32_t Process() = 0;
    // The node answers for itself whether it is active (the flow's overlay mode).
    virtual bool IsActive() const { return (GetFlags() & F_SHOWN) != 0; }
    // Menu nodes: their scene, the ID of the element whose callback hears of a return to them, their option word, the ID of
    // the element they remember as focused for their current focus group. The UI looks both up in the scene, so an element
    // deleted since is none.
    virtual cUI_Scene* GetScene() { return nullptr; }
    virtual cID GetCallbackElementID() { return cID(); }
    virtual uint32_t GetOptionWord() const { return 0; }
    virtual cID GetRememberedFocusID() { return cID(); }
    // The menu is being left: menu state bits 0 and 1 set, both transition values 1.0.
    virtual void MarkLeaving() {}
    // Menu nodes: the transition word back to 0.
    virtual void ClearTransitionWord() {}
    // In the flow's modal state the focus system only asks this of a scene's menu.
    virtual bool IsReadyForInput() const { return false; }
    // Opened from an information pop-up, the node wants the information sound rather than the open menus
    // deactivated.
    virtual bool AsksInfoSound() const { return false; }
    // The element the node was opened from; null when it was opened from none.
    virtual cUI_Base* GetSourceElement() const { return nullptr; }

    bool HasFlag(uint32_t bit) const { return (GetFlags() & bit) != 0; }
    void SetFlag(uint32_t bit, bool on) { SetFlags(on ? (GetFlags() | bit) : (GetFlags() & ~bit)); }
};

// The front end (its flow, menus and question table) stands behind this; until it is built the UI system
// runs without one and every question below answers as for a flow with nothing open.
class cUI_FlowLink {
public:
    virtual ~cUI_FlowLink() = default;
    // Number of open flow menus, and each in stack order.
    virtual int32_t OpenMenuCount() const = 0;
    virtual cUI_FlowNode* GetOpenMenu(int32_t) { return nullptr; }
    // The last shown exception menu, else the last shown menu of the stack; null when none.
    virtual cUI_FlowNode* Get_Active_Menu() { return nullptr; }
    // In overlay mode a scene's node answers itself whether it is active.
    virtual bool IsOverlayMode() const { return false; }
    virtual bool IsModal() const { return false; }
    // The menu stack's busy word: set while the stack changes, when the view takes no keys.
    virtual bool IsBusy() const { return false; }
    // True while an open, active menu's fade has started and not finished, or its transition runs: UI time holds.
    virtual bool HoldsUITime() const = 0;
    // The flow's transition flag: time steps restart the UI clock instead of reaching the elements.
    virtual bool IsInTransition() const = 0;
    // Empties the flow and its question table.
    virtual void Clear() = 0;
    // The front end's alert hooks, installed when the UI system starts.
    virtual void InstallAlertHooks() = 0;
    // Reads the question definitions; returns the current error index.
    virtual int32_t LoadQuestions() = 0;
    // The flow's selection list (12 pairs and a count) into, or back from, the user's save record.
    virtual void StoreSelection(void* record) = 0;
    virtual void LoadSelection(const void* record) = 0;
    // When the first open entry of the menu list is a menu node: its transition word 1 and first transition value
    // 0, and the asking node's flag word 1.
    virtual void StartFirstMenuTransition(void* asking_node) = 0;
    // The first flow node whose ID is `id`; null when none.
    virtual cUI_FlowNode* Find_Node_By_ID(cID id) = 0;
    // The node itself, or else the menu of the first run-time exception whose menu has that ID; null when none.
    virtual cUI_FlowNode* Find_Node(cID id) = 0;
    // The context Lua set for the next menu to open; a caller that uses it writes the null ID back.
    virtual cID Get_Forced_Context() const = 0;
    virtual void Set_Forced_Context(cID id) = 0;

    // --- leaving menus ---
    virtual bool Is_Exception_Node(cID) { return false; }
    virtual void ClearPendingHub() {}
    // The named exception menus in order: each one's menu node.
    virtual int32_t ExceptionCount() { return 0; }
    virtual cUI_FlowNode* GetExceptionMenu(int32_t) { return nullptr; }
    // Exits exception menu i; 0 when there is none.
    virtual int32_t Exit_Menu(int32_t) { return 0; }
    // Switches the named run-time exception on (non-zero) or off ("hubsystem", "NoJobHub"), which the flow's
    // conditions read; nothing for a name the flow does not know.
    virtual void Set_Exception_Value(const char*, int32_t) {}
    // Opens the node's menu (or shows it again) from `element` with the context; the menu, or null.
    virtual cUI_FlowNode* Open_Menu(cUI_Base*, cID, cUI_FlowNode*) { return nullptr; }
    // Every open flow menu deactivated; how many were.
    virtual int32_t Deactivate_All() { return 0; }
    // An information pop-up's link followed from `element`: every open flow menu deactivated, then the node's menu
    // opened with the context; the menu, or null. The front end settles what the opened menu lies over.
    virtual cUI_FlowNode* Open_Linked_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) {
        Deactivate_All();
        return Open_Menu(element, context, node);
    }
    // An event id to every open menu's elements (UI_BroadcastEvent does it for a flow).
    virtual void Broadcast_Event(int32_t) {}
    // A condition node processed: its question's answer, FLOW_IF_PENDING while it has none; `chosen` becomes the node
    // the answer leads to.
    static constexpr int32_t FLOW_IF_PENDING = 31299;
    virtual int32_t ProcessCondition(cUI_FlowNode*, cUI_FlowNode*&) { return 0; }
    // Whether the flow-if condition entry has a function.
    virtual bool HasCondition(int32_t) { return false; }
    // The flow-if condition entry's function asked about the value for the menu; 0 without one.
    virtual int32_t CallCondition(int32_t, cID, cUI_Base*) { return 0; }

    // --- the selection list: index of the pair (-1 none); Add -1 when full or not a complete ID; Remove 1 or 0 ---
    virtual int32_t SelectionFind(cID, cID) { return -1; }
    virtual int32_t SelectionAdd(cID, cID) { return -1; }
    virtual int32_t SelectionRemove(cID, cID) { return 0; }
    virtual int32_t SelectionCount() { return 0; }

    // --- the front end's words that the system fields read and write (nothing in the base) ---
    // The options the options screen saves in prefs.bin (its words 2, 3, 4, 5 and 10).
    enum : int32_t { OPTION_TWO_WAY_MATCH = 0, OPTION_QUESTION = 1, OPTION_MATCH_SCREEN = 2, OPTION_EVENT_POPUPS = 3,
                     OPTION_SWITCH = 4, OPTIONS = 5 };
    virtual int32_t Get_Option(int32_t) { return 0; }
    virtual void Set_Option(int32_t, int32_t) {}
    // The toggle words the flow-if conditions read: 0-8 "Toggle 2" ... "Toggle 10", 9 "HomeE - Cur Mess a YESNO".
    static constexpr int32_t TOGGLES = 10;
    virtual int32_t Get_Toggle(int32_t) { return 0; }
    // Flips the word; its new value.
    virtual int32_t Flip_Toggle(int32_t) { return 0; }
    // The front end's question flag, the core-busy request and the match screen's flags.
    enum : int32_t { FLAG_QUESTION = 0, FLAG_CORE_BUSY_REQUEST = 1, FLAG_START_PRESSED = 2, FLAG_CONTINUE_PRESSED = 3,
                     FLAG_EXIT_REQUESTED = 4, FLAG_MATCH_BUSY = 5, FLAG_IN_MATCH = 6, FLAG_PAUSED = 7,
                     FLAG_CHANGE_REQUEST = 8, FLAG_ACTIONS_BUTTON = 9, FLAGS = 10 };
    virtual int32_t Get_Flag(int32_t) { return 0; }
    virtual void Set_Flag(int32_t, int32_t) {}
    // The name the shell's save and load commands use.
    virtual void Set_Save_Game_Name(const char*) {}

    // --- the matchday question's competitions playing today (nothing in the base) ---
    // Entries 0-3 and the fallback: each a League or Cup ID, or the null ID.
    static constexpr int32_t FIXTURE_DAY_ENTRIES = 4, FIXTURE_DAY_FALLBACK = 4, FIXTURE_DAY_WORDS = 5;
    virtual cID Get_Fixture_Day_Competition(int32_t) { return cID(); }
    // Empties the four entries and the fallback.
    virtual void Clear_Fixture_Day_Competitions() {}
};

// The active and visible menu before the last active and visible one among the open menus; null when fewer than
// two are.
cUI_FlowNode* UI_Get_Menu_Below_Top(cUI_FlowLink* flow);
// The menu the top one was opened from when it stays open beneath it, hidden but kept for the way back (its return
// bit set, not finished); null otherwise.
cUI_FlowNode* UI_Get_Kept_Opener(cUI_FlowLink* flow);
// An open menu node with the ID becomes shown again and is processed; every menu opened after it finishes. False
// when none is open.
bool UI_ReturnToOpenMenu(cUI_FlowLink* flow, cID id);
// Leaves the exception menu that shows `scene`: 3 without a flow, 1 otherwise (nothing while menus do not run).
int32_t UI_LeaveExceptionMenu(const cUI_Scene* scene);
// For every open menu's scene, every top-level element: 101 activates it, 1-999 restart its block with that id
// (clock 0, one step of 1); it is marked for refresh and its children hear the event.
void UI_BroadcastEvent(cUI_FlowLink* flow, int32_t id);
// The same for one scene: every top-level element (101 activates it, a block id restarts its block) and its children.
void UI_BroadcastSceneEvent(cUI_Scene& scene, int32_t id);

// The active menu in or out of the selection list: 1 added (also when the list is full), 0 removed, 0 without an
// active menu, -2 for the list's own menus (items 4066-4068), -1 for a menu that may not go in.
int32_t UI_ToggleSelection(cUI_FlowLink* flow);

// What the flow keeps for a named exception menu: its words, its menu (owned, deleted with the record's reset) and
// a title of up to 32 characters.
struct cFR_RTException {
    int32_t words[5] = {0, 0, 0, 0, 0};
    cUI_FlowNode* menu = nullptr;
    char title[33] = {};

    cFR_RTException() = default;
    ~cFR_RTException() { Reset(); }
    cFR_RTException(const cFR_RTException&) = delete;
    cFR_RTException& operator=(const cFR_RTException&) = delete;
    void Reset();
    // Takes the menu; the title is cut to 32 characters.
    void Set(cUI_FlowNode* node, const char* text);
};
