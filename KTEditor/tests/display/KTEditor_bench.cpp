/** @file KTEditor_bench.cpp The name search of one letter on the large world, its rows shown in the search pane's
 * list: every club, manager and player searched; the browse tree filled from the large world, and one accepted name
 * edit with its relabel on that tree. Run by hand under xvfb-run (it needs a display). */
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "CKTE_Panes.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cDBSystem.h"
#include "cFilterWnd.h"
#include "cKTE_Editor.h"
#include "cKTE_Records.h"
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

KTEditor_Bench_World& KTEditor_Bench_Large() {
    static KTEditor_Bench_World world;
    return world;
}

void BM_RunNameSearch_OneLetter(benchmark::State& state) {
    KTEditor_Bench_World& world = KTEditor_Bench_Large();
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

// The tree the user waits for at start and after Revert Database.
void BM_FillTree_Large(benchmark::State& state) {
    if (!KTEditor_Bench_Large().started) {
        state.SkipWithError("the large world's core did not start");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 600));
    auto* pane = new CClassView(frame);
    frame->Show();
    wxYield();
    for (auto _ : state) pane->FillTree();
    state.counters["items"] = pane->GetTree()->GetCount();
    frame->Destroy();
    wxYield();
}
BENCHMARK(BM_FillTree_Large)->Unit(benchmark::kMillisecond);

// A player's last name changed, alternating two texts so each pass is a real change, and its item relabelled.
void BM_EditName_WithRelabel(benchmark::State& state) {
    if (!KTEditor_Bench_Large().started) {
        state.SkipWithError("the large world's core did not start");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "edit", wxDefaultPosition, wxSize(400, 600));
    auto* pane = new CClassView(frame);
    frame->Show();
    wxYield();
    cID player;
    for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity() && player.GetItemIndex() == 0; ++line) {
        const cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
        if (club != nullptr && !club->staff.squad.empty()) player = club->staff.squad.back();
    }
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        KTE_EditName(player, DB_KIND_LAST_NAME, odd ? "Benchmarkson" : "Benchmarksen", nullptr);
        pane->UpdateRecordLabel(KTE_LabelAfterEdit(player, DB_KIND_LAST_NAME), player);
    }
    DB_System().RemoveAll();
    frame->Destroy();
    wxYield();
}
BENCHMARK(BM_EditName_WithRelabel)->Unit(benchmark::kMillisecond);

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
