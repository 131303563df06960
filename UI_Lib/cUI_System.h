/** @file cUI_System.h The one UI system: window size and scales, the current scene, the clock, pools and tables. */
#pragma once

#include <cstdint>
#include <memory>

#include "cBPC_UIDSystem.h"
#include "cID.h"
#include "cUI_Clock.h"
#include "cUIWGT_System.h"
#include "cUI_PlatformTable.h"
#include "cZE_Primitive.h"

class cUI_Base;
class cNDS_System;
class cUI_DataStoreLink;
class cUI_FlowLink;
class cUI_ReadyCheck;
class cUI_Scene;

// Nine colours panels and widgets share, as 0xRRGGBBAA words; Reset writes them.
extern uint32_t UI_DefaultColours[9];
// The UI palette as 0xAARRGGBB words: white, light grey, black and the highlight (gold); Reset writes it.
enum : int32_t { UI_PALETTE_WHITE = 0, UI_PALETTE_LIGHT_GREY, UI_PALETTE_BLACK, UI_PALETTE_HIGHLIGHT, UI_PALETTE_SIZE };
extern uint32_t UI_Palette[UI_PALETTE_SIZE];
// While 0 the UI takes no pad or key input; 1 at start.
extern uint32_t UI_GlobalClickable;
// An element ID as the element index pool has it now: an ID with both halves keeps its item while the pool has
// handed it out, and gets item 0 above the highest index in use; other IDs are kept.
cID UI_TranslateElementID(cID id);

// The menus' input timer: a menu entered starts it; the front end reads whether it has run out.
struct cUI_TransitionTimer {
    uint32_t start = 0;
    uint32_t end = 0;
    float length = 0.0f;
    float factor = 0.0f;
};

// Started by two questions of the front end; only Reset ends it. Nothing reads the words; the primitive is never drawn.
struct cUI_DragState {
    uint32_t active = 0;
    uint32_t data[3] = {0, 0, 0};
    cZE_Primitive primitive;

    void Begin() {
        active = 1;
        data[0] = 255;
        data[1] = 0xFFFFFFFFu;
        data[2] = 0;
    }
    void Clear() {
        active = 0;
        data[0] = data[1] = data[2] = 0;
        primitive.Reset();
    }
};

class cUI_System {
public:
    static constexpr float LAYOUT_WIDTH = 1280.0f;
    static constexpr float LAYOUT_HEIGHT = 720.0f;
    static constexpr int32_t ELEMENT_INDEXES = 100000;
    static constexpr int32_t QUESTION_INDEXES = 500000;
    static constexpr uint32_t STATE_MENUS = 3;

    // Publishes the global pointer, builds the data-store system (installed as the data stores) and ends with
    // Reset (640 x 480 until Initialise).
    cUI_System();
    ~cUI_System();
    cUI_System(const cUI_System&) = delete;
    cUI_System& operator=(const cUI_System&) = delete;

    // The one instance, or null.
    static cUI_System* Get();

    // Window size and scales, clock sources, data-store tables and primers, the current scene prepared, the
    // platform table, the questions. 1 on success, 0 when the current scene cannot be prepared.
    int32_t Initialise(float window_width, float window_height);
    // Back to the constructed state (the `started` claim stays). Asked while a scene draws, it runs when the draw ends.
    void Reset();
    // Drops the current scene and the tables; always 1.
    int32_t Shutdown();
    // Engine active, a flow with an open menu, a current scene whose 3D scene has an active camera.
    bool IsReady() const;
    // Nothing when the scene is already current; while a scene draws, the swap waits for the end of the draw.
    void SetCurrentScene(cUI_Scene* scene);
    cUI_Scene* GetCurrentScene() const { return current_scene; }
    // A scene being deleted: it stops being current (or about to become current).
    void ForgetScene(cUI_Scene* scene);
    // 1 the first time, 0 for ever after.
    int32_t TryClaimStart();

    // A flow menu's draw of its scene: swaps and resets asked meanwhile are carried out at the end.
    void BeginSceneDraw() { scene_busy = 1; }
    void EndSceneDraw();
    bool IsSceneBusy() const { return scene_busy != 0; }

    // The hook the user record's save (saving 1) and load (saving 0) call with the record.
    static void SelectionSaveHook(void* record, int32_t saving);

    // Advances the text cursor's pulse between 50 and 200 by the clock's frame scale.
    void AdvanceCursorPulse();
    float GetCursorPulse() const { return cursor_pulse; }

    // Window size handler: the new size and scales, and every element recomputes its transform at the next draw.
    void SetWindowSize(float window_width, float window_height);

    void SetFlow(cUI_FlowLink* link) { flow = link; }
    cUI_FlowLink* GetFlow() const { return flow; }
    void SetDataStores(cUI_DataStoreLink* link) { data_stores = link; }
    cUI_DataStoreLink* GetDataStores() const { return data_stores; }
    // The data-store system the UI system built (whatever SetDataStores installed since).
    cNDS_System* GetNDS() const { return nds.get(); }
    // Raised by the game core's change callback, lowered by the scene update each frame: bindings that watch
    // game data prime again while it is raised.
    void SetGameDataChanged(bool on) { game_data_changed = on ? 1 : 0; }
    bool IsGameDataChanged() const { return game_data_changed != 0; }
    // Null restores the engine's check (cUI_EngineLink).
    void SetReadyCheck(cUI_ReadyCheck* check);

    // UI context slots 0-99: a value and a flag set when it was written this frame; other slots are ignored and
    // read as the null ID.
    void SetContext(int32_t n, cID id);
    cID GetContext(int32_t n) const;
    bool IsContextSet(int32_t n) const;
    void ClearContextSetFlags();

    // A key or pad code from the view (state 1 pressed or repeated, 0 released): to the focused element, else a focus
    // move. Non-zero when the UI took the code; the view then posts no message for it.
    int32_t ProcessInput(int32_t key_state, int32_t code, float amount);

    // The element that holds the focus in the whole UI, or null.
    cUI_Base* GetFocusedElement() const { return focused; }
    void SetFocusedElement(cUI_Base* element) { focused = element; }
    // Bindings refreshed this frame.
    void CountRefresh() { ++refresh_count; }
    int32_t GetRefreshCount() const { return refresh_count; }
    void ClearRefreshCount() { refresh_count = 0; }

    cUI_Clock& GetClock() { return clock; }
    cUI_PlatformTable& GetPlatformTable() { return platform; }
    cBPC_UIDSystem& GetElementPool() { return element_pool; }
    cUI_DragState& GetDragState() { return drag; }
    // The widget templates; loaded by the start-up unless the quality is low.
    cUIWGT_System& GetWidgets() { return widgets; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetScaleX() const { return scale_x; }
    float GetScaleY() const { return scale_y; }
    uint32_t GetState() const { return state; }
    void SetState(uint32_t value) { state = value; }
    bool IsClippingEnabled() const { return clipping_enabled != 0; }
    bool IsResized() const { return resized != 0; }
    void SetResized(bool on) { resized = on ? 1 : 0; }
    bool IsInitialised() const { return initialised != 0; }

    // The hub's widget slots: the null ID is an empty slot; other slots read empty and are not written.
    static constexpr int32_t HUB_SLOTS = 4;
    cID GetHubWidget(int32_t slot) const { return slot >= 0 && slot < HUB_SLOTS ? hub_widgets[slot] : cID(); }
    void SetHubWidget(int32_t slot, cID id) {
        if (slot >= 0 && slot < HUB_SLOTS) hub_widgets[slot] = id;
    }
    // Opens or closes the hub (the application installs it); null while none is installed.
    void SetHubCallback(void (*callback)()) { hub_callback = callback; }
    void (*GetHubCallback() const)() { return hub_callback; }
    // The menus' input timer, the input code a menu waits to act on, and the frame's time step with the one before
    // it (a menu being captured moves the step aside for its frame).
    cUI_TransitionTimer& GetTransitionTimer() { return transition_timer; }
    int32_t GetPendingInputCode() const { return pending_input_code; }
    void SetPendingInputCode(int32_t code) { pending_input_code = code; }
    float GetTimeStep() const { return time_step; }
    void SetTimeStep(float step) { time_step = step; }
    float GetPreviousTimeStep() const { return previous_time_step; }
    void SetPreviousTimeStep(float step) { previous_time_step = step; }
    // Set when a frame has been drawn; the owner clears it.
    void SetFrameDrawn(bool on) { frame_drawn = on ? 1 : 0; }
    bool IsFrameDrawn() const { return frame_drawn != 0; }
    // Marks the index halves of the loaded question definitions' IDs.
    cBPC_UIDSystem& GetQuestionPool() { return question_pool; }

private:
    void ResetNow();

    uint32_t clipping_enabled = 1;
    uint32_t resized = 0;
    uint32_t initialised = 0;
    cUI_DataStoreLink* data_stores = nullptr;
    std::unique_ptr<cNDS_System> nds;
    uint32_t game_data_changed = 0;
    cUI_Scene* current_scene = nullptr;
    cUI_Clock clock;
    uint32_t started = 0;
    float width = 640.0f;
    float height = 480.0f;
    cUI_PlatformTable platform;
    cBPC_UIDSystem question_pool;
    cUI_FlowLink* flow = nullptr;
    int32_t scene_busy = 0;
    cUI_DragState drag;
    uint32_t state = STATE_MENUS;
    cBPC_UIDSystem element_pool;
    float scale_x = 0.5f;
    float scale_y = 480.0f / 720.0f;
    cUI_ReadyCheck* ready_check = nullptr;
    float cursor_pulse = 50.0f;
    float cursor_target = 200.0f;
    // Asked while a scene draws, carried out by EndSceneDraw.
    bool swap_pending = false;
    cUI_Scene* pending_scene = nullptr;
    bool reset_pending = false;
    cID context_values[100];
    uint8_t context_set[100] = {};
    cUI_Base* focused = nullptr;
    int32_t refresh_count = 0;
    cUIWGT_System widgets;
    cID hub_widgets[HUB_SLOTS];
    void (*hub_callback)() = nullptr;
    uint32_t frame_drawn = 0;
    cUI_TransitionTimer transition_timer;
    int32_t pending_input_code = 0;
    float time_step = 0.0f;
    float previous_time_step = 0.0f;
};
