/** @file cLS_Filter_test.cpp The scripts' searches: the request filled step by step, run into tables, reset, and its references released. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cFS_Criteria.h"
#include "cFS_Form.h"
#include "cFS_System.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

std::string Id(uint16_t type, uint16_t index) { return std::to_string(cID(type, index).GetValue()); }

// Players 1 to 4 of experience 50, 80, 81 and 900; `P` in the scripts is the bare player type's ID, `T` its number.
class LSFilter : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        ASSERT_EQ(cFS_System::Initialise(), BPC_ERR_OK);
        ASSERT_EQ(cKT_TypeInfo::Register_Filter_Fields(), BPC_ERR_OK);
        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        const std::pair<uint16_t, float> players[] = {{1, 50.0f}, {2, 80.0f}, {3, 81.0f}, {4, 900.0f}};
        for (const auto& [index, experience] : players) {
            ASSERT_EQ(core->players.Create_Item(index), index);
            core->players.Item_At(index)->Set_ID(cID(KTCORE_TYPEID_Player, index));
            core->players.Item_At(index)->Set_Experience(experience);
        }
        cFS_System::GetGlobalForm().Reset();
        Initialise();
        Set("P", cID(KTCORE_TYPEID_Player, 0).GetValue());
        Set("T", KTCORE_TYPEID_Player);
        for (uint16_t index = 1; index <= 4; ++index)
            Set(("p" + std::to_string(index)).c_str(), cID(KTCORE_TYPEID_Player, index).GetValue());
    }
    void TearDown() override {
        cFS_System::GetGlobalForm().Reset();
        cFS_System::ClearFields();
        core.reset();
        LS_Session::TearDown();
    }
    static void Set(const char* name, double value) {
        lua_pushnumber(State(), value);
        lua_setglobal(State(), name);
    }
    static cFS_Form& Form() { return cFS_System::GetGlobalForm(); }
    // The entries of the Lua registry, as a leak of references would grow them.
    static int RegistrySize() {
        lua_State* L = State();
        int count = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
            lua_pop(L, 1);
            ++count;
        }
        return count;
    }
    std::unique_ptr<cKT_Core> core;
};

TEST_F(LSFilter, ASearchCollectsThePlayersThatPassAndResetsTheRequest) {
    const std::string p3 = Id(KTCORE_TYPEID_Player, 3), p4 = Id(KTCORE_TYPEID_Player, 4);
    const std::string first = "2, " + p3 + ", " + p4, found = "3, " + p3 + ", " + p4 + ", 9";
    const LS_ScriptRow rows[] = {
        {.call = "FS_Filter_What(T)"},
        {.call = "FS_Filter_From(P)"},
        {.call = "FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"greater\", 80)"},
        {.call = "(function() gT = {7, 7, 7, 7} return FS_Filter_To(gT) end)()"},
        // The To table was emptied when it was registered; the old entries are gone.
        {.call = "#gT, gT[1]", .results = "0, nil"},
        {.call = "(function() FS_Filter_Execute() return #gT, gT[1], gT[2] end)()",
         .results = first.c_str()},
        // A table passed to the run: five entries, three results, entries 4 and 5 kept.
        {.call = "(function() FS_Filter_What(T) FS_Filter_From(P) FS_Filter_To({}) end)()"},
        {.call = "FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"RANGE\", 60, 1000)"},
        {.call = "(function() local t = {9, 9, 9, 9, 9} FS_Filter_Execute(t) return t[4] == 9 and 3 or 0, t[2], t[3], t[5] end)()",
         .results = found.c_str()},
    };
    RunTable(rows);
    EXPECT_EQ(Form().GetWhat(), 0);
    EXPECT_EQ(Form().GetLuaTo(), -1);
    EXPECT_EQ(Form().GetCriteriaCount(), 0);
    EXPECT_EQ(Form().GetFromID(), cID());
}

TEST_F(LSFilter, FromListsKeepOnlyIDsWithBothHalves) {
    const std::string p1 = Id(KTCORE_TYPEID_Player, 1), p4 = Id(KTCORE_TYPEID_Player, 4);
    const std::string list = "FS_Filter_From({" + p1 + ", 0, \"" + p4 + "\", \"c\", 5, true, {}, 0/0})";
    const LS_ScriptRow rows[] = {
        {.call = "FS_Filter_From()", .raises = "number expected"},
        {.call = "FS_Filter_From(\"cKT_User_Sack\")", .raises = "number expected"},
        {.call = "FS_Filter_From(P)"},
        {.call = list.c_str()},
    };
    RunTable(rows);
    ASSERT_EQ(Form().GetFromList().GetCount(), 2);
    EXPECT_EQ(Form().GetFromList().GetAt(0), cID(KTCORE_TYPEID_Player, 1));
    EXPECT_EQ(Form().GetFromList().GetAt(1), cID(KTCORE_TYPEID_Player, 4));
    EXPECT_EQ(Form().GetFromID(), cID());

    // The list is searched instead of the From ID; only its players that pass come back.
    const std::string found = "1, " + p4;
    const LS_ScriptRow search[] = {
        {.call = "(function() FS_Filter_What(T) FS_Filter_To({}) end)()"},
        {.call = "FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"GREATER\", 60)"},
        {.call = "(function() local t = {} FS_Filter_Execute(t) return #t, t[1] end)()", .results = found.c_str()},
    };
    RunTable(search);
}

// Each row adds at most one criterion to a fresh request: its operator and values as the form keeps them.
TEST_F(LSFilter, CriteriaTakeTheirKindFromTheValues) {
    struct Case {
        const char* call;
        int32_t count;
        int32_t op = 0;
        double value = 0.0, value2 = 0.0;
        int32_t error = BPC_ERR_OK;
        const char* prints = nullptr;
    };
    const Case cases[] = {
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"range\", 10, 20)", 1, FS_OP_RANGE, 10.0, 20.0},
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"range\", 10, 20, 30)", 1, FS_OP_RANGE, 10.0, 0.0},
        // A numeric string is a number: a string criterion would have lost it on a number field.
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"EQUAL\", \"12\")", 1, FS_OP_EQUAL, 12.0},
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"Not_Equal\", 3)", 1, FS_OP_NOT_EQUAL, 3.0},
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"between\", 1)", 0, 0, 0.0, 0.0, BPC_ERR_LUA_SYNTAX, "row at line 1"},
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"LESS\")", 0},
        {"FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"LESS\", {})", 0},
        {"FS_Filter_Criteria(\"PLAYER_ISBOT\", \"TRUE\", {})", 1, FS_OP_TRUE},
        {"FS_Filter_Criteria(\"PLAYER_ISBOT\", \"EQUAL\", true, 1)", 0, 0, 0.0, 0.0, BPC_ERR_LUA_SYNTAX, "row at line 1"},
        {"FS_Filter_Criteria(\"PLAYER_ISBOT\", \"EQUAL\", true, false)", 1, FS_OP_EQUAL},
        {"FS_Filter_Criteria(\"NO_SUCH_FIELD\", \"EQUAL\", 1)", 0, 0, 0.0, 0.0, BPC_ERR_FILTER_NO_CRITERIA},
        {"FS_Filter_Criteria(\"PERSON_FULLNAME\", \"contains\", \"Lee\")", 1, FS_OP_CONTAINS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Form().Reset();
        const LS_ScriptRow row[] = {{.call = c.call, .prints = c.prints, .error = c.error}};
        RunTable(row);
        ASSERT_EQ(Form().GetCriteriaCount(), c.count);
        if (c.count == 0) continue;
        const cFS_Criteria* made = Form().GetCriteria(0);
        EXPECT_EQ(made->GetOperator(), c.op);
        double value = 0.0, value2 = 0.0;
        made->GetValue_Znumber(value);
        made->GetValue2_Znumber(value2);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(value2, c.value2);
    }
    // TRUE on a flag is true, true; the boolean pair is kept as given.
    Form().Reset();
    const LS_ScriptRow flags[] = {{.call = "FS_Filter_Criteria(\"PLAYER_ISBOT\", \"EQUAL\", true, false)"}};
    RunTable(flags);
    bool value = false, value2 = true;
    Form().GetCriteria(0)->GetValue_Bool(value);
    Form().GetCriteria(0)->GetValue2_Bool(value2);
    EXPECT_TRUE(value);
    EXPECT_FALSE(value2);
}

// A run without a result table is the script's slip: the game goes on and the request stays as it was.
TEST_F(LSFilter, RunsWithoutResultTableAreRefusedAndKeepTheRequest) {
    const LS_ScriptRow rows[] = {
        {.call = "(function() FS_Filter_What(T) FS_Filter_From(P) end)()"},
        {.call = "FS_Filter_Execute()", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "FS_Filter_Execute(3)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "FS_Filter_To(3)", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "FS_Filter_To()", .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
    EXPECT_EQ(Form().GetWhat(), static_cast<int32_t>(KTCORE_TYPEID_Player));
    EXPECT_EQ(Form().GetFromID(), cID(KTCORE_TYPEID_Player, 0));
}

// A run without a type or a registered To table is a slip too, but it spends the request: the table is untouched
// and the next search starts clean, its To table released.
TEST_F(LSFilter, RunsWithoutTypeOrToTableAreRefusedAndResetTheRequest) {
    const LS_ScriptRow no_to[] = {
        {.call = "(function() FS_Filter_What(T) FS_Filter_From(P) end)()"},
        {.call = "(function() local t = {5} FS_Filter_Execute(t) return #t, t[1] end)()", .results = "1, 5",
         .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(no_to);
    EXPECT_EQ(Form().GetWhat(), 0);
    EXPECT_EQ(Form().GetFromID(), cID());
    EXPECT_EQ(Form().GetCriteriaCount(), 0);

    const LS_ScriptRow untyped[] = {
        {.call = "(function() gT = {} FS_Filter_To(gT) FS_Filter_From(P) FS_Filter_Criteria(\"CHARACTER_EXPERIENCE\", \"GREATER\", 100) end)()"},
        {.call = "(function() gT[1] = 4 FS_Filter_Execute() return #gT end)()", .results = "1", .prints = "row at line 1",
         .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(untyped);
    // The To table's reference went with the request.
    EXPECT_EQ(Form().GetLuaTo(), -1);
    EXPECT_EQ(Form().GetCriteriaCount(), 0);
    const int settled = RegistrySize();
    const LS_ScriptRow again[] = {
        // The spent request has no To table left: only a whole new request runs.
        {.call = "(function() FS_Filter_What(T) FS_Filter_Execute() return #gT end)()", .results = "1",
         .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "(function() FS_Filter_What(T) FS_Filter_From(P) FS_Filter_To(gT) FS_Filter_Execute() return #gT end)()",
         .results = "4"},
    };
    RunTable(again);
    EXPECT_EQ(Form().GetLuaTo(), -1);
    EXPECT_EQ(RegistrySize(), settled);
}

TEST_F(LSFilter, ReferencesAreReleasedWhenReplacedAndAfterEachRun) {
    const LS_ScriptRow once[] = {
        {.call = "(function() FS_Filter_What(T) FS_Filter_From(P) FS_Filter_To({}) FS_Filter_To({}) FS_Filter_Execute() end)()"},
    };
    RunTable(once);
    const int settled = RegistrySize();
    const LS_ScriptRow many[] = {
        {.call = "(function() for i = 1, 1000 do FS_Filter_What(T) FS_Filter_From(P) FS_Filter_To({}) "
                 "FS_Filter_To({}) FS_Filter_Execute() end end)()"},
    };
    RunTable(many);
    EXPECT_EQ(RegistrySize(), settled);
    EXPECT_EQ(Form().GetLuaTo(), -1);
}

// A request's To table from an earlier Lua state is not this state's to release.
TEST_F(LSFilter, ANewStateForgetsTheOldStatesToTable) {
    const LS_ScriptRow rows[] = {{.call = "FS_Filter_To({})"}};
    RunTable(rows);
    ASSERT_NE(Form().GetLuaTo(), -1);
    LUA_VM().Reset();
    StartVM();
    Initialise();
    EXPECT_EQ(Form().GetLuaTo(), -1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
