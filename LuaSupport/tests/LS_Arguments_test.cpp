/** @file LS_Arguments_test.cpp The bindings' number readers: rounding, leniency and ranges, as scripts meet them. */
#include <gtest/gtest.h>

#include "LS_Arguments.h"
#include "LS_ScriptTable.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Hands the reader's result back to the script, so a row can compare it as text. A refused
// argument raises inside the reader and the push is not reached.
int CheckInt(lua_State* L) {
    lua_pushnumber(L, LS_CheckInteger(L, 1));
    return 1;
}
int ToInt(lua_State* L) {
    lua_pushnumber(L, LS_ToInteger(L, 1));
    return 1;
}
int CheckTrunc(lua_State* L) {
    lua_pushnumber(L, LS_CheckTruncated(L, 1));
    return 1;
}
// Returns two values, which a row shows joined, as in "458948609, 7003": the whole ID and its type
// index.
int CheckID(lua_State* L) {
    const cID id = LS_CheckID(L, 1);
    lua_pushnumber(L, id.GetValue());
    lua_pushnumber(L, id.GetTypeIndex());
    return 2;
}

class LSArguments : public ls_test::LS_Session {
protected:
    // The base set-up comes first, because the registrations go into the state it provides. The
    // names given here are the ones the rows call and the error messages quote.
    void SetUp() override {
        LS_Session::SetUp();
        lua_register(State(), "check_int", CheckInt);
        lua_register(State(), "to_int", ToInt);
        lua_register(State(), "check_trunc", CheckTrunc);
        lua_register(State(), "check_id", CheckID);
    }
};

constexpr const char* kOutOfRange = "bad argument #1 to 'check_int' (number out of range)";

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range applies to the
// rounded value: 2147483647.4 rounds down and passes, while 2147483647.5 rounds to 2147483648 and
// is refused. Strings that Lua can convert count as numbers.
TEST_F(LSArguments, IntegersRoundHalvesToEvenAndRefuseWhatNoIntegerHolds) {
    const LS_ScriptRow rows[] = {
        {"check_int(2.5)", "2"},
        {"check_int(3.5)", "4"},
        {"check_int(-2.5)", "-2"},
        {"check_int(-3.5)", "-4"},
        {"check_int(2.4999)", "2"},
        {"check_int(\"6\")", "6"},
        {"check_int(\" 0x10 \")", "16"},
        {"check_int(0x7FFFFFFF)", "2147483647"},
        {"check_int(2147483647.4)", "2147483647"},
        // Lua 5.1 interns the constant -2^31 through a signed overflow of its own, so the value comes from a string.
        {"check_int(tonumber(\"-2147483648\"))", "-2147483648"},
        {"check_int(2147483647.5)", "", kOutOfRange},
        {"check_int(2147483648)", "", kOutOfRange},
        {"check_int(-2147483649)", "", kOutOfRange},
        {"check_int(0/0)", "", kOutOfRange},
        {"check_int(1e300)", "", kOutOfRange},
        {"check_int(-math.huge)", "", kOutOfRange},
        {"check_int({})", "", "bad argument #1 to 'check_int' (number expected, got table)"},
        {"check_int(\"six\")", "", "bad argument #1 to 'check_int' (number expected, got string)"},
        {"check_int()", "", "bad argument #1 to 'check_int' (number expected, got no value)"},
    };
    RunTable(rows);
}

TEST_F(LSArguments, LenientIntegersReadAnythingElseAsZero) {
    const LS_ScriptRow rows[] = {
        {"to_int(7.5)", "8"},
        {"to_int(\"6.5\")", "6"},
        {"to_int({})", "0"},
        {"to_int(nil)", "0"},
        {"to_int()", "0"},
        {"to_int(true)", "0"},
        {"to_int(\"six\")", "0"},
        {"to_int(0/0)", "", "bad argument #1 to 'to_int' (number out of range)"},
        {"to_int(1e300)", "", "bad argument #1 to 'to_int' (number out of range)"},
    };
    RunTable(rows);
}

// The fraction is dropped before the range is judged, so 2147483647.9 passes here though the
// rounding reader would refuse it. The same holds at the lower end for -2147483648.9.
TEST_F(LSArguments, TruncatedIntegersGoTowardZero) {
    const LS_ScriptRow rows[] = {
        {"check_trunc(2.7)", "2"},
        {"check_trunc(-2.7)", "-2"},
        {"check_trunc(2147483647.9)", "2147483647"},
        {"check_trunc(-2147483648.9)", "-2147483648"},
        {"check_trunc(2147483648)", "", "bad argument #1 to 'check_trunc' (number out of range)"},
        {"check_trunc(math.huge)", "", "bad argument #1 to 'check_trunc' (number out of range)"},
        {"check_trunc(nil)", "", "number expected, got nil"},
    };
    RunTable(rows);
}

// The range runs from -2^31 to 2^32 - 1, and a negative number stands for the same 32 bits: -1
// becomes 4294967295. The type index is the upper 16 bits, so 0x1B5B0001 gives 0x1B5B, which is
// 7003. Fractions round to even here too, taking 458948609.5 to 458948610.
TEST_F(LSArguments, IDsTakeAll32BitsEitherSigned) {
    const LS_ScriptRow rows[] = {
        {"check_id(4294967295)", "4294967295, 65535"},
        {"check_id(-1)", "4294967295, 65535"},
        {"check_id(tonumber(\"-2147483648\"))", "2147483648, 32768"},
        {"check_id(0x1B5B0001)", "458948609, 7003"},
        {"check_id(458948609.5)", "458948610, 7003"},
        {"check_id(4294967296)", "", "bad argument #1 to 'check_id' (number out of range)"},
        {"check_id(-2147483649)", "", "bad argument #1 to 'check_id' (number out of range)"},
        {"check_id(0/0)", "", "bad argument #1 to 'check_id' (number out of range)"},
        {"check_id(\"x\")", "", "number expected, got string"},
    };
    RunTable(rows);
}

}  // namespace KT_UNITY_FILE
}  // namespace
