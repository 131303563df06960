/** @file MatchScreenRun.h The set-up that the match screen's display test and its benchmark share: the screen's
 * callbacks, flags, input word and match options over the menu harness; the sample world's game played day by day
 * to the user's first match, a line-up that cannot play picked anew (as the user does on the flow's way through the
 * tactics screen), the engine set up for its fixture as the flow's question does and the menu "match" opened and
 * drawn over it. Include it last: it brings in X11's headers. */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FR_Screen_Match.h"
#include "FR_Screens.h"
#include "KT_Prefs.h"
#include "KT_SeasonRun.h"
#include "cBPC_Error.h"
#include "cKTME_Control.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Fix.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cUI_Scene.h"
#include "kt_core.h"

// Last: it brings in X11's headers.
#include "MenuHarness.h"

namespace match_screen_run {

// The match options a run plays with; the game's own are put back afterwards.
struct Match_Run_Options {
    int32_t speed = 1;
    int32_t event_popups = 1;
    int32_t staff_alerts = 1;
};

class Match_Run {
public:
    explicit Match_Run(const Match_Run_Options& options) {
        KT_Option_Match_Speed = options.speed;
        KT_Option_Event_Popups = options.event_popups;
        KT_Option_Staff_Alerts = options.staff_alerts;
    }
    ~Match_Run() {
        FR_Frame_Input_Code = nullptr;
        Match_Screen_InitGlobals();
        Match_Screen_State = cMatch_Screen_State();
        KT_Option_Match_Speed = 1;
        KT_Option_Event_Popups = 1;
        KT_Option_Staff_Alerts = 1;
        UI_ClearScreenCallbacks();
    }
    Match_Run(const Match_Run&) = delete;
    Match_Run& operator=(const Match_Run&) = delete;

    // The harness and the screen's callbacks; false with `failed` said when they did not start.
    bool Start() {
        BPC_Error().ResetForTests();
        if (!harness.Start(KT_DATA_FOLDER, false)) {
            failed = "the harness did not start: " + harness.failed;
            return false;
        }
        harness.UI().GetClock().SetAveraging(false);
        UI_ClearScreenCallbacks();
        if (!FR_Register_Screen_Callbacks()) {
            failed = "the screens' callbacks were not registered";
            return false;
        }
        Match_Screen_InitGlobals();
        Match_Screen_State = cMatch_Screen_State();
        FR_Frame_Input_Code = &input;
        return true;
    }

    // Days of the sample world's game played until the user's first match; there the engine is set up for the
    // fixture, the match menu opened with two frames drawn and `on_match` run over it; the screen is left after it.
    // False with `failed` said when the match did not come or did not open.
    bool Play_To_Match(const std::function<void(cKT_Fix&, cKTME_Control&, cUI_Scene&)>& on_match) {
        failed = "the user's first match did not come";
        auto engine = std::make_unique<cKTME_Game_Engine>();
        season_test::Game game;
        game.steps = KTME_Game_Steps();
        if (game.Start(7) != BPC_ERR_OK || game.Take_Home_Club().GetItemIndex() == 0) {
            failed = "the game did not start";
            return false;
        }
        bool came = false;
        game.play_user_match = [&](cKT_Fix* fixture) {
            came = true;
            cKTME_Control& control = engine->control;
            // The flow's line-up check sends a line-up that cannot play to the tactics screen first; the user's pick
            // there stands in for it here.
            cKT_User* user = KT_Current_User();
            const cKT_Tactic* tactic = user != nullptr ? user->Get_Tactic() : nullptr;
            if (tactic != nullptr && tactic->Check_Availability(user->Get_Club_ID(nullptr), fixture->Get_Definition_ID()) != 1)
                user->Apply_Tactic();
            if (!control.Setup_Match(fixture) || !harness.Enter("match")) {
                failed = "the match did not open";
                return false;
            }
            cUI_Scene& scene = *harness.Scene();
            scene.SetFlowNode(harness.flow.active);
            harness.Frames(2);
            if (Match_Screen_Get_Context().scene != &scene) {
                failed = "the handler did not set the screen up";
                return false;
            }
            failed.clear();
            on_match(*fixture, control, scene);
            if (Match_Screen_Get_Context().scene == &scene) Match_Screen(scene.GetElements().front(), 2);
            return false;  // one match is enough
        };
        for (int day = 0; day < 80 && !came; ++day)
            if (!game.Play_Day()) break;
        return failed.empty();
    }

    menu_harness::Harness harness;
    int32_t input = 0;
    std::string failed;
};

}  // namespace match_screen_run
