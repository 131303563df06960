/** @file KT_CoreWorld.h A core whose other systems are recording fakes, over a small data folder the test writes. */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "ScopedEnv.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cESYS_Master.h"
#include "kt_core.h"

namespace core_test {

// What the fake steps did, in order, and what they are told to do.
inline std::vector<std::string>& Calls() {
    // The static sits inside an inline function, so every source file that includes this header
    // shares one list, built on first use. It outlives a single test, which is why SetUp empties
    // it.
    static std::vector<std::string> calls;
    return calls;
}
inline std::map<std::string, int32_t>& Raises() {  // step -> error code it raises
    static std::map<std::string, int32_t> raises;
    return raises;
}
inline std::map<std::string, int32_t>& Answers() {  // step -> its result (BPC_ERR_OK when absent)
    static std::map<std::string, int32_t> answers;
    return answers;
}
inline std::vector<std::string>& Progress() {
    static std::vector<std::string> progress;
    return progress;
}

// Records the call first, so a step that is told to fail still shows in Calls(). Raising and
// answering are independent: with only Raises()["clubs_create"] = 7, the error is set but the step
// still returns BPC_ERR_OK. Using find rather than operator[] keeps a lookup from adding an entry.
inline int32_t Fake_Step(const char* name) {
    Calls().push_back(name);
    auto raise = Raises().find(name);
    if (raise != Raises().end()) BPC_Error().SetError(raise->second, "fake", 1);
    auto answer = Answers().find(name);
    return answer != Answers().end() ? answer->second : BPC_ERR_OK;
}

// Expands only where a local named steps is in scope. #field turns the member's name into the
// recorded text, so the keys for Raises() and Answers() are the field names themselves.
#define CORE_TEST_FAKE(field) steps.field = [](cKT_Core*) -> int32_t { return core_test::Fake_Step(#field); }

// A step not assigned here keeps whatever cKT_Core_Steps gives it by default, so a new step needs
// its own line before its calls are recorded.
inline cKT_Core_Steps Recording_Steps() {
    cKT_Core_Steps steps;
    CORE_TEST_FAKE(communicator_clear);
    CORE_TEST_FAKE(contracts_reset);
    CORE_TEST_FAKE(transfers_reset);
    CORE_TEST_FAKE(loans_reset);
    CORE_TEST_FAKE(emotions_reset);
    CORE_TEST_FAKE(name_generator_reset);
    CORE_TEST_FAKE(match_engine_reset);
    CORE_TEST_FAKE(ham_destroy);
    CORE_TEST_FAKE(counters_reset);
    CORE_TEST_FAKE(type_info_register);
    CORE_TEST_FAKE(save_sections_register);
    CORE_TEST_FAKE(filter_fields_register);
    CORE_TEST_FAKE(missions_initialise);
    CORE_TEST_FAKE(scores_reset);
    CORE_TEST_FAKE(informer_initialise);
    CORE_TEST_FAKE(skills_initialise);
    CORE_TEST_FAKE(characteristics_initialise);
    CORE_TEST_FAKE(facilities_initialise);
    CORE_TEST_FAKE(interface_user_clear);
    CORE_TEST_FAKE(countries_initialise);
    CORE_TEST_FAKE(cities_initialise);
    CORE_TEST_FAKE(ham_create);
    CORE_TEST_FAKE(tactics_initialise);
    CORE_TEST_FAKE(stadiums_initialise);
    CORE_TEST_FAKE(managers_initialise);
    CORE_TEST_FAKE(pnp_competitions_initialise);
    CORE_TEST_FAKE(competition_system_load);
    CORE_TEST_FAKE(clubs_create);
    CORE_TEST_FAKE(players_pre_initialise);
    CORE_TEST_FAKE(event_functions_register);
    CORE_TEST_FAKE(users_create);
    CORE_TEST_FAKE(formations_load);
    CORE_TEST_FAKE(pnp_assets_initialise);
    CORE_TEST_FAKE(managers_prepare);
    CORE_TEST_FAKE(name_generator_build);
    CORE_TEST_FAKE(coaches_initialise);
    CORE_TEST_FAKE(physios_create);
    CORE_TEST_FAKE(scouts_create);
    CORE_TEST_FAKE(busmen_create);
    CORE_TEST_FAKE(clubs_prepare);
    CORE_TEST_FAKE(competitions_kickstart);
    CORE_TEST_FAKE(players_count_real);
    CORE_TEST_FAKE(clubs_rank);
    CORE_TEST_FAKE(fixtures_play_user_competition);
    CORE_TEST_FAKE(missions_process);
    CORE_TEST_FAKE(ai_transfer_targets);
    CORE_TEST_FAKE(emotions_day);
    CORE_TEST_FAKE(loans_day);
    CORE_TEST_FAKE(transfers_day);
    CORE_TEST_FAKE(contracts_trigger);
    CORE_TEST_FAKE(stadiums_day);
    CORE_TEST_FAKE(cities_day);
    CORE_TEST_FAKE(countries_day);
    CORE_TEST_FAKE(players_day);
    CORE_TEST_FAKE(users_day);
    CORE_TEST_FAKE(fixtures_day);
    CORE_TEST_FAKE(pnp_competitions_day);
    CORE_TEST_FAKE(clubs_day);
    CORE_TEST_FAKE(busmen_day);
    CORE_TEST_FAKE(informer_day);
    // The TV deal answers 1 for "set up" and 0 for "failed".
    steps.tv_deal_setup = [](cKT_Core*) -> int32_t {
        // Written out by hand because Fake_Step answers BPC_ERR_OK when no answer is set, while
        // this step needs 1. Only Answers() is consulted here.
        Calls().push_back("tv_deal_setup");
        auto answer = Answers().find("tv_deal_setup");
        return answer != Answers().end() ? answer->second : 1;
    };
    return steps;
}

// The arguments are day, month, year: 20 June 2011.
constexpr BPC_PackedTime START_DATE = Make_Packed_Time(20, 6, 2011);

// A working folder with paths.txt, the eight name tables and the core strings; the platform's paths read it.
class CoreWorld : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // A static local is initialised once per process, so the types and the time setup are
        // registered before the first test and not again for later ones.
        static const bool registered = [] {
            BPC_System().GetTypes().Initialise();
            Initialise_Time();
            return true;
        }();
        (void)registered;
        Calls().clear();
        Raises().clear();
        Answers().clear();
        Progress().clear();
        saved_progress = BPC_ProgressOutput;
        // The lambda captures nothing and reaches the list through Progress(). A null text is
        // stored as an empty string, since a std::string must not be built from a null pointer.
        BPC_ProgressOutput = [](const char* text) { Progress().emplace_back(text != nullptr ? text : ""); };
        // The working directory belongs to the whole process, so it is kept here for TearDown to
        // put back.
        old_cwd = std::filesystem::current_path();
        std::filesystem::create_directories(folder.Path("work"));
        folder.Write("work/paths.txt", "[DATA] <DATA> /data/\n[ENGLISH] <ENGLISH> /english/\n[LUA] <LUA> /lua/\n");
        // Must come after paths.txt is written and before Initialise, which is given the bare file
        // name.
        std::filesystem::current_path(folder.Path("work"));
        // A failure here leaves SetUp at once; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        BPC_System().SetLanguage(BPC_LANGUAGE_ENGLISH);
        const struct {
            const char* name;
            uint32_t size;
        } tables[] = {{"countries", 36}, {"cities", 20}, {"clubs", 60},   {"players", 24},
                      {"managers", 24},  {"stadiums", 20}, {"tactics", 16}, {"competitions", 80}};
        // Each table gets three files under one base name, such as clubs.msa, clubs.mss and
        // clubs.mso, with a single record of id 1.
        for (const auto& t : tables) {
            const std::string base = std::string("work/data/msa/") + t.name;
            folder.Write(base + ".msa", fixtures::MSA(t.name, t.size, {{1, {0, 0, 1, 1}}}));
            const auto [text, offsets] = fixtures::StringTable({"none", "Name"});
            folder.Write(base + ".mss", text);
            folder.Write(base + ".mso", offsets);
        }
        const auto [text, offsets] = fixtures::StringTable({"Zero", "One"});
        folder.Write("work/english/p_string.sin", text);
        folder.Write("work/english/p_string.sof", offsets);
    }

    void TearDown() override {
        // The core goes first, while the tables and paths it was set up over are still in place.
        // Deleting null does nothing, so a test that made no core is fine.
        delete core;
        core = nullptr;
        cKT_Core::Unload_MSA_Tables();
        ESYS_Master().Clear();
        ESYS_SetClock(nullptr);
        BPC_Paths().Clear();
        // Members are destroyed after TearDown, so the process has left the work directory before
        // folder goes.
        std::filesystem::current_path(old_cwd);
        BPC_ProgressOutput = saved_progress;
        BPC_Error().ResetForTests();
    }

    // A new core over the recording steps, its construction's own calls forgotten.
    cKT_Core& Make_Core() {
        // Replaces any earlier core, so references from a previous Make_Core or Started_Core call
        // dangle. Raises() and Answers() are kept, which lets a test set them beforehand.
        delete core;
        core = new cKT_Core(Recording_Steps());
        Calls().clear();
        return *core;
    }

    // A core through part 1, ready to tick.
    cKT_Core& Started_Core(BPC_PackedTime start = START_DATE) {
        Make_Core();
        // EXPECT is used because ASSERT needs a function returning void; a failed start is
        // reported and the test carries on.
        EXPECT_EQ(core->Initialise_Part1(nullptr, nullptr, start, 0), BPC_ERR_OK);
        EXPECT_EQ(core->initialised, 1);
        Calls().clear();
        Progress().clear();
        return *core;
    }

    // Declared before xdg, whose initialiser calls folder.Path; members are built in declaration
    // order.
    TestFolder folder;
    ScopedEnv xdg{"XDG_DATA_HOME", (folder.Path("xdg")).c_str()};
    std::filesystem::path old_cwd;
    BPC_OutputFunction saved_progress = nullptr;
    // Owned by the fixture: Make_Core replaces it and TearDown deletes it, so tests must not.
    cKT_Core* core = nullptr;
};

}  // namespace core_test
