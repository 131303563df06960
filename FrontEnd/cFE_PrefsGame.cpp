/** @file cFE_PrefsGame.cpp The running game's sound volumes and hub slots, for the preferences record. */
#include "cFE_PrefsGame.h"

#include "cIPES_System.h"
#include "cUI_System.h"

float cFE_PrefsGame::Get_Volume(int32_t group) const {
    return group == 0 || group == 1 ? cIPES_System::Get().GetMasterVolume(static_cast<uint32_t>(group)) : 0.0f;
}

cID cFE_PrefsGame::Get_Hub_Widget(int32_t slot) const {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetHubWidget(slot) : cID();
}

const cKT_Prefs_Game& FE_PrefsGame() {
    static const cFE_PrefsGame game;
    return game;
}
