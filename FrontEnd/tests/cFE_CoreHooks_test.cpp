/** @file cFE_CoreHooks_test.cpp The core's change callback reaches the UI system's flag. */
#include <gtest/gtest.h>

#include "cFE_CoreHooks.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(CoreHooks, TheChangeCallbackRaisesTheGameDataFlag) {
    FE_GameDataChanged();  // without a UI system nothing happens
    cUI_System ui;
    EXPECT_FALSE(ui.IsGameDataChanged());
    FE_GameDataChanged();
    EXPECT_TRUE(ui.IsGameDataChanged());
    ui.Reset();
    EXPECT_FALSE(ui.IsGameDataChanged());
}

}  // namespace KT_UNITY_FILE
}  // namespace
