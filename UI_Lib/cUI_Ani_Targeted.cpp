/** @file cUI_Ani_Targeted.cpp Upkeep of the element ID a command names. */
#include "cUI_Ani_Targeted.h"

#include "cUI_System.h"

cID cUI_Ani_Targeted::ReplaceTarget(cID from, cID to) {
    const cID previous = target;
    if (target == from) target = to;
    return previous;
}

void cUI_Ani_Targeted::RemapTarget() { target = UI_TranslateElementID(target); }

void cUI_Ani_Targeted::CopyTarget(const cUI_Ani& other) {
    if (const auto* named = dynamic_cast<const cUI_Ani_Targeted*>(&other)) target = named->target;
}
