/** @file LS_Groups.h The groups of bindings in their registration order, and where each group's functions come from. */
#pragma once

#include <cstdint>

#include "LS_Binding.h"

// One entry per group of functions, in the order the start-up installs them.
enum LS_Group : int32_t {
    LS_GROUP_ID,            // cID_GetType ... cID_IsValidPerson (installed twice)
    LS_GROUP_MATHS,         // cRand, cLerp
    LS_GROUP_LOCALISATION,  // LUALOC_*
    LS_GROUP_GLOBALS,       // cprint ... cIsLowDef
    LS_GROUP_SYSTEM,        // cSYS_*
    LS_GROUP_CORE_TIME,
    LS_GROUP_CORE_COUNTRY,
    LS_GROUP_CORE_MEMORY,
    LS_GROUP_CORE_MISSION,
    LS_GROUP_CORE_SCORE,
    LS_GROUP_CORE_MESSAGE,
    LS_GROUP_CORE_COMPETITION,
    LS_GROUP_CORE_CLUB,
    LS_GROUP_CORE_PERSON,
    LS_GROUP_CORE_PLAYER,
    LS_GROUP_CORE_PHYSIO,
    LS_GROUP_CORE_SCOUT,
    LS_GROUP_CORE_COACH,
    LS_GROUP_CORE_USER,
    LS_GROUP_CORE_FIX,
    LS_GROUP_CORE_MANAGER,
    LS_GROUP_CORE_UNITY,
    LS_GROUP_CORE_TACTIC,
    LS_GROUP_CORE_FACILITY,
    LS_GROUP_CORE,  // the conversation and offer-event functions, CORE_BREAK last
    LS_GROUP_EVENTSYSTEM,
    LS_GROUP_FILTER,
    LS_GROUP_UI_BASE,
    LS_GROUP_UI_TEXT,
    LS_GROUP_UI_TEXTURE,
    LS_GROUP_ZE_NODE,
    LS_GROUP_UI_FLOW,
    LS_GROUP_COUNT
};

// Each group's functions in their registration order, defined by the group's own source file.
LS_FunctionList LS_Functions_ID();
LS_FunctionList LS_Functions_Maths();
LS_FunctionList LS_Functions_Localisation();
LS_FunctionList LS_Functions_Globals();
LS_FunctionList LS_Functions_System();
LS_FunctionList LS_Functions_Core_Time();
LS_FunctionList LS_Functions_Core_Country();
LS_FunctionList LS_Functions_Core_Memory();
LS_FunctionList LS_Functions_Core_Mission();
LS_FunctionList LS_Functions_Core_Score();
LS_FunctionList LS_Functions_Core_Message();
LS_FunctionList LS_Functions_Core_Competition();
LS_FunctionList LS_Functions_Core_Club();
LS_FunctionList LS_Functions_Core_Person();
LS_FunctionList LS_Functions_Core_Player();
LS_FunctionList LS_Functions_Core_Physio();
LS_FunctionList LS_Functions_Core_Scout();
LS_FunctionList LS_Functions_Core_Coach();
LS_FunctionList LS_Functions_Core_User();
LS_FunctionList LS_Functions_Core_Fix();
LS_FunctionList LS_Functions_Core_Manager();
LS_FunctionList LS_Functions_Core_Unity();
LS_FunctionList LS_Functions_Core_Tactic();
LS_FunctionList LS_Functions_Core_Facility();
LS_FunctionList LS_Functions_Core();
LS_FunctionList LS_Functions_EventSystem();
LS_FunctionList LS_Functions_Filter();
LS_FunctionList LS_Functions_UI_Base();
LS_FunctionList LS_Functions_UI_Text();
LS_FunctionList LS_Functions_UI_Texture();
LS_FunctionList LS_Functions_ZE_Node();
LS_FunctionList LS_Functions_UI_Flow();

// The functions the start-up installs for a group: its own list, or the one a test put in its place.
LS_FunctionList LS_Group_Functions(LS_Group group);

// Test support: a group's list replaced until LS_Restore_Groups (never used by the programs).
void LS_Replace_Group(LS_Group group, LS_FunctionList functions);
void LS_Restore_Groups();
