/** @file cAPP_PC_Scripts.cpp The scripts started again for a rebuilt core: the game a refused load left behind
 * takes its script state with it. */
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cESYS_FSM_Registry.h"
#include "cESYS_MemoryRegistry.h"
#include "cKT_MissionSystem.h"
#include "cKT_ScoreSystem.h"
#include "cKT_UnityRegistry.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"

int32_t cAPP_PC_Main::Restart_Scripts() {
    // The coroutines a refused save brought in belong to no game now; they go before the state they run in.
    LUA_ProcessFactory().Clear();
    // main.lua registers its kinds again: emptied first, they come back under the IDs a fresh start gives them,
    // which saved games name, and none stands twice.
    ESYS_MemoryRegistry().Clear();
    KT_ScoreSystem().Kinds().Clear();
    KT_MissionSystem().Kinds().Clear();
    KT_UnityRegistry().Clear();
    ESYS_FSM_Registry().Clear();
    LUA_VM().Reset();
    return Init_Lua();
}
