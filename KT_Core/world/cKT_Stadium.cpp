/** @file cKT_Stadium.cpp A stadium, the ground that clubs play at. */
#include "cKT_Stadium.h"

#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "kt_core.h"

// Holds one ground's state and finds its name, first in the overlay and then in the shared stadium
// table at the ID's item index. Mark_Changed records a change twice, on the stadium and on the
// world's collection.
cKT_Stadium::~cKT_Stadium() = default;

void cKT_Stadium::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Stadium::Set_ID(cID new_id) { id = new_id; }

int32_t cKT_Stadium::Update(int32_t /*argument*/) { return BPC_Error().GetCurrent(); }

int32_t cKT_Stadium::Reset() {
    id.Clear();
    plugged_in = 0;
    capacity = 0;
    club.Clear();
    // The name's overlay link survives a reset; Clear_Name_Link drops it.
    flag_c = flag_d = flag_e = 0;
    return 0;
}

void cKT_Stadium::Mark_Changed() {
    flag_e = 1;
    if (KT_Game_Core != nullptr) KT_Game_Core->stadiums.flags |= cKT_Stadiums::FLAG_SOME_CHANGED;
}

uint32_t cKT_Stadium::Get_Checksum() const {
    // Flag E is part of the sum, so marking an unmarked stadium as changed alters its checksum.
    return id.GetValue() + capacity + club.GetValue() + plugged_in + flag_c + flag_d + flag_e;
}

void cKT_Stadium::Clear_Name_Link() { name.SetOverlayIndex(-1); }

cDBString* cKT_Stadium::Get_DB_Name() { return &name; }

int32_t cKT_Stadium::Skip_Update() const { return 0; }

const char* cKT_Stadium::Get_Name() const {
    if (name.HasOverlay()) {
        // An overlay entry without a text falls back to the stored name.
        if (const char* text = name.GetOverlayText()) return text;
    }
    return Get_Stored_Name();
}

const char* cKT_Stadium::Get_Stored_Name() const {
    const cBPC_MSA_Stadiums& table = BPC_MSA_Stadiums();
    const cBPC_MSA_StadiumRecord* record = table.GetRecord(id.GetItemIndex());
    if (record == nullptr) return "Not Defined";
    return table.GetString(record->U32At(12));
}
