/** @file cUI_Ani_Flow_test.cpp The time, message and flow commands, run by a sequence block over a stand-in flow. */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_AniStreamWriter.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// The block Own rebuilds for each run. It differs from the 40 and 538 given to the other element,
// so a report in link.done shows by its id which block ended.
constexpr int32_t kOwnBlock = 70;
// The block that is restarted when an exit leads back to the menu being left. The other element
// carries it empty, so a restart with one step ends it at once.
constexpr int32_t kReentry = 538;

// Fixture with one menu, `here`, open and active in the fake flow, and two elements in its scene.
// The own element plays the command under test from block 70; the other element holds blocks 40
// and 538 for commands that reach across elements. A test builds its commands with At, loads them
// with Own and drives them with Step.
class FlowCommands : public ::testing::Test {
protected:
    // Joins flow, node and scene in both directions before any element exists: the exit commands
    // go from the scene to its flow node, and a broadcast goes from an open node to its scene.
    // Tests may replace these links later, as with SetFlow(nullptr).
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_SetSceneLink(&link);
        ui.SetFlow(&flow);
        scene.SetFlowNode(&here);
        here.scene = &scene;
        flow.nodes = {&here, &next, &cond};
        flow.open = {&here};
        flow.active = &here;
        own = Element(3, {});
        other = Element(4, {40, kReentry});
    }
    // The link is a member of the fixture and dies with it, so the registered pointer has to be
    // cleared here or it would dangle into the next test.
    void TearDown() override { UI_SetSceneLink(nullptr); }
    // A top-level element of the scene with empty sequence blocks of the ids.
    cUI_Base* Element(uint16_t item, const std::vector<int32_t>& ids) {
        auto* e = new cUI_Base();
        e->SetElementID(cID(K::Geometry, item));
        e->SetScene(&scene);
        scene.GetElements().push_back(e);
        // Has to come before the loop below, because AddBlock reads its block into the event
        // system the element already has.
        e->SetEventSystem(new cUI_Event_Sys(e));
        for (int32_t id : ids) AddBlock(e, id, {});
        return e;
    }
    // Writes the commands out as the bytes of a menu event block and reads them back, so a test
    // exercises commands as they come from a menu, not hand-made objects. The element must already
    // have a cUI_Event_Sys, since the cast is unchecked. The result is null if the block found is
    // not a cUI_EVB_S.
    static cUI_EVB_S* AddBlock(cUI_Base* e, int32_t id, const std::vector<std::vector<uint8_t>>& commands) {
        const std::vector<uint8_t> bytes = WB_BuildMenuEventBlock(static_cast<uint32_t>(id), 0, WB_BuildAniStream(commands));
        cBPC_Reader file(bytes.data(), bytes.size());
        auto* events = static_cast<cUI_Event_Sys*>(e->GetEventSystem());
        EXPECT_TRUE(events->ReadBlocks(file, 1)) << file.Why();
        return dynamic_cast<cUI_EVB_S*>(events->FindBlock(id));
    }
    // The own element's block 70 made of `commands`, running with its clock at `clock`.
    void Own(const std::vector<std::vector<uint8_t>>& commands, float clock = 0) {
        // A new event system takes the place of the old one, so the own element is left with block
        // 70 alone. A test that needs another block on this element must add it after calling Own.
        own->SetEventSystem(new cUI_Event_Sys(own));
        block = AddBlock(own, kOwnBlock, commands);
        ASSERT_NE(block, nullptr);
        // The block's player is the sequence itself. It is kept apart because the tests read the
        // clock from it with GetTime.
        sequence = dynamic_cast<cUI_Ani_Sys*>(&block->GetPlayer());
        block->SetClock(clock);
        block->SetRunning(true);
    }
    // One step of length 1, so a clock that nothing moves goes from 12 to 13. It returns the
    // result code of the run.
    int32_t Step() { return block->Run(0, 1); }
    // The command is due while the clock is in the window from `start` up to but not including
    // `end`. The 9 is the channel, the same for every command these tests build.
    static std::vector<uint8_t> At(int16_t start, int16_t end, uint32_t code, const std::vector<uint8_t>& payload = {}) {
        return WB_BuildAniCommand(start, end, 9, code, payload);
    }
    // Looks the block up again at each call, since a pointer into the own element's blocks is out
    // of date once Own has run.
    cUI_EVB* BlockOf(cUI_Base* e, int32_t id) { return e->FindEventBlock(id); }

    // Records what the commands report outwards: finished blocks in `done`, sounds, and focus
    // restarts. Tests that loop over cases clear the lists they check.
    FakeSceneLink link;
    FakeFlow flow;
    FakeFlowNode here{cID(K::FlowBox, 1)};
    FakeFlowNode next{cID(K::FlowBox, 2)};
    // A condition node. An exit that leads here asks it for an answer instead of opening it, and a
    // scene that sits on it cannot run an exit at all.
    FakeFlowNode cond{cID(K::FlowIf, 3), false};
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* own = nullptr;
    cUI_Base* other = nullptr;
    cUI_EVB_S* block = nullptr;
    cUI_Ani_Sys* sequence = nullptr;
};
}  // namespace

// The goto at 100 sends the clock back to 0, so the end at 150 is out of reach while the menus
// run. With the state set to 0 the goto does nothing and the sequence plays to its end.
TEST_F(FlowCommands, GotoRepeatsWhileMenusRunAndIsInertOtherwise) {
    // A command that never acts makes the sequence 150 long.
    const auto commands = {At(0, 150, 5), At(100, 101, 13, WB_AniGotoPayload(0))};
    Own(commands);
    float highest = 0;
    // 400 steps are more than twice the length of 150, so a goto that failed even once would let
    // the block finish or the clock pass 101.
    for (int i = 0; i < 400; ++i) {
        Step();
        highest = std::max(highest, sequence->GetTime());
    }
    EXPECT_TRUE(block->IsRunning());
    EXPECT_LE(highest, 101.0f);

    ui.SetState(0);
    Own(commands);
    // Outside the menus a sequence finishes in the step that begins with the clock beyond its
    // length. For length 150 that step begins at 151 and is the 152nd, which is why the limit is
    // 152.
    for (int i = 0; i < 152 && block->IsRunning(); ++i) Step();
    EXPECT_FALSE(block->IsRunning());
}

// Code 14 stops block 40 of the target element. The clock starts at 12, inside the window 10 to
// 20, and the command is instant, so it moves the clock to 20. A result of GO_ON then adds the
// step and gives 21; STOP leaves it at 20.
TEST_F(FlowCommands, TimeStopTable) {
    struct Case {
        const char* what;
        cID target;
        int32_t result;
        bool stops_other;
    };
    const Case cases[] = {
        {"no target: the sequence stops itself", cID(), cUI_Ani::RESULT_STOP, false},
        {"a block of the element", other->GetElementID(), cUI_Ani::RESULT_GO_ON, true},
        {"an element without the block", own->GetElementID(), cUI_Ani::RESULT_GO_ON, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.done.clear();
        cUI_EVB* theirs = BlockOf(other, 40);
        // Set up afresh for each case, because the second case stops this block and the third must
        // find it running to show that nothing touched it.
        theirs->SetRunning(true);
        theirs->SetClock(25);
        // The command of 0 to 100 keeps the sequence long enough that it cannot finish by itself
        // in this step, so a stopped block is the work of code 14.
        Own({At(0, 1, 5), At(10, 20, 14, WB_AniTargetValuePayload(c.target.GetValue(), 40)), At(0, 100, 5)}, 12);
        EXPECT_EQ(Step(), c.result);
        EXPECT_EQ(theirs->IsRunning(), !c.stops_other);
        if (c.stops_other) {
            // Of the cases that stop the other block, none returns STOP, so the expected size
            // comes to 2 - 1 = 1: the other block's report and no second one from the own block.
            ASSERT_EQ(link.done.size(), 2u - (c.result == cUI_Ani::RESULT_STOP ? 0u : 1u));
            EXPECT_EQ(link.done[0], std::make_pair(40, other->GetElementID()));
        }
        if (c.result == cUI_Ani::RESULT_GO_ON) {
            EXPECT_FLOAT_EQ(sequence->GetTime(), 21.0f);  // the end, then a step
        }
        if (c.result == cUI_Ani::RESULT_STOP) {
            EXPECT_FALSE(block->IsRunning());
            EXPECT_FLOAT_EQ(sequence->GetTime(), 20.0f);
        }
    }
}

// While the menus run, code 16 answers REWIND: the block ends and the clock stays at the 10 where
// the step began. In state 0 the same command lets the sequence go on.
TEST_F(FlowCommands, NopEndsTheSequenceOnlyWhileMenusRun) {
    Own({At(0, 100, 5), At(10, 11, 16)}, 10);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_REWIND);
    EXPECT_FALSE(block->IsRunning());
    EXPECT_FLOAT_EQ(sequence->GetTime(), 10.0f);
    ui.SetState(0);
    Own({At(0, 100, 5), At(10, 11, 16)}, 10);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
    EXPECT_TRUE(block->IsRunning());
}

// Code 17 posts a message for a block of the target element. Unless the block time is -1, it first
// sets that block's clock to the block time. The message waits in the scene's queue, so block 40
// has its new clock after the step but has not yet advanced from it.
TEST_F(FlowCommands, LogSendTable) {
    struct Case {
        const char* what;
        uint16_t id;
        int16_t block_time;
        bool at_once;
        size_t queued;
        float their_clock;  // block 40's clock after the step; it was 25
        bool instant;
    };
    const Case cases[] = {
        {"id 0 does nothing", 0, 0, false, 0, 25, false},
        {"posted after setting the clock", 40, 0, false, 1, 0, true},
        {"block time -1 leaves the clock", 40, -1, false, 1, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The queue belongs to the scene and outlives a case; a message left from the case before
        // would be counted in this one.
        scene.GetMessages().Clear();
        auto* theirs = dynamic_cast<cUI_EVB_S*>(BlockOf(other, 40));
        theirs->SetClock(25);
        Own({At(0, 100, 5), At(10, 20, 17, WB_AniLogSendPayload(other->GetElementID().GetValue(), c.block_time, c.id, c.at_once, 0))}, 12);
        Step();
        EXPECT_EQ(scene.GetMessages().GetQueueSize(), c.queued);
        EXPECT_FLOAT_EQ(dynamic_cast<cUI_Ani_Sys*>(&theirs->GetPlayer())->GetTime(), c.their_clock);
        // Id 0 skips the instant rule as well: the clock just steps from 12 to 13, where a posted
        // message takes it to the end at 20 and then to 21.
        EXPECT_FLOAT_EQ(sequence->GetTime(), c.instant ? 21.0f : 13.0f);
    }
}

// Code 18 with time -1 stops block 40 on the addressed element. Both elements have such a block
// running, so a stop on the wrong one, or on both, would show.
TEST_F(FlowCommands, SetTimeMinusOneStopsAndReportsTheAddressedBlocks) {
    AddBlock(own, 40, {});
    struct Case {
        const char* what;
        cID target;
        int16_t self_switch;
        cUI_Base* addressed;
    };
    const Case cases[] = {
        {"another element", other->GetElementID(), -1, other},
        {"target 0 and self switch 0: the own element", cID(), 0, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.done.clear();
        Own({At(0, 100, 5), At(10, 20, 18, WB_AniSetTimePayload(c.target.GetValue(), c.self_switch, -1, 40, 0))}, 12);
        // Added after Own, which has just given the element a new event system without a block 40.
        AddBlock(own, 40, {});
        for (cUI_Base* e : {own, other}) BlockOf(e, 40)->SetRunning(true);
        Step();
        EXPECT_FALSE(BlockOf(c.addressed, 40)->IsRunning());
        EXPECT_TRUE(BlockOf(c.addressed == own ? other : own, 40)->IsRunning());
        ASSERT_EQ(link.done.size(), 1u);
        EXPECT_EQ(link.done[0], std::make_pair(40, c.addressed->GetElementID()));
    }
}

TEST_F(FlowCommands, ExitTable) {
    // Plug 4 leads to another menu, 5 to an id that none of the flow's nodes has, and 6 back to
    // the menu being left. Plug 9, used in the first case, has no output here.
    here.outputs = {{4, next.GetID()}, {5, cID(K::FlowBox, 77)}, {6, here.GetID()}};
    struct Case {
        const char* what;
        uint32_t plug;
        uint32_t here_flags;
        int32_t result;
        bool own_running;
        size_t opened;
        size_t queued;
        uint32_t here_after;
        bool stopped;  // the scene's dispatch, left for the rest of the frame
    };
    const uint32_t shown = cUI_FlowNode::F_SHOWN;
    const Case cases[] = {
        {"no output, overlay bit: finished", 9, shown | cUI_FlowNode::F_BIT5, cUI_Ani::RESULT_GO_ON, false, 0, 0,
         shown | cUI_FlowNode::F_BIT5 | cUI_FlowNode::F_FINISHED, true},
        {"plug links to nothing", 5, shown, cUI_Ani::RESULT_REWIND, false, 0, 0, shown, true},
        {"back to the same menu: it goes on", 6, shown, cUI_Ani::RESULT_GO_ON, false, 0, 1, shown, false},
        {"another menu", 4, shown, cUI_Ani::RESULT_GO_ON, false, 1, 0, shown | cUI_FlowNode::F_FINISHED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow.opened.clear();
        scene.GetMessages().Clear();
        // An exit can set F_FINISHED on the node, so the flags are put back for each case.
        here.flags = c.here_flags;
        auto* reentry = BlockOf(other, kReentry);
        reentry->SetRunning(false);
        Own({At(0, 100, 5), At(10, 20, 20, WB_AniWordPayload(c.plug))}, 12);
        EXPECT_EQ(Step(), c.result);
        EXPECT_EQ(block->IsRunning(), c.own_running);
        EXPECT_EQ(flow.opened.size(), c.opened);
        EXPECT_EQ(scene.GetMessages().GetQueueSize(), c.queued);
        EXPECT_EQ(here.flags, c.here_after);
        EXPECT_EQ(scene.IsDispatchStopped(), c.stopped);
        // The stop stays set on the scene until it is taken back, and would otherwise carry over
        // into the next case.
        scene.SetDispatchStopped(false);
        if (c.opened != 0) {
            EXPECT_EQ(flow.opened[0].node, &next);
            EXPECT_EQ(flow.opened[0].element, own);
            // The counter is not reset between cases; 1 holds because a single case opens this
            // node.
            EXPECT_EQ(next.transition_clears, 1);
        }
        if (c.queued != 0) {
            EXPECT_FALSE(reentry->IsRunning());  // restarted with one step: an empty block ends
        }
    }
}

// With no answer scripted the condition keeps the exit waiting: the block runs on, nothing opens
// and the scene goes on dispatching. Once an answer is there, the chosen menu opens and the block
// ends.
TEST_F(FlowCommands, ExitWaitsForAConditionsAnswer) {
    here.outputs = {{4, cond.GetID()}};
    flow.chosen = &next;
    Own({At(0, 100, 5), At(10, 11, 20, WB_AniWordPayload(4))}, 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
        EXPECT_TRUE(block->IsRunning());
        EXPECT_FLOAT_EQ(sequence->GetTime(), 11.0f);  // held at the start, then one step
        EXPECT_FALSE(scene.IsDispatchStopped());
        // The window is 10 to 11, so the clock has to be back at 10 for the next step to run the
        // exit again.
        sequence->SetClock(10);
    }
    EXPECT_TRUE(flow.opened.empty());
    flow.answers = {1};
    Step();
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(flow.opened[0].node, &next);
    // Three waiting steps and the answered one each ask the condition once, which makes four.
    EXPECT_EQ(flow.conditions_asked, (std::vector<cUI_FlowNode*>{&cond, &cond, &cond, &cond}));
    EXPECT_FALSE(block->IsRunning());
}

// A condition that answers at once with the menu being left: the menu is entered again and its events run on, so
// its next exit (another day asked for) is taken up.
TEST_F(FlowCommands, AConditionAnsweringAtOnceWithTheSameMenuLeavesItDispatching) {
    here.outputs = {{4, cond.GetID()}};
    flow.chosen = &here;
    flow.answers = {0};
    Own({At(0, 100, 5), At(10, 11, 20, WB_AniWordPayload(4))}, 10);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
    EXPECT_TRUE(flow.opened.empty());
    EXPECT_EQ(scene.GetMessages().GetQueueSize(), 1u) << "the re-entry posted";
    EXPECT_FALSE(scene.IsDispatchStopped());
    EXPECT_FALSE(block->IsRunning());
    // Asked again (the block restarted, as "Next Day" restarts it): the scene's next step runs it.
    flow.answers = {0};
    // Back inside the window 10 to 11; at a later clock the restarted block would pass the exit
    // by.
    block->SetClock(10);
    block->SetRunning(true);
    // Goes through the scene instead of Step, because a scene whose dispatch had been left stopped
    // would not run the block, and the condition would have been asked once, not twice.
    scene.DispatchTimeStep(0, 1, 0);
    EXPECT_EQ(flow.conditions_asked, (std::vector<cUI_FlowNode*>{&cond, &cond})) << "the exit asked again";
    EXPECT_FALSE(scene.IsDispatchStopped());
}

// A chain of conditions whose later node waits: the exit asks that node from then on, not the first.
TEST_F(FlowCommands, ExitAsksTheConditionThatWaits) {
    // Reached through flow.waiting, not through an output of the menu, so the exit has to remember
    // this node from the first step to ask it in the second.
    FakeFlowNode later(cID(K::FlowIf, 9), false);
    here.outputs = {{4, cond.GetID()}};
    flow.chosen = &next;
    flow.waiting = &later;
    Own({At(0, 100, 5), At(10, 11, 20, WB_AniWordPayload(4))}, 10);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
    sequence->SetClock(10);
    flow.answers = {1};
    Step();
    ASSERT_EQ(flow.opened.size(), 1u);
    EXPECT_EQ(flow.conditions_asked, (std::vector<cUI_FlowNode*>{&cond, &later}));
}

// Without a flow node the exit is passed over as an instant command, from 12 to 20 and a step to
// 21. On a condition node it is an error: the clock stays at 12 without a step, and the block
// keeps running.
TEST_F(FlowCommands, ExitWithoutAFlowNodeOrFromAConditionNode) {
    scene.SetFlowNode(nullptr);
    Own({At(0, 100, 5), At(10, 20, 20, WB_AniWordPayload(4))}, 12);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
    EXPECT_FLOAT_EQ(sequence->GetTime(), 21.0f);
    EXPECT_TRUE(block->IsRunning());

    scene.SetFlowNode(&cond);
    Own({At(0, 100, 5), At(10, 20, 20, WB_AniWordPayload(4))}, 12);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_ERROR);
    EXPECT_TRUE(block->IsRunning());
    EXPECT_FLOAT_EQ(sequence->GetTime(), 12.0f);
}

// The menu is listed as an exception, so its exit removes it by its index, 0, and processes the
// menu below. Plug 4 does link to `next`, yet nothing is opened through it.
TEST_F(FlowCommands, ExitFromAnExceptionMenuLeavesIt) {
    flow.exceptions = {&here};
    here.outputs = {{4, next.GetID()}};
    flow.open = {&next, &here};
    Own({At(0, 100, 5), At(10, 20, 20, WB_AniWordPayload(4))}, 12);
    Step();
    EXPECT_EQ(flow.exited, std::vector<int32_t>{0});
    EXPECT_EQ(next.processed, 1);
    EXPECT_TRUE(here.HasFlag(cUI_FlowNode::F_FINISHED));
    EXPECT_TRUE(flow.opened.empty());
}

// Code 27 closes the top menu and brings back the one below. The word it carries decides whether
// the menu below is entered again, with a broadcast and a focus restart; the sound and the flag
// changes happen either way.
TEST_F(FlowCommands, NavBackTable) {
    cUI_Scene below_scene;
    FakeFlowNode below{cID(K::FlowBox, 9)};
    below.scene = &below_scene;
    struct Case {
        const char* what;
        bool has_below;
        uint32_t reentry;
        size_t sounds, broadcasts, restarts;
    };
    const Case cases[] = {
        {"nothing below: only the clock", false, 1, 0, 0, 0},
        {"below, with re-entry", true, 1, 1, 1, 1},
        {"below, without re-entry", true, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.sounds.clear();
        link.focus_restarts.clear();
        flow.broadcasts.clear();
        below.processed = 0;
        here.flags = cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_BIT1;
        // The last node in the list is the top menu, so `below` has to stand before `here`.
        flow.open = c.has_below ? std::vector<cUI_FlowNode*>{&below, &here} : std::vector<cUI_FlowNode*>{&here};
        below.flags = cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_FINISHED;
        // Any value but 0 would do: it lets the check further down see that going back clears the
        // code.
        UI_Input.last_released_code = 4;
        Own({At(0, 100, 5), At(10, 20, 27, WB_AniWordPayload(c.reentry))}, 12);
        EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
        EXPECT_FLOAT_EQ(sequence->GetTime(), 21.0f);
        EXPECT_EQ(link.sounds.size(), c.sounds);
        EXPECT_EQ(flow.broadcasts.size(), c.broadcasts);
        EXPECT_EQ(link.focus_restarts.size(), c.restarts);
        if (c.has_below) {
            EXPECT_EQ(link.sounds[0], 14003);
            EXPECT_EQ(below.processed, 1);
            EXPECT_EQ(below.flags, cUI_FlowNode::F_SHOWN);
            EXPECT_EQ(here.flags, cUI_FlowNode::F_SHOWN | cUI_FlowNode::F_FINISHED);
            EXPECT_EQ(UI_Input.last_released_code, 0);
        }
    }
    // The input state is global, so it is reset for the tests that run after this one.
    UI_Input = cUI_InputState();
}

// Code 28 leaves the exception menu the scene belongs to. `here` is second in the list, so the
// index passed on is 1. With no flow the command answers STOP, which ends the block too.
TEST_F(FlowCommands, ExitExceptionTable) {
    flow.exceptions = {&next, &here};
    Own({At(0, 100, 5), At(10, 20, 28)}, 12);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_GO_ON);
    EXPECT_EQ(flow.exited, std::vector<int32_t>{1});
    EXPECT_FALSE(block->IsRunning());

    ui.SetFlow(nullptr);
    Own({At(0, 100, 5), At(10, 20, 28)}, 12);
    EXPECT_EQ(Step(), cUI_Ani::RESULT_STOP);
    EXPECT_FALSE(block->IsRunning());
}

TEST_F(FlowCommands, BroadcastReachesTheTopLevelOfEveryOpenMenu) {
    cUI_Scene second;
    FakeFlowNode shown_second{cID(K::FlowBox, 8)};
    shown_second.scene = &second;
    FakeFlowNode without_scene{cID(K::FlowBox, 9)};
    // The node without a scene stands in the middle, so a broadcast that gave up on it would miss
    // the second scene behind it.
    flow.open = {&here, &without_scene, &shown_second};
    auto* far = new cUI_Base();
    far->SetElementID(cID(K::Geometry, 12));
    far->SetScene(&second);
    second.GetElements().push_back(far);
    far->SetEventSystem(new cUI_Event_Sys(far));
    // Long blocks with their clocks far on: a restart leaves them one step from 0.
    cUI_EVB_S* far_block = AddBlock(far, 40, {At(0, 100, 5)});
    cUI_EVB_S* other_block = AddBlock(other, 41, {At(0, 100, 5)});
    far_block->SetClock(50);
    other_block->SetClock(50);
    auto clock = [](cUI_EVB_S* b) { return dynamic_cast<cUI_Ani_Sys*>(&b->GetPlayer())->GetTime(); };
    // Id 1000 belongs to no block here, yet the elements must still be marked for a refresh.
    for (int32_t id : {40, 41, 1000}) {
        SCOPED_TRACE(id);
        // Cleared before each id, so the refresh bit found afterwards comes from this broadcast
        // and not the one before.
        for (cUI_Base* e : {far, other, own}) e->SetElementFlags(0);
        UI_BroadcastEvent(&flow, id);
        for (cUI_Base* e : {far, other, own}) EXPECT_NE(e->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH, 0u);
    }
    // Restarted from 50 to 0 and run for one step. The broadcasts of other ids must leave the
    // clock there, or it would differ from 1.
    EXPECT_FLOAT_EQ(clock(far_block), 1.0f);
    EXPECT_FLOAT_EQ(clock(other_block), 1.0f);
    UI_BroadcastEvent(nullptr, 40);  // no flow: nothing
}

}  // namespace KT_UNITY_FILE
}  // namespace
