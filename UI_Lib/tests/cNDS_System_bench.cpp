/** @file cNDS_System_bench.cpp A frame of 600 bound text elements refreshed through the data-store system, and Submit. */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class BenchText : public cUI_Base {
public:
    const char* GetTextPtr() override { return text.c_str(); }
    void SetDataText(const char* t) override { text = t; }
    std::string text;
};

int32_t TrivialPrimer(cNDS_Prime* p) {
    p->text = "Kestwick";
    p->sort_value = 12;
    return 1;
}

constexpr uint32_t kBenchContext = 4, kBenchField = 77;

void Bind(cUI_Base& e, uint16_t item) {
    e.SetElementID(cID(6005, item));
    uint8_t block[48] = {};
    BPC_PutU32(block, kBenchContext | (kBenchField << 6));
    BPC_PutU32(block + 8, cID(7001, item).GetValue());
    block[40] = block[41] = 255;
    e.GetNDSID().SetFromNodeHeader(block);
}

// One frame: the budget restored, every element marked, every element refreshed (500 prime, 100 wait).
void BM_NDS_RefreshFrame(benchmark::State& state) {
    cUI_System ui;
    cNDS_System& nds = *ui.GetNDS();
    nds.Register_Primer(kBenchContext, kBenchField, TrivialPrimer);
    std::vector<std::unique_ptr<BenchText>> elements;
    for (uint16_t i = 1; i <= 600; ++i) {
        elements.push_back(std::make_unique<BenchText>());
        Bind(*elements.back(), i);
    }
    for (auto _ : state) {
        nds.SetRefreshBudget(cNDS_System::REFRESH_BUDGET);
        for (auto& e : elements) e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        for (auto& e : elements) e->RefreshNDS();
        benchmark::DoNotOptimize(nds.Get_Refresh_Count());
    }
    state.counters["primed"] = nds.Get_Refresh_Count();
}
BENCHMARK(BM_NDS_RefreshFrame)->Unit(benchmark::kMicrosecond);

void BM_NDS_Submit(benchmark::State& state) {
    cUI_System ui;
    cNDS_System& nds = *ui.GetNDS();
    nds.Register_Primer(kBenchContext, kBenchField, TrivialPrimer);
    BenchText e;
    Bind(e, 1);
    for (auto _ : state) {
        cNDS_Prime record;
        record.element = &e;
        record.data_parameter = 1;
        benchmark::DoNotOptimize(nds.Submit(e.GetNDSID(), 0, record));
    }
}
BENCHMARK(BM_NDS_Submit);

}  // namespace KT_UNITY_FILE
}  // namespace
