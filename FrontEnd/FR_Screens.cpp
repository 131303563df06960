/** @file FR_Screens.cpp The named-callback registry over the UI library's table, and the small screens. */
#include "FR_Screens.h"

#include "FR_Screen_ClubSelection.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Hub.h"
#include "FR_Screen_Inbox.h"
#include "FR_Screen_Match.h"
#include "FR_Screen_NameEntry.h"
#include "FR_Screen_SaveLoad.h"
#include "FR_Screen_Tactics.h"
#include "KT_Prefs.h"
#include "cFE_PrefsGame.h"
#include "cUI_Base.h"

int32_t* FR_Frame_Input_Code = nullptr;

namespace {
int32_t Screens_Entered(cUI_Base* element, int32_t kind) {
    return kind == 0 && (element == nullptr || element->GetScene() == nullptr) ? 0 : 1;
}
}  // namespace

cCallback_Master& cCallback_Master::Get() {
    static cCallback_Master master;
    return master;
}

bool cCallback_Master::Register(const char* name, UI_ScreenCallback callback) {
    return UI_RegisterScreenCallback(name, callback);
}

UI_ScreenCallback cCallback_Master::Find(const char* name) const { return UI_FindScreenCallback(name); }

bool FR_Register_Screen_Callbacks() {
    // One row a screen, in the order of the names above.
    const UI_ScreenCallback screens[12] = {
        ClubSelection_Screen,
        Hub_Screen,
        Tactics_Screen,
        Home_Screen,
        Inbox_Screen,
        Match_Screen,
        Save_Screen,
        Load_Screen,
        RankGlobal_Screen,
        RankFriends_Screen,
        Options_Screen,
        NameEntry_Screen,
    };
    bool all = true;
    for (int32_t i = 0; i < 12; ++i) all = cCallback_Master::Get().Register(FR_Screen_Names[i], screens[i]) && all;
    return all;
}

int32_t Options_Screen(cUI_Base* element, int32_t kind) {
    if (kind == 0) return Screens_Entered(element, kind);
    if (kind == 1) {
        // A click is consumed only while this screen takes the input: under the hub the click is the hub's.
        if (FR_Screen_Menu_Is_Active(element) && FR_Frame_Input_Code != nullptr) *FR_Frame_Input_Code = 0;
    } else if (kind == 2) {
        KT_Preferences().Store_From_Game(FE_PrefsGame());
    }
    return 1;
}

int32_t RankGlobal_Screen(cUI_Base* element, int32_t kind) { return Screens_Entered(element, kind); }
int32_t RankFriends_Screen(cUI_Base* element, int32_t kind) { return Screens_Entered(element, kind); }
