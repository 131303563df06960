/** @file cFE_PrefsGame_test.cpp The options screen's store step reading the running game's sound volumes and hub slots. */
#include <gtest/gtest.h>

#include "KT_Prefs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFE_PrefsGame.h"
#include "cIPES_System.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(PrefsGame, TheStoreStepTakesTheSoundSystemsVolumesAndNoHubWidgetsYet) {
    BPC_Error().ResetForTests();
    BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
    cIPES_System& sound = cIPES_System::Get();
    sound.SetMasterVolume(0, 0.2f);
    sound.SetMasterVolume(1, 0.7f);
    KT_Prefs prefs;
    prefs.hub_widgets[1] = cID(5, 5);
    // No user folder: the record is filled and the write skipped.
    BPC_Paths().Clear();
    EXPECT_EQ(prefs.Store_From_Game(FE_PrefsGame()), 1);
    sound.SetMasterVolume(0, 0.5f);
    sound.SetMasterVolume(1, 0.5f);
    EXPECT_EQ(prefs.volume[0], 0.2f);
    EXPECT_EQ(prefs.volume[1], 0.7f);
    for (const cID& id : prefs.hub_widgets) EXPECT_EQ(id, cID());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST(PrefsGame, TheStoreStepTakesTheUISystemsHubSlots) {
    BPC_Error().ResetForTests();
    cUI_System ui;
    ui.SetHubWidget(0, cID(61, 3));
    ui.SetHubWidget(3, cID(61, 9));
    ui.SetHubWidget(4, cID(61, 1));  // no such slot
    KT_Prefs prefs;
    prefs.hub_widgets[1] = cID(5, 5);
    BPC_Paths().Clear();
    EXPECT_EQ(prefs.Store_From_Game(FE_PrefsGame()), 1);
    EXPECT_EQ(prefs.hub_widgets[0], cID(61, 3));
    EXPECT_EQ(prefs.hub_widgets[1], cID());
    EXPECT_EQ(prefs.hub_widgets[2], cID());
    EXPECT_EQ(prefs.hub_widgets[3], cID(61, 9));
    EXPECT_EQ(FE_PrefsGame().Get_Hub_Widget(4), cID());
}

}  // namespace KT_UNITY_FILE
}  // namespace
