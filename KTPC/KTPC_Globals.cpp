/** @file KTPC_Globals.cpp The game's list of program-wide objects, in the order they are built. */
#include "KTPC_Globals.h"

#include <iterator>

#include "KT_Prefs.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "cESYS_FSM_Factory.h"
#include "cESYS_FSM_Registry.h"
#include "cESYS_Master.h"
#include "cESYS_MemoryFactory.h"
#include "cESYS_MemoryRegistry.h"
#include "cFS_System.h"
#include "cIPES_System.h"
#include "cKT_Interface_User.h"
#include "cKT_MissionSystem.h"
#include "cKT_MoverSys.h"
#include "cKT_ScoreSystem.h"
#include "cKT_UnityFactory.h"
#include "cKT_UnityRegistry.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "cSS_System.h"
#include "cUIP_DragIcon.h"
#include "cZE_GL.h"

namespace {
// Not here: the application object (the window's framework makes it), the type-registry lookup (a part of the
// platform's state, built with it), and the user interface tables and the core table that this program keeps
// inside the core. The two screens' rows get their objects with their screens.
const cKTPC_Global GLOBALS_ROWS[] = {
    {"name-overlay database", [] { DB_System(); }},
    {"base-platform state", [] { BPC_System(); }},
    {"preferences", [] { KT_Preferences(); }},
    {"error system", [] { BPC_Error(); }},
    {"error-system logger", [] { BPC_ErrorLog(); }},
    {"sound system", [] { cIPES_System::Get(); }},
    {"user name record", [] { KT_Interface_User(); }},
    {"name tables of players and clubs", [] {
         BPC_MSA_Players();
         BPC_MSA_Clubs();
     }},
    {"name tables of tactics, countries and cities", [] {
         BPC_MSA_Tactics();
         BPC_MSA_Countries();
         BPC_MSA_Cities();
     }},
    {"player-unity registry", [] { KT_UnityFactory(); }},
    {"missions", [] { KT_MissionSystem(); }},
    {"score system", [] { KT_ScoreSystem(); }},
    {"movers", [] { KT_MoverSys(); }},
    {"name tables of managers, stadiums and competitions", [] {
         BPC_MSA_Managers();
         BPC_MSA_Stadiums();
         BPC_MSA_Competitions();
     }},
    {"unity layers", [] { KT_UnityRegistry(); }},
    {"serialiser", [] { SS_System(); }},
    {"drag icon", [] { UI_DragIcon(); }},
    {"match screen state", nullptr},
    {"hub and inbox screen state", nullptr},
    {"GL state cache", [] { ZE_GL(); }},
    {"memory-kind registry", [] { ESYS_MemoryRegistry(); }},
    {"state-machine state registry", [] { ESYS_FSM_Registry(); }},
    {"memory-system factory", [] { ESYS_MemoryFactory(); }},
    {"event master", [] { ESYS_Master(); }},
    {"state-machine factory", [] { ESYS_FSM_Factory(); }},
    {"Lua logger", [] { LUA_Log(); }},
    {"Lua virtual machine", [] { LUA_VM(); }},
    {"Lua processes", [] { LUA_ProcessFactory(); }},
    {"filter system", [] { cFS_System::GetGlobalForm(); }},
};
}  // namespace

void KTPC_Build_Global_List(const cKTPC_Global* rows, size_t count) {
    if (rows == nullptr) return;
    for (size_t i = 0; i < count; ++i)
        if (rows[i].build != nullptr) rows[i].build();
}

void KTPC_Build_Globals() { KTPC_Build_Global_List(GLOBALS_ROWS, std::size(GLOBALS_ROWS)); }
