/** @file cAPP_PC_Main.h The game's application object: its start-up chain, the work of one frame and the shut-down. */
#pragma once

#include <cstdint>
#include <vector>

#include "FR_Screen_Match.h"
#include "FR_Screen_SaveLoad.h"
#include "cAPP_PC_Resources.h"
#include "cID.h"

class cAPP_Display;
class cAPP_FrontEnd;
class cAPP_Window;
class cKTME_Game_Engine;
class cUI_Base;
class cUI_System;
class cZE_LayerProgram;

// The frame's pointer input code (a UI_InputCode: accept after a left click, back after a right one); the view
// sets it, the screens read it, every drawn frame clears it.
extern int32_t FE_FrameInputCode;
// Mirrors the application's hub flag for the screens.
extern int32_t APP_HubOpen;
// Set when the hub opens or closes; the hub screen refreshes and clears it.
extern int32_t APP_HubNeedsRefresh;
// The options screen's two volume levels, 0-10.
extern int32_t APP_Options_Volume_Levels[2];

// What a request of the queue does with a saved game: the core's work by default; tests install a fake.
class cAPP_Game_Files {
public:
    virtual ~cAPP_Game_Files() = default;
    // Writes the running game to the path (through a temporary file); the current error index.
    virtual int32_t Save(const char* path) = 0;
    // Reads the saved game at the path into the core, which runs the load in a tick of 0 minutes. False when
    // nothing was read (no core, the file does not open, the core refused the request); else true, the load's
    // outcome in the error system.
    virtual bool Load(const char* path) = 0;
    // The running game written aside before a load, and read back after a refused one: true when it was kept, or
    // put back whole. Without them a refused load leaves no game to go on with.
    virtual bool Keep_Running() { return false; }
    virtual bool Restore_Running() { return false; }
    // The game kept aside is no longer needed.
    virtual void Drop_Kept() {}
};
cAPP_Game_Files& APP_Core_Game_Files();

// Requests for the save and load dialogs, one taken per frame. The records belong to the screens (or the shell)
// that push them.
class cAPP_PC_Main_Queue {
public:
    cAPP_PC_Main_Queue();
    ~cAPP_PC_Main_Queue();
    cAPP_PC_Main_Queue(const cAPP_PC_Main_Queue&) = delete;
    cAPP_PC_Main_Queue& operator=(const cAPP_PC_Main_Queue&) = delete;

    static cAPP_PC_Main_Queue* Get();
    // Runs or drops the oldest request: 0, or -1 when its run ended in a fatal error. Such a request is dropped
    // (cancelled and dropped set), the error's message shown in the alert and the error cleared, so the game goes
    // on; after a failed load of the shell's own the core is rebuilt and the flow returns to the title menu. A load
    // waits at the head while the UI is not ready.
    int32_t Step();
    // Runs the oldest request: the dialog, then the save or the load; the current error index.
    int32_t Run_Request();
    // Forgets every request.
    void Clear();
    // Appends the record; false for null or a record already queued.
    bool Push(FR_SaveLoad_Request* request);
    bool Is_Queued(const FR_SaveLoad_Request* request) const;
    int32_t Count() const { return static_cast<int32_t>(requests.size()); }
    // The steps taken, run or not.
    int32_t GetSteps() const { return steps; }

    // While non-zero the queue does nothing.
    int32_t paused = 0;
    // Null: the core's.
    cAPP_Game_Files* files = nullptr;
    // The records of the shell's save and load commands, which no screen watches.
    FR_SaveLoad_Request shell_save;
    FR_SaveLoad_Request shell_load;

private:
    void Remove_Head();
    std::vector<FR_SaveLoad_Request*> requests;
    int32_t steps = 0;
};

// The quality from the desktop's width over the preferences (under 1280: low; else the stored one when they were
// loaded, else medium), then the command line, whose quality word wins. Sets the stored and the running quality;
// returns the command line's platform.
int32_t APP_Quality_And_Command_Line(int32_t desktop_width, int argc, const char* const* argv);
// The view's client size for the quality; false at high quality, where the view keeps the window's size.
bool APP_View_Size(int32_t quality, int32_t* width, int32_t* height);

// What a hub slot takes of the stored ID: the ID itself when both halves are set, it names a widget and its index
// is not above the widget system's highest; else the null ID (an empty slot).
cID APP_Hub_Slot(cID stored, int32_t highest);

// The program's start: platform, preferences, quality, command line, window, the chain on the front end, the
// view's size. 0 when the game is to run its frames; 1 after a fatal error, which the window has shown and the
// shut-down has followed.
int32_t APP_Start(cAPP_Window& window, int argc, const char* const* argv, cAPP_FrontEnd* front_end = nullptr);
// One frame of the running game: 0 to go on; 1 after a fatal error, shown and followed by the shut-down.
int32_t APP_Frame(cAPP_Window& window);
// Seconds of a steady clock.
double Get_Time_Seconds();

class cAPP_PC_Main : public cAPP_PC_Resources {
public:
    // Publishes the global pointer.
    cAPP_PC_Main();
    // Empties the queue and clears the global pointer.
    virtual ~cAPP_PC_Main();
    cAPP_PC_Main(const cAPP_PC_Main&) = delete;
    cAPP_PC_Main& operator=(const cAPP_PC_Main&) = delete;

    // Creates the object on first use.
    static cAPP_PC_Main* Get();
    static cAPP_PC_Main* GetCurrent() { return current; }

    // The chain: hooks, quality, character maps, filters, core, engine and resources, UI, Lua, the
    // preferences applied. Stops at the first fatal error; returns the current error index.
    int32_t Initialise(int32_t platform);
    // One frame: 1 when presented, -1 when the current error is fatal.
    int32_t Frame();
    // The update-and-draw share of a frame; the current error index.
    int32_t Draw();
    // Opens or closes the hub over the menus (the UI system's hub callback).
    static void Toggle_Hub();
    // The window's save and load commands (Ctrl+S, Ctrl+O): the shell's own request pushed onto the queue unless
    // it is queued already.
    static void Shell_Save();
    static void Shell_Load();
    // A clean game core in place of the running one, and every menu closed for the title menu (at once, or at the
    // queue's next step when `at_next_step`: a screen asks from inside the flow's step). The current error index.
    int32_t Rebuild_Core(bool at_next_step);
    // The scripts as a fresh start has them, for a rebuilt core: the Lua processes dropped, the kinds the scripts
    // register emptied, the virtual machine opened again and main.lua run (Init_Lua). The current error index.
    int32_t Restart_Scripts();
    // The return to the title menu a screen's rebuild asked for, before the front end's next step.
    int32_t title_pending = 0;
    // Core, UI, resources and engine; then, unless the error is fatal, the platform and the object itself. After a
    // fatal error the object is kept to the process's end (a failed frame is still inside its view's paint) but is
    // no longer the current one. The current error index.
    static int32_t Shutdown();

    int32_t Register_Exceptions();

    // The chain's steps, each returning the current error index.
    virtual int32_t Load_Character_Maps();
    virtual int32_t Init_Filters();
    virtual int32_t Init_Core();
    // The resources, then the program the menus' 2D layers draw with.
    virtual int32_t Init_Engine();
    virtual int32_t Init_UI();
    virtual int32_t Init_Lua();
    virtual int32_t Apply_Preferences();
    // The shut-down's steps.
    virtual void Exit_Core();
    virtual void Exit_UI();
    virtual void Exit_Engine();
    virtual void Exit_Platform();

    // Null: the program runs without a front end.
    cAPP_FrontEnd* front_end = nullptr;
    // Null: the engine's.
    cAPP_Display* display = nullptr;
    // The view's size the UI starts at.
    float display_width = 1280.0f;
    float display_height = 720.0f;

    cUI_System* ui = nullptr;
    int32_t skip_draw = 0;
    int32_t hub_open = 0;
    int32_t hub_state = 0;
    int32_t core_busy_state = 0;
    int32_t search_state = 0;
    int32_t platform = 1;
    cAPP_PC_Main_Queue queue;
    cUI_Base* remembered_focus = nullptr;
    cKTME_Game_Engine* match_engine = nullptr;

private:
    cAPP_Display& Display();
    cZE_LayerProgram* layer_program = nullptr;
    static inline cAPP_PC_Main* current = nullptr;
    // The last program shut down after a fatal error; the one before it is deleted when another takes its place.
    static inline cAPP_PC_Main* retired = nullptr;
};
