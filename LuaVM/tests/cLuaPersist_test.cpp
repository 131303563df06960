/** @file cLuaPersist_test.cpp Script-state images: round trips, refusals, script references and corrupt images. */
#include "cLuaPersist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "cLuaPersist_internal.h"
#include "lauxlib.h"
#include "lfunc.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lua.h"
#include "lualib.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Scripts the tests save state of; the restoring side compiles them again from the same folder.
const char* const kGameScript = R"(
function make_counter()
    local n = 0
    return function() n = n + 1; return n end, function() return n end
end

function inner(x)
    local y = x * 2
    local got = coroutine.yield("inner", y)
    return got + y
end

function walk(t)
    local sum = 0
    for k, v in pairs(t) do
        sum = sum + v * coroutine.yield("pairs", k)
    end
    for i, v in ipairs({10, 20, 30}) do
        sum = sum + v * coroutine.yield("ipairs", i)
    end
    return sum
end

function tail_yield(x) return coroutine.yield("tail", x) end

function va(...)
    local n = select("#", ...)
    local got = coroutine.yield("va", n)
    return got, ...
end

function body(a)
    local r = inner(a)
    r = r + tail_yield(r)
    local got, x, y = va(7, 8)
    r = r + got + x + y
    local list = {r, coroutine.yield("list", r), 3}
    r = r + list[2] * list[3]
    local keys = {}
    for i = 1, 12 do keys["k" .. i] = i end
    local r2 = walk(keys)
    local s = 0
    for i = 1, 3 do s = s + i * coroutine.yield("for", i) end
    return r + r2 + s
end

function watcher(shared)
    local n = 1
    shared.get = function() return n end
    while true do n = n + coroutine.yield(n) end
end

Counter = {}

function report() print(tostring(Status)) end

function refuse(t) return setmetatable(t, {__persist = false}) end

function rebuilder(x) return function() return x end end
)";

// The place in this list gives a permanent its number, so saving and restoring must use the same
// list in the same order: _G is 1, loadstring 19. A dotted name is a field of a global table.
// Counter is listed so that a restored counter gets the restoring state's own Counter as its
// metatable, not a copy.
const char* const kNames[] = {"_G",       "coroutine", "coroutine.yield", "pairs", "ipairs", "next",
                              "print",    "string",    "table",           "math",  "type",   "setmetatable",
                              "tostring", "native",    "native.value",    "native.new_counter", "Counter", "pcall", "loadstring"};

// The userdata holds one lua_Number and nothing else. Its metatable is whatever the global Counter
// is at the time of the call, so the game script must have run first.
int NewCounter(lua_State* L) {
    auto* value = static_cast<lua_Number*>(lua_newuserdata(L, sizeof(lua_Number)));
    *value = luaL_checknumber(L, 1);
    lua_getglobal(L, "Counter");
    lua_setmetatable(L, -2);
    return 1;
}

// Returns the stored number only for a userdata of exactly sizeof(lua_Number) bytes. The zero-byte
// userdata that newproxy makes, for example, ends in an argument error instead of a read past its
// block.
int CounterValue(lua_State* L) {
    // A userdata restored from an image may hold any bytes, and a damaged image may call this with anything.
    if (lua_type(L, 1) != LUA_TUSERDATA || lua_objlen(L, 1) != sizeof(lua_Number)) return luaL_argerror(L, 1, "counter");
    lua_pushnumber(L, *static_cast<lua_Number*>(lua_touserdata(L, 1)));
    return 1;
}

// Images begin with these five bytes. Tests that build an image by hand put them in front, and
// tests that splice one image into another cut them off with substr(5).
std::string LuaPersistMagicForTests() { return std::string("KTLS\x01", 5); }

// The usual path through a test is NewState, Save of an expression, a second NewState and Load
// into its global R, which Holds and Text then look at. The two states share no Lua object, only
// the image and the script folder, so whatever R holds came from the image, from the permanents or
// from scripts compiled anew.
class cLuaPersistTest : public ::testing::Test {
protected:
    TestFolder folder;

    // NewState runs game.lua from disk, so the script must be written before a test makes its
    // first state.
    void SetUp() override { Script("game.lua", kGameScript); }
    // States stay open until here, even those a test has replaced by a newer one, so a lua_State
    // pointer kept by a test stays valid to the test's end.
    void TearDown() override {
        for (lua_State* L : states) lua_close(L);
    }

    // The script root is a subfolder, which leaves room beside it for files that lie outside the
    // root but inside the test's own folder.
    std::string Root() const { return folder.Path("scripts"); }
    std::string Script(const std::string& name, const std::string& text) { return folder.Write("scripts/" + name, text); }

    // A state as the game has it: libraries, natives, the game script run.
    lua_State* NewState() {
        lua_State* L = luaL_newstate();
        // Recorded before anything else is done with it, so that TearDown closes the state even if
        // a later step here fails.
        states.push_back(L);
        luaL_openlibs(L);
        luaopen_persist(L);
        lua_pop(L, 1);
        // persist.persist and persist.unpersist take no folder when called from Lua, unlike the
        // C++ calls, which are given Root() each time.
        cLuaPersist::SetScriptRoot(L, Root());
        // PushPermanents looks up native.value and native.new_counter in the states it is given,
        // so the table must exist before the first Save or Load.
        lua_newtable(L);
        lua_pushcfunction(L, CounterValue);
        lua_setfield(L, -2, "value");
        lua_pushcfunction(L, NewCounter);
        lua_setfield(L, -2, "new_counter");
        lua_setglobal(L, "native");
        EXPECT_EQ(0, luaL_dofile(L, (Root() + "/game.lua").c_str())) << lua_tostring(L, -1);
        return L;
    }

    // Permanents of the names above, then the `pairs` and `ipairs` iterators; object -> number when saving.
    static void PushPermanents(lua_State* L, bool saving) {
        lua_newtable(L);
        // An absolute index, since add pushes two values before it stores them and a negative
        // index would then point elsewhere.
        const int table = lua_gettop(L);
        int number = 1;
        // Takes an absolute index for the value: when restoring, the number is pushed first, and
        // -1 would then mean that number. For _G the result is table[_G] = 1 when saving and
        // table[1] = _G when restoring.
        auto add = [&](int value) {
            if (saving) {
                lua_pushvalue(L, value);
                lua_pushnumber(L, number);
            } else {
                lua_pushnumber(L, number);
                lua_pushvalue(L, value);
            }
            lua_rawset(L, table);
            ++number;
        };
        for (const char* name : kNames) {
            const std::string text = name;
            // For "coroutine.yield" the dot is at 9, so the global is substr(0, 9) and the field
            // substr(10). Without a dot, find gives npos and substr(0, npos) is the whole name.
            const size_t dot = text.find('.');
            lua_getglobal(L, text.substr(0, dot).c_str());
            if (dot != std::string::npos) lua_getfield(L, -1, text.substr(dot + 1).c_str());
            add(lua_gettop(L));
            // A dotted name has left its table under the field, so two values go instead of one.
            lua_pop(L, dot != std::string::npos ? 2 : 1);
        }
        // Calling pairs or ipairs on an empty table gives the iterator as the first result. A
        // suspended loop keeps it on the coroutine's stack, and it is a C function, which can be
        // saved only as a permanent. The global next is a different function object from the one
        // pairs returns, so listing next is not enough. These two get the numbers 20 and 21.
        for (const char* iterator : {"pairs", "ipairs"}) {
            lua_getglobal(L, iterator);
            lua_newtable(L);
            lua_call(L, 1, 1);
            add(lua_gettop(L));
            lua_pop(L, 1);
        }
    }

    // Image of the global expression `expr`.
    std::string Save(lua_State* L, const std::string& expr, std::string* error = nullptr) {
        // The permanents go on first and the value second, which makes them -2 and -1 in the call
        // to Persist.
        PushPermanents(L, true);
        EXPECT_EQ(0, luaL_dostring(L, ("return " + expr).c_str())) << lua_tostring(L, -1);
        const int top = lua_gettop(L);
        std::string image, why;
        const bool ok = cLuaPersist::Persist(L, -2, -1, Root(), image, why);
        // Persist must leave the stack as it found it, whether it succeeds or refuses.
        EXPECT_EQ(top, lua_gettop(L));
        lua_pop(L, 2);
        // A caller that passes error expects a refusal and checks the text itself; without it, a
        // refusal fails the test at once.
        if (error != nullptr) {
            *error = why;
        } else {
            EXPECT_TRUE(ok) << why;
        }
        return image;
    }

    // Restores into global R; false with the message otherwise.
    bool Load(lua_State* L, const std::string& image, std::string& error) {
        PushPermanents(L, false);
        const int top = lua_gettop(L);
        const bool ok = cLuaPersist::Unpersist(L, -1, image.data(), image.size(), Root(), error);
        // Unpersist pushes one value when it succeeds and none when it fails, so the permanents
        // are back on top after the setglobal below in the one case and at once in the other. A
        // failed load leaves the R of an earlier load as it was.
        EXPECT_EQ(top + (ok ? 1 : 0), lua_gettop(L));
        if (ok) lua_setglobal(L, "R");
        lua_pop(L, 1);
        return ok;
    }

    // ASSERT_TRUE needs a function that returns void and leaves only this helper. After a failure
    // the calling test goes on, and its next checks see no restored R.
    void LoadOk(lua_State* L, const std::string& image) {
        std::string error;
        ASSERT_TRUE(Load(L, image, error)) << error;
    }

    // A condition that raises a Lua error counts as false and adds a failure with the Lua message,
    // so that a missing field in R is told apart from a wrong value.
    static bool Holds(lua_State* L, const std::string& condition) {
        if (luaL_dostring(L, ("return " + condition).c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
            return false;
        }
        const bool result = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return result;
    }

    // Errors come back as text beginning with "error: ", so they show up in a comparison or a
    // failure message without stopping the test.
    static std::string Text(lua_State* L, const std::string& expr) {
        if (luaL_dostring(L, ("return tostring(" + expr + ")").c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    // Owned here: tests hold plain pointers and must not close a state they got from NewState.
    std::vector<lua_State*> states;
};

TEST_F(cLuaPersistTest, PlainValuesAndCyclicTablesRoundTrip) {
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, R"(
        local shared = {1, 2, 3}
        local mt = {__index = {fallback = "yes"}}
        V = setmetatable({t = true, f = false, n = 0.1, big = 1e308, inf = math.huge,
                          s = "a\0b", shared1 = shared, shared2 = shared, [2.5] = "x", [true] = "b"}, mt)
        V.self = V
        V.nan = 0/0
        V.neg = -tonumber("0")  -- a literal -0 would share its constant with 0
    )"));
    const std::string image = Save(a, "V");
    lua_State* b = NewState();
    LoadOk(b, image);
    EXPECT_TRUE(Holds(b, "R.self == R and R.shared1 == R.shared2 and R.shared1[3] == 3"));
    // 0 and -0 compare equal, so the sign of R.neg is read from 1/R.neg, which is -math.huge only
    // for -0.
    EXPECT_TRUE(Holds(b, "R.t == true and R.f == false and R.n == 0.1 and 1/R.neg == -math.huge and R.big == 1e308"));
    EXPECT_TRUE(Holds(b, "R.inf == math.huge and R.nan ~= R.nan")) << Text(b, "R.inf") << Text(b, "R.nan");
    // The string has a zero byte in the middle. Saving it as a C string would give back "s" values
    // of length 1, so the length is checked as well.
    EXPECT_TRUE(Holds(b, "R.s == \"a\\0b\" and #R.s == 3"));
    EXPECT_TRUE(Holds(b, "R[2.5] == 'x' and R[true] == 'b' and R.fallback == 'yes'"));
}

TEST_F(cLuaPersistTest, ClosuresSharingAnUpvalueStayShared) {
    lua_State* a = NewState();
    // make_counter has returned, so its n now lives in a closed upvalue that both closures refer
    // to. After two calls of inc it is 2.
    ASSERT_EQ(0, luaL_dostring(a, "local inc, get = make_counter(); inc(); inc(); F = {inc = inc, get = get}"));
    const std::string image = Save(a, "F");
    lua_State* b = NewState();
    LoadOk(b, image);
    // The middle call is the one that matters: if each closure had been given its own copy of n,
    // inc would return 3 but the last get would still return 2.
    EXPECT_TRUE(Holds(b, "R.get() == 2 and R.inc() == 3 and R.get() == 3"));
}

TEST_F(cLuaPersistTest, SuspendedCoroutineResumesToTheSameResult) {
    // This state runs the coroutine from start to end without a save. The other one is saved after
    // each stop and goes on in a new state, and both must report the same lines.
    lua_State* reference = NewState();
    ASSERT_EQ(0, luaL_dostring(reference, "CO = coroutine.create(body)"));
    std::vector<std::string> expected;
    std::vector<std::string> got;
    lua_State* L = NewState();
    ASSERT_EQ(0, luaL_dostring(L, "CO = coroutine.create(body)"));
    // The next argument is made from the value just yielded, so one wrong value spoils the lines
    // after it. From ARG = 5, inner yields 10 and ARG becomes 11; r is then 11 + 10 = 21, which
    // tail_yield yields, and ARG becomes 22. A key such as "k7" counts by its length, which gives
    // 3.
    const char* step = R"(
        local ok, what, x = coroutine.resume(CO, ARG)
        assert(ok, what)
        if coroutine.status(CO) == "dead" then return "result " .. tostring(what) end
        ARG = (type(x) == "number" and x or #tostring(x)) + 1
        return what .. " " .. tostring(x)
    )";
    for (lua_State* s : {reference, L}) ASSERT_EQ(0, luaL_dostring(s, "ARG = 5"));
    // The body stops 22 times: four single yields, 12 keys in pairs, 3 in ipairs and 3 in the for
    // loop. The 23rd resume returns the result, so 40 leaves room and still ends a coroutine that
    // goes wrong.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(0, luaL_dostring(reference, step)) << lua_tostring(reference, -1);
        expected.push_back(lua_tostring(reference, -1));
        lua_pop(reference, 1);
        ASSERT_EQ(0, luaL_dostring(L, step)) << lua_tostring(L, -1);
        got.push_back(lua_tostring(L, -1));
        lua_pop(L, 1);
        if (expected.back().rfind("result", 0) == 0) break;
        // ARG is saved along with the coroutine, because the new state knows nothing of the steps
        // before it.
        const std::string image = Save(L, "{co = CO, arg = ARG}");
        lua_State* next = NewState();
        LoadOk(next, image);
        ASSERT_EQ(0, luaL_dostring(next, "CO = R.co; ARG = R.arg"));
        L = next;
    }
    EXPECT_EQ(expected, got);
    // The joined text starts "inner 10|tail 21|va 2|list 61|", so a stop is searched for with the
    // bar in front of it, and a closing bar pins the number: "|ipairs 3|" shows that the loop
    // reached its last element.
    std::string all;
    for (const std::string& line : expected) all += line + "|";
    // Stops after a tail call, in a vararg function, inside a table constructor, and in pairs, ipairs and for.
    for (const char* stop : {"|tail ", "|va 2|", "|list ", "|pairs k", "|ipairs 3|", "|for 3|"}) {
        EXPECT_NE(std::string::npos, all.find(stop)) << stop << " in " << all;
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(0u, expected.back().rfind("result", 0));
}

// A `pairs` loop suspended across a save goes on over the keys it has not seen only when `next` walks the
// restored table in the saved order.
TEST_F(cLuaPersistTest, TablesKeepTheirIterationOrder) {
    // Builds 40 tables of growing size with mixed string and number keys and removes every third
    // key during a traversal. DEL keeps the last removed key of a table, and orders walks each
    // table twice, from the start and from that key. A table with fewer than three keys has no
    // entry in DEL, so its second walk also starts from the beginning.
    const char* build = R"(
        math.randomseed(7)
        T, DEL = {}, {}
        for n = 1, 40 do
            local t, keys = {}, {}
            for i = 1, n do keys[i] = (i % 3 == 0) and i * 7.5 or ("key" .. math.random(1000)) end
            for i = n, 2, -1 do local j = math.random(i); keys[i], keys[j] = keys[j], keys[i] end
            for i = 1, n do t[keys[i]] = i end
            for i = 1, n % 5 do t[i] = i end
            -- Keys removed during a traversal stay in place, and the traversal may go on from them.
            local seen = 0
            for k in pairs(t) do
                seen = seen + 1
                if seen % 3 == 0 then t[k] = nil; DEL[n] = k end
            end
            T[n] = t
        end
        function order(t, from)
            local s, k = {}, from
            repeat k = next(t, k); s[#s + 1] = tostring(k) until k == nil
            return table.concat(s, " ")
        end
        function orders()
            local s = {}
            for n = 1, 40 do s[n] = order(T[n]) .. " / " .. order(T[n], DEL[n]) end
            return table.concat(s, "\n")
        end
    )";
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, build)) << lua_tostring(a, -1);
    const std::string expected = Text(a, "orders()");
    const std::string image = Save(a, "{t = T, del = DEL}");
    lua_State* b = NewState();
    // Run here only to define order and orders; the tables it builds are replaced by the restored
    // ones below.
    ASSERT_EQ(0, luaL_dostring(b, build));
    LoadOk(b, image);
    ASSERT_EQ(0, luaL_dostring(b, "T, DEL = R.t, R.del"));
    EXPECT_EQ(expected, Text(b, "orders()"));
}

TEST_F(cLuaPersistTest, CoroutineNotYetStartedKeepsItsArguments) {
    lua_State* a = NewState();
    // No resume has happened yet, so the coroutine has no suspended call frames, just the function
    // waiting on its stack.
    ASSERT_EQ(0, luaL_dostring(a, "FRESH = coroutine.create(inner)"));
    const std::string image = Save(a, "FRESH");
    lua_State* b = NewState();
    LoadOk(b, image);
    EXPECT_TRUE(Holds(b, "coroutine.status(R) == 'suspended'"));
    // The argument 3 gives y = 6 and resume returns true, "inner", 6, so the third value is
    // checked. The next resume passes 1, and inner returns 1 + 6 = 7.
    EXPECT_TRUE(Holds(b, "select(3, coroutine.resume(R, 3)) == 6"));
    EXPECT_TRUE(Holds(b, "select(2, coroutine.resume(R, 1)) == 7"));
}

TEST_F(cLuaPersistTest, OpenUpvalueStaysSharedWithItsCoroutine) {
    lua_State* a = NewState();
    // watcher stops first with n = 1, and the second resume adds 4, so n is 5. The loop is still
    // running, so n lives on the coroutine's stack and S.get reads it there through an open
    // upvalue.
    ASSERT_EQ(0, luaL_dostring(a, "S = {}; CO = coroutine.create(watcher); assert(coroutine.resume(CO, S)); "
                                  "assert(coroutine.resume(CO, 4))"));
    const std::string image = Save(a, "{get = S.get, co = CO}");
    lua_State* b = NewState();
    LoadOk(b, image);
    EXPECT_TRUE(Holds(b, "R.get() == 5"));
    // The resume adds 10 to the local in the restored coroutine. get returns 15 only if its
    // upvalue was tied again to that stack slot; with a copy it would still return 5.
    EXPECT_TRUE(Holds(b, "select(2, coroutine.resume(R.co, 10)) == 15 and R.get() == 15"));
}

TEST_F(cLuaPersistTest, PermanentsComeBackAsTheSameObjects) {
    lua_State* a = NewState();
    const std::string image = Save(a, "{print, native.new_counter, coroutine.yield, _G, string}");
    lua_State* b = NewState();
    LoadOk(b, image);
    // The right-hand sides are the restoring state's own functions, so this checks identity with
    // them, not merely that some function came back.
    EXPECT_TRUE(Holds(b, "R[1] == print and R[2] == native.new_counter and R[3] == coroutine.yield"));
    EXPECT_TRUE(Holds(b, "R[4] == _G and R[5] == string"));
}

TEST_F(cLuaPersistTest, UserdataIsCopiedWithItsMetatable) {
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, "U = native.new_counter(42); P = newproxy(false)"));
    const std::string image = Save(a, "{u = U, again = U, p = P}");
    lua_State* b = NewState();
    LoadOk(b, image);
    // Two references to one userdata must come back as one object, and the metatable must be this
    // state's Counter, which is a permanent.
    EXPECT_TRUE(Holds(b, "native.value(R.u) == 42 and R.again == R.u and getmetatable(R.u) == Counter"));
    EXPECT_TRUE(Holds(b, "type(R.p) == 'userdata'"));
}

TEST_F(cLuaPersistTest, RefusalsNameWhatCannotBeSaved) {
    // A row runs setup in a fresh state, saves expr and expects message somewhere in the refusal.
    // The image must come back empty, so a caller cannot take half an image for a whole one.
    struct sCase {
        const char* setup;
        const char* expr;
        const char* message;
    } cases[] = {
        {"F = loadstring('return 1')", "{f = F}", "did not come from a script file"},
        {"", "{c = collectgarbage}", "C function can be saved only as a permanent"},
        {"", "{r = refuse({})}", "refuses to be saved"},
        {"CO = coroutine.create(function() error('x') end); coroutine.resume(CO)", "CO", "failed"},
        {"W = coroutine.wrap(inner)", "W", "C function"},
        {"CO = coroutine.create(function() return coroutine.running() end)", "{co = CO}", ""},
    };
    for (const auto& c : cases) {
        if (c.message[0] == '\0') continue;
        lua_State* a = NewState();
        ASSERT_EQ(0, luaL_dostring(a, c.setup)) << c.setup;
        std::string error;
        const std::string image = Save(a, c.expr, &error);
        EXPECT_TRUE(image.empty()) << c.expr;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.expr << ": " << error;
    }
    // The path names where the value sits.
    lua_State* a = NewState();
    std::string error;
    Save(a, "{outer = {c = collectgarbage}}", &error);
    // For the nested table the path is ".outer.c", which leads from the saved value down to the
    // refused one.
    EXPECT_NE(std::string::npos, error.find(".outer.c")) << error;
}

TEST_F(cLuaPersistTest, CoroutinesThatCannotBeResumedLaterAreRefused) {
    lua_State* a = NewState();
    // The save has to start from Lua here, since the coroutines in question must be active while
    // it runs. SELF is a coroutine that saves itself. In the second part outer resumes inner, and
    // inner saves outer, which is neither suspended nor finished at that moment. try turns the
    // raised error into a string that is handed out through the yield and the return.
    ASSERT_EQ(0, luaL_dostring(a, R"(
        local perms = {[coroutine.yield] = 1}
        local function try(v) local ok, err = pcall(persist.persist, perms, v) return ok and "saved" or err end
        SELF = coroutine.wrap(function() return try(coroutine.running()) end)()
        local outer
        outer = coroutine.create(function()
            local inner = coroutine.create(function() coroutine.yield(try(outer)) end)
            return select(2, coroutine.resume(inner))
        end)
        OUTER = select(2, coroutine.resume(outer))
    )")) << lua_tostring(a, -1);
    EXPECT_NE(std::string::npos, Text(a, "SELF").find("cannot save itself")) << Text(a, "SELF");
    EXPECT_NE(std::string::npos, Text(a, "OUTER").find("a running coroutine cannot be saved")) << Text(a, "OUTER");
}

// An image that could choose a function to run at restore, with its upvalues and environment, could run anything
// the state holds (a helper printing tostring(Status) with print = pcall, tostring = loadstring runs Status).
TEST_F(cLuaPersistTest, NoFunctionRunsWhileAnImageIsRead) {
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, "O = setmetatable({}, {__persist = function() return report end})"));
    std::string error;
    EXPECT_TRUE(Save(a, "{o = O}", &error).empty());
    EXPECT_NE(std::string::npos, error.find("has a __persist function")) << error;

    // The report function's own image, with a crafted environment in place of the globals (a permanent: tag,
    // type, number key) and, in a second image, asked to rebuild a table.
    const std::string image = Save(a, "report");
    // _G is the first name in kNames, so the key is the number 1, stored as a double in the last
    // eight bytes.
    const std::string globals = std::string("\x06\x05\x03", 3) + std::string("\0\0\0\0\0\0\xf0\x3f", 8);
    const size_t at = image.rfind(globals);
    ASSERT_NE(std::string::npos, at);
    const std::string environment = Save(a, "{print = pcall, tostring = loadstring, Status = 'RAN = true'}");
    std::string crafted = image;
    // substr(5) leaves out the leading bytes of the second image, so only its table value takes
    // the place of the globals.
    crafted.replace(at, globals.size(), environment.substr(5));
    const std::string rebuild = LuaPersistMagicForTests() + std::string("\x0b\x05", 2) + crafted.substr(5);
    struct sCase {
        const char* what;
        std::string image;
        const char* message;
    } cases[] = {
        {"environment", crafted, "a function's environment is not the globals"},
        {"rebuild", rebuild, "which a restore never runs"},
    };
    for (const auto& c : cases) {
        lua_State* b = NewState();
        EXPECT_FALSE(Load(b, c.image, error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.what << ": " << error;
        // The text assigned to Status sets RAN when it runs, so RAN == nil shows that the refusal
        // came before any call.
        EXPECT_TRUE(Holds(b, "RAN == nil")) << c.what;
        // The crafted function itself, restored and called as it would be, runs the text.
        ASSERT_EQ(0, luaL_dostring(b, "F = setfenv(report, {print = pcall, tostring = loadstring, Status = 'RAN = true'})"));
        ASSERT_EQ(0, luaL_dostring(b, "F()"));
        EXPECT_TRUE(Holds(b, "RAN == true")) << c.what;
    }
}

TEST_F(cLuaPersistTest, UserdataFinalisersNeverRunOnSavedBytes) {
    lua_State* a = NewState();
    // The finaliser is the function type, a permanent, so the refusal of P is about __gc and not
    // about an unsaved C function. Q is built alike but for the harmless name __xx and can be
    // saved.
    ASSERT_EQ(0, luaL_dostring(a, "P = newproxy(true); getmetatable(P).__gc = type; "
                                  "Q = newproxy(true); getmetatable(Q).__xx = type"));
    std::string error;
    Save(a, "P", &error);
    EXPECT_NE(std::string::npos, error.find("__gc finaliser")) << error;
    // The same userdata with the finaliser slipped into the image.
    std::string image = Save(a, "Q");
    const size_t at = image.find("__xx");
    ASSERT_NE(std::string::npos, at);
    // Both names are four characters long, so the string length stored in the image stays right
    // and the load gets as far as the metatable check.
    image.replace(at, 4, "__gc");
    lua_State* b = NewState();
    EXPECT_FALSE(Load(b, image, error));
    EXPECT_NE(std::string::npos, error.find("__gc finaliser")) << error;
    // A full collection would call finalisers of any userdata that the failed load had left
    // behind.
    lua_gc(b, LUA_GCCOLLECT, 0);
}

TEST_F(cLuaPersistTest, NestingIsBoundedWhenSavingAndRestoring) {
    lua_State* a = NewState();
    // nest(n) wraps a table n times. 900 levels must pass and 1200 must be refused, so the limit
    // lies between the two.
    ASSERT_EQ(0, luaL_dostring(a, "function nest(n) local t = {} for i = 1, n do t = {t} end return t end"));
    const std::string image = Save(a, "nest(900)");
    lua_State* b = NewState();
    LoadOk(b, image);
    std::string error;
    Save(a, "nest(1200)", &error);
    EXPECT_NE(std::string::npos, error.find("nest too deeply")) << error;

    // A crafted image far deeper than any saved one.
    std::string deep(LuaPersistMagicForTests());
    // A table of one pair, no removed keys, no shape, no metatable; key true; the value is the next level.
    const std::string level("\x07\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\x02", 16);
    // 5000 levels of 16 bytes are 80000 bytes with no innermost value. The depth limit must stop
    // the reader before it reaches the end, otherwise the message would be about an image cut
    // short.
    for (int i = 0; i < 5000; ++i) deep += level;
    EXPECT_FALSE(Load(b, deep, error));
    EXPECT_NE(std::string::npos, error.find("nest too deeply")) << error;
}

// Lua's own allocations of one state, with a ceiling: an image that asks for more fails instead of exhausting memory.
struct sAllocation {
    // Bytes held now, the highest value that reached, and the limit above which requests fail.
    // With the default ceiling of 0 no block can be allocated, so it must be set before the state
    // is created.
    size_t now = 0;
    size_t peak = 0;
    size_t ceiling = 0;
};

// Follows Lua's allocator contract: size 0 frees and returns null, and anything else allocates or
// resizes. A null result for a request above zero makes Lua raise a memory error, while the old
// block and the counters stay as they were.
void* CountingAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* a = static_cast<sAllocation*>(ud);
    if (nsize == 0) {
        a->now -= osize;
        std::free(ptr);
        return nullptr;
    }
    // The old size is taken off first: with 1000 bytes held, growing a block from 100 to 160 is
    // tested as 1060. Shrinking cannot fail here, because now does not exceed the ceiling, and Lua
    // relies on that.
    if (a->now - osize + nsize > a->ceiling) return nullptr;
    void* block = std::realloc(ptr, nsize);
    if (block == nullptr) return nullptr;
    a->now = a->now - osize + nsize;
    a->peak = std::max(a->peak, a->now);
    return block;
}

// Low byte first: 60000, which is 0xEA60, becomes the bytes 60 EA 00 00.
std::string U32Bytes(uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return std::string(b, 4);
}

TEST_F(cLuaPersistTest, NestedCountClaimsCannotReserveMoreThanTheImageHolds) {
    // Each level claims as much as the bytes after it could hold, and nests the next level where it is read
    // first (a table's metatable, a coroutine's globals): every claim is in range on its own.
    constexpr uint32_t kPadding = 60000;
    struct sCase {
        const char* what;
        std::string level;
    } cases[] = {
        {"tables", std::string("\x07", 1) + U32Bytes(kPadding / 6) + U32Bytes(0) + U32Bytes(0xffffffffu) + "\x0f"},
        {"coroutines", std::string("\x0a\x00", 2) + U32Bytes(kPadding) + U32Bytes(0)},
    };
    for (const auto& c : cases) {
        std::string image = LuaPersistMagicForTests();
        // If each level reserved its claim at once, the hundred tables would ask for 100 * 10000 =
        // 1000000 pairs.
        for (int i = 0; i < 100; ++i) image += c.level;
        image += std::string(kPadding, '\0');

        sAllocation allocation;
        allocation.ceiling = 64u << 20;
        // This state is not in states, so it is closed in the loop body, and that must happen
        // before allocation, which its allocator writes to, goes out of scope.
        lua_State* L = lua_newstate(CountingAlloc, &allocation);
        ASSERT_NE(nullptr, L);
        // The images name no permanents, so an empty table is enough.
        lua_newtable(L);
        std::string error;
        EXPECT_FALSE(cLuaPersist::Unpersist(L, -1, image.data(), image.size(), Root(), error)) << c.what;
        EXPECT_NE(std::string::npos, error.find("cannot restore script state")) << c.what << ": " << error;
        // A few times the image at most, never a reservation per level.
        EXPECT_LT(allocation.peak, size_t(16u << 20)) << c.what << ": " << error;
        lua_close(L);
    }
}

TEST_F(cLuaPersistTest, FunctionsOutsideTheScriptFolderAreRefused) {
    // Written beside the script root, not under it, so the function has a source file and must
    // still be refused.
    const std::string outside = folder.Write("other/outside.lua", "function outside() return 1 end");
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dofile(a, outside.c_str()));
    std::string error;
    Save(a, "{f = outside}", &error);
    EXPECT_NE(std::string::npos, error.find("did not come from a script file")) << error;
}

TEST_F(cLuaPersistTest, ScriptNamesThatLeaveTheFolderAreRefused) {
    // Has the same text as game.lua, so the saved function could be found in it. That leaves the
    // name as the only ground for refusing it.
    folder.Write("outside.lua", kGameScript);
    folder.Write("scripts/x/y.lua", kGameScript);
    // The name link.lua looks like any script in the folder, and only following the link shows
    // that the file is outside.
    std::filesystem::create_symlink(folder.Path("outside.lua"), folder.Path("scripts/link.lua"));
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, "F = make_counter()"));
    const std::string image = Save(a, "F");
    // "x/../game.lua" and "./game.lua" lead to a file inside the folder and are refused all the
    // same: a name must be a plain path with no dot steps.
    const char* names[] = {"../outside.lua", "/tmp/game.lua", "x/../game.lua", "./game.lua", "link.lua"};
    for (const char* name : names) {
        std::string crafted = image;
        const size_t at = crafted.find("game.lua");
        ASSERT_NE(std::string::npos, at);
        // Length prefix sits just before the name.
        const std::string bytes = name;
        crafted.replace(at, 8, bytes);
        const uint32_t len = uint32_t(bytes.size());
        // The new name has another length, and the 32-bit length in front of it must agree, or the
        // reader would fail on the bytes that follow instead of on the name. The position stays
        // valid, because replace moves only what comes after it.
        std::memcpy(&crafted[at - 4], &len, 4);
        lua_State* b = NewState();
        std::string error;
        EXPECT_FALSE(Load(b, crafted, error)) << name;
        EXPECT_NE(std::string::npos, error.find("leaves the script folder")) << name << ": " << error;
    }
    // A script in a subfolder is fine.
    std::string crafted = image;
    const size_t at = crafted.find("game.lua");
    crafted.replace(at, 8, "x/y.lua");
    const uint32_t len = 7;
    std::memcpy(&crafted[at - 4], &len, 4);
    lua_State* b = NewState();
    LoadOk(b, crafted);
    // Subfolders are allowed, and y.lua has the same code, so the restored counter works: n goes
    // from 0 to 1.
    EXPECT_TRUE(Holds(b, "R() == 1"));
}

TEST_F(cLuaPersistTest, ChangedOrMissingScriptIsAClearError) {
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, "F = make_counter()"));
    const std::string image = Save(a, "F");

    // Comments and blank lines do not matter; code does.
    Script("game.lua", std::string("-- a new comment\n\n") + kGameScript);
    // The added text moves the functions down by two lines, so a saved function must be matched by
    // its code when its line no longer fits.
    lua_State* b = NewState();
    LoadOk(b, image);
    EXPECT_TRUE(Holds(b, "R() == 1"));

    std::string changed = kGameScript;
    // The first match is the counting closure in make_counter. Only the constant changes, so line
    // and shape stay the same and the code itself must be compared.
    changed.replace(changed.find("n = n + 1"), 9, "n = n + 2");
    Script("game.lua", changed);
    lua_State* c = NewState();
    std::string error;
    EXPECT_FALSE(Load(c, image, error));
    EXPECT_NE(std::string::npos, error.find("function at line 4 of script 'game.lua' changed since the game was saved"))
        << error;

    // State c has already run the script, and the load still fails, so a restore depends on the
    // file on disk and not on functions the state has in memory.
    std::filesystem::remove(folder.Path("scripts/game.lua"));
    EXPECT_FALSE(Load(c, image, error));
    EXPECT_NE(std::string::npos, error.find("script file 'game.lua' is missing")) << error;
}

TEST_F(cLuaPersistTest, FunctionsWithTheSameBodyOnDifferentLinesRestoreToTheirOwnPrototypes) {
    // The two bodies compile to the same instructions, which leaves the line as the only thing
    // that tells them apart.
    const std::string twins = Script("twins.lua", "function first() error(\"twin\") end\n\nfunction second() error(\"twin\") end\n");
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dofile(a, twins.c_str())) << lua_tostring(a, -1);
    const std::string image = Save(a, "{first, second, second, first}");
    // This state has not run twins.lua. The restore compiles it from the script folder on its own.
    lua_State* b = NewState();
    LoadOk(b, image);
    // Each keeps its own line in its errors; the same function saved twice comes back as one.
    EXPECT_NE(std::string::npos, Text(b, "select(2, pcall(R[1]))").find("twins.lua:1:")) << Text(b, "select(2, pcall(R[1]))");
    EXPECT_NE(std::string::npos, Text(b, "select(2, pcall(R[2]))").find("twins.lua:3:")) << Text(b, "select(2, pcall(R[2]))");
    // Matching by code alone could merge the two functions, and saving without tracking references
    // could make two objects out of second. The first and last comparisons rule these out.
    EXPECT_TRUE(Holds(b, "R[1] ~= R[2] and R[2] == R[3] and R[1] == R[4]"));
}

TEST_F(cLuaPersistTest, LuaSideFunctionsRoundTrip) {
    lua_State* a = NewState();
    // perms maps print to 1, and inverse, written as a list, maps 1 back to print. The failed call
    // must raise an error that pcall can catch, here for an image that lacks its last byte.
    ASSERT_EQ(0, luaL_dostring(a, R"(
        local perms, inverse = {[print] = 1}, {print}
        local image = persist.persist(perms, {p = print, n = 3, s = "x"})
        local t = persist.unpersist(inverse, image)
        assert(t.p == print and t.n == 3 and t.s == "x")
        local ok, err = pcall(persist.unpersist, inverse, image:sub(1, #image - 1))
        assert(not ok and err:find("cut short"), err)
    )")) << lua_tostring(a, -1);
}

TEST_F(cLuaPersistTest, ImageCutShortFailsCleanly) {
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, "CO = coroutine.create(body); coroutine.resume(CO, 2); coroutine.resume(CO, 1)"));
    const std::string image = Save(a, "CO");
    lua_State* b = NewState();
    // Tries each shorter length from 0 up in the same state, so a failed load must also leave that
    // state fit for the next one.
    for (size_t n = 0; n < image.size(); ++n) {
        std::string error;
        EXPECT_FALSE(Load(b, image.substr(0, n), error)) << n;
        EXPECT_NE(std::string::npos, error.find("cannot restore script state")) << error;
    }
    std::string error;
    // One byte too many is refused as well: the value has to use up the image exactly.
    EXPECT_FALSE(Load(b, image + "x", error));
    EXPECT_NE(std::string::npos, error.find("bytes left")) << error;
}

TEST_F(cLuaPersistTest, CraftedCoroutineFieldsAreRefused) {
    lua_State* a = NewState();
    // The first resume stops in inner at its yield, which leaves the three frames that the offsets
    // below are counted for.
    ASSERT_EQ(0, luaL_dostring(a, "CO = coroutine.create(body); coroutine.resume(CO, 2)"));
    const std::string image = Save(a, "CO");
    // The coroutine is the saved value: tag, state, stack size, frame count, yield base, then 24 bytes a frame
    // (function slot, base, top, saved position, expected results, tail calls): body, inner, yield.
    ASSERT_GE(image.size(), 5u + 14u + 3 * 24u);
    // These two checks pin the layout. If it moves, the test stops here instead of writing into
    // the wrong fields below.
    ASSERT_EQ(10, image[5]);
    ASSERT_EQ(1, image[6]);
    struct sCase {
        // Position of the field in the image: 7, 11 and 15 are the stack size, frame count and
        // yield base, and the frames start at 19, 43 and 67. Thus 19 + 12 is the saved position of
        // the first frame, and 43 + 16 the expected results of the second.
        size_t offset;
        uint32_t value;
        const char* message;
    } cases[] = {
        {7, 0, "stack size is out of range"},
        {7, 0xffffffffu, "stack size is out of range"},
        {11, 0x10000000u, "frame count is out of range"},
        {11, 1, "frame count is out of range"},
        {11, 40, "cut short"},
        {15, 0, "yielding call frame lies outside"},
        {19 + 0, 0, "call frame 1 is not a Lua function"},
        {19 + 0, 0x7fffffffu, "call frame 1 lies outside"},
        {19 + 12, 0, "call frame 1 has a saved position outside its function"},
        {19 + 12, 100000, "call frame 1 has a saved position outside its function"},
        {19 + 12, 1, "call frame 1 is not stopped at a call"},
        {19 + 8, 1000, "call frame 1 is too large"},
        {19 + 16, 2, "the first call frame expects a fixed result count"},
        {43 + 0, 0xfffffff0u, "call frame 2 lies outside"},
        {43 + 16, 7, "call frame 1 expects a different result count"},
        {43 + 20, 0x80000000u, "call frame 2 lies outside"},
        {67 + 4, 0, "call frame 3 lies outside"},
    };
    lua_State* b = NewState();
    for (const auto& c : cases) {
        std::string damaged = image;
        // Changes one field and leaves the rest intact, so the message shows which check caught
        // it.
        std::memcpy(&damaged[c.offset], &c.value, 4);
        std::string error;
        EXPECT_FALSE(Load(b, damaged, error)) << c.offset << " = " << c.value;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.offset << " = " << c.value << ": " << error;
    }
}

TEST_F(cLuaPersistTest, AFrameResumesOnlyAtTheCallThatYieldedOrMadeTheFrameAboveIt) {
    // Calls alike in slot and result count: a library function's, then yield itself, a script function's that
    // yields, or a function made in place that yields.
    Script("game.lua", std::string(kGameScript) + R"(
function two_calls(x)
    do local r = tostring(x) end
    do local r = coroutine.yield(x) end
    return x
end
function inner_yield(x)
    local r = coroutine.yield(x)
    return r
end
function two_outer(x)
    do local r = tostring(x) end
    do local r = inner_yield(x) end
    return x
end
function made_in_place(x)
    do local r = (function(y) return y end)(x) end
    do local r = (function(y) local z = coroutine.yield(y) return z end)(x) end
    return x
end
)");
    const struct {
        const char* body;
        const char* refusal;
    } cases[] = {
        {"two_calls", "call frame 1 is not stopped at a yield"},
        {"two_outer", "call frame 1 is not stopped at the call that made call frame 2"},
        {"made_in_place", "call frame 1 is not stopped at the call that made call frame 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        lua_State* a = NewState();
        ASSERT_EQ(0, luaL_dostring(a, (std::string("CO = coroutine.create(") + c.body + "); assert(coroutine.resume(CO, 5))").c_str()));
        lua_getglobal(a, c.body);
        // Reads the prototype straight from Lua's own closure structure, as the test needs the
        // instructions of the function.
        const Proto* p = static_cast<const Closure*>(lua_topointer(a, -1))->l.p;
        lua_pop(a, 1);
        std::vector<uint32_t> after_calls;
        // A suspended frame stores the position after its call, so a call at instruction q is
        // recorded as q + 1.
        for (int q = 0; q < p->sizecode; ++q)
            if (GET_OPCODE(p->code[q]) == OP_CALL) after_calls.push_back(uint32_t(q + 1));
        ASSERT_EQ(after_calls.size(), 2u);
        // Slot and result count of both calls must match. Otherwise a simpler check would refuse
        // the crafted image, and the test would say nothing about which function was called.
        ASSERT_EQ(GETARG_A(p->code[after_calls[0] - 1]), GETARG_A(p->code[after_calls[1] - 1]));
        ASSERT_EQ(GETARG_C(p->code[after_calls[0] - 1]), GETARG_C(p->code[after_calls[1] - 1]));

        // The outer frame's saved position: after the second call, which yielded or made the frame that yields.
        const std::string image = Save(a, "CO");
        uint32_t saved_pc = 0;
        std::memcpy(&saved_pc, &image[19 + 12], 4);
        ASSERT_EQ(saved_pc, after_calls[1]);
        lua_State* b = NewState();
        std::string error;
        ASSERT_TRUE(Load(b, image, error)) << error;
        // The unchanged image must load and finish first, as proof that the refusal below comes
        // from the changed position. The functions return their argument x, which is 5.
        EXPECT_TRUE(Holds(b, "select(2, coroutine.resume(R, 1)) == 5"));

        std::string crafted = image;
        // Moves the frame back to the position after its first call, which had already returned
        // when the coroutine stopped.
        std::memcpy(&crafted[19 + 12], &after_calls[0], 4);
        EXPECT_FALSE(Load(b, crafted, error));
        EXPECT_NE(std::string::npos, error.find(c.refusal)) << error;
    }
}

TEST_F(cLuaPersistTest, OpenUpvaluesOutsideTheSuspendedLuaFramesAreRefused) {
    lua_State* a = NewState();
    ASSERT_EQ(0, luaL_dostring(a, "S = {}; CO = coroutine.create(watcher); assert(coroutine.resume(CO, S))"));
    lua_getglobal(a, "CO");
    const lua_State* T = lua_tothread(a, -1);
    lua_getglobal(a, "S");
    lua_getfield(a, -1, "get");
    const Closure* get = static_cast<const Closure*>(lua_topointer(a, -1));
    // The upvalue is open, so v points into the coroutine's stack, and the difference to the
    // stack's start is the slot number that the image stores.
    const uint32_t slot = uint32_t(get->l.upvals[0]->v - T->stack);
    const uint32_t top = uint32_t(T->top - T->stack);
    const uint32_t yield_base = uint32_t(T->base - T->stack);
    // ci is the frame of the yield, so the one before it belongs to watcher. Its top is the first
    // slot outside that Lua frame.
    const uint32_t lua_frame_top = uint32_t((T->ci - 1)->top - T->stack);
    ASSERT_EQ(T->ci - T->base_ci, 2);  // watcher, then the yield
    lua_pop(a, 3);
    ASSERT_LT(slot, top);
    ASSERT_GE(lua_frame_top, top) << "a saved coroutine's stack ends inside its Lua frame";

    // The image of the closure ends with its coroutine's stack values, then the upvalue's open-new tag and
    // slot. The crafted coroutine holds two values more, so that its stack reaches past the Lua frame into
    // the yielding C function's frame.
    const std::string image = Save(a, "S.get");
    std::string tail(1, char(LuaPersist::OPEN_NEW));
    tail.append(reinterpret_cast<const char*>(&slot), 4);
    // Makes sure that the last five bytes are the upvalue's tag and slot, since the code below
    // inserts in front of them and overwrites the last four.
    ASSERT_EQ(image.substr(image.size() - 5), tail);
    std::string header{char(LuaPersist::TAG_THREAD), 1};
    for (const uint32_t field : {top, 2u, yield_base}) header.append(reinterpret_cast<const char*>(&field), 4);
    const size_t at = image.find(header);
    ASSERT_NE(at, std::string::npos);
    // The header must occur exactly once, or the new stack size might be written into some other
    // value.
    ASSERT_EQ(image.find(header, at + 1), std::string::npos);
    const uint32_t grown_top = lua_frame_top + 2;
    std::string grown = image;
    std::memcpy(&grown[at + 2], &grown_top, 4);
    // The stack size was raised, so the same number of nil values must follow the saved ones. They
    // go in right before the five closing bytes, where the stack values end.
    grown.insert(grown.size() - 5, std::string(grown_top - top, char(LuaPersist::TAG_NIL)));

    lua_State* b = NewState();
    const struct {
        // If the Lua frame ended at slot 10, the grown stack would have 12 slots: 10 and 11 lie on
        // the stack but outside the Lua frame, and 12 is past the stack. The two kinds have
        // different messages.
        uint32_t slot;
        const char* refusal;  // null: loads
    } cases[] = {
        {slot, nullptr},  // the grown stack itself is sound
        {lua_frame_top, "an open upvalue lies outside its coroutine's call frames"},
        {grown_top - 1, "an open upvalue lies outside its coroutine's call frames"},
        {grown_top, "an open upvalue lies outside its coroutine's stack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        std::string crafted = grown;
        std::memcpy(&crafted[crafted.size() - 4], &c.slot, 4);
        std::string error;
        if (c.refusal == nullptr) {
            ASSERT_TRUE(Load(b, crafted, error)) << error;
            EXPECT_TRUE(Holds(b, "R() == 1"));
        } else {
            EXPECT_FALSE(Load(b, crafted, error));
            EXPECT_NE(std::string::npos, error.find(c.refusal)) << error;
        }
    }
}

// Adds a check for images whose outcome is not known beforehand. A damaged image may fail with a
// proper message or may load, and a loaded value must then stand being run and collected.
class cLuaPersistMutationTest : public cLuaPersistTest {
public:
    // Restores a possibly damaged image; when it loads, exercises it (resumes and calls on an instruction budget,
    // a full collection) so that the sanitizers see any inconsistent state.
    void Exercise(lua_State* L, const std::string& image) {
        std::string error;
        if (!Load(L, image, error)) {
            EXPECT_NE(std::string::npos, error.find("cannot restore script state")) << error;
            // Collects at once, so that whatever a failed restore left in the state is walked and
            // freed under test.
            lua_gc(L, LUA_GCCOLLECT, 0);
            return;
        }
        // Damaged code may loop forever, so a count hook raises an error after 20000 instructions.
        // poke goes through tables to depth 3 and 50 entries, resumes a coroutine up to four times
        // and calls Lua functions, but not C functions. Errors inside these calls are expected and
        // swallowed. Clearing R lets the collection below free the value.
        ASSERT_EQ(0, luaL_dostring(L, R"(
            local function budget() error("budget") end
            local function poke(v, depth)
                if depth > 3 then return end
                if type(v) == "thread" then
                    debug.sethook(v, budget, "", 20000)
                    for i = 1, 4 do if not coroutine.resume(v, 1) then break end end
                elseif type(v) == "function" and debug.getinfo(v, "S").what ~= "C" then
                    debug.sethook(budget, "", 20000)
                    pcall(v, 1)
                    debug.sethook()
                elseif type(v) == "table" then
                    local n = 0
                    for k, x in next, v do
                        n = n + 1
                        if n > 50 then break end
                        poke(x, depth + 1)
                    end
                end
            end
            poke(R, 0)
            R = nil
        )")) << lua_tostring(L, -1);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
};

TEST_F(cLuaPersistMutationTest, DamagedImagesFailCleanlyOrLoadConsistently) {
    lua_State* a = NewState();
    // Brings the kinds of value an image can hold into one table: coroutines suspended, shared
    // with a closure and not yet started, closures with a common upvalue, a userdata, a permanent,
    // a cycle, and a table with removed keys. CO has passed the tail, va and list stops and waits
    // at its third key in pairs.
    ASSERT_EQ(0, luaL_dostring(a, R"(
        S = {}
        CO = coroutine.create(body); coroutine.resume(CO, 2); coroutine.resume(CO, 1)
        for i = 1, 5 do coroutine.resume(CO, i) end
        W = coroutine.create(watcher); coroutine.resume(W, S)
        local inc, get = make_counter()
        V = {co = CO, w = W, get = S.get, inc = inc, get2 = get, u = native.new_counter(3), p = print,
             fresh = coroutine.create(inner), text = "hello\0there", list = {1, 2, 3, {4}}}
        V.self = V
        local d = {} for i = 1, 20 do d["k" .. i] = i; d[i] = i end
        for i = 1, 10 do d["k" .. i] = nil; d[i * 2] = nil end
        V.d = d
        V.weak = setmetatable({}, {__index = V, __mode = "k"})
    )")) << lua_tostring(a, -1);
    const std::string image = Save(a, "V");
    ASSERT_FALSE(image.empty());
    lua_State* b = NewState();
    Exercise(b, image);  // the undamaged image itself

    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(20121);
    const uint32_t counts[] = {0xffffffffu, 0x7fffffffu, 0x80000000u, 0x10000u, 1000000u};
    // 5250 rounds spread over 7 kinds of damage make 750 of each.
    for (int round = 0; round < 5250; ++round) {
        std::string damaged = image;
        switch (round % 7) {
        case 4: {
            // Bytes slipped in, bytes dropped, a piece of the image repeated elsewhere: every later field shifts.
            std::string inserted;
            for (size_t n = 1 + random() % 8; n > 0; --n) inserted.push_back(char(random()));
            damaged.insert(random() % damaged.size(), inserted);
            break;
        }
        case 5: damaged.erase(random() % damaged.size(), 1 + random() % 16); break;
        case 6: {
            const std::string piece = damaged.substr(random() % damaged.size(), 1 + random() % 64);
            damaged.insert(random() % damaged.size(), piece);
            break;
        }
        case 0: damaged.resize(random() % damaged.size()); break;
        case 1:
            for (int flips = 1 + int(random() % 3); flips > 0; --flips) {
                // Flips a single bit; the loop does so one to three times, perhaps twice in the
                // same byte.
                damaged[random() % damaged.size()] ^= char(1u << (random() % 8));
            }
            break;
        case 2: {
            const size_t at = random() % (damaged.size() - 4);
            const uint32_t value = counts[random() % 5];
            std::memcpy(&damaged[at], &value, 4);
            break;
        }
        case 3: {
            // Small shifts of 32-bit fields: stack slots, frame offsets, saved positions, ids.
            const size_t at = random() % (damaged.size() - 4);
            uint32_t value;
            std::memcpy(&value, &damaged[at], 4);
            // Adds -3 to 3. The sum is unsigned, so a field of 0 can wrap to 0xfffffffd.
            value += uint32_t(int(random() % 7) - 3);
            std::memcpy(&damaged[at], &value, 4);
            break;
        }
        }
        // The state serves 200 rounds before it is replaced, so traces of one damaged load can
        // still do harm in a later one.
        if (round % 200 == 0) b = NewState();
        Exercise(b, damaged);
        // The assertion in Exercise leaves only that function, so the loop has to look for the
        // failure itself.
        if (HasFatalFailure()) return;
    }
}

TEST_F(cLuaPersistMutationTest, EveryFieldSetToHugeOrShiftedValuesFailsCleanly) {
    lua_State* a = NewState();
    // Three resumes pass the stops in inner and tail_yield and end in va, so the image includes
    // the frame of a vararg function.
    ASSERT_EQ(0, luaL_dostring(a, "CO = coroutine.create(body); coroutine.resume(CO, 2); coroutine.resume(CO, 1); "
                                  "coroutine.resume(CO, 1)"));
    const std::string image = Save(a, "CO");
    lua_State* b = NewState();
    // Steps by single bytes, because one-byte tags and strings put the 32-bit fields at odd
    // positions.
    for (size_t at = 0; at + 4 <= image.size(); ++at) {
        for (uint32_t value : {0xffffffffu, 0x00ffffffu}) {
            std::string damaged = image;
            std::memcpy(&damaged[at], &value, 4);
            Exercise(b, damaged);
        }
        std::string shifted = image;
        uint32_t value;
        std::memcpy(&value, &shifted[at], 4);
        for (int delta : {-1, 1}) {
            // Counts from the original value, not from the bytes just written, so the second pass
            // stores value + 1 and not the value itself.
            uint32_t changed = value + uint32_t(delta);
            std::memcpy(&shifted[at], &changed, 4);
            Exercise(b, shifted);
        }
        if (HasFatalFailure()) return;
        if (at % 100 == 99) b = NewState();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
