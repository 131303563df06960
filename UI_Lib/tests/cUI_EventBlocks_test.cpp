/** @file cUI_EventBlocks_test.cpp Event blocks: reading both kinds, refusing duplicates, each step's run, Lua coroutines. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cLuaVM.h"
#include "cUI_EVB_L.h"
#include "UI_EventFixture.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "lauxlib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The 8-byte header and a body: a sequence of no commands, or a Lua block naming `name`.
std::vector<uint8_t> Block(uint32_t id, uint32_t kind, const std::string& name = "") {
    // Kind 0 gets four zero bytes, a length of 0; the others get a 128-byte name field padded with
    // zeros. The copy is held to the body's size, so a name of 128 letters or more fills the field
    // and leaves no closing zero.
    std::vector<uint8_t> body(kind == 0 ? 4 : 128, 0);
    std::memcpy(body.data(), name.data(), std::min<size_t>(name.size(), body.size()));
    return WB_BuildMenuEventBlock(id, kind, body);
}
std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A block whose runs answer from a list, logging them.
class ScriptedBlock : public cUI_EVB {
public:
    // The block is running from the start, so a step reaches it without a Restart. The log is held
    // by reference, so the block must not be run once the test's vector is gone.
    ScriptedBlock(int32_t block_id, std::vector<int32_t> answers, std::vector<int32_t>& log)
        : answers(std::move(answers)), log(log) {
        SetID(block_id);
        SetRunning(true);
    }
    // Uses up one answer per run, and keeps answering RUN_RUNNING when the list is empty. The ID
    // is logged first, so the log shows the order of the runs.
    int32_t Run(float, float) override {
        log.push_back(id);
        const int32_t answer = answers.empty() ? RUN_RUNNING : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    }
    std::vector<int32_t> answers;
    std::vector<int32_t>& log;
};

class EventBlocks : public EventElementTest {};

class LuaBlocks : public EventBlocks {
protected:
    // The string files are written, and their folder made the working folder, before the VM is
    // initialised. The script then defines three functions: one that yields three times, one that
    // fails after its first yield, and one that never ends.
    void SetUp() override {
        EventBlocks::SetUp();
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        // The length is passed because the text holds a zero byte, where a plain C string would
        // end.
        folder.Write("l_string.sin", std::string("x\0", 2));
        folder.Write("l_string.sof", std::string(4, '\0'));
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
        const char* script =
            "calls = {}\n"
            "function thrice(e, t, d)\n"
            "  calls[#calls + 1] = 'start ' .. t .. ' ' .. d\n"
            "  for i = 1, 3 do local c, s = coroutine.yield(); calls[#calls + 1] = c .. ' ' .. s end\n"
            "end\n"
            "function broken(e, t, d) coroutine.yield(); error('no') end\n"
            "function forever(e, t, d) while true do coroutine.yield() end end\n";
        ASSERT_EQ(luaL_dostring(LUA_MainState(), script), 0);
    }
    // The scene goes first, since its elements' blocks may still hold coroutines of the Lua state
    // that the VM's reset ends. The element went with the scene, so its pointer is cleared. The
    // old working folder is restored before the test folder is destroyed.
    void TearDown() override {
        scene.Reset();
        element = nullptr;
        LUA_VM().Reset();
        std::filesystem::current_path(previous_folder);
        EventBlocks::TearDown();
    }
    // Joins the script's log into one line, so a test can compare the calls and their order at
    // once.
    static std::string Calls() {
        lua_State* L = LUA_MainState();
        EXPECT_EQ(luaL_dostring(L, "return table.concat(calls, ', ')"), 0);
        // Copied before the pop, because Lua may collect the string once it is off the stack.
        const std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }
    // Sends the block through the stream reader, as a menu file would, then marks it running so
    // that steps reach it. The answer is null when no Lua block is found under the ID, so callers
    // check it first.
    cUI_EVB_L* Lua(int32_t id, const char* name) {
        EXPECT_TRUE(Read(Block(static_cast<uint32_t>(id), 1, name), 1));
        auto* block = dynamic_cast<cUI_EVB_L*>(events->FindBlock(id));
        if (block != nullptr) block->SetRunning(true);
        return block;
    }

    TestFolder folder;
    std::filesystem::path previous_folder;
};
}  // namespace

// Five blocks are read and four are kept. The second block 5 is dropped, but its bytes are still
// consumed, or the blocks behind it would not be read properly.
TEST_F(EventBlocks, BothKindsAreReadAndASecondBlockOfAnIdIsRefused) {
    const std::string long_name(140, 'f');
    const std::vector<uint8_t> bytes = Join({Block(5, 0), Block(0x70006, 7, "menu.open"), Block(5, 1, "twice"),
                                             Block(1005, 0), Block(8, 1, long_name)});
    ASSERT_TRUE(Read(bytes, 5));
    EXPECT_EQ(events->GetBlockCount(), 4u);
    ASSERT_NE(events->FindBlock(5), nullptr);
    EXPECT_TRUE(events->FindBlock(5)->IsSequence());  // the first of the two
    // Written as 0x70006 with kind 7: the low 16 bits, 6, make the ID, and a kind other than 0
    // makes a Lua block.
    auto* lua = dynamic_cast<cUI_EVB_L*>(events->FindBlock(6));
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(lua->GetFunction(), "menu.open");
    EXPECT_EQ(events->FindBlock(1005), nullptr);  // held, but no message can reach it
    EXPECT_EQ(events->FindBlock(0), nullptr);
    auto* cut = dynamic_cast<cUI_EVB_L*>(events->FindBlock(8));
    ASSERT_NE(cut, nullptr);
    // The field in the file holds 128 letters of the 140, and 127 of them are kept.
    EXPECT_EQ(cut->GetFunction(), std::string(127, 'f'));
    EXPECT_EQ(cut->GetOwnerElement(), element);
    EXPECT_EQ(cut->GetOwnerID(), element->GetElementID());
}

// Each case must fail twice over: ReadBlocks answers false and the reader itself is marked as
// failed.
TEST_F(EventBlocks, AStreamThatEndsEarlyOrHoldsCommandsNobodyReadsIsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t count;
    };
    // The length word says 2, so unlike Block(4, 0) this sequence does hold commands.
    std::vector<uint8_t> commands = WB_BuildMenuEventBlock(4, 0, {2, 0, 0, 0, 1, 2, 3, 4});
    std::vector<uint8_t> short_name = Block(4, 1, "x");
    // Of the 136 bytes, 60 remain: the 8-byte header and 52 bytes of the name.
    short_name.resize(60);
    const Case cases[] = {
        {"a header cut short", {4, 0, 0, 0, 0}, 1},
        {"a name cut short", short_name, 1},
        {"fewer blocks than counted", Block(4, 0), 2},
        {"commands without their reader", commands, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cBPC_Reader file(c.bytes.data(), c.bytes.size());
        // A new system for each case, so no block ID from an earlier one can be in the way.
        cUI_Event_Sys system(element);
        EXPECT_FALSE(system.ReadBlocks(file, c.count));
        EXPECT_TRUE(file.Failed());
    }
}

// RunBlocks takes the time, the step and a mark for a first step. The answer 4 from block 2 ends
// the step before block 3 runs, and holds back the following steps until one comes with the mark
// set.
TEST_F(EventBlocks, AStepStopsAtABlockThatAnswersFourUntilAFirstStep) {
    std::vector<int32_t> log;
    ASSERT_EQ(events->AddBlock(new ScriptedBlock(1, {1, 1}, log)), 1);
    ASSERT_EQ(events->AddBlock(new ScriptedBlock(2, {4, 1}, log)), 1);
    ASSERT_EQ(events->AddBlock(new ScriptedBlock(3, {}, log)), 1);
    EXPECT_EQ(events->AddBlock(new ScriptedBlock(2, {}, log)), 0);  // refused and freed
    EXPECT_EQ(events->AddBlock(nullptr), 0);
    EXPECT_EQ(events->RunBlocks(0, 1, 0), cUI_EVB::RUN_STOPPED);
    EXPECT_EQ(log, (std::vector<int32_t>{1, 2}));
    // Nothing runs here, not even block 1: the stop left by the step before is still in force.
    EXPECT_EQ(events->RunBlocks(1, 1, 0), cUI_EVB::RUN_STOPPED);
    EXPECT_EQ(log.size(), 2u);
    // The mark lifts the stop. Blocks 1 and 2 give their second answers, and block 3, which has
    // none, answers RUN_RUNNING.
    EXPECT_EQ(events->RunBlocks(2, 1, 1), cUI_EVB::RUN_RUNNING);
    EXPECT_EQ(log, (std::vector<int32_t>{1, 2, 1, 2, 3}));
    // Idle blocks are passed over; with none running the answer is 1.
    events->StopAll();
    EXPECT_EQ(events->RunBlocks(3, 1, 0), cUI_EVB::RUN_RUNNING);
    EXPECT_EQ(log.size(), 5u);
    // The scene stopping its dispatch ends the step; without a scene nothing runs.
    EXPECT_TRUE(events->Restart(1, true));
    EXPECT_TRUE(events->Restart(3, true));
    scene.SetDispatchStopped(true);
    // One run is logged and not two: block 1 still runs, and the stopped dispatch ends the step
    // before block 3.
    EXPECT_EQ(events->RunBlocks(4, 1, 0), cUI_EVB::RUN_STOPPED);
    EXPECT_EQ(log.size(), 6u);
    scene.SetDispatchStopped(false);
    element->SetScene(nullptr);
    EXPECT_EQ(events->RunBlocks(5, 1, 0), cUI_EVB::RUN_STOPPED);
    EXPECT_EQ(log.size(), 6u);
    // Gives the scene back before the fixture is torn down.
    element->SetScene(&scene);
}

TEST_F(EventBlocks, AnEmptySequenceFinishesAtOnceAndReportsIt) {
    ASSERT_TRUE(Read(Block(301, 0), 1));
    // A block just read has to be started before a step will run it.
    ASSERT_TRUE(events->Restart(301, true));
    EXPECT_TRUE(events->IsRunning(301));
    // Its length 0 is reached at once: rewound, reported, stopped.
    EXPECT_EQ(events->RunBlocks(0, 1, 1), cUI_EVB::RUN_RUNNING);
    // The block has stopped although the step itself answered RUN_RUNNING, so the end of a
    // sequence shows in IsRunning and in the link's report.
    EXPECT_FALSE(events->IsRunning(301));
    ASSERT_EQ(link.done.size(), 1u);
    EXPECT_EQ(link.done[0].first, 301);
    EXPECT_EQ(link.done[0].second, element->GetElementID());
}

// A copied element gets an event system of its own. The blocks carry over their name, parameters
// and running state, but point to the new owner.
TEST_F(EventBlocks, CopiesKeepTheirBlocksForTheirNewOwner) {
    ASSERT_TRUE(Read(Join({Block(4, 0), Block(9, 1, "fade")}), 2));
    events->FindBlock(9)->SetParams(1, 2, 3);
    events->FindBlock(9)->SetRunning(true);
    auto* twin = new cUI_Base();
    twin->SetElementID(cID(UILIB_TYPEID::Geometry, 4));
    // The scene holds the twin from here on, so the test does not delete it.
    scene.GetElements().push_back(twin);
    twin->CopyFrom(*element);
    auto* copied = dynamic_cast<cUI_Event_Sys*>(twin->GetEventSystem());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, events);
    EXPECT_EQ(copied->GetOwner(), twin);
    EXPECT_EQ(copied->GetBlockCount(), 2u);
    auto* lua = dynamic_cast<cUI_EVB_L*>(copied->FindBlock(9));
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(lua->GetFunction(), "fade");
    EXPECT_TRUE(lua->IsRunning());
    EXPECT_EQ(lua->GetParams()[2], 3);
    EXPECT_EQ(lua->GetOwnerElement(), twin);
    // Copying again adds nothing: the ids are held.
    copied->CopyFrom(*events);
    EXPECT_EQ(copied->GetBlockCount(), 2u);
}

// The first run starts the function and reaches the first yield. Runs two and three resume it to
// the next yields; the fourth resumes it past the loop, so it returns. The script sees the block's
// own clock, 0, 2, 4 and 6, not the 1 to 4 passed as time.
TEST_F(LuaBlocks, ACoroutineThatYieldsThreeTimesFinishesOnTheFourthStep) {
    cUI_EVB_L* block = Lua(12, "thrice");
    ASSERT_NE(block, nullptr);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(events->RunBlocks(static_cast<float>(step), 2, step == 1 ? 1 : 0), cUI_EVB::RUN_RUNNING);
        EXPECT_TRUE(block->IsRunning());
        EXPECT_TRUE(link.done.empty());
    }
    EXPECT_EQ(events->RunBlocks(4, 2, 0), cUI_EVB::RUN_FINISHED);
    EXPECT_FALSE(block->IsRunning());
    // A finished coroutine is let go, so the block has no process left.
    EXPECT_EQ(block->GetProcess(), nullptr);
    ASSERT_EQ(link.done.size(), 1u);
    EXPECT_EQ(link.done[0].first, 12);
    // Started with (element, clock, step), then resumed with the clock moved on by each step.
    EXPECT_EQ(Calls(), "start 0 2, 2 2, 4 2, 6 2");
}

// The first run starts the function and stops at its yield; the second resumes it into the error.
TEST_F(LuaBlocks, AnErrorIsReportedEveryRunAndTheBlockStaysRunning) {
    cUI_EVB_L* block = Lua(7, "broken");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Run(0, 1), cUI_EVB::RUN_RUNNING);
    EXPECT_EQ(block->Run(1, 1), cUI_EVB::RUN_FAILED);
    EXPECT_TRUE(block->IsRunning());
    // This fails again, so the function was not started afresh: that would have reached the yield
    // and answered RUN_RUNNING, as the first run did.
    EXPECT_EQ(block->Run(2, 1), cUI_EVB::RUN_FAILED);
    EXPECT_TRUE(link.done.empty());
}

TEST_F(LuaBlocks, ActivateEndsTheCoroutineAndTheClockNeverGoesBelowZero) {
    cUI_EVB_L* block = Lua(3, "forever");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Run(0, 1), cUI_EVB::RUN_RUNNING);
    ASSERT_NE(block->GetProcess(), nullptr);
    // Activate drops the coroutine but leaves the block running, so the next run begins the
    // function anew.
    EXPECT_EQ(element->Activate(), 1);
    EXPECT_EQ(block->GetProcess(), nullptr);
    EXPECT_TRUE(block->IsRunning());
    EXPECT_EQ(block->Run(0, -5), cUI_EVB::RUN_RUNNING);  // starts afresh
    EXPECT_NE(block->GetProcess(), nullptr);
    // The first run moved the clock to 1. A step of -5 would give -4, which is held at 0, while
    // the 1 is kept as the previous clock.
    EXPECT_FLOAT_EQ(block->GetClock(), 0);
    EXPECT_FLOAT_EQ(block->GetPreviousClock(), 1);
    // Without a name: nothing runs, and starting is refused.
    cUI_EVB_L* unnamed = Lua(4, "");
    ASSERT_NE(unnamed, nullptr);
    // Lua() marked the block running, yet without a function name the run ends at once and makes
    // no coroutine.
    EXPECT_EQ(unnamed->Run(0, 1), cUI_EVB::RUN_FINISHED);
    EXPECT_EQ(unnamed->Start(0, 1), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(unnamed->GetProcess(), nullptr);
}

TEST_F(LuaBlocks, SeededMutationsOfAMenuWithEventBlocks) {
    RegisterTestKinds();
    // The loader makes event systems through this maker; the casts to cUI_Event_Sys below depend
    // on it.
    UI_SetEventSystemMaker(cUI_Event_Sys::Make);
    WB_Menu menu;
    for (uint16_t item = 1; item <= 3; ++item) {
        WB_MenuNode n = TestNode(item, item == 3 ? 1 : 0);
        n.event_blocks = 2;
        // Each node gets a sequence, 301 to 303, and a Lua block, 401 to 403. The kind is the item
        // number, so kinds 2 and 3 must be taken as Lua as well.
        const std::vector<uint8_t> blocks = Join({Block(300u + item, 0), Block(400u + item, item, "forever")});
        n.body.insert(n.body.end(), blocks.begin(), blocks.end());
        menu.nodes.push_back(n);
    }
    const std::vector<uint8_t> good = WB_BuildMenuFile(menu);
    // The unchanged image has to load, or the refusals counted later would prove nothing.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "events.mnb"), 1);
    cUI_Base* second = scene.FindElementByID(cID(RecordingElement::KIND, 2));
    ASSERT_NE(second, nullptr);
    auto* loaded_events = dynamic_cast<cUI_Event_Sys*>(second->GetEventSystem());
    ASSERT_NE(loaded_events, nullptr);
    ASSERT_NE(loaded_events->FindBlock(302), nullptr);
    EXPECT_TRUE(loaded_events->FindBlock(302)->IsSequence());
    ASSERT_NE(loaded_events->FindBlock(402), nullptr);
    EXPECT_TRUE(loaded_events->FindBlock(402)->IsLua());
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 8705, 1500, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* system = dynamic_cast<cUI_Event_Sys*>(e->GetEventSystem());
            // A mutation may leave an element without an event system.
            if (system == nullptr) continue;
            // Goes by position and not by ID, since a changed ID may be one that FindBlock does
            // not find.
            for (size_t i = 0; i < system->GetBlockCount(); ++i) system->GetBlock(i)->SetRunning(true);
            system->RunBlocks(0, 1, 1);
        }
    }, refused, loaded);
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
    // The maker and the kinds are shared by the process, so they are taken out again for the tests
    // that follow.
    UI_SetEventSystemMaker(nullptr);
    UI_ClearElementKinds();
}

}  // namespace KT_UNITY_FILE
}  // namespace
