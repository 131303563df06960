/** @file kt_core_startup_test.cpp The core's reset and its two start-up parts: order, texts, failures, options and seed. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_CoreWorld.h"
#include "cBPC_File.h"
#include "cBPC_MSA.h"
#include "cKT_Communicator.h"
#include "cKT_Locale.h"
#include "cLuaProcessFactory.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using core_test::Answers;
using core_test::Calls;
using core_test::CoreWorld;
using core_test::Progress;
using core_test::START_DATE;
using Texts = std::vector<std::string>;

namespace {
// The expected start of a part 1 log, as the reset runs before anything is built. It fits a core
// whose ham is null: with ham set, ResetClearsTheGame expects an extra ham_destroy just before
// counters_reset.
const Texts RESET_STEPS = {"communicator_clear", "contracts_reset",    "transfers_reset",
                           "loans_reset",        "emotions_reset",     "name_generator_reset",
                           "match_engine_reset", "counters_reset"};

// Drops every entry equal to the given text, not just the first, and keeps the others in order. It
// works on its own copy, so the caller's call log stays whole.
Texts Without(Texts calls, const std::string& once) {
    calls.erase(std::remove(calls.begin(), calls.end(), once), calls.end());
    return calls;
}

// Takes a by value and appends to that copy, so RESET_STEPS can be passed again and again without
// growing.
Texts Concat(Texts a, const Texts& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

// Compares the whole call log and the whole progress log, so a step that is added, dropped or
// moved fails the test even when the world still comes up.
TEST_F(CoreWorld, PartOneBuildsTheWorldInOrder) {
    cKT_Core& c = Make_Core();
    ASSERT_EQ(c.Initialise_Part1(nullptr, "game", START_DATE, 0), BPC_ERR_OK);
    // The emotions, contracts, transfers and loans resets stand here as well as in RESET_STEPS:
    // part 1 runs them a second time once clubs, players and users exist. Both runs are expected,
    // so neither entry is a stray duplicate.
    const Texts expected = Concat(RESET_STEPS, {
        "type_info_register", "save_sections_register", "missions_initialise", "scores_reset",
        "informer_initialise", "skills_initialise", "characteristics_initialise", "facilities_initialise",
        "interface_user_clear", "countries_initialise", "cities_initialise", "ham_create", "tactics_initialise",
        "stadiums_initialise", "managers_initialise", "pnp_competitions_initialise", "competition_system_load",
        "clubs_create", "players_pre_initialise", "emotions_reset", "event_functions_register", "users_create",
        "contracts_reset", "transfers_reset", "loans_reset", "tv_deal_setup", "formations_load"});
    // The filter fields are registered by the program's first part 1 only.
    EXPECT_EQ(Without(Calls(), "filter_fields_register"), expected);
    // The match is exact, newlines included: "Initialising Countries" has none, while the texts
    // after it do. Loading steps are followed by "OK\n"; the plain "Init ..." lines stand alone.
    EXPECT_EQ(Progress(), (Texts{"Init m_informer\n", "Init m_pstrings\n", "Initialising Countries", "OK\n",
                                 "PnP Initialise Cities\n", "OK\n", "Create HAM\n", "PnP Initialise Tactics\n", "OK\n",
                                 "PnP Initialise Stadiums\n", "OK\n", "PnP Initialise Managers\n", "OK\n",
                                 "Part 1 - Initialise PNP Competitions\n", "OK\n",
                                 "PnP Initialise Competition System\n", "OK\n", "PnP Initialise Clubs\n", "OK\n",
                                 "PnP Initialise Players\n", "OK\n", "Init Emotions\n", "Initialising Users\n", "OK\n",
                                 "Init contracts\n", "Init transfer offers\n", "Init loan offers\n",
                                 "Init m_tvcontract\n"}));
    EXPECT_EQ(c.initialised, 1);
    // The bare folder name "game" is stored relative to the working folder, as "./game".
    EXPECT_STREQ(c.data_folder.c_str(), "./game");
    // The start date lives in the clock in two forms: recomposed into game time in now and start,
    // and as the packed value it was given in packed_now.
    EXPECT_EQ(c.clock.now, Recompose_Time(&START_DATE));
    EXPECT_EQ(c.clock.start, c.clock.now);
    EXPECT_EQ(c.clock.packed_now, START_DATE);
    EXPECT_NE(c.clock.christmas, 0u);
    EXPECT_NE(c.Event_PeekSystem(), nullptr);
    // The name tables, the core strings and the after-load patch are in place.
    EXPECT_TRUE(BPC_MSA_Competitions().IsLoaded());
    // Both people tables must carry the filter that wants both names; part 1 installs it, so it is
    // checked after the load.
    EXPECT_EQ(BPC_MSA_Managers().GetAccept(), BPC_MSA_HasBothNames);
    EXPECT_EQ(BPC_MSA_Players().GetAccept(), BPC_MSA_HasBothNames);
    ASSERT_NE(c.strings, nullptr);
    // The global is an alias of the core's own pointer, not a second table, so the two have to be
    // set and cleared together.
    EXPECT_EQ(KT_CoreStrings, c.strings);
    EXPECT_STREQ(c.strings->Get_String(1), "One");
    EXPECT_EQ(LUA_ProcessFactory().GetPatchFunction(), cKT_Core::Patch_Lua_Process);
    // The event system reads its time through the core's clock, so the two must agree as soon as
    // part 1 is done.
    EXPECT_EQ(ESYS_Now(), c.clock.now);
}

// Makes one step fail per row. Countries and cities raise an error and end part 1 with initialised
// still 0; a failure in the other listed steps is only reported, and part 1 carries on to the end.
TEST_F(CoreWorld, OnlyCountriesAndCitiesStopPartOne) {
    struct Case {
        const char* step;
        int32_t answer;
        const char* report;
        int32_t line;  // of the raised error; 0 when none is raised
        // Shows where part 1 ended: the failing step itself when it stopped there, or
        // formations_load, the final step, when it went on.
        const char* last_call;
    };
    // The answer is what the faked step returns. For tv_deal_setup failure is 0, while the other
    // rows fail with an error code, so its answer must not be changed to match theirs.
    const Case cases[] = {
        {"countries_initialise", BPC_ERR_FILE_LOAD, "PnP Error: Initialising Countries", 3541, "countries_initialise"},
        {"cities_initialise", BPC_ERR_FILE_LOAD, "PnP Error: Initialising Cities", 3560, "cities_initialise"},
        {"tactics_initialise", BPC_ERR_FILE_LOAD, "Cant initialise the Tactics object", 0, "formations_load"},
        {"stadiums_initialise", BPC_ERR_FILE_LOAD, "PNP Error: Cant initialise the Stadiums", 0, "formations_load"},
        {"managers_initialise", BPC_ERR_FILE_LOAD, "PNP Error: Cant initialise the Managers", 0, "formations_load"},
        {"pnp_competitions_initialise", BPC_ERR_FILE_LOAD, "PNP Error: Cant Initialise the PNP Competitions", 0,
         "formations_load"},
        {"competition_system_load", BPC_ERR_FILE_LOAD, "PNP Error: Cant Initialise the Competition System", 0,
         "formations_load"},
        {"clubs_create", BPC_ERR_FILE_LOAD, "PNP Error: Cant Pre-initialise the Clubs", 0, "formations_load"},
        {"players_pre_initialise", BPC_ERR_FILE_LOAD, "PNP Error: Cant Pre-initialise the Players", 0, "formations_load"},
        {"users_create", BPC_ERR_FILE_LOAD, "CORE ERROR: Problem Initialising the Users", 0, "formations_load"},
        {"tv_deal_setup", 0, "Cannot initialise the TV Deal", 0, "formations_load"},
    };
    for (const Case& k : cases) {
        // The error object outlives each core. Without this, the fatal error raised by the
        // countries row would still stand when the next row starts.
        BPC_Error().ResetForTests();
        cKT_Core& c = Make_Core();
        Answers().clear();
        // Only this row's step fails. The answers have just been cleared, so the step of the
        // previous row succeeds again.
        Answers()[k.step] = k.answer;
        // Has to exist before part 1 runs, since it collects the debug output that is searched for
        // the report.
        DebugCapture capture;
        c.Initialise_Part1(nullptr, nullptr, START_DATE, 0);
        EXPECT_TRUE(capture.Has(k.report)) << k.step;
        // Ends the test here if nothing was logged, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(Calls().empty());
        EXPECT_EQ(Calls().back(), k.last_call) << k.step;
        // A line of 0 marks the rows that go on. They must end with no fatal error and initialised
        // at 1, although the failure was reported.
        if (k.line != 0) {
            EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC) << k.step;
            EXPECT_STREQ(BPC_Error().GetFile().c_str(), "kt_core") << k.step;
            EXPECT_EQ(BPC_Error().GetLine(), k.line) << k.step;
            EXPECT_EQ(c.initialised, 0) << k.step;
            // "Problem\n" takes the place of the "OK\n" that would close a step that worked.
            EXPECT_EQ(Progress().back(), "Problem\n") << k.step;
        } else {
            EXPECT_FALSE(BPC_ISFATAL()) << k.step;
            EXPECT_EQ(c.initialised, 1) << k.step;
        }
    }
}

TEST_F(CoreWorld, PartOneStopsOnAFatalErrorBeforeLoadingTheWorld) {
    // A missing name table is fatal: nothing of the world is read after it.
    std::filesystem::remove(folder.Path("work/data/msa/managers.msa"));
    cKT_Core& c = Make_Core();
    EXPECT_EQ(c.Initialise_Part1(nullptr, nullptr, START_DATE, 0), BPC_ERR_FILE);
    // The stadium names are still unloaded, so part 1 gave up among the name tables and not at
    // some later check.
    EXPECT_FALSE(BPC_MSA_Stadiums().IsLoaded());
    // Looks for this one step and not for an empty log, because the reset steps are logged before
    // the world is read.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "countries_initialise"), 0);
    EXPECT_EQ(c.initialised, 0);
}

// Pins how part 1 corrects what it is given. English forces pounds, German forces euros, and an
// unknown language keeps the currency it came with. Seed 0 stands for 54321; other seeds are kept.
TEST_F(CoreWorld, OptionsAndSeedRules) {
    cKT_Core_Options french;
    // The language here is German, number 3, whatever the variable is called. It asks for pounds,
    // and the row "language 3" expects currency 2, euros.
    french.language = KT_LANGUAGE_GERMAN;
    french.currency = KT_CURRENCY_POUNDS;
    french.Set_Language_Folder(KT_LANGUAGE_GERMAN, "/assets/german");
    cKT_Core_Options odd;
    // 9 is not a language the core knows, so no currency rule applies and the pounds stay. The
    // number itself is kept too, not replaced by English.
    odd.language = 9;
    odd.currency = KT_CURRENCY_POUNDS;
    cKT_Core_Options english_in_euros;
    english_in_euros.currency = KT_CURRENCY_EUROS;
    // Differs from the default 1.5 to show that the factor is taken over even though the currency
    // is turned back to pounds.
    english_in_euros.floats[cKT_Core_Options::EURO_FACTOR] = 2.0f;

    struct Case {
        const char* what;
        const cKT_Core_Options* given;
        int32_t seed;
        int32_t language;
        int32_t currency;
        // "./english" is filled in only when no options are passed. Options that are passed keep
        // their own folders, so language 1 stays empty if the caller left it so.
        const char* folder_1;
        int32_t kept_seed;
        // The generator gets the seed without its sign bit, while the core keeps the seed as
        // given. For -5 the core holds -5 and the generator -5 & 0x7FFFFFFF = 2147483643.
        int32_t generator;
        float euro_factor;
    };
    const Case cases[] = {
        {"no options, seed 0", nullptr, 0, 1, 1, "./english", 54321, 54321, 1.5f},
        {"language 3", &french, 77, 3, 2, "", 77, 77, 1.5f},
        {"language 9 keeps its currency", &odd, -5, 9, 1, "", -5, -5 & 0x7FFFFFFF, 1.5f},
        {"English is always pounds", &english_in_euros, 1, 1, 1, "", 1, 1, 2.0f},
    };
    for (const Case& k : cases) {
        BPC_Error().ResetForTests();
        cKT_Core& c = Make_Core();
        c.Initialise_Part1(k.given, nullptr, START_DATE, k.seed);
        EXPECT_EQ(c.options.language, k.language) << k.what;
        EXPECT_EQ(c.options.currency, k.currency) << k.what;
        EXPECT_STREQ(c.options.Get_Language_Folder(1), k.folder_1) << k.what;
        EXPECT_EQ(c.seed, k.kept_seed) << k.what;
        EXPECT_EQ(Game_Random_Seed, k.generator) << k.what;
        // Compares addresses: the global must point at the running core's own array, not at the
        // options passed in. Each new core therefore has to set it again.
        ASSERT_EQ(KT_Option_Floats, c.options.floats) << k.what;
        EXPECT_EQ(KT_Option_Floats[cKT_Core_Options::EURO_FACTOR], k.euro_factor) << k.what;
        EXPECT_EQ(BPC_System().GetLanguage(), k.language) << k.what;
    }
    // Numbers 0, 8 and -1 give an empty text, not a null pointer or a read outside the table. The
    // fixture's core pointer is used because c ended with the loop.
    EXPECT_STREQ(core->options.Get_Language_Folder(0), "");
    EXPECT_STREQ(core->options.Get_Language_Folder(8), "");
    EXPECT_STREQ(core->options.Get_Language_Folder(-1), "");
    EXPECT_STREQ(french.Get_Language_Folder(3), "/assets/german");
    // The language is shared by the whole process, so it is set back to English for the tests that
    // follow.
    BPC_System().SetLanguage(BPC_LANGUAGE_ENGLISH);
}

// The running language and its money display are the options': the panels, dates and conversations read them.
TEST_F(CoreWorld, PartOneSetsTheLocaleFromItsOptions) {
    // Part 1 writes the one shared locale. This copy is put back at the end so that later tests do
    // not run with the last row's money settings.
    const cKT_Locale saved = KT_Locale();
    // The given currency is wrong on purpose in all rows but the Italian one: the language
    // decides, so French given pounds ends in euros and English given euros ends in pounds.
    const struct {
        int32_t language;
        int32_t currency_given;
        float euro_factor;
        int32_t currency;
        const char* extension;
    } cases[] = {
        {KT_LANGUAGE_FRENCH, KT_CURRENCY_POUNDS, 2.0f, KT_CURRENCY_EUROS, ".fsc"},
        {KT_LANGUAGE_GERMAN, KT_CURRENCY_POUNDS, 1.5f, KT_CURRENCY_EUROS, ".gsc"},
        {KT_LANGUAGE_ITALIAN, KT_CURRENCY_EUROS, 1.25f, KT_CURRENCY_EUROS, ".isc"},
        {KT_LANGUAGE_SPANISH, KT_CURRENCY_POUNDS, 1.5f, KT_CURRENCY_EUROS, ".ssc"},
        {KT_LANGUAGE_RUSSIAN, KT_CURRENCY_POUNDS, 3.0f, KT_CURRENCY_EUROS, ".rsc"},
        {KT_LANGUAGE_ENGLISH, KT_CURRENCY_EUROS, 2.0f, KT_CURRENCY_POUNDS, ".esc"},
    };
    for (const auto& k : cases) {
        BPC_Error().ResetForTests();
        cKT_Core_Options given;
        given.language = k.language;
        given.currency = k.currency_given;
        given.salary_period = KT_SALARY_PER_MONTH;
        given.floats[cKT_Core_Options::EURO_FACTOR] = k.euro_factor;
        cKT_Core& c = Make_Core();
        c.Initialise_Part1(&given, nullptr, START_DATE, 1);
        EXPECT_EQ(KT_Locale().language, k.language);
        // Stops before the checks below, which read through this pointer.
        ASSERT_NE(KT_Locale().money, nullptr) << k.language;
        EXPECT_EQ(KT_Locale().money->language, k.language);
        EXPECT_EQ(KT_Locale().money->currency, k.currency) << k.language;
        EXPECT_EQ(KT_Locale().money->euro_factor, k.euro_factor) << k.language;
        EXPECT_EQ(KT_Locale().money->salary_period, KT_SALARY_PER_MONTH) << k.language;
        char text[64];
        KT_Locale().Format_Money_Short(text, sizeof text, 300);
        // Euros are scaled and pounds are not: 300 shows as 600 for French with factor 2.0 and as
        // 375 for Italian with 1.25, but stays 300 for English although its factor is 2.0. Only
        // the digits are searched for, so the currency sign may stand on either side.
        const int shown = k.currency == KT_CURRENCY_EUROS ? static_cast<int>(300 * k.euro_factor) : 300;
        EXPECT_NE(std::string(text).find(std::to_string(shown)), std::string::npos) << k.language << " " << text;
        // Script numbers count from 0 but file names from 1, so script 0 is 00000001. The language
        // only changes the extension.
        const std::string script = cKT_Communicator::Script_Path("/x", KT_Locale().language, 0);
        EXPECT_EQ(script, std::string("/x/scripts/00000001") + k.extension);
    }
    BPC_System().SetLanguage(BPC_LANGUAGE_ENGLISH);
    KT_Locale() = saved;
}

// The people's, clubs', cities' and stadiums' names are in code page 1252: a Russian game, which draws 1251, shows
// their accented letters in plain Latin. Country and competition tables hold the Russian names themselves.
TEST_F(CoreWorld, PartOneShowsTheWorldsLatinNamesPlainInRussian) {
    // Each escape is one byte of code page 1252. A hex escape takes in all hex digits that follow,
    // so the letter after it must not be 0-9 or a-f; here they are n, l, a space and l.
    const char* const name = "FC Beauch\xEAne \xC6lfr\xEF\xF0 M\xFCller";
    for (const char* table : {"countries", "cities", "clubs", "players", "managers", "stadiums", "competitions"}) {
        const auto [text, offsets] = fixtures::StringTable({"none", name});
        // The texts and their offsets are one table in two files and must be written as a pair.
        // Entry 0 is "none" and entry 1 the accented name, the same in all seven tables.
        folder.Write(std::string("work/data/msa/") + table + ".mss", text);
        folder.Write(std::string("work/data/msa/") + table + ".mso", offsets);
    }
    // The plain form can be longer than the original: the single byte C6 becomes the two letters
    // AE, so the text cannot always be changed in place.
    const char* const plain = "FC Beauchene AElfrid Muller";
    // Only Russian changes the names. English and French must return the very bytes of the table,
    // as must countries and competitions in Russian.
    const struct {
        int32_t language;
        const char* people_and_places;  // cities, clubs, players, managers, stadiums
        const char* countries_and_competitions;
    } cases[] = {{KT_LANGUAGE_RUSSIAN, plain, name}, {KT_LANGUAGE_ENGLISH, name, name}, {KT_LANGUAGE_FRENCH, name, name}};
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        cKT_Core_Options given;
        given.language = c.language;
        Make_Core().Initialise_Part1(&given, nullptr, START_DATE, 1);
        ASSERT_FALSE(BPC_ISFATAL()) << c.language;
        EXPECT_STREQ(BPC_MSA_Cities().GetString(1), c.people_and_places) << c.language;
        EXPECT_STREQ(BPC_MSA_Clubs().GetString(1), c.people_and_places) << c.language;
        EXPECT_STREQ(BPC_MSA_Players().GetString(1), c.people_and_places) << c.language;
        EXPECT_STREQ(BPC_MSA_Managers().GetString(1), c.people_and_places) << c.language;
        EXPECT_STREQ(BPC_MSA_Stadiums().GetString(1), c.people_and_places) << c.language;
        // Text that is already plain passes through unchanged.
        EXPECT_STREQ(BPC_MSA_Clubs().GetString(0), "none") << c.language;
        EXPECT_STREQ(BPC_MSA_Countries().GetString(1), c.countries_and_competitions) << c.language;
        EXPECT_STREQ(BPC_MSA_Competitions().GetString(1), c.countries_and_competitions) << c.language;
    }
    BPC_System().SetLanguage(BPC_LANGUAGE_ENGLISH);
}

// The busy state is the gate. From idle or loading part 2 runs and ends idle; from any other state
// tested it returns BPC_ERR_OK, calls nothing and leaves the state to its holder.
TEST_F(CoreWorld, PartTwoRunsOnlyWhenIdleOrLoading) {
    const Texts new_game = {"pnp_assets_initialise", "managers_prepare", "name_generator_reset", "name_generator_build",
                            "coaches_initialise",    "physios_create",   "scouts_create",        "busmen_create",
                            "clubs_prepare",         "competitions_kickstart", "players_count_real", "clubs_rank"};
    // After a load only the name generator is rebuilt and the real players counted. Staff
    // creation, club preparation and the league kick-start belong to a new game alone.
    const Texts after_load = {"name_generator_reset", "name_generator_build", "players_count_real"};
    struct Case {
        int32_t busy;
        int32_t after_load;
        Texts calls;
        int32_t busy_after;
    };
    // The part 2 row passes after_load as 1 to show that the flag does not open the gate by
    // itself.
    const Case cases[] = {
        {KT_CORE_IDLE, 0, new_game, KT_CORE_IDLE},          {KT_CORE_LOADING, 1, after_load, KT_CORE_IDLE},
        {KT_CORE_TICKING, 0, {}, KT_CORE_TICKING},          {KT_CORE_PART2, 1, {}, KT_CORE_PART2},
        {KT_CORE_SAVING, 0, {}, KT_CORE_SAVING},
    };
    for (const Case& k : cases) {
        cKT_Core& c = Started_Core();
        c.busy = k.busy;
        EXPECT_EQ(c.Initialise_Part2(k.after_load), BPC_ERR_OK);
        EXPECT_EQ(Calls(), k.calls) << k.busy;
        EXPECT_EQ(c.busy, k.busy_after) << k.busy;
        const bool ran = !k.calls.empty();
        // The closing text must be the last progress entry exactly when part 2 ran. The empty
        // check comes first because a refused run may have logged nothing.
        EXPECT_EQ(!Progress().empty() && Progress().back() == "Core Part 2 - Completed Sucessfully\n", ran) << k.busy;
    }
}

// The six steps in the table only report their failure, and part 2 still reaches clubs_rank and
// returns to idle. The league kick-start is the exception and is tried last, on a core of its own.
TEST_F(CoreWorld, PartTwoFailures) {
    struct Case {
        const char* step;
        int32_t answer;
        const char* report;
    };
    const Case cases[] = {
        {"pnp_assets_initialise", BPC_ERR_FILE_LOAD, "PNP Error: Cant Initialise the PNP Competitions"},
        {"managers_prepare", 1, "PNP Error: Cannot set the manager jobsize"},
        {"coaches_initialise", BPC_ERR_FILE_LOAD, "CORE ERROR: Problem Initialising the Coaches"},
        {"physios_create", BPC_ERR_FILE_LOAD, "CORE ERROR: Problem Initialising the Physios"},
        {"scouts_create", BPC_ERR_FILE_LOAD, "CORE ERROR: Problem Initialising the Scouts"},
        {"busmen_create", BPC_ERR_FILE_LOAD, "CORE ERROR: Problem Initialising the Commercial Managers"},
    };
    for (const Case& k : cases) {
        cKT_Core& c = Started_Core();
        Answers().clear();
        Answers()[k.step] = k.answer;
        DebugCapture capture;
        c.Initialise_Part2(0);
        EXPECT_TRUE(capture.Has(k.report)) << k.step;
        EXPECT_EQ(c.busy, KT_CORE_IDLE) << k.step;
        EXPECT_EQ(Calls().back(), "clubs_rank") << k.step;
    }

    // A league kick-start that fails locks the core busy.
    cKT_Core& c = Started_Core();
    Answers().clear();
    Answers()["competitions_kickstart"] = BPC_ERR_FILE_LOAD;
    DebugCapture capture;
    EXPECT_EQ(c.Initialise_Part2(0), BPC_ERR_GENERIC);
    EXPECT_TRUE(capture.Has("Cant kickstart the PnP Comp System"));
    EXPECT_EQ(BPC_Error().GetLine(), 4010);
    // The busy state is not released after this failure, so nothing else can start on a half-built
    // league.
    EXPECT_EQ(c.busy, KT_CORE_PART2);
    EXPECT_EQ(Calls().back(), "competitions_kickstart");
    // The tick does no work but hands back the error still standing. On a core busy with part 2
    // and without an error, the same call returns BPC_ERR_OK.
    EXPECT_EQ(c.Tick(cKT_Core::DAY_MINUTES), BPC_ERR_GENERIC);
}

// Dirties the core first, so that each check below proves a value was put back and not merely
// never touched.
TEST_F(CoreWorld, ResetClearsTheGame) {
    cKT_Core& c = Started_Core();
    ASSERT_EQ(c.cities.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.users.Create(cKT_Users::START_COUNT), BPC_ERR_OK);
    c.ham = reinterpret_cast<cKT_HAM*>(&c);  // only compared: the fake frees nothing
    c.busy = KT_CORE_TICKING;
    c.request = KT_REQUEST_LOAD;
    c.options.language = KT_LANGUAGE_FRENCH;
    c.in_conversation = 1;
    Game_Random_Seed = 99;
    c.Reset();
    // ham_destroy appears because ham was set above, and it comes before the counters are reset.
    EXPECT_EQ(Calls(), (Texts{"communicator_clear", "contracts_reset", "transfers_reset", "loans_reset",
                              "emotions_reset", "name_generator_reset", "match_engine_reset", "ham_destroy",
                              "counters_reset"}));
    EXPECT_EQ(c.ham, nullptr);
    EXPECT_EQ(c.strings, nullptr);
    // The global must go with the core's pointer, or readers of it would be left with a table that
    // no longer exists.
    EXPECT_EQ(KT_CoreStrings, nullptr);
    EXPECT_EQ(c.cities.GetCapacity(), 0);
    EXPECT_EQ(c.users.GetCapacity(), 0);
    EXPECT_EQ(c.initialised, 0);
    EXPECT_EQ(c.in_conversation, 0);
    EXPECT_EQ(c.busy, 0);
    EXPECT_EQ(c.request, 0);
    EXPECT_EQ(c.options.language, KT_LANGUAGE_ENGLISH);
    EXPECT_EQ(c.clock.now, 0u);
    // Back to 54321, the same value part 1 uses for seed 0, so a game after a reset does not carry
    // on the old random sequence.
    EXPECT_EQ(Game_Random_Seed, 54321);
    EXPECT_STREQ(c.data_folder.c_str(), "");
}

// The global follows the life of the object: it points at the core once made and is null after the
// delete.
TEST_F(CoreWorld, OneRunningCore) {
    cKT_Core& c = Make_Core();
    EXPECT_EQ(KT_Game_Core, &c);
    cID id;
    c.Get_ID(&id);
    EXPECT_EQ(id, cID(KTCORE_TYPEID_Core, 1));
    // The core's identity is fixed: the call is accepted but changes nothing.
    c.Set_ID(cID(3, 3));
    c.Get_ID(&id);
    EXPECT_EQ(id, cID(KTCORE_TYPEID_Core, 1));
    delete core;
    // The fixture still holds this pointer, so it is cleared by hand once the object is gone.
    core = nullptr;
    EXPECT_EQ(KT_Game_Core, nullptr);
}

// A load is refused with 0 for a name that does not fit, a missing file, a busy core or a request
// already queued. A refusal leaves the request and the stored file as they were.
TEST_F(CoreWorld, LoadRequests) {
    cKT_Core& c = Started_Core();
    cBPC_File file;
    uint8_t buffer[4];
    // One character too many: the name needs room for its closing zero, so NAME_SIZE - 1 is the
    // longest that fits, as the accepted request below shows.
    const std::string too_long(cKT_Core::NAME_SIZE, 'x');
    EXPECT_EQ(c.Request_Load(too_long.c_str(), &file, buffer, nullptr), 0);
    EXPECT_EQ(c.Request_Load("a.sav", nullptr, buffer, nullptr), 0);
    EXPECT_EQ(c.request, KT_REQUEST_NONE);
    c.busy = KT_CORE_TICKING;
    EXPECT_EQ(c.Request_Load("a.sav", &file, buffer, nullptr), 0);
    EXPECT_EQ(c.request, KT_REQUEST_NONE);
    EXPECT_EQ(c.io_file, nullptr);
    c.busy = KT_CORE_IDLE;

    const std::string longest(cKT_Core::NAME_SIZE - 1, 'y');
    EXPECT_EQ(c.Request_Load(longest.c_str(), &file, buffer, nullptr), 1);
    EXPECT_EQ(std::string(c.io_name), longest);
    EXPECT_EQ(c.io_file, &file);
    EXPECT_EQ(c.io_data, buffer);
    // 20 * 1024 * 1024 bytes, set by the request itself.
    EXPECT_EQ(c.io_limit, 20971520u);
    EXPECT_EQ(c.request, KT_REQUEST_LOAD);
    // A queued load is never replaced, nor pushed aside by the deferred job.
    cBPC_File other;
    EXPECT_EQ(c.Request_Load("b.sav", &other, buffer, nullptr), 0);
    EXPECT_EQ(c.io_file, &file);
    EXPECT_EQ(c.Request_Deferred_Job(), 0);
    EXPECT_EQ(c.request, KT_REQUEST_LOAD);

    // Empties the single request slot by hand, with no tick to serve the load, so the deferred job
    // can now take it. A second deferred job finds it taken and gets 0.
    c.request = KT_REQUEST_NONE;
    EXPECT_EQ(c.Request_Deferred_Job(), 1);
    EXPECT_EQ(c.request, KT_REQUEST_DEFERRED_JOB);
    EXPECT_EQ(c.Request_Deferred_Job(), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
