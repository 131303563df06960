/** @file KTEditor_bench.cpp The name search of one letter on the large world, its rows shown in the search pane's
 * list: every club, manager and player searched. Run by hand under xvfb-run (it needs a display). */
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cFilterWnd.h"
#include "cKTE_Editor.h"
#include "cWB_Builder.h"
#include "kt_core.h"

namespace {

struct KTEditor_Bench_World {
    TestFolder folder;
    std::unique_ptr<cKTE_Editor> editor;
    bool started = false;
    KTEditor_Bench_World() {
        cWB_Builder::Build(KT_WORLD_FILE, folder.Path("DataLarge"), WB_Size::Large);
        std::filesystem::current_path(folder.Path("DataLarge"));
        editor = std::make_unique<cKTE_Editor>(std::chrono::milliseconds(1000));
        const char* words[] = {"KTEditor"};
        editor->ParseCommandLine(1, words);
        editor->SelectLocale();
        started = editor->StartPlatformAndCore() && !editor->IsReadOnly();
    }
};

void BM_RunNameSearch_OneLetter(benchmark::State& state) {
    static KTEditor_Bench_World world;
    if (!world.started) {
        state.SkipWithError("the large world's core did not start");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "search", wxDefaultPosition, wxSize(800, 600));
    auto* pane = new cFilterWnd(frame);
    frame->Show();
    wxYield();
    int32_t players = 0;
    for (auto _ : state) {
        players = RunNameSearch("a", pane);
        pane->GetList()->Update();  // the visible rows painted
    }
    state.counters["rows"] = pane->GetList()->GetRowCount();
    state.counters["players_found"] = players;
    state.counters["clubs"] = KT_Game_Core->clubs.GetCount();
    state.counters["players"] = KT_Game_Core->players.GetCount();
    frame->Destroy();
    wxYield();
}
BENCHMARK(BM_RunNameSearch_OneLetter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
