/** @file LS_Groups.cpp Which list of functions each group installs. */
#include "LS_Groups.h"

#include <array>
#include <optional>

namespace {
using LS_GroupSource = LS_FunctionList (*)();
// In the order of LS_Group.
constexpr LS_GroupSource kLS_GroupSources[] = {
    LS_Functions_ID,
    LS_Functions_Maths,
    LS_Functions_Localisation,
    LS_Functions_Globals,
    LS_Functions_System,
    LS_Functions_Core_Time,
    LS_Functions_Core_Country,
    LS_Functions_Core_Memory,
    LS_Functions_Core_Mission,
    LS_Functions_Core_Score,
    LS_Functions_Core_Message,
    LS_Functions_Core_Competition,
    LS_Functions_Core_Club,
    LS_Functions_Core_Person,
    LS_Functions_Core_Player,
    LS_Functions_Core_Physio,
    LS_Functions_Core_Scout,
    LS_Functions_Core_Coach,
    LS_Functions_Core_User,
    LS_Functions_Core_Fix,
    LS_Functions_Core_Manager,
    LS_Functions_Core_Unity,
    LS_Functions_Core_Tactic,
    LS_Functions_Core_Facility,
    LS_Functions_Core,
    LS_Functions_EventSystem,
    LS_Functions_Filter,
    LS_Functions_UI_Base,
    LS_Functions_UI_Text,
    LS_Functions_UI_Texture,
    LS_Functions_ZE_Node,
    LS_Functions_UI_Flow,
};
// This catches a missing or surplus row, but not two rows swapped: the enum value is the index, so
// the order must be kept by hand.
static_assert(std::size(kLS_GroupSources) == LS_GROUP_COUNT);

// An empty optional means no replacement. A present but empty list is still a replacement, and
// makes the group install nothing.
std::array<std::optional<LS_FunctionList>, LS_GROUP_COUNT>& LS_GroupReplacements() {
    static std::array<std::optional<LS_FunctionList>, LS_GROUP_COUNT> replacements;
    return replacements;
}
}  // namespace

// An out-of-range group yields an empty list. Replacements are looked up at each call, so one
// counts only if it is set before the group is installed.
LS_FunctionList LS_Group_Functions(LS_Group group) {
    if (group < 0 || group >= LS_GROUP_COUNT) return {};
    const std::optional<LS_FunctionList>& replacement = LS_GroupReplacements()[static_cast<size_t>(group)];
    return replacement ? *replacement : kLS_GroupSources[group]();
}

// Only the span is stored, so the caller's array must stay alive until the groups are restored or
// replaced again. An out-of-range group is ignored.
void LS_Replace_Group(LS_Group group, LS_FunctionList functions) {
    if (group >= 0 && group < LS_GROUP_COUNT) LS_GroupReplacements()[static_cast<size_t>(group)] = functions;
}

void LS_Restore_Groups() {
    for (std::optional<LS_FunctionList>& replacement : LS_GroupReplacements()) replacement.reset();
}
