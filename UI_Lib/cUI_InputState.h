/** @file cUI_InputState.h The UI-wide key and pad input state: latches, the held key and its repeats. */
#pragma once

#include <cstdint>

class cUI_Base;

// Key and pad codes as the view's handlers pass them to cUI_System::ProcessInput.
enum UI_InputCode : int32_t {
    UI_INPUT_LEFT = 1,
    UI_INPUT_RIGHT = 2,
    UI_INPUT_UP = 3,
    UI_INPUT_DOWN = 4,
    UI_INPUT_LINE_DOWN = 5,
    UI_INPUT_LINE_UP = 6,
    UI_INPUT_HOME = 7,
    UI_INPUT_END = 8,
    UI_INPUT_PAGE_UP = 9,
    UI_INPUT_PAGE_DOWN = 10,
    UI_INPUT_ACCEPT = 11,
    UI_INPUT_BACK = 12,
    UI_INPUT_EDIT = 13,
    UI_INPUT_PREV_TAB_GROUP = 14,
    UI_INPUT_NEXT_TAB_GROUP = 15,
    UI_INPUT_INFO = 16,
    UI_INPUT_CANCEL = 17,
    UI_INPUT_START = 18,
    UI_INPUT_NONE = 19,
    UI_INPUT_START_SLOT = 20,
    UI_INPUT_AUX = 21,
};

// The application's start callback (Start, on press).
using UI_StartCallback = void (*)();

struct cUI_InputState {
    static constexpr int32_t CODES = 22;

    // Non-zero: the code is ignored until the key that set it is released.
    uint32_t latches[CODES] = {};
    // The application's own table, kept in step by its key handlers.
    uint32_t app_latches[CODES] = {};
    int32_t held_code = 0;
    int32_t repeat_counter = 0;
    int32_t repeat_delay = 0;  // nothing changes it
    int32_t last_key_state = 0;
    int32_t last_released_code = 0;
    // While set, the focus system does not take control.
    cUI_Base* popup = nullptr;
    UI_StartCallback start_callback = nullptr;

    void ClearLatches();
    // Both latch tables, the held code, the repeat counter and the last key state.
    void Clear();
};

extern cUI_InputState UI_Input;
