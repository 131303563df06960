/** @file BPC_LuaStrings_test.cpp The Lua string names: every entry named once, and names read back to their entries. */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BPC_LuaStrings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(LuaStrings, EveryEntryHasOneNameThatReadsBack) {
    std::set<std::string> seen;
    for (int32_t index = 0; index < BPC_LUA_STRING_COUNT; ++index) {
        const std::string name = BPC_LuaString_Name(index);
        ASSERT_FALSE(name.empty()) << index;
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(BPC_LuaString_Index(name), index) << name;
    }
}

TEST(LuaStrings, GroupEdgesAndNamesThatAreNone) {
    struct Case {
        const char* name;
        int32_t index;
    };
    const Case cases[] = {
        {"UNKNOWN", 0},     {"AF_1", 1},        {"AF_11", 11},       {"MCE_100", 12},  {"MCE_125", 37},
        {"USCL_3227", 747}, {"USCN_3400", 748}, {"USCN_3427", 775},  {"SALARY_PA", 776}, {"DUMMY", 798},
        {"AF_0", -1},       {"AF_12", -1},      {"USCN_3300", -1},   {"USCL_3300", -1}, {"AF_011", -1},
        {"AF_+1", -1},      {"AF_", -1},        {"MCE_99999", -1},   {"dummy", -1},     {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(BPC_LuaString_Index(c.name), c.index) << c.name;
    EXPECT_EQ(BPC_LuaString_Name(-1), "");
    EXPECT_EQ(BPC_LuaString_Name(BPC_LUA_STRING_COUNT), "");
}

}  // namespace KT_UNITY_FILE
}  // namespace
