/** @file KT_WorldStartup_test.cpp Both built worlds through the core's own start-up, parts 1 and 2. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BPC_Time.h"
#include "BuiltWorldCopy.h"
#include "DebugCapture.h"
#include "KT_CoreWorld.h"
#include "cFS_System.h"
#include "cSS_System.h"
#include "cWB_Builder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

class WorldStartup : public core_test::CoreWorld {
protected:
    void TearDown() override {
        delete core;
        core = nullptr;
        // The save sections the core's own start-up registered.
        SS_System().Clear_Sections();
        CoreWorld::TearDown();
    }
    // The game runs in its data folder: the first season's start-up reads the whole world, over the core's
    // own steps, with nothing above a warning.
    void Start(WB_Size size) {
        // The build made both worlds into data folders of its own; the game runs in a copy.
        Copy_Built_World(size == WB_Size::Sample ? KT_BUILT_WORLD : KT_LARGE_WORLD, folder.Path("Data"));
        BPC_Paths().Clear();
        std::filesystem::current_path(folder.Path("Data"));
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        // The program sets up the filter system before the core registers its fields.
        ASSERT_EQ(cFS_System::Initialise(), BPC_ERR_OK);
        DebugCapture capture;
        delete core;
        core = new cKT_Core(KT_Core_Default_Steps());
        EXPECT_EQ(core->Initialise_Part1(nullptr, nullptr, Make_Packed_Time(1, 7, 2002), 0), BPC_ERR_OK);
        EXPECT_EQ(core->initialised, 1);
        EXPECT_EQ(core->Initialise_Part2(0), BPC_ERR_OK);
        for (const std::string& line : capture.Get())
            EXPECT_FALSE(line.find("WARNING") != std::string::npos || line.find("Cant") != std::string::npos ||
                         line.find("Error") != std::string::npos || line.find("ERROR") != std::string::npos)
                << line;
    }
};

TEST_F(WorldStartup, TheSampleWorldStarts) { Start(WB_Size::Sample); }

TEST_F(WorldStartup, TheLargeWorldStarts) { Start(WB_Size::Large); }

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
