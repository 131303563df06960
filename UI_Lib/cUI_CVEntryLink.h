/** @file cUI_CVEntryLink.h What the 3D spinner reads of a person's skill entry, which the game core keeps. */
#pragma once

#include <cstdint>

#include "cID.h"

// The fields of one skill entry the spinner shows; it changes none of them.
struct UI_CVEntryFacts {
    uint32_t skill_word = 0;  // low byte the skill index, bit 8 the flag that colours the spinner green
    float level = 0.0f;       // 0 to 20
    float points = 0.0f;      // experience towards the next level
    float next_level_points = 0.0f;
};

// The core reads the object that the type registry resolves for a skill-entry ID.
class cUI_CVEntryLink {
public:
    virtual ~cUI_CVEntryLink() = default;
    // False when `entry` is not a skill entry it can read.
    virtual bool ReadCVEntry(const void* entry, UI_CVEntryFacts& out) const = 0;
    // The texture resource of the entry's skill icon; false when the core gives none.
    virtual bool SkillIconID(const void* entry, cID& out) const {
        (void)entry;
        out = cID();
        return false;
    }
};

// Not owned; null until the core installs one, and then no spinner shows an entry.
void UI_SetCVEntryLink(cUI_CVEntryLink* link);
cUI_CVEntryLink* UI_GetCVEntryLink();
