/** @file cUI_FlowLink.h What the UI library asks of the front end's flow: open menus, fades, questions, selection. */
#pragma once

#include <cstdint>

#include "cID.h"

// The front end (its flow, menus and question table) stands behind this; until it is built the UI system
// runs without one and every question below answers as for a flow with nothing open.
class cUI_FlowLink {
public:
    virtual ~cUI_FlowLink() = default;
    // Number of open flow menus.
    virtual int32_t OpenMenuCount() const = 0;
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
    // The list entry of the first flow node whose ID is `id`; null when none.
    virtual void* Find_Node_By_ID(cID id) = 0;
    // The node itself, or else the menu of the first run-time exception whose menu has that ID; null when none.
    virtual void* Find_Node(cID id) = 0;
    // The context Lua set for the next menu to open; a caller that uses it writes the null ID back.
    virtual cID Get_Forced_Context() const = 0;
    virtual void Set_Forced_Context(cID id) = 0;
};
