/** @file FR_Screen_Match_display_test.cpp The built match menu run by its screen over the sample world's first
 * match of the user: kicked off and stepped, the players of both kits and the ball drawn on the pitch, the
 * possession bars in the kit colours, and the goal pop-up once a goal is recorded. */
#include <gtest/gtest.h>

#include <cstdlib>

#include "KT_Kit_Colours.h"
#include "cKTME_Team.h"
#include "cUI_Base.h"
#include "cZE_Node.h"

// Last: they bring in X11's headers.
#include "MatchScreenRun.h"
#include "MenuPictures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;
using namespace match_screen_run;

constexpr int kFullScreenMargin = 4;

Rgb Kit(const cKT_Fix& fixture, int32_t side) {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Get_Kit_Colours(fixture.Get_Team_Kit_Colour(side), &r, &g, &b, &a);
    return Rgb{r, g, b};
}

auto Near(const Rgb& want, int tolerance) {
    return [want, tolerance](const Rgb& p) {
        return std::abs(p.r - want.r) < tolerance && std::abs(p.g - want.g) < tolerance && std::abs(p.b - want.b) < tolerance;
    };
}

Rect Box(cUI_Base* e) {
    const ZVec3f p = e->GetWorldPosition();
    const int w = static_cast<int>(e->GetScaledWidth()), h = static_cast<int>(e->GetScaledHeight());
    return Rect{static_cast<int>(p.x) - w / 2 + 1, static_cast<int>(p.y) - h / 2 + 1, w - 2, h - 2};
}

// Below the possession bars, the whole pitch.
const Rect kPitch{kFullScreenMargin, 60, kWidth - 2 * kFullScreenMargin, kHeight - 60 - kFullScreenMargin};

// The screen's nodes of a side taken off the pitch: hidden and unbound, so that the next frame draws without them.
void Take_Off(int32_t side) {
    for (Match_Screen_Player_Slot& slot : Match_Screen_Get_Context().slots[side]) {
        if (slot.body != nullptr) slot.body->SetFlag(cZE_Node::FLAG_VISIBLE, false);
        slot.body = nullptr;
    }
}

TEST(MatchDisplay, AKickedOffMatchDrawsBothKitsTheBallThePossessionBarsAndAGoalPopup) {
    Match_Run run(Match_Run_Options{2, 1, 0});
    ASSERT_TRUE(run.Start()) << run.failed;
    Harness& harness = run.harness;
    const bool opened = run.Play_To_Match([&](cKT_Fix& played, cKTME_Control& control, cUI_Scene& shown) {
        cKT_Fix* const fixture = &played;
        cUI_Scene* const scene = &shown;
        EXPECT_TRUE(scene->FindElementByName("MENU_ACTIONS")->IsActive()) << "the pre-match actions menu";
        // The play button kicks off; the engine runs with nothing holding it.
        Match_Screen_State.play_request = 1;
        harness.Frames(1);
        EXPECT_EQ(Match_Screen_State.started, 1);
        EXPECT_FALSE(scene->FindElementByName("MENU_ACTIONS")->IsActive());
        for (int frame = 0; frame < 24; ++frame) {
            harness.Frame();
            for (const char* popup : {"MENU_GOAL_SCORED", "MENU_YELLOW_CARD", "MENU_RED_CARD", "MENU_SUBSTITUTION"})
                scene->FindElementByName(popup)->SetActive(0);
        }
        EXPECT_GT(control.match_time, 0.0f) << "the engine stepped";

        const Rgb home = Kit(*fixture, 0), away = Kit(*fixture, 1);
        harness.Frame();
        const Picture all;
        // The bars take the kits' colours.
        EXPECT_GT(all.Count(Box(scene->FindElementByName("POSSESSION_HOME")), Near(home, 40)), 40) << "home bar";
        // Each side's bodies drawn: the kit's pixels on the pitch go when that side leaves it.
        const int home_with = all.Count(kPitch, Near(home, 60));
        const int away_with = all.Count(kPitch, Near(away, 60));
        cZE_Node* ball = Match_Screen_Get_Context().ball;
        EXPECT_NE(ball, nullptr);
        // The away kit here is the palette's near-black, which the bar draws faintly over the dark ground: its
        // drawing is seen by taking the bar away.
        cUI_Base* away_bar = scene->FindElementByName("POSSESSION_AWAY");
        away_bar->SetActive(0);
        Take_Off(0);
        harness.Frame();
        const Picture no_home;
        EXPECT_GT(all.Differences(no_home, Box(away_bar), 4), 40) << "away bar";
        away_bar->SetActive(1);
        EXPECT_GT(home_with - no_home.Count(kPitch, Near(home, 60)), 30) << "the home players";
        Take_Off(1);
        harness.Frame();
        const Picture no_players;
        EXPECT_GT(away_with - no_players.Count(kPitch, Near(away, 60)), 30) << "the away players";
        if (ball != nullptr) {
            ball->SetFlag(cZE_Node::FLAG_VISIBLE, false);
            Match_Screen_Get_Context().ball = nullptr;
            harness.Frame();
            const Picture no_ball;
            EXPECT_GT(no_players.Differences(no_ball, kPitch, 40), 0) << "the ball";
        }

        // A goal recorded: its pop-up shows with the minute.
        const cKTME_Player& scorer = control.Get_Team(0)->players[9];
        control.Write_Event(55, 23, scorer.player.GetItemIndex(), 0, false);
        harness.Frames(2);
        cUI_Base* goal = scene->FindElementByName("MENU_GOAL_SCORED");
        EXPECT_TRUE(goal->IsActive());
        const Picture popup;
        EXPECT_GT(popup.Count(Box(goal), Near(Rgb{250, 210, 40}, 60)), 1000) << "the goal pop-up";

        // Leaving books the fixture once and clears the engine.
        Match_Screen(scene->GetElements().front(), 2);
        EXPECT_EQ(control.fixture, nullptr);
        EXPECT_TRUE(fixture->Has_Been_Played());
    });
    EXPECT_TRUE(opened) << run.failed;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
