/** @file cWB_Graph_display_test.cpp The 3D graph drawing the built world's graph scene into its buffer in a real window. */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "BuiltWorld3D.h"
#include "TestFolder.h"
#include "UI_TypeIDs.h"
#include "WB_FontWriters.h"
#include "WB_ImageWriters.h"
#include "WB_MenuWriter.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cUI_3DGraph.h"
#include "cUI_GraphLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_Node.h"
#include "cZE_TextZPlaneSink.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include "UI_DisplayWindow.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t GRAPH_SCENE = 9860;
// A square graph: the label places scale both projected coordinates by the buffer's own side.
constexpr int SIDE = 384;

// The core's competition record of league 1, as the league resolver hands it out.
UI_CompetitionFacts g_league;
void* ResolveLeague(const cID* id) {
    return id->GetTypeIndex() == UI_KTCORE_TYPEID_League && id->GetItemIndex() == 1 ? &g_league : nullptr;
}

class FakeGraphLink : public cUI_GraphLink {
public:
    bool ReadCompetition(const void* record, UI_CompetitionFacts& out) const override {
        out = *static_cast<const UI_CompetitionFacts*>(record);
        return true;
    }
    // Groups of three with ",".
    std::string FormatMoneyText(int32_t value, bool) const override {
        std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
        return (value < 0 ? "-" : "") + digits;
    }
};

struct Rgb {
    int r, g, b;
    int DistanceTo(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
    std::string Text() const { return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b); }
};

class BuiltGraphDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        // Scene nodes take their IDs from the type registry; the look-at target is a node's ID. The platform's
        // own registry is used, so the suites after this one in the program find it current and whole.
        types = &BPC_System().GetTypes();
        ASSERT_EQ(types->Initialise(), BPC_ERR_OK);
        ASSERT_TRUE(world.Start(KT_DATA_FOLDER, kWidth, kHeight)) << "the built world's " << world.failed;
        ASSERT_TRUE(types->SetResolver(UI_KTCORE_TYPEID_League, ResolveLeague));
        UI_SetGraphLink(&graph_link);
        ui.SetCurrentScene(&scene);
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        UI_SetGraphLink(nullptr);
        fonts.reset();
        world.Stop();
        if (types != nullptr) types->SetResolver(UI_KTCORE_TYPEID_League, nullptr);
        BPC_Error().ResetForTests();
    }
    // Digits, ',' and '-' as opaque 8 x 12 blocks advancing 10, the blank 5: the labels' default font.
    void UseDigitFont() {
        const std::vector<uint8_t> page(64 * 64 * 4, 255);
        ASSERT_TRUE(WB_WritePNG(folder.Path("digits.png").c_str(), page.data(), 64, 64, 4));
        std::vector<WB_MetGlyph> glyphs;
        for (const char c : std::string("0123456789,-")) glyphs.push_back({c, 0, 0, 8, 12, 10.0f, 0.0f, 0.0f});
        glyphs.push_back({' ', 0, 0, 0, 0, 5.0f, 0.0f, 0.0f});
        folder.Write("digits.met", WB_MetText("digits.png", 0, 0, glyphs));
        WB_FontListWriter list;
        list.Font("digits.met", 10, "MET");
        ASSERT_TRUE(list.Write(folder.Path("fonts.txt").c_str()));
        // Made after the engine's root, so that it is the current manager.
        fonts = std::make_unique<cZE_FontManager>();
        fonts->SetQuadSink(&sink);
        const std::string dir = folder.Path() + "/";
        ASSERT_EQ(fonts->LoadFonts(dir.c_str(), dir.c_str()), BPC_ERR_OK);
        cZE_Font* font = fonts->GetFont(fonts->FindFont("digits.met", 10, ZE_TYPEID_Font_Bitmap));
        ASSERT_NE(font, nullptr);
        fonts->SetDefaultFont(font);
    }
    // A menu of one graph of the built scene, its record's option word `options`, on layer 10 with its labels' batch
    // on layer 11; null when it did not load.
    // fixed_colour: alpha, red, green, blue of the record's fixed bar colour (the writer's default when null).
    cUI_3DGraph* LoadGraph(uint32_t options, const uint8_t* fixed_colour = nullptr) {
        WB_MenuNode node = UI_ShownNode(cID(UILIB_TYPEID::Graph3D, 1), kWidth / 2.0f, kHeight / 2.0f, SIDE, SIDE);
        node.resource_id = cID(RESOURCE_ZSCENE, GRAPH_SCENE).GetValue();
        WB_MenuGraphBlock block;
        block.options = options;
        if (fixed_colour != nullptr) std::copy(fixed_colour, fixed_colour + 4, block.fixed_colour);
        node.body = WB_BuildMenuGraphBlock({}, block);
        WB_MenuLayer labels;
        labels.layer = 11;
        labels.batches = {{12001, 32, 32}};
        LoadNodes(scene, {node}, {UI_PictureLayer(), labels}, "graph.mnb");
        return dynamic_cast<cUI_3DGraph*>(scene.FindElementByID(cID(UILIB_TYPEID::Graph3D, 1)));
    }
    // Integer items in the graph's store, refreshed, and frames enough for the bars to reach their heights.
    static void ShowItems(cUI_3DGraph& graph, const std::vector<int32_t>& items) {
        graph.GetStore()->Create_Store(cNDS_Base_Store::INT);
        graph.GetStore()->Clear();
        cBPC_Filter<int32_t>* typed = graph.GetStore()->Get_INT_List();
        ASSERT_NE(typed, nullptr);
        typed->Resize(static_cast<int32_t>(items.size()));
        for (int32_t v : items) typed->Add(v);
        ASSERT_EQ(graph.RefreshNDS(), 1);
        ZE_GL().SetViewport(0, 0, kWidth, kHeight);
        for (int frame = 0; frame < 200; ++frame) graph.Render();
        glFinish();
    }
    // The buffer's texel at (x, y) counted from the top left, as the element shows the buffer; far off outside.
    static Rgb At(const std::vector<uint8_t>& pixels, float x, float y) {
        const int column = static_cast<int>(x), row = SIDE - 1 - static_cast<int>(y);
        if (column < 0 || column >= SIDE || row < 0 || row >= SIDE) return {-1000, -1000, -1000};
        const uint8_t* p = &pixels[(static_cast<size_t>(row) * SIDE + static_cast<size_t>(column)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Where the graph's own projection puts a world point in its buffer, counted from the top left.
    static void Place(const cUI_3DGraph& graph, const float* point, float* at) {
        float projected[2];
        graph.GetCamera()->ProjectPoint(point, projected);
        at[0] = SIDE * (1 + projected[0]) - SIDE / 2.0f, at[1] = SIDE / 2.0f + SIDE * projected[1];
    }
    static void Origin(const cZE_Node& node, float* point) {
        const float* w = node.GetWorldMatrix().m;
        for (int c = 0; c < 3; ++c) point[c] = w[12 + c];
    }

    cBPC_TypeID_System* types = nullptr;
    built3d::World world;
    FakeGraphLink graph_link;
    TestFolder folder;
    cZE_TextZPlaneSink sink;
    std::unique_ptr<cZE_FontManager> fonts;
};

TEST_F(BuiltGraphDisplay, ThreeItemsStandAsTallAsTheirValuesAndTheLabelsSitWhereTheirAnchorsAreDrawn) {
    cUI_3DGraph* graph = LoadGraph(cUI_3DGraph::OPT_SCALE_TO_MAX | cUI_3DGraph::OPT_ZONES | cUI_3DGraph::OPT_FIXED_COLOUR);
    ASSERT_NE(graph, nullptr);
    // League 1: 3 of its 20 teams go up, 4 go down.
    g_league = UI_CompetitionFacts{};
    g_league.flag_word = 1u << 10;
    g_league.table_word = (3u << 20) | (4u << 25);
    g_league.running = true;
    g_league.size_word = 20u << 10;
    graph->SetLinkedField(cID(UI_KTCORE_TYPEID_League, 1));
    const std::vector<int32_t> items = {40, 100, 70};
    ShowItems(*graph, items);
    ASSERT_NE(graph->GetMasterNode(), nullptr) << "the built scene has its base node";
    ASSERT_NE(graph->GetCamera(), nullptr);
    EXPECT_NEAR(graph->GetCurrentHeight(1), 1.0f, 1e-3f);
    EXPECT_FALSE(graph->GetBoxNode(3)->IsVisible()) << "no fourth item";
    cZE_FrameBuffer_GL* buffer = graph->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetWidth(), SIDE);
    ASSERT_EQ(buffer->GetHeight(), SIDE);
    const std::vector<uint8_t> pixels = ReadBuffer(*buffer);
    // The backdrop fills the top corners, far from the graph.
    const Rgb backdrop = At(pixels, 2, 2);
    ASSERT_LT(backdrop.DistanceTo(At(pixels, SIDE - 3, 2)), 12) << backdrop.Text();

    // Each bar's column, from just above its foot up to the first texel of the backdrop.
    std::vector<float> tops;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        float foot[3], at[2];
        Origin(*graph->GetBoxNode(static_cast<int32_t>(i)), foot);
        Place(*graph, foot, at);
        ASSERT_TRUE(at[0] > 4 && at[0] < SIDE - 4 && at[1] > 4 && at[1] < SIDE - 4) << at[0] << "," << at[1];
        // Half a bar's width to its right: the foot is its left edge.
        const float column = at[0] + 2;
        float y = at[1] - 3;
        ASSERT_GT(At(pixels, column, y).DistanceTo(backdrop), 40) << "the bar's foot " << At(pixels, column, y).Text();
        while (y > 0 && At(pixels, column, y).DistanceTo(backdrop) > 24) --y;
        tops.push_back(y);
        // The drawn top is where the graph's projection puts the top of a bar of its height.
        const float* w = graph->GetBoxNode(static_cast<int32_t>(i))->GetWorldMatrix().m;
        const float top_point[3] = {foot[0] + w[4], foot[1] + w[5], foot[2] + w[6]};
        float top[2];
        Place(*graph, top_point, top);
        EXPECT_NEAR(y, top[1], 3.0f) << "value " << items[i];
    }
    EXPECT_LT(tops[1], tops[2] - 20) << "100 stands above 70";
    EXPECT_LT(tops[2], tops[0] - 20) << "70 stands above 40";

    // Each label's anchor is where the scene's own drawing put the anchor node: the matrices the frame was drawn
    // with project it to the same texel as the graph's projection does.
    for (int label = 0; label < cUI_3DGraph::LABELS; ++label) {
        SCOPED_TRACE(label);
        const cUI_3DGraphText& text = graph->GetLabel(label);
        ASSERT_NE(text.GetAnchor(), nullptr);
        float anchor[3], drawn[2];
        Origin(*text.GetAnchor(), anchor);
        ASSERT_TRUE(built3d::ProjectToPixel(*graph->GetCamera(), anchor, SIDE, SIDE, drawn));
        // The orbit looks at the middle of the axes: every axis end is in the picture.
        EXPECT_TRUE(drawn[0] > 0 && drawn[0] < SIDE && drawn[1] > 0 && drawn[1] < SIDE) << drawn[0] << "," << drawn[1];
        EXPECT_NEAR(text.GetScreenPosition()[0] - text.GetOffset()[0], drawn[0], 1.0f);
        EXPECT_NEAR(text.GetScreenPosition()[1] - text.GetOffset()[1], SIDE - drawn[1], 1.0f);
    }
    // The x-min anchor is the first bar's foot; the y-max anchor tops the y axis, a fifth above the tallest bar.
    const cUI_3DGraphText& x_min = graph->GetLabel(cUI_3DGraph::LABEL_X_MIN);
    const cUI_3DGraphText& y_max = graph->GetLabel(cUI_3DGraph::LABEL_Y_MAX);
    const float base_y = x_min.GetScreenPosition()[1] - x_min.GetOffset()[1];
    const float y_max_y = y_max.GetScreenPosition()[1] - y_max.GetOffset()[1];
    EXPECT_LT(y_max_y, tops[1] - 10);
    EXPECT_GT(At(pixels, y_max.GetScreenPosition()[0] - y_max.GetOffset()[0], y_max_y + 3).DistanceTo(backdrop), 24)
        << "the y axis just below its top";
    EXPECT_LT(At(pixels, y_max.GetScreenPosition()[0] - y_max.GetOffset()[0], y_max_y - 4).DistanceTo(backdrop), 24)
        << "the backdrop above it";
    EXPECT_NEAR(base_y - y_max_y, 1.2f * (base_y - tops[1]), 4.0f);
    EXPECT_EQ(graph->GetLabel(cUI_3DGraph::LABEL_Y_MAX).GetText(), "100");

    // The promotion band shows behind the graph's middle, above the tallest bar.
    ASSERT_NE(graph->GetPromotionNode(), nullptr);
    EXPECT_TRUE(graph->GetPromotionNode()->IsVisible());
    EXPECT_NEAR(graph->GetPromotionShare(), 0.15f, 1e-3f);
    const float* band = graph->GetPromotionNode()->GetWorldMatrix().m;
    const float band_middle[3] = {band[12] + 1.05f * band[0], band[13] + 1.05f * band[1], band[14] + 1.05f * band[2]};
    float band_at[2];
    Place(*graph, band_middle, band_at);
    EXPECT_LT(band_at[1], tops[1]);
    EXPECT_GT(At(pixels, band_at[0], band_at[1]).DistanceTo(backdrop), 24) << At(pixels, band_at[0], band_at[1]).Text();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}


// The labels' amounts drawn in the window: glyphs appear at each anchor's drawn place moved by the label's offset
// (x labels 20 below, y labels 20 to the left), and nowhere else.
TEST_F(BuiltGraphDisplay, TheFourLabelsShowTheirAmountsBesideTheirAnchorsAndNowhereElse) {
    UseDigitFont();
    if (HasFatalFailure()) return;
    cUI_3DGraph* graph = LoadGraph(cUI_3DGraph::OPT_SCALE_TO_MAX);
    ASSERT_NE(graph, nullptr);
    graph->SetLabelValue(cUI_3DGraph::LABEL_X_MIN, 1);
    graph->SetLabelValue(cUI_3DGraph::LABEL_X_MAX, 3);
    ShowItems(*graph, {40, 100, 70});
    ASSERT_NE(graph->GetCamera(), nullptr);
    const struct {
        int32_t label;
        const char* text;
        float dx, dy;
    } labels[] = {{cUI_3DGraph::LABEL_X_MAX, "3", 0, 20},
                  {cUI_3DGraph::LABEL_X_MIN, "1", 0, 20},
                  {cUI_3DGraph::LABEL_Y_MAX, "100", -20, 0},
                  {cUI_3DGraph::LABEL_Y_MIN, "0", -20, 0}};
    for (const auto& l : labels) EXPECT_EQ(graph->GetLabel(l.label).GetText(), l.text);
    // One frame of the layers: the graph's picture on layer 10, its labels on layer 11.
    ClearView();
    AssignLayers(scene);
    scene.GetLayerSystem().Draw();
    glFinish();
    const std::vector<uint8_t> shown = built3d::ReadFrame(kWidth, kHeight);
    // The frame without labels: the graph's buffer in its rectangle on the cleared window.
    ASSERT_NE(graph->GetFrameBuffer(), nullptr);
    const std::vector<uint8_t> picture = ReadBuffer(*graph->GetFrameBuffer());
    std::vector<uint8_t> blank(shown.size(), 0);
    const int left = static_cast<int>(graph->GetLeft()), bottom = kHeight - static_cast<int>(graph->GetTop()) - SIDE;
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column)
            for (size_t c = 0; c < 3; ++c)
                blank[(static_cast<size_t>(bottom + row) * kWidth + static_cast<size_t>(left + column)) * 4 + c] =
                    picture[(static_cast<size_t>(row) * SIDE + static_cast<size_t>(column)) * 4 + c];

    // Each label's box in window pixels from the top left: its glyphs stand on its origin, 10 a character.
    struct Box {
        float x0, y0, x1, y1;
        size_t changed = 0;
    };
    std::vector<Box> boxes;
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        float anchor[3], drawn[2];
        Origin(*graph->GetLabel(l.label).GetAnchor(), anchor);
        ASSERT_TRUE(built3d::ProjectToPixel(*graph->GetCamera(), anchor, SIDE, SIDE, drawn));
        const float x = graph->GetLeft() + drawn[0] + l.dx, y = graph->GetTop() + SIDE - drawn[1] + l.dy;
        boxes.push_back({x - 3, y - 16, x + 10.0f * static_cast<float>(std::string(l.text).size()) + 3, y + 4});
    }
    size_t stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
            int moved = 0;
            for (int c = 0; c < 3; ++c) moved += std::abs(shown[at + static_cast<size_t>(c)] - blank[at + static_cast<size_t>(c)]);
            if (moved <= 60) continue;
            bool inside = false;
            for (Box& b : boxes)
                if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) inside = true, ++b.changed;
            stray += inside ? 0 : 1;
        }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const size_t characters = std::string(labels[i].text).size();
        // Most of each 8 x 12 block shows.
        EXPECT_GE(boxes[i].changed, characters * 60) << labels[i].text << " at " << boxes[i].x0 + 3 << "," << boxes[i].y1 - 4;
    }
    EXPECT_EQ(stray, 0u) << "glyphs away from every label's place";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}


// Bars show the colour the graph gives them, whatever the material's own grey: the palette by position, one fixed
// colour, or the store's colour table. Measured at each bar's middle as proportions of its brightest channel.
TEST_F(BuiltGraphDisplay, EachBarShowsTheColourTheGraphGivesIt) {
    const std::vector<int32_t> items = {100, 90, 80};
    const uint8_t* palette[3] = {cUI_3DGraph::PaletteColour(0), cUI_3DGraph::PaletteColour(1), cUI_3DGraph::PaletteColour(2)};
    const std::array<float, 4> table[3] = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}};
    const struct {
        const char* what;
        uint32_t options;
        bool with_table;
        // Red, green and blue of bars 1 to 3, 0 to 255.
        int colours[3][3];
    } cases[] = {
        {"palette", 0, false,
         {{palette[0][1], palette[0][2], palette[0][3]},
          {palette[1][1], palette[1][2], palette[1][3]},
          {palette[2][1], palette[2][2], palette[2][3]}}},
        {"fixed colour", cUI_3DGraph::OPT_FIXED_COLOUR, true, {{40, 200, 90}, {40, 200, 90}, {40, 200, 90}}},
        {"colour table", 0, true, {{0, 0, 255}, {255, 255, 0}, {255, 0, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An uneven fixed colour, unlike the graph's own default, shows the record's bytes are the ones used.
        const uint8_t fixed[4] = {255, 40, 200, 90};
        cUI_3DGraph* graph = LoadGraph(cUI_3DGraph::OPT_SCALE_TO_MAX | c.options, fixed);
        ASSERT_NE(graph, nullptr);
        if (c.with_table) graph->GetColourTable().assign(std::begin(table), std::end(table));
        ShowItems(*graph, items);
        ASSERT_NE(graph->GetCamera(), nullptr);
        ASSERT_NE(graph->GetFrameBuffer(), nullptr);
        const std::vector<uint8_t> pixels = ReadBuffer(*graph->GetFrameBuffer());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            float foot[3], at[2];
            Origin(*graph->GetBoxNode(static_cast<int32_t>(i)), foot);
            const float* w = graph->GetBoxNode(static_cast<int32_t>(i))->GetWorldMatrix().m;
            const float middle[3] = {foot[0] + 0.5f * w[4], foot[1] + 0.5f * w[5], foot[2] + 0.5f * w[6]};
            Place(*graph, middle, at);
            const Rgb seen = At(pixels, at[0] + 2, at[1]);
            const int channels[3] = {seen.r, seen.g, seen.b};
            const int* wanted = c.colours[i];
            const int brightest = std::max({channels[0], channels[1], channels[2]});
            const int wanted_brightest = std::max({wanted[0], wanted[1], wanted[2]});
            ASSERT_GT(brightest, 40) << seen.Text();
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(static_cast<float>(channels[k]) / static_cast<float>(brightest),
                            static_cast<float>(wanted[k]) / static_cast<float>(wanted_brightest), 0.12f)
                    << "channel " << k << " of " << seen.Text();
        }
        scene.GetLayerSystem().ReleaseBuffers();
        scene.Reset();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}


// A bar of the graph's opaque material given half alpha by the colour table: the graph's buffer keeps the picture
// opaque where the bar stands, as it is where the backdrop is, so the widget does not show through it.
TEST_F(BuiltGraphDisplay, AHalfAlphaBarOfAnOpaqueMaterialLeavesTheBufferOpaque) {
    cUI_3DGraph* graph = LoadGraph(cUI_3DGraph::OPT_SCALE_TO_MAX);
    ASSERT_NE(graph, nullptr);
    const std::array<float, 4> table[1] = {{1.0f, 0.0f, 0.0f, 0.5f}};
    graph->GetColourTable().assign(std::begin(table), std::end(table));
    ShowItems(*graph, {100});
    ASSERT_NE(graph->GetCamera(), nullptr);
    ASSERT_NE(graph->GetFrameBuffer(), nullptr);
    const std::vector<uint8_t> pixels = ReadBuffer(*graph->GetFrameBuffer());
    const auto alpha = [&](float x, float y) {
        const int column = static_cast<int>(x), row = SIDE - 1 - static_cast<int>(y);
        return static_cast<int>(pixels[(static_cast<size_t>(row) * SIDE + static_cast<size_t>(column)) * 4 + 3]);
    };
    float foot[3], at[2];
    Origin(*graph->GetBoxNode(0), foot);
    const float* w = graph->GetBoxNode(0)->GetWorldMatrix().m;
    const float middle[3] = {foot[0] + 0.5f * w[4], foot[1] + 0.5f * w[5], foot[2] + 0.5f * w[6]};
    Place(*graph, middle, at);
    ASSERT_GT(At(pixels, at[0] + 2, at[1]).r, 40) << "the bar is there: " << At(pixels, at[0] + 2, at[1]).Text();
    EXPECT_EQ(alpha(2, 2), 255) << "the backdrop";
    EXPECT_EQ(alpha(at[0] + 2, at[1]), 255) << "the bar";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
