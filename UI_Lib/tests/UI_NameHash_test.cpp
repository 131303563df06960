/** @file UI_NameHash_test.cpp The name hash: multipliers, signed characters and the empty name. */
#include <gtest/gtest.h>

#include <string>

#include "UI_NameHash.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(UI_NameHash, KnownNames) {
    struct Case {
        const char* name;
        int32_t hash;
    };
    const Case cases[] = {
        {"", 0},       {"a", 97},          {"ab", 390}, {"abc", 1467},
        {"\xff", -1},  {"a\xff", 192},  // characters are signed bytes
    };
    for (const Case& c : cases) EXPECT_EQ(UI_NameHash(c.name), c.hash) << c.name;
    EXPECT_EQ(UI_NameHash(nullptr), 0);
}

TEST(UI_NameHash, MultiplierStartsAgainAfter1024Characters) {
    // With 1024 zero-contributing characters before it, the 1025th character is multiplied by 1 again.
    std::string name(1024, '\x01');
    const int32_t before = UI_NameHash(name.c_str());
    name += '\x01';
    EXPECT_EQ(UI_NameHash(name.c_str()), static_cast<int32_t>(static_cast<uint32_t>(before) + 1u));
}

TEST(UI_NameHash, WrapsWithoutFault) {
    const std::string longName(5000, 'z');
    EXPECT_NE(UI_NameHash(longName.c_str()), 0);
    EXPECT_NE(UI_NameHash("Button_Accept"), UI_NameHash("Button_Cancel"));
}

}  // namespace KT_UNITY_FILE
}  // namespace
