/** @file cUI_System.cpp Start-up, reset and shut-down of the UI system; the current scene and its busy flag. */
#include "cUI_System.h"

#include <chrono>
#include <cmath>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cNDS_System.h"
#include "cUI_DataStoreLink.h"
#include "cUI_EventSystem.h"
#include "cUI_EngineLink.h"
#include "cUI_Event_Sys.h"
#include "cUI_FlowLink.h"
#include "cUI_ReadyCheck.h"
#include "cUI_Scene.h"

// ResetNow rewrites both colour tables from its constants, so a colour changed at run time lasts
// only until the next reset.
uint32_t UI_DefaultColours[9];
uint32_t UI_Palette[UI_PALETTE_SIZE];
uint32_t UI_GlobalClickable = 1;

namespace {
cUI_System* g_ui_system = nullptr;

// Keeps the low 32 bits of a millisecond count, so it wraps after about 49.7 days. Unsigned
// subtraction of two readings still gives the right interval across one wrap.
uint32_t SystemTicks() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() & 0xFFFFFFFFu);
}
double SystemSeconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}
void ClockIdle() {}
}  // namespace

cUI_System* cUI_System::Get() { return g_ui_system; }

// With 50 as the highest index in use, item 50 is kept and item 51 becomes 0; the type half stays.
// Without a UI system, an ID with both halves also loses its item.
cID UI_TranslateElementID(cID id) {
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return id;
    cUI_System* ui = cUI_System::Get();
    // The pool's look-up keeps every index it has handed out: an index above the highest in use is none.
    if (ui == nullptr || id.GetItemIndex() > ui->GetElementPool().GetHighest()) id.SetItemIndex(0);
    return id;
}

cUI_System::cUI_System() {
    width = 640.0f;
    height = 480.0f;
    // Published before the data stores are built, so anything that calls Get() from here on finds
    // this instance.
    g_ui_system = this;
    nds = std::make_unique<cNDS_System>();
    data_stores = nds.get();
    ready_check = &cUI_EngineLink::Get();
    // Elements take their item indexes from the pool from the start, not only after Initialise.
    element_pool.Initialise(ELEMENT_INDEXES, false);
    // Elements with event blocks get the game's event system unless another is installed.
    if (UI_GetEventSystemMaker() == nullptr) UI_SetEventSystemMaker(cUI_Event_Sys::Make);
    ResetNow();
}

cUI_System::~cUI_System() {
    scene_busy = 0;
    // Called directly because Reset could only postpone the work. The global pointer is cleared
    // afterwards, so Get() still answers during the reset, and only if no later instance has
    // replaced it.
    ResetNow();
    if (g_ui_system == this) g_ui_system = nullptr;
    question_pool.Free();
    element_pool.Free();
}

int32_t cUI_System::Initialise(float window_width, float window_height) {
    if (flow != nullptr) flow->InstallAlertHooks();
    element_pool.Initialise(ELEMENT_INDEXES, false);
    SetWindowSize(window_width, window_height);
    // SetWindowSize raises the flag; the starting size does not count as a resize.
    resized = 0;
    clock.SetCallbacks(ClockIdle, ClockIdle);
    clock.SetSources(SystemTicks, SystemSeconds);
    if (data_stores != nullptr) {
        data_stores->LoadContexts();
        if (BPC_ISFATAL()) BPC_ErrorPrintf("Cannot Initialise the NDS System");
        data_stores->RegisterPrimers();
    }
    // Having no current scene is no failure. When Prepare fails, the platform table and the
    // questions are not set up and `initialised` is not raised.
    if (current_scene != nullptr && current_scene->Prepare() == 0) return 0;
    platform.SetPlatform(UI_GetPlatformID());
    // The pool is set up before the questions load, since it marks the indexes of their IDs.
    question_pool.Initialise(QUESTION_INDEXES, false);
    if (flow != nullptr) flow->LoadQuestions();
    initialised = 1;
    return 1;
}

void cUI_System::SetWindowSize(float window_width, float window_height) {
    width = window_width;
    height = window_height;
    // Scales are relative to the 1280 x 720 layout: 1920 x 1080 gives 1.5 for both, 640 x 480
    // gives 0.5 and about 0.67.
    scale_x = width / LAYOUT_WIDTH;
    scale_y = height / LAYOUT_HEIGHT;
    resized = 1;
}

void cUI_System::Reset() {
    if (scene_busy != 0) {
        reset_pending = true;
        return;
    }
    ResetNow();
}

// Does the reset without looking at `scene_busy`. The window size, the hub slots and the `started`
// claim are left alone.
void cUI_System::ResetNow() {
    static constexpr uint32_t kColours[9] = {0xFFFFFFFFu, 0xC8C8C8FFu, 0x0000FFFFu, 0x00FF00FFu, 0xFF0000FFu,
                                             0x000000FFu, 0xB2AC5EFFu, 0x000000FFu, 0x00D7FFFFu};
    for (int i = 0; i < 9; ++i) UI_DefaultColours[i] = kColours[i];
    static constexpr uint32_t kPalette[UI_PALETTE_SIZE] = {0xFFFFFFFFu, 0xFFC8C8C8u, 0xFF000000u, 0xFFFFD700u};
    for (int i = 0; i < UI_PALETTE_SIZE; ++i) UI_Palette[i] = kPalette[i];
    element_pool.Reset();
    if (data_stores != nullptr) data_stores->Clear();
    clock.Clear();
    platform.Clear();
    question_pool.Free();
    if (flow != nullptr) flow->Clear();
    // The scene is not owned here: the pointer is dropped and nothing is deleted. Pending swaps
    // and resets go too, so none is carried out later.
    current_scene = nullptr;
    swap_pending = false;
    pending_scene = nullptr;
    reset_pending = false;
    drag.Clear();
    for (int32_t i = 0; i < 100; ++i) {
        context_values[i].Clear();
        context_set[i] = 0;
    }
    focused = nullptr;
    refresh_count = 0;
    game_data_changed = 0;
    initialised = 0;
    clipping_enabled = 1;
    state = STATE_MENUS;
}

void cUI_System::SetContext(int32_t n, cID id) {
    if (n < 0 || n >= 100) return;
    context_values[n] = id;
    // Writing the null ID also counts as set, so the flag tells a written null from an untouched
    // slot.
    context_set[n] = 1;
}

cID cUI_System::GetContext(int32_t n) const { return n >= 0 && n < 100 ? context_values[n] : cID(); }

bool cUI_System::IsContextSet(int32_t n) const { return n >= 0 && n < 100 && context_set[n] != 0; }

// Only the flags go; the values stay readable through GetContext.
void cUI_System::ClearContextSetFlags() {
    for (uint8_t& f : context_set) f = 0;
    if (data_stores != nullptr) data_stores->ClearContextSetFlags();
}

int32_t cUI_System::Shutdown() {
    // Without a successful Initialise there is nothing to undo. The element pool and the data
    // stores are left to Reset or the destructor.
    if (initialised == 0) return 1;
    focused = nullptr;
    if (current_scene != nullptr) current_scene->Reset();
    current_scene = nullptr;
    platform.Clear();
    question_pool.Free();
    if (flow != nullptr) flow->Clear();
    return 1;
}

bool cUI_System::IsReady() const {
    if (!ready_check->EngineActive()) return false;
    if (flow == nullptr || flow->OpenMenuCount() <= 0) return false;
    return current_scene != nullptr && ready_check->SceneHasCamera(*current_scene);
}

void cUI_System::SetCurrentScene(cUI_Scene* scene) {
    if (scene_busy != 0) {
        // The last scene asked for during the draw wins, the current one included.
        swap_pending = scene != current_scene;
        pending_scene = swap_pending ? scene : nullptr;
        return;
    }
    if (scene == current_scene) return;
    current_scene = scene;
}

void cUI_System::EndSceneDraw() {
    scene_busy = 0;
    // The swap comes before the reset, so when both were asked for the reset wins and no scene is
    // current.
    if (swap_pending) {
        swap_pending = false;
        current_scene = pending_scene;
        pending_scene = nullptr;
    }
    if (reset_pending) ResetNow();
}

void cUI_System::ForgetScene(cUI_Scene* scene) {
    if (current_scene == scene) current_scene = nullptr;
    // Cancels the waiting swap, so the draw's end does not install a deleted scene.
    if (pending_scene == scene) {
        pending_scene = nullptr;
        swap_pending = false;
    }
}

// Falling back here and in the constructor keeps `ready_check` non-null, which IsReady relies on.
void cUI_System::SetReadyCheck(cUI_ReadyCheck* check) { ready_check = check != nullptr ? check : &cUI_EngineLink::Get(); }

int32_t cUI_System::TryClaimStart() {
    if (started != 0) return 0;
    started = 1;
    return 1;
}

void cUI_System::SelectionSaveHook(void* record, int32_t saving) {
    const cUI_System* ui = Get();
    if (ui == nullptr || ui->flow == nullptr || record == nullptr) return;
    if (saving != 0) {
        ui->flow->StoreSelection(record);
    } else {
        ui->flow->LoadSelection(record);
    }
}

void cUI_System::AdvanceCursorPulse() {
    float s = clock.GetFrameScale();
    if (s < 0.1f) s = 0.1f;
    if (s > 1.0f) s = 1.0f;
    // Eases towards the target by a fraction k of the remaining distance. At scale 1, k is about
    // 0.146, so a pulse of 50 heading for 200 moves to about 72; at 0.1, k is only about 0.0015.
    const float k = (1.0f - std::cos(0.25f * 3.1415927f * s)) / 2.0f;
    cursor_pulse = (1.0f - k) * cursor_pulse + k * cursor_target;
    // Easing only creeps up on its target, so near either end the pulse snaps to it and turns
    // round.
    if (cursor_pulse >= 199.0f) {
        cursor_pulse = 200.0f;
        cursor_target = 50.0f;
    } else if (cursor_pulse <= 50.1f) {
        cursor_pulse = 50.0f;
        cursor_target = 200.0f;
    }
}

int32_t UI_GetSharedSelection() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr && ui->GetDataStores() != nullptr ? ui->GetDataStores()->GetSharedSelection() : 0;
}
