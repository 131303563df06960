/** @file FR_Screens.h The front end's screens by name: the named-callback registry and the screens registered in it. */
#pragma once

#include <cstdint>

#include "FR_Menu_Names.h"
#include "cUI_SceneLink.h"

class cUI_Base;

// The registry the menus' handler names are looked up in (the UI library's table of named callbacks).
class cCallback_Master {
public:
    static cCallback_Master& Get();
    // False for a name whose hash another registered name holds, or past the table's limit.
    bool Register(const char* name, UI_ScreenCallback callback);
    UI_ScreenCallback Find(const char* name) const;
};

// The twelve screens, in order: "ClubSelection", "Hub", "Tactics", "Home", "Inbox", "Match", "Save", "Load",
// "Rank Global", "Rank Friends", "Options", "Name Entry". A screen not built yet stands in answering 1.
// False when any registration is refused.
bool FR_Register_Screen_Callbacks();
inline constexpr const auto& FR_Screen_Names = FR_SCREEN_NAMES;

// The options screen: entered (kind 0) needs an element in a scene; each frame clears the frame's pointer input;
// left (kind 2) the preferences are stored from the game and written. 1 unless entered without element or scene.
int32_t Options_Screen(cUI_Base* element, int32_t kind);
int32_t RankGlobal_Screen(cUI_Base* element, int32_t kind);
int32_t RankFriends_Screen(cUI_Base* element, int32_t kind);
// The frame's pointer input code (a UI_InputCode), which the options screen clears each frame.
extern int32_t* FR_Frame_Input_Code;
