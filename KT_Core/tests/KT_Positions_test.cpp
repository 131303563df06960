/** @file KT_Positions_test.cpp Position groups, columns, suitability tables, orders, weights, wages and bands. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_Formations.h"
#include "KT_Positions.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The side a code is expected on. NONE is for codes that are no position, where all three side
// tests must answer false.
enum Column { NONE, A, B, CENTRE };

// A percentage as the tables give it: divided in double precision, then single.
float P(int percent) { return static_cast<float>(percent / 100.0); }

// The expected answers for one code. The same row is compared with every function of the group
// test, so a code's data stays in one place.
struct PositionRow {
    // An int rather than a uint8_t, so that the trace prints a number and not a character.
    int code;
    // 1 is defence, 2 midfield and 3 attack. 4 belongs to the goalkeeper, code 5, alone, and 0
    // means no position.
    uint8_t group;
    Column column;
    // The row and column of the suitability tables, which are not in code order: code 14 sits at 7
    // and code 13 at 9. Index 0 is the goalkeeper's, and codes that are no position get it too, so
    // 0 does not mark a bad code.
    int table_index;
    int name;
    // Text numbers are not unique: codes 9, 10 and 11 share 63, and codes 6 and 15 share both
    // their name and short name.
    int short_name;
};

// Every code, and codes that are no position.
const PositionRow POSITION_ROWS[] = {
    {0, 0, NONE, 0, 0, 0},      {1, 1, A, 1, 388, 43},       {2, 1, A, 3, 387, 47},      {3, 1, B, 2, 390, 42},
    {4, 1, B, 4, 391, 48},      {5, 4, CENTRE, 0, 143, 41},  {6, 3, CENTRE, 16, 146, 75}, {7, 1, CENTRE, 6, 259, 53},
    {8, 1, CENTRE, 5, 389, 50}, {9, 2, A, 11, 392, 63},      {10, 2, B, 12, 398, 63},     {11, 2, CENTRE, 10, 395, 63},
    {12, 2, A, 8, 394, 54},     {13, 2, B, 9, 400, 55},      {14, 2, CENTRE, 7, 397, 57}, {15, 3, CENTRE, 17, 146, 75},
    {16, 2, A, 14, 393, 71},    {17, 2, B, 15, 399, 72},     {18, 2, CENTRE, 13, 396, 68}, {19, 0, NONE, 0, 0, 0},
    {255, 0, NONE, 0, 0, 0},
};

TEST(Positions, GroupsColumnsAndTextNumbersOfEveryCode) {
    for (const PositionRow& r : POSITION_ROWS) {
        const uint8_t p = static_cast<uint8_t>(r.code);
        SCOPED_TRACE(r.code);
        EXPECT_EQ(Get_Position_Group(p), r.group);
        // Only groups 1 to 3 have a test of their own, so for the goalkeeper these three must all
        // be false.
        EXPECT_EQ(Is_Defence_Position(p), r.group == 1);
        EXPECT_EQ(Is_Midfield_Position(p), r.group == 2);
        EXPECT_EQ(Is_Attack_Position(p), r.group == 3);
        EXPECT_EQ(Is_Side_Position_A(p), r.column == A);
        EXPECT_EQ(Is_Side_Position_B(p), r.column == B);
        EXPECT_EQ(Is_Centre_Position(p), r.column == CENTRE);
        EXPECT_EQ(Position_Table_Index(p), r.table_index);
        EXPECT_EQ(Get_Position_Name_String(p), r.name);
        EXPECT_EQ(Get_Position_Short_Name_String(p), r.short_name);
    }
}

// Bits above the low byte must not matter, nor must the sign: 0x7F05 reads as 5, 0x100 | 16 as 16,
// and -256 + 17 = -239 has the low byte 0x11, which is 17.
TEST(Positions, WordFormsOfTheColumnTestsTakeTheLowByte) {
    EXPECT_TRUE(Is_Centre_Position_Word(0x7F05));
    EXPECT_TRUE(Is_Side_Position_A_Word(0x100 | 16));
    EXPECT_TRUE(Is_Side_Position_B_Word(-256 + 17));
    EXPECT_FALSE(Is_Centre_Position_Word(0x500));  // low byte 0
}

TEST(Positions, SingleCodeLineUpTests) {
    // The counter is an int because a uint8_t wraps from 255 to 0 and would never end the loop.
    for (int code = 0; code < 256; ++code) {
        const uint8_t p = static_cast<uint8_t>(code);
        EXPECT_EQ(Is_Position_7(p), code == 7);
        EXPECT_EQ(Is_Position_2_Or_4(p), code == 2 || code == 4);
        EXPECT_EQ(Is_Position_12_Or_13(p), code == 12 || code == 13);
    }
}

// Pairs (a, b) with a < b, over position codes, whose entries differ from their mirrors.
template <typename Suitability>
int Asymmetric_Pairs(Suitability suitability) {
    // Starting b at a + 1 visits each of the 153 unordered pairs once and skips the diagonal, so a
    // differing pair counts as one and not two.
    int pairs = 0;
    for (uint8_t a = 1; a <= 18; ++a)
        for (uint8_t b = static_cast<uint8_t>(a + 1); b <= 18; ++b)
            if (suitability(a, b) != suitability(b, a)) ++pairs;
    return pairs;
}

TEST(Positions, SuitabilityTablesAreAsymmetricInTheirShippedPairs) {
    // The three pairs are 13 with 14, 9 with 11 and 10 with 11; the cases below give both
    // directions of each. Six of the 16 role pairs are the goalkeeper's with the midfield codes
    // 12, 13, 14, 16, 17 and 18.
    EXPECT_EQ(Asymmetric_Pairs(Get_Position_Suitability), 3);
    EXPECT_EQ(Asymmetric_Pairs(Get_Role_Suitability), 16);

    struct Case {
        uint8_t a, b;
        int position_percent, role_percent;
    } cases[] = {
        {14, 13, 70, 90}, {13, 14, 90, 90}, {11, 9, 70, 90}, {9, 11, 80, 90}, {11, 10, 70, 90}, {10, 11, 80, 90},
        {1, 12, 50, 80},  {12, 1, 50, 20},  {6, 15, 100, 100}, {15, 6, 100, 100}, {7, 11, 70, 80}, {11, 7, 70, 80},
        {16, 14, 70, 95}, {3, 10, 80, 99},  {18, 18, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        // The first argument picks the row and the second the column, so swapping them changes the
        // answer: (14, 13) gives 70 percent and (13, 14) gives 90. The floats are compared
        // exactly, which works only while P rounds as the tables do.
        EXPECT_EQ(Get_Position_Suitability(c.a, c.b), P(c.position_percent));
        EXPECT_EQ(Get_Role_Suitability(c.a, c.b), P(c.role_percent));
    }
}

TEST(Positions, GoalkeeperRowsAndColumns) {
    for (uint8_t p = 1; p <= 18; ++p) {
        // The goalkeeper against himself is the one cell of his row and column that is 100,
        // checked after the loop.
        if (p == 5) continue;
        SCOPED_TRACE(static_cast<int>(p));
        EXPECT_EQ(Get_Position_Suitability(5, p), P(10));
        EXPECT_EQ(Get_Position_Suitability(p, 5), P(10));
        EXPECT_EQ(Get_Role_Suitability(p, 5), P(10));
        const bool wide_or_central_midfield = p == 14 || p == 12 || p == 13;
        const bool attacking_midfield = p == 18 || p == 16 || p == 17;
        // Only the role table's row for code 5 varies. Its column stays at 10 throughout, so the
        // two directions need separate expectations.
        EXPECT_EQ(Get_Role_Suitability(5, p), wide_or_central_midfield ? P(15) : attacking_midfield ? P(20) : P(10));
    }
    EXPECT_EQ(Get_Position_Suitability(5, 5), P(100));
    // No position reads as the goalkeeper in both tables, though it is in no group.
    EXPECT_EQ(Get_Position_Suitability(0, 14), P(10));
    EXPECT_EQ(Get_Role_Suitability(0, 18), P(20));
    // Both 200 and 0 fall to table index 0, so this reads the goalkeeper's own cell.
    EXPECT_EQ(Get_Role_Suitability(200, 0), P(100));
}

// The table is shared by the whole process, so a changed entry outlives the test unless it is
// reset. The entry functions take table indices from 0 to 17, not position codes.
TEST(Positions, PositionTableIsWritableInTableOrderAndResets) {
    // Row 7 and column 9 are positions 14 and 13.
    ASSERT_EQ(Get_Position_Suitability_Entry(7, 9), 70);
    EXPECT_TRUE(Set_Position_Suitability_Entry(7, 9, 33));
    EXPECT_EQ(Get_Position_Suitability(14, 13), P(33));
    // The role table is separate, so writing the position table must leave it as it was.
    EXPECT_EQ(Get_Role_Suitability(14, 13), P(90));

    struct Bad {
        int row, column, value;
    } refused[] = {{-1, 0, 5}, {18, 0, 5}, {0, 18, 5}, {0, -1, 5}, {0, 0, 101}, {0, 0, -1}};
    // One step outside each limit: rows and columns run from 0 to 17, values from 0 to 100.
    for (const Bad& b : refused) EXPECT_FALSE(Set_Position_Suitability_Entry(b.row, b.column, b.value));
    EXPECT_EQ(Get_Position_Suitability_Entry(18, 0), 0);
    // The last two refused writes aimed at this cell, so its old value shows that a refusal stores
    // nothing.
    EXPECT_EQ(Get_Position_Suitability_Entry(0, 0), 100);

    Reset_Position_Suitability();
    EXPECT_EQ(Get_Position_Suitability(14, 13), P(70));
}

TEST(Positions, GroupIconsAndColours) {
    struct Case {
        uint8_t position;
        uint32_t icon;
        uint8_t red, green, blue;
    } cases[] = {{8, 207340, 0, 0, 255},   {11, 207341, 255, 255, 0}, {15, 207342, 255, 0, 0},
                 {5, 207339, 0, 255, 0},   {0, 207032, 155, 155, 155}, {42, 207032, 155, 155, 155}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        uint32_t icon = 0;
        Get_Position_Group_Icon_ID(&icon, c.position);
        EXPECT_EQ(icon, c.icon);
        // Starting at 1, a value found in none of the expected colours, exposes a channel that was
        // not written.
        uint8_t r = 1, g = 1, b = 1, a = 1;
        Get_Position_Group_Colour(&r, &g, &b, c.position, &a);
        EXPECT_EQ(r, c.red);
        EXPECT_EQ(g, c.green);
        EXPECT_EQ(b, c.blue);
        EXPECT_EQ(a, 255);
    }
}

// A core string table of `count` texts "#0", "#1" ... in place for one test.
class CoreTexts : public ::testing::Test {
protected:
    // Each text holds its own number, so a result such as "#397" shows which string number was
    // looked up. The offsets file is written beside the text file under the same base name, and
    // only the text file's path is passed on.
    void Load(int count) {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) texts.push_back("#" + std::to_string(i));
        const auto [text, offsets] = fixtures::StringTable(texts);
        const std::string path = folder.Write("p_string.sin", text);
        folder.Write("p_string.sof", offsets);
        ASSERT_EQ(table.Initialise(path.c_str()), 1);
        KT_CoreStrings = &table;
    }
    // The global must be cleared here, before the fixture's table is destroyed, or it would be
    // left pointing at a dead object.
    void TearDown() override {
        KT_CoreStrings = nullptr;
        BPC_Error().ResetForTests();
    }
    TestFolder folder;
    cKT_Strings table;
};

TEST_F(CoreTexts, PositionAndFormationTextsAreCoreStrings) {
    // 401 texts run from #0 to #400, just enough for the highest position name, 400 for code 13.
    Load(401);
    EXPECT_STREQ(Get_Position_Name(14), "#397");
    EXPECT_STREQ(Get_Position_Short_Name(14), "#57");
    const uint8_t fifteen = 15;
    EXPECT_STREQ(Get_Position_Name_Of(&fifteen), "#146");
    EXPECT_STREQ(Get_Position_Short_Name_Of(&fifteen), "#75");
    EXPECT_STREQ(Get_Position_Name_Of(nullptr), "#0");
    EXPECT_STREQ(Get_Position_Name(19), "#0");
    // Exactly "#145" and its terminator. The later call with size 3 leaves room for two
    // characters.
    char buffer[5] = "xxxx";
    Get_Position_Group_Text(16, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "#145");
    Get_Position_Group_Text(5, buffer, 3);  // cut to the buffer, always terminated
    EXPECT_STREQ(buffer, "#1");

    EXPECT_STREQ(Get_Formation_Name(0), "#159");
    // Formations run from 1 to 25, so 0 and 26 lie just outside and share the same fallback text.
    EXPECT_STREQ(Get_Formation_Name(26), "#159");
    EXPECT_STREQ(Get_Formation_Variant_Text(10), "#259");
    EXPECT_STREQ(Get_Formation_Variant_Text(99), "#262");
    EXPECT_STREQ(Get_Variant_Text(4), "#260");
    EXPECT_STREQ(Get_Variant_Text(6), "#159");
}

TEST_F(CoreTexts, TextsBeyondTheTableAreNotLocalised) {
    // The texts end at #299. Code 1 has its name at 388, beyond the end, and its short name at 43,
    // inside it.
    Load(300);
    EXPECT_STREQ(Get_Position_Name(1), "***NOT LOCALISED***");
    EXPECT_STREQ(Get_Position_Short_Name(1), "#43");
}

// The pickers' kinds of every shape name each of the 25 formations exactly once, each of its own shape and kind.
TEST(Formations, TheShapesVariantKindsCoverEveryFormationOnce) {
    const std::vector<std::vector<int32_t>> expected = {{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 5, 2, 1}, {0, 5, 2, 1},
                                                        {0, 1, 2},       {0, 1, 2}, {0, 1, 2}};
    std::vector<int32_t> seen;
    for (int32_t shape = 1; shape <= KT_FORMATION_SHAPES; ++shape) {
        int32_t kinds[KT_FORMATION_VARIANTS] = {};
        const int32_t count = Get_Shape_Variant_Kinds(shape, kinds);
        EXPECT_EQ(std::vector<int32_t>(kinds, kinds + count), expected[static_cast<size_t>(shape - 1)]) << shape;
        for (int32_t i = 0; i < count; ++i) {
            // Get_Formation_ID takes the shape counted from 0, while Get_Formation_Shape answers
            // counted from 1, hence the shape - 1 here only.
            const int32_t formation = Get_Formation_ID(kinds[i], shape - 1);
            ASSERT_GE(formation, 1) << shape << " " << kinds[i];
            EXPECT_EQ(Get_Formation_Shape(formation), shape);
            EXPECT_EQ(Get_Formation_Variant(formation), kinds[i]);
            seen.push_back(formation);
        }
    }
    // Sorted, the list must equal 1 to 25 exactly, so a duplicate and a gap both fail.
    std::sort(seen.begin(), seen.end());
    std::vector<int32_t> all(25);
    for (int32_t i = 0; i < 25; ++i) all[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(seen, all);
}

// The codes just below and just above the valid range write nothing, not even a terminator, so a
// caller must fill the buffer beforehand.
TEST(Positions, GroupTextOfNoPositionLeavesTheBuffer) {
    char buffer[8] = "keep";
    Get_Position_Group_Text(0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "keep");
    Get_Position_Group_Text(19, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "keep");
}

TEST(Positions, NormaliseOrderAndWeight) {
    struct Normalised {
        int code;
        // Anything outside 1 to 18 becomes the goalkeeper. The whole int is tested: 0x101 gives 5,
        // though its low byte alone would be the valid code 1.
        uint8_t stored;
    } normalised[] = {{1, 1}, {18, 18}, {0, 5}, {19, 5}, {-3, 5}, {0x101, 5}};
    for (const Normalised& n : normalised) {
        uint8_t out = 99;
        Normalise_Position(&out, n.code);
        EXPECT_EQ(out, n.stored) << n.code;
    }

    // Codes 6, 9 and 10 have no place in the order, and slots 0, 16 and 17 hold no position.
    const uint8_t order[] = {0, 5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15, 0, 0};
    for (int n = 0; n < 18; ++n) EXPECT_EQ(Get_Position_By_Order(n), order[n]) << n;
    EXPECT_EQ(Get_Position_By_Order(-1), 0);
    EXPECT_EQ(Get_Position_By_Order(1000), 0);

    struct Weight {
        uint8_t position;
        // Weights do not follow the groups: defenders 2 and 4 weigh the same as midfielders 9 to
        // 11, and codes that are no position get the attackers' 0.3.
        float weight;
    } weights[] = {{1, 0.1f},   {3, 0.1f},   {7, 0.1f},   {8, 0.1f},    {2, 0.15f},   {4, 0.15f},  {9, 0.15f},
                   {10, 0.15f}, {11, 0.15f}, {5, 0.0f},   {12, 0.2f},   {13, 0.2f},   {14, 0.2f},  {16, 0.175f},
                   {17, 0.175f}, {18, 0.175f}, {6, 0.3f}, {15, 0.3f},   {0, 0.3f},    {77, 0.3f}};
    for (const Weight& w : weights) EXPECT_EQ(Get_Position_Weight(w.position), w.weight) << int(w.position);
}

TEST(Positions, WageModifierByGroupAndItsComplaint) {
    DebugCapture debug;
    EXPECT_EQ(KT_Wage_Position_Mod(7), 1.0f);
    EXPECT_EQ(KT_Wage_Position_Mod(5), 1.0f);
    EXPECT_EQ(KT_Wage_Position_Mod(17), 1.1f);
    EXPECT_EQ(KT_Wage_Position_Mod(6), 1.2f);
    // Checked before the bad codes are passed, since the capture accumulates. Each bad code then
    // adds one message, making two.
    EXPECT_TRUE(debug.Get().empty());
    EXPECT_EQ(KT_Wage_Position_Mod(0), 0.0f);
    EXPECT_EQ(KT_Wage_Position_Mod(19), 0.0f);
    EXPECT_EQ(debug.Get().size(), 2u);
    EXPECT_TRUE(debug.Has("KT_Wage_Position_Mod:: passed unsupported position\n"));
}

// Each band is tested at its last value and the next one up, such as 30 in band 1 and 31 in band
// 2. Negative values give 0, and values above 100 stay in band 6.
TEST(Positions, LevelBandBoundaries) {
    struct Case {
        int value, band;
    } cases[] = {{-1, 0}, {0, 1},  {30, 1}, {31, 2}, {45, 2},  {46, 3},  {60, 3},
                 {61, 4}, {75, 4}, {76, 5}, {90, 5}, {91, 6}, {100, 6}, {1000, 6}};
    for (const Case& c : cases) EXPECT_EQ(Get_Level_Band(c.value), c.band) << c.value;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
