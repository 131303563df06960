/** @file FR_Screen_ClubSelection_intro_display_test.cpp The built world's club-selection menu attaches the map's and
 * the flag's animations on entry, before the screen sets up: the screen takes the camera's first pose and then flies
 * the camera itself, and the flag comes to rest. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FR_Screen_ClubSelection.h"
#include "FR_Screens.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_ViewPort.h"
#include "cZE_Animation.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

// What the map and the flag held when the screen was set up.
struct IntroSeen {
    int32_t setups = 0;
    bool camera_driven = false;
    bool flag_animated = false;
    bool map_animated = false;
};
IntroSeen g_intro_seen;

cUI_ViewPort* IntroView(cUI_Base* element, const char* name) {
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    return scene != nullptr ? dynamic_cast<cUI_ViewPort*>(scene->FindElementByName(name)) : nullptr;
}

int32_t IntroWatchingScreen(cUI_Base* element, int32_t kind) {
    if (kind == 0) {
        ++g_intro_seen.setups;
        cUI_ViewPort* map = IntroView(element, "VP_Countries");
        cUI_ViewPort* flag = IntroView(element, "VP_Flag");
        cZE_Scene* map_scene = map != nullptr ? map->Get3DScene() : nullptr;
        cZE_Node* camera = map_scene != nullptr ? map_scene->FindNode("Camera01-node") : nullptr;
        g_intro_seen.camera_driven = camera != nullptr && camera->GetDriver() != nullptr;
        g_intro_seen.map_animated = map != nullptr && map->GetAnimation() != nullptr;
        g_intro_seen.flag_animated = flag != nullptr && flag->GetAnimation() != nullptr;
    }
    return ClubSelection_Screen(element, kind);
}

float IntroDistance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(ClubSelectionDisplay, EntryAttachesTheIntroBeforeSetUpAndTheCameraThenFliesFreely) {
    BPC_Error().ResetForTests();
    g_intro_seen = IntroSeen();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    ASSERT_TRUE(UI_RegisterScreenCallback("ClubSelection", IntroWatchingScreen));
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_Menu* menu = FR_DisplayOpenMenu(flow, "club_selection");
        ASSERT_NE(menu, nullptr) << "the flow's club selection";
        FR_DisplayFrame(harness.UI(), flow, true);
        ASSERT_EQ(g_intro_seen.setups, 1);
        EXPECT_TRUE(g_intro_seen.map_animated) << "the map's animation was attached before set-up";
        EXPECT_TRUE(g_intro_seen.camera_driven) << "so set-up found the camera animated";
        EXPECT_TRUE(g_intro_seen.flag_animated) << "the flag's animation was attached before set-up";
        const ClubSelection_State& s = ClubSelection();
        ASSERT_NE(s.camera_node, nullptr);
        EXPECT_EQ(s.camera_node->GetDriver(), nullptr) << "set-up took the camera off the animation";
        cUI_ViewPort* flag = IntroView(s.country_list, "VP_Flag");
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->GetAnimation(), nullptr) << "the flag rests";

        // The camera, placed on its first pose, closes on the focused country from frame to frame, also across the
        // frame in which the map lets its finished animation go.
        cUI_Scene* scene = menu->GetScene();
        ASSERT_NE(scene, nullptr);
        cUI_Base* country = scene->FindElementByName("SEL_Country");
        ASSERT_NE(country, nullptr);
        country->SetLinkedField(cID(1, ClubSelection_Country_Indexes[2]));
        harness.UI().SetFocusedElement(country);
        const float* at = s.camera_node->GetLocalMatrix().m + 12;
        float before = -1.0f;
        for (int32_t i = 0; i < 8; ++i) {
            FR_DisplayFrame(harness.UI(), flow, true);
            ASSERT_EQ(s.target_node, s.country_nodes[2]);
            const float now = IntroDistance(at, s.target_point);
            if (before >= 0.0f) {
                EXPECT_LT(now, before) << "frame " << i;
            }
            before = now;
            EXPECT_EQ(s.camera_node->GetDriver(), nullptr) << "frame " << i;
        }
        EXPECT_EQ(s.countries_viewport->GetAnimation(), nullptr) << "the map let its finished animation go";
        harness.UI().SetFocusedElement(nullptr);
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    UI_ClearScreenCallbacks();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
