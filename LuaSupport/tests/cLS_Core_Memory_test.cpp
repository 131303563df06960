/** @file cLS_Core_Memory_test.cpp The scripts' memories: kinds registered, memories added and read, counted by kind, age, time and value, morale tallies. */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "TestFolder.h"
#include "cBPC_File.h"
#include "cLuaPersist.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Game time counts in minutes here, 1440 to a day. The value is large enough that stamps several
// days back stay positive.
constexpr KT_GameTime kNow = 110000000;

KT_GameTime& Clock() {
    // Static, so that the plain function given to ESYS_SetClock, which can capture nothing, still
    // reaches it. Handing out a reference lets the tests move time.
    static KT_GameTime now = kNow;
    return now;
}

std::map<uint16_t, cESYS_Base*>& Entities() {
    // The resolver is a lambda without captures and finds the entities through this map. The key
    // is the item index alone, and the pointers are borrowed.
    static std::map<uint16_t, cESYS_Base*> entities;
    return entities;
}

// An entity of the player type, which is searchable.
class cRememberer : public cESYS_Base {
public:
    // The player type's number is the registry's, known once the fixture has started it.
    explicit cRememberer(uint16_t index) : own(0, index) { Entities()[index] = this; }
    // The entry goes with the entity, so the resolver never hands out one that is gone. It is
    // erased under the current index, which therefore must stay the one it was entered with.
    ~cRememberer() override { Entities().erase(own.GetItemIndex()); }
    void Get_ID(cID* out) const override { *out = own; }
    // This does not move the entry in the map, so a new ID has to keep the old index.
    void Set_ID(cID id) override { own = id; }
    cID own;
};

// Entity 7 (`owner` in the scripts) remembers; entity 8 (`blank`) has no memories; `nobody` resolves to none.
// Kinds `k`, `a` and `b` hold floats for a year.
class LSCoreMemory : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        // The clock is static and keeps its value from one test to the next, so each test starts
        // by putting it back.
        Clock() = kNow;
        ESYS_SetClock([] { return Clock(); });
        ESYS_MemoryRegistry().Clear();
        // IDs without an entity resolve to null, which is what makes `nobody` an owner that cannot
        // be found. The pointer is handed on as a cESYS_Base, the type the map stores.
        BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player, [](const cID* id) -> void* {
            auto it = Entities().find(id->GetItemIndex());
            return it == Entities().end() ? nullptr : static_cast<void*>(it->second);
        });
        // Only the type half changes. The indices 7 and 8 stay, because the map has both entities
        // under them.
        for (cRememberer* entity : {&owner, &blank}) entity->own = cID(KTCORE_TYPEID_Player, entity->own.GetItemIndex());
        Initialise();
        // The kinds are registered after the registry was cleared and before they are made
        // globals, since the scripts need the IDs that registration gives them.
        for (const char* name : {"k", "a", "b"}) kinds[name] = Kind(name, ESYS_MEMVALUE_FLOAT);
        SetGlobal("owner", owner.own.GetValue());
        SetGlobal("blank", blank.own.GetValue());
        // No entity is ever entered under index 99.
        SetGlobal("nobody", cID(KTCORE_TYPEID_Player, 99).GetValue());
        for (const auto& [name, kind] : kinds) SetGlobal(name.c_str(), kind.GetValue());
    }
    void TearDown() override {
        // The memories go before the registry that holds their kinds, and the clock is released
        // last of the three.
        owner.ESYS_Clear();
        ESYS_MemoryRegistry().Clear();
        ESYS_SetClock(nullptr);
        LS_Session::TearDown();
    }
    static cID Kind(const char* name, int32_t value_type, uint32_t days = 365, int32_t single = 0) {
        // A refused registration comes back as null and is turned into an empty ID, so callers
        // need not test a pointer.
        const cESYS_MemoryReg* kind = ESYS_MemoryRegistry().Register(name, value_type, days, single);
        return kind != nullptr ? kind->id : cID();
    }
    static void SetGlobal(const char* name, double value) {
        // Lua numbers are doubles, which hold a 32-bit ID exactly.
        lua_pushnumber(State(), value);
        lua_setglobal(State(), name);
    }
    // A memory of the kind stamped at `time`.
    void Remember(const char* kind, KT_GameTime time, float value = 0.0f, float modifier = 0.0f) {
        // Memories are stamped with the current time and take no stamp of their own, so the clock
        // is set to the wanted time for one call and then put back. Without the last step later
        // memories and the scripts would live in the wrong time.
        const KT_GameTime now = Clock();
        Clock() = time;
        owner.Memory_AddFloat(kinds.at(kind), value, modifier);
        Clock() = now;
    }
    static std::string Text(uint32_t value) { return std::to_string(value); }

    cRememberer owner{7};
    cRememberer blank{8};
    std::map<std::string, cID> kinds;
};

TEST_F(LSCoreMemory, ResultTablesHoldTheNewestFirstAndHandlesDieWithTheirMemories) {
    // Memories are entered from oldest to newest, and kind `a` shares its stamp with the middle
    // `k`. The test can thus tell a filter by kind from one by time.
    Remember("k", kNow - 30, 1.0f);
    Remember("a", kNow - 20, 9.0f);
    Remember("k", kNow - 20, 2.0f);
    Remember("k", kNow - 10, 3.5f);
    // The first 3 is the count, the second the length of the table. The nil shows that the old
    // fourth entry of the table is gone.
    const std::string dates = "3, 3, " + Text(kNow - 10) + ", " + Text(kNow - 20) + ", " + Text(kNow - 30) + ", nil";
    const std::string name_and_kind = "\"k\", " + Text(kinds.at("k").GetValue());
    // The rows run in order on one state: gT is filled by an early row and read by later ones. A
    // kind listed twice counts twice, so {k, k} gives 3 + 3 = 6. In {k, a, "x", true, {}} only the
    // two kinds count, 3 + 1 = 4. A numeral as text is accepted, while NaN and infinity are
    // skipped. After the removal the handles still in gT give nothing, and only the memory of kind
    // `a` is left.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Memory_QueryTotal(owner, k)", .results = "3"},
        {.call = "cKT_Memory_QueryTotal(owner, {k, k})", .results = "6"},
        {.call = "cKT_Memory_QueryTotal(owner, {k, a, \"x\", true, {}})", .results = "4"},
        {.call = "cKT_Memory_QueryTotal(owner, {tostring(k), 0/0, 1/0})", .results = "3"},
        {.call = "cKT_Memory_QueryTotal(owner, {})", .results = "0"},
        // A table that held five entries holds the three matches, newest first.
        {.call = "(function() gT = {9, 9, 9, 9, 9} return cKT_Memory_QueryTotal(owner, k, gT), #gT, cKT_Memory_Date(gT[1]), "
                 "cKT_Memory_Date(gT[2]), cKT_Memory_Date(gT[3]), gT[4] end)()",
         .results = dates.c_str()},
        {.call = "cKT_Memory_ValueAsNumber(gT[1]), cKT_Memory_ValueAsString(gT[1])", .results = "3.5, nil"},
        {.call = "cKT_Memory_Name(gT[1]), cKT_Memory_TypeID(gT[1])", .results = name_and_kind.c_str()},
        {.call = "cKT_Memory_Date(nil)"},
        {.call = "cKT_Memory_Date(5)"},
        {.call = "cKT_Memory_ValueAsNumber({})"},
        {.call = "cKT_Memory_QueryTotal(owner, k, nil)", .results = "3"},
        {.call = "cKT_Memory_QueryTotal(owner, k, 5)", .raises = "attempt to index"},
        {.call = "cKT_Memory_QueryTotal(owner, nil)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_QueryTotal(owner, \"x\")", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        // Owners that do not resolve, or remember nothing, count nothing; the table is emptied all the same.
        {.call = "(function() local t = {1} return cKT_Memory_QueryTotal(nobody, k, t), #t end)()", .results = "0, 0"},
        {.call = "cKT_Memory_QueryTotal(blank, k), cKT_Memory_LastToOccur(blank, {k})", .results = "0, 0"},
        {.call = "cKT_Memory_QueryTotal(cID_MakeID(gID.type_CORE_PLAYER, 0), k)", .results = "0"},
        // Kinds with a zero half remove nothing; any kind of the same item index removes them all.
        {.call = "cKT_Memory_RemoveAll(owner, cID_MakeID(0, cID_GetIndex(k)))"},
        {.call = "cKT_Memory_RemoveAll(nobody, k)"},
        {.call = "cKT_Memory_QueryTotal(owner, k)", .results = "3"},
        {.call = "cKT_Memory_RemoveAll(owner, cID_MakeID(1, cID_GetIndex(k)))"},
        {.call = "cKT_Memory_QueryTotal(owner, {k, a})", .results = "1"},
        {.call = "cKT_Memory_Date(gT[1])"},
        {.call = "cKT_Memory_ValueAsNumber(gT[3])"},
    };
    RunTable(rows);
}

TEST_F(LSCoreMemory, AgesAndRangesCountWholeDaysAndInclusiveStamps) {
    // The stamps lie around the limit of a day: 1439 minutes ago is within one day, 1440 is not,
    // and counts only from two days on. Three full days ago needs a limit of four.
    Remember("k", kNow - 3 * 1440);
    Remember("k", kNow - 1440);
    Remember("k", kNow - 1439);
    Remember("k", kNow + 10);  // in the future: never within any number of days
    // Start and end are the same minute, and the one memory stamped then is found, so both ends
    // belong to the range.
    const std::string exactly = "cKT_Memory_QueryTotalWithinRange(owner, k, " + Text(kNow - 1440) + ", " + Text(kNow - 1440) + ")";
    // The table is local to a function called on the spot. The query stands first in the return
    // list because the date and the length read the table it fills.
    const std::string window = "(function() local t = {} return cKT_Memory_QueryTotalWithinRange(owner, {k}, " +
                               Text(kNow - 1440) + ", " + Text(kNow) + ", t), cKT_Memory_Date(t[1]), #t end)()";
    const std::string window_results = "2, " + Text(kNow - 1439) + ", 2";
    // An end before the start is no error and simply matches nothing.
    const std::string reversed = "cKT_Memory_QueryTotalWithinRange(owner, k, " + Text(kNow) + ", " + Text(kNow - 1) + ")";
    const std::string newest = "(function() local t = {} return cKT_Memory_QueryTotalWithinDays(owner, k, 2, t), "
                               "cKT_Memory_Date(t[1]) end)()";
    const std::string newest_results = "2, " + Text(kNow - 1439);
    // The limit of 2^31 - 1 days is about 3.1e12 minutes, far beyond 32 bits, and must still find
    // the three past memories instead of wrapping. The memory in the future is missing there, but
    // the widest range counts it and gives 4. One more than the largest 32-bit stamp is refused.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, 1)", .results = "1"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, 2)", .results = "2"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, 4)", .results = "3"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, 2^31 - 1)", .results = "3"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, 0)", .results = "0"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, -1)", .results = "0"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, {k, k}, 1)", .results = "2"},
        {.call = newest.c_str(), .results = newest_results.c_str()},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k)", .raises = "bad argument #3"},
        {.call = exactly.c_str(), .results = "1"},
        {.call = window.c_str(), .results = window_results.c_str()},
        {.call = reversed.c_str(), .results = "0"},
        {.call = "cKT_Memory_QueryTotalWithinRange(owner, k, 0, 2^32 - 1)", .results = "4"},
        {.call = "cKT_Memory_QueryTotalWithinRange(owner, k, 0, 2^32)", .raises = "number out of range"},
        {.call = "cKT_Memory_QueryTotalWithinRange(owner, k, 0)", .raises = "bad argument #4"},
    };
    RunTable(rows);
}

TEST_F(LSCoreMemory, TalliesOfModifiersAndTheKindMostOnHisMind) {
    // A kind's modifiers are summed before they are compared. In the first case `a` has -5 - 5 =
    // -10 and beats the 6 of `b`, although 6 is the largest single modifier. The two ties have the
    // same numbers in opposite order.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, float>> memories;  // kind and modifier, in order
        const char* prevalent;                                  // the kind's global name, or "0"
    } cases[] = {
        {"the larger magnitude whatever its sign", {{"a", -5.0f}, {"a", -5.0f}, {"b", 6.0f}}, "a"},
        {"equal magnitudes: the first to appear", {{"a", 4.0f}, {"b", -4.0f}}, "a"},
        {"equal magnitudes the other way round", {{"b", -4.0f}, {"a", 4.0f}}, "b"},
        {"modifiers of 0 never count", {{"a", 0.0f}, {"b", 0.0f}}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Memories of the previous case would otherwise be added to this one's sums.
        owner.ESYS_Clear();
        // All get the same stamp, so in a tie only the order in which they were added can decide.
        for (const auto& [kind, modifier] : c.memories) Remember(kind, kNow, 0.0f, modifier);
        // The comparison is made within Lua, where `a` and `b` are globals holding the IDs. "0"
        // becomes a plain number, the answer when no kind stands out.
        const std::string call = std::string("cKT_Memory_MoraleMostPrevalent(owner) == ") + c.prevalent;
        const LS_ScriptRow rows[] = {{.call = call.c_str(), .results = "true"}};
        RunTable(rows);
    }

    owner.ESYS_Clear();
    Remember("a", kNow, 0.0f, -5.0f);
    Remember("a", kNow, 0.0f, -5.0f);
    Remember("b", kNow, 0.0f, 6.0f);
    // A modifier of 0 leaves the tally of `b` at 6.
    Remember("b", kNow, 0.0f, 0.0f);
    // Each row builds on the marks set by those before it. With `a` considered, `b` comes to the
    // front; with both considered the answer is 0; with `a` released it leads again. The arguments
    // are checked from left to right, and an owner or kind that names nothing ends the call at
    // once. That is why the call with `nobody` alone is silent and does not complain about the
    // missing kind.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Memory_MoraleTallySpecific(owner, a), cKT_Memory_MoraleTallySpecific(owner, b)", .results = "-10, 6"},
        // Considered memories leave the question but stay in the tally.
        {.call = "cKT_MemorySetConsidered(owner, a, true)"},
        {.call = "cKT_Memory_MoraleMostPrevalent(owner) == b, cKT_Memory_MoraleTallySpecific(owner, a)", .results = "true, -10"},
        {.call = "cKT_MemorySetConsidered(owner, b, true)"},
        {.call = "cKT_Memory_MoraleMostPrevalent(owner)", .results = "0"},
        {.call = "cKT_MemorySetConsidered(owner, a, false)"},
        {.call = "cKT_Memory_MoraleMostPrevalent(owner) == a", .results = "true"},
        {.call = "cKT_Memory_MoraleMostPrevalent(blank), cKT_Memory_MoraleTallySpecific(blank, a)", .results = "0, 0"},
        {.call = "cKT_Memory_MoraleMostPrevalent(nobody)"},
        {.call = "cKT_Memory_MoraleTallySpecific(nobody, a)"},
        {.call = "cKT_Memory_MoraleTallySpecific(owner, cID_MakeID(0, cID_GetIndex(a)))"},
        // The warnings in their order; an owner or kind that names nothing is passed over in silence.
        {.call = "cKT_MemorySetConsidered()", .prints = "LS_cKT_MemorySetConsidered --> Missing Owner ID"},
        {.call = "cKT_MemorySetConsidered(owner)", .prints = "LS_cKT_MemorySetConsidered --> Missing Memory Type ID"},
        {.call = "cKT_MemorySetConsidered(owner, a)",
         .prints = "LS_cKT_MemorySetConsidered --> Missing Considered State --> true or false"},
        {.call = "cKT_MemorySetConsidered(owner, a, 1)",
         .prints = "LS_cKT_MemorySetConsidered --> State IS NOT BOOLEAN --> true or false"},
        {.call = "cKT_MemorySetConsidered(nobody)"},
        {.call = "cKT_MemorySetConsidered(blank, a, true)"},
        {.call = "cKT_MemorySetConsidered(owner, cID_MakeID(0, cID_GetIndex(a)), true)"},
        {.call = "cKT_MemorySetConsidered(owner, cID_MakeID(0, cID_GetIndex(a)))"},
    };
    RunTable(rows);
    // `a` is open again and `b` is still marked, so only -5 - 5 counts. With `b` the sum would be
    // -4.
    EXPECT_EQ(owner.memory_system->SumUnconsidered(), -10.0f);
}

TEST_F(LSCoreMemory, KindsRegisteredAndMemoriesAddedFromScripts) {
    // The total of 3 is made up of one for gSingle, whose second memory replaced its first, two
    // for gPlain, and none for gText, which does not take a number. Whole-number kinds cut towards
    // zero, so "2.9" is found as 2 and -2.9 as -2. The clock stands still, so the last kind to
    // occur is decided by the order of adding. 1e39 is a valid Lua number but too large for a
    // float.
    const LS_ScriptRow rows[] = {
        {.call = "(function() gFloat = cKT_Memory_Register(\"moods\", \"zfloat\") return gFloat > 0 end)()", .results = "true"},
        {.call = "(function() gSingle = cKT_Memory_Register(\"grudge\", \"ZFLOAT\", 30, true) return gSingle > 0 end)()",
         .results = "true"},
        {.call = "(function() gPlain = cKT_Memory_Register(\"chat\", \"Z32\", 30, 1) return gPlain > 0 end)()", .results = "true"},
        {.call = "(function() gText = cKT_Memory_Register(\"words\", \"zString\") return gText > 0 end)()", .results = "true"},
        {.call = "cKT_Memory_Register(\"wide\", \"Z64\")", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_Register(\"wide\")", .raises = "bad argument #2"},
        {.call = "cKT_Memory_Add(owner, gSingle, 1, -2)"},
        {.call = "cKT_Memory_Add(owner, gSingle, 5, -3)"},
        {.call = "cKT_Memory_Add(owner, gPlain, \"2.9\", \"x\")"},
        {.call = "cKT_Memory_Add(owner, gPlain, -2.9)"},
        {.call = "cKT_Memory_Add(owner, gText, 1)"},
        {.call = "cKT_Memory_QueryTotal(owner, {gSingle, gPlain, gText})", .results = "3"},
        {.call = "cKT_Memory_QueryTotalWithValue(owner, gPlain, 2), cKT_Memory_QueryTotalWithValue(owner, gPlain, -2)",
         .results = "1, 1"},
        {.call = "cKT_Memory_QueryTotalWithValue(owner, {gPlain, gPlain}, 2)", .results = "2"},
        {.call = "cKT_Memory_QueryTotalWithValue(owner, gSingle)", .results = "0"},
        {.call = "cKT_Memory_QueryTotalWithValue(owner, gSingle, 5)", .results = "1"},
        {.call = "cKT_Memory_LastToOccur(owner, {gSingle, gPlain}) == gPlain", .results = "true"},
        {.call = "cKT_Memory_LastToOccur(owner, {gSingle}) == gSingle", .results = "true"},
        {.call = "cKT_Memory_LastToOccur(owner, {gFloat})", .results = "0"},
        {.call = "cKT_Memory_LastToOccur(owner, gPlain)", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_LastToOccur(nobody, {gPlain})", .results = "0"},
        // A value that is no number, or one a memory cannot hold, adds nothing.
        {.call = "cKT_Memory_Add(owner, gFloat, \"x\")", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_Add(owner, gFloat, 0/0)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_Add(owner, gFloat, 1e39)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_Add(owner, gFloat, 1, 1/0)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_Add(nobody, gFloat, 1)"},
        {.call = "cKT_Memory_QueryTotal(owner, gFloat)", .results = "0"},
    };
    RunTable(rows);
    // The script left its kind in a global. Its text is turned back into an ID to look the kind up
    // in the registry directly.
    const cESYS_MemoryReg* moods = ESYS_MemoryRegistry().Find(cID::FromValue(static_cast<uint32_t>(std::stoul(Global("gFloat")))));
    ASSERT_NE(moods, nullptr);
    // The script gave no duration, so this is the default of a year.
    EXPECT_EQ(moods->duration, 365u);
    EXPECT_EQ(moods->value_type, ESYS_MEMVALUE_FLOAT);
    EXPECT_EQ(moods->single, 0);
    const cESYS_MemoryReg* grudge = ESYS_MemoryRegistry().Find(cID::FromValue(static_cast<uint32_t>(std::stoul(Global("gSingle")))));
    ASSERT_NE(grudge, nullptr);
    EXPECT_EQ(grudge->duration, 30u);
    EXPECT_EQ(grudge->single, 1);
    const cESYS_MemoryReg* chat = ESYS_MemoryRegistry().Find(cID::FromValue(static_cast<uint32_t>(std::stoul(Global("gPlain")))));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->single, 0) << "a fourth argument that is no boolean";
    // The single kind's second memory updated the first: its modifier is the only one left.
    EXPECT_EQ(owner.GetMorale(), 97.0f);
}

// The registry's own refusal is fatal already and stands as the game's error.
TEST_F(LSCoreMemory, ADurationTheRegistryRefusesIsFatal) {
    // No row expects a printed line, unlike the argument errors of the other tests, and the error
    // is the registry's BAD_PARAMS instead of the script's. Minus one must be refused too, not
    // turned into a huge unsigned number of days.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Memory_Register(\"never\", \"ZFLOAT\", 0)", .results = "0", .error = BPC_ERR_BAD_PARAMS},
        {.call = "cKT_Memory_Register(\"never\", \"ZFLOAT\", -1)", .results = "0", .error = BPC_ERR_BAD_PARAMS},
    };
    RunTable(rows);
}

TEST_F(LSCoreMemory, NamesAndPathsReachNoFunctionAndLeaveNoGlobal) {
    Remember("k", kNow);
    const std::set<std::string> before = GlobalNames();
    // Text where a single ID or number belongs raises an error, while in a list of kinds it is
    // skipped and as a handle it yields nothing. The last row finds the memory still there, so the
    // name of the removing function was never called.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_Memory_Register(\"os.exit\", \"../x\")", .results = "0", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_Memory_QueryTotal(owner, {\"cKT_Memory_RemoveAll\", \"../k\"})", .results = "0"},
        {.call = "cKT_Memory_QueryTotal(\"loadstring\", k)", .raises = "number expected"},
        {.call = "cKT_Memory_Add(owner, \"../x\", 1)", .raises = "number expected"},
        {.call = "cKT_Memory_RemoveAll(owner, \"cKT_Memory_RemoveAll\")", .raises = "number expected"},
        {.call = "cKT_Memory_QueryTotalWithinDays(owner, k, \"../\")", .raises = "number expected"},
        {.call = "cKT_Memory_QueryTotalWithinRange(owner, k, \"dofile\", 1)", .raises = "number expected"},
        {.call = "cKT_Memory_QueryTotalWithValue(owner, k, \"require\")", .raises = "number expected"},
        {.call = "cKT_Memory_MoraleTallySpecific(owner, \"../x\")", .raises = "number expected"},
        {.call = "cKT_Memory_MoraleMostPrevalent(\"../x\")", .raises = "number expected"},
        {.call = "cKT_MemorySetConsidered(owner, \"io.open\", true)", .raises = "number expected"},
        {.call = "cKT_Memory_Date(\"cKT_Memory_Date\")"},
        {.call = "cKT_Memory_Name(\"../x\")"},
        {.call = "cKT_Memory_QueryTotal(owner, k)", .results = "1"},
    };
    RunTable(rows);
    EXPECT_EQ(GlobalNames(), before);
}

// Handles are addresses: a saved script state refuses a result table that still holds them.
TEST_F(LSCoreMemory, AResultTableIsNoPartOfASavedScriptState) {
    Remember("k", kNow);
    lua_State* L = State();
    const int top = lua_gettop(L);
    // The stack positions matter: this empty table lands at top + 1 and the script's result at top
    // + 2, the two places Persist is told to read.
    lua_newtable(L);  // no permanents
    ASSERT_EQ(luaL_dostring(L, "local t = {} cKT_Memory_QueryTotal(owner, k, t) return t"), 0);
    std::string image;
    std::string error;
    EXPECT_FALSE(cLuaPersist::Persist(L, top + 1, top + 2, ".", image, error));
    // The reason is checked as well as the refusal, so that a failure from another cause does not
    // pass for this one.
    EXPECT_NE(error.find("light userdata"), std::string::npos) << error;
    lua_settop(L, top);
    // Emptied, the same table saves.
    lua_newtable(L);
    // The same table is filled in the same way and then emptied, so the handles alone make the
    // difference between the two attempts.
    ASSERT_EQ(luaL_dostring(L, "local t = {} cKT_Memory_QueryTotal(owner, k, t) cSYS_TableClear(t) return t"), 0);
    EXPECT_TRUE(cLuaPersist::Persist(L, top + 1, top + 2, ".", image, error)) << error;
    lua_settop(L, top);
}

// Thin wrappers that give the save system one plain function for each direction, for the process
// factory alone.
int32_t LS_MemorySaveProcesses() { return cLuaProcessFactory::Serialise_Out(); }
int32_t LS_MemoryLoadProcesses() { return cLuaProcessFactory::Serialise_In(); }

// The scripts' processes alone make the saved game here.
TEST_F(LSCoreMemory, AProcessKeepingAResultTableAcrossAYieldIsRefusedAndTheLastSaveStays) {
    // A static is initialised once in the life of the program, so a repeated run of the test does
    // not register the pair a second time, yet still checks the first outcome.
    static const bool registered = SS_System().Register(LS_MemoryLoadProcesses, LS_MemorySaveProcesses) == BPC_ERR_OK;
    ASSERT_TRUE(registered);
    Remember("k", kNow);
    // In `drops` the table is a temporary and only a number lives across the yield. In `keeps` the
    // table is read after the yield, so it is still part of the suspended coroutine when the game
    // is saved.
    const std::string script = Write("lua/keeps.lua",
                                     "function drops() local n = cKT_Memory_QueryTotal(owner, k, {}) coroutine.yield() return n end\n"
                                     "function keeps() local t = {} cKT_Memory_QueryTotal(owner, k, t) coroutine.yield() return #t end\n");
    ASSERT_EQ(LUA_VM().RunFile(script.c_str()), BPC_ERR_OK);
    const auto start = [](const char* function) {
        cLuaProcess* process = LUA_ProcessFactory().Create(cID(KTCORE_TYPEID_Player, 7), cID(), cID());
        // EXPECT with an explicit return takes the place of ASSERT, because this lambda returns a
        // value.
        EXPECT_NE(process, nullptr);
        if (process == nullptr) return process;
        EXPECT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), function, ""), BPC_ERR_OK);
        // The process runs up to its yield, which the next line confirms. Only then is there a
        // suspended script for the save to write.
        cLuaProcess::Resume(process);
        EXPECT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
        return process;
    };
    // Each save uses the same path, so a failed one could overwrite the file of the save before
    // it.
    const auto save = [&] {
        std::vector<uint8_t> buffer(65536);
        cBPC_File file;
        return SS_System().Save(&file, folder.Path("game.sav").c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    };
    start("drops");
    ASSERT_EQ(save(), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    // The whole content of the good save is kept for the comparison at the end.
    const std::string kept = TestFolder::Read(folder.Path("game.sav"));
    ASSERT_FALSE(kept.empty());
    // The first process is still suspended and was saved without trouble, so the refusal that
    // follows comes from this one.
    start("keeps");
    EXPECT_NE(save(), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_SS_CORRUPT_SAVE);
    // The refused save must leave the earlier file as it was, byte for byte, and not a partly
    // written one in its place.
    EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), kept);
}

}  // namespace KT_UNITY_FILE
}  // namespace
