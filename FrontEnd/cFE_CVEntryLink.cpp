/** @file cFE_CVEntryLink.cpp The skill badges' view of a person's skill entry. */
#include "cFE_CVEntryLink.h"

#include "cKT_CV_Entry.h"
#include "cKT_Skill.h"

// Translates a core skill entry, passed as an untyped pointer, into the badge's values and icon,
// answering false for null.
bool cFE_CVEntryLink::ReadCVEntry(const void* entry, UI_CVEntryFacts& out) const {
    const auto* e = static_cast<const cKT_CV_Entry*>(entry);
    if (e == nullptr) return false;
    out.skill_word = e->skill;
    out.level = e->rating;
    out.points = e->points;
    // An absolute total, not the remainder: 30 points with 20 to go gives 50.
    out.next_level_points = e->points + e->Get_Points_To_Next_Band();
    return true;
}

bool cFE_CVEntryLink::SkillIconID(const void* entry, cID& out) const {
    out = cID();
    const auto* e = static_cast<const cKT_CV_Entry*>(entry);
    if (e == nullptr) return false;
    // Starting from 0 makes an unset icon read as failure.
    uint32_t icon = 0;
    GetSkillIconIDByIndex(e->skill, &icon);
    out = cID::FromValue(icon);
    return icon != 0;
}
