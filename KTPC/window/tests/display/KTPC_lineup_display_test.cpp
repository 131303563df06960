/** @file KTPC_lineup_display_test.cpp A match day whose line-up cannot play, as a new user meets it: the tactics screen
 * opens alone (nothing of the club selection left below it shows), the injured starter's row says so, "Go to the
 * match" with him still in the team brings a notice that says why and leads back, and once he is replaced the match
 * opens. */
#include <gtest/gtest.h>
#include <wx/event.h>

#include <string>

#include "KTPC_PlayedGame.h"
#include "KT_Prefs.h"
#include "cAPP_PC_Main.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cUIP_Field_Text.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ktpc_play::BoxOf;
using ktpc_play::PlayedGame;
using pixel_regions::Pixels;
using pixel_regions::Rect;
using pixel_regions::Rgb;

// The club selection's panel, right of the tactics screen's frames: a dark blue box over the green pitch.
constexpr Rect kClubSelectionPanel{1150, 80, 100, 480};

int BluePixels(const Pixels& picture, const Rect& box) {
    return picture.Count(box, [](const Rgb& c) { return c.b > c.g + 10; });
}

TEST(PlayLineUpNotice, AnInjuredStarterIsShownAndGoingToTheMatchSaysWhyUntilHeIsReplaced) {
    PlayedGame game("lineup-notice");
    game.Fresh_Folder("lineup-notice-user");
    ASSERT_TRUE(game.Start()) << game.failed;
    ktpc_play::NewGameAtFirstClub(game, "Kim Rowe", [&] {
        EXPECT_GT(BluePixels(game.Shot(), kClubSelectionPanel), 1000) << "the club selection's panel is where it is looked for";
    });
    ASSERT_FALSE(HasFatalFailure());
    KT_Preferences().instant_result = 0;
    ktpc_play::AdvanceCoreUntilFixtureIn(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(game.Frames(10));
    // The day's button, or a waiting message's first reply (a talk left by Escape), until "Match Day" shows.
    for (int step = 0; step < 12 && !ktpc_play::GroupShown(game, "Match_Day"); ++step) {
        ASSERT_TRUE(game.Frames(5));
        if (ktpc_play::GroupShown(game, "Next_Day")) {
            ASSERT_TRUE(game.Click("PCB_Next_Day"));
        } else if (const char* reply = ktpc_play::ShownReply(game); reply != nullptr) {
            ASSERT_TRUE(game.Click(reply));
        }
        ASSERT_TRUE(game.Frames(30));
        if (game.ActiveMenu() != "home") {
            ASSERT_TRUE(game.Key(WXK_ESCAPE));
        }
        ASSERT_TRUE(game.FramesUntil([&] { return game.ActiveMenu() == "home" && cAPP_PC_Main::GetCurrent()->hub_open == 0; }, 200))
            << "at " << game.ActiveMenu();
        ASSERT_TRUE(game.Frames(5));
    }
    ASSERT_TRUE(ktpc_play::GroupShown(game, "Match_Day"));

    const cKT_Tactic* tactic = KT_Current_User()->Get_Tactic();
    ASSERT_NE(tactic, nullptr);
    const cID injured = tactic->slots[0].player;
    cKT_Player* starter = cKT_Player::Resolve(injured);
    ASSERT_NE(starter, nullptr);
    cKT_Injury knock;
    knock.Create(1);
    starter->Set_Injury(knock);
    ASSERT_TRUE(starter->Is_Injured());

    ASSERT_TRUE(game.Click("PCB_Match_Day"));
    ASSERT_TRUE(game.ReachMenu("tactics", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(20));
    auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(game.Element("SS_LineUp_Drag"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(game.FramesUntil([&] { return sheet->GetStore() != nullptr && sheet->GetStore()->GetCount() > 11; }, 60));
    ASSERT_EQ(cID::FromValue(sheet->GetStore()->GetAt(0)), tactic->slots[0].player);
    auto* injury = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(2, 0));
    ASSERT_NE(injury, nullptr) << "the line-up's injury column";
    auto* fit = dynamic_cast<cUIP_Field_Text*>(sheet->GetCell(2, 1));
    ASSERT_NE(fit, nullptr);
    EXPECT_FALSE(injury->GetText().empty()) << "the injured starter's row names his injury";
    EXPECT_NE(injury->GetText(), fit->GetText()) << "and differs from a fit player's";
    game.CheckStage("tactics over a new game", [&](const Pixels& p) {
        EXPECT_LT(BluePixels(p, kClubSelectionPanel), 50) << "nothing of the club selection below shows";
    });

    // "Go to the match" with him in the team: a notice that says why, whose button leads back to the screen.
    ASSERT_TRUE(game.Click("Go_To_Match"));
    ASSERT_TRUE(game.ReachMenu("line_up_notice", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));
    game.CheckStage("line-up notice", [&](const Pixels& p) { game.ExpectText(p, "Notice", game.TextOf("Notice")); });
    EXPECT_NE(game.TextOf("Notice").find("injured"), std::string::npos) << game.TextOf("Notice");
    ASSERT_TRUE(game.Click("Back"));
    ASSERT_TRUE(game.ReachMenu("tactics", 200)) << "at " << game.ActiveMenu();
    ASSERT_TRUE(game.Frames(10));

    // Replaced as the user does it: his row clicked, picked up with the edit key, put down on a fit reserve's.
    const cNDS_Store& store = *sheet->GetStore();
    int32_t reserve = cKT_Tactic::SLOT_COUNT + cKT_Tactic::SUBSTITUTE_COUNT;
    while (reserve < store.GetCount()) {
        const cKT_Player* p = cKT_Player::Resolve(cID::FromValue(store.GetAt(reserve)));
        if (p != nullptr && !p->Is_Injured()) break;
        ++reserve;
    }
    ASSERT_LT(reserve, store.GetCount()) << "a fit reserve";
    const Rect box = BoxOf(*sheet);
    const int y = box.y + sheet->GetHeaderHeightPixels() + sheet->GetRowHeightPixels() / 2;
    game.SendMouse(wxEVT_MOTION, box.x + 60, y);
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_DOWN, box.x + 60, y);
    ASSERT_TRUE(game.Frames(1));
    game.SendMouse(wxEVT_LEFT_UP, box.x + 60, y);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_EQ(sheet->GetSelectedRow(), 0);
    ASSERT_TRUE(game.Key('9'));
    while (sheet->GetSelectedRow() < reserve) ASSERT_TRUE(game.Key(WXK_DOWN));
    ASSERT_TRUE(game.Key('9'));
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(cID::FromValue(store.GetAt(reserve)), injured) << "the injured starter went to the reserve's row";
    ASSERT_TRUE(game.Click("Go_To_Match"));
    ASSERT_TRUE(game.ReachMenu("match", 200)) << "at " << game.ActiveMenu();
    EXPECT_TRUE(game.Quit());
}

}  // namespace KT_UNITY_FILE
}  // namespace
