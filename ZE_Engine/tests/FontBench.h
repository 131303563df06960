/** @file FontBench.h The text-block workload, run by the GL stand-in and the real-GL benchmarks alike. */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "cBPC_Reader.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_Primitive.h"
#include "cZE_TextZPlaneSink.h"
#include "cZE_ZPlane_System.h"

namespace font_bench {

// A static text element with room for `quads` glyphs.
class TextElement : public cZE_Primitive {
public:
    explicit TextElement(int32_t quads) : quads(quads) {}
    int32_t GetQuadCount() override { return quads; }
    cZE_ZPlane_Texture* GetBatch() override { return batch; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* b) override { batch = b; }
    int32_t quads;
    cZE_ZPlane_Texture* batch = nullptr;
};

// A 2,000-character text of words wrapped in a 600-pixel box, laid out and every glyph written into the
// element's slots of a static batch (one vertex write a glyph). `end_frame` runs inside the timing after each
// layout (a real GL waits for the driver there).
template <typename EndFrame>
void TextBlock2000In600(benchmark::State& state, EndFrame end_frame) {
    BPC_System();
    cBPC_TypeID_System types;
    types.Initialise();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kt_font_bench";
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string() + "/";
    // 9 × 14-texel glyphs advancing 10.4, 16 to a row; the space advances 5. The page is kept within the
    // smallest texture size a driver may report (the stand-in reports 8).
    const std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    std::vector<WB_MetGlyph> glyphs;
    for (int c = 33; c < 127; ++c) glyphs.push_back({c, (c % 16) * 16, (c / 16) * 16, 9, 14, 10.4f, 0.0f, 1.0f});
    glyphs.push_back({' ', 0, 0, 0, 0, 5.0f, 0.0f, 0.0f});
    std::ofstream(dir / "bench.met") << WB_MetText("bench.png", 0, 0, glyphs);
    cZE_FontManager manager;
    cZE_TextZPlaneSink sink;
    manager.SetQuadSink(&sink);
    cZE_Font* font = nullptr;
    WB_FontListWriter list;
    list.Font("bench.met", 18, "MET");
    if (WB_WritePNG((folder + "bench.png").c_str(), pixels.data(), 8, 8, 4) &&
        list.Write((folder + "fonts.txt").c_str())) {
        manager.LoadFonts(folder.c_str(), folder.c_str());
        font = manager.GetFont(manager.FindFont("bench.met", 18, ZE_TYPEID_Font_Bitmap));
    }
    if (font == nullptr) {
        state.SkipWithError("the bench font did not load");
        std::filesystem::remove_all(dir);
        return;
    }
    std::string text;
    const char* words[] = {"league ", "fixture ", "transfer ", "goalkeeper ", "contract ", "midfield "};
    for (int i = 0; text.size() < 2000; ++i) text += words[i % 6];
    text.resize(2000);

    std::vector<uint8_t> block;
    // One plane: a default batch (for a texture without a GL name, as on the stand-in) and one page batch.
    for (uint32_t v : {1u, 10u, 0u, 1u, 1u, 11000u, 1u, 0u})
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(v >> (8 * i)));
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System layers;
    layers.Load(cursor);
    TextElement element(2000);
    element.SetTexture(font->GetTexture());
    layers.AssignBatch(&element);
    font->SetBox(0, 0, 600, 100000);
    uint32_t written = 0;
    for (auto _ : state) {
        sink.BeginStatic(element);
        benchmark::DoNotOptimize(
            font->SubmitTextBlock(text.c_str(), element.batch, 0xFFFFFFFFu, 1, nullptr, nullptr, nullptr, false, false));
        sink.EndStatic();
        written = sink.GetStaticWritten();
        end_frame();
    }
    state.counters["glyphs"] = static_cast<double>(written);
    if (written == 0) state.SkipWithError("no glyph reached the layers");
    layers.ReleaseBuffers();
    element.Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace font_bench
