/** @file cAPP_PC_Frame.cpp The work of one frame: messages, queue, front end, draw, the stack check, present. */
#include <chrono>

#include "cAPP_FrontEnd.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Window.h"
#include "cBPC_Error.h"
#include "cRM_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZESH_Manager.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Scene.h"
#include "cZE_System.h"

namespace {
// Carries one frame from waiting messages to the screen. Frame runs the scene's messages and the
// queue before the front end's update and Draw, and presents only while no fatal error is
// recorded. Draw picks a first scene while the UI is not ready, moves the UI clock on and lets the
// front end paint. Display work goes through Display(), which is the engine's own unless another
// one is set.
constexpr const char* APPFRAME_SOURCE = "cAPP_PC_Main";

// Keeps no state: the engine and the resource manager are looked up when needed, and while they
// are missing a call does nothing or answers false. The one static object can therefore exist
// before the engine and after it.
class cAPPFrame_EngineDisplay : public cAPP_Display {
public:
    bool Resources_Ready() override {
        const cRM_System* resources = cRM_System::GetCurrent();
        return resources != nullptr && resources->IsInitialised();
    }
    void Apply_Clear_Colour(cUI_Scene* scene) override {
        cZE_Scene* scene3d = scene != nullptr ? scene->Get3DScene() : nullptr;
        cZE_InstanceCamera* active = scene3d != nullptr ? scene3d->GetActiveCamera() : nullptr;
        if (active != nullptr && active->GetCamera() != nullptr) active->GetCamera()->Clear();
    }
    void Begin2D_Flipped() override {
        if (cZE_System* engine = cZE_System::GetCurrent()) engine->GetShaderManager().Begin2D(true);
    }
    void Check_Matrix_Stacks() override {
        if (cZE_System* engine = cZE_System::GetCurrent()) engine->GetInterface().CheckMatrixStacks();
    }
    void Present() override {
        if (cZE_System* engine = cZE_System::GetCurrent()) engine->GetInterface().GetDisplay()->Present();
    }
};
}  // namespace

cAPP_Display& APP_EngineDisplay() {
    static cAPPFrame_EngineDisplay display;
    return display;
}

cAPP_Display& cAPP_PC_Main::Display() { return display != nullptr ? *display : APP_EngineDisplay(); }

int32_t cAPP_PC_Main::Frame() {
    if (ui != nullptr && ui->IsReady())
        if (cUI_Scene* scene = ui->GetCurrentScene()) scene->GetMessages().Update();
    queue.Step();
    if (ui != nullptr && front_end != nullptr && Display().Resources_Ready()) front_end->Update();
    Draw();
    if (BPC_ISFATAL()) return -1;
    // A second test follows the stack check, so a fatal error recorded there keeps the frame off
    // the screen.
    Display().Check_Matrix_Stacks();
    if (BPC_ISFATAL()) return -1;
    Display().Present();
    return 1;
}

int32_t cAPP_PC_Main::Draw() {
    // A skipped frame still clears the flag, or no frame would be drawn again.
    if (skip_draw != 0) {
        skip_draw = 0;
        return BPC_Error().GetCurrent();
    }
    const bool transition = front_end != nullptr && front_end->Is_Transition_Running();
    if (ui == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, APPFRAME_SOURCE, 953);
    if (!ui->IsReady()) {
        if (ui->GetCurrentScene() == nullptr) {
            cUI_Scene* scene = nullptr;
            const cAPP_FrontEnd::MenuKind kind =
                front_end != nullptr ? front_end->Current_Menu(&scene) : cAPP_FrontEnd::MENU_NONE;
            if (kind == cAPP_FrontEnd::MENU_OTHER) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, APPFRAME_SOURCE, 942);
            if (kind == cAPP_FrontEnd::MENU_NONE || scene == nullptr)
                return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, APPFRAME_SOURCE, 947);
            ui->SetCurrentScene(scene);
        }
    } else {
        Display().Apply_Clear_Colour(ui->GetCurrentScene());
    }
    cUI_Scene* scene = ui->GetCurrentScene();
    // Held before Update, so that a paused scene already counts in this frame's step.
    if (scene != nullptr && scene->IsPaused() != 0) ui->GetClock().Hold();
    int32_t advanced = 0;
    const float before = ui->GetClock().GetTime();
    ui->GetClock().Update(scene, &advanced);
    // The frame's step in UI clock units (none while held or when the clock wraps): screens that wait a while,
    // such as the inbox's answers, count it.
    const float after = ui->GetClock().GetTime();
    // From 40 to 42.5 the step is 2.5; a wrap from 99 to 1 gives 0 instead of -98.
    ui->SetTimeStep(after > before ? after - before : 0.0f);
    if (transition) {
        Display().Begin2D_Flipped();
        front_end->Draw_Overlay();
    }
    if (front_end != nullptr) front_end->Draw();
    skip_draw = 0;
    // The early returns above do not reach this line, so a skipped frame does not wipe the input
    // code here.
    FE_FrameInputCode = 0;
    ui->SetFrameDrawn(true);
    return BPC_Error().GetCurrent();
}

double Get_Time_Seconds() {
    using clock = std::chrono::steady_clock;
    // A steady clock never runs backwards, but its starting point is unspecified: only the
    // difference between two readings means anything.
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}
