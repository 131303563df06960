/** @file KT_Kit_Colours_test.cpp Kit colours: names, palette, the clash table and the shirts two clubs wear. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DebugCapture.h"
#include "KT_Kit_Colours.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// A kit word with the two shirts; the shorts take the other side's shirt colours, which must not matter.
uint32_t Kit(uint32_t home_shirt, uint32_t away_shirt, uint32_t shorts = 4) {
    // No case below passes shorts, so both shorts fields hold 4 in each kit. Bits 14 and 29 are
    // set in every word alike.
    return (home_shirt << KT_KIT_HOME_SHIRT_BIT) | (away_shirt << KT_KIT_AWAY_SHIRT_BIT) |
           (shorts << KT_KIT_HOME_SHORTS_BIT) | (shorts << KT_KIT_AWAY_SHORTS_BIT) | (1u << 14) | (1u << 29);
}

TEST(KitColours, NamesParseRegardlessOfCaseAndUnknownTextsAreColourZero) {
    // The whole text has to match: "Blue " with its trailing space gives 0, as do the empty and
    // the null text.
    const struct {
        const char* text;
        uint32_t id;
    } cases[] = {{"Blue", 2},          {"blue", 2},       {"BLUE", 2},      {"claret (dark red)", 13},
                 {"Blue grey", 25},    {"BLUE/GREEN", 20}, {"Off White", 28}, {"Maroon", 32},
                 {"Blue ", 0},         {"Navy", 0},       {"", 0},          {nullptr, 0}};
    for (const auto& c : cases) EXPECT_EQ(Parse_Kit_Colour_Name(c.text), c.id) << (c.text ? c.text : "(null)");
    // Every named id reads back from its own name: no two entries share a name.
    for (uint32_t id = 2; id < KT_KIT_COLOUR_COUNT; ++id) {
        // Stops the test at an id without a name, before the null could reach the parser and the
        // message.
        ASSERT_NE(Get_Kit_Colour_Name(id), nullptr) << id;
        EXPECT_EQ(Parse_Kit_Colour_Name(Get_Kit_Colour_Name(id)), id) << Get_Kit_Colour_Name(id);
    }
    // 0 is also the parser's answer for an unknown text, so it has no name to read back; 33 lies
    // just past Maroon, 32.
    EXPECT_EQ(Get_Kit_Colour_Name(0), nullptr);
    EXPECT_EQ(Get_Kit_Colour_Name(33), nullptr);
}

TEST(KitColours, PaletteGivesOpaqueColoursAndLeavesOutputsAloneBeyondIt) {
    const struct {
        uint32_t id;
        uint8_t r, g, b;
    } cases[] = {{0, 0, 0, 0}, {5, 148, 0, 44}, {9, 22, 22, 22}, {26, 214, 199, 173}, {32, 139, 20, 65}};
    for (const auto& c : cases) {
        // No expected channel is 1, so a channel left unwritten shows up as a mismatch.
        uint8_t r = 1, g = 1, b = 1, a = 1;
        ASSERT_EQ(Get_Kit_Colours(c.id, &r, &g, &b, &a), 1) << c.id;
        EXPECT_EQ(r, c.r) << c.id;
        EXPECT_EQ(g, c.g) << c.id;
        EXPECT_EQ(b, c.b) << c.id;
        EXPECT_EQ(a, 255) << c.id;
    }
    for (uint32_t id : {33u, 63u, 0xFFFFFFFFu}) {
        uint8_t r = 7, g = 7, b = 7, a = 7;
        EXPECT_EQ(Get_Kit_Colours(id, &r, &g, &b, &a), 0) << id;
        // Four untouched sevens add up to 28; the bytes are summed as int, so nothing wraps.
        EXPECT_EQ(r + g + b + a, 28) << id;
    }
    uint8_t r = 7, g = 7, b = 7;
    // Colour 2 is valid, so the missing alpha output alone causes the 0, and red must not have
    // been written by then.
    EXPECT_EQ(Get_Kit_Colours(2, &r, &g, &b, nullptr), 0);
    EXPECT_EQ(r, 7);
}

TEST(KitColours, ClashTableIsReadHomeColourFirst) {
    // The table is not symmetric: 18 v 13 clashes while 13 v 18 does not, so swapping the
    // arguments changes the answer. 14 and 16 clash both ways.
    const struct {
        uint32_t first, second;
        bool clash;
    } cases[] = {
        {0, 0, true},   {0, 5, true},   {0, 2, false},  {2, 11, true},  {11, 14, false}, {14, 16, true},
        {16, 14, true}, {4, 24, true},  {13, 18, false}, {18, 13, true}, {19, 27, true},  {27, 19, false},
        {32, 8, true},  {8, 32, false}, {8, 28, true},  {9, 12, true},  {20, 21, true},  {30, 27, true},
        {29, 14, true}, {25, 14, false}, {26, 8, true}, {6, 8, false},
        // Fields of a damaged kit word beyond the palette clash with nothing.
        {33, 33, false}, {63, 0, false}, {0, 63, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Kit_Colours_Clash(c.first, c.second), c.clash) << c.first << " v " << c.second;
}

TEST(KitColours, FixtureKitChoiceTakesTheFirstOfFourPairingsThatDoesNotClash) {
    // In "home colour first" 32 v 8 clashes, so the away side changes to 2; with the clubs
    // swapped, 8 v 32 does not clash and both keep their home shirts. In the last case 40 clashes
    // with nothing, so the first pairing stands, and the home side's 40 is worn as 9.
    const struct {
        const char* step;
        uint32_t home, away;
        uint32_t home_wears, away_wears;
    } cases[] = {
        {"both home shirts", Kit(4, 8), Kit(2, 8), 4, 2},
        {"away side changes", Kit(4, 8), Kit(4, 8), 4, 8},
        {"both change", Kit(4, 8), Kit(5, 13), 8, 13},
        {"home side changes", Kit(4, 14), Kit(13, 5), 14, 13},
        {"home colour first", Kit(32, 8), Kit(8, 2), 32, 2},
        {"reversed does not clash", Kit(8, 2), Kit(32, 8), 8, 32},
        {"shirt field beyond the palette", Kit(40, 8), Kit(4, 8), 9, 4},
    };
    for (const auto& c : cases) {
        // The last argument picks the side, 0 for home and 1 for away; both answers must come from
        // the same pairing.
        EXPECT_EQ(Choose_Team_Kit_Colour(&c.home, &c.away, 0), c.home_wears) << c.step;
        EXPECT_EQ(Choose_Team_Kit_Colour(&c.home, &c.away, 1), c.away_wears) << c.step;
    }
}

TEST(KitColours, KitsThatClashEveryWayAndMissingClubsWearBlack) {
    // With these two kits all four pairings clash: 4 v 13, 4 v 24, 5 v 13 and 5 v 24.
    const uint32_t red = Kit(4, 5);
    const uint32_t dark_red = Kit(13, 24);
    DebugCapture debug;
    EXPECT_EQ(Choose_Team_Kit_Colour(&red, &dark_red, 0), KT_KIT_COLOUR_BLACK);
    EXPECT_EQ(Choose_Team_Kit_Colour(&red, &dark_red, 1), KT_KIT_COLOUR_BLACK);
    EXPECT_TRUE(debug.Has("cKT_Fix :: Get_Team_Kit_Colour - kits clash"));

    // Drops the clash message, so that the empty check at the end speaks only for the calls below.
    debug.Clear();
    const uint32_t blue = Kit(2, 8);
    // The away kit is there and is the one asked for, yet a missing opponent still gives black.
    EXPECT_EQ(Choose_Team_Kit_Colour(nullptr, &blue, 1), KT_KIT_COLOUR_BLACK);
    EXPECT_EQ(Choose_Team_Kit_Colour(&red, nullptr, 0), KT_KIT_COLOUR_BLACK);
    // 4 v 2 does not clash, so black here comes from the side number alone, which must be 0 or 1.
    EXPECT_EQ(Choose_Team_Kit_Colour(&red, &blue, 2), KT_KIT_COLOUR_BLACK);
    EXPECT_EQ(Choose_Team_Kit_Colour(&red, &blue, -1), KT_KIT_COLOUR_BLACK);
    // A missing kit or a wrong side number is answered without a debug message, unlike a clash.
    EXPECT_TRUE(debug.Get().empty());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
