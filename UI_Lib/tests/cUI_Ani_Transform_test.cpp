/** @file cUI_Ani_Transform_test.cpp Transform commands: the eased interpolation, moving and placing the element. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "UI_AniEase.h"
#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Move.h"
#include "cUI_Ani_Set_Pos.h"
#include "cUI_Ani_Set_Rotation.h"
#include "cUI_Ani_Set_Scale.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.in) << "/" << int(c.out) << " at " << c.time);
        EXPECT_NEAR(UI_AniEase(40, 440, c.time, 20, 220, c.in, c.out), c.expected, 1e-3);
    }
    // A window with no cruising time stands at its end rather than at no number.
    EXPECT_EQ(UI_AniEase(3, 9, 5, 5, 5, 0, 255), 9.0f);
    EXPECT_EQ(UI_AniEase(3, 9, 6, 4, 8, 255, 0), 9.0f);
}

namespace {
class Transforms : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_SetSceneLink(&link);
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        element = new cUI_Base();
        element->SetElementID(cID(UILIB_TYPEID::Geometry, 5));
        element->SetScene(&scene);
        scene.GetElements().push_back(element);
        sequence.SetElement(element);
    }
    void TearDown() override { UI_SetSceneLink(nullptr); }
    // Reads one command record through the stream.
    cUI_Ani* ReadOne(const std::vector<uint8_t>& record) {
        const std::vector<uint8_t> stream = WB_BuildAniStream({record});
        cBPC_Reader file(stream.data(), stream.size());
        const uint32_t count = file.U32("count");
        EXPECT_TRUE(sequence.Read(file, count)) << file.Why();
        return sequence.GetCommand(sequence.GetCommandCount() - 1);
    }
    static std::vector<uint8_t> Floats(std::initializer_list<float> values, std::vector<uint8_t> tail = {}) {
        std::vector<uint8_t> out;
        for (float v : values) {
            uint8_t b[4];
            std::memcpy(b, &v, 4);
            out.insert(out.end(), b, b + 4);
        }
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    FakeSceneLink link;
    FakeFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* element = nullptr;
    cUI_Ani_Sys sequence;
};
}  // namespace

TEST_F(Transforms, AMoveReadFromTheStreamEasesTheElementAndReachesItsEnd) {
    auto* move = dynamic_cast<cUI_Ani_Move*>(
        ReadOne(WB_BuildAniCommand(10, 110, 7, cUI_Ani_Move::CODE, Floats({5, 6, 7, 205, 56, 7}, {0, 255, 0, 0}))));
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
    move->Run(200, 1);
    EXPECT_EQ(element->GetChangeFlags(), 0u);
    move->Run(60, 1);
    EXPECT_EQ(element->GetChangeFlags(), static_cast<uint32_t>(cUI_Base::CH_POSITION));
    // A long move leaves the clock alone.
    EXPECT_FLOAT_EQ(sequence.GetTime(), 0.0f);
}

TEST_F(Transforms, ShortWindowsPullTheClockToTheirEnd) {
    auto* move = new cUI_Ani_Move();
    move->SetTimes(30, 31);
    move->to = ZVec3f{8, 9, 1};
    sequence.AddCommand(move);
    auto* set = new cUI_Ani_Set_Pos();
    set->SetTimes(40, 40);
    set->position = ZVec3f{-3, 4, 2};
    sequence.AddCommand(set);
    sequence.SetClock(30.25f);
    move->Run(30.25f, 1);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 31.0f);
    EXPECT_FLOAT_EQ(sequence.GetPreviousTime(), 31.0f);
    set->Run(40, 1);
    EXPECT_EQ(element->GetLocalPosition(), (ZVec3f{-3, 4, 2}));
    EXPECT_FLOAT_EQ(sequence.GetTime(), 40.0f);
    // Without an element nothing moves, but the clock rule holds.
    cUI_Ani_Sys detached;
    auto* lone = new cUI_Ani_Set_Pos();
    lone->SetTimes(2, 3);
    detached.AddCommand(lone);
    EXPECT_EQ(lone->Run(2, 1), cUI_Ani::RESULT_GO_ON);
    EXPECT_FLOAT_EQ(detached.GetTime(), 3.0f);
}

TEST_F(Transforms, AspectScalesScreenPositionsOnlyForTheSmallerLayout) {
    auto* move = new cUI_Ani_Move();
    move->from = ZVec3f{640, 360, 4};
    move->to = ZVec3f{1280, 0, -2};
    auto* set = new cUI_Ani_Set_Pos();
    set->position = ZVec3f{100, 100, 9};
    sequence.AddCommand(move);
    sequence.AddCommand(set);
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
    EXPECT_EQ(moved->ease_out, 255);
    const auto* placed = dynamic_cast<const cUI_Ani_Set_Pos*>(copy.GetCommand(1));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->position, set->position);
}

TEST_F(Transforms, RotationAndScaleAreSetFromTheStreamAndOnlyShortWindowsMoveTheClock) {
    cUI_Ani* rotation = ReadOne(WB_BuildAniCommand(4, 5, 0, cUI_Ani_Set_Rotation::CODE, Floats({15, 30, 45})));
    cUI_Ani* scale = ReadOne(WB_BuildAniCommand(8, 20, 0, cUI_Ani_Set_Scale::CODE, Floats({2, 0.5f, 3})));
    ASSERT_NE(dynamic_cast<cUI_Ani_Set_Rotation*>(rotation), nullptr);
    ASSERT_NE(dynamic_cast<cUI_Ani_Set_Scale*>(scale), nullptr);
    rotation->Run(4, 1);
    EXPECT_EQ(element->GetLocalRotation(), (ZVec3f{15, 30, 45}));
    EXPECT_FLOAT_EQ(sequence.GetTime(), 5.0f);
    scale->Run(9, 1);
    EXPECT_EQ(element->GetLocalScale(), (ZVec3f{2, 0.5f, 3}));
    EXPECT_FLOAT_EQ(sequence.GetTime(), 5.0f);
    // Defaults: no turn, unit scale.
    EXPECT_EQ(cUI_Ani_Set_Scale().value, (ZVec3f{1, 1, 1}));
    EXPECT_EQ(cUI_Ani_Set_Scale().GetChannel(), 3);
}
