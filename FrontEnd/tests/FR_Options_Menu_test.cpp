/** @file FR_Options_Menu_test.cpp The world's options menu as the front end relies on it: handled by the options
 * screen, its settings bound to the options fields of the data stores. */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "FR_Menu_Names.h"
#include "cWB_Description.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(OptionsMenu, TheWorldsOptionsMenuIsTheOptionsScreensAndBoundToTheOptionsFields) {
    const WB_World world = cWB_Description::Load(KT_WORLD_FILE);
    const WB_MenuDef* options = nullptr;
    for (const WB_MenuDef& m : world.menus.menus)
        if (m.name == "options") options = &m;
    ASSERT_NE(options, nullptr);
    ASSERT_FALSE(options->elements.empty());
    EXPECT_EQ(options->elements[0].handler, "Options");
    EXPECT_EQ(FR_Screen_Index(options->elements[0].handler), 10);

    // Each setting's element and the system field (context 19) it shows and changes.
    const std::map<std::string, uint32_t> fields = {{"SoundVolume", 504},  {"MusicVolume", 1242}, {"MatchSpeed", 501},
                                                    {"Graphics", 499},     {"InstantResult", 1114},
                                                    {"StaffAlerts", 502},  {"EventPopups", 503}};
    std::map<std::string, uint32_t> found;
    for (const WB_MenuElement& e : options->elements) {
        const uint32_t key = e.node.binding.key;
        if (fields.count(e.name) == 0) continue;
        EXPECT_EQ(key & 0x3Fu, 19u) << e.name;
        found[e.name] = (key >> 6) & 0x7FFu;
    }
    EXPECT_EQ(found, fields);
}

}  // namespace KT_UNITY_FILE
}  // namespace
