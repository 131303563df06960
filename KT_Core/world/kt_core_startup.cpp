/** @file kt_core_startup.cpp The game core's start-up: part 1 builds the world from the asset files, part 2 finishes the game. */
#include <cstdlib>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "ESYS_Hooks.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cESYS_FSM_Registry.h"
#include "cESYS_MemoryRegistry.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cLuaProcessFactory.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
// The report lines name this file as the core's reports always have.
constexpr const char* STARTUP_SOURCE = "kt_core";
// Fixed numbers handed to SetError together with STARTUP_SOURCE, so the place a report names stays
// the same when lines are added to this file.
constexpr int32_t LINE_COUNTRIES = 3541;
constexpr int32_t LINE_CITIES = 3560;
constexpr int32_t LINE_KICKSTART = 4010;

// Indexed by language number. Slot 0 is only a filler: the loop in Initialise_Part1 starts at 1
// and runs up to KT_LANGUAGE_RUSSIAN inclusive, so the table needs an entry for each number up to
// that one.
const char* const DEFAULT_FOLDERS[] = {"", "./english", "./french", "./german", "./italian", "./spanish", "./russian"};

// Handed to ESYS_SetClock as a plain function, so it finds the core through the global pointer and
// answers 0 while there is no core.
KT_GameTime Core_Now() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0; }

// Work the platform keeps for the whole program run: done by the first part 1 only.
struct Run_Once {
    bool filter_fields = false;
    bool memory_registry = false;
    bool fsm_registry = false;
};
// The function-local static lives until the program ends, outside the core, which lets the flags
// hold for later games in the same run.
Run_Once& Once() {
    static Run_Once once;
    return once;
}

// Only logs the outcome: a failed step sets no error here and does not stop the start-up. The text
// goes through "%s" so that a percent sign in it can't be taken for a format.
void Report_Step(int32_t result, const char* failure) {
    if (result != BPC_ERR_OK) {
        BPC_ErrorPrintf("%s", failure);
    } else {
        BPC_Progress("OK\n");
    }
}
}  // namespace

void cKT_Core::Start_Clock(BPC_PackedTime start_date) {
    const KT_GameTime start = Recompose_Time(&start_date);
    clock.start = start;
    // Must take the old now before now is overwritten. Tick reads previous equal to now as a clock
    // that was never started, and then advances nothing.
    clock.previous = clock.now;
    clock.now = start;
    clock.packed_now = start_date;
    clock.last_day = Packed_Day(start_date);
    clock.last_month = Packed_Month(start_date);
    clock.last_year = Packed_Year(start_date);
    clock.Set_Season_Dates();
}

// Returns the current error code, but what opens the core to Tick is initialised, set here only
// when Load_World answers true. Null options select the defaults, and a zero new_seed selects
// DEFAULT_SEED.
int32_t cKT_Core::Initialise_Part1(const cKT_Core_Options* given, const char* sub_path, BPC_PackedTime start_date,
                                   int32_t new_seed) {
    LUA_ProcessFactory().SetPatchFunction(cKT_Core::Patch_Lua_Process);
    LUA_ProcessFactory().SetScriptRoot(BPC_Paths().GetPath("<LUA>", "[LUA]"));
    ESYS_SetClock(Core_Now);
    // An error already latched as fatal ends the call ahead of Reset, so the world of the previous
    // game has not been touched yet.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    Reset();
    if (event_system == nullptr) Event_GetSystem();

    // Below the working folder, unless the front end hands over a full path.
    data_folder.Set(sub_path != nullptr && sub_path[0] == '/' ? "" : "./");
    // A sub_path of "data" gives "./data", "/games/data" stays as it is, and a null one leaves
    // "./".
    if (sub_path != nullptr) data_folder.Append(sub_path);
    // Tick calls these two hooks around the day it runs. A front end that wants them has to set
    // them again after part 1.
    before_day_hook = nullptr;
    after_day_hook = nullptr;

    if (given != nullptr) {
        // Copies sizeof options bytes, so given must point to a complete cKT_Core_Options, and
        // that type must stay free of members that own memory.
        std::memcpy(static_cast<void*>(&options), given, sizeof options);
        // A new game never starts inside a time advance.
        options.advance_drop_deals = 0;
        options.advance_drop_user_deals = 0;
        // The language overrides the currency passed in. A language outside both tests keeps the
        // caller's choice, and the range test depends on the numbering from French to Dutch
        // staying unbroken.
        if (options.language == KT_LANGUAGE_ENGLISH) {
            options.currency = KT_CURRENCY_POUNDS;
        } else if (options.language >= KT_LANGUAGE_FRENCH && options.language <= KT_LANGUAGE_DUTCH) {
            options.currency = KT_CURRENCY_EUROS;
        }
    } else {
        options.Reset();
        for (int32_t language = 1; language <= KT_LANGUAGE_RUSSIAN; ++language) {
            options.Set_Language_Folder(language, DEFAULT_FOLDERS[language]);
        }
    }
    KT_Option_Floats = options.floats;
    BPC_System().SetLanguage(options.language);
    KT_Locale().Follow(options);

    // A new game starts the players' attribute stream afresh: no game may follow on from the last one played.
    KT_Attribute_Seed = BPC_RANDOM_START_SEED;
    if (new_seed != 0) {
        // The three seeds differ for a negative value: -1 gives srand 4294967295, gives
        // Game_Random_Seed 2147483647 through the mask that drops the sign bit, and leaves seed at
        // -1.
        std::srand(static_cast<unsigned>(new_seed));
        Game_Random_Seed = new_seed & 0x7FFFFFFF;
        seed = new_seed;
    } else {
        std::srand(DEFAULT_SEED);
        Game_Random_Seed = DEFAULT_SEED;
        seed = DEFAULT_SEED;
    }

    Run(&cKT_Core_Steps::type_info_register);
    Run(&cKT_Core_Steps::save_sections_register);

    Start_Clock(start_date);
    Load_MSA_Tables();

    if (!Once().filter_fields) {
        // Set before the step runs, so a registration that failed is not tried again by a later
        // part 1.
        Once().filter_fields = true;
        Run(&cKT_Core_Steps::filter_fields_register);
    }
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (!Once().memory_registry) {
        Once().memory_registry = true;
        ESYS_MemoryRegistry().Clear();
    }
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Run(&cKT_Core_Steps::missions_initialise);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (!Once().fsm_registry) {
        Once().fsm_registry = true;
        ESYS_FSM_Registry().Clear();
    }
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Run(&cKT_Core_Steps::scores_reset);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    if (Load_World()) initialised = 1;
    return BPC_Error().GetCurrent();
}

// Only countries and cities are indispensable: if either fails, the function returns false and
// skips all that follows. Later steps at most log a failure and loading goes on, so true does not
// mean that each step succeeded.
bool cKT_Core::Load_World() {
    BPC_Progress("Init m_informer\n");
    Run(&cKT_Core_Steps::informer_initialise);
    Run(&cKT_Core_Steps::skills_initialise);
    Run(&cKT_Core_Steps::characteristics_initialise);
    Run(&cKT_Core_Steps::facilities_initialise);

    BPC_Progress("Init m_pstrings\n");
    strings = new cKT_Strings();
    KT_CoreStrings = strings;
    cBPC_String strings_path;
    // The file name is joined straight onto the language path, so that path must bring its own
    // separator. It is asked for after part 1 has passed the language to BPC_System.
    strings_path.Format("%sp_string.sin", BPC_Paths().GetLanguagePath());
    strings->Initialise(strings_path.c_str());
    Run(&cKT_Core_Steps::interface_user_clear);

    BPC_Progress("Initialising Countries");
    if (Run(&cKT_Core_Steps::countries_initialise) != BPC_ERR_OK) {
        BPC_Progress("Problem\n");
        BPC_ErrorPrintf("PnP Error: Initialising Countries");
        BPC_Error().SetError(BPC_ERR_GENERIC, STARTUP_SOURCE, LINE_COUNTRIES);
        return false;
    }
    BPC_Progress("OK\n");
    BPC_Progress("PnP Initialise Cities\n");
    if (Run(&cKT_Core_Steps::cities_initialise) != BPC_ERR_OK) {
        BPC_Progress("Problem\n");
        BPC_ErrorPrintf("PnP Error: Initialising Cities");
        BPC_Error().SetError(BPC_ERR_GENERIC, STARTUP_SOURCE, LINE_CITIES);
        return false;
    }
    BPC_Progress("OK\n");

    BPC_Progress("Create HAM\n");
    Run(&cKT_Core_Steps::ham_create);
    BPC_Progress("PnP Initialise Tactics\n");
    Report_Step(Run(&cKT_Core_Steps::tactics_initialise), "Cant initialise the Tactics object");
    BPC_Progress("PnP Initialise Stadiums\n");
    Report_Step(Run(&cKT_Core_Steps::stadiums_initialise), "PNP Error: Cant initialise the Stadiums");
    BPC_Progress("PnP Initialise Managers\n");
    Report_Step(Run(&cKT_Core_Steps::managers_initialise), "PNP Error: Cant initialise the Managers");
    BPC_Progress("Part 1 - Initialise PNP Competitions\n");
    Report_Step(Run(&cKT_Core_Steps::pnp_competitions_initialise), "PNP Error: Cant Initialise the PNP Competitions");
    BPC_Progress("PnP Initialise Competition System\n");
    Report_Step(Run(&cKT_Core_Steps::competition_system_load), "PNP Error: Cant Initialise the Competition System");
    BPC_Progress("PnP Initialise Clubs\n");
    Report_Step(Run(&cKT_Core_Steps::clubs_create), "PNP Error: Cant Pre-initialise the Clubs");
    BPC_Progress("PnP Initialise Players\n");
    Report_Step(Run(&cKT_Core_Steps::players_pre_initialise), "PNP Error: Cant Pre-initialise the Players");

    BPC_Progress("Init Emotions\n");
    Run(&cKT_Core_Steps::emotions_reset);
    Run(&cKT_Core_Steps::event_functions_register);

    BPC_Progress("Initialising Users\n");
    if (Run(&cKT_Core_Steps::users_create) != BPC_ERR_OK) {
        BPC_Progress("Problem\n");
        BPC_ErrorPrintf("CORE ERROR: Problem Initialising the Users");
    } else {
        BPC_Progress("OK\n");
    }

    BPC_Progress("Init contracts\n");
    Run(&cKT_Core_Steps::contracts_reset);
    BPC_Progress("Init transfer offers\n");
    Run(&cKT_Core_Steps::transfers_reset);
    BPC_Progress("Init loan offers\n");
    Run(&cKT_Core_Steps::loans_reset);

    BPC_Progress("Init m_tvcontract\n");
    // Without the contract system there is no TV deal to set up, and nothing to report.
    if (steps.tv_deal_setup != nullptr && steps.tv_deal_setup(this) == 0) {
        BPC_ErrorPrintf("Cannot initialise the TV Deal");
    }

    Run(&cKT_Core_Steps::formations_load);
    return true;
}

// An after_load of 0 finishes a new game. Tick passes 1 once a save has been read, and then only
// the name generator and the count of real players are redone, so the loaded staff, clubs and
// competitions are not set up over again.
int32_t cKT_Core::Initialise_Part2(int32_t after_load) {
    if (busy != KT_CORE_IDLE && busy != KT_CORE_LOADING) return BPC_Error().GetCurrent();
    // While this is set, a Tick or a second part 2 called from inside a step turns back at once.
    busy = KT_CORE_PART2;
    const bool new_game = after_load == 0;

    if (new_game) {
        BPC_Progress("PnP Initialise PNP Competitions\n");
        Report_Step(Run(&cKT_Core_Steps::pnp_assets_initialise), "PNP Error: Cant Initialise the PNP Competitions");
        if (Run(&cKT_Core_Steps::managers_prepare) != 0) BPC_ErrorPrintf("PNP Error: Cannot set the manager jobsize");
    }

    BPC_Progress("Init Name Generator\n");
    Run(&cKT_Core_Steps::name_generator_reset);
    Run(&cKT_Core_Steps::name_generator_build);

    if (new_game) {
        struct Staff_Step {
            const char* progress;
            // A pointer to member: the table names slots of cKT_Core_Steps, not functions, so it
            // stays valid whichever functions the slots hold.
            KT_Core_Step cKT_Core_Steps::*step;
            const char* report;
        };
        static const Staff_Step STAFF[] = {
            {"Initialising Coaches\n", &cKT_Core_Steps::coaches_initialise, "CORE ERROR: Problem Initialising the Coaches"},
            {"Initialising Physios\n", &cKT_Core_Steps::physios_create, "CORE ERROR: Problem Initialising the Physios"},
            {"Initialising Scouts\n", &cKT_Core_Steps::scouts_create, "CORE ERROR: Problem Initialising the Scouts"},
            {"Initialising Commercial Managers\n", &cKT_Core_Steps::busmen_create,
             "CORE ERROR: Problem Initialising the Commercial Managers"},
        };
        for (const Staff_Step& staff : STAFF) {
            BPC_Progress(staff.progress);
            // A failed group is reported and the next one is still tried.
            if (Run(staff.step) == BPC_ERR_OK) {
                BPC_Progress("OK\n");
            } else {
                BPC_Progress("Problem\n");
                BPC_ErrorPrintf("%s", staff.report);
            }
        }
        Run(&cKT_Core_Steps::clubs_prepare);
        BPC_Progress("Kickstarting All League Comps\n");
        if (Run(&cKT_Core_Steps::competitions_kickstart) != BPC_ERR_OK) {
            BPC_ErrorPrintf("Cant kickstart the PnP Comp System");
            // Returns with busy still at KT_CORE_PART2, so Tick and part 2 do nothing from then
            // on.
            return BPC_Error().SetError(BPC_ERR_GENERIC, STARTUP_SOURCE, LINE_KICKSTART);
        }
    }

    Run(&cKT_Core_Steps::players_count_real);
    BPC_Progress("Core Part 2 - Completed Sucessfully\n");
    busy = KT_CORE_IDLE;
    if (new_game) Run(&cKT_Core_Steps::clubs_rank);
    return BPC_Error().GetCurrent();
}
