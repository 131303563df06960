/** @file cUI_DataStoreLink.h What the UI library asks of the data-store system: tables, primers, budgets, context flags. */
#pragma once

#include <cstdint>

class cNDS_ID;
class cNDS_Prime;
class cNDS_Store;
class cUI_Base;

// The data-store system (bound fields and their primers) stands behind this; without one nothing is bound.
class cUI_DataStoreLink {
public:
    // Field record flags the element refresh reads.
    enum : uint32_t { FIELD_CHANGED_TEXT = 0x80, FIELD_CHANGED_VALUE = 0x200, FIELD_SUBMIT = 0x400, FIELD_STORE = 0x1000 };

    virtual ~cUI_DataStoreLink() = default;
    // Loads the context and field tables; returns the current error index.
    virtual int32_t LoadContexts() = 0;
    virtual void RegisterPrimers() = 0;
    virtual void Clear() = 0;
    // The per-frame refresh budget: its limit, and its counter back to 0.
    virtual void SetRefreshBudget(int32_t limit) = 0;
    // Clears the "set" flag of each of the 100 UI context slots.
    virtual void ClearContextSetFlags() = 0;

    // --- what an element's refresh uses ---
    // The flag word of the field's record (0 for a field without one).
    virtual uint32_t GetFieldFlags(uint32_t) { return 0; }
    // One unit of the frame's refresh budget; false when none is left.
    virtual bool TakeRefreshUnit() { return true; }
    // Runs the field's primer on the record (submission mode when `submit`); 0 without a primer or on failure.
    virtual int32_t Submit(cNDS_ID&, int32_t, cNDS_Prime&) { return 0; }
    // Fills the element's store through the field's primer; 0 without one.
    virtual int32_t Prime_Element(cNDS_ID&, cNDS_Store*, cUI_Base*) { return 0; }
    // The selection word select boxes share with menus and buttons.
    virtual int32_t GetSharedSelection() { return 0; }
    virtual void SetSharedSelection(int32_t) {}
};

// The data-store system's shared selection word (0 without a data-store system).
int32_t UI_GetSharedSelection();
