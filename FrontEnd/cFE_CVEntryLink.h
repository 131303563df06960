/** @file cFE_CVEntryLink.h A person's skill entry, as the skill badges (spinners) read it from the core. */
#pragma once

#include "cUI_CVEntryLink.h"

class cFE_CVEntryLink : public cUI_CVEntryLink {
public:
    // The entry is the core's cKT_CV_Entry the type registry resolved: its skill word, level (its rating),
    // points and the points its next band starts at.
    bool ReadCVEntry(const void* entry, UI_CVEntryFacts& out) const override;
    // The icon the world gives the entry's skill (GetSkillIconIDByIndex); false for a skill it does not know.
    bool SkillIconID(const void* entry, cID& out) const override;
};
