/** @file cFE_PrefsGame.h What the preferences' store step reads of the running game: the sound volumes, the hub slots. */
#pragma once

#include "KT_Prefs.h"

// The volumes of the sound system's two groups and the UI system's hub slots (empty without a UI system).
class cFE_PrefsGame : public cKT_Prefs_Game {
public:
    float Get_Volume(int32_t group) const override;
    cID Get_Hub_Widget(int32_t slot) const override;
};

// The one the options screen hands to KT_Prefs::Store_From_Game.
const cKT_Prefs_Game& FE_PrefsGame();
