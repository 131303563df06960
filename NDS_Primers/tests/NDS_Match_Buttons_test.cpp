/** @file NDS_Match_Buttons_test.cpp The match screen's start and continue buttons as they look, and the system
 * context's widget and linked-element rows where nothing backs them. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NDS_Match_Buttons_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_RecordingFlow.h"
#include "NDS_Scout_Primers.h"
#include "NDS_System_Primers.h"
#include "UI_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cNDS_Prime.h"
#include "cUI_Base.h"
#include "cUI_System.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Checks the caption and dimming rules twice: first as plain functions over values, then through
// the primers, with a recording flow supplying the flags. The caption and enable hooks capture
// nothing, so what they are given gathers in one static Seen, which the look test empties before
// each case. The hooks and the flow are set for the whole program, so the fixture sets them before
// a test and takes them out after it. The last test calls a placed-widget primer directly to see
// how an element's row offset chooses the slot.
struct Seen {
    std::vector<std::string> captions;
    std::vector<bool> enabled;
};
Seen& Buttons_Seen() {
    static Seen seen;
    return seen;
}

// The kind in the element ID tells a primer whether it has a button in hand; the row offset is
// what the widget rows read to choose a slot, with -1 for an element that has none.
class FakeElement : public cUI_Base {
public:
    explicit FakeElement(uint16_t kind, int32_t row_offset = -1) {
        SetElementID(cID(kind, 1));
        GetNDSID().SetExtraOffset(row_offset);
    }
};

// The rows show which rule wins. In a match, state 13 at stage 3 gives 309, yet the first row has
// state 13 and gives 307, because being out of a match is decided before anything else.
TEST(MatchButtonsLook, ContinueCaptionByTheMatchsState) {
    const struct {
        bool in_match, busy, paused;
        int32_t stage, play_state, caption;
    } cases[] = {
        {false, true, true, 10, 13, 307},  // before the match: kick off, whatever else holds
        {true, false, false, 10, 0, 309},  // a finished stage with nothing running: continue
        {true, true, false, 10, 1, 307},   // busy at stage 10 falls through to the play state
        {true, false, false, 3, 1, 307},   {true, false, false, 3, 13, 309}, {true, false, false, 3, 7, 309},
        {true, false, true, 8, 4, 307},    {true, false, false, 8, 4, 308},  // paused or running at stage 8
        {true, false, false, 9, 4, 0},     // otherwise the caption stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(NDS_Match_Continue_Caption(c.in_match, c.busy, c.paused, c.stage, c.play_state), c.caption)
            << c.in_match << c.busy << c.paused << " stage " << c.stage << " state " << c.play_state;
}

// Sweeps every state from 0 to 30, so the gaps count as much as the listed states: 13 dims the
// button and 14 does not. Pressed or busy dims it in all of them.
TEST(MatchButtonsLook, StartDimmedWhilePressedBusyOrPlaying) {
    for (int32_t state = 0; state <= 30; ++state) {
        const bool playing = state == 2 || state == 6 || state == 8 || state == 12 || state == 13 || state == 15 ||
                             state == 16 || state == 20 || state == 22 || state == 26 || state == 27 || state == 28;
        EXPECT_EQ(NDS_Match_Start_Dimmed(false, false, state), playing) << state;
        EXPECT_TRUE(NDS_Match_Start_Dimmed(true, false, state)) << state;
        EXPECT_TRUE(NDS_Match_Start_Dimmed(false, true, state)) << state;
    }
}

class MatchButtonLooks : public ::testing::Test {
protected:
    void SetUp() override {
        cUI_System::Get()->SetFlow(&flow);
        // Seen is static and outlives a test, so captions left by an earlier one would otherwise
        // be counted here.
        Buttons_Seen() = Seen{};
        NDS_Set_Button_Caption([](cUI_Base*, const char* text) { Buttons_Seen().captions.push_back(text); });
        NDS_Set_Button_Enable([](cUI_Base*, bool on) { Buttons_Seen().enabled.push_back(on); });
        NDS_InstallPrimers();
        NDS_Reset_System_Fields();
    }
    // The flow is a member of the fixture and dies with it, so the UI system must let go of its
    // pointer here.
    void TearDown() override {
        NDS_Set_Button_Caption(nullptr);
        NDS_Set_Button_Enable(nullptr);
        cUI_System::Get()->SetFlow(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }
    NDS_PrimerHarness harness;  // the UI system the flow hangs on
    nds_test::RecordingFlow flow;
};

TEST_F(MatchButtonLooks, ButtonsDimAndNameTheirAction) {
    FakeElement button(UILIB_TYPEID::PCButton);
    // No continue row below is in a match, so each expects string 307, compared in capitals as the
    // button shows it.
    std::string kick_off = KT_Get_Core_String(307);
    cBPC_CharMap::MakeUpper(kick_off.data());
    const struct {
        int32_t (*primer)(cNDS_Prime*);
        bool start_pressed, busy, in_match;
        uint8_t red;
        const char* caption;  // null: none set
    } cases[] = {
        {NDS_Match_Continue_Button, false, false, false, 255, kick_off.c_str()},
        {NDS_Match_Continue_Button, false, true, false, 100, kick_off.c_str()},
        {NDS_Match_Continue_Button, true, false, false, 100, kick_off.c_str()},
        {NDS_Match_Start_Button, false, false, false, 255, nullptr},
        {NDS_Match_Start_Button, true, false, false, 100, nullptr},
        {NDS_Match_Start_Button, false, true, true, 100, nullptr},
    };
    for (const auto& c : cases) {
        flow.flags[cUI_FlowLink::FLAG_START_PRESSED] = c.start_pressed ? 1 : 0;
        flow.flags[cUI_FlowLink::FLAG_MATCH_BUSY] = c.busy ? 1 : 0;
        flow.flags[cUI_FlowLink::FLAG_IN_MATCH] = c.in_match ? 1 : 0;
        // Emptied for each row, since the checks below expect exactly one enable call from one
        // priming.
        Buttons_Seen() = Seen{};
        cNDS_Prime p;
        p.element = &button;
        EXPECT_EQ(c.primer(&p), 1);
        // Dimming lowers red from 255 to 100 and leaves green at 255.
        EXPECT_EQ(p.colour[0], c.red);
        EXPECT_EQ(p.colour[1], 255);
        // An assert rather than an expect, because the next line reads the first entry.
        ASSERT_EQ(Buttons_Seen().enabled.size(), 1u);
        // Look and use go together: a dimmed button is also disabled.
        EXPECT_EQ(Buttons_Seen().enabled[0], c.red == 255);
        EXPECT_EQ(Buttons_Seen().captions, c.caption != nullptr ? std::vector<std::string>{c.caption}
                                                                : std::vector<std::string>{});
    }
    // Only a button is touched; a submission raises the request and leaves the look alone.
    FakeElement text(UILIB_TYPEID::PCBox);
    Buttons_Seen() = Seen{};
    cNDS_Prime p;
    p.element = &text;
    EXPECT_EQ(NDS_Match_Continue_Button(&p), 1);
    EXPECT_TRUE(Buttons_Seen().captions.empty());
    EXPECT_TRUE(Buttons_Seen().enabled.empty());
    // Cleared first, so the 1 found below can only come from this press.
    flow.flags[cUI_FlowLink::FLAG_CONTINUE_PRESSED] = 0;
    cNDS_Prime press;
    press.element = &button;
    press.flags = cNDS_Prime::FLAG_SUBMIT;
    EXPECT_EQ(NDS_Match_Continue_Button(&press), 1);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_CONTINUE_PRESSED], 1);
    EXPECT_TRUE(Buttons_Seen().captions.empty());
}

TEST_F(MatchButtonLooks, WidgetAndLinkedRowsWithNothingBehindThem) {
    harness.Run([] {
        NDS_HarnessCase c;
        c.context = 19;
        c.field = 1195;
        return c;
    }());
    // Taken from the table and called directly, so that the test can hand it an element with a row
    // offset of its own.
    const NDS_PrimerFunction placed = harness.System().Get_Primer(19, 1195);
    ASSERT_NE(placed, nullptr);
    for (int32_t offset : {-1, 4, 0}) {
        FakeElement element(UILIB_TYPEID::PCButton, offset);
        cNDS_Prime p;
        p.element = &element;
        EXPECT_EQ(placed(&p), 0) << offset;  // no slot, or an empty one
    }
    EXPECT_EQ(NDS_System_Fields().widget_slot, 0);
    FakeElement third(UILIB_TYPEID::PCButton, 3);
    cNDS_Prime p;
    p.element = &third;
    // The answer is not checked, since only the chosen slot matters here: it was 0 after the loop
    // and must now be 3.
    placed(&p);
    EXPECT_EQ(NDS_System_Fields().widget_slot, 3) << "the row offset chooses the slot";

    // Rows over a widget ID or the linked element answer 0 without one.
    for (uint32_t field : {1194u, 1190u, 1193u, 531u, 1031u, 1032u}) {
        NDS_HarnessCase c;
        c.context = 19;
        c.field = field;
        c.source = cID(UILIB_TYPEID::Widget, 1);
        EXPECT_EQ(harness.Run(c).result, 0) << field;
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
