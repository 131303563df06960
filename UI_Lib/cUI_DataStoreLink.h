/** @file cUI_DataStoreLink.h What the UI library asks of the data-store system: tables, primers, budgets, context flags. */
#pragma once

#include <cstdint>

// The data-store system (bound fields and their primers) stands behind this; without one nothing is bound.
class cUI_DataStoreLink {
public:
    virtual ~cUI_DataStoreLink() = default;
    // Loads the context and field tables; returns the current error index.
    virtual int32_t LoadContexts() = 0;
    virtual void RegisterPrimers() = 0;
    virtual void Clear() = 0;
    // The per-frame refresh budget: its limit, and its counter back to 0.
    virtual void SetRefreshBudget(int32_t limit) = 0;
    // Clears the "set" flag of each of the 100 UI context slots.
    virtual void ClearContextSetFlags() = 0;
};
