/** @file LS_Constants_test.cpp The constant tables as scripts see them after the start-up. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Script helpers for the rows. The count walks with pairs because the keys are strings, which the
// length operator does not count. An empty table passes all_numbers, so that check means something
// only beside a count.
const char* const kCount = R"(
function count(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end
function has_value(t, value) for _, v in pairs(t) do if v == value then return true end end return false end
function all_numbers(t) for k, v in pairs(t) do if type(k) ~= "string" or type(v) ~= "number" then return false end end return true end
)";

class LSConstants : public ls_test::LS_Session {
protected:
    // The constant tables exist only after Initialise. The helpers are loaded last as plain
    // globals, and a chunk that fails to load stops the test before its body runs.
    void SetUp() override {
        LS_Session::SetUp();
        Initialise();
        lua_State* L = State();
        ASSERT_EQ(luaL_dostring(L, kCount), 0);
    }
};

// The counts are exact, so adding or removing a constant means changing its number here. MATH and
// gFilter are expected to be empty and are left out of the second row, where they would pass
// without proving anything.
TEST_F(LSConstants, EachTableHoldsItsCountOfNumbers) {
    const LS_ScriptRow rows[] = {
        {"count(BASE), count(LSTRING), count(CORE), count(gID), count(COUNTRY_ENUM), count(UI), count(MATH), count(gFilter)",
         "22, 799, 171, 26, 5, 76, 0, 0"},
        {"all_numbers(BASE), all_numbers(LSTRING), all_numbers(CORE), all_numbers(gID), all_numbers(COUNTRY_ENUM), all_numbers(UI)",
         "true, true, true, true, true, true"},
    };
    RunTable(rows);
}

// Samples places where neighbouring numbers do not follow from the names: LSTRING.AF_11 is 11 but
// MCE_100 is 12, and USCL_3227 is 747 with USCN_3400 right after it at 748. The nil results matter
// as much as the numbers, since they pin keys that must stay absent, such as BPC_YEAR in CORE.
// Keys are matched letter for letter: SCORE_CONTEXT_FACILITIIES, with its doubled I, is the one
// that reads 4.
TEST_F(LSConstants, FieldsThatAreEasyToGetWrong) {
    const LS_ScriptRow rows[] = {
        {"LSTRING.UNKNOWN, LSTRING.AF_11, LSTRING.MCE_100, LSTRING.USCL_3227, LSTRING.USCN_3400, LSTRING.DUMMY",
         "0, 11, 12, 747, 748, 798"},
        {"LSTRING.USCN_3300, LSTRING.AF_0, LSTRING.SALARY_PA, LSTRING.GOAL_BONUS", "nil, nil, 776, 797"},
        {"BASE.BPC_YEAR, CORE.BPC_YEAR, BASE.UIFMT_DURATION, has_value(BASE, 5)", "525600, nil, 6, false"},
        {"CORE.BPC_WEEK, CORE.KT_TS_UNHAPPY_CONTRACT, CORE.KT_TS_TRANS_LIST_CONTRACT, CORE.KT_SQUAD_PLAYER_MAX",
         "10080, 4096, 8192, 40"},
        {"CORE.KT_ROLE_GK, CORE.KT_ROLE_MAX, CORE.PD_COMP_ROUND_9, CORE.PD_COMP_ROUND_POOL, CORE.TWS_LASTDAY",
         "5, 19, 13, 17, 6"},
        {"CORE.SCORE_CONTEXT_FACILITIIES, CORE.SCORE_CONTEXT_FACILITIES, CORE.KT_TACTIC_TYPE_GOALKEEPER, "
         "CORE.KT_MONEY_PLAYER_SACKING",
         "4, nil, 4, 7"},
        {"CORE.KT_ACCEPT_REJECT_CHAIRMAN_BUY_USER_PLAYER_NORMAL1, CORE.KT_ALERT_PLAYER_UNHAPPY_LEAGUE_PERFORMANCE1, "
         "CORE.KT_ALERT_CHAIRMAN_PRAISE_CUP_WIN_EXPECTED1",
         "3088, 13, 481"},
        {"COUNTRY_ENUM.ENG, COUNTRY_ENUM.FRA, COUNTRY_ENUM.GER, COUNTRY_ENUM.ITA, COUNTRY_ENUM.SCO", "29, 34, 36, 45, 76"},
        {"UI.UI_ARET_ERROR, UI.UI_ARET_EARLY_EXIT, UI.MESSAGE_ON_PRIME, UI.MESSAGE_ON_RBUTTON_RELEASED",
         "0, 4, 103, 310"},
        {"UI.MESSAGE_ON_USER_1, UI.MESSAGE_ON_USER_20, UI.MESSAGE_ON_LEFT_PRESSED, UI.MESSAGE_ON_END_RELEASED, "
         "UI.MESSAGE_ON_COMMIT, UI.MESSAGE_ON_REENTRY",
         "401, 420, 501, 536, 537, 538"},
        {"gID.type_RM_Texture, gID.type_CORE_PLAYER, gID.type_UILIB_MessFocusGroup", "3, 7003, 6035"},
    };
    RunTable(rows);
}

// Ties the numbers in gID to the C++ type constants, so that changing one side alone fails. The
// second half checks that none of the eight constant tables has its name in the permanents list.
TEST_F(LSConstants, TypeNumbersAreTheRegistrysAndNoTableIsAPermanent) {
    struct Field {
        const char* name;
        uint16_t type;
    };
    const Field fields[] = {
        {"type_CORE_CORE", KTCORE_TYPEID_Core},     {"type_CORE_CITY", KTCORE_TYPEID_City},
        {"type_CORE_COUNTRY", KTCORE_TYPEID_Country}, {"type_CORE_CLUB", KTCORE_TYPEID_Club},
        {"type_CORE_CHAIRMAN", KTCORE_TYPEID_Chairman}, {"type_CORE_USER", KTCORE_TYPEID_User},
        {"type_CORE_SCOUT", KTCORE_TYPEID_Scout},   {"type_CORE_COACH", KTCORE_TYPEID_Coach},
        {"type_CORE_PHYSIO", KTCORE_TYPEID_Physio}, {"type_CORE_PLAYER", KTCORE_TYPEID_Player},
        {"type_CORE_MANAGER", KTCORE_TYPEID_Manager}, {"type_CORE_FIXTURE", KTCORE_TYPEID_Fixture},
        {"type_CORE_TRAININGCENTRE", KTCORE_TYPEID_TrainingCentre},
        {"type_CORE_MEDICALCENTRE", KTCORE_TYPEID_MedicalCentre},
        {"type_CORE_STADIUM", KTCORE_TYPEID_Stadium}, {"type_CORE_LEAGUE", KTCORE_TYPEID_League},
        {"type_CORE_CUP", KTCORE_TYPEID_Cup},       {"type_CORE_PDQCompetition", KTCORE_TYPEID_PDQCompetition},
        {"type_UILIB_Global", UILIB_TYPEID_Global}, {"type_UILIB_MessFocus", UILIB_TYPEID_MessFocus},
        {"type_UILIB_MessFocusGroup", UILIB_TYPEID_MessFocusGroup},
        {"type_UILIB_MessImmediateChildren", UILIB_TYPEID_MessImmediateChildren},
        {"type_UILIB_MessAllChildren", UILIB_TYPEID_MessAllChildren},
        {"type_UILIB_MessParent", UILIB_TYPEID_MessParent}, {"type_UILIB_MessAllParents", UILIB_TYPEID_MessAllParents},
    };
    lua_State* L = State();
    // gID stays on the stack for the whole loop. Each round pushes one field and pops it again, so
    // index -1 is the table whenever the next field is fetched.
    lua_getglobal(L, "gID");
    for (const Field& f : fields) {
        lua_getfield(L, -1, f.name);
        // lua_tonumber reads a missing field as 0, so a type constant of 0 would match a name that
        // gID does not hold. Ruling out 0 first makes the comparison below prove that the field
        // exists.
        EXPECT_NE(f.type, 0) << f.name;
        EXPECT_EQ(lua_tonumber(L, -1), f.type) << f.name;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Compares every listed permanent with each table name. A failure prints both names.
    for (const std::string& name : Names()) {
        for (const char* table : {"BASE", "LSTRING", "CORE", "gID", "COUNTRY_ENUM", "UI", "MATH", "gFilter"})
            EXPECT_NE(name, table);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
