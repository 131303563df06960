/** @file FR_Screen_Tactics.h The tactics screen: the tactics menu over a match, which leads back into it. */
#pragma once

#include <cstdint>

class cUI_Base;

struct FR_Tactics_State {
    cUI_Base* go_to_match = nullptr;    // "Go_To_Match"
    cUI_Base* back_to_match = nullptr;  // "Back_To_Match"
};
FR_Tactics_State& Tactics_Screen_State();

// The screen callback registered as "Tactics": 0 sets up (0 without element or scene), 1 steps, 2 exits; 1
// otherwise.
int32_t Tactics_Screen(cUI_Base* element, int32_t kind);

// The match screen's two words the screen keeps: set while the tactics screen stays open, and the request it
// raises for the match screen's actions. Null: the screen keeps them to itself.
extern int32_t* FR_Tactics_Pending;
extern int32_t* FR_Open_Actions_Request;

// The input code that leaves the screen, and the sound it leaves with (through FR_Hub_Play_Sound).
inline constexpr int32_t FR_TACTICS_LEAVE_CODE = 17;
inline constexpr uint16_t FR_TACTICS_LEAVE_SOUND = 14004;
