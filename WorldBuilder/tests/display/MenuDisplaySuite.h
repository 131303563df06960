/** @file MenuDisplaySuite.h A display suite over the built world's menus in a real window. */
#pragma once

#include <gtest/gtest.h>

#include "cBPC_Error.h"

#include "MenuPictures.h"

namespace menu_harness {

// One window, UI and menu description for the whole suite: building them is most of a suite's time.
class MenuDisplaySuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // An error latched by a suite before this one in the program must not read as the harness's own.
        BPC_Error().ResetForTests();
        harness = new Harness();
        if (!harness->Start(KT_DATA_FOLDER, false)) return;
        // One unit of UI time a frame, whatever the machine's speed.
        harness->UI().GetClock().SetAveraging(false);
        description = new MenuDescription(KT_WORLD_FILE);
    }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
        delete description;
        description = nullptr;
    }

    static inline Harness* harness = nullptr;
    static inline MenuDescription* description = nullptr;
};

}  // namespace menu_harness
