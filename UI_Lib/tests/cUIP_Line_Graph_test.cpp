/** @file cUIP_Line_Graph_test.cpp The line graph: its record, grid and axes, series, shadow, markers and scaling. */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_MenuMutation.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cUIP_Line_Graph.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_Interface.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// The ends are kept as drawn, start then finish, so the expectations check a line's direction as
// well as its place. The colour is stored alpha first, while DrawLine receives red, green, blue,
// alpha.
struct DrawnLine {
    float x0, y0, x1, y1;
    uint8_t colour[4];  // alpha, red, green, blue
};

// A render interface that keeps the lines it is asked to draw.
class LineRecorder : public cZE_Interface {
public:
    cZE_Display* GetDisplay() override { return nullptr; }
    int32_t OpenDisplay() override { return 0; }
    void DrawLine(float x0, float y0, float x1, float y1, float, const float* c) override {
        // Rounded, not cut: a byte turned into a float fraction and multiplied by 255 again can
        // land just under its old value, and a plain cast would then make 199 of 200.
        const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
        lines.push_back({x0, y0, x1, y1, {byte(c[3]), byte(c[0]), byte(c[1]), byte(c[2])}});
    }
    std::vector<DrawnLine> lines;
};

// One line graph at (200, 100), 400 x 130: left 0, bottom 165.
class LineGraphs : public ::testing::Test {
protected:
    // A newly built graph fills itself from the class's random stream, so the stream is seeded
    // here and a test does not depend on those that ran before it.
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        cUIP_Line_Graph::SetRandomSeed(153);
    }
    // The scene is emptied while the link is still set. The link is a member of the fixture, so
    // the global pointer to it must be cleared before the fixture ends, or it would dangle.
    void TearDown() override {
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        BPC_Error().ResetForTests();
    }
    static WB_Menu GraphMenu(const WB_MenuLineGraphBlock& block) {
        WB_Menu menu;
        menu.strings = {""};
        WB_MenuNode n;
        // Graph() finds the element by this same kind and item number, so the two must change
        // together.
        n.id = cID(K::PCLineGraph, 1).GetValue();
        n.x = 200;
        n.y = 100;
        n.width = 400;
        n.height = 130;
        // With no green in it, the series can be told from the grey grid by colour[2] == 0 alone.
        n.colours[0][2] = 0;  // corner 0 magenta: alpha, red, green 0, blue
        n.body = WB_BuildMenuLineGraphBlock(WB_MenuFrameBlock{}, block);
        menu.nodes.push_back(n);
        return menu;
    }
    // Builds the menu in memory, loads it and looks the element up again. Null means a refused
    // load or an element not found, so callers assert first. A test that loads a second graph
    // resets the scene before it and takes the new pointer.
    cUIP_Line_Graph* Graph(const WB_MenuLineGraphBlock& block) {
        const std::vector<uint8_t> image = WB_BuildMenuFile(GraphMenu(block));
        if (scene.LoadMenuImage(image.data(), image.size(), "graphs.mnb") == 0) return nullptr;
        auto* graph = dynamic_cast<cUIP_Line_Graph*>(scene.FindElementByID(cID(K::PCLineGraph, 1)));
        if (graph != nullptr) graph->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        return graph;
    }
    // Puts the items in the graph's own integer store. Resize makes room without adding to the
    // count, since the graph later counts just the added items. The flag cleared at the end
    // matters: while EF_NEEDS_REFRESH is set, Tick draws no series.
    static void Fill(cUIP_Line_Graph& graph, const std::vector<int32_t>& items, int32_t cursor = -1) {
        cNDS_Store& store = *graph.GetStore();
        store.Create_Store(cUIP_Line_Graph::INT_STORE);
        cBPC_Filter<int32_t>* list = store.Get_INT_List();
        list->Clear();
        list->Resize(static_cast<int32_t>(items.size()));
        for (int32_t v : items) list->Add(v);
        list->SetPosition(cursor);
        // As a primer's fill leaves it: nothing more on its way.
        graph.SetElementFlags(graph.GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
    }
    // Ticks one frame on an emptied recorder. The result is a copy, so a test can keep one frame's
    // lines while it draws the next.
    std::vector<DrawnLine> Drawn(cUIP_Line_Graph& graph) {
        gl.lines.clear();
        graph.Tick(0);
        return gl.lines;
    }

    // Members are destroyed in reverse order, so the scene goes first, while the systems, the link
    // and the recorder it was used with still exist.
    cBPC_TypeID_System types;
    LineRecorder gl;
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
};

// Uses EXPECT, not ASSERT, so that a wrong line reports its four coordinates together and the test
// goes on to the next line.
void ExpectLine(const DrawnLine& l, float x0, float y0, float x1, float y1, const char* what) {
    EXPECT_FLOAT_EQ(l.x0, x0) << what;
    EXPECT_FLOAT_EQ(l.y0, y0) << what;
    EXPECT_FLOAT_EQ(l.x1, x1) << what;
    EXPECT_FLOAT_EQ(l.y1, y1) << what;
}
}  // namespace

// The default record draws a grid and no series. The box is 130 high and the spacing 20, so 6
// lines fit, and the two axes make 8.
TEST_F(LineGraphs, TheGridRunsFromTheBottomUpWithItsAxes) {
    cUIP_Line_Graph* graph = Graph(WB_MenuLineGraphBlock{});
    ASSERT_NE(graph, nullptr);
    const std::vector<DrawnLine> lines = Drawn(*graph);
    ASSERT_EQ(lines.size(), 8u);
    // The lines climb from the bottom at 165: k = 1 gives y = 145 and k = 6 gives 45. A seventh
    // would be at 25, above the top edge at 35.
    for (int k = 1; k <= 6; ++k) ExpectLine(lines[k - 1], 0, 165.0f - 20.0f * k, 400, 165.0f - 20.0f * k, "grid line");
    ExpectLine(lines[6], 0, 165, 400, 165, "x axis");
    ExpectLine(lines[7], 0, 165, 0, 35, "y axis");
    EXPECT_EQ(lines[0].colour[1], 200) << "the palette's light grey";

    // Either a clear bit 0 or a spacing of 0 or less switches the grid off, and the axes go with
    // it.
    const struct {
        const char* what;
        uint32_t flags;
        int32_t spacing;
    } none[] = {{"bit 0 clear", 0, 20}, {"spacing 0", 1, 0}, {"spacing below 0", 1, -3}};
    for (const auto& c : none) {
        WB_MenuLineGraphBlock block;
        block.flags = c.flags;
        block.grid_spacing = c.spacing;
        block.draw_mode = cUIP_Line_Graph::MODE_SERIES;
        scene.Reset();
        cUIP_Line_Graph* g = Graph(block);
        ASSERT_NE(g, nullptr) << c.what;
        // Two items make one segment, so a second line in the frame could come only from the grid
        // or the axes.
        Fill(*g, {10, 20});
        const std::vector<DrawnLine> drawn = Drawn(*g);
        ASSERT_EQ(drawn.size(), 1u) << c.what << ": only the series";
        EXPECT_EQ(drawn[0].colour[2], 0) << c.what;
    }
}

// Points of the main pass (no grid, no shadow) by the items, the scaling and the list's cursor.
TEST_F(LineGraphs, PointsFollowTheItemsTheScaleAndTheCursor) {
    // A value v lands at y = 165 - v * 130 / max, so 30 of 100 is 39 up, at 126. An item of 0 is
    // put at 166, one below the axis, even when the largest value is 0. The points share the width
    // by n - 1 steps: three items are 200 apart. A cursor of 11 sets n to 11, so four items stand
    // 40 apart and end at 120. Cursors of 0 and 1, which would leave no step to divide by, fall
    // back to the item count.
    const struct {
        const char* what;
        uint32_t flags;
        std::vector<int32_t> items;
        int32_t cursor;
        std::vector<cUIP_Line_Graph::Point> points;
        int32_t max_value;
    } cases[] = {
        {"one item: the pen only", 0, {30}, -1, {{0, 165 - 39}}, 100},
        {"an item of 0 below the axis", 0, {0, 100}, -1, {{0, 166}, {400, 35}}, 100},
        {"auto-scale to the largest", 2, {10, 50, 25}, -1, {{0, 139}, {200, 35}, {400, 100}}, 50},
        {"auto-scale over zeros", 2, {0, 0}, -1, {{0, 166}, {400, 166}}, 0},
        {"cursor 11: eleven places", 0, {0, 0, 0, 0}, 11, {{0, 166}, {40, 166}, {80, 166}, {120, 166}}, 100},
        {"cursor 1 is not set", 0, {0, 0, 0}, 1, {{0, 166}, {200, 166}, {400, 166}}, 100},
        {"cursor 0 is not set", 0, {0, 0, 0}, 0, {{0, 166}, {200, 166}, {400, 166}}, 100},
    };
    for (const auto& c : cases) {
        WB_MenuLineGraphBlock block;
        block.flags = c.flags;
        block.draw_mode = cUIP_Line_Graph::MODE_SERIES;
        scene.Reset();
        cUIP_Line_Graph* graph = Graph(block);
        ASSERT_NE(graph, nullptr);
        Fill(*graph, c.items, c.cursor);
        const std::vector<DrawnLine> lines = Drawn(*graph);
        // n points are joined by n - 1 lines, so a single item draws nothing but still leaves its
        // point to check.
        EXPECT_EQ(lines.size(), c.points.size() - 1) << c.what;
        EXPECT_EQ(graph->GetPointCount(), static_cast<int32_t>(c.items.size())) << c.what;
        EXPECT_EQ(graph->GetMaxValue(), c.max_value) << c.what;
        for (size_t i = 0; i < c.points.size(); ++i) {
            // The points are read through the class, not through this graph, so they have to be
            // checked before another graph draws.
            EXPECT_FLOAT_EQ(cUIP_Line_Graph::GetPoints()[i].x, c.points[i].x) << c.what << " point " << i;
            EXPECT_FLOAT_EQ(cUIP_Line_Graph::GetPoints()[i].y, c.points[i].y) << c.what << " point " << i;
        }
        for (size_t i = 0; i < lines.size(); ++i)
            ExpectLine(lines[i], c.points[i].x, c.points[i].y, c.points[i + 1].x, c.points[i + 1].y, c.what);
    }
}

// Flag 4 asks for the shadow and leaves bit 0 clear, so no grid lines come before the series.
TEST_F(LineGraphs, TheShadowComesFirstOffsetAndTheMarkersFollowTheMainLine) {
    WB_MenuLineGraphBlock block;
    block.flags = 4;
    block.draw_mode = cUIP_Line_Graph::MODE_SERIES;
    block.marker_kind = cUIP_Line_Graph::MARKER_SQUARE;
    block.marker_size = 2;
    block.marker_colour[2] = 0;
    cUIP_Line_Graph* graph = Graph(block);
    ASSERT_NE(graph, nullptr);
    Fill(*graph, {0, 100});
    const std::vector<DrawnLine> lines = Drawn(*graph);
    // One shadow line, one main line and four sides for each of two squares: 10 lines, which makes
    // index 9 the last side.
    ASSERT_EQ(lines.size(), 1u + 1 + 2 * 4);
    // The shadow is the main line moved 4 right and 4 up: (0, 166) becomes (4, 162) and (400, 35)
    // becomes (404, 31).
    ExpectLine(lines[0], 4, 162, 404, 31, "the shadow");
    EXPECT_EQ(lines[0].colour[1] + lines[0].colour[2] + lines[0].colour[3], 0) << "black";
    ExpectLine(lines[1], 0, 166, 400, 35, "the main line");
    EXPECT_EQ(lines[1].colour[2], 0) << "corner 0's colour";
    EXPECT_EQ(lines[1].colour[1], 255);
    // A square 6 wide around each main point.
    ExpectLine(lines[2], -3, 163, 3, 163, "the first marker's top");
    ExpectLine(lines[9], 403, 32, 403, 38, "the second marker's right side");
    EXPECT_EQ(lines[2].colour[2], 0) << "the marker colour";

    graph->SetMarkerKind(cUIP_Line_Graph::MARKER_CROSS);
    const std::vector<DrawnLine> crosses = Drawn(*graph);
    // A cross takes two strokes where a square takes four, so two markers add 4 lines to the
    // shadow and the main line.
    ASSERT_EQ(crosses.size(), 2u + 2 * 2);
    ExpectLine(crosses[2], -3, 163, 3, 169, "a cross");

    // Grid only: no series, the count still taken.
    graph->SetDrawMode(cUIP_Line_Graph::MODE_GRID_ONLY);
    Fill(*graph, {1, 2, 3});
    EXPECT_TRUE(Drawn(*graph).empty());
    EXPECT_EQ(graph->GetPointCount(), 3);
    EXPECT_TRUE(gl.lines.empty());
    // A mode outside the known ones draws no series either.
    graph->SetDrawMode(7);
    EXPECT_TRUE(Drawn(*graph).empty());
    // The recorder is cleared by hand because Drawn() would tick with 0, and a negative tick is
    // what is tested. Series mode is set first, so the missing lines are due to the tick and not
    // to the mode.
    gl.lines.clear();
    graph->SetDrawMode(cUIP_Line_Graph::MODE_SERIES);
    EXPECT_EQ(graph->Tick(-1), 1);
    EXPECT_TRUE(gl.lines.empty()) << "no frame";
}

TEST_F(LineGraphs, ALongSeriesDrawsItsFirstFiveHundredPointsAndMarkersStopAt151) {
    WB_MenuLineGraphBlock block;
    block.flags = 0;
    block.draw_mode = cUIP_Line_Graph::MODE_SERIES;
    block.marker_kind = cUIP_Line_Graph::MARKER_CROSS;
    cUIP_Line_Graph* graph = Graph(block);
    ASSERT_NE(graph, nullptr);
    // The drawing is capped but the count is not: 600 items give 500 points and so 499 lines, plus
    // 151 crosses of two strokes, 801 in all, while GetPointCount() still says 600.
    Fill(*graph, std::vector<int32_t>(600, 50));
    const std::vector<DrawnLine> lines = Drawn(*graph);
    EXPECT_EQ(lines.size(), 499u + 151 * 2);
    EXPECT_EQ(graph->GetPointCount(), 600);
}

TEST_F(LineGraphs, NoSeriesFromAnotherStoreNoItemsOrAPendingPrime) {
    WB_MenuLineGraphBlock block;
    block.flags = 0;
    block.draw_mode = cUIP_Line_Graph::MODE_SERIES;
    cUIP_Line_Graph* graph = Graph(block);
    ASSERT_NE(graph, nullptr);
    Fill(*graph, {});
    EXPECT_TRUE(Drawn(*graph).empty()) << "no items";
    Fill(*graph, {1, 2});
    // The flag is set over items that could be drawn, then cleared again, and the line comes back:
    // the flag alone held the series, and the items were kept.
    graph->SetElementFlags(graph->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_TRUE(Drawn(*graph).empty()) << "new data on its way";
    graph->SetElementFlags(graph->GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_EQ(Drawn(*graph).size(), 1u);
    // With a store of another kind the graph has no integer list to read, so it draws nothing and
    // its refresh reports 0.
    graph->GetStore()->Create_Store(1);
    EXPECT_TRUE(Drawn(*graph).empty()) << "another kind";
    EXPECT_EQ(graph->RefreshNDS(), 0);
}

TEST_F(LineGraphs, AutoScaleRefreshTakesTheLargestAndMarksTheData) {
    WB_MenuLineGraphBlock block;
    block.flags = 2;
    cUIP_Line_Graph* graph = Graph(block);
    ASSERT_NE(graph, nullptr);
    Fill(*graph, {7, 12, 3});
    // No frame is drawn before the check: the refresh itself finds the largest item, 12, and marks
    // the element as primed.
    EXPECT_EQ(graph->RefreshNDS(), 1);
    EXPECT_EQ(graph->GetMaxValue(), 12);
    EXPECT_NE(graph->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
}

TEST_F(LineGraphs, ResetGivesTheDemonstrationSeriesFromItsOwnStream) {
    // Building a graph draws numbers from the shared stream and moves it on, so the seed is set
    // again before the second graph. Without that the two series would not be expected to match.
    cUIP_Line_Graph::SetRandomSeed(99);
    cUIP_Line_Graph first;
    cUIP_Line_Graph::SetRandomSeed(99);
    cUIP_Line_Graph second;
    const cBPC_Filter<int32_t>* a = first.GetStore()->Get_INT_List();
    const cBPC_Filter<int32_t>* b = second.GetStore()->Get_INT_List();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetCount(), first.GetPointCount());
    EXPECT_LE(a->GetCount(), 24);
    ASSERT_EQ(a->GetCount(), b->GetCount());
    for (int32_t i = 0; i < a->GetCount(); ++i) {
        EXPECT_EQ(a->GetItems()[i], b->GetItems()[i]);
        EXPECT_GE(a->GetItems()[i], 0);
        EXPECT_LE(a->GetItems()[i], 99);
    }
    EXPECT_EQ(first.GetDrawMode(), cUIP_Line_Graph::MODE_GRID_ONLY);
    // The low four bits are 5: bit 0 for the grid and bit 2 for the shadow, with auto-scale, bit
    // 1, off.
    EXPECT_EQ(first.GetGraphFlags() & 0xFu, 5u);
    EXPECT_EQ(first.GetWidth(), 400.0f);
    EXPECT_EQ(first.GetHeight(), 130.0f);

    // The draw mode starts as grid only, so a clone that merely reset itself, without copying,
    // would be caught.
    first.SetDrawMode(cUIP_Line_Graph::MODE_SERIES);
    first.SetGridSpacing(7);
    first.SetMaxValue(42);
    std::unique_ptr<cUI_Base> copy(first.Clone());
    auto* c = dynamic_cast<cUIP_Line_Graph*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDrawMode(), cUIP_Line_Graph::MODE_SERIES);
    EXPECT_EQ(c->GetGridSpacing(), 7);
    EXPECT_EQ(c->GetMaxValue(), 42);
}

TEST_F(LineGraphs, SeededMutationsLoadWellFormedOrRefuse) {
    WB_MenuLineGraphBlock block;
    block.draw_mode = cUIP_Line_Graph::MODE_SERIES;
    block.marker_kind = cUIP_Line_Graph::MARKER_SQUARE;
    const std::vector<uint8_t> good = WB_BuildMenuFile(GraphMenu(block));
    // A fixed seed gives the same sequence of damaged images on each run, so a failing round can
    // be repeated.
    std::mt19937 random(119);
    int loaded = 0;
    for (int round = 0; round < 1000; ++round) {
        std::vector<uint8_t> bad = good;
        UI_MutateMenuImage(bad, random);
        BPC_Error().ResetForTests();
        scene.Reset();
        if (scene.LoadMenuImage(bad.data(), bad.size(), "graphs.mnb") == 0) {
            // A refused image must leave nothing half loaded behind in the scene.
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* graph = dynamic_cast<cUIP_Line_Graph*>(e);
            // The cast also gives null for a null entry and for an element whose kind the damage
            // has changed, and both are passed over.
            if (graph == nullptr) continue;
            gl.lines.clear();
            graph->Tick(0);
        }
    }
    // If every image were refused, the drawing above would not run at all and the test would prove
    // little.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
