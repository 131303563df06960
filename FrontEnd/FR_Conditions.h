/** @file FR_Conditions.h The flow-if condition table: what switches a menu element on and off about the ID it shows. */
#pragma once

#include <array>
#include <cstdint>

#include "FR_Menu_Names.h"
#include "cID.h"

class cUI_Base;

// Non-zero when true, about the ID the asking element is bound to.
using FlowIf_ConditionFunction = int32_t (*)(cID id, cUI_Base* element);

struct FlowIf_Condition {
    int32_t id;
    char name[100];
    FlowIf_ConditionFunction function;
};

static constexpr int32_t FLOWIF_CONDITIONS = FR_CONDITION_COUNT;
extern const std::array<FlowIf_Condition, FLOWIF_CONDITIONS> FlowIf_Condition_Table;

// The ten toggle words the data stores' toggle fields flip, shared by everyone who reads them.
extern int32_t FE_Toggle[10];

// Whether the entry asks anything (0 and 99 or more ask nothing), and its answer (0 when it asks nothing).
bool FR_Has_Condition(int32_t index);
int32_t FR_Call_Condition(int32_t index, cID id, cUI_Base* element);
