/** @file cUI_FlowLink.h What the UI library asks of the front end's flow: open menus, fades, questions, selection. */
#pragma once

#include <cstdint>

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
};
