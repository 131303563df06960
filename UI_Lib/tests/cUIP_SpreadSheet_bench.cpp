/** @file cUIP_SpreadSheet_bench.cpp A sheet of 8 columns and 20 rows over 500 items: a frame's priming and draw, a row's scroll. */
#include <benchmark/benchmark.h>

#include <vector>

#include "QuietGL.h"
#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cNDS_Store.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_DataStoreLink.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr uint32_t kBenchField = 40, kBenchContext = 3;
constexpr int32_t kBenchItems = 500;

// 8 text columns of 60 pixels; 28 of header and 20 rows of 20 pixels.
WB_Menu SheetOfEight() {
    WB_Menu menu;
    menu.strings = {"", "Name"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 64;
    menu.layers.push_back(layer);
    WB_MenuNode node;
    node.id = cID(UILIB_TYPEID::PCSpreadSheet, 1).GetValue();
    node.flags = (1u << 1) | (1u << 2);
    node.width = 480;
    node.height = 428;
    // The key holds the context in its low six bits and the field above them: 3 + 40 * 64 = 2563.
    // The cells below name the same field and context separately.
    node.binding.key = kBenchContext | (kBenchField << 6);
    WB_MenuSheet sheet;
    WB_MenuPage page;
    // An index into the menu's strings, here "Name".
    page.name = 1;
    for (uint16_t i = 0; i < 8; ++i) {
        WB_MenuColumn c;
        c.width = 60;
        c.id = cID(UILIB_TYPEID::PCColumn, static_cast<uint16_t>(i + 1)).GetValue();
        c.cell.kind = 1;
        c.cell.flag_bits = 1;
        c.cell.height = 20;
        c.cell.nds_field = kBenchField;
        c.cell.nds_context = kBenchContext;
        page.columns.push_back(c);
    }
    sheet.pages = {page};
    node.body = WB_BuildMenuSheetBlock(WB_MenuFrameBlock{}, sheet);
    menu.nodes.push_back(node);
    return menu;
}

struct BenchSheet {
    BenchSheet() {
        quiet_gl::Install();
        stores.field_flags[kBenchField] = cUI_DataStoreLink::FIELD_STORE;
        // Each call builds the list from nothing: an ID store, cleared, sized once for 500 and
        // then filled with items 1 to 500. This cost is therefore part of every refresh that
        // primes the store.
        stores.store_primer = [](cNDS_Store* store) {
            store->Create_Store(cNDS_Base_Store::ID);
            store->Clear();
            store->Get_ID_List()->Resize(kBenchItems);
            for (int32_t i = 0; i < kBenchItems; ++i) store->Get_ID_List()->Add(cID(7003, static_cast<uint16_t>(i + 1)));
            return 1;
        };
        // The stores and the current scene are set before the menu is loaded, so the sheet finds
        // them from the start.
        ui.SetDataStores(&stores);
        ui.SetCurrentScene(&scene);
        image = WB_BuildMenuFile(SheetOfEight());
        scene.LoadMenuImage(image.data(), image.size(), "bench.mnb");
        sheet = dynamic_cast<cUIP_SpreadSheet*>(scene.FindElementByID(cID(UILIB_TYPEID::PCSpreadSheet, 1)));
    }
    ~BenchSheet() {
        // The scene is emptied while the data stores are still linked, and the GL dispatch goes
        // last, after everything that might draw.
        ui.SetCurrentScene(nullptr);
        scene.Reset();
        ui.SetDataStores(nullptr);
        UI_ClearElementKinds();
        ZE_SetGLDispatch(nullptr);
    }
    // Cells waiting to be primed again.
    int32_t Stale() const {
        int32_t n = 0;
        for (int32_t c = 0; c < sheet->GetColumnCount(); ++c)
            for (int32_t r = 0; r < sheet->GetColumnAt(c)->GetCellCount(); ++r) n += sheet->GetCell(c, r)->NeedsPriming() ? 1 : 0;
        return n;
    }

    FakeDataStores stores;
    cUI_System ui;
    cUI_Scene scene;
    std::vector<uint8_t> image;
    cUIP_SpreadSheet* sheet = nullptr;
};

// A full re-priming of the list and the draw of every visible cell.
void BM_SpreadSheet_Frame(benchmark::State& state) {
    BenchSheet bench;
    if (bench.sheet == nullptr) {
        state.SkipWithError("the sheet did not load");
        return;
    }
    for (auto _ : state) {
        // The refresh flag is raised again in each pass, as is the redraw flag below, so that
        // every iteration does the full work and not just the first.
        bench.sheet->SetElementFlags(bench.sheet->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        bench.sheet->RefreshNDS();
        bench.sheet->SetChangeFlags(cUI_Base::CH_REDRAW);
        benchmark::DoNotOptimize(bench.sheet->Draw());
    }
    state.counters["rows"] = bench.sheet->GetRows();
    state.counters["columns"] = bench.sheet->GetColumnCount();
}
BENCHMARK(BM_SpreadSheet_Frame)->Unit(benchmark::kMicrosecond);

// One row of scrolling: the window moves a row and only the incoming row's cells wait to be primed.
void BM_SpreadSheet_ScrollRow(benchmark::State& state) {
    BenchSheet bench;
    if (bench.sheet == nullptr) {
        state.SkipWithError("the sheet did not load");
        return;
    }
    // The list is primed once outside the timed loop, so the scrolling has its items to move over.
    bench.sheet->RefreshNDS();
    int32_t stale = 0;
    for (auto _ : state) {
        // Moves on by one row and starts again at the top: the limit is 500 - 20 = 480, so 478
        // goes to 479 and 479 goes back to 0.
        const int32_t to = bench.sheet->GetDataIndex() + 1 < kBenchItems - 20 ? bench.sheet->GetDataIndex() + 1 : 0;
        bench.sheet->SetScrollRequest(-1, 0, nullptr);
        // Every cell is marked as primed first, so the cells found stale afterwards are those this
        // scroll step marked. This loop and the count are inside the measured time.
        for (int32_t c = 0; c < bench.sheet->GetColumnCount(); ++c)
            for (int32_t r = 0; r < bench.sheet->GetColumnAt(c)->GetCellCount(); ++r)
                bench.sheet->GetCell(c, r)->SetNeedsPriming(false);
        bench.sheet->StartScrollTo(to, 0, nullptr);
        bench.sheet->StepScroll();
        stale = bench.Stale();
    }
    // The counter shows the count of the last iteration, not a sum or an average.
    state.counters["primed_cells"] = stale;
}
BENCHMARK(BM_SpreadSheet_ScrollRow)->Unit(benchmark::kMicrosecond);
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
