/** @file cUI_InputState.cpp The UI-wide input state. */
#include "cUI_InputState.h"

#include <algorithm>
#include <iterator>

// One shared input record for the whole UI, with resets that leave the repeat delay, popup, start
// callback and last released code alone.
cUI_InputState UI_Input;

void cUI_InputState::ClearLatches() { std::fill(std::begin(latches), std::end(latches), 0u); }

void cUI_InputState::Clear() {
    ClearLatches();
    std::fill(std::begin(app_latches), std::end(app_latches), 0u);
    held_code = 0;
    repeat_counter = 0;
    last_key_state = 0;
}
