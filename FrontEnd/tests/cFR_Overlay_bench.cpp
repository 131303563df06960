/** @file cFR_Overlay_bench.cpp Frames of the menu stack in a real window at 1280 x 720: the title menu live (its scene
 * rendered into its picture and the picture drawn), against the title frozen and blurred under a dialog (its picture
 * drawn as it stands, the dialog live over it). Run by hand under xvfb-run (it needs a display). */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_Overlay.h"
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

// One frame as the game runs it: the stack's step, the UI clock, the stack drawn.
void Overlay_Bench_Frame(cUI_System& ui, cFR_Flow& flow) {
    ZE_AdvanceEngineTime();
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    flow.Get_System().Update();
    if (cUI_Scene* scene = ui.GetCurrentScene()) {
        int32_t advanced = 0;
        ui.GetClock().Update(scene, &advanced);
    }
    cZE_System::Get()->GetShaderManager().Begin2D(false);
    flow.Get_System().Draw();
    glFinish();
}

// Argument 0: the title menu alone and live. Argument 1: a dialog opened from its first entry, the title frozen.
void BM_Overlay_Title_Frame(benchmark::State& state) {
    const bool frozen = state.range(0) != 0;
    BPC_Error().ResetForTests();
    auto harness = std::make_unique<Harness>();
    if (!harness->Start(KT_DATA_FOLDER, false)) {
        state.SkipWithError(("the harness did not start: " + harness->failed).c_str());
        return;
    }
    cUI_System& ui = harness->UI();
    {
        cFR_Flow flow;
        flow.Install(ui);
        if (flow.Load_Project() != 1) {
            state.SkipWithError("the world's flow did not load");
            return;
        }
        cFR_System& stack = flow.Get_System();
        auto* title = dynamic_cast<cFR_Menu*>(stack.Get(0));
        for (int frame = 0; frame < 4; ++frame) Overlay_Bench_Frame(ui, flow);
        if (title == nullptr || title->GetScene() == nullptr) {
            state.SkipWithError("the title menu did not open");
            return;
        }
        if (frozen) {
            title->Set_Allow_Blur(1);
            title->Get_Overlay().mode = cFR_Overlay::MODE_BLUR;
            auto* dialog = dynamic_cast<cFR_Menu*>(flow.Create_Node(UILIB_TYPEID::FlowBox));
            cUI_Base* source = title->GetScene()->FindElementByName("NewGame");
            if (dialog == nullptr || source == nullptr) {
                state.SkipWithError("no dialog");
                return;
            }
            dialog->Set_ID(cID(UILIB_TYPEID::FlowBox, 9001));
            dialog->Set_File_Name("corebusy");
            dialog->Set_Dialog(1);
            dialog->Set_Return(1);
            stack.Open_Menu(dialog, source, cID());
        }
        for (int frame = 0; frame < 8; ++frame) Overlay_Bench_Frame(ui, flow);
        if (title->Get_Overlay().Is_On() != frozen) {
            state.SkipWithError("the title is not as the case wants it");
            return;
        }
        for (auto _ : state) Overlay_Bench_Frame(ui, flow);
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
    }
    harness.reset();
}
// Wall time: the GL work is the display server's and the driver's, not this process's CPU time.
BENCHMARK(BM_Overlay_Title_Frame)->ArgName("frozen_under_dialog")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)->UseRealTime();

}  // namespace KT_UNITY_FILE
}  // namespace
