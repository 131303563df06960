/** @file cKT_NG_Staff_Lists.h What the staff collections share: their save blocks' records, searches and lists by experience. */
#pragma once

#include <cmath>
#include <cstdint>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_CV.h"
#include "cKT_Person.h"
#include "cSS_System.h"

// Whether a person's experience is near the target: every person for a target of 0 or less; otherwise within
// half the target below it or a tenth of it above.
inline bool Staff_Experience_Near(float target, const cKT_Character* person) {
    if (target <= 0.0f) return true;
    if (person == nullptr) return false;
    const float experience = person->Get_Experience();
    const float d = std::fabs(experience - target) / target;
    return experience <= target ? d <= 0.5f : d <= 0.1f;
}

// Appends, in line order while `list` has room, the IDs of the staff near the target; returns how many were near.
template <typename Collection>
int32_t Staff_List_By_Experience(cBPC_Filter<cID>& list, Collection& staff, float target) {
    return staff.Collect_IDs_If(
        &list,
        [](void* user, typename Collection::Item* person) {
            return Staff_Experience_Near(*static_cast<const float*>(user), person) ? 1 : 0;
        },
        &target);
}

// Every staff member's filter-form search; returns how many matched.
template <typename Collection>
int32_t KT_Staff_Search_All(Collection& staff, cFS_Form* form) {
    int32_t matched = 0;
    for (int32_t line = 1; line <= staff.GetHighest(); ++line) {
        auto* person = staff.Item_At(line);
        if (person != nullptr && person->FS_Search(form) == 1) ++matched;
    }
    return matched;
}

// The block header and every staff member's record (and career history) in line order.
template <typename Collection>
int32_t KT_Save_Staff_Records(Collection& staff, const char* tag) {
    using Item = typename Collection::Item;
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(Item::SAVE_RECORD_SIZE, tag, staff.GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t line = 1; line <= staff.GetHighest(); ++line) {
        Item* person = staff.Item_At(line);
        if (person == nullptr) continue;
        uint8_t record[Item::SAVE_RECORD_SIZE] = {};
        person->Serialise_Out(record);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// Reads `count` records of a block whose header was read into a freshly created collection. A record whose ID
// is not of `type` or names a line that cannot be made is logged as "Serialise In: <kind> - Cant Create ID [n]"
// and passed over with its career history, so the records after it stay in step. A fatal error stops the load
// and leaves the collection empty.
template <typename Collection>
int32_t KT_Load_Staff_Records(Collection& staff, int32_t count, uint16_t type, const char* kind) {
    using Item = typename Collection::Item;
    cSS_System& ss = SS_System();
    for (int32_t i = 0; i < count && !BPC_ISFATAL(); ++i) {
        uint8_t record[Item::SAVE_RECORD_SIZE];
        ss.ReadBytes(record, Item::SAVE_RECORD_SIZE);
        if (BPC_ISFATAL()) break;
        const cID id = cID::FromValue(BPC_GetU32(record + Item::ID_OFFSET));
        const int32_t line = id.GetItemIndex();
        if (id.GetTypeIndex() != type || staff.Create_Item(line) == Collection::NO_LINE) {
            BPC_ErrorPrintf("Serialise In: %s - Cant Create ID [%d]", kind, line);
            // Read into no one: a person made for it would hand the history's entries back to the pool.
            const uint8_t* character = record + Item::PERSON_PART_OFFSET + cKT_Person::CHARACTER_PART_OFFSET;
            if (cKT_Character::Part_Has_CV(character)) {
                uint8_t history[cKT_CV::RECORD_SIZE];
                ss.ReadBytes(history, cKT_CV::RECORD_SIZE);
            }
            continue;
        }
        staff.Item_At(line)->Serialise_In(record);
    }
    if (BPC_ISFATAL()) staff.Clear();
    return BPC_Error().GetCurrent();
}

// Fills lines 1 to `last` with persons of `type` rolled from the game's random stream: each line takes one step
// of it. A person who cannot be made is logged ("Problem Creating <kind>") and the next line goes on.
template <typename Collection>
int32_t KT_Generate_Staff(Collection& staff, int32_t last, uint16_t type, const char* kind) {
    for (int32_t line = 1; line <= last && !BPC_ISFATAL(); ++line) {
        if (staff.Create_Item(line) == Collection::NO_LINE) continue;
        auto* person = staff.Item_At(line);
        const int32_t step = Random_Next();
        if (person->Roll_Character_Seeded(static_cast<uint32_t>(line + step), type, static_cast<uint16_t>(line)) == 0)
            BPC_ErrorPrintf("Problem Creating %s", kind);
        person->Set_ID(cID(type, static_cast<uint16_t>(line)));
    }
    return BPC_Error().GetCurrent();
}
