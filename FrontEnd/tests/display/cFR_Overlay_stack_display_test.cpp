/** @file cFR_Overlay_stack_display_test.cpp The menus' pictures as the menu stack draws them in a real window: the
 * title menu frozen and blurred under a dialog or while the hub is open, kept live where the rules say so, and
 * turning over the stack's backdrop. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_Overlay.h"
#include "cFR_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_GL.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsLight(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

// How far apart neighbouring pixels are over a region: the mean of the largest channel step to the right.
double Roughness(const Picture& p, const Rect& r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb a = p.At(x, y), b = p.At(x + 1, y);
            sum += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return sum / (static_cast<double>(r.w) * r.h);
}

// The game's frame as far as the menus go: the stack's backdrop first while a menu turns, then the stack.
void StackFrame(cUI_System& ui, cFR_Flow& flow) {
    cFR_System& stack = flow.Get_System();
    if (!stack.Is_Transition_Running() || stack.Get_Overlay().texture == nullptr) {
        FR_DisplayFrame(ui, flow, true);
        return;
    }
    ZE_AdvanceEngineTime();
    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    stack.Update();
    if (cUI_Scene* scene = ui.GetCurrentScene()) {
        int32_t advanced = 0;
        ui.GetClock().Update(scene, &advanced);
    }
    cZE_System::Get()->GetShaderManager().Begin2D(true);
    stack.Get_Overlay().Draw();
    cZE_System::Get()->GetShaderManager().Begin2D(false);
    stack.Draw();
    cZE_System::Get()->GetInterface().CheckMatrixStacks();
    glFinish();
}

// The world's flow with its title menu open and settled.
class OverlayStackDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
        harness.UI().GetClock().SetAveraging(false);
        flow = std::make_unique<cFR_Flow>();
        flow->Install(harness.UI());
        ASSERT_EQ(flow->Load_Project(), 1);
        title = dynamic_cast<cFR_Menu*>(flow->Get_System().Get(0));
        ASSERT_NE(title, nullptr);
        for (int frame = 0; frame < 6; ++frame) StackFrame(harness.UI(), *flow);
        ASSERT_NE(title->GetScene(), nullptr);
        for (const char* element : {"NewGame", "LoadGame"}) {
            entries.push_back(description.Of("frontend_title", element));
            ASSERT_GT(entries.back().w, 0) << element;
        }
    }
    void TearDown() override {
        if (flow != nullptr) flow->Clear();
        harness.UI().SetCurrentScene(nullptr);
        flow.reset();
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) StackFrame(harness.UI(), *flow);
    }
    // The title's entries: their glyphs and how rough they are.
    int Glyphs(const Picture& p) const {
        int n = 0;
        for (const Rect& r : entries) n += p.Count(r, IsLight);
        return n;
    }
    double Rough(const Picture& p) const {
        double sum = 0;
        for (const Rect& r : entries) sum += Roughness(p, r);
        return sum;
    }
    // The title menu's blur as its node file gives it, and a node of the flow showing another menu file.
    void AllowBlur(bool allow) {
        title->Set_Allow_Blur(allow ? 1 : 0);
        title->Get_Overlay().mode = allow ? cFR_Overlay::MODE_BLUR : cFR_Overlay::MODE_PLAIN;
    }
    cFR_Menu* Node(uint16_t number, const char* file) {
        auto* node = dynamic_cast<cFR_Menu*>(flow->Create_Node(UILIB_TYPEID::FlowBox));
        if (node == nullptr) return nullptr;
        node->Set_ID(cID(UILIB_TYPEID::FlowBox, number));
        node->Set_File_Name(file);
        node->Set_Return(1);
        return node;
    }
    // A dialog opened from the title's first entry; the title as it shows before and under it.
    void DialogOver(bool allow) {
        AllowBlur(allow);
        Frames(2);
        const Picture sharp;
        cFR_Menu* dialog = Node(9001, "corebusy");
        ASSERT_NE(dialog, nullptr);
        dialog->Set_Dialog(1);
        cUI_Base* source = title->GetScene()->FindElementByName("NewGame");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(flow->Get_System().Open_Menu(dialog, source, cID()), nullptr);
        Frames(4);
        const Picture under;
        EXPECT_EQ(title->Get_Overlay().Is_On(), allow) << "frozen";
        const Rect processing = description.Of("corebusy", "Processing");
        EXPECT_GT(under.Count(processing, IsLight), 30) << "the dialog drawn";
        if (allow) {
            EXPECT_LT(Rough(under), Rough(sharp) * 0.6) << "neighbouring pixels closer in colour";
            EXPECT_GT(Glyphs(sharp), 60);
            EXPECT_LT(Glyphs(under), Glyphs(sharp) / 2) << "the glyphs smeared";
        } else {
            EXPECT_NEAR(Glyphs(under), Glyphs(sharp), Glyphs(sharp) / 20) << "live and sharp";
            EXPECT_NEAR(Rough(under), Rough(sharp), Rough(sharp) * 0.1);
        }
    }

    Harness harness;
    std::unique_ptr<cFR_Flow> flow;
    cFR_Menu* title = nullptr;
    const MenuDescription description{KT_WORLD_FILE};
    std::vector<Rect> entries;
};

TEST_F(OverlayStackDisplay, ADialogFreezesAndBlursTheMenuBelowWhenItAllowsBlur) { DialogOver(true); }

TEST_F(OverlayStackDisplay, ADialogLeavesTheMenuBelowLiveWhenItDisallowsBlur) { DialogOver(false); }

// Every menu but the one of index 244 stands still, blurred, while the hub is open; the title takes either index.
TEST_F(OverlayStackDisplay, WhileTheHubIsOpenEveryMenuButTheOneOfIndex244IsFrozen) {
    int32_t hub = 0;
    flow->Get_System().Set_Hub_Open_Word(&hub);
    const Picture sharp;
    for (const uint16_t index : {uint16_t{100}, uint16_t{244}}) {
        SCOPED_TRACE(index);
        title->Set_ID(cID(title->Get_ID().GetTypeIndex(), index));
        title->Get_Overlay().Reset();
        hub = 1;
        Frames(3);
        const Picture during;
        const bool frozen = index != 244;
        EXPECT_EQ(title->Get_Overlay().Is_On(), frozen);
        if (frozen) {
            EXPECT_EQ(title->Get_Overlay().mode, cFR_Overlay::MODE_BLUR);
            EXPECT_LT(Rough(during), Rough(sharp) * 0.6) << "blurred";
        } else {
            EXPECT_NEAR(Glyphs(during), Glyphs(sharp), Glyphs(sharp) / 20) << "live and sharp";
        }
        // Closed again: the active menu's picture fades out and the menu is live once more.
        hub = 0;
        Frames(26);
        EXPECT_FALSE(title->Get_Overlay().Is_On());
        const Picture after;
        EXPECT_NEAR(Glyphs(after), Glyphs(sharp), Glyphs(sharp) / 20);
    }
    flow->Get_System().Set_Hub_Open_Word(nullptr);
}

// Half way through turning to face, the menu's picture stands at half its size, 320 pixels aside, with the stack's
// backdrop around it.
TEST_F(OverlayStackDisplay, AMenuTurningInShowsNarrowedOverTheBackdrop) {
    cFR_Overlay& backdrop = flow->Get_System().Get_Overlay();
    ASSERT_NE(backdrop.texture, nullptr) << "the backdrop texture among the resources";
    // The backdrop alone.
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    cZE_System::Get()->GetShaderManager().Begin2D(true);
    backdrop.Draw();
    glFinish();
    const Picture alone;

    cFR_Overlay& turning = title->Get_Overlay();
    turning.Start_Flip_In();
    ASSERT_TRUE(flow->Get_System().Is_Transition_Running());
    for (int frame = 0; frame < 100 && turning.flip_angle > 90.0f; ++frame) Frames(1);
    ASSERT_LE(turning.flip_angle, 90.0f);
    ASSERT_GT(turning.flip_angle, 60.0f) << "still turning";
    const Picture mid;
    // Where the quad stands now: its scale and offset from the turn's angle.
    const int w = static_cast<int>(turning.scale_x * kWidth), h = static_cast<int>(turning.scale_y * kHeight);
    const int left = static_cast<int>(turning.x_offset) - w / 2 + kWidth / 2;
    const int top = kHeight / 2 - h / 2;
    EXPECT_GE(turning.x_offset, 270.0f);
    EXPECT_LT(w, kWidth * 3 / 4);
    const Rect outside{8, 8, left - 24, kHeight - 16};
    ASSERT_GT(outside.w, 100);
    EXPECT_EQ(mid.Differences(alone, outside, 4), 0) << "the backdrop beside the turning menu";
    EXPECT_GT(alone.Count(outside, [](const Rgb& p) { return p.r + p.g + p.b > 30; }), outside.w * outside.h / 2)
        << "the backdrop is a picture, not black";
    const Rect inside{left + 8, top + 8, w - 16, h - 16};
    EXPECT_GT(mid.Differences(alone, inside, 4), inside.w * inside.h / 2) << "the menu's picture over it";
    EXPECT_LT(Glyphs(mid), 10) << "nothing at the entries' full-size places";
    // The turn ends with the menu facing, live and at full size.
    Frames(20);
    EXPECT_EQ(turning.flip_state, cFR_Overlay::FLIP_NONE);
    EXPECT_TRUE(title->Is_Active());
    EXPECT_FALSE(flow->Get_System().Is_Transition_Running());
    const Picture arrived;
    EXPECT_GT(Glyphs(arrived), 60);
}

}  // namespace KT_UNITY_FILE
}  // namespace
