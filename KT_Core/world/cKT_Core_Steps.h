/** @file cKT_Core_Steps.h The steps of start-up, reset and the day that other systems of the game plug into the core. */
#pragma once

#include <cstdint>

class cKT_Core;
class cLuaProcess;

// A step of another system; returns an error code (BPC_ERR_OK when it went well) unless its entry says otherwise.
using KT_Core_Step = int32_t (*)(cKT_Core* core);

// Each entry is the function that does that step. A null entry is a system the game does not have yet: its
// step is passed over as if it succeeded. KT_Core_Default_Steps() fills the table; owners plug their
// functions in there, in the order below.
struct cKT_Core_Steps {
    // Reset (in this order).
    KT_Core_Step communicator_clear = nullptr;
    KT_Core_Step contracts_reset = nullptr;  // empties the contract list and clears its flag
    KT_Core_Step transfers_reset = nullptr;
    KT_Core_Step loans_reset = nullptr;
    KT_Core_Step emotions_reset = nullptr;
    KT_Core_Step name_generator_reset = nullptr;
    KT_Core_Step match_engine_reset = nullptr;
    KT_Core_Step ham_destroy = nullptr;      // frees core->ham and sets it to null
    KT_Core_Step counters_reset = nullptr;   // the quick-result engine's running counter, the player-library counter

    // Start-up part 1 (in this order).
    KT_Core_Step type_info_register = nullptr;
    KT_Core_Step save_sections_register = nullptr;
    KT_Core_Step filter_fields_register = nullptr;  // once per program run
    KT_Core_Step missions_initialise = nullptr;
    KT_Core_Step scores_reset = nullptr;
    KT_Core_Step informer_initialise = nullptr;
    KT_Core_Step skills_initialise = nullptr;
    KT_Core_Step characteristics_initialise = nullptr;
    KT_Core_Step facilities_initialise = nullptr;
    KT_Core_Step interface_user_clear = nullptr;
    KT_Core_Step countries_initialise = nullptr;  // a failure stops part 1
    KT_Core_Step cities_initialise = nullptr;     // a failure stops part 1
    KT_Core_Step ham_create = nullptr;            // sets core->ham
    KT_Core_Step tactics_initialise = nullptr;
    KT_Core_Step stadiums_initialise = nullptr;
    KT_Core_Step managers_initialise = nullptr;
    KT_Core_Step pnp_competitions_initialise = nullptr;
    KT_Core_Step competition_system_load = nullptr;
    KT_Core_Step clubs_create = nullptr;
    KT_Core_Step players_pre_initialise = nullptr;
    // (emotions_reset again)
    KT_Core_Step event_functions_register = nullptr;
    KT_Core_Step users_create = nullptr;
    // (contracts_reset, transfers_reset, loans_reset again)
    KT_Core_Step tv_deal_setup = nullptr;  // 0 when no TV deal could be set up; sets core->tv_contract
    KT_Core_Step formations_load = nullptr;
    // After a load: sets core->tv_contract to the contract list's TV deal (kind 3); it stays null without one.
    KT_Core_Step tv_deal_find = nullptr;

    // Start-up part 2 (in this order; "new game" steps are passed over after a load).
    KT_Core_Step pnp_assets_initialise = nullptr;  // new game
    KT_Core_Step managers_prepare = nullptr;       // new game; non-zero when a manager could not be prepared
    // (name_generator_reset)
    KT_Core_Step name_generator_build = nullptr;
    KT_Core_Step coaches_initialise = nullptr;     // new game, and the four below
    KT_Core_Step physios_create = nullptr;
    KT_Core_Step scouts_create = nullptr;
    KT_Core_Step busmen_create = nullptr;
    KT_Core_Step clubs_prepare = nullptr;
    KT_Core_Step competitions_kickstart = nullptr;  // a failure leaves the core busy for good
    KT_Core_Step players_count_real = nullptr;
    KT_Core_Step clubs_rank = nullptr;              // new game

    // The tick's deferred job: the other fixtures of the user's competition, before the user's match.
    KT_Core_Step fixtures_play_user_competition = nullptr;

    // The day, before the numbered stages (their errors are not tested).
    KT_Core_Step missions_process = nullptr;
    KT_Core_Step ai_transfer_targets = nullptr;
    // The numbered day stages: see KT_Core_Day_Stages().
    KT_Core_Step emotions_day = nullptr;           // 2
    KT_Core_Step loans_day = nullptr;              // 3
    KT_Core_Step transfers_day = nullptr;          // 4
    KT_Core_Step contracts_trigger = nullptr;      // 5
    KT_Core_Step stadiums_day = nullptr;           // 6
    KT_Core_Step cities_day = nullptr;             // 7
    KT_Core_Step countries_day = nullptr;          // 8
    KT_Core_Step players_day = nullptr;            // 9
    KT_Core_Step users_day = nullptr;              // 10
    KT_Core_Step fixtures_day = nullptr;           // 11
    KT_Core_Step pnp_competitions_day = nullptr;   // 12
    KT_Core_Step clubs_day = nullptr;              // 14
    KT_Core_Step busmen_day = nullptr;             // 15
    KT_Core_Step informer_day = nullptr;           // 16

    // After a load: hands a restored Lua process to the mission of that index.
    int32_t (*mission_attach_process)(int32_t mission_index, cLuaProcess* process) = nullptr;
};

// One numbered stage of the day.
struct cKT_Core_Day_Stage {
    int32_t number;
    KT_Core_Step cKT_Core_Steps::*step;
};

// The numbered stages in the order they run (there is no stage 13).
const cKT_Core_Day_Stage* KT_Core_Day_Stages(int32_t* count);

// The steps of the systems the game has.
cKT_Core_Steps KT_Core_Default_Steps();
