/** @file cUI_Ani_Sys_test.cpp Animation sequences: the command stream, the update step's window and results, copies. */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestFolder.h"
#include "UI_EventFixture.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A command that logs the clock of each run and answers as scripted: it may pull the clock to `jump` and may
// apply the instant rule.
class ScriptedCommand : public cUI_Ani {
public:
    // A negative `jump` means the clock is left alone, since 0 is a valid place to jump to.
    ScriptedCommand(int16_t start, int16_t end, int32_t answer = RESULT_GO_ON, bool instant = false, float jump = -1)
        : cUI_Ani(16, 0), answer(answer), instant(instant), jump(jump) {
        SetTimes(start, end);
    }
    // The times 0 and 1 are placeholders that CopyFrom replaces with those of the source. The
    // scripted values go through the constructor because CopyFrom is the base class's and does not
    // know them. The log of runs starts empty in the clone.
    cUI_Ani* Clone() const override {
        auto* copy = new ScriptedCommand(0, 1, answer, instant, jump);
        copy->CopyFrom(*this);
        return copy;
    }
    // The time is logged before the clock is touched, so `runs` holds the clock the command was
    // given. A jump comes before the instant rule and needs the command to be in a sequence.
    int32_t Run(float time, float) override {
        runs.push_back(time);
        if (jump >= 0) GetSequence()->SetClock(jump);
        if (instant) ApplyInstant();
        return answer;
    }
    std::vector<float> runs;
    int32_t answer;
    bool instant;
    float jump;
};

// Builds a command whose payload has just the size the reader expects for the code. For a code
// without a command PayloadSize is negative, and the payload is left empty.
std::vector<uint8_t> Command(int16_t start, int16_t end, uint32_t code, uint32_t channel = 0) {
    const int32_t size = cUI_Ani_Sys::PayloadSize(code);
    return WB_BuildAniCommand(start, end, channel, code, std::vector<uint8_t>(size > 0 ? size : 0, 0xAB));
}

// Every code that has a command.
std::vector<uint32_t> KnownCodes() {
    std::vector<uint32_t> codes;
    // A negative size marks a code that has no command. Size 0 is a valid command without a
    // payload, so the test has to be >= 0.
    for (uint32_t code = 0; code < 64; ++code)
        if (cUI_Ani_Sys::PayloadSize(code) >= 0) codes.push_back(code);
    return codes;
}

// Fixture around one running block, 70, that is read from an empty stream. Tests fill its sequence
// with scripted commands through Add and call Step, which updates the sequence directly, so the
// result code and the clock can be checked without the event system in between.
class Sequences : public EventElementTest {
protected:
    void SetUp() override {
        // Comes first, because Read and `events`, used right after it, belong to the base fixture.
        EventElementTest::SetUp();
        EXPECT_TRUE(Read(WB_BuildMenuEventBlock(70, 0, WB_BuildAniStream({})), 1));
        block_s = dynamic_cast<cUI_EVB_S*>(events->FindBlock(70));
        EXPECT_NE(block_s, nullptr);
        sequence = dynamic_cast<cUI_Ani_Sys*>(&block_s->GetPlayer());
        EXPECT_NE(sequence, nullptr);
        block_s->SetRunning(true);
    }
    // Recomputes the length after adding, since a sequence finishes by its length and would
    // otherwise be judged by the commands it had before. Returns the command so that a test can
    // read its log of runs.
    ScriptedCommand* Add(ScriptedCommand* command) {
        sequence->AddCommand(command);
        sequence->ComputeLength();
        return command;
    }
    int32_t Step(float step = 1) { return sequence->Update(*block_s, 0, step); }

    cUI_EVB_S* block_s = nullptr;
    cUI_Ani_Sys* sequence = nullptr;
};
}  // namespace

// Reads one command of every known code in a row. Start, end and channel differ from one command
// to the next, so a payload read a byte too long or too short would garble the command behind it.
TEST_F(Sequences, AStreamOfEveryCodeReadsEachPayloadAndWhatFollowsIt) {
    std::vector<std::vector<uint8_t>> commands;
    const std::vector<uint32_t> codes = KnownCodes();
    // Pins the number of codes: adding or removing a command has to be followed here.
    ASSERT_EQ(codes.size(), 38u);
    for (size_t i = 0; i < codes.size(); ++i)
        commands.push_back(Command(static_cast<int16_t>(i), static_cast<int16_t>(10 + i), codes[i], i % 16));
    // The byte changed below is at index 4 + 4 + 3 = 11: past the four-byte count and the two
    // 16-bit times of the first command, the last byte of the word that holds its code.
    std::vector<uint8_t> stream = WB_BuildAniStream(commands);
    // Flag bits above the code are not read.
    stream[4 + 4 + 3] |= 0xFC;
    // A marker behind the last command. It reads back as 0x12345678 only if the commands took
    // their own bytes and no more.
    stream.insert(stream.end(), {0x78, 0x56, 0x34, 0x12});
    cUI_Ani_Sys read;
    cBPC_Reader file(stream.data(), stream.size());
    // The count is read by the caller and handed to Read, which starts at the first command.
    const uint32_t count = file.U32("count");
    ASSERT_TRUE(read.Read(file, count)) << file.Why();
    EXPECT_EQ(file.U32("after"), 0x12345678u);
    ASSERT_EQ(read.GetCommandCount(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        const cUI_Ani* c = read.GetCommand(i);
        EXPECT_EQ(c->GetTypeCode(), codes[i]);
        EXPECT_EQ(c->GetChannel(), i % 16);
        EXPECT_EQ(c->GetStartTime(), static_cast<int16_t>(i));
        EXPECT_EQ(c->GetEndTime(), static_cast<int16_t>(10 + i));
        EXPECT_EQ(c->GetSequence(), &read);
    }
    // The last command ends latest, at 10 + 38 - 1 = 47, and the length is that end.
    EXPECT_EQ(read.GetLength(), static_cast<int32_t>(10 + codes.size() - 1));
}

// A refused stream must fail the reader and name the field at fault, so that bad data can be told
// apart: an unknown code, a payload cut short, or a count the stream cannot hold.
TEST_F(Sequences, UnknownCodesShortStreamsAndImpossibleCountsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        const char* field;
    };
    std::vector<uint8_t> short_payload = WB_BuildAniStream({Command(0, 5, 1)});
    // One byte less than code 1 needs, so the command's header is still whole and the failure
    // falls on the payload.
    short_payload.resize(short_payload.size() - 1);
    std::vector<uint8_t> huge_count = WB_BuildAniStream({Command(0, 5, 2)});
    // Index 3 is the highest byte of the count, which makes it at least 0xFF000000 commands. It is
    // refused as a count, before any command is read.
    huge_count[3] = 0xFF;
    const std::vector<Case> cases = {
        {"code 0", WB_BuildAniStream({Command(0, 5, 2), WB_BuildAniCommand(0, 1, 0, 0, {})}), "animation command type"},
        {"code 25", WB_BuildAniStream({WB_BuildAniCommand(0, 1, 0, 25, std::vector<uint8_t>(8))}), "animation command type"},
        {"code 31", WB_BuildAniStream({WB_BuildAniCommand(0, 1, 0, 31, {})}), "animation command type"},
        {"code 41", WB_BuildAniStream({WB_BuildAniCommand(0, 1, 0, 41, {})}), "animation command type"},
        {"code 63", WB_BuildAniStream({WB_BuildAniCommand(0, 1, 0, 63, {})}), "animation command type"},
        {"short payload", short_payload, "animation command payload"},
        {"count beyond the stream", huge_count, "animation command count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cUI_Ani_Sys read;
        read.SetLength(7);
        cBPC_Reader file(c.stream.data(), c.stream.size());
        const uint32_t count = file.U32("count");
        EXPECT_FALSE(read.Read(file, count));
        ASSERT_TRUE(file.Failed());
        EXPECT_STREQ(file.FailedField(), c.field);
    }
    // No commands: the length is left as it was.
    cUI_Ani_Sys none;
    none.SetLength(7);
    // A reader over no bytes at all: with a count of 0, Read must succeed without asking it for
    // anything.
    cBPC_Reader empty(nullptr, 0);
    EXPECT_TRUE(none.Read(empty, 0));
    EXPECT_EQ(none.GetLength(), 7);
}

// The instant command takes the clock from 0 to its end, 1, which is also the length. In the menus
// reaching the length is enough, so the first step finishes. Elsewhere the clock must be past it:
// the first step leaves 1 + 0.5 = 1.5 and the second finishes. Either way the clock returns to 0
// and the block is reported once.
TEST_F(Sequences, AnInstantCommandAtTheStartRunsOnceAndFinishesByState) {
    struct Case {
        uint32_t state;
        int32_t steps_to_finish;
        float clock_after_first;
    };
    for (const Case& c : {Case{cUI_System::STATE_MENUS, 1, 0.0f}, Case{0, 2, 1.5f}}) {
        SCOPED_TRACE(c.state);
        ui.SetState(c.state);
        sequence->Clear();
        link.done.clear();
        block_s->SetRunning(true);
        ScriptedCommand* command = Add(new ScriptedCommand(0, 1, cUI_Ani::RESULT_GO_ON, true));
        int32_t steps = 0;
        // The limit of 5 keeps a sequence that fails to finish from looping forever; the count of
        // steps then shows the failure.
        while (block_s->IsRunning() && steps < 5) {
            EXPECT_EQ(Step(0.5f), cUI_Ani::RESULT_GO_ON);
            if (++steps == 1) {
                EXPECT_FLOAT_EQ(sequence->GetTime(), c.clock_after_first);
            }
        }
        EXPECT_EQ(steps, c.steps_to_finish);
        EXPECT_EQ(command->runs.size(), 1u);
        EXPECT_FLOAT_EQ(sequence->GetTime(), 0.0f);
        ASSERT_EQ(link.done.size(), 1u);
        EXPECT_EQ(link.done[0].first, 70);
        EXPECT_EQ(link.done[0].second, element->GetElementID());
    }
}

// The window of a command is tested when its turn comes, in the order the commands were added,
// against the clock as it is then and not as it was when the step began.
TEST_F(Sequences, WindowsAreTestedAgainstTheClockEarlierCommandsLeft) {
    // Half steps: the instant command runs once, in the step that reaches its start.
    ScriptedCommand* once = Add(new ScriptedCommand(10, 11, cUI_Ani::RESULT_GO_ON, true));
    Add(new ScriptedCommand(0, 40));
    // 40 half steps take the clock past 20. The instant command runs at 10 and moves the clock to
    // 11, out of its own window; without that it would run a second time at 10.5.
    for (int i = 0; i < 40; ++i) Step(0.5f);
    ASSERT_EQ(once->runs.size(), 1u);
    EXPECT_FLOAT_EQ(once->runs[0], 10.0f);

    // A timed command after an instant one sees the clock the instant one set.
    sequence->Clear();
    // The clock goes from 7 to 8 in the first command, so the second, added after it, is run with
    // 8.
    Add(new ScriptedCommand(7, 8, cUI_Ani::RESULT_GO_ON, true));
    ScriptedCommand* timed = Add(new ScriptedCommand(7, 30));
    sequence->SetClock(7);
    Step();
    ASSERT_EQ(timed->runs.size(), 1u);
    EXPECT_FLOAT_EQ(timed->runs[0], 8.0f);

    // A clock pulled back narrows the window of the commands after it; those before it keep theirs.
    sequence->Clear();
    // The step begins at 12 and this command pulls the clock to 2. The next one, 12 to 14, is then
    // out of its window, while the one from 1 to 3 comes into its own and runs with 2. Testing the
    // windows beforehand would give the opposite.
    ScriptedCommand* jump = Add(new ScriptedCommand(12, 13, cUI_Ani::RESULT_GO_ON, false, 2.0f));
    ScriptedCommand* late = Add(new ScriptedCommand(12, 14));
    ScriptedCommand* early = Add(new ScriptedCommand(1, 3));
    sequence->SetClock(12);
    Step();
    EXPECT_EQ(jump->runs.size(), 1u);
    EXPECT_TRUE(late->runs.empty());
    ASSERT_EQ(early->runs.size(), 1u);
    EXPECT_FLOAT_EQ(early->runs[0], 2.0f);
}

// REWIND and STOP both end the block, and it is reported as done in the menus alone. They differ
// in the clock: REWIND restores the 5 from before the step, STOP keeps the 2 the command left.
// ERROR also keeps 2, but the block stays running. None of them adds the step, or the clock would
// be one higher.
TEST_F(Sequences, ResultCodesStopRewindOrRetryByState) {
    struct Case {
        const char* what;
        uint32_t state;
        int32_t answer;
        float clock_after;
        bool running_after;
        size_t reports;
    };
    const std::vector<Case> cases = {
        {"rewind in menus", cUI_System::STATE_MENUS, cUI_Ani::RESULT_REWIND, 5.0f, false, 1},
        {"rewind elsewhere", 0, cUI_Ani::RESULT_REWIND, 5.0f, false, 0},
        {"stop in menus", cUI_System::STATE_MENUS, cUI_Ani::RESULT_STOP, 2.0f, false, 1},
        {"stop elsewhere", 0, cUI_Ani::RESULT_STOP, 2.0f, false, 0},
        {"error", cUI_System::STATE_MENUS, cUI_Ani::RESULT_ERROR, 2.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.SetState(c.state);
        sequence->Clear();
        link.done.clear();
        // The cases before may have ended the block, so it is started again.
        block_s->SetRunning(true);
        // The command pulls the clock to 2 and answers: a rewind puts it back where the step began.
        Add(new ScriptedCommand(0, 20, c.answer, false, 2.0f));
        sequence->SetClock(5);
        EXPECT_EQ(Step(), c.answer);
        EXPECT_FLOAT_EQ(sequence->GetTime(), c.clock_after);
        EXPECT_EQ(block_s->IsRunning(), c.running_after);
        EXPECT_EQ(link.done.size(), c.reports);
    }
}

// In the menus a sequence of length 60 finishes in the step that begins at 60, elsewhere in the
// one that begins at 61. A negative end counts as later than any positive one, and a step
// backwards cannot take the clock below 0.
TEST_F(Sequences, LengthIsReachedByStateNeverByANegativeEndAndBackwardsStopsAtZero) {
    for (uint32_t state : {cUI_System::STATE_MENUS, 0u}) {
        SCOPED_TRACE(state);
        ui.SetState(state);
        sequence->Clear();
        block_s->SetRunning(true);
        Add(new ScriptedCommand(0, 60));
        float clock_at_finish = -1;
        for (int i = 0; i < 100 && block_s->IsRunning(); ++i) {
            // Taken before the step, so after the loop it holds the clock with which the finishing
            // step began; the clock afterwards no longer tells.
            clock_at_finish = sequence->GetTime();
            Step();
        }
        EXPECT_FLOAT_EQ(clock_at_finish, state == cUI_System::STATE_MENUS ? 60.0f : 61.0f);
    }

    // A negative end time compares above every positive one: the sequence keeps running.
    ui.SetState(cUI_System::STATE_MENUS);
    sequence->Clear();
    block_s->SetRunning(true);
    Add(new ScriptedCommand(0, 60));
    Add(new ScriptedCommand(0, -4));
    EXPECT_EQ(sequence->GetLength(), -4);
    // Far beyond the 60 of the first command, so the block would finish here if that end had
    // decided the length.
    sequence->SetClock(30000);
    Step();
    EXPECT_TRUE(block_s->IsRunning());
    EXPECT_FLOAT_EQ(sequence->GetTime(), 30001.0f);

    // 0.5 - 1 would be -0.5; the clock is held at 0, and the previous time still gives the 0.5 the
    // step came from.
    sequence->SetClock(0.5f);
    Step(-1);
    EXPECT_FLOAT_EQ(sequence->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(sequence->GetPreviousTime(), 0.5f);
}

// Copying appends to what the copy already has, takes over clock and length, and makes each clone
// point to its new sequence. A clone still tied to the source would move the source's clock when
// it runs.
TEST_F(Sequences, CopiesAppendClonesThatBelongToTheCopy) {
    Add(new ScriptedCommand(3, 9, cUI_Ani::RESULT_STOP));
    sequence->SetClock(4);
    cUI_Ani_Sys copy;
    // Already there before the copy, so that its place at index 0 with end 2 shows that CopyFrom
    // adds and does not replace.
    copy.AddCommand(new ScriptedCommand(0, 2));
    copy.CopyFrom(*sequence);
    ASSERT_EQ(copy.GetCommandCount(), 2u);
    EXPECT_EQ(copy.GetCommand(0)->GetEndTime(), 2);
    const auto* cloned = dynamic_cast<const ScriptedCommand*>(copy.GetCommand(1));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, sequence->GetCommand(0));
    EXPECT_EQ(cloned->GetSequence(), &copy);
    EXPECT_EQ(cloned->GetStartTime(), 3);
    EXPECT_EQ(cloned->answer, cUI_Ani::RESULT_STOP);
    EXPECT_FLOAT_EQ(copy.GetTime(), 4.0f);
    EXPECT_EQ(copy.GetLength(), 9);

    // A copied element's block plays its own sequence on its own element.
    auto* twin = new cUI_Base();
    twin->SetElementID(cID(UILIB_TYPEID::Geometry, 4));
    twin->SetScene(&scene);
    scene.GetElements().push_back(twin);
    // Copies the event system along with the element. The block found on the twin must have a
    // sequence of its own whose element is the twin.
    twin->CopyFrom(*element);
    auto* twin_events = dynamic_cast<cUI_Event_Sys*>(twin->GetEventSystem());
    ASSERT_NE(twin_events, nullptr);
    auto* twin_block = dynamic_cast<cUI_EVB_S*>(twin_events->FindBlock(70));
    ASSERT_NE(twin_block, nullptr);
    auto* twin_sequence = dynamic_cast<cUI_Ani_Sys*>(&twin_block->GetPlayer());
    ASSERT_NE(twin_sequence, nullptr);
    ASSERT_NE(twin_sequence, sequence);
    EXPECT_EQ(twin_sequence->GetElement(), twin);
    ASSERT_EQ(twin_sequence->GetCommandCount(), 1u);
    EXPECT_EQ(twin_sequence->GetCommand(0)->GetSequence(), twin_sequence);
    link.done.clear();
    twin_block->SetRunning(true);
    // The scripted STOP comes back only if the cloned command ran, so the clock of 4, inside its
    // window 3 to 9, must have been copied too.
    EXPECT_EQ(twin_sequence->Update(*twin_block, 0, 1), cUI_Ani::RESULT_STOP);
    ASSERT_EQ(link.done.size(), 1u);
    EXPECT_EQ(link.done[0].second, twin->GetElementID());
}

// Loads a menu with every known command intact, then damaged copies of it, and runs the blocks of
// what still loads. There is no expected result for a damaged menu beyond being refused or loaded;
// the point is that reading and running it does not crash.
TEST_F(Sequences, SeededMutationsOfAMenuWithEveryCommand) {
    RegisterTestKinds();
    UI_SetEventSystemMaker(cUI_Event_Sys::Make);
    std::vector<std::vector<uint8_t>> commands;
    int16_t t = 0;
    for (uint32_t code : KnownCodes()) {
        // Windows are 3 long and begin 2 apart, so neighbours overlap by 1 and two commands can be
        // due in the same step.
        commands.push_back(Command(t, static_cast<int16_t>(t + 3), code, code % 16));
        t = static_cast<int16_t>(t + 2);
    }
    WB_Menu menu;
    for (uint16_t item = 1; item <= 2; ++item) {
        WB_MenuNode n = TestNode(item);
        n.event_blocks = 1;
        // The blocks get the ids 501 and 502. The bytes go at the end of the node's body, and
        // event_blocks tells the loader that one block follows.
        const std::vector<uint8_t> block = WB_BuildMenuEventBlock(500u + item, 0, WB_BuildAniStream(commands));
        n.body.insert(n.body.end(), block.begin(), block.end());
        menu.nodes.push_back(n);
    }
    const std::vector<uint8_t> good = WB_BuildMenuFile(menu);
    // The undamaged menu has to load first; otherwise refusals further down would say nothing
    // about the damage.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "sequences.mnb"), 1);
    cUI_Base* first = scene.FindElementByID(cID(RecordingElement::KIND, 1));
    ASSERT_NE(first, nullptr);
    auto* loaded = dynamic_cast<cUI_Event_Sys*>(first->GetEventSystem());
    ASSERT_NE(loaded, nullptr);
    auto* loaded_block = dynamic_cast<cUI_EVB_S*>(loaded->FindBlock(501));
    ASSERT_NE(loaded_block, nullptr);
    EXPECT_EQ(dynamic_cast<cUI_Ani_Sys&>(loaded_block->GetPlayer()).GetCommandCount(), commands.size());
    int refused = 0, loaded_count = 0;
    LoadMutatedMenus(scene, good, 8821, 1500, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* system = dynamic_cast<cUI_Event_Sys*>(e->GetEventSystem());
            // An element may come out of the load without an event system of this kind, and then
            // has no blocks to run.
            if (system == nullptr) continue;
            for (size_t i = 0; i < system->GetBlockCount(); ++i) system->GetBlock(i)->SetRunning(true);
            for (int step = 0; step < 3; ++step) system->RunBlocks(0, 1, 1);
        }
    }, refused, loaded_count);
    // Both counts must be above 0: if every copy were refused no command would run, and if none
    // were, the refusals would go untested.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded_count, 0);
    // The maker and the element kinds are registered globally, so they are taken back for the
    // tests that follow.
    UI_SetEventSystemMaker(nullptr);
    UI_ClearElementKinds();
}

}  // namespace KT_UNITY_FILE
}  // namespace
