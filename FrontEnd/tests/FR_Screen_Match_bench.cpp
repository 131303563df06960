/** @file FR_Screen_Match_bench.cpp Frames of the match screen drawn in a real window at 1280 x 720 over the sample
 * world's first match of the user, played by the game's engine from the kick-off: the engine's step, the players'
 * placing and the draw shared out of each frame. Run by hand under xvfb-run (it needs a display). */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "cUI_Base.h"
#include "cUI_System.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MatchScreenRun.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;
using namespace match_screen_run;
using Bench_Clock = std::chrono::steady_clock;

// What one frame cost: the screen's step (the scene's messages and the UI clock, which run the screen's frame) and
// the draw, in seconds.
struct Match_Bench_Split {
    double step = 0.0;
    double draw = 0.0;
};

// The harness's frame in the game's order, timed in its two halves.
Match_Bench_Split Match_Bench_Frame(cUI_System& ui, cUI_Scene& scene) {
    Match_Bench_Split split;
    const Bench_Clock::time_point start = Bench_Clock::now();
    ZE_AdvanceEngineTime();
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.GetMessages().Update();
    int32_t advanced = 0;
    ui.GetClock().Update(&scene, &advanced);
    const Bench_Clock::time_point stepped = Bench_Clock::now();
    cZE_System* engine = cZE_System::Get();
    engine->GetShaderManager().Begin2D(false);
    ui.BeginSceneDraw();
    scene.Draw();
    ui.EndSceneDraw();
    ui.GetWidgets().RenderDirtyWidgets();
    glFinish();
    const Bench_Clock::time_point drawn = Bench_Clock::now();
    split.step = std::chrono::duration<double>(stepped - start).count();
    split.draw = std::chrono::duration<double>(drawn - stepped).count();
    return split;
}

// Keeps the match in play between frames: a substitution's pop-up closed, the actions menu of half time answered
// with play. False once the match is over.
bool Match_Bench_Keep_Playing(cUI_Scene& scene) {
    if (cUI_Base* popup = scene.FindElementByName("MENU_SUBSTITUTION")) popup->SetActive(0);
    if (Match_Screen_State.full_time_done != 0) return false;
    cUI_Base* actions = scene.FindElementByName("MENU_ACTIONS");
    if (actions != nullptr && actions->IsActive()) Match_Screen_State.play_request = 1;
    return true;
}

// The match screen in play: the engine at the normal speed, event pop-ups and staff alerts off (they hold the
// clock), the crowd's sounds on the null device.
void BM_MatchScreen_Frame(benchmark::State& state) {
    auto run = std::make_unique<Match_Run>(Match_Run_Options{1, 0, 0});
    if (!run->Start()) {
        state.SkipWithError(run->failed.c_str());
        return;
    }
    std::string failed;
    const bool opened = run->Play_To_Match([&](cKT_Fix&, cKTME_Control& control, cUI_Scene& scene) {
        cUI_System& ui = run->harness.UI();
        Match_Screen_State.play_request = 1;
        for (int frame = 0; frame < 30; ++frame) {
            Match_Bench_Keep_Playing(scene);
            Match_Bench_Frame(ui, scene);
        }
        if (Match_Screen_State.started == 0 || control.match_time <= 0.0f) {
            failed = "the match did not kick off";
            return;
        }
        Match_Screen_Frame_Times times;
        Match_Screen_Set_Frame_Times(&times);
        Match_Bench_Split sum;
        for (auto _ : state) {
            if (!Match_Bench_Keep_Playing(scene)) {
                state.SkipWithError("the match reached full time");
                break;
            }
            const Match_Bench_Split split = Match_Bench_Frame(ui, scene);
            sum.step += split.step;
            sum.draw += split.draw;
        }
        Match_Screen_Set_Frame_Times(nullptr);
        const double frames = static_cast<double>(state.iterations());
        const double total = sum.step + sum.draw;
        if (total > 0.0 && frames > 0.0) {
            state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
            state.counters["engine_step_share"] = times.engine_step / total;
            state.counters["players_share"] = times.players / total;
            state.counters["draw_share"] = sum.draw / total;
            state.counters["match_time"] = control.match_time;
        }
    });
    if (!opened) failed = run->failed;
    if (!failed.empty()) state.SkipWithError(failed.c_str());
}
// Wall time: the GL work is the display server's and the driver's, not this process's CPU time.
BENCHMARK(BM_MatchScreen_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace KT_UNITY_FILE
}  // namespace
