/** @file cNDS_System.h The data-store system: context and field tables, the primer table, channels and budget. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Bytes.h"
#include "cID.h"
#include "cUI_DataStoreLink.h"

class cNDS_ID;
class cNDS_Prime;
class cNDS_Store;
class cNDS_System;
class cUI_Base;

// A primer fills the record from the game (or, with the record's submission flag, writes the user's change back):
// 0 = nothing to show, else filled; a range query answers the number of positions.
using NDS_PrimerFunction = int32_t (*)(cNDS_Prime*);
// Registers one group of primers (a step of Register_Primers).
using NDS_StepRegistrar = void (*)(cNDS_System&);

// A context-table entry: key bits 0-5 the context, bits 6-21 the value read with it; a second value kept.
struct cNDS_Context_Entry {
    uint32_t key = 0;
    uint16_t value = 0;
    uint16_t spare = 0;
};

// A field-table entry exactly as n_field.bin stores it; only the flag word is read.
struct cNDS_Field_Entry {
    static constexpr size_t SIZE = 12;
    uint8_t bytes[SIZE] = {};
    uint32_t Flags() const { return BPC_GetU32(bytes + 8); }
    uint32_t Number() const { return BPC_GetU16(bytes + 6) & 0x7FFu; }
};

class cNDS_System final : public cUI_DataStoreLink {
public:
    static constexpr int32_t CONTEXTS = 46;
    static constexpr int32_t FIELDS = 1278;
    static constexpr int32_t CHANNELS = 100;
    static constexpr int32_t REFRESH_BUDGET = 500;
    static constexpr int32_t STEPS = 34;
    static constexpr size_t CONTEXT_RECORD_SIZE = 8;
    // Fields whose element keeps its own text.
    static constexpr uint32_t FIELD_KEEPS_TEXT = 1158;

    // Cleared tables; publishes the global pointer.
    cNDS_System();
    ~cNDS_System() override;
    cNDS_System(const cNDS_System&) = delete;
    cNDS_System& operator=(const cNDS_System&) = delete;
    // The one instance, or null.
    static cNDS_System* Get();

    // No primers, zeroed tables, no name buffers, last selected ID 0, budget 500 with nothing taken. The step
    // registrars stay.
    void Clear() override;
    // n_cont.bin, .sin, .sof, n_field.bin, .sin, .sof from the "[UIEDITOR]" folder, stopping at the first that
    // cannot be loaded; returns the current error code.
    int32_t Load_Contexts();
    // 1 when stored; 0 with a message for a bad context, field or function, or a slot already taken.
    int32_t Register_Primer(int32_t context, int32_t field, NDS_PrimerFunction function);
    // Runs the 34 steps in order (empty steps register nothing); 1, or 0 when any registration of the run was
    // refused (a slot taken twice among them), each refusal with its message.
    int32_t Register_Primers();
    // The registrar of step 1-34 (null empties it); other steps are ignored. Filled before the UI starts.
    static void Set_Step_Registrar(int32_t step, NDS_StepRegistrar registrar);
    static NDS_StepRegistrar Get_Step_Registrar(int32_t step);
    // Empties every step.
    static void Clear_Step_Registrars();
    // Null outside 0-45 / 0-1277 and for an empty slot.
    NDS_PrimerFunction Get_Primer(uint32_t context, uint32_t field) const;
    // The binding's primer; null for an unbound or out-of-range binding.
    NDS_PrimerFunction Get_Primer(const cNDS_ID& binding) const;

    // Fills the element's store (emptied first) through the binding's primer; the primer's result, 0 without one.
    int32_t Prime_Element(cNDS_ID& binding, cNDS_Store* store, cUI_Base* element) override;
    // fresh non-zero: a range query on a record of its own, whose Row comes back in `record`; fresh 0: the
    // value or cell priming on the caller's record. The primer's result, 0 without one.
    int32_t Submit(cNDS_ID& binding, int32_t fresh, cNDS_Prime& record) override;

    // Channels 0-99 are the UI system's context slots: posting raises one for the rest of the frame.
    void Post_Channel(int32_t channel, cID id);
    cID Get_Channel(int32_t channel) const;
    void Clear_Channels();

    // One priming of the frame's budget: 0 when the limit is reached.
    int32_t Take_Refresh_Budget();
    void Reset_Refresh_Budget();
    int32_t Get_Refresh_Count() const { return budget_count; }

    cID Get_Last_Selected_ID() const { return last_selected; }
    void Set_Last_Selected_ID(cID id) { last_selected = id; }

    // Null outside 0-1277.
    const cNDS_Field_Entry* Get_Field_Entry(uint32_t field) const;
    // Null outside 0-45.
    const cNDS_Context_Entry* Get_Context_Entry(uint32_t context) const;
    const std::vector<uint8_t>& Get_Context_Names() const { return context_names; }
    const std::vector<uint8_t>& Get_Context_Offsets() const { return context_offsets; }
    const std::vector<uint8_t>& Get_Field_Names() const { return field_names; }
    const std::vector<uint8_t>& Get_Field_Offsets() const { return field_offsets; }

    // --- the UI system's data-store link ---
    int32_t LoadContexts() override { return Load_Contexts(); }
    void RegisterPrimers() override { Register_Primers(); }
    void SetRefreshBudget(int32_t limit) override;
    // The channels' raised flags are the UI's context flags, which the UI system lowers itself.
    void ClearContextSetFlags() override {}
    uint32_t GetFieldFlags(uint32_t field) override;
    bool TakeRefreshUnit() override { return Take_Refresh_Budget() != 0; }
    int32_t GetSharedSelection() override { return static_cast<int32_t>(last_selected.GetValue()); }
    void SetSharedSelection(int32_t item) override { last_selected = cID::FromValue(static_cast<uint32_t>(item)); }

private:
    int32_t Load_Context_Table(const char* folder);
    int32_t Load_Field_Table(const char* folder);

    std::vector<NDS_PrimerFunction> primers;  // CONTEXTS x FIELDS, flat: context x FIELDS + field
    int32_t refused_registrations = 0;  // counted for Register_Primers' answer
    cNDS_Context_Entry contexts[CONTEXTS];
    std::vector<uint8_t> context_names;
    std::vector<uint8_t> context_offsets;
    cNDS_Field_Entry fields[FIELDS];
    std::vector<uint8_t> field_names;
    std::vector<uint8_t> field_offsets;
    cID last_selected;
    int32_t budget_limit = REFRESH_BUDGET;
    int32_t budget_count = 0;
};
