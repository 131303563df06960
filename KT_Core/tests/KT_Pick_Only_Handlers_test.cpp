/** @file KT_Pick_Only_Handlers_test.cpp The wording-only handlers, the fired-staff messages and the handlers' building blocks. */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_ClubWorld.h"
#include "KT_HandlerWorld.h"
#include "KT_Handler_Blocks.h"
#include "KT_Pick_Only_Handlers.h"
#include "cKT_InformerSystem.h"
#include "cKT_Text_Context.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;
using people_test::SeededGame;

using handler_test::Seed_Before;
using handler_test::Steps_Between;

// Tests reach a handler through its message type, as Call looks it up, so a type with no handler
// fails here too. Tests that need repeatable draws seed the generator themselves.
class PickOnly : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        handler_test::Start_With_Every_Template(inbox, folder);
        // The text context is shared between tests, so tokens written by an earlier one would show
        // up in the checks for empty ids.
        KT_Text_Context() = cKT_Text_Context();
    }

    // Calls the type's handler with the ids; the drawn template's line (0 for none) and the steps it took.
    struct Outcome {
        // These defaults stand when the type has no handler: -1 matches no result or step count
        // expected below, so a missing handler cannot pass for a refusal.
        int32_t result = -1;
        int32_t drawn = 0;
        int32_t steps = -1;
    };
    // The steps are found by comparing the game seed before and after the call, so nothing else
    // may draw from that generator in between.
    static Outcome Call(int32_t type, const cID* ids, int32_t count) {
        const KT_MessageHandlerFunction handler = cKT_InformerSystem::Get_Handler(type);
        Outcome outcome;
        if (handler == nullptr) return outcome;
        const int32_t before = Game_Random_Seed;
        cKT_ISMessageTemplate* drawn = nullptr;
        outcome.result = handler(KT_MessageArgs{ids, count}, &drawn);
        outcome.steps = Steps_Between(before, Game_Random_Seed);
        outcome.drawn = drawn != nullptr ? drawn->Index : 0;
        return outcome;
    }

    cKT_InformerSystem inbox;
};

TEST_F(PickOnly, TheForcedGeneratorPicksTheListedPosition) {
    SeededGame seeded(1);
    // Seed_Before gives the seed whose next draw is the wanted number. The rows below rely on it,
    // so it is checked first.
    Game_Random_Seed = Seed_Before(12345);
    ASSERT_EQ(Random_Next(), 12345) << "the test's inverse step";
    struct Case {
        int32_t type;
        int32_t r;
        int32_t drawn;
    };
    // Type 1115 shows the rule: draws 400 to 403 give 1115, 1116, 1116 and 1118, as the remainder
    // by four does when 1116 fills two places. Type 1093 fits a remainder by five: 404 leaves 4
    // and gives 1097, 405 leaves 0 and gives 1093.
    const Case cases[] = {
        {1115, 400, 1115}, {1115, 401, 1116}, {1115, 402, 1116}, {1115, 403, 1118}, {1093, 404, 1097},
        {1093, 405, 1093}, {1160, 409, 1164}, {1101, 403, 1102}, {1101, 402, 1101}, {1666, 401, 1666},
        {1666, 400, 1666}, {987, 13, 990},    {19, 2, 21},       {3234, 7, 3235},   {1191, 300, 1191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " r " + std::to_string(c.r));
        Game_Random_Seed = Seed_Before(c.r);
        const Outcome outcome = Call(c.type, nullptr, 0);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.drawn, c.drawn);
    }
}

TEST_F(PickOnly, EveryArgumentFreeTypeAnswersANullArgumentPointerAndStepsOnlyWhenItDraws) {
    SeededGame seeded(777);
    std::set<int32_t> fixed;
    int32_t types = 0;
    for (int32_t type = 1; type < cKT_InformerSystem::TYPE_COUNT; ++type) {
        const int32_t* list = nullptr;
        const int32_t count = KT_Pick_Only_List(type, &list);
        // A count of 0 marks a type that is not pick-only, so the loop finds the types from the
        // lists instead of naming them.
        if (count == 0) continue;
        ++types;
        SCOPED_TRACE(type);
        const Outcome outcome = Call(type, nullptr, 0);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_NE(std::find(list, list + count, outcome.drawn), list + count) << "drew " << outcome.drawn;
        // A single-entry list must leave the generator alone, as an extra step would shift every
        // later draw of the game. Lists with more entries take exactly one step.
        EXPECT_EQ(outcome.steps, count == 1 ? 0 : 1);
        EXPECT_EQ(list[0], type) << "a type's list starts at its own template";
        if (count == 1) fixed.insert(type);
    }
    EXPECT_EQ(types, 57 + 32);
    // Type 1666 is absent although it can only give 1666: its list has more than one entry, so it
    // still costs a draw.
    EXPECT_EQ(fixed, (std::set<int32_t>{3020, 3021, 3022, 3081, 3082, 3083}));
    EXPECT_EQ(KT_Text_Context().players[0], cID()) << "they write no token";
}

// Checks the exact set of templates seen, so both a variant that never comes up and one from
// outside the list fail. The fixed seed makes the 200 calls the same on every run.
TEST_F(PickOnly, OverManyCallsTheVariantsAllComeUpAndNeverAnUnlistedOne) {
    SeededGame seeded(4242);
    struct Case {
        int32_t type;
        std::set<int32_t> drawn;
    };
    const Case cases[] = {{1666, {1666}}, {1115, {1115, 1116, 1118}}, {316, {316, 317, 318}}, {1165, {1165, 1166, 1167, 1168, 1169}}};
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 200; ++i) seen.insert(Call(c.type, nullptr, 0).drawn);
        EXPECT_EQ(seen, c.drawn) << c.type;
    }
}

// Type 519 takes a scout, 522 a physio and 525 a coach. The wrong staff type, an id with index 0
// or an absent id gives result 1 with no draw, while success takes one.
TEST_F(PickOnly, FiredStaffMessagesNeedTheirStaffTypeAndKeepItShown) {
    SeededGame seeded(99);
    const cID physio(KTCORE_TYPEID_Physio, 3);
    const cID coach(KTCORE_TYPEID_Coach, 3);
    const cID scout(KTCORE_TYPEID_Scout, 3);
    struct Case {
        int32_t type;
        cID staff;
        int32_t count;
        int32_t result;
        int32_t steps;
    };
    const Case cases[] = {
        {522, coach, 1, 1, 0},  {522, physio, 1, 0, 1}, {519, scout, 1, 0, 1},
        {519, physio, 1, 1, 0}, {525, coach, 1, 0, 1},  {525, cID(KTCORE_TYPEID_Coach, 0), 1, 1, 0},
        {525, coach, 0, 1, 0},  // the id lies beyond the count given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " with " + std::to_string(c.staff.GetValue()));
        const Outcome outcome = Call(c.type, &c.staff, c.count);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.steps, c.steps);
        // The staff id is written even when the message is refused. The context is not reset
        // between rows, so the last row also shows that an absent argument overwrites the previous
        // id with an empty one.
        EXPECT_EQ(KT_Text_Context().staff, c.count > 0 ? c.staff : cID());
        if (c.result == 0) {
            // The three wordings of a type follow each other, so 522 may draw 522, 523 or 524.
            EXPECT_GE(outcome.drawn, c.type);
            EXPECT_LE(outcome.drawn, c.type + 2);
        } else {
            EXPECT_EQ(outcome.drawn, 0);
        }
    }
    // Unlike the pick-only types, which answer 0 to a null pointer, these need their argument.
    EXPECT_EQ(Call(519, nullptr, 0).result, 1);
}

TEST_F(PickOnly, TheInboxMakesAPickOnlyMessageWithoutArguments) {
    // Type 3021 has a single template, so the index is known without seeding the generator.
    cKT_IMBase* message = inbox.Add_Message(cID(KTCORE_TYPEID_News, 1), 3021, nullptr, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Template_Index, 3021);
}

TEST_F(PickOnly, PairDrawsFollowTheParityOfTheDraw) {
    SeededGame seeded(5);
    // An even draw takes the first template and an odd one the second. The last row, one below the
    // largest int32_t, checks that a very large draw keeps the rule.
    for (const auto& [r, drawn] : std::vector<std::pair<int32_t, int32_t>>{{10, 40}, {11, 41}, {2147483646, 40}}) {
        Game_Random_Seed = Seed_Before(r);
        const cKT_ISMessageTemplate* pair = kt_handler::Draw_Pair(40, 41);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->Index, drawn) << r;
    }
    const int32_t before = Game_Random_Seed;
    EXPECT_EQ(kt_handler::Fixed(40)->Index, 40);
    EXPECT_EQ(Game_Random_Seed, before) << "a fixed template takes no draw";
}

TEST_F(PickOnly, TheStatusLadderTakesTheFirstRowThatHolds) {
    // A row holds when the status shares at least one bit with its mask, so 8192 alone is enough
    // for row 0. Order decides between several matches: 8 | 16 fits rows 0 and 1 and gives 0. The
    // zero mask at the end catches what is left, such as 1 | 2 or no bits at all.
    const kt_handler::Ladder_Row rows[] = {{8 | 8192, nullptr, 0}, {16, nullptr, 0}, {64, nullptr, 0}, {0, nullptr, 0}};
    struct Case {
        uint16_t status;
        int32_t row;
    };
    for (const Case c : {Case{8 | 16, 0}, Case{8192, 0}, Case{16 | 64, 1}, Case{64, 2}, Case{1 | 2, 3}, Case{0, 3}})
        EXPECT_EQ(kt_handler::Status_Ladder_Row(c.status, rows, 4), c.row) << c.status;
}

TEST_F(PickOnly, ThePlayerClubManagerCheckRefusesInItsOrderAndWritesOnlyOnSuccess) {
    cKT_Club& club = Add_Club(2);
    Add_Player(club, 1, 60);
    cKT_Club& coached = Add_Club(3);
    Add_Player(coached, 2, 60);
    // A coach in the manager's post makes player 2 a refusal, while the user at club 2 is
    // accepted.
    coached.staff.manager = cID(KTCORE_TYPEID_Coach, 1);
    club.staff.manager = cID(KTCORE_TYPEID_User, 1);
    struct Case {
        cID argument;
        int32_t result;
    };
    // Result 3 means the argument is no usable player id: a club's id, or index 0. Result 1 means
    // the id is well formed but the facts fail: player 9 was never added, and player 2's club has
    // no proper manager.
    const Case cases[] = {{Club_ID(2), 3}, {cID(KTCORE_TYPEID_Player, 0), 3}, {Player_ID(9), 1}, {Player_ID(2), 1},
                          {Player_ID(1), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.GetValue());
        // Cleared for each row, so that a token written before a refusal would be seen.
        KT_Text_Context() = cKT_Text_Context();
        kt_handler::PCM_Facts facts;
        EXPECT_EQ(kt_handler::Player_Club_Manager(KT_MessageArgs{&c.argument, 1}, &facts), c.result);
        const bool written = c.result == 0;
        EXPECT_EQ(KT_Text_Context().players[0], written ? Player_ID(1) : cID());
        EXPECT_EQ(KT_Text_Context().clubs[0], written ? Club_ID(2) : cID());
        EXPECT_EQ(KT_Text_Context().manager, written ? cID(KTCORE_TYPEID_User, 1) : cID());
    }
    const cID player = Player_ID(1);
    EXPECT_EQ(kt_handler::Player_Club_Manager(KT_MessageArgs{&player, 0}, nullptr), 3) << "beyond the count: empty";
    EXPECT_EQ(kt_handler::Club_League(Club_ID(2)), club_test::League_ID(1));
    EXPECT_TRUE(kt_handler::Is_Manager(cID(KTCORE_TYPEID_Manager, 4)));
    // The type alone is not enough: index 0 names nobody.
    EXPECT_FALSE(kt_handler::Is_Manager(cID(KTCORE_TYPEID_Manager, 0)));
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
