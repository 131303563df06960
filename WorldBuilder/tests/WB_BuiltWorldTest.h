/** @file WB_BuiltWorldTest.h The sample world as the build made it, copied once per suite, and the path tokens pointed into it. */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BuiltWorldCopy.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cWB_Builder.h"

template <class Base = ::testing::Test>
class WB_BuiltWorldTest : public Base {
protected:
    static void SetUpTestSuite() {
        shared = new TestFolder();
        Copy_Built_World(KT_BUILT_WORLD, shared->Path("Data"));
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    static std::string Out() { return shared->Path("Data"); }
    // The game's path tokens, read from the built paths.txt with the root at the built folder.
    static void PointPaths() {
        cBPC_Paths& paths = BPC_Paths();
        ASSERT_EQ(paths.Initialise(shared->Write("root.txt", "[ROOT] <ROOT> /\n").c_str()), BPC_ERR_OK);
        paths.SetRoot(Out().c_str());
        ASSERT_EQ(paths.Load((Out() + "/paths.txt").c_str()), BPC_ERR_OK);
    }

    static inline TestFolder* shared = nullptr;
};
