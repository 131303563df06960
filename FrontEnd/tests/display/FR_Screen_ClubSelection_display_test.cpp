/** @file FR_Screen_ClubSelection_display_test.cpp The club-selection menu of the built world on the menu stack: the
 * shown competition's markers drawn in their clubs' colours, and the camera flying to the chosen club. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FR_Screen_ClubSelection.h"
#include "FR_Screens.h"
#include "KT_Kit_Colours.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cWB_Description.h"
#include "cZE_Node.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

constexpr uint16_t kClubType = 0x0C0B;
constexpr uint16_t kLeagueType = 0x0C0C;

// The world's clubs with the test's kit words: every club of the shown league wears the palette's reddest colour.
class WorldClubs : public cFR_ClubSelection_Clubs {
public:
    struct Club {
        uint32_t kit;
        cID league;
    };
    std::vector<Club> by_index;  // by item index
    int32_t Count() const override { return static_cast<int32_t>(by_index.size()) - 1; }
    bool Get(int32_t index, cID& id, uint32_t& kit_word, cID& league) const override {
        if (index <= 0 || index >= static_cast<int32_t>(by_index.size()) || by_index[index].league == cID()) return false;
        id = cID(kClubType, static_cast<uint16_t>(index));
        kit_word = by_index[index].kit;
        league = by_index[index].league;
        return true;
    }
};

uint32_t Reddest() {
    uint32_t best = 0;
    int32_t margin = -1000;
    for (uint32_t id = 0; id < KT_KIT_COLOUR_COUNT; ++id) {
        uint8_t c[4];
        if (Get_Kit_Colours(id, &c[0], &c[1], &c[2], &c[3]) == 0) continue;
        const int32_t m = c[0] - std::max(c[1], c[2]);
        if (m > margin) margin = m, best = id;
    }
    return best;
}

bool IsMarkerRed(const Rgb& p) { return p.r > 90 && p.r > p.g + 50 && p.r > p.b + 50; }

void Frame(cUI_System& ui, cFR_Flow& flow) { FR_DisplayFrame(ui, flow, true); }

float Distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(ClubSelectionDisplay, TheShownCompetitionsMarkersShowInTheirColoursAndTheCameraFliesToTheChosenClub) {
    BPC_Error().ResetForTests();
    // The description the pictures' places come from, read once a process.
    const WB_World& world = MenuDescription(KT_WORLD_FILE).world;
    WorldClubs clubs;
    const uint32_t red = Reddest();
    uint32_t league = 0;
    uint32_t chosen = 0;
    for (const WB_Club& c : world.clubs) {
        if (clubs.by_index.size() <= c.index) clubs.by_index.resize(c.index + 1, {0, cID()});
        // The first main-country league's clubs wear red; the others a dark blue that is no red.
        if (league == 0 && c.country == 29) league = c.league;
        clubs.by_index[c.index] = {c.league == league ? red : 1u, cID(kLeagueType, static_cast<uint16_t>(c.league))};
        if (chosen == 0 && c.league == league) chosen = c.index;
    }
    ASSERT_NE(league, 0u);
    ClubSelection_Set_Clubs(&clubs);

    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_Menu* menu = FR_DisplayOpenMenu(flow, "club_selection");
        ASSERT_NE(menu, nullptr) << "the flow's club selection";
        for (int32_t i = 0; i < 20; ++i) Frame(harness.UI(), flow);
        ASSERT_EQ(flow.Get_System().Get_Active_Menu(), menu);
        cUI_Scene* scene = menu->GetScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(ClubSelection().camera_node, nullptr) << "the screen was set up on entry";
        cUI_Base* comp = scene->FindElementByName("SEL_Comp");
        cUI_Base* club = scene->FindElementByName("SEL_Club");
        ASSERT_NE(comp, nullptr);
        ASSERT_NE(club, nullptr);

        const MenuDescription description(KT_WORLD_FILE);
        const Rect map = description.Of("club_selection", "VP_Countries");
        const Rect panel = description.Of("club_selection", "Panel");
        const Rect left{0, 0, panel.x, map.h};
        comp->SetLinkedField(cID());
        for (int32_t i = 0; i < 4; ++i) Frame(harness.UI(), flow);
        const int32_t hidden = Picture().Count(left, IsMarkerRed);
        comp->SetLinkedField(cID(kLeagueType, static_cast<uint16_t>(league)));
        for (int32_t i = 0; i < 4; ++i) Frame(harness.UI(), flow);
        const Picture picture;
        const int32_t shown = picture.Count(left, IsMarkerRed);
        if (const char* folder = std::getenv("KT_MENU_PICTURES")) picture.Save(std::string(folder) + "/club_selection.ppm");
        EXPECT_EQ(hidden, 0) << "no marker of a competition that is not shown";
        EXPECT_GT(shown, 20) << "the shown league's markers in their red";

        // Choosing a club of the league: the camera closes on its stand-off frame by frame.
        club->SetLinkedField(cID(kClubType, static_cast<uint16_t>(chosen)));
        harness.UI().SetFocusedElement(club);
        Frame(harness.UI(), flow);
        const ClubSelection_State& s = ClubSelection();
        ASSERT_EQ(s.target_node, s.markers[chosen]);
        const float* at = s.camera_node->GetLocalMatrix().m + 12;
        const float first = Distance(at, s.target_point);
        for (int32_t i = 0; i < 30; ++i) Frame(harness.UI(), flow);
        const float later = Distance(at, s.target_point);
        EXPECT_LT(later, first * 0.5f) << "the camera flew towards the club";
        EXPECT_NE(s.markers[chosen]->GetFlags() & CLUBSELECTION_NODE_SELECTED, 0u);
        harness.UI().SetFocusedElement(nullptr);
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    UI_ClearScreenCallbacks();
    ClubSelection_Set_Clubs(nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
