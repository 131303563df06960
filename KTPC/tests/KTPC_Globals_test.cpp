/** @file KTPC_Globals_test.cpp Program-wide objects: built in list order, destroyed in reverse at exit, however early. */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "KTPC_Globals.h"
#include "TestFolder.h"
#include "cBPC_Error.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Says when it is built and destroyed, straight to stderr, which the parent of a death test reads.
class Recorder {
public:
    explicit Recorder(const char* name) : name(name) { std::fprintf(stderr, "+%s", name); }
    ~Recorder() { std::fprintf(stderr, "-%s", name); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    const char* name;
};

Recorder& First() {
    static Recorder r("first");
    return r;
}
Recorder& Second() {
    static Recorder r("second");
    return r;
}
Recorder& Third() {
    static Recorder r("third");
    return r;
}
// Used first after the list, as the resource manager is.
Recorder& Later() {
    static Recorder r("later");
    return r;
}
// Built by another row's object while that is being built.
Recorder& Inner() {
    static Recorder r("inner");
    return r;
}
class Outer {
public:
    Outer() : inner(Inner()) { std::fprintf(stderr, "+outer"); }
    ~Outer() { std::fprintf(stderr, "-outer"); }
    Recorder& inner;
};
Outer& Outer_Object() {
    static Outer o;
    return o;
}

const cKTPC_Global kRows[] = {
    {"first", [] { First(); }},
    {"second", [] { Second(); }},
    {"a row whose object does not exist yet", nullptr},
    {"outer", [] { Outer_Object(); }},
    {"third", [] { Third(); }},
};

// The process ends while the list is being built, as a failed start-up that exits at once would.
const cKTPC_Global kRowsEndingEarly[] = {
    {"first", [] { First(); }},
    {"second", [] { Second(); }},
    {"the end", [] { std::exit(3); }},
    {"third", [] { Third(); }},
};

class Globals : public ::testing::Test {
protected:
    // Each death test runs in a fresh process: nothing of this program's statics is built there yet.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
}  // namespace

TEST_F(Globals, DestroyedInReverseOrderAtExit) {
    EXPECT_EXIT(
        {
            KTPC_Build_Global_List(kRows, std::size(kRows));
            KTPC_Build_Global_List(kRows, std::size(kRows));  // nothing is built twice
            std::fprintf(stderr, "|");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        ::testing::HasSubstr("+first+second+inner+outer+third|-third-outer-inner-second-first"));
}

TEST_F(Globals, WhatIsFirstUsedLaterGoesFirst) {
    EXPECT_EXIT(
        {
            KTPC_Build_Global_List(kRows, std::size(kRows));
            Later();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::HasSubstr("+third+later-later-third-outer-inner-second-first"));
}

TEST_F(Globals, AProcessEndingEarlyDestroysWhatWasBuilt) {
    EXPECT_EXIT(KTPC_Build_Global_List(kRowsEndingEarly, std::size(kRowsEndingEarly)), ::testing::ExitedWithCode(3),
                ::testing::AllOf(::testing::HasSubstr("+first+second-second-first"),
                                 ::testing::Not(::testing::HasSubstr("third"))));
}

// The game's own list: built with no display and an empty user folder, it writes no file and raises no error.
int Build_The_Games_List() {
    TestFolder folder;
    std::filesystem::create_directories(folder.Path("user"));
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    KTPC_Build_Globals();
    KTPC_Build_Globals();
    const bool untouched = std::filesystem::is_empty(folder.Path("user"));
    const bool no_error = BPC_Error().GetCurrent() == BPC_ERR_OK;
    std::fprintf(stderr, "built");
    return untouched && no_error ? 0 : 4;
}

// Torn down at exit without a fault: the sanitizers would end the process with another status.
TEST_F(Globals, TheGamesListNeedsNoWindowAndTouchesNoFile) {
    EXPECT_EXIT(std::exit(Build_The_Games_List()), ::testing::ExitedWithCode(0), ::testing::HasSubstr("built"));
}

}  // namespace KT_UNITY_FILE
}  // namespace
