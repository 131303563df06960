/** @file FrontEnd_bench.cpp Frames of the front end drawn in a real window at 1280 x 720: the world's hub raised over
 * the frozen title menu. Run by hand under xvfb-run (it needs a display). */
#include <benchmark/benchmark.h>

#include <memory>

#include "FR_Screen_Hub.h"
#include "FR_Screens.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MenuHarness.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

int32_t g_bench_hub_open = 0;
void Bench_Toggle_Hub() { g_bench_hub_open = g_bench_hub_open != 0 ? 0 : 1; }

// One frame as the game runs it: the stack's step, the UI clock, the stack and its raised exceptions drawn.
void Bench_Frame(cUI_System& ui, cFR_Flow& flow) {
    ZE_AdvanceEngineTime();
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cUI_Scene* before = ui.GetCurrentScene()) before->GetMessages().Update();
    flow.Get_System().Update();
    if (cUI_Scene* scene = ui.GetCurrentScene()) {
        int32_t advanced = 0;
        ui.GetClock().Update(scene, &advanced);
    }
    cZE_System::Get()->GetShaderManager().Begin2D(false);
    flow.Get_System().Draw();
    glFinish();
}

// The hub over the frozen title menu, its manager column focused (the screen's step, the favourites' refresh and
// the blurred picture below drawn each frame).
void BM_Hub_Frame_Over_Frozen_Menu(benchmark::State& state) {
    BPC_Error().ResetForTests();
    FR_Register_Screen_Callbacks();
    auto harness = std::make_unique<Harness>();
    if (!harness->Start(KT_DATA_FOLDER, false)) {
        state.SkipWithError(("the harness did not start: " + harness->failed).c_str());
        return;
    }
    cUI_System& ui = harness->UI();
    {
        cFR_Flow flow;
        flow.Install(ui);
        ui.SetHubCallback(Bench_Toggle_Hub);
        if (flow.Load_Project() != 1) {
            state.SkipWithError("the world's flow did not load");
            return;
        }
        cFR_System& stack = flow.Get_System();
        stack.Set_Hub_Open_Word(&g_bench_hub_open);
        int32_t last = 0;
        g_bench_hub_open = 0;
        stack.Arm_Exception("hubsystem", &g_bench_hub_open, &last, 1);
        const FR_RT_Exception* hub = stack.Find_Exception("hubsystem");
        for (int frame = 0; frame < 4; ++frame) Bench_Frame(ui, flow);
        Bench_Toggle_Hub();
        for (int frame = 0; frame < 20; ++frame) Bench_Frame(ui, flow);
        cUI_Scene* scene = hub != nullptr && hub->menu != nullptr ? hub->menu->GetScene() : nullptr;
        if (scene == nullptr || Hub_Screen_Get_State().scene != scene) {
            state.SkipWithError("the hub did not rise");
            return;
        }
        ui.SetFocusedElement(scene->FindElementByName("mnu_tb_manager"));
        for (int frame = 0; frame < 12; ++frame) Bench_Frame(ui, flow);
        for (auto _ : state) Bench_Frame(ui, flow);
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
    }
    harness.reset();
}
// Wall time: the GL work is the display server's and the driver's, not this process's CPU time.
BENCHMARK(BM_Hub_Frame_Over_Frozen_Menu)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace KT_UNITY_FILE
}  // namespace
