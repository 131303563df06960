/** @file KTME_Pitch_test.cpp Pitch measures, grid conversions, fixed points, random spots, zones and the radar. */
#include <gtest/gtest.h>

#include <memory>

#include "BPC_Random.h"
#include "KTME_Pitch.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks the pitch's measures, the conversions between positions and its fine and coarse grids,
// the fixed and random spots, and the zone and radar lookups. Each test gets a freshly built pitch
// and reads it through a const reference. The random-spot test sets the global seed and steps a
// local copy beside it, so the fixture saves the seed first and puts it back afterwards; otherwise
// the tests that follow would start from a changed stream.
struct Pitch : ::testing::Test {
    void SetUp() override { saved_seed = Game_Random_Seed; }
    void TearDown() override { Game_Random_Seed = saved_seed; }
    std::unique_ptr<KTME_Pitch> owned = std::make_unique<KTME_Pitch>();
    const KTME_Pitch& pitch = *owned;
    int32_t saved_seed = 0;
};

bool Same(const ZVec3f& a, const ZVec3f& b) { return a == b; }

}  // namespace

TEST_F(Pitch, MeasuresAreTheNearestSinglePrecisionValues) {
    EXPECT_EQ(pitch.Width, 11000.0f);
    EXPECT_EQ(pitch.Length, 17000.0f);
    EXPECT_EQ(pitch.Columns, 11);
    EXPECT_EQ(pitch.Rows, 17);
    EXPECT_EQ(pitch.Small_Margin, 166.66667f);
    EXPECT_EQ(pitch.Goal_Half_Width, 666.6667f);
    EXPECT_EQ(pitch.Goal_Area_Half_Width, 1666.6666f);
    EXPECT_EQ(pitch.Box_Half_Width, 3666.6667f);
    EXPECT_EQ(pitch.influence_time, 0.0f);
    // The last fine cell: the column is multiplied by 51 rows, so column 32, row 50 is index 1682
    // of 33 x 51 cells. It shows that the empty values (-1 and 255) reach the end of the grid.
    const KTME_InfluenceCell& last = pitch.influence[32 * 51 + 50];
    EXPECT_EQ(last.with_ball, -1);
    EXPECT_EQ(last.other, -1);
    EXPECT_EQ(last.with_ball_slot, 255);
    EXPECT_EQ(last.other_slot, 255);
}

TEST_F(Pitch, ConversionsBetweenPositionsAndCells) {
    KTME_GridCell fine = Fine_Cell(pitch, -5.0f, 20000.0f);
    EXPECT_EQ(fine.x, 0);
    EXPECT_EQ(fine.y, 50);
    EXPECT_EQ(fine.fine, 1);
    // A fine cell is a third of a coarse one, 333.33 units, so 5500 is 16.5 cells in and 8500 is
    // 25.5; both are cut down to the whole cell.
    fine = Fine_Cell(pitch, 5500.0f, 8500.0f);
    EXPECT_EQ(fine.x, 16);
    EXPECT_EQ(fine.y, 25);
    // Far beyond the pitch or not a number: still clamped, never undefined.
    fine = Fine_Cell(pitch, 3.0e38f, -3.0e38f);
    EXPECT_EQ(fine.x, 32);
    EXPECT_EQ(fine.y, 0);

    // The coarse conversion cuts toward zero: -1500 is -1.5 cells and gives -1, where rounding
    // down would give -2.
    const KTME_GridCell coarse = Coarse_Cell(pitch, 10999.0f, -1500.0f);
    EXPECT_EQ(coarse.x, 10);
    EXPECT_EQ(coarse.y, -1);  // not clamped

    float x = -7.0f, z = -7.0f;
    Cell_Centre(pitch, KTME_GridCell{0, 0, 0, 0}, &x, &z);
    EXPECT_EQ(x, 500.0f);
    EXPECT_EQ(z, 500.0f);
    x = z = -7.0f;
    // For the no-cell value the outputs are left as they were, so a caller must set them
    // beforehand.
    Cell_Centre(pitch, KTME_NO_CELL, &x, &z);
    EXPECT_EQ(x, -7.0f);
    EXPECT_EQ(z, -7.0f);
    Cell_Centre(pitch, KTME_GridCell{32, 50, 1, 0}, &x, &z);  // measured in coarse cells
    EXPECT_EQ(x, 32500.0f);
    // Half a fine cell is 11000 / 66, about 166.67, so the centre of the last row lies that far
    // short of 17000.
    Fine_Cell_Centre(pitch, KTME_GridCell{0, 50, 1, 0}, &x, &z);
    EXPECT_FLOAT_EQ(x, 11000.0f / 66.0f);
    EXPECT_FLOAT_EQ(z, 17000.0f - 17000.0f / 102.0f);

    // A third is 5666.67 long, so the two positions fall on either side of the first boundary. The
    // far goal line divides to exactly 3 and is held at the last third, 2.
    EXPECT_EQ(Pitch_Third(pitch, {0.0f, 0.0f, 5666.0f}), 0);
    EXPECT_EQ(Pitch_Third(pitch, {0.0f, 0.0f, 5667.0f}), 1);
    EXPECT_EQ(Pitch_Third(pitch, {0.0f, 0.0f, 17000.0f}), 2);
}

TEST_F(Pitch, FixedPointsAndAreas) {
    EXPECT_TRUE(Same(Penalty_Spot(pitch, 1), {5500.0f, 0.0f, 2000.0f}));
    EXPECT_TRUE(Same(Penalty_Spot(pitch, 0), {5500.0f, 0.0f, 15000.0f}));
    EXPECT_TRUE(Same(Corner_Point(pitch, 0, 0), {11000.0f, 0.0f, 17000.0f}));
    EXPECT_TRUE(Same(Corner_Point(pitch, 1, 1), {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Same(Beside_Goal_Point(pitch, 1, 1, 100.0f), {5500.0f + 666.6667f + 100.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Same(Beside_Goal_Point_Mirror(pitch, 1, 0, 100.0f), {5500.0f - 666.6667f - 100.0f, 0.0f, 17000.0f}));
    ZVec3f posts[2];
    Goal_Posts(pitch, true, posts);
    EXPECT_TRUE(Same(posts[0], {5500.0f + 666.6667f, 0.0f, 17000.0f}));
    EXPECT_TRUE(Same(posts[1], {5500.0f - 666.6667f, 0.0f, 17000.0f}));
    Own_Goal_Posts(pitch, true, posts);
    EXPECT_EQ(posts[0].z, 0.0f);
    EXPECT_TRUE(Same(Own_Goal_Centre(pitch, false), {5500.0f, 0.0f, 17000.0f}));

    // The box is 3000 deep with its front line included, so 14000 is in and 13999 is out. Its side
    // lies at 5500 - 3666.67 = 1833.33, which leaves 1800 outside.
    EXPECT_TRUE(In_Attacked_Box(pitch, true, {5500.0f, 0.0f, 14000.0f}));
    EXPECT_FALSE(In_Attacked_Box(pitch, true, {5500.0f, 0.0f, 13999.0f}));
    EXPECT_FALSE(In_Attacked_Box(pitch, true, {1800.0f, 0.0f, 16000.0f}));
    EXPECT_TRUE(In_Own_Box(pitch, true, {5500.0f, 0.0f, 3000.0f}));
    EXPECT_TRUE(In_Attacked_Box(pitch, false, {5500.0f, 0.0f, 3000.0f}));

    ZVec3f p{-10.0f, 0.0f, 9000.0f};
    // With the first flag set, z is also held to one half, and the second flag picks which: 9000
    // comes back to 8500 in the lower half, and 100 goes up to 8500 in the upper.
    Clamp_To_Pitch(pitch, p, 1, 1);
    EXPECT_TRUE(Same(p, {0.0f, 0.0f, 8500.0f}));
    p = {12000.0f, 0.0f, 100.0f};
    Clamp_To_Pitch(pitch, p, 1, 0);
    EXPECT_TRUE(Same(p, {11000.0f, 0.0f, 8500.0f}));
    p = {5.0f, 0.0f, 18000.0f};
    Clamp_To_Pitch(pitch, p, 0, 0);
    EXPECT_EQ(p.z, 17000.0f);
    Shift_Z(p, 100.0f, 1);
    EXPECT_EQ(p.z, 16900.0f);
    Shift_Z_Mirror(p, 100.0f, 1);
    EXPECT_EQ(p.z, 17000.0f);
}

TEST_F(Pitch, RandomSpotsDrawFromTheGameStreamInOrder) {
    Game_Random_Seed = 54321;
    int32_t seed = 54321;
    const int32_t q = Random_Next_Seed(&seed), r1 = Random_Next_Seed(&seed), r2 = Random_Next_Seed(&seed);
    ZVec3f p{5000.0f, 0.0f, 5000.0f};
    Scatter_Point(pitch, p, 0.5f, 10.0f);
    const float dx = static_cast<float>(r1 % 500) + 10.0f, dz = static_cast<float>(r2 % 500) + 10.0f;
    // The first draw picks the quadrant and the other two the x and z distances, 10 to 509 each.
    // For example, 1 moves the point to lower x and higher z.
    const int32_t dir = q % 4;
    EXPECT_EQ(p.x, 5000.0f + ((dir == 0 || dir == 2) ? dx : -dx));
    EXPECT_EQ(p.z, 5000.0f + ((dir == 0 || dir == 1) ? dz : -dz));
    EXPECT_EQ(Game_Random_Seed, seed);

    // A scale too small for a whole unit moves nothing and draws nothing.
    p = {1.0f, 0.0f, 1.0f};
    Scatter_Point(pitch, p, 0.0001f, 10.0f);
    EXPECT_TRUE(Same(p, {1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Game_Random_Seed, seed);

    // One draw serves twice: the remainder by 166 places the ball along the line, and the quotient
    // is returned.
    const int32_t r = Random_Next_Seed(&seed);
    ZVec3f spot;
    EXPECT_EQ(Goal_Kick_Spot(pitch, 1, 1, &spot), r / 166);
    EXPECT_TRUE(Same(spot, {5500.0f - 1666.6666f + static_cast<float>(r % 166), 0.0f, 1000.0f}));

    const int32_t b = Random_Next_Seed(&seed);
    const ZVec3f front = Random_Box_Front_Point(pitch, 0, 0);
    EXPECT_TRUE(Same(front, {5500.0f - 3666.6667f + static_cast<float>(b % 6666), 0.0f, 14000.0f}));
}

TEST_F(Pitch, RadarAndZones) {
    EXPECT_TRUE(Same(Radar_Point(pitch, {0.0f, 0.0f, 0.0f}), {189.0f, 180.0f, -0.1f}));
    EXPECT_TRUE(Same(Radar_Point(pitch, {11000.0f, 0.0f, 17000.0f}), {565.0f, 423.0f, -0.1f}));
    struct Case {
        KTME_GridCell cell;
        int32_t code;
    };
    // A cell marked fine or lying outside the 11 by 17 coarse grid has no zone and gives 0; column
    // 11 is the first one past the edge.
    const Case cases[] = {
        {{5, 0, 0, 0}, 5},   {{0, 0, 0, 0}, 1},    {{10, 16, 0, 0}, 15}, {{3, 12, 0, 0}, 6},  {{9, 8, 0, 0}, 17},
        {{2, 8, 0, 0}, 18},  {{10, 12, 0, 0}, 13}, {{11, 0, 0, 0}, 0},   {{5, 0, 1, 0}, 0},   {{-1, -1, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Zone_Position(c.cell), c.code) << c.cell.x << "," << c.cell.y;
}

}  // namespace KT_UNITY_FILE
}  // namespace
