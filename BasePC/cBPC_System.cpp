/** @file cBPC_System.cpp Platform start-up and shut-down in their fixed order. */
#include "cBPC_System.h"

#include "BPC_Memory.h"
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_MemorySystem.h"

cBPC_System::cBPC_System() {
    // Built first so that they outlive this object: its destructor still uses them.
    BPC_MemorySystem();
    cBPC_CharMap::GetSlot(0);
    BPC_Error();
    BPC_ErrorLog();
    Shutdown();
}

cBPC_System::~cBPC_System() {
    Shutdown();
    types.Shutdown();
}

void cBPC_System::SetLanguage(int32_t id) { language = id; }

int32_t cBPC_System::Initialise() {
    paths.Initialise(PATHS_FILE);
    // The user folders exist even when paths.txt is missing, so the log can report that.
    cBPC_Logger::SetLogsFolder(paths.GetLogsFolder().c_str());
    if (BPC_ISFATAL()) {
        // Clearing the error here would let start-up go on without paths: keep it, and log it
        // now that the log has a folder.
        BPC_ErrorLog().Open("ZStatLog.txt");
        BPC_ErrorLog().Error("%s", BPC_Error().GetMessage().c_str());
    } else {
        BPC_Error().Initialise();
    }
    Game_Random_Seed = BPC_RANDOM_START_SEED;
    Initialise_Time();
    types.Initialise();
    return 1;
}

int32_t cBPC_System::Shutdown() {
    BPC_ErrorLog().Close();
    Free_Year_Table();
    cBPC_CharMap::Free();
    cBPC_MemorySystem::Clear();
    BPC_SystemHeap = nullptr;
    BPC_StringHeap = nullptr;
    BPC_CollectionHeap = nullptr;
    BPC_UITreeHeap = nullptr;
    BPC_UIListHeap = nullptr;
    SetLanguage(BPC_LANGUAGE_ENGLISH);
    platform = BPC_PLATFORM_PC;
    quality = BPC_QUALITY_MEDIUM;
    no_sound = 0;
    types.Clear();
    types.ClearTypeVariables();
    paths.Clear();
    return 1;
}
