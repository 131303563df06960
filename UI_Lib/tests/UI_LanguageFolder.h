/** @file UI_LanguageFolder.h Path tokens whose language folder is an empty "english" folder of a test's own. */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"

inline void UI_UseLanguageFolder(TestFolder& folder) {
    folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
    ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
    BPC_Paths().SetRoot((folder.Path() + "/").c_str());
    BPC_Paths().AddPath("[ENGLISH]", "<ENGLISH>", "english/");
    std::filesystem::create_directories(folder.Path("english"));
}
