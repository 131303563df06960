/** @file cFE_CoreHooks.cpp The core's change callback raising the UI's game-data-changed flag. */
#include "cFE_CoreHooks.h"

#include "cUI_System.h"
#include "kt_core.h"

void FE_GameDataChanged() {
    if (cUI_System* ui = cUI_System::Get()) ui->SetGameDataChanged(true);
}

void FE_InstallCoreHooks(cKT_Core& core) { core.refresh_hook = FE_GameDataChanged; }
