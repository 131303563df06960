/** @file NDS_System_Primers_test.cpp The system context's options, toggles and flags, the save slots and the match clock. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_RecordingFlow.h"
#include "NDS_Save_Slot_Primers.h"
#include "NDS_System_Primers.h"
#include "ScopedEnv.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cIPES_System.h"
#include "cKTME_Control.h"
#include "cUIWGT_System.h"
#include "cNDS_Store.h"
#include "cUI_System.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Runs the system, save-slot and match-clock primers one field at a time through the harness and
// checks the text, value, row and result they answer. A recording flow is plugged into the UI
// system, so options, toggles, flags and the chosen save name land in plain arrays and strings
// that the tests set and read. SetUp must install the primers and reset the static fields before a
// test calls Prime. The derived fixture adds a temporary save folder, where tests write slot
// information files and read them back through the slot fields. Sound volumes and the widget
// filter live outside the fixture, so the tests that move them put them back.
class SystemPrimers : public ::testing::Test {
protected:
    void SetUp() override {
        NDS_InstallPrimers();
        NDS_Reset_System_Fields();
        NDS_Reset_Save_Slots();
        // The UI system holds a bare pointer to this fixture's member, so TearDown has to clear it
        // before the fixture is destroyed; otherwise the next test would start with a dangling
        // flow.
        cUI_System::Get()->SetFlow(&flow);
    }
    void TearDown() override {
        cUI_System::Get()->SetFlow(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }
    // Builds one harness case and runs it. `step` drives the stepped options and `row` the
    // pickers; a field that uses neither can leave both at 0.
    NDS_HarnessResult Prime(uint32_t context, uint32_t field, NDS_HarnessMode mode = NDS_HarnessMode::Display,
                            int32_t step = 0, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.mode = mode;
        c.step = step;
        c.row = row;
        // A store makes the call a display rather than a range query.
        if (mode != NDS_HarnessMode::Range) c.store_kind = cNDS_Base_Store::INT;
        return harness.Run(c);
    }

    NDS_PrimerHarness harness;
    nds_test::RecordingFlow flow;
};

TEST_F(SystemPrimers, TheRegistrarsFillTheirContexts) {
    struct Case {
        NDS_StepRegistrar registrar;
        int32_t context;
        size_t count;
    };
    // The count is the exact number of fields a registrar fills, so adding or removing a primer
    // means changing it here.
    const Case cases[] = {{NDS_Register_Core_State_Primers, 19, 53}, {NDS_Register_Question_Flag_Primers, 19, 2},
                          {NDS_Register_Save_Slot_Primers, 26, 6}, {NDS_Register_Match_Clock_Primer, 32, 1}};
    for (const Case& c : cases) {
        const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(c.registrar);
        EXPECT_TRUE(report.messages.empty()) << c.context;
        EXPECT_EQ(report.slots.size(), c.count) << c.context;
        for (const auto& slot : report.slots) EXPECT_EQ(slot.first, c.context) << slot.second;
    }
    // The step a registrar is installed under need not equal the context it fills: the save-slot
    // registrar sits at step 15 but its fields belong to context 26, while the core state uses 19
    // for both.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(15), NDS_Register_Save_Slot_Primers);
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(19), NDS_Register_Core_State_Primers);
}

// Stepped options: where each starts, the step, and what shows after.
TEST_F(SystemPrimers, SteppedOptionsStayInTheirRanges) {
    using M = NDS_HarnessMode;
    constexpr int32_t FWD = cNDS_Prime::STEP_FORWARD, BACK = cNDS_Prime::STEP_BACK;
    struct Case {
        uint32_t field;
        int32_t start;
        std::vector<int32_t> steps;
        std::vector<int32_t> values;
        std::string text;
    };
    // Each entry of `values` is what shows after the step at the same index. Level 9 stepped
    // forward twice gives 10 and then 10 again, so the upper end holds instead of wrapping round
    // to the start.
    const Case cases[] = {
        {500, 9, {FWD, FWD}, {10, 10}, "10"},
        {500, 0, {BACK}, {0}, "0"},
        {501, 1, {BACK}, {1}, KT_Get_Core_String(512)},
        {501, 2, {FWD}, {2}, KT_Get_Core_String(511)},
        {501, 7, {0}, {2}, KT_Get_Core_String(511)},  // a value from the players' prefs.bin is held in range
        {499, 0, {FWD}, {1}, NDS_Put_Number(KT_Get_Core_String(517), 1)},
        {499, 1, {BACK}, {0}, NDS_Put_Number(KT_Get_Core_String(518), 0)},
    };
    for (const Case& c : cases) {
        NDS_Reset_System_Fields();
        // The start value goes to the level and to both options, so the loop need not know which
        // of them the field under test reads.
        NDS_System_Fields().level = c.start;
        flow.options[cUI_FlowLink::OPTION_TWO_WAY_MATCH] = c.start;
        flow.options[cUI_FlowLink::OPTION_SWITCH] = c.start;
        NDS_HarnessResult r;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            r = Prime(19, c.field, M::Display, c.steps[i]);
            EXPECT_EQ(r.value, c.values[i]) << c.field << " from " << c.start << " step " << i;
        }
        // Only the last step's text is compared, whereas the value is checked after every step.
        EXPECT_EQ(r.text, c.text) << c.field << " from " << c.start;
    }
    // Range queries: the number of positions and the current one.
    NDS_System_Fields().level = 4;
    // A range query answers the number of positions in `result` and the current one in `row`, here
    // 10 and 4.
    const NDS_HarnessResult level = Prime(19, 500, M::Range);
    EXPECT_EQ(level.result, 10);
    EXPECT_EQ(level.row, 4);
    flow.options[cUI_FlowLink::OPTION_SWITCH] = 1;
    const NDS_HarnessResult on = Prime(19, 499, M::Range);
    EXPECT_EQ(on.result, 2);
    EXPECT_EQ(on.row, 1);
}

TEST_F(SystemPrimers, TogglesFlipOnlyOnSubmission) {
    struct Case {
        uint32_t field;
        int32_t* word;
    };
    // Each field is paired with the word in the recording flow it must change. The plain toggles
    // are indexed from field 424, so 432 is toggle 8 and 433 is toggle 9.
    const Case cases[] = {{424, &flow.toggles[0]}, {432, &flow.toggles[8]}, {433, &flow.toggles[9]},
                          {502, &flow.options[cUI_FlowLink::OPTION_MATCH_SCREEN]},
                          {503, &flow.options[cUI_FlowLink::OPTION_EVENT_POPUPS]},
                          {1114, &flow.options[cUI_FlowLink::OPTION_QUESTION]}};
    for (const Case& c : cases) {
        // The display run comes first, while the word is still 0, to show that drawing the field
        // changes nothing. The two submissions then take it from 0 to 1 and back to 0.
        EXPECT_EQ(Prime(19, c.field).value, 0) << c.field;
        EXPECT_EQ(*c.word, 0) << c.field;
        EXPECT_EQ(Prime(19, c.field, NDS_HarnessMode::Submission).value, 1) << c.field;
        EXPECT_EQ(*c.word, 1) << c.field;
        EXPECT_EQ(Prime(19, c.field, NDS_HarnessMode::Submission).value, 0) << c.field;
    }
    // The question flag and the match screen's exit request.
    EXPECT_EQ(Prime(19, 216, NDS_HarnessMode::Submission).result, 0);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_QUESTION], 1);
    // Field 216 has just raised the flag. Displaying 215 must leave it raised, and only submitting
    // 215 lowers it, so the two runs have to stay in this order.
    Prime(19, 215);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_QUESTION], 1);
    Prime(19, 215, NDS_HarnessMode::Submission);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_QUESTION], 0);
    Prime(19, 663, NDS_HarnessMode::Submission);
    EXPECT_EQ(flow.flags[cUI_FlowLink::FLAG_EXIT_REQUESTED], 1);
}

TEST_F(SystemPrimers, VolumesMoveInTenths) {
    cIPES_System& sound = cIPES_System::Get();
    // The sound system is a single shared object that outlives the test, so both group volumes are
    // kept here and set again at the end.
    const float saved[2] = {sound.GetMasterVolume(0), sound.GetMasterVolume(1)};
    struct Case {
        uint32_t field;
        uint32_t group;
        float volume;
        int32_t row;
        int32_t step;
        float after;
    };
    // A step counts from the whole tenth below the volume, not from the volume itself: 0.75 is row
    // 7, so forward gives 0.8 and back gives 0.6. At 1.0 and 0.0 a step outward changes nothing,
    // and 7.5 is first held to row 10, so back gives 0.9.
    const Case cases[] = {
        {504, 0, 0.75f, 7, cNDS_Prime::STEP_FORWARD, 0.8f}, {1242, 1, 0.75f, 7, cNDS_Prime::STEP_BACK, 0.6f},
        {504, 0, 1.0f, 10, cNDS_Prime::STEP_FORWARD, 1.0f}, {1242, 1, 0.0f, 0, cNDS_Prime::STEP_BACK, 0.0f},
        {504, 0, 7.5f, 10, cNDS_Prime::STEP_BACK, 0.9f},  // out of range, as a damaged prefs.bin could give
    };
    for (const Case& c : cases) {
        sound.SetMasterVolume(c.group, c.volume);
        // The range is asked before the step because the display run with a step moves the volume.
        const NDS_HarnessResult range = Prime(19, c.field, NDS_HarnessMode::Range);
        EXPECT_EQ(range.result, 10) << c.field;
        EXPECT_EQ(range.row, c.row) << c.field << " at " << c.volume;
        const NDS_HarnessResult moved = Prime(19, c.field, NDS_HarnessMode::Display, c.step);
        EXPECT_FLOAT_EQ(sound.GetMasterVolume(c.group), c.after) << c.field << " at " << c.volume;
        // The half is added before the cast so that a float just under a whole tenth still rounds
        // to it: 0.6 becomes about 6.5 and then 6.
        EXPECT_EQ(moved.text, std::to_string(static_cast<int32_t>(c.after * 10.0f + 0.5f))) << c.field;
    }
    sound.SetMasterVolume(0, saved[0]);
    sound.SetMasterVolume(1, saved[1]);
}

TEST_F(SystemPrimers, TheWidgetCategoryPicker) {
    // The filter is a global that the picker writes even on display, so it is saved here and
    // restored after the cases.
    const int32_t saved = UIWGT_FilterMode;
    EXPECT_EQ(Prime(19, 1196, NDS_HarnessMode::Range).result, 8);
    struct Case {
        int32_t row;
        int32_t string;
        int32_t value;
        int32_t filter;
    };
    // Rows past the list (an offset a script set) filter by nothing.
    const Case cases[] = {{0, 485, 1, 1}, {3, 334, 4, 4}, {7, 320, 8, 8}, {8, 224, 0, 0}, {INT32_MAX, 224, 0, 0}, {-1, 224, 0, 0}};
    // Rows 0 to 7 set the filter to the row plus one, so row 3 gives 4, and 0 stands for no
    // filter. INT32_MAX is among the rows because adding one to it would overflow, so the bound
    // has to be checked before the sum.
    for (const Case& c : cases) {
        const NDS_HarnessResult r = Prime(19, 1196, NDS_HarnessMode::Display, 0, c.row);
        EXPECT_EQ(r.text, KT_Get_Core_String(c.string)) << c.row;
        EXPECT_EQ(r.value, c.value) << c.row;
        EXPECT_EQ(UIWGT_FilterMode, c.filter) << c.row;
    }
    UIWGT_FilterMode = saved;
}

TEST_F(SystemPrimers, ANumberGoesIntoItsTextNeverAsAFormat) {
    struct Case {
        const char* text;
        std::string shown;
    };
    // Only the first %d or %i takes the number; a second one stays as written. %% becomes a single
    // percent sign, while %s, %n and a lone % pass through as ordinary characters, which a printf
    // call would treat as requests for arguments.
    const Case cases[] = {{"On (%d)", "On (7)"}, {"%i%%", "7%"}, {"%s %n %d %d", "%s %n 7 %d"}, {"plain", "plain"},
                          {"%", "%"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(NDS_Put_Number(c.text, 7), c.shown) << c.text;
}

TEST_F(SystemPrimers, FixedTextsAndViews) {
    EXPECT_EQ(Prime(19, 1039).text, KT_Get_Core_String(370));
    EXPECT_EQ(Prime(19, 1082).text, KT_Get_Core_String(413));
    const NDS_HarnessResult view = Prime(19, 1218);
    EXPECT_EQ(view.picture.IconID().GetValue(), 207094u);
    EXPECT_EQ(view.picture.SceneID().GetValue(), 75351u);
    EXPECT_EQ(view.picture.AnimationID().GetValue(), 140988u);
    // The field may pick a different scene on each run, so it is asked ten times and each answer
    // is checked against the permitted set instead of one fixed value.
    for (int i = 0; i < 10; ++i) {
        const NDS_HarnessResult r = Prime(19, 1277);
        // Scenes run from 9816 to 9818 and the animation must carry the same offset: scene 9817
        // gives offset 1 and so animation 9918. A scene paired with another scene's animation
        // fails.
        const int32_t scene = r.picture.SceneID().GetItemIndex() - 9816;
        EXPECT_TRUE(scene >= 0 && scene < 3);
        EXPECT_EQ(r.picture.SceneID().GetTypeIndex(), 1);
        EXPECT_EQ(r.picture.AnimationID().GetItemIndex(), 9917 + scene);
    }
}

TEST_F(SystemPrimers, TheMatchClock) {
    cKTME_Control control;
    // The sum is 18000 + 175 + 3 = 18178, the whole number the field must hand on as its value.
    control.match_time = 1500.0f * 12 + 25.0f * 7 + 3.0f;
    const NDS_HarnessResult r = Prime(32, 446);
    char clock[cKTME_Control::CLOCK_TEXT_SIZE] = {};
    // The expected text comes from the control's own formatter, so this checks that the field
    // agrees with it, not the layout of the clock.
    control.Format_Match_Clock(clock);
    EXPECT_EQ(r.text, clock);
    EXPECT_EQ(r.value, 18178);
}

// The save folder in a test folder, with the slot information files the test writes.
class SaveSlotPrimers : public SystemPrimers {
protected:
    void SetUp() override {
        SystemPrimers::SetUp();
        // The paths need a file to initialise from, so a minimal one is written into the test
        // folder. The slot helpers build their file names from these paths, so this has to run
        // before any slot file is written.
        const std::string paths = folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
        ASSERT_EQ(BPC_Paths().Initialise(paths.c_str()), BPC_ERR_OK);
    }
    void TearDown() override {
        BPC_Paths().Clear();
        SystemPrimers::TearDown();
    }
    // A block with its three texts, each NUL-terminated unless `fill` runs it to its span's end.
    static std::string Block(const std::string& description, const std::string& name, const std::string& details) {
        // The block starts as all NULs, so a text shorter than its span is terminated without
        // further work.
        std::string block(NDS_Slot_Info::BLOCK, '\0');
        // The spans lie end to end: the description takes 1024 bytes from 8, the name 128 from
        // 1032 and the details 148 from 1160, ending at 1308. Each replace swaps equal lengths, so
        // the block keeps its size, but a text longer than its span would run into the next one.
        block.replace(8, description.size(), description);
        block.replace(1032, name.size(), name);
        block.replace(1160, details.size(), details);
        return block;
    }
    // Writes the bytes exactly as given, in binary mode, so a case can be short, overlong or
    // empty. A failed ASSERT returns from this helper only; the calling test goes on.
    void Write_Slot(int32_t slot, const std::string& bytes) {
        FILE* f = std::fopen(NDS_Slot_Info_Path(slot).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    TestFolder folder;
    // Must stay below `folder`: members are initialised in the order they are declared, and this
    // one asks the folder for a path. It also takes effect before SetUp initialises the paths.
    ScopedEnv xdg{"XDG_DATA_HOME", folder.Path("xdg").c_str()};
};

TEST_F(SaveSlotPrimers, TheSpinnerChoosesTheSlot) {
    const NDS_HarnessResult range = Prime(26, 355, NDS_HarnessMode::Range);
    EXPECT_EQ(range.result, 20);
    const NDS_HarnessResult first = Prime(26, 355, NDS_HarnessMode::Display, 0, 0);
    EXPECT_EQ(first.text, "1");
    EXPECT_EQ(first.value, 0);
    // The file name carries the row counted from 0 while the screen counts from 1, so row 19 shows
    // "20" but saves to KT09_19.SAV.
    EXPECT_EQ(flow.save_name, std::string(BPC_Paths().GetSaveFolder().c_str()) + "KT09_0.SAV");
    EXPECT_EQ(Prime(26, 355, NDS_HarnessMode::Display, 0, 19).text, "20");
    EXPECT_EQ(NDS_Save_Slots().current_slot, 19);
    EXPECT_EQ(flow.save_name, std::string(BPC_Paths().GetSaveFolder().c_str()) + "KT09_19.SAV");
    // No slot file has been written here, so these are the answers for an empty slot.
    EXPECT_EQ(Prime(26, 353).text, KT_Get_Core_String(294));
    EXPECT_EQ(Prime(26, 354).text, "0 KB");
}

TEST_F(SaveSlotPrimers, ARowOffsetPastTheListShowsNothing) {
    // A script may set any offset: the row saturates at the largest word and each primer checks it first.
    const struct {
        uint32_t context, field;
    } cases[] = {{26, 355}, {19, 1196}};
    for (const auto& c : cases) {
        for (int32_t offset : {INT32_MAX, 1024}) {
            NDS_HarnessCase run;
            run.context = c.context;
            run.field = c.field;
            run.store_kind = cNDS_Base_Store::INT;
            run.row_offset = offset;
            const NDS_HarnessResult r = harness.Run(run);
            // The base row is 0, so the row the primer sees is the offset itself.
            EXPECT_EQ(r.row, offset) << c.field;
            // The two fields refuse in different ways: one may answer 0, while the widget picker
            // still shows its "no filter" text with value 0.
            EXPECT_TRUE(r.result == 0 || r.value == 0) << c.field;
        }
    }
    // SetUp reset the slot, so 0 and an empty save name mean that no refused row was taken as a
    // choice.
    EXPECT_EQ(NDS_Save_Slots().current_slot, 0);
    EXPECT_TRUE(flow.save_name.empty());
}

TEST_F(SaveSlotPrimers, TheInformationTextsOfTheChosenSlot) {
    const std::string empty = KT_Get_Core_String(249);
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        std::string f356, f357, f358;
        bool warned;
    };
    const std::string long_name(128, 'N'), long_details(148, 'D'), long_description(1024, 'L');
    // A missing file is an ordinary empty slot and gives no warning, whereas a file shorter than
    // the block is reported as damaged. With no NULs, only the span lengths keep the name from
    // running on into the details. Bytes after the block are ignored.
    const Case cases[] = {
        {"full", true, Block("A season in the sun", "Slot name", "Week 12"), "Slot name", "A season in the sun",
         "Week 12", false},
        {"missing", false, "", empty, empty, empty, false},
        {"short", true, Block("desc", "name", "details").substr(0, 1300), empty, empty, empty, true},
        {"empty file", true, "", empty, empty, empty, true},
        {"texts without their NUL", true, Block(long_description, long_name, long_details), long_name,
         long_description.substr(0, cNDS_Prime::TEXT_LIMIT), long_details, false},
        {"longer than its block", true, Block("d", "n", "x") + std::string(500, 'Z'), "n", "d", "x", false},
    };
    // The case's index is also its slot, so each case has a file of its own and the missing one
    // really is missing.
    for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(cases)); ++slot) {
        const Case& c = cases[slot];
        if (c.write) Write_Slot(slot, c.bytes);
        Prime(26, 355, NDS_HarnessMode::Display, 0, slot);
        // Capturing starts after the slot is chosen, so only messages logged while the three texts
        // are shown are counted.
        DebugCapture capture;
        EXPECT_EQ(Prime(26, 356).text, c.f356) << c.name;
        EXPECT_EQ(Prime(26, 357).text, c.f357) << c.name;
        EXPECT_EQ(Prime(26, 358).text, c.f358) << c.name;
        const std::string warning = "Save slot information " + NDS_Slot_Info_Path(slot) + " is damaged";
        EXPECT_EQ(capture.Has(warning), c.warned) << c.name;
    }
}

// A save named for a slot writes the slot's information beside it; the slot fields read it back, long texts cut
// inside their spans. Any other save name is no slot's.
TEST_F(SaveSlotPrimers, ASlotSaveWritesTheInformationTheSlotFieldsShow) {
    // Letter case is ignored, but the number must be 0 to 19 with no leading zero, and nothing may
    // follow the extension. Were KT09_07.SAV accepted, it would share slot 7 with KT09_7.SAV and
    // the two saves would overwrite each other's information.
    const struct {
        const char* file;
        int32_t slot;
    } names[] = {{"KT09_0.SAV", 0}, {"kt09_19.sav", 19}, {"KT09_20.SAV", -1}, {"KT09_-1.SAV", -1},
                 {"KT09_07.SAV", -1}, {"KT09_3.SAV.bak", -1}, {"career.sav", -1}, {"KT09_.SAV", -1}};
    for (const auto& n : names) {
        EXPECT_EQ(NDS_Slot_Of_Save_Path(folder.Path(n.file)), n.slot) << n.file;
        EXPECT_EQ(NDS_Slot_Of_Save_Path(n.file), n.slot) << n.file;
    }
    NDS_Slot_Info info;
    info.name = "Sam Hale";
    // Longer than its 1024-byte span on purpose: 1023 characters and the NUL are kept, and the
    // field then cuts the text to the display limit.
    info.description = std::string(2000, 'C');
    info.details = "9 December 2011";
    const std::string path = NDS_Slot_Info_Path(4);
    ASSERT_TRUE(NDS_Write_Slot_Info(path.c_str(), info));
    Prime(26, 355, NDS_HarnessMode::Display, 0, 4);
    EXPECT_EQ(Prime(26, 356).text, "Sam Hale");
    EXPECT_EQ(Prime(26, 357).text, std::string(1023, 'C').substr(0, cNDS_Prime::TEXT_LIMIT));
    EXPECT_EQ(Prime(26, 358).text, "9 December 2011");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file's size. It equals the block
    // whatever the lengths of the texts.
    EXPECT_EQ(static_cast<int64_t>(in.tellg()), NDS_Slot_Info::BLOCK);
    // The folder "missing" was not created, so the file cannot be opened and the writer has to
    // report the failure.
    EXPECT_FALSE(NDS_Write_Slot_Info(folder.Path("missing/KT09_1.svi").c_str(), info));
}

// Generated information files, truncated, stripped of their NULs and bit-flipped: a refusal or three texts
// each inside its own span, never a read past the block.
TEST_F(SaveSlotPrimers, DamagedInformationFilesAreRefusedOrBounded) {
    // The seed is fixed and the values are reduced with % instead of a library distribution, so a
    // failing round number can be replayed.
    std::mt19937 random(20240601u);
    const std::string good = Block("A long description of the save", "Slot", "Week 3, second in the league");
    const std::string path = NDS_Slot_Info_Path(0);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        switch (random() % 4) {
            // The extra one lets the size reach the full length, so an untouched block is among
            // the possible outcomes.
            case 0: bytes.resize(random() % (bytes.size() + 1)); break;
            case 1:
                for (char& b : bytes)
                    if (b == '\0') b = static_cast<char>('a' + random() % 26);
                break;
            case 2:
                for (int flips = 0; flips < 40; ++flips) bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
                break;
            default: bytes += std::string(random() % 3000, static_cast<char>(random() % 256)); break;
        }
        Write_Slot(0, bytes);
        NDS_Slot_Info info;
        bool damaged = false;
        // Refusal is right only for a file shorter than the block. Flipped bits or missing NULs do
        // not make a file damaged, because no content is checked, only length.
        if (!NDS_Read_Slot_Info(path.c_str(), &info, &damaged)) {
            EXPECT_LT(bytes.size(), static_cast<size_t>(NDS_Slot_Info::BLOCK)) << round;
            EXPECT_TRUE(damaged) << round;
            continue;
        }
        ASSERT_GE(bytes.size(), static_cast<size_t>(NDS_Slot_Info::BLOCK)) << round;
        // Works out the expected text independently of the reader: up to the first NUL or the end
        // of the span. It reads straight from the bytes, so it relies on the size check just
        // above.
        auto span = [&](size_t at, size_t n) { return std::string(bytes.data() + at, strnlen(bytes.data() + at, n)); };
        EXPECT_EQ(info.description, span(8, 1024)) << round;
        EXPECT_EQ(info.name, span(1032, 128)) << round;
        EXPECT_EQ(info.details, span(1160, 148)) << round;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
