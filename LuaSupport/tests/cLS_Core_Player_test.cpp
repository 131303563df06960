/** @file cLS_Core_Player_test.cpp The scripts' tactics, fixtures, players and movers. */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KTME_Formations.h"
#include "KT_PlayerValues.h"
#include "LS_CoreWorld.h"
#include "LS_ScriptTable.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Game_Club_Queries.h"
#include "cKT_MoverSys.h"
#include "cKT_TypeInfo_Lookups.h"
#include "cKT_TypeInfo.h"
#include "cLS_Core_Tactic.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Runs Lua calls against a small in-memory core and checks what comes back: returned values,
// printed messages, raised errors or an error status. The fixture builds club, players, tactics
// and formation records afresh for each test. Most tests then spell their calls as text, put them
// with the expected outcome into LS_ScriptRow tables and hand these to RunTable. State set on the
// core from C++ is thus read through the scripts, and script changes are checked through later
// calls or on the C++ objects. The formation table, mover system, lookups and club queries are
// reached through process-wide hooks, so whatever is installed must be taken out again.
constexpr uint16_t kClub = 3;
constexpr uint16_t kTactic = 4;
constexpr uint16_t kWideTactic = 26;
constexpr KT_GameTime kYear = KT_MINUTES_PER_YEAR;

// Type and index are packed into one number and written in decimal, the form in which a script
// call takes an ID.
std::string Id(uint16_t type, uint16_t index) { return std::to_string(cID(type, index).GetValue()); }
// Arguments are pasted in as they stand, so a caller that wants a Lua string must supply the
// quotes itself.
std::string Call(const char* function, const std::string& arguments) { return std::string(function) + "(" + arguments + ")"; }

// Club 3 with players 1-4; tactic 4 (slot 1 in cell (2, 3), slot 5 a goalkeeper's place, slot 6 empty) and tactic
// 26, beyond the formation records. Player 1 is a goalkeeper of 30, player 2 the same at 32; player 3 is valued
// at 123,456 in his cache; player 4 is on loan.
class LSCorePlayer : public ls_test::LS_Session {
protected:
    // The session comes up first and Initialise runs last, once the core, its items, the formation
    // table and the empty mover system are all in place. Each creation is asserted because the
    // lines after it dereference the new item.
    void SetUp() override {
        LS_Session::SetUp();
        core = ls_test::LS_Start_Core();
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->clubs.Create_Item(kClub), kClub);
        core->clubs.Get(kClub)->id = cID(KTCORE_TYPEID_Club, kClub);
        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        for (uint16_t index = 1; index <= 4; ++index) {
            ASSERT_EQ(core->players.Create_Item(index), index);
            cKT_Player& player = *core->players.Item_At(index);
            player.Set_ID(cID(KTCORE_TYPEID_Player, index));
            player.Set_Position(5);
            // A cache of -1 makes the value be computed; any real figure, such as player 3's
            // below, is returned as it is.
            player.Set_Value_Cache(-1);
            // The extra day puts the birthday safely behind the clock, so the age comes out as 30
            // full years and not 29.
            player.Set_DOB(core->clock.now - 30 * kYear - KT_MINUTES_PER_DAY);
        }
        Player(2).Set_DOB(core->clock.now - 32 * kYear - KT_MINUTES_PER_DAY);
        Player(3).Set_Value_Cache(123456);
        Player(4).Set_Loan_Club(kClub);
        // A recognisable word that a refused reset must leave alone; the test of the status
        // functions reads the same 2048 back.
        Player(4).Set_Transfer_Status_Word(2048);

        ASSERT_EQ(core->tactics.Create(cKT_TacticSystem::NAME), BPC_ERR_OK);
        for (uint16_t index : {kTactic, kWideTactic}) {
            ASSERT_EQ(core->tactics.Create_Item(index), index);
            cKT_Tactic& tactic = *core->tactics.Get_Tactic(index);
            tactic.Set_ID(cID(KTCORE_TYPEID_Tactic, index));
            // Position 5 is the goalkeeper's; it decides both the slot's colour and whether a
            // formation record is needed to place it.
            tactic.slots[5].position = 5;
            tactic.slots[1].position = 2;
        }
        formations = std::make_unique<KTME_FormationTable>();
        formations->records = std::make_unique<KTME_FormationRecord[]>(KTME_FormationTable::FORMATIONS);
        formations->count = KTME_FormationTable::FORMATIONS;
        // Every record gets the same first cell, so the result does not hang on which record
        // tactic 4 reads. Slot 1 takes cells[0], because the goalkeeper in slot 0 has no cell of
        // his own.
        for (int32_t f = 0; f < KTME_FormationTable::FORMATIONS; ++f) {
            formations->records[f].cells[0].x = 2;
            formations->records[f].cells[0].y = 3;
        }
        // Only a raw pointer is handed over; the fixture keeps ownership, so the table must stay
        // alive until TearDown withdraws it.
        LS_Tactic_Use_Formations(formations.get());
        // The mover system is global and outlives a single test, so movers left by an earlier one
        // would otherwise be found here.
        KT_MoverSys().Clear();
        Initialise();
    }
    // Undoes SetUp backwards: the formation pointer goes before the table it points to is
    // destroyed with the fixture, and the core goes before the session that was started ahead of
    // it.
    void TearDown() override {
        LS_Tactic_Use_Formations(nullptr);
        KT_MoverSys().Clear();
        core.reset();
        LS_Session::TearDown();
    }
    // Hands out a changeable player although the method is const. The pointer is dereferenced
    // unchecked, so only indexes created in SetUp, 1 to 4, may be passed.
    cKT_Player& Player(uint16_t index) const { return *core->players.Item_At(index); }

    std::unique_ptr<cKT_Core> core;
    std::unique_ptr<KTME_FormationTable> formations;
};

TEST_F(LSCorePlayer, TacticSlotsArePlacedAndColouredByTheirPositions) {
    // A bare 4 has the right index but no tactic type, so it must be refused; index 9 has the
    // right type but no tactic behind it.
    const std::string t = Id(KTCORE_TYPEID_Tactic, kTactic), wide = Id(KTCORE_TYPEID_Tactic, kWideTactic),
                      untyped = std::to_string(kTactic), nowhere = Id(KTCORE_TYPEID_Tactic, 9);
    // The strings must outlive the rows, which keep only c_str() pointers into them. Rows refer to
    // them by position, so a new call belongs at the end, as the one at index 13 does.
    const std::string rows_text[] = {
        Call("cKT_Tactic_GetXY", t + ", 0"),        Call("cKT_Tactic_GetXY", t + ", 1"),
        Call("cKT_Tactic_GetXY", wide + ", 0"),     Call("cKT_Tactic_GetXY", t + ", 11"),
        Call("cKT_Tactic_GetXY", t + ", -1"),       Call("cKT_Tactic_GetXY", untyped + ", 0"),
        Call("cKT_Tactic_GetRoleColour", t + ", 5"), Call("cKT_Tactic_GetRoleColour", t + ", 6"),
        Call("cKT_Tactic_GetRoleColour", t + ", 1"), Call("cKT_Tactic_GetRoleColour", nowhere + ", 1"),
        Call("cKT_Tactic_UnityOverall", t),          Call("cKT_Tactic_UnityOverallTimeAtClub", nowhere),
        Call("cKT_Tactic_GetXY", untyped + ", \"cKT_User_Sack\""), Call("cKT_Tactic_GetXY", wide + ", 1"),
    };
    // A cell (x, y) becomes x/11 and 1 - y/17 in single precision. Slot 1 in cell (2, 3) gives
    // 2/11 = 0.1818 and 14/17 = 0.8235. A slot left at (-1, -1) gives -1/11 = -0.0909 and 18/17 =
    // 1.0588, which lies outside the 0 to 1 range. Slots 11 and -1 lie just past either end of the
    // valid ones.
    const LS_ScriptRow rows[] = {
        {.call = rows_text[0].c_str(), .results = "0.45454546809196, 1"},
        {.call = rows_text[1].c_str(), .results = "0.18181818723679, 0.82352942228317"},
        // The goalkeeper needs no record; formation 26 has none, so its other slots stay at (-1, -1).
        {.call = rows_text[2].c_str(), .results = "0.45454546809196, 1"},
        {.call = rows_text[13].c_str(), .results = "-0.090909093618393, 1.0588235855103"},
        {.call = rows_text[3].c_str(), .results = "0, 0", .prints = "cKT_Tactic_GetXY --> Invalid Tactic Index"},
        {.call = rows_text[4].c_str(), .results = "0, 0", .prints = "cKT_Tactic_GetXY --> Invalid Tactic Index"},
        {.call = rows_text[5].c_str(), .results = "0, 0", .prints = "cKT_Tactic_GetXY --> Invalid Tactic ID"},
        {.call = rows_text[6].c_str(), .results = "0, 255, 0"},
        {.call = rows_text[7].c_str(), .results = "155, 155, 155"},
        {.call = rows_text[8].c_str(), .results = "0, 0, 255"},
        {.call = rows_text[9].c_str(), .results = "0, 0, 0", .prints = "cKT_Tactic_GetRoleColour --> Invalid Tactic ID"},
        {.call = rows_text[10].c_str(), .results = "0"},
        {.call = rows_text[11].c_str(), .results = "0", .prints = "LS_cKT_Tactic_UnityOverall --> Invalid Tactic ID"},
        // The slot of an invalid tactic is never read.
        {.call = rows_text[12].c_str(), .results = "0, 0", .prints = "Invalid Tactic ID"},
    };
    RunTable(rows);

    // Without any formation records the goalkeeper still stands at (5/11, 1).
    LS_Tactic_Use_Formations(nullptr);
    // Slot 1 of tactic 4, placed a moment ago, now falls back to (-1, -1) like a slot of formation
    // 26.
    const LS_ScriptRow unloaded[] = {
        {.call = rows_text[0].c_str(), .results = "0.45454546809196, 1"},
        {.call = rows_text[1].c_str(), .results = "-0.090909093618393, 1.0588235855103"},
    };
    RunTable(unloaded);
}

TEST_F(LSCorePlayer, FixturesThatDoNotResolveGiveZerosAndFalse) {
    const std::string fixture = Id(KTCORE_TYPEID_Fixture, 2), club = Id(KTCORE_TYPEID_Club, kClub);
    // The calls are joined by commas into one Lua expression list, so a single row checks all
    // eight results in this order.
    const std::string all = Call("cKT_Fix_GetWinningTeamID", fixture) + ", " + Call("cKT_Fix_GetCompID", fixture) + ", " +
                            Call("cKT_Fix_HasBeenPlayed", fixture) + ", " + Call("cKT_Fix_IsCupFixture", fixture) + ", " +
                            Call("cKT_Fix_IsPlayOffFixture", fixture) + ", " + Call("cKT_Fix_PlayerInvolvement", fixture + ", " + club) +
                            ", " + Call("cKT_Fix_GetTeamA", fixture) + ", " + Call("cKT_Fix_PlayerPlayerPosition", fixture + ", 1");
    // In the last row the fixture does not resolve either, yet the NaN still raises: the second ID
    // is read whether or not the first leads anywhere. A tactic's slot, by contrast, is left
    // unread when the tactic is invalid.
    const LS_ScriptRow rows[] = {
        {.call = all.c_str(), .results = "0, 0, false, false, false, 0, 0, 0"},
        {.call = "cKT_Fix_GetTeamB(\"cKT_User_Sack\")", .raises = "number expected"},
        {.call = "cKT_Fix_PlayerInvolvement(1, 0/0)", .raises = "number out of range"},
    };
    RunTable(rows);
}

// Fixtures 1-4 of the competitions at indexes 1 (round type 3), 2 (round type 1), 5 (an empty slot) and 9 (past
// the competition system's lines).
class cFixturesOfTheTest : public cKT_TypeInfo_Lookups {
public:
    // Answers for fixtures 1 to 4 and gives null for any other type or index. The range is checked
    // before 1 is subtracted, so index 0 never reaches the array.
    void* Find(cID id) override {
        if (id.GetTypeIndex() != KTCORE_TYPEID_Fixture || id.GetItemIndex() < 1 || id.GetItemIndex() > 4) return nullptr;
        // A void pointer carries no type, so the conversion to the base comes first; a reader
        // casting back to cESYS_Base then gets the right address even if the base does not sit at
        // the start of cKT_Fix.
        return static_cast<cESYS_Base*>(&fixtures[id.GetItemIndex() - 1]);
    }
    cKT_Fix fixtures[4];
};

TEST_F(LSCorePlayer, FixtureKindsFollowTheRoundTypeOfTheirCompetition) {
    cFixturesOfTheTest lookups;
    // Fixture f + 1 belongs to the competition at indexes[f], so the four cover two real
    // competitions, an empty slot and an index too high.
    const uint16_t indexes[] = {1, 2, 5, 9};
    for (uint16_t f = 0; f < 4; ++f) {
        lookups.fixtures[f].Set_ID(cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(f + 1)));
        lookups.fixtures[f].Set_Comp_Index(indexes[f]);
    }
    // The friendly mark sits on the fixture itself, so it shows as true while both kinds drawn
    // from the competition are false.
    lookups.fixtures[1].Set_Friendly(true);
    // Eight lines make index 5 valid but empty and index 9 out of range; both must read as no
    // competition.
    ASSERT_EQ(core->comp_system.Create(8), BPC_ERR_OK);
    for (const auto& [index, round_type] : {std::pair<uint16_t, uint32_t>{1, 3}, {2, 1}}) {
        // The competition is not deleted here: it is handed to the system by Insert_At and goes
        // when the system is cleared.
        auto* competition = new cKT_Competition();
        competition->Set_ID(cID(KTCORE_TYPEID_PDQCompetition, index));
        competition->Set_Rule(cKT_Competition::ROUND_TYPE, round_type);
        ASSERT_EQ(core->comp_system.Insert_At(competition, index), index);
    }
    // Installed only after the last assertion that could leave the test early, so the global
    // pointer is not left aimed at a local object.
    KT_Set_TypeInfo_Lookups(&lookups);
    std::string calls[4];
    for (uint16_t f = 0; f < 4; ++f) {
        const std::string id = Id(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(f + 1));
        calls[f] = Call("cKT_Fix_IsCupFixture", id) + ", " + Call("cKT_Fix_IsPlayOffFixture", id) + ", " +
                   Call("cKT_Fix_IsFriendlyFixture", id) + ", " + Call("cKT_Fix_PlayerInvolvement", id + ", " + Id(KTCORE_TYPEID_Club, kClub));
    }
    const std::string comp = Call("cKT_Fix_GetCompID", Id(KTCORE_TYPEID_Fixture, 1)), first = Id(KTCORE_TYPEID_PDQCompetition, 1);
    // Round type 3 answers true to both the cup and the play-off question, round type 1 to
    // neither. The competition comes back as a full ID with its type, not as the bare index stored
    // in the fixture.
    const LS_ScriptRow rows[] = {
        {.call = calls[0].c_str(), .results = "true, true, false, 0"},
        {.call = calls[1].c_str(), .results = "false, false, true, 0"},
        {.call = calls[2].c_str(), .results = "false, false, false, 0"},
        {.call = calls[3].c_str(), .results = "false, false, false, 0"},
        {.call = comp.c_str(), .results = first.c_str()},
    };
    RunTable(rows);
    // The lookups object dies with this test, so the global pointer has to be cleared before the
    // end of the scope.
    KT_Set_TypeInfo_Lookups(nullptr);
    core->comp_system.Clear();
}

TEST_F(LSCorePlayer, ValuesComeFromTheCacheOrTheValueSteps) {
    const std::string keeper30 = Call("cKT_Player_GetValue", Id(KTCORE_TYPEID_Player, 1)),
                      keeper32 = Call("cKT_Player_GetValue", Id(KTCORE_TYPEID_Player, 2)),
                      cached = Call("cKT_Player_GetValue", Id(KTCORE_TYPEID_Player, 3)),
                      nobody = Call("cKT_Player_GetValue", Id(KTCORE_TYPEID_Player, 9));
    const LS_ScriptRow rows[] = {{.call = cached.c_str(), .results = "123456"}, {.call = nobody.c_str(), .results = "0"}};
    RunTable(rows);
    // Both goalkeepers get the same potential and skills, which leaves age as the only difference
    // between their values.
    for (uint16_t index : {1, 2}) {
        Player(index).Set_Potential(90);
        for (int32_t field = 1; field <= 24; ++field) Player(index).Set_Skill_Field(field, 90);
    }
    lua_State* L = State();
    // Calls Lua directly, because a ratio of two results cannot be written as a row's expected
    // text. The pop leaves the stack balanced on failure too: then the error message is on top and
    // reads as 0.
    const auto value_of = [L](const std::string& call) {
        const std::string chunk = "return " + call;
        EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    };
    // A goalkeeper counts two years younger: 30 is valued as 28 (1.0), 32 as 30 (0.8).
    const double young = value_of(keeper30), old = value_of(keeper32);
    // Stops the test before the division below if the value was not computed, since a failed call
    // gives 0.
    ASSERT_GE(young, 1000.0);
    // The tolerance allows for the stepping, which rounds each value separately and so shifts the
    // ratio slightly.
    EXPECT_NEAR(old / young, 0.8, 0.02);
    // The cache is left as it was.
    EXPECT_EQ(Player(1).Get_Value_Cache(), -1);
    // A potential beyond the value table's rows reads its last row.
    Player(1).Set_Potential(127);
    EXPECT_GE(value_of(keeper30), young);
}

// With the full ability factor rating and potential agree, so the grade is the potential; a clubless player of 25
// without appearances is valued at grade^4 x the grade's table factor x his position's, then stepped.
TEST_F(LSCorePlayer, ComputedValuesAreSteppedAndFloored) {
    // All grades used here share the factor 0.015: 28^4 = 614,656 gives 9,219.84. Position 9
    // multiplies by 1.0, 6 by 1.1 and 1 by 0.9. Stepping goes to the nearest step, so 10,609 rises
    // to 11,000 while 10,141 falls to 10,000.
    const struct {
        int32_t potential;
        uint8_t position;
        const char* value;
    } cases[] = {
        {28, 6, "10000"},   // 9,219.84 x 1.1 = 10,141: step 1,000
        {28, 9, "9000"},    // 9,219: step 500
        {29, 9, "11000"},   // 10,609: step 1,000
        {29, 1, "9500"},    // 10,609 x 0.9 = 9,548
        {15, 9, "1000"},    // 759 steps to 1,000
        {10, 9, "1000"},    // 150 steps to 0, floored at 1,000
    };
    // Player 1's cache is still -1, so each case is computed anew from the potential and position
    // just set.
    cKT_Player& player = Player(1);
    player.Set_DOB(core->clock.now - 25 * kYear - KT_MINUTES_PER_DAY);
    player.Set_Ability_Factor(255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.potential);
        player.Set_Potential(c.potential);
        player.Set_Position(c.position);
        const std::string call = Call("cKT_Player_GetValue", Id(KTCORE_TYPEID_Player, 1));
        const LS_ScriptRow row[] = {{.call = call.c_str(), .results = c.value}};
        RunTable(row);
    }
}

TEST_F(LSCorePlayer, PlayersAreReadAndChangedOnlyWhenThereAndTheValueIsOne) {
    const std::string p1 = Id(KTCORE_TYPEID_Player, 1), p4 = Id(KTCORE_TYPEID_Player, 4), nobody = Id(KTCORE_TYPEID_Player, 9),
                      nowhere = Id(KTCORE_TYPEID_Club, 8);
    const std::string defaults = Call("cKT_Player_GetShirtNumber", nobody) + ", " + Call("cKT_Player_GetClubRatedOrder", nobody) +
                                 ", " + Call("cKT_Player_GetRole", nobody) + ", " + Call("cKT_Player_IsLoaned", nobody) + ", " +
                                 Call("cKT_Player_GetTacticalRole", p1) + ", " + Call("cKT_Player_IsLoaned", p4) + ", " +
                                 Call("cKT_Player_GetClubRatedOrder", p1);
    // 0.9 loses its fraction and counts as 0, so it is refused like the plain zeros. The string
    // for the missing player would raise "number expected" if it were read; the refusal comes
    // first.
    const std::string refused[] = {Call("cKT_Player_SetTransferStatus", p1 + ", 0.9"),
                                   Call("cKT_Player_SetTransferStatus", nobody + ", \"never read\""),
                                   Call("cKT_Player_SetShooting", p1 + ", 0"), Call("cKT_Player_ResetTransferStatus", nobody),
                                   Call("cKT_Player_SetMoveToBiggerClubVal", p1 + ", 0")};
    // The getters follow the setter in one expression, so they see its effect: 8.7 is stored as 8.
    // The setter's own place in the list shows as nil.
    const std::string set = Call("cKT_Player_SetTransferStatus", p1 + ", 8.7") + ", " + Call("cKT_Player_GetTransferStatus", p1) +
                            ", " + Call("cKT_Player_IsOnTransList", p1);
    const std::string reset = Call("cKT_Player_ResetTransferStatus", p4) + ", " + Call("cKT_Player_GetTransferStatus", p4);
    const std::string wanted = Call("cKT_Player_GetContractWanted", p1 + ", " + nowhere);
    const std::string renew = Call("cKT_Player_RenewContract", nobody + ", 1, 2, 3");
    // A missing player gives 99 as shirt number and 10 as rated order, where the existing player 1
    // has 0 for the latter. In the role row 5 + 256 = 261 has the low byte 5, so it matches role
    // 5.
    const LS_ScriptRow rows[] = {
        {.call = defaults.c_str(), .results = "99, 10, 0, false, 4, true, 0"},
        {.call = refused[0].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[1].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[2].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[3].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[4].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = set.c_str(), .results = "nil, 8, true"},
        // A loaned player keeps his status.
        {.call = reset.c_str(), .results = "nil, 2048"},
        {.call = renew.c_str(), .prints = "LS_cKT_Player_RenewContract --> Cannot find player"},
        {.call = "cKT_Player_RoleSuitability(5, 5 + 256)", .results = "1"},
        {.call = "cKT_Player_GetRating(\"cKT_User_Sack\")", .raises = "number expected"},
        {.call = "cKT_Player_GetValue(0/0)", .raises = "number out of range"},
    };
    RunTable(rows);
    // Set after the other rows, so that only the question below can move it. Asking on behalf of a
    // club that does not exist must return before a random number is drawn.
    Game_Random_Seed = 4321;
    const LS_ScriptRow ask[] = {{.call = wanted.c_str(), .results = "0, 0"}};
    RunTable(ask);
    EXPECT_EQ(Game_Random_Seed, 4321);
}

// Whole contract months of 30 days are left; part of one counts for nothing, an ended contract for none.
TEST_F(LSCorePlayer, ContractMonthsLeftAreWholeMonths) {
    // One minute short of three months gives 2, which pins the rounding down. The offset -40 days
    // would divide to -1 month, so the 0 expected there shows that the result does not go
    // negative.
    const struct {
        int64_t end_from_now;
        const char* months;
    } cases[] = {
        {3 * KT_MINUTES_PER_MONTH + 10 * KT_MINUTES_PER_DAY, "3"},
        {3 * KT_MINUTES_PER_MONTH, "3"},
        {3 * KT_MINUTES_PER_MONTH - 1, "2"},
        {20 * KT_MINUTES_PER_DAY, "0"},
        {-40 * int64_t{KT_MINUTES_PER_DAY}, "0"},  // ended more than a month ago
    };
    const std::string call = Call("cKT_Player_GetContractMonthsLeft", Id(KTCORE_TYPEID_Player, 1));
    for (const auto& c : cases) {
        // The sum is made in 64 bits so that a negative offset really moves the end before now;
        // only the finished time is narrowed.
        Player(1).Set_Contract_End(static_cast<KT_GameTime>(int64_t{core->clock.now} + c.end_from_now));
        const LS_ScriptRow row[] = {{.call = call.c_str(), .results = c.months}};
        RunTable(row);
    }
}

TEST_F(LSCorePlayer, MoversByTheirIndexAlone) {
    const std::string p1 = Id(KTCORE_TYPEID_Player, 1), club = Id(KTCORE_TYPEID_Club, kClub);
    // The loan end is passed to the setter as a span from now: 1440 minutes, one day, reads back
    // as the clock plus a day.
    const std::string now_plus_day = std::to_string(core->clock.now + KT_MINUTES_PER_DAY);
    // A Lua function called on the spot lets one row run many statements and return nine values.
    // It leaves the mover in the global gM for later rows. The fee of -5.9 is cut towards zero to
    // -5, not floored to -6, and the club never set reads 0.
    const std::string round_trip = "(function() local m = cKT_Mover_Create() cKT_Mover_SetPlayerID(m, " + p1 +
                                   ") cKT_Mover_SetClubFromID(m, " + club + ") cKT_Mover_SetFee(m, -5.9) "
                                   "cKT_Mover_SetSellonPercent(m, 15) cKT_Mover_SetPayments(m, 3) cKT_Mover_SetLoanDuration(m, 90) "
                                   "cKT_Mover_SetLoanSalaryPercent(m, 50) cKT_Mover_SetLoanEndTime(m, 1440) gM = m "
                                   "return cKT_Mover_GetPlayerID(m), cKT_Mover_GetClubFromID(m), cKT_Mover_GetClubToID(m), "
                                   "cKT_Mover_GetFee(m), cKT_Mover_GetSellonPercent(m), cKT_Mover_GetPayments(m), "
                                   "cKT_Mover_GetLoanDuration(m), cKT_Mover_GetLoanSalaryPercent(m), cKT_Mover_GetLoanEndTime(m) end)()";
    const std::string expected = p1 + ", " + club + ", 0, -5, 15, 3, 90, 50, " + now_plus_day;
    const std::string find = "cKT_Mover_Find(" + p1 + ", 0, 0) == gM";
    // The rows form a sequence on gM. The find must come before the player ID is changed to 9, and
    // the delete must be last. For a missing mover the value goes unread, so "never read" only
    // prints a message, while "x" on the existing mover raises.
    const LS_ScriptRow rows[] = {
        {.call = round_trip.c_str(), .results = expected.c_str()},
        // Another type's ID with the same index half names the same mover.
        {.call = "cKT_Mover_Exist(cID_MakeID(7, cID_GetIndex(gM))), cKT_Mover_Exist(gM + 1)", .results = "true, false"},
        {.call = "cKT_Mover_GetFee(gM + 1)", .results = "0"},
        {.call = "cKT_Mover_SetFee(cID_MakeID(3, 4000), \"never read\")", .prints = "LS_cKT_Player_MoverSetFee Missing Mover --> 4000"},
        {.call = "cKT_Mover_SetLoanEndTime(4001, 5)", .prints = "LS_cKT_Player_MoverSetLoanEndTime Missing Mover --> 4001"},
        {.call = "cKT_Mover_SetFee(gM, \"x\")", .raises = "number expected"},
        {.call = "cKT_Mover_Finalise(4002)", .prints = "LS_cKT_Player_MoverFinalise Missing Mover --> 4002"},
        {.call = "cKT_Mover_LoanRecall(4003)", .prints = "LS_cKT_Player_MoverLoanRecall Missing Mover --> 4003"},
        {.call = find.c_str(), .results = "true"},
        {.call = "(function() cKT_Mover_SetPlayerID(gM, 9) cKT_Mover_FinaliseLoan(gM) end)()",
         .prints = "Problem --> LS_cKT_Player_MoverFinaliseLoan Mover Finalise --> Missing Player --> 9"},
        {.call = "(function() cKT_Mover_Delete(gM) return cKT_Mover_Exist(gM) end)()", .results = "false"},
    };
    RunTable(rows);
}

// On the game's own club queries: a loan takes player 1 from club 3's squad into club 5's, the recall brings
// him back and deletes the mover, a transfer takes him over for good.
TEST_F(LSCorePlayer, MovesTakeThePlayerBetweenTheSquads) {
    cKT_Game_Club_Queries queries;
    KT_Set_Club_Queries(&queries);
    constexpr uint16_t kBorrower = 5;
    ASSERT_EQ(core->clubs.Create_Item(kBorrower), kBorrower);
    core->clubs.Get(kBorrower)->id = cID(KTCORE_TYPEID_Club, kBorrower);
    cKT_Club& lender = *core->clubs.Get(kClub);
    cKT_Club& borrower = *core->clubs.Get(kBorrower);
    const cID player(KTCORE_TYPEID_Player, 1);
    Player(1).Set_Contract_Club_ID(lender.id);
    // The qualified name calls the base class version directly, whatever cKT_Player declares under
    // the same name.
    Player(1).cKT_Person::Set_Club_ID(lender.id);
    // Contract club, the person's club and the squad list are separate records, so all three are
    // set for the player to start at the lender.
    lender.Squad_Add(player);
    // Kept as text because it runs twice: the recall deletes the first mover, so the transfer
    // needs a fresh one, which replaces the old ID in gM.
    const std::string move = "(function() local m = cKT_Mover_Create() cKT_Mover_SetPlayerID(m, " + std::to_string(player.GetValue()) +
                             ") cKT_Mover_SetClubFromID(m, " + std::to_string(lender.id.GetValue()) + ") cKT_Mover_SetClubToID(m, " +
                             std::to_string(borrower.id.GetValue()) + ") cKT_Mover_SetLoanDuration(m, 90) gM = m end)()";
    const LS_ScriptRow loan[] = {{.call = move.c_str()}, {.call = "cKT_Mover_FinaliseLoan(gM)"}};
    RunTable(loan);
    EXPECT_FALSE(lender.Squad_Has(player));
    EXPECT_TRUE(borrower.Squad_Has(player));
    EXPECT_EQ(Player(1).Get_Loan_Club(), kBorrower);

    const LS_ScriptRow recall[] = {{.call = "cKT_Mover_LoanRecall(gM)"}, {.call = "cKT_Mover_Exist(gM)", .results = "false"}};
    RunTable(recall);
    EXPECT_TRUE(lender.Squad_Has(player));
    EXPECT_FALSE(borrower.Squad_Has(player));
    EXPECT_EQ(Player(1).Get_Loan_Club(), 0);
    // The recall also leaves its mark on the player, whose transfer status reads 1 afterwards.
    EXPECT_EQ(Player(1).Get_Transfer_Status(), 1);

    // The mover is built exactly as for the loan, duration of 90 included; finalising it with
    // cKT_Mover_Finalise is what makes the move a transfer.
    const LS_ScriptRow transfer[] = {{.call = move.c_str()}, {.call = "cKT_Mover_Finalise(gM)"}};
    RunTable(transfer);
    EXPECT_FALSE(lender.Squad_Has(player));
    EXPECT_TRUE(borrower.Squad_Has(player));
    // The queries object is local, so the global pointer must not outlast it.
    KT_Set_Club_Queries(nullptr);
}

TEST_F(LSCorePlayer, NamesAndNaNsWhereIDsAreReadRaiseAndLeaveNoGlobal) {
    // Taken before the first call, because in Lua an assignment to an undeclared name silently
    // creates a global.
    const std::set<std::string> before = GlobalNames();
    for (const LS_Group group : {LS_GROUP_CORE_PLAYER, LS_GROUP_CORE_FIX, LS_GROUP_CORE_TACTIC}) {
        // Walks the registered groups themselves, so a function added to one of them is tried here
        // without a new row.
        for (const LS_Function& f : LS_Group_Functions(group)) {
            const std::string name = f.name;
            if (name == "cKT_Mover_Create" || name == "cKT_Mover_Find") continue;  // the core's, reading no ID
            for (const char* argument : {"\"cKT_User_Sack\"", "0/0"}) {
                // The same bad value fills four places, so it reaches an ID wherever it stands
                // among them; Lua lets a call pass more arguments than the function reads.
                const std::string call = name + "(" + argument + ", " + argument + ", " + argument + ", " + argument + ")";
                SCOPED_TRACE(call);
                lua_State* L = State();
                const int top = lua_gettop(L);
                // This only compiles the text. Success here means that the failure expected next
                // comes from running the call, not from a misspelt chunk.
                ASSERT_EQ(luaL_loadstring(L, call.c_str()), 0);
                EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);
                // A failed call leaves its error message on the stack; cutting back to the old top
                // removes it before the next round.
                lua_settop(L, top);
            }
        }
    }
    EXPECT_EQ(GlobalNames(), before);
    // Pins the size of the player group, movers included, so adding or removing a function there
    // means changing this number.
    EXPECT_EQ(LS_Group_Functions(LS_GROUP_CORE_PLAYER).size(), 58u);
}

}  // namespace KT_UNITY_FILE
}  // namespace
