/** @file cUIP_Frame_test.cpp The panel frame: its block in a menu record, its plain slots, copying and the pulse. */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "cUIP_Frame.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A node header followed by a frame block.
std::vector<uint8_t> FrameRecord(uint32_t options, int16_t columns, int16_t rows, int16_t limit) {
    std::vector<uint8_t> node(cUI_Base::NODE_HEADER_SIZE + cUIP_Frame::FRAME_BLOCK_SIZE, 0);
    BPC_PutU32(node.data() + 52, cID(UILIB_TYPEID::PCBox, 7).GetValue());
    BPC_PutU32(node.data() + 80, 0x3F800000u);  // scale 1, 1, 1
    BPC_PutU32(node.data() + 84, 0x3F800000u);
    BPC_PutU32(node.data() + 88, 0x3F800000u);
    uint8_t* block = node.data() + cUI_Base::NODE_HEADER_SIZE;
    BPC_PutU32(block, options);
    // The reserved words: nothing may come of them.
    BPC_PutU32(block + 4, 0xFFFFFFFFu);
    BPC_PutU32(block + 8, 0xFFFFFFFFu);
    BPC_PutU16(block + 12, static_cast<uint16_t>(columns));
    BPC_PutU16(block + 14, static_cast<uint16_t>(rows));
    BPC_PutU16(block + 16, static_cast<uint16_t>(limit));
    BPC_PutU16(block + 18, 0xFFFFu);
    return node;
}

// A frame with every member away from its default.
void Scramble(cUIP_Frame& f) {
    f.SetLaidOut(true);
    f.SetSmoothScroll(true);
    f.SetColumns(4);
    f.SetRows(9);
    f.SetCursorColumn(2);
    f.SetCursorRow(5);
    f.SetColumnLimit(3);
    f.SetRangeLow(7);
    f.SetRangeHigh(99);
    f.SetPulseValue(120);
    f.SetPulseTarget(50);
    f.SetScrollRequest(12, 4, &f);
}
}  // namespace

TEST(UIPFrame, DefaultsAfterReleaseMembers) {
    cUIP_Frame f;
    Scramble(f);
    f.GetIDPool().Reserve(17);
    f.ReleaseMembers();
    EXPECT_EQ(f.GetFrameFlags() & 0xFFu, 0u);
    EXPECT_EQ(f.GetColumns(), 0);
    EXPECT_EQ(f.GetRows(), 0);
    EXPECT_EQ(f.GetCursorColumn(), 0);
    EXPECT_EQ(f.GetCursorRow(), 0);
    EXPECT_EQ(f.GetColumnLimit(), 0);
    EXPECT_EQ(f.GetRangeLow(), 0.0f);
    EXPECT_EQ(f.GetRangeHigh(), 255.0f);
    EXPECT_EQ(f.GetPulseValue(), 0.0f);
    EXPECT_EQ(f.GetPulseTarget(), 255.0f);
    EXPECT_EQ(f.GetScrollTarget(), -1);
    EXPECT_EQ(f.GetScrollValue(), 0);
    EXPECT_EQ(f.GetScrollData(), nullptr);
    // The pool is the panel's for its whole life.
    EXPECT_EQ(f.GetIDPool().GetCapacity(), 100u);
    EXPECT_TRUE(f.GetIDPool().IsUsed(17));
}

TEST(UIPFrame, FrameBlock) {
    struct Case {
        uint32_t options;
        bool smooth, option2;
    } const cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, false},
                       {0xFFFFFFFCu, false, false}};
    for (const Case& c : cases) {
        cUIP_Frame f;
        f.SetLaidOut(true);
        f.SetPulseValue(80);
        const std::vector<uint8_t> node = FrameRecord(c.options, 3, -2, 12);
        EXPECT_EQ(f.LoadFrame(node.data(), nullptr), 1);
        EXPECT_EQ(f.IsSmoothScroll(), c.smooth) << c.options;
        EXPECT_EQ((f.GetFrameFlags() & cUIP_Frame::FF_OPTION2) != 0, c.option2) << c.options;
        // A reload starts from the defaults: the laid-out bit and the pulse go.
        EXPECT_FALSE(f.IsLaidOut());
        EXPECT_EQ(f.GetPulseValue(), 0.0f);
        EXPECT_EQ(f.GetColumns(), 3);
        EXPECT_EQ(f.GetRows(), -2);
        EXPECT_EQ(f.GetColumnLimit(), 12);
        EXPECT_EQ(f.GetCellCount(), -6);
        EXPECT_EQ(f.GetElementID(), cID(UILIB_TYPEID::PCBox, 7));
    }
}

TEST(UIPFrame, PlainFrameSlotsChangeNothing) {
    cUIP_Frame f;
    Scramble(f);
    f.SetListData(10);
    f.SetCursorRow(3);
    EXPECT_EQ(f.MoveDown(1, 1), 1);
    EXPECT_EQ(f.MoveUp(2, 1), 1);
    EXPECT_EQ(f.MoveRight(1, 1), 1);
    EXPECT_EQ(f.MoveLeft(1, 1), 1);
    EXPECT_EQ(f.PageUp(0, 0), 1);
    EXPECT_EQ(f.PageDown(0, 0), 1);
    EXPECT_EQ(f.GoToRow(40), 1);
    EXPECT_EQ(f.StartScrollTo(40, 1, nullptr), 1);
    EXPECT_EQ(f.GetCell(0, 0), nullptr);
    EXPECT_EQ(f.LayoutColumns(), 0);
    EXPECT_EQ(f.GetCursorRow(), 3);
    EXPECT_EQ(f.GetCursorColumn(), 2);
    EXPECT_EQ(f.GetScrollTarget(), 12);
    EXPECT_EQ(f.GetScrollValue(), 4);
    EXPECT_EQ(f.GetSelectedRow(), 13);
    cUI_Base& as_element = f;
    EXPECT_EQ(as_element.GetSelectedIndex(), 13);
}

TEST(UIPFrame, CopyTakesFlagsAndGridOnly) {
    cUIP_Frame source;
    const std::vector<uint8_t> node = FrameRecord(3, 0, 0, 0);
    source.LoadFrame(node.data(), nullptr);
    Scramble(source);
    source.GetIDPool().Reserve(5);

    cUIP_Frame copy;
    copy.SetRangeHigh(30);
    copy.SetPulseValue(61);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetFrameFlags() & 7u, 7u);
    EXPECT_EQ(copy.GetColumns(), 4);
    EXPECT_EQ(copy.GetRows(), 9);
    EXPECT_EQ(copy.GetCursorColumn(), 2);
    EXPECT_EQ(copy.GetCursorRow(), 5);
    EXPECT_EQ(copy.GetColumnLimit(), 3);
    EXPECT_EQ(copy.GetRangeLow(), 0.0f);
    EXPECT_EQ(copy.GetRangeHigh(), 30.0f);
    EXPECT_EQ(copy.GetPulseValue(), 61.0f);
    EXPECT_EQ(copy.GetPulseTarget(), 255.0f);
    EXPECT_EQ(copy.GetScrollTarget(), -1);
    EXPECT_EQ(copy.GetScrollData(), nullptr);
    EXPECT_FALSE(copy.GetIDPool().IsUsed(5));

    // Assignment starts the destination from its defaults first.
    cUIP_Frame assigned;
    assigned.SetPulseValue(61);
    assigned = source;
    EXPECT_EQ(assigned.GetPulseValue(), 0.0f);
    EXPECT_EQ(assigned.GetRows(), 9);

    std::unique_ptr<cUI_Base> clone(source.Clone());
    auto* cloned = dynamic_cast<cUIP_Frame*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetCursorRow(), 5);
    EXPECT_EQ(cloned->GetPulseValue(), 0.0f);

    // Onto itself nothing changes.
    source.CopyFrom(source);
    const cUIP_Frame& same = source;
    source = same;
    EXPECT_EQ(source.GetFrameFlags() & 7u, 7u);
    EXPECT_EQ(source.GetRows(), 9);
    EXPECT_EQ(source.GetPulseValue(), 120.0f);
    EXPECT_EQ(source.GetScrollTarget(), 12);
    EXPECT_EQ(source.GetElementID(), cID(UILIB_TYPEID::PCBox, 7));
}

class UIPFramePulse : public ::testing::Test {
protected:
    void SetUp() override {
        FakeTime::Zero();
        ui.GetClock().SetSources(FakeTime::Ticks, FakeTime::Stamp);
    }
    // The clock settles on frames of this length: its frame step is 50 frames a second over their rate.
    void SettleFrameStep(double seconds) {
        for (int i = 0; i < 2 * cUI_Clock::RING_SIZE; ++i) {
            FakeTime::Advance(seconds);
            int32_t advanced = 0;
            ui.GetClock().Update(nullptr, &advanced);
        }
    }
    cUI_System ui;
};

TEST_F(UIPFramePulse, Steps) {
    struct Case {
        double frame_seconds;  // 1/50 is the nominal rate
        float value, target;
        float expect_value, expect_target;
        float tolerance;
    } const cases[] = {
        {1.0 / 50, 0, 255, 88.13f, 255, 0.05f},      // one nominal step closes about 0.345 of the way
        {0.06, 0, 255, 88.13f, 255, 0.05f},          // a frame step of 3 moves no faster
        {1.0 / 500, 0, 255, 50.1f, 255, 0},          // the floor of 0.1 gives about 1.0: below 50.905, snapped
        {1.0 / 1000, 100, 255, 100.61f, 255, 0.01f}, // a frame step of 0.05 moves as 0.1 does
        {1.0 / 50, 250, 300, 254, 50, 0},            // past 254: pinned, and back down
        {1.0 / 50, 253.99f, 254.5f, 254, 50, 0},     // exactly 254 counts as reached
        {1.0 / 50, 52, 50, 51.31f, 50, 0.01f},       // still above 50.905
        {1.0 / 50, 51, 50, 50.1f, 255, 0},           // down to 50.905 or below: up again
    };
    for (const Case& c : cases) {
        SettleFrameStep(c.frame_seconds);
        cUIP_Frame f;
        f.SetPulseValue(c.value);
        f.SetPulseTarget(c.target);
        EXPECT_EQ(f.Tick(3), 1);
        EXPECT_NEAR(f.GetPulseValue(), c.expect_value, c.tolerance) << c.frame_seconds << " " << c.value;
        EXPECT_EQ(f.GetPulseTarget(), c.expect_target) << c.frame_seconds << " " << c.value;
    }
}

TEST_F(UIPFramePulse, NoFrameChangesNothing) {
    cUIP_Frame f;
    f.SetPulseValue(100);
    f.SetPulseTarget(50);
    EXPECT_EQ(f.Tick(-1), 0);
    EXPECT_EQ(f.GetPulseValue(), 100.0f);
    EXPECT_EQ(f.GetPulseTarget(), 50.0f);
}

}  // namespace KT_UNITY_FILE
}  // namespace
