/** @file FR_Screen_SaveLoad.h The save and load screens: each pushes its request onto the application's save/load
 * queue and plays its animation until the queue has run or dropped the request. What the four small game screens
 * (save, load, name entry, tactics) share. */
#pragma once

#include <cstdint>

class cUI_Base;

// A request of the save/load queue; the screen that pushes it owns it and clears it before each push.
struct FR_SaveLoad_Request {
    enum : int32_t { NONE = 0, SAVE = 1, LOAD = 2 };
    int32_t kind = NONE;   // set to NONE when the request is finished
    int32_t done = 0;      // 1 once the request has run
    int32_t reserved = 0;  // 0 once the request is finished or dropped
    int32_t cancelled = 0; // a load cancelled in the dialog, a save of another locale, or a run that failed
    int32_t dropped = 0;   // the queue dropped the request after a failed run
};

// The application's queue: appends the record unless it is queued already; false when it is, or without a queue.
// Null: there is no queue (nothing is pushed).
extern bool (*FR_SaveLoad_Push)(FR_SaveLoad_Request* request);
// After a failed load: a clean game core, and the flow back at the title menu. Null: nothing.
extern void (*FR_SaveLoad_Rebuild_Core)();

// The event blocks of the screens' "Master" element: the animation while the request waits, its end after a
// cancelled or failed request (and a finished save), its end after a finished load.
inline constexpr int32_t FR_SAVELOAD_BLOCK_RUNNING = 401;
inline constexpr int32_t FR_SAVELOAD_BLOCK_ENDED = 402;
inline constexpr int32_t FR_SAVELOAD_BLOCK_LOADED = 403;

// The screens' state, one each; the record lives for the process, the rest from set-up to exit.
struct FR_SaveLoad_Screen_State {
    cUI_Base* master = nullptr;
    int32_t finished = 0;
    FR_SaveLoad_Request request;
};
FR_SaveLoad_Screen_State& Save_Screen_State();
FR_SaveLoad_Screen_State& Load_Screen_State();

// The screen callbacks registered as "Save" and "Load": 0 sets up (0 without element or scene), 1 steps, 2 exits;
// 1 otherwise.
int32_t Save_Screen(cUI_Base* element, int32_t kind);
int32_t Load_Screen(cUI_Base* element, int32_t kind);

// What the four screens share. Calls other than set-up (0) and exit (2) act only while the element's scene is the
// flow's active menu.
bool FR_Screen_Menu_Is_Active(const cUI_Base* element);
// Restarts the element's event block from time 0, running; nothing for a null element or a missing block.
void FR_Screen_Restart_Block(cUI_Base* element, int32_t block);
// The frame's input code (FR_Frame_Input_Code), 0 without one; and cleared.
int32_t FR_Screen_Input_Code();
void FR_Screen_Clear_Input_Code();
