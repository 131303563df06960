/** @file cUIP_Line_Graph_display_test.cpp A line graph ticked by its scene and drawn through the GL interface. */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_Store.h"
#include "cUIP_Line_Graph.h"
#include "cUI_ElementKinds.h"
#include "cZE_Interface_GL.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include "UI_DisplayWindow.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// A graph 400 x 130 centred on (640, 360): left 440, right 840, axis at 425, top 295.
class LineGraphDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        UI_ClearElementKinds();
    }
    cUIP_Line_Graph* Load(const WB_MenuLineGraphBlock& block) {
        WB_MenuNode n = UI_ShownNode(cID(K::PCLineGraph, 1), 640, 360, 400, 130);
        const uint8_t green[4] = {255, 0, 255, 0};  // alpha, red, green, blue
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 4; ++c) n.colours[k][c] = green[c];
        n.body = WB_BuildMenuLineGraphBlock(WB_MenuFrameBlock{}, block);
        LoadNodes(scene, {n}, {});
        return dynamic_cast<cUIP_Line_Graph*>(scene.FindElementByID(cID(K::PCLineGraph, 1)));
    }
    static void Fill(cUIP_Line_Graph& graph, const std::vector<int32_t>& items) {
        cNDS_Store& store = *graph.GetStore();
        store.Create_Store(cUIP_Line_Graph::INT_STORE);
        cBPC_Filter<int32_t>* list = store.Get_INT_List();
        list->Clear();
        list->Resize(static_cast<int32_t>(items.size()));
        for (int32_t v : items) list->Add(v);
        graph.SetElementFlags(graph.GetElementFlags() & ~cUI_Base::EF_NEEDS_REFRESH);
    }
    void Frame() {
        ClearView();
        scene.Draw();
        glFinish();
    }
    // Whether the pixel or one of its neighbours above and below has this colour.
    static bool Near(int x, int y, const std::vector<int>& rgb) {
        for (int d = -1; d <= 1; ++d)
            if (Pixel(x, y + d) == rgb) return true;
        return false;
    }

    cBPC_TypeID_System types;
    cZE_Interface_GL engine_interface;
    zplane::SizedDisplay display{kWidth, kHeight};  // made after the interface's own, so the current one
};
}  // namespace

// 0, 50 and 100 of 100: from just under the axis at the left, through the middle, to the top at the right; the grid
// under it in its grey, and nothing drawn outside the graph.
TEST_F(LineGraphDisplay, TheSceneTicksTheGraphAndItsSeriesAndGridReachTheWindow) {
    WB_MenuLineGraphBlock block;
    block.flags = 1;  // grid and axes, no shadow, fixed scale
    block.draw_mode = 1;
    cUIP_Line_Graph* graph = Load(block);
    ASSERT_NE(graph, nullptr);
    Frame();  // the first frame sets the tree up
    Fill(*graph, {0, 50, 100});
    Frame();
    const std::vector<int> grey = Pixel(460, 405);
    EXPECT_NE(grey, kBlack) << "the lowest grid line, 20 above the axis";
    EXPECT_NE(grey, kGreen);
    EXPECT_EQ(Pixel(460, 405), Pixel(820, 305)) << "the top grid line in the same grey";
    struct Probe {
        int x, y;
        const char* what;
    };
    const Probe on_series[] = {
        {540, 393, "the first segment's middle: from (440, 426) to (640, 360)"},
        {640, 360, "the middle point"},
        {740, 328, "the second segment's middle: up to (840, 295)"},
        {835, 297, "near the top right"},
    };
    for (const Probe& p : on_series) EXPECT_TRUE(Near(p.x, p.y, kGreen)) << p.what;
    const Probe background[] = {
        {540, 340, "above the first segment"},
        {740, 380, "below the second segment, between grid lines"},
        {300, 360, "left of the graph"},
        {640, 600, "below the graph"},
        {960, 300, "right of the graph"},
    };
    for (const Probe& p : background) EXPECT_EQ(Pixel(p.x, p.y), kBlack) << p.what;

    // Switched off, it draws nothing on the next frame.
    graph->SetActive(0);
    Frame();
    EXPECT_FALSE(Near(640, 360, kGreen)) << "an element switched off is not ticked";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
