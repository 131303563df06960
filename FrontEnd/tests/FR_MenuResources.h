/** @file FR_MenuResources.h Menu resources for the tests: menu nodes find their scenes by the path the settings give. */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "UI_LanguageFolder.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cRM_Resource.h"
#include "cRM_System.h"

// PC, medium quality, English, the menus in the folder's "Data"; the resource manager started.
inline void FR_UseMenuFolder(TestFolder& folder, cRM_System& rm) {
    BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
    BPC_System().SetPlatform(BPC_PLATFORM_PC);
    BPC_System().SetLanguage(1);
    UI_UseLanguageFolder(folder);
    BPC_Paths().AddPath("[MENU]", "<MENU>", "Data\\");
    ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
}

// The menu resource of the bare file name, named as the resource list names it (the data folder as the path tokens
// give it, the platform, quality and language folders in lower case); null when refused.
inline cRM_Resource* FR_AddMenuResource(TestFolder& folder, cRM_System& rm, int32_t number, const std::string& file) {
    return rm.CreateResource(rm.GetCurrentSet(), number, RESOURCE_UIMENU,
                             (folder.Path() + "/Data/pc/medium/english/" + file + ".mnb").c_str());
}
