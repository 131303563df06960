/** @file cESYS_FSM_Registry_test.cpp Registering states, adding opinions in priority order and evaluating them. */
#include <gtest/gtest.h>

#include "ESYS_FSMWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Checks how states and their opinions are registered and how a state picks a winning opinion.
// Each test registers its states, adds opinions naming Lua functions, and evaluates them with an
// owner and, in one case, a machine that has blocked opinions. The Lua functions made in SetUp log
// each call and read their score from a table, so a test sets scores by running a short script and
// reads the calls from the log. The log is shared, so it has to be cleared between evaluations
// that are compared.
class FSMRegistryTest : public FSMTest {
protected:
    void SetUp() override {
        FSMTest::SetUp();
        // Each opinion logs its name and second argument and returns its global score.
        Run(R"(
            gScore = {}
            function Opinion(name) return function(owner, resuming) Log(name .. resuming); return gScore[name] or 0 end end
            OpA = Opinion("A"); OpB = Opinion("B"); OpC = Opinion("C")
        )");
    }
};

// A name need not be unique: both "Idle" states get IDs of their own, and lookup goes by ID. A
// null function is stored as an empty one, and looking up item index 0 gives null without setting
// an error.
TEST_F(FSMRegistryTest, RegisterGivesStateIDsAndAllowsRepeatedNames) {
    cESYS_FSM_StateReg* first = ESYS_FSM_Registry().Register("Idle", "IdleRun", 0.5f);
    cESYS_FSM_StateReg* second = ESYS_FSM_Registry().Register("Idle", nullptr, 0.9f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->id.GetTypeIndex(), KTCORE_TYPEID_FSM_State);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->name, "Idle");
    EXPECT_EQ(first->function, "IdleRun");
    EXPECT_FLOAT_EQ(first->weight, 0.5f);
    EXPECT_TRUE(second->function.IsEmpty());
    EXPECT_EQ(ESYS_FSM_Registry().Find(second->id), second);
    EXPECT_EQ(ESYS_FSM_Registry().Find(cID(KTCORE_TYPEID_FSM_State, 0)), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(FSMRegistryTest, RegisterWithoutNameIsRefused) {
    EXPECT_EQ(ESYS_FSM_Registry().Register(nullptr, "f", 1.0f), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cESYS_FSM_Registry");
    EXPECT_EQ(ESYS_FSM_Registry().GetCount(), 0);
}

// An opinion needs a function name and a target that is a state ID with a non-zero item index. The
// last two rows use a valid index with the wrong type half. None of the refused ones may end up in
// the list.
TEST_F(FSMRegistryTest, BadOpinionsAreRefused) {
    const cID state = State("S", nullptr);
    const cID target = State("T", nullptr);
    struct Case {
        const char* function;
        cID target;
    } cases[] = {
        {nullptr, target},
        {"", target},
        {"OpA", cID()},
        {"OpA", cID(KTCORE_TYPEID_FSM_State, 0)},
        {"OpA", cID(0, target.GetItemIndex())},
        {"OpA", cID(KTCORE_TYPEID_Player, target.GetItemIndex())},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        EXPECT_EQ(Reg(state).AddOpinion(c.function, 1, c.target, 0), BPC_ERR_BAD_PARAMS)
            << (c.function ? c.function : "null") << " " << c.target.GetValue();
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cESYS_FSM_StateReg");
    }
    EXPECT_TRUE(Reg(state).opinions.empty());
}

// A lower number comes first, and equal priorities keep the order they were added in: one-a, one-b
// and one-c stay in sequence although others were added between them.
TEST_F(FSMRegistryTest, OpinionsAreKeptInPriorityOrderStableForEqualPriorities) {
    const cID state = State("S", nullptr);
    const cID target = State("T", nullptr);
    const struct {
        const char* function;
        uint32_t priority;
    } added[] = {{"five", 5}, {"one-a", 1}, {"three", 3}, {"one-b", 1}, {"zero", 0}, {"one-c", 1}};
    for (const auto& a : added) ASSERT_EQ(Reg(state).AddOpinion(a.function, a.priority, target, 2), BPC_ERR_OK);

    const char* expected[] = {"zero", "one-a", "one-b", "one-c", "three", "five"};
    const std::vector<cESYS_FSM_Opinion>& opinions = Reg(state).opinions;
    ASSERT_EQ(opinions.size(), 6u);
    for (size_t i = 0; i < opinions.size(); ++i) {
        EXPECT_EQ(opinions[i].function, expected[i]) << i;
        EXPECT_EQ(opinions[i].id.GetTypeIndex(), FSM_TYPEID_Opinion);
        EXPECT_NE(opinions[i].id.GetItemIndex(), 0);
        EXPECT_EQ(opinions[i].source, state);
        EXPECT_EQ(opinions[i].target, target);
        EXPECT_EQ(opinions[i].block_steps, 2);
        // IDs have to differ within the state, because blocks refer to an opinion by its ID and
        // not by its position.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(opinions[i].id, opinions[j].id);
    }
}

// Added as B, A, C but called by priority 1, 3, 5, so the log reads A, C, B. Calls go on after a
// winner is found, and a later one does not replace it.
TEST_F(FSMRegistryTest, FirstWinnerInPriorityOrderWinsAndEveryOpinionIsCalled) {
    const cID state = State("S", nullptr);
    const cID target = State("T", nullptr);
    Reg(state).AddOpinion("OpB", 5, target, 0);
    Reg(state).AddOpinion("OpA", 1, target, 0);
    Reg(state).AddOpinion("OpC", 3, target, 0);
    cTestEntity owner(1);

    struct Case {
        const char* scores;  // Lua assignments
        const char* winner;  // function of the winning opinion, or null
    } cases[] = {
        {"gScore = {A = 999, B = 999}", "OpA"},
        {"gScore = {B = 999}", "OpB"},
        {"gScore = {A = 998.99, B = 999.01, C = 1000}", nullptr},
        {"gScore = {C = 999, B = 999}", "OpC"},
        {"gScore = {}", nullptr},
    };
    // A winning score is 999, not the highest one: 998.99, 999.01 and even 1000 lose, and an
    // opinion without an entry in the table scores 0.
    for (const Case& c : cases) {
        Run(c.scores);
        ClearLog();
        const cESYS_FSM_Opinion* winner = Reg(state).EvaluateOpinions(nullptr, owner.own_id);
        if (c.winner == nullptr) {
            EXPECT_EQ(winner, nullptr) << c.scores;
        } else {
            ASSERT_NE(winner, nullptr) << c.scores;
            EXPECT_EQ(winner->function, c.winner) << c.scores;
        }
        EXPECT_EQ(Log(), "A0,C0,B0") << c.scores;
    }
}

// In these cases the Lua functions are not called at all, which the empty log shows; a null result
// alone could also mean a losing score.
TEST_F(FSMRegistryTest, WeightZeroBadOwnerAndBlockedOpinionsCallNothing) {
    const cID state = State("S", nullptr, 0.0f);
    const cID target = State("T", nullptr);
    Reg(state).AddOpinion("OpA", 1, target, 0);
    Run("gScore = {A = 999, B = 999}");
    cTestEntity owner(1);

    EXPECT_EQ(Reg(state).EvaluateOpinions(nullptr, owner.own_id), nullptr);
    // Gives the state weight again, so the next two null results come from the owner's missing
    // type or item index.
    Reg(state).weight = 0.9f;
    EXPECT_EQ(Reg(state).EvaluateOpinions(nullptr, cID(0, 1)), nullptr);
    EXPECT_EQ(Reg(state).EvaluateOpinions(nullptr, cID(ENTITY_TYPE, 0)), nullptr);
    EXPECT_EQ(Log(), "");

    // A bare machine that serves only to carry the blocked list. OpA would score 999 and comes
    // first, but being blocked it is passed over and OpB wins.
    cESYS_FSM_Sys machine;
    machine.blocked.push_back({Reg(state).opinions[0].id, 2});
    Reg(state).AddOpinion("OpB", 2, target, 0);
    const cESYS_FSM_Opinion* winner = Reg(state).EvaluateOpinions(&machine, owner.own_id);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->function, "OpB");
    EXPECT_EQ(Log(), "B0");
}

// A function that does not exist and one that raises an error both count as a score of 0. Neither
// ends the evaluation, so the third opinion is still asked and wins.
TEST_F(FSMRegistryTest, FailingOpinionScoresZeroAndTheNextCanWin) {
    const cID state = State("S", nullptr);
    const cID target = State("T", nullptr);
    Run("gScore = {B = 999}; function Broken() error('boom') end");
    Reg(state).AddOpinion("Missing.Function", 1, target, 0);
    Reg(state).AddOpinion("Broken", 2, target, 0);
    Reg(state).AddOpinion("OpB", 3, target, 0);
    cTestEntity owner(1);

    const cESYS_FSM_Opinion* winner = Reg(state).EvaluateOpinions(nullptr, owner.own_id);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->function, "OpB");
    EXPECT_EQ(Log(), "B0");
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
