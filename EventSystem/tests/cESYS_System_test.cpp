/** @file cESYS_System_test.cpp Events: countdown and period, Lua conditions, forcing, locks and subscribers. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ESYS_LuaWorld.h"
#include "cLuaBudget.h"
#include "cESYS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Subscribers record each call: how many, and the arguments of the last one.
const char* SCRIPT = R"(
    calls = 0
    step = 0
    fired = {}
    function always(owner, extra) cond_owner = owner; cond_extra = extra; return true end
    function never(owner, extra) asked = (asked or 0) + 1; return false end
    game = { events = { record = function(owner, subscriber, extra)
        calls = calls + 1
        fired[calls] = step
        last_owner = owner; last_subscriber = subscriber; last_extra = extra
        return true
    end } }
)";

class EventTest : public LuaEntityTest {
protected:
    void SetUp() override {
        LuaEntityTest::SetUp();
        Run(SCRIPT);
    }
    // Steps the entity `steps` times and returns the steps (1-based) at which a subscriber was called.
    std::vector<int32_t> StepAndCollect(cTestEntity& entity, int32_t steps) {
        std::vector<int32_t> fired;
        for (int32_t step = 1; step <= steps; ++step) {
            const int32_t before = Global("calls");
            entity.ESYS_Process();
            if (Global("calls") != before) fired.push_back(step);
        }
        return fired;
    }
};

TEST_F(EventTest, PeriodicEventFiresThenRestsForItsPeriod) {
    cTestEntity owner(1);
    cTestEntity listener(2);
    ASSERT_NE(owner.Event_Add("CORE_END_OF_DAY", 3, "always", 0), nullptr);
    owner.Event_Subscribe("CORE_END_OF_DAY", listener.own_id, "game.events.record");
    EXPECT_EQ(StepAndCollect(owner, 12), (std::vector<int32_t>{1, 5, 9}));
    EXPECT_EQ(GlobalU("last_owner"), owner.own_id.GetValue());
    EXPECT_EQ(GlobalU("last_subscriber"), listener.own_id.GetValue());
    EXPECT_EQ(GlobalU("cond_owner"), owner.own_id.GetValue());

    // Period 1 fires every other step; period 0 every step.
    cTestEntity every(3);
    every.Event_Add("P1", 1, "always", 0);
    every.Event_Subscribe("P1", listener.own_id, "game.events.record");
    EXPECT_EQ(StepAndCollect(every, 6), (std::vector<int32_t>{1, 3, 5}));
    every.Event_Add("P0", 0, "always", 0);
    every.Event_Subscribe("P0", listener.own_id, "game.events.record");
    every.Event_PeekSystem()->DeleteEvent("P1");
    EXPECT_EQ(StepAndCollect(every, 3), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(EventTest, FalseOrFailingConditionNeverFiresAndIsAskedEveryStep) {
    cTestEntity owner(1);
    cTestEntity listener(2);
    cESYS_Event* never = owner.Event_Add("NEVER", 3, "never", 0);
    cESYS_Event* missing = owner.Event_Add("MISSING", 3, "no.such.function", 0);
    cESYS_Event* plain = owner.Event_Add("PLAIN", 3, "", 0);  // no condition: only when forced
    for (const char* name : {"NEVER", "MISSING", "PLAIN"}) owner.Event_Subscribe(name, listener.own_id, "game.events.record");
    EXPECT_TRUE(StepAndCollect(owner, 5).empty());
    EXPECT_EQ(Global("asked"), 5);
    EXPECT_EQ(never->countdown, 0);
    EXPECT_EQ(missing->countdown, 0);
    EXPECT_EQ(plain->countdown, 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    // The forced flag of a saved event fires without asking the condition.
    never->forced = 1;
    EXPECT_EQ(StepAndCollect(owner, 5), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(Global("asked"), 5);  // not asked again
}

TEST_F(EventTest, ForcingLockedAndUnlockedEvents) {
    struct Case {
        const char* condition;
        int32_t locked;
        bool notified;
    };
    const Case cases[] = {
        {"never", 0, true},  // unlocked: notified whatever the condition says
        {"always", 1, true},
        {"never", 1, false},
        {"", 1, true},  // locked without condition
        {"no.such.function", 1, false},
    };
    cTestEntity listener(2);
    uint16_t index = 10;
    for (const Case& c : cases) {
        cTestEntity owner(index++);
        cESYS_Event* event = owner.Event_Add("E", 4, c.condition, c.locked);
        ASSERT_NE(event, nullptr);
        owner.Event_Subscribe("E", listener.own_id, "game.events.record");
        const int32_t before = Global("calls");
        EXPECT_EQ(owner.Event_Force("E", cID(7014, 77)), BPC_ERR_OK);
        EXPECT_EQ(Global("calls") - before, c.notified ? 1 : 0) << c.condition << " locked " << c.locked;
        EXPECT_EQ(event->countdown, 4);
        EXPECT_EQ(event->extra_id, cID(7014, 77));
        if (c.notified) {
            EXPECT_EQ(GlobalU("last_extra"), cID(7014, 77).GetValue());
        }
        if (c.locked) {
            EXPECT_TRUE(StepAndCollect(owner, 8).empty());  // never fires by itself
        }
    }
    cTestEntity no_events(3);
    EXPECT_EQ(no_events.Event_Force("E", cID()), 0);
    EXPECT_EQ(no_events.Event_Subscribe("E", listener.own_id, "x"), 0);
    EXPECT_EQ(no_events.Event_PeekSystem(), nullptr);
}

TEST_F(EventTest, SubscribersAreCalledPerSubscriptionAndUnsubscribedTogether) {
    cTestEntity owner(1);
    cTestEntity a(2);
    cTestEntity b(3);
    owner.Event_Add("E", 0, "", 0);
    owner.Event_Subscribe("E", a.own_id, "game.events.record");
    owner.Event_Subscribe("E", b.own_id, "game.events.record");
    owner.Event_Subscribe("E", a.own_id, "game.events.record");
    owner.Event_Force("E", cID());
    EXPECT_EQ(Global("calls"), 3);
    EXPECT_EQ(GlobalU("last_subscriber"), a.own_id.GetValue());
    owner.Event_Unsubscribe("E", a.own_id);
    ASSERT_EQ(owner.Event_PeekSystem()->FindEvent("E")->subscribers.size(), 1u);
    owner.Event_Force("E", cID());
    EXPECT_EQ(Global("calls"), 4);
    EXPECT_EQ(GlobalU("last_subscriber"), b.own_id.GetValue());
}

TEST_F(EventTest, DuplicateNameIsRefusedAndKeepsTheFirst) {
    cTestEntity owner(1);
    cESYS_Event* first = owner.Event_Add("E", 7, "always", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, owner.own_id);
    EXPECT_EQ(first->name_hash, cBPC_String::Hash("E"));
    EXPECT_EQ(owner.Event_Add("E", 2, "never", 0), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_ALREADY_INITIALISED);
    cESYS_System* system = owner.Event_PeekSystem();
    ASSERT_EQ(system->events.size(), 1u);
    EXPECT_EQ(system->events[0]->period, 7);
    EXPECT_EQ(system->events[0]->condition, "always");
    EXPECT_EQ(system->events[0]->locked, 1);
    EXPECT_EQ(system->FindEventIndex("E"), 0);
    EXPECT_EQ(system->FindEventIndex("F"), -1);
}

TEST_F(EventTest, BadNamesAndIdsAreFatal) {
    struct Case {
        const char* what;
        int32_t (*act)(cTestEntity&);
    };
    const Case cases[] = {
        {"empty event name", [](cTestEntity& e) { e.Event_Add("", 1, "", 0); return BPC_Error().GetCurrent(); }},
        {"null condition", [](cTestEntity& e) { e.Event_Add("N", 1, nullptr, 0); return BPC_Error().GetCurrent(); }},
        {"subscriber without index",
         [](cTestEntity& e) { e.Event_Add("S", 1, "", 0); return e.Event_Subscribe("S", cID(7003, 0), "f"); }},
        {"null function", [](cTestEntity& e) { e.Event_Add("S", 1, "", 0); return e.Event_Subscribe("S", cID(7003, 5), nullptr); }},
        {"unsubscribe without type",
         [](cTestEntity& e) { e.Event_Add("S", 1, "", 0); return e.Event_Unsubscribe("S", cID(0, 5)); }},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cTestEntity owner(1);
        EXPECT_EQ(c.act(owner), BPC_ERR_BAD_PARAMS) << c.what;
    }
    BPC_Error().ResetForTests();
    cTestEntity owner(1);
    cESYS_Event* made = owner.Event_Add("N", 1, nullptr, 0);  // made without condition, but the error stops it
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(owner.Event_PeekSystem()->events.size(), 0u);
}

// A subscriber whose script deletes the event being notified, and adds another to the same system.
cTestEntity* g_owner = nullptr;
int DeleteFromScript(lua_State*) {
    cESYS_System* system = g_owner->Event_PeekSystem();
    system->DeleteEvent("E");
    for (int i = 0; i < 20; ++i) system->AddEvent(("X" + std::to_string(i)).c_str(), 1, "", 0);
    return 0;
}

TEST_F(EventTest, SubscriberMayDeleteTheEventItIsNotifiedOf) {
    cTestEntity owner(1);
    cTestEntity a(2);
    g_owner = &owner;
    lua_register(LUA_MainState(), "delete_event", DeleteFromScript);
    Run("function game.events.deleter(o, s, e) delete_event() return true end");
    owner.Event_Add("E", 0, "always", 0);
    owner.Event_Subscribe("E", a.own_id, "game.events.deleter");
    owner.Event_Subscribe("E", a.own_id, "game.events.record");
    EXPECT_EQ(owner.ESYS_Process(), BPC_ERR_OK);
    EXPECT_EQ(Global("calls"), 1);  // the second subscriber still heard the firing
    EXPECT_EQ(owner.Event_PeekSystem()->FindEventIndex("E"), -1);
    EXPECT_EQ(owner.Event_PeekSystem()->events.size(), 20u);
    g_owner = nullptr;
}

// A condition whose script deletes its own event (Lua cEvent_Delete) and still answers true, when the event
// steps and when it is forced.
TEST_F(EventTest, ConditionMayDeleteItsOwnEvent) {
    cTestEntity owner(1);
    cTestEntity a(2);
    g_owner = &owner;
    lua_register(LUA_MainState(), "delete_event", DeleteFromScript);
    Run("function deleting_condition(o, e) delete_event() return true end");
    for (int32_t locked : {0, 1}) {
        ASSERT_NE(owner.Event_Add("E", 2, "deleting_condition", locked), nullptr);
        owner.Event_Subscribe("E", a.own_id, "game.events.record");
        const int32_t before = Global("calls");
        if (locked == 0) {
            EXPECT_EQ(owner.ESYS_Process(), BPC_ERR_OK);
        } else {
            EXPECT_EQ(owner.Event_Force("E", cID()), BPC_ERR_OK);
        }
        // The condition held, so the firing stands; the event is gone afterwards.
        EXPECT_EQ(Global("calls") - before, 1) << "locked " << locked;
        EXPECT_EQ(owner.Event_PeekSystem()->FindEventIndex("E"), -1);
        owner.Event_PeekSystem()->Clear();
    }
    g_owner = nullptr;
}

// Subscribers that each loop for ever share the firing's one budget: the first spends it, the rest are not
// called, and the log names that function; the event fires normally once they are gone. Work is counted in
// instructions, with the budget lowered to keep the runaway short.
TEST_F(EventTest, RunawaySubscribersShareOneBudgetPerFiring) {
    const int64_t limit = cLuaBudget::GetInstructionLimit();
    cLuaBudget::SetInstructionLimit(100'000);
    constexpr int32_t SPINNERS = 2000;
    std::string spinners = "mods = {}\n";
    for (int32_t k = 1; k <= SPINNERS; ++k)
        spinners += "function mods.spin" + std::to_string(k) + "(o, s, e) while true do end end\n";
    Run(spinners);
    Run("function spin_condition(o, e) while true do end end");
    const struct {
        const char* condition;
        bool forced;
        const char* blamed;
    } cases[] = {
        {"", true, "mods.spin1"},
        {"always", false, "mods.spin1"},
        {"always", true, "mods.spin1"},
        {"spin_condition", false, "spin_condition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + (c.forced ? " forced" : " stepped"));
        cTestEntity owner(1);
        cTestEntity listener(2);
        ASSERT_NE(owner.Event_Add("E", 0, c.condition, 0), nullptr);
        for (int32_t k = 1; k <= SPINNERS; ++k)
            owner.Event_Subscribe("E", listener.own_id, ("mods.spin" + std::to_string(k)).c_str());
        owner.Event_Subscribe("E", listener.own_id, "game.events.record");
        const int32_t calls = Global("calls");
        const int64_t before = cLuaBudget::GetTotalRun();
        // A stopped script is the script's error, not the game's: nothing fatal is left.
        c.forced ? owner.Event_Force("E", cID()) : owner.ESYS_Process();
        EXPECT_FALSE(BPC_ISFATAL());
        EXPECT_LE(cLuaBudget::GetTotalRun() - before, 100'000 + 2 * cLuaBudget::HOOK_STEP);
        EXPECT_EQ(Global("calls"), calls);  // after the spender, nobody was called
        const std::string log = TestFolder::Read(folder.Path("LuaVMLog.txt"));
        EXPECT_NE(log.find(std::string("[") + c.blamed + "] failed"), std::string::npos);
        EXPECT_NE(log.find("over its budget"), std::string::npos);
        EXPECT_EQ(log.find("[mods.spin2]"), std::string::npos);
        if (c.condition != std::string("spin_condition")) {
            EXPECT_NE(log.find("Event [E] --> [mods.spin1] ran over the script budget; 2000 later subscribers"),
                      std::string::npos);
        }

        // Once the runaways are gone, the next firing reaches a normal subscriber.
        owner.Event_Unsubscribe("E", listener.own_id);
        owner.Event_Subscribe("E", listener.own_id, "game.events.record");
        if (c.condition == std::string("spin_condition")) owner.Event_PeekSystem()->FindEvent("E")->condition = "always";
        BPC_Error().ClearError();
        EXPECT_EQ(owner.Event_Force("E", cID()), BPC_ERR_OK);
        EXPECT_EQ(Global("calls"), calls + 1);
        owner.Event_PeekSystem()->Clear();
    }
    cLuaBudget::SetInstructionLimit(limit);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
