/** @file cUI_Ani_Transform_test.cpp Transform commands: the eased interpolation, moving and placing the element. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "UI_AniEase.h"
#include "UI_AniFixture.h"
#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "WB_AniStreamWriter.h"
#include "cUI_Ani_Add_Delta_Pos.h"
#include "cUI_Ani_Colour.h"
#include "cUI_Ani_Colour_Single.h"
#include "cUI_Ani_Move.h"
#include "cUI_Ani_Rotate_To.h"
#include "cUI_Ani_Scale_To.h"
#include "cUI_Ani_Set_Pos.h"
#include "cUI_Ani_Set_Rotation.h"
#include "cUI_Ani_Set_Scale.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Each expected value follows from one speed profile: the ease bytes are shares of the window out
// of 255, speed climbs evenly until the first, holds, then falls evenly from the second. With 51
// and 204 the 200 units split into 40, 120 and 40, so the distance is speed * (20 + 120 + 20) and
// the speed is 400 / 160. At time 60 the climb has covered 40 * 2.5 / 2 = 50, hence 90. Times
// outside the window give the nearer end value.
TEST(AniEase, StartMiddleAndEndForSeveralEasePairs) {
    struct Case {
        uint8_t in, out;
        float time;
        float expected;
    };
    // Window [20, 220] (200 units) from 40 to 440 (400 apart).
    const std::vector<Case> cases = {
        {0, 255, 10, 40},    {0, 255, 20, 40},    {0, 255, 120, 240},  {0, 255, 220, 440}, {0, 255, 500, 440},
        // Ease-in 51 and ease-out 204: t1 40, t2 160, cruise speed 400 / 160 = 2.5 per unit.
        {51, 204, 60, 90},   {51, 204, 120, 240}, {51, 204, 220, 440}, {51, 204, 30, 43.125f},
        // Ease-in only (102: 80 units accelerating), cruise 400 / 160.
        {102, 255, 120, 190}, {102, 255, 20, 40},
        // Decelerating from 153 (120 units in): at the end it is exactly there.
        {0, 153, 220, 440},  {0, 153, 200, 440 - (400.0f / 160) / 80 * 400 / 2},
    };
    // Ease bytes are cast to int for the trace because a stream prints uint8_t as a character.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.in) << "/" << int(c.out) << " at " << c.time);
        EXPECT_NEAR(UI_AniEase(40, 440, c.time, 20, 220, c.in, c.out), c.expected, 1e-3);
    }
    // A window with no cruising time stands at its end rather than at no number.
    EXPECT_EQ(UI_AniEase(3, 9, 5, 5, 5, 0, 255), 9.0f);
    // Here acceleration fills all 4 units and deceleration starts at 0, so the profile's divisor
    // is 2 - 4 + 2 = 0. Without a special case the speed would be a division by zero.
    EXPECT_EQ(UI_AniEase(3, 9, 6, 4, 8, 255, 0), 9.0f);
}

using Transforms = AniCommandTest;

// The payload holds the start position, the end position and then the ease bytes, with 0 and 255
// giving constant speed. At 60, half of the window 10 to 110 has passed, so x is 5 + 200 / 2 = 105
// and y is 6 + 50 / 2 = 31. The run at 111.5 shows that a late frame still lands exactly on the
// end.
TEST_F(Transforms, AMoveReadFromTheStreamEasesTheElementAndReachesItsEnd) {
    auto* move = dynamic_cast<cUI_Ani_Move*>(
        ReadOne(WB_BuildAniCommand(10, 110, 7, cUI_Ani_Move::CODE, Floats({5, 6, 7, 205, 56, 7}, {0, 255, 0, 0}))));
    // The cast doubles as the check that the stream's command code produced the right class;
    // stopping here keeps a failed read from being dereferenced below.
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetChannel(), 7);
    struct Case {
        float time;
        ZVec3f at;
    };
    for (const Case& c : {Case{0, {5, 6, 7}}, Case{60, {105, 31, 7}}, Case{110, {205, 56, 7}}, Case{111.5f, {205, 56, 7}}}) {
        SCOPED_TRACE(c.time);
        move->Run(c.time, 1);
        EXPECT_EQ(element->GetLocalPosition(), c.at);
    }
    // A run that leaves the position where it is leaves the change flags alone.
    element->SetChangeFlags(0);
    // The element already stands at the end position from the last row, so this late run writes
    // the same value and must raise no flag. The run at 60 then really moves it and raises the
    // position flag alone.
    move->Run(200, 1);
    EXPECT_EQ(element->GetChangeFlags(), 0u);
    move->Run(60, 1);
    EXPECT_EQ(element->GetChangeFlags(), static_cast<uint32_t>(cUI_Base::CH_POSITION));
    // A long move leaves the clock alone.
    EXPECT_FLOAT_EQ(sequence.GetTime(), 0.0f);
}

// A window of at most one unit could fall between two frames, so running such a command sets the
// sequence's clock to the command's end. The move covers 30 to 31 and the placement 40 to 40,
// which puts both under the rule.
TEST_F(Transforms, ShortWindowsPullTheClockToTheirEnd) {
    auto* move = new cUI_Ani_Move();
    move->SetTimes(30, 31);
    move->to = ZVec3f{8, 9, 1};
    sequence.AddCommand(move);
    auto* set = new cUI_Ani_Set_Pos();
    set->SetTimes(40, 40);
    set->position = ZVec3f{-3, 4, 2};
    sequence.AddCommand(set);
    // The clock starts inside the move's window, so the 31 read afterwards can only come from the
    // run. The previous time is pulled along with it, leaving no gap between the two.
    sequence.SetClock(30.25f);
    move->Run(30.25f, 1);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 31.0f);
    EXPECT_FLOAT_EQ(sequence.GetPreviousTime(), 31.0f);
    // The clock still reads 31 here, since Run gets its time as an argument and SetClock is not
    // called again; the 40 below is therefore the command's own doing.
    set->Run(40, 1);
    EXPECT_EQ(element->GetLocalPosition(), (ZVec3f{-3, 4, 2}));
    EXPECT_FLOAT_EQ(sequence.GetTime(), 40.0f);
    // Without an element nothing moves, but the clock rule holds.
    cUI_Ani_Sys detached;
    auto* lone = new cUI_Ani_Set_Pos();
    // No SetElement call precedes this, so the run has no target. It must still report that the
    // sequence goes on and pull the clock from the start to 3.
    lone->SetTimes(2, 3);
    detached.AddCommand(lone);
    EXPECT_EQ(lone->Run(2, 1), cUI_Ani::RESULT_GO_ON);
    EXPECT_FLOAT_EQ(detached.GetTime(), 3.0f);
}

// Layout 1 multiplies x by 720 / 1280 = 0.5625 and y by 576 / 720 = 0.8, and leaves z alone. So
// 640, 360 becomes 360, 288, and 100, 100 becomes 56.25, 80. The scaling is written into the
// commands' own fields, both ends of a move included.
TEST_F(Transforms, AspectScalesScreenPositionsOnlyForTheSmallerLayout) {
    auto* move = new cUI_Ani_Move();
    move->from = ZVec3f{640, 360, 4};
    move->to = ZVec3f{1280, 0, -2};
    auto* set = new cUI_Ani_Set_Pos();
    set->position = ZVec3f{100, 100, 9};
    sequence.AddCommand(move);
    sequence.AddCommand(set);
    // Layout 0 has to come first: it shows the coordinates untouched before the next call
    // overwrites them with scaled ones.
    sequence.SetAspect(0, 0);
    EXPECT_EQ(move->from, (ZVec3f{640, 360, 4}));
    sequence.SetAspect(1, 0);
    EXPECT_EQ(move->from, (ZVec3f{360, 288, 4}));
    EXPECT_EQ(move->to, (ZVec3f{720, 0, -2}));
    EXPECT_EQ(set->position, (ZVec3f{56.25f, 80, 9}));
    // Copies carry every field.
    cUI_Ani_Sys copy;
    copy.CopyFrom(sequence);
    const auto* moved = dynamic_cast<const cUI_Ani_Move*>(copy.GetCommand(0));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->to, move->to);
    // The test never sets this field, so 255 is the constructor's default carried through the
    // copy.
    EXPECT_EQ(moved->ease_out, 255);
    const auto* placed = dynamic_cast<const cUI_Ani_Set_Pos*>(copy.GetCommand(1));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->position, set->position);
}

// The two windows differ on purpose: the rotation's 4 to 5 is one unit long and pulls the clock to
// 5, while the scale's 8 to 20 is longer and must leave it there.
TEST_F(Transforms, RotationAndScaleAreSetFromTheStreamAndOnlyShortWindowsMoveTheClock) {
    cUI_Ani* rotation = ReadOne(WB_BuildAniCommand(4, 5, 0, cUI_Ani_Set_Rotation::CODE, Floats({15, 30, 45})));
    cUI_Ani* scale = ReadOne(WB_BuildAniCommand(8, 20, 0, cUI_Ani_Set_Scale::CODE, Floats({2, 0.5f, 3})));
    ASSERT_NE(dynamic_cast<cUI_Ani_Set_Rotation*>(rotation), nullptr);
    ASSERT_NE(dynamic_cast<cUI_Ani_Set_Scale*>(scale), nullptr);
    rotation->Run(4, 1);
    EXPECT_EQ(element->GetLocalRotation(), (ZVec3f{15, 30, 45}));
    EXPECT_FLOAT_EQ(sequence.GetTime(), 5.0f);
    // Run at 9, inside the window rather than at its end, yet the full scale appears at once: this
    // command sets its value and does not interpolate.
    scale->Run(9, 1);
    EXPECT_EQ(element->GetLocalScale(), (ZVec3f{2, 0.5f, 3}));
    EXPECT_FLOAT_EQ(sequence.GetTime(), 5.0f);
    // Defaults: no turn, unit scale.
    EXPECT_EQ(cUI_Ani_Set_Scale().value, (ZVec3f{1, 1, 1}));
    EXPECT_EQ(cUI_Ani_Set_Scale().GetChannel(), 3);
}

// Whether a run pulls the clock depends on the command code as well as on the window length, so
// each row gives a code, a window and the outcome. A new command class or a changed window rule
// should be checked against this table.
TEST_F(Transforms, InstantRuleByCode) {
    struct Case {
        uint32_t code;
        int16_t start, end;
        bool pulled;
    };
    // Codes 3, 6, 10 and 30 pull at one unit but not at the longer windows given, and code 10
    // already refuses two units. Code 8 pulls at zero length and not at 18 units. Codes 9 and 29
    // pull even across 78 units, while code 5 does not pull even at zero length.
    const std::vector<Case> cases = {
        {3, 12, 13, true},  {3, 12, 19, false}, {5, 12, 13, false}, {5, 12, 12, false}, {6, 12, 13, true},
        {6, 12, 40, false}, {8, 12, 12, true},  {8, 12, 30, false}, {9, 12, 90, true},  {10, 12, 13, true},
        {10, 12, 14, false}, {29, 12, 90, true}, {30, 12, 13, true}, {30, 12, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cUI_Ani_Sys local;
        local.SetElement(element);
        cUI_Ani* command = cUI_Ani_Sys::Binary_Create_Component(c.code);
        ASSERT_NE(command, nullptr);
        command->SetTimes(c.start, c.end);
        local.AddCommand(command);
        // Starts and ends are whole numbers, so a clock at 12.5 can never equal an end by chance,
        // and an unmoved clock is told apart from a pulled one.
        local.SetClock(12.5f);
        EXPECT_EQ(command->Run(12.5f, 1), cUI_Ani::RESULT_GO_ON);
        EXPECT_FLOAT_EQ(local.GetTime(), c.pulled ? static_cast<float>(c.end) : 12.5f);
    }
}

// The payload's second vector is an offset, not a destination. Starting at 70, 30, half the window
// adds 20 and -5, which gives 90, 25 at time 45, and the whole window gives 110, 20. The z of 2
// survives because its offset is 0.
TEST_F(Transforms, AddDeltaTakesItsStartFromTheElementInItsFirstUnits) {
    element->SetLocalPositionIfChanged(ZVec3f{70, 30, 2});
    const float none[3] = {0, 0, 0};
    const float delta[3] = {40, -10, 0};
    auto* add = dynamic_cast<cUI_Ani_Add_Delta_Pos*>(
        ReadOne(WB_BuildAniCommand(20, 70, 1, cUI_Ani_Add_Delta_Pos::CODE, WB_AniMovePayload(none, delta, 0, 255))));
    ASSERT_NE(add, nullptr);
    for (int t = 20; t <= 75; ++t) {
        // At time 20 no progress has been made, so the element still stands at its start when the
        // next whole step reads it again. That is why whole steps reach the exact sum.
        add->Run(static_cast<float>(t), 1);
        if (t == 45) {
            EXPECT_EQ(element->GetLocalPosition(), (ZVec3f{90, 25, 2}));
        }
    }
    EXPECT_EQ(element->GetLocalPosition(), (ZVec3f{110, 20, 2}));
    // With half steps the start is taken afresh in every run of the first two units: the moves add up.
    element->SetLocalPositionIfChanged(ZVec3f{70, 30, 2});
    // Progress in x is 40 / 50 = 0.8 a unit, so at 20.5 the element has moved 0.4. The next run
    // takes that moved place as its start and adds its own progress on top, which ends beyond 110.
    for (float t = 20; t <= 75; t += 0.5f) add->Run(t, 0.5f);
    EXPECT_GT(element->GetLocalPosition().x, 110.0f);
}

// The pair 102 and 153 splits the 50 units into 20 of acceleration, 10 of cruising and 20 of
// deceleration. That is symmetric, so at the midpoint, time 35, it meets the straight pair: 20 * 3
// / 2 + 5 * 3 = 45 degrees in x.
TEST_F(Transforms, RotateToEasesEveryAngle) {
    struct Case {
        uint8_t in, out;
        float time;
        ZVec3f at;
    };
    const std::vector<Case> cases = {
        {0, 255, 5, {0, 0, 0}},   {0, 255, 35, {45, -22.5f, 90}},  {0, 255, 60, {90, -45, 180}},
        {102, 153, 10, {0, 0, 0}}, {102, 153, 35, {45, -22.5f, 90}}, {102, 153, 61, {90, -45, 180}},
        // Accelerating for 20 units at up to 3 degrees a unit: 10 units in, a sixth of the way.
        {102, 153, 20, {7.5f, -3.75f, 15}},
    };
    const float from[3] = {0, 0, 0};
    const float to[3] = {90, -45, 180};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.in) << "/" << int(c.out) << " at " << c.time);
        // Each row reads a new command but turns the same element. The row at time 10 therefore
        // has to write zeros over the 90, -45, 180 left by the row before it.
        cUI_Ani* turn = ReadOne(WB_BuildAniCommand(10, 60, 2, cUI_Ani_Rotate_To::CODE, WB_AniMovePayload(from, to, c.in, c.out)));
        turn->Run(c.time, 1);
        const ZVec3f r = element->GetLocalRotation();
        EXPECT_NEAR(r.x, c.at.x, 1e-3);
        EXPECT_NEAR(r.y, c.at.y, 1e-3);
        EXPECT_NEAR(r.z, c.at.z, 1e-3);
    }
}

// The 3 after the two vectors in the payload is a factor on the end scale, and the last argument
// sets rebase. Without easing the factor plays no part: a quarter of the way gives 1.25 and 1.75,
// and the end is the plain 2, 4, 1.
TEST_F(Transforms, ScaleToEndsAtItsFactorOnlyWhenEasedAndRebases) {
    const float from[3] = {1, 1, 1};
    const float to[3] = {2, 4, 1};
    auto* straight = dynamic_cast<cUI_Ani_Scale_To*>(
        ReadOne(WB_BuildAniCommand(0, 40, 3, cUI_Ani_Scale_To::CODE, WB_AniScaleToPayload(from, to, 3, 0, 255, true))));
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->ScaleAt(10), (ZVec3f{1.25f, 1.75f, 1}));
    EXPECT_EQ(straight->ScaleAt(40), (ZVec3f{2, 4, 1}));
    // The straight path never rebases.
    EXPECT_EQ(straight->from, (ZVec3f{1, 1, 1}));

    // Easing applies the factor to x alone, so the end is 2 * 3 = 6 while y stays 4. The 40 units
    // split into 8, 24 and 8, and the speed comes from the unscaled span: (2 - 1) / 32. One unit
    // before the end the remainder is 1 / 32 / 8 / 2 = 1 / 512.
    auto* eased = dynamic_cast<cUI_Ani_Scale_To*>(
        ReadOne(WB_BuildAniCommand(0, 40, 3, cUI_Ani_Scale_To::CODE, WB_AniScaleToPayload(from, to, 3, 51, 204, false))));
    ASSERT_NE(eased, nullptr);
    EXPECT_FALSE(eased->rebase);
    // Decelerating towards the scaled end: one unit before it, 1/512 short of 6.
    EXPECT_NEAR(eased->ScaleAt(39).x, 6 - 1.0f / 512, 1e-4);
    eased->Run(40, 1);
    EXPECT_EQ(element->GetLocalScale(), (ZVec3f{6, 4, 1}));
    EXPECT_EQ(eased->from, (ZVec3f{1, 1, 1}));
    // With rebase set, a run past the end stores the reached scale as the new start. A time before
    // the window then yields 6, 4, 1 instead of 1, 1, 1, so a repeated command builds on its own
    // result.
    eased->rebase = true;
    eased->Run(45, 1);
    EXPECT_EQ(eased->from, (ZVec3f{6, 4, 1}));
    EXPECT_EQ(eased->ScaleAt(-1), (ZVec3f{6, 4, 1}));
}

// Each corner holds four bytes, alpha first, and each byte is interpolated by itself. Three tenths
// in, the first corner goes from 255 to 255 - 60 = 195 and from 0 to 60. The third corner has
// equal ends and must not drift.
TEST_F(Transforms, ColoursEaseByBytesAndTruncate) {
    const uint8_t from[4][4] = {{255, 0, 100, 10}, {0, 0, 0, 0}, {128, 64, 32, 16}, {255, 255, 255, 255}};
    const uint8_t to[4][4] = {{55, 200, 100, 20}, {255, 255, 255, 255}, {128, 64, 32, 16}, {0, 0, 0, 0}};
    auto* fade = dynamic_cast<cUI_Ani_Colour*>(
        ReadOne(WB_BuildAniCommand(100, 110, 4, cUI_Ani_Colour::CODE, WB_AniColourPayload(from, to, 0, 255))));
    ASSERT_NE(fade, nullptr);
    struct Case {
        float time;
        uint8_t corner0[4];
        uint8_t corner1[4];
    };
    // 0 to 255 three tenths in is 76.5: truncated, not rounded.
    const std::vector<Case> cases = {
        {90, {255, 0, 100, 10}, {0, 0, 0, 0}},
        {103, {195, 60, 100, 13}, {76, 76, 76, 76}},
        {111, {55, 200, 100, 20}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Cleared before each run, so that the colour flag seen below was raised by this row and
        // not by an earlier one.
        element->SetChangeFlags(0);
        fade->Run(c.time, 1);
        EXPECT_NE(element->GetChangeFlags() & cUI_Base::CH_COLOUR, 0u);
        EXPECT_NE(element->GetColourBlock().flags & cZE_QuadColours::CHANGED, 0u);
        for (int i = 0; i < 4; ++i) {
            // One step of tolerance is needed because three tenths has no exact float form, and
            // truncating a value just under 195 gives 194. The second corner's 76.5 is far enough
            // from a whole number to be compared exactly.
            EXPECT_NEAR(element->GetColourBlock().corner[0][i], c.corner0[i], 1) << i;
            EXPECT_EQ(element->GetColourBlock().corner[1][i], c.corner1[i]) << i;
            EXPECT_EQ(element->GetColourBlock().corner[2][i], from[2][i]) << i;
        }
    }
    // Defaults: opaque white fading out.
    cUI_Ani_Colour plain;
    EXPECT_EQ(plain.from.corner[3][0], 255);
    EXPECT_EQ(plain.to.corner[3][0], 0);
    EXPECT_EQ(plain.to.corner[3][1], 255);
}

// At 15 a quarter of the window has passed: 200 to 100 gives 175, 10 to 30 gives 15, 0 to 255
// gives 63.75 and so 63, and 255 to 0 gives 191.25 and so 191.
TEST_F(Transforms, SingleColourFadesEveryCornerAlike) {
    const uint8_t from[4] = {200, 10, 0, 255};
    const uint8_t to[4] = {100, 30, 255, 0};
    cUI_Ani* straight = ReadOne(WB_BuildAniCommand(10, 30, 4, cUI_Ani_Colour_Single::CODE, WB_AniColourSinglePayload(from, to, 0, 255)));
    straight->Run(15, 1);
    const uint8_t expected[4] = {175, 15, 63, 191};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(element->GetColourBlock().corner[c][i], expected[i]) << c << "," << i;
    cUI_Ani* eased = ReadOne(WB_BuildAniCommand(10, 30, 4, cUI_Ani_Colour_Single::CODE, WB_AniColourSinglePayload(from, to, 102, 153)));
    eased->Run(20, 1);
    EXPECT_NEAR(element->GetColourBlock().corner[2][0], 150, 1);
    // Past the end the target bytes must be exact, with no rounding remainder left by the eased
    // path.
    eased->Run(31, 1);
    EXPECT_EQ(element->GetColourBlock().corner[1][2], 255);
    EXPECT_EQ(element->GetColourBlock().corner[1][3], 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
