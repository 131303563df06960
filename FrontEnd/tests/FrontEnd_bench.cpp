/** @file FrontEnd_bench.cpp Frames of the front end drawn in a real window at 1280 x 720: the world's hub raised over
 * the frozen title menu, and the home menu over a game with 200 delivered messages. Run by hand under xvfb-run (it
 * needs a display). */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_Hub.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "cBPC_Error.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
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

// The home menu over a game whose inbox is full, texts and news by turns (the screen's step, the modules of the
// selected three and the balance drawn each frame). The informer holds at most ITEM_COUNT messages.
void BM_Home_Frame(benchmark::State& state) {
    BPC_Error().ResetForTests();
    FR_Register_Screen_Callbacks();
    Home_Screen_InitGlobals();
    auto harness = std::make_unique<Harness>();
    if (!harness->Start(KT_DATA_FOLDER, false)) {
        state.SkipWithError(("the harness did not start: " + harness->failed).c_str());
        return;
    }
    cUI_System& ui = harness->UI();
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    {
        season_test::Game game;
        if (game.Start(7) != BPC_ERR_OK || game.Take_Home_Club().GetItemIndex() == 0) {
            state.SkipWithError("the game did not start");
            FR_Frame_Input_Code = nullptr;
            return;
        }
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        inbox.Remove_All_Messages();
        for (int32_t n = 0; n < cKT_InformerSystem::ITEM_COUNT; ++n) {
            const int32_t kind = n % 2 == 0 ? KT_MESSAGE_TEXT : KT_MESSAGE_NEWS;
            templates.push_back(std::make_unique<cKT_ISMessageTemplate>());
            templates.back()->Set_Kind(kind);
            cKT_IMBase* m = KT_New_Message(kind);
            m->Source_ID = kind == KT_MESSAGE_TEXT ? cID(KTCORE_TYPEID_Scout, 1) : cID(KTCORE_TYPEID_News, 1);
            m->Template = templates.back().get();
            m->Text = "Message " + std::to_string(n);
            m->Extra_Text = "More in the report";
            const int32_t line = inbox.Alloc_Line();
            if (line <= 0 || inbox.Insert_At(m, line) != line) {
                delete m;
                break;
            }
        }
        cFR_Flow flow;
        flow.Install(ui);
        cFR_Menu* home = nullptr;
        if (flow.Load_Project() == 1 && Register_Questions(&flow) == 1) {
            home = dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(
                flow.Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, 6)), nullptr, cID()));
        }
        if (home != nullptr) {
            home->Set_Active(1);
            for (int frame = 0; frame < 30; ++frame) Bench_Frame(ui, flow);
        }
        if (home == nullptr || home->GetScene() == nullptr || Home_State().scene != home->GetScene()) {
            state.SkipWithError("the home menu did not open");
        } else if (Home_State().list.GetCount() != cKT_InformerSystem::ITEM_COUNT) {
            state.SkipWithError("the home menu does not list a full inbox");
        } else {
            for (auto _ : state) Bench_Frame(ui, flow);
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
        inbox.Remove_All_Messages();
    }
    FR_Frame_Input_Code = nullptr;
    Home_Screen_InitGlobals();
    harness.reset();
}
BENCHMARK(BM_Home_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace KT_UNITY_FILE
}  // namespace
