/** @file KT_AssetWorld.h A test's own data folders: the assets and the language folder behind the path tokens. */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"

namespace kt_test {

// The built-in types registered once, so the type-index variables hold their indexes.
inline void RegisterTypes() {
    static const bool done = [] {
        BPC_System().GetTypes().Initialise();
        return true;
    }();
    (void)done;
}

// Path tokens [ASSETS] and the running language's folder point into the test's folder.
class AssetWorld : public ::testing::Test {
protected:
    // Before the derived fixtures' members are built: some take type indexes when constructed.
    AssetWorld() { RegisterTypes(); }
    void SetUp() override {
        BPC_Error().ResetForTests();
        RegisterTypes();
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        BPC_Paths().SetRoot((folder.Path() + "/").c_str());
        BPC_Paths().AddPath("[ASSETS]", "<ASSETS>", "assets/");
        BPC_Paths().AddPath("[ENGLISH]", "<ENGLISH>", "assets/english/");
    }
    void TearDown() override {
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }

    std::string WriteAsset(const std::string& name, const std::string& bytes) {
        return folder.Write("assets/" + name, bytes);
    }
    std::string WriteLanguageFile(const std::string& name, const std::string& bytes) {
        return folder.Write("assets/english/" + name, bytes);
    }

    TestFolder folder;
};

}  // namespace kt_test
