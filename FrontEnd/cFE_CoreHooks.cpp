/** @file cFE_CoreHooks.cpp The core's change callback raising the UI's game-data-changed flag. */
#include "cFE_CoreHooks.h"

#include "cFR_Flow.h"
#include "cFR_System.h"
#include "cKT_Person_Services.h"
#include "cUI_System.h"
#include "kt_core.h"

void FE_GameDataChanged() {
    if (cUI_System* ui = cUI_System::Get()) ui->SetGameDataChanged(true);
}

void FE_InstallCoreHooks(cKT_Core& core) {
    core.refresh_hook = cFR_System::Mark_Data_Changed_Hook;
    KT_On_Person_Removed = cFR_Flow::Remove_Bookmarks_Of;
}
