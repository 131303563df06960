/** @file cKT_Core_Steps.cpp The steps of start-up, reset and the day that other systems of the game plug into the core. */
#include "cKT_Core_Steps.h"

#include "cBPC_Error.h"
#include "cKT_Contracts.h"
#include "cKT_LoanList.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_TransferList.h"
#include "cKT_Event_Functions.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_MissionSystem.h"
#include "cKT_ScoreSystem.h"
#include "cKT_TargetList.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"
#include "kt_ham.h"

namespace {
// Supplies the core with a table of day stages and a default set of step functions. Each table row
// pairs a stage number with a member of cKT_Core_Steps, so whoever walks the rows finds the
// function through the set in use and a replaced step needs no change here. The default steps are
// thin adapters that forward to a system held by the core or reached through a global accessor,
// and they hand back a status. Row 14, for instance, leads to clubs_day, which runs the clubs'
// Process_Day.
constexpr cKT_Core_Day_Stage DAY_STAGES[] = {
    {2, &cKT_Core_Steps::emotions_day},   {3, &cKT_Core_Steps::loans_day},
    {4, &cKT_Core_Steps::transfers_day},  {5, &cKT_Core_Steps::contracts_trigger},
    {6, &cKT_Core_Steps::stadiums_day},   {7, &cKT_Core_Steps::cities_day},
    {8, &cKT_Core_Steps::countries_day},  {9, &cKT_Core_Steps::players_day},
    {10, &cKT_Core_Steps::users_day},     {11, &cKT_Core_Steps::fixtures_day},
    {12, &cKT_Core_Steps::pnp_competitions_day}, {14, &cKT_Core_Steps::clubs_day},
    {15, &cKT_Core_Steps::busmen_day},    {16, &cKT_Core_Steps::informer_day},
};
}  // namespace

// The table has no end marker, so a caller that walks it needs the count; a null count pointer is
// accepted and skipped. The rows have static storage, so the returned pointer stays valid and must
// not be freed. Rows stand in ascending stage order, with no row for stage 13.
const cKT_Core_Day_Stage* KT_Core_Day_Stages(int32_t* count) {
    if (count != nullptr) *count = static_cast<int32_t>(sizeof DAY_STAGES / sizeof DAY_STAGES[0]);
    return DAY_STAGES;
}

// Fills a fresh set and returns it by value, so a caller may replace single entries in its own
// copy without touching anyone else's. The order of the assignments has no bearing on the order in
// which the steps run. The lambdas capture nothing: they work only from the core they are given
// and from global accessors, and values such as the clock's flags are read when the step runs, not
// here.
cKT_Core_Steps KT_Core_Default_Steps() {
    cKT_Core_Steps steps;
    // Each system of the game sets its entries here as it arrives.
    steps.type_info_register = [](cKT_Core*) {
        // Called for its effect alone, as the result is dropped; it comes before the resolvers are
        // registered.
        KT_TypeInfo();
        return cKT_TypeInfo::Register_Resolvers();
    };
    steps.save_sections_register = [](cKT_Core*) { return cKT_Core::Register_Save_Sections(); };
    steps.filter_fields_register = [](cKT_Core*) { return cKT_TypeInfo::Register_Filter_Fields(); };
    steps.missions_initialise = [](cKT_Core*) { return KT_MissionSystem().Initialise(); };
    steps.scores_reset = [](cKT_Core*) {
        KT_ScoreSystem().Reset();
        // Reset gives this step no status to pass on, so it reports the current error instead. The
        // other steps that end this way do the same.
        return BPC_Error().GetCurrent();
    };
    steps.missions_process = [](cKT_Core*) { return KT_MissionSystem().Process(); };
    steps.mission_attach_process = KT_Mission_Attach_Process;
    steps.contracts_reset = [](cKT_Core*) {
        KT_Contracts().Clear();
        return BPC_Error().GetCurrent();
    };
    steps.transfers_reset = [](cKT_Core*) { return KT_TransferList().Reset(); };
    steps.transfers_day = [](cKT_Core*) { return KT_TransferList().Process_Day(); };
    steps.loans_reset = [](cKT_Core*) { return KT_LoanList().Initialise(); };
    steps.loans_day = [](cKT_Core*) { return KT_LoanList().Process_Day(); };
    steps.ai_transfer_targets = [](cKT_Core*) { return Build_AI_Transfer_Targets(); };
    steps.contracts_trigger = [](cKT_Core*) { return KT_Contracts().Trigger_Contracts(0); };
    steps.tv_deal_setup = [](cKT_Core*) { return cKT_TV_Deal_Contract::Setup_TV_Deal(); };
    steps.tv_deal_find = [](cKT_Core* core) {
        // The search result is kept in the core, while the step returns the error state; a caller
        // that wants to know what was found must look at tv_contract.
        core->tv_contract = cKT_TV_Deal_Contract::Find_In_List();
        return BPC_Error().GetCurrent();
    };
    steps.informer_initialise = [](cKT_Core* core) { return core->informer.Initialise(); };
    steps.informer_day = [](cKT_Core* core) { return core->informer.Process_Day(core->clock.flags); };
    steps.interface_user_clear = [](cKT_Core*) {
        cKT_Interface_User::Reset(&KT_Interface_User());
        return BPC_Error().GetCurrent();
    };
    steps.skills_initialise = [](cKT_Core* core) { return core->skills.PNP_Initialise(); };
    steps.characteristics_initialise = [](cKT_Core* core) { return core->characteristics.PNP_Initialise(); };
    steps.tactics_initialise = [](cKT_Core* core) { return core->tactics.PnP_Initialise(); };
    steps.countries_initialise = [](cKT_Core* core) { return core->countries.PnP_Initialise(); };
    steps.cities_initialise = [](cKT_Core* core) { return core->cities.Initialise(); };
    // The core's quick-result engine plays the fixtures unless another engine is installed already.
    steps.ham_create = [](cKT_Core* core) {
        // The core's own engine is made even when another one is installed, and it belongs to the
        // core until ham_destroy deletes it. A second create without a destroy between them would
        // overwrite the only owning pointer.
        core->ham = new cKT_HAM(core);
        if (!KT_HAM_Engine_Installed()) KT_Set_HAM_Engine(core->ham);
        return BPC_Error().GetCurrent();
    };
    steps.ham_destroy = [](cKT_Core* core) {
        // Uninstalls the engine only when it is the core's own, so one installed from elsewhere
        // stays in place. This must come before the delete, or the installed pointer would refer
        // to freed memory. With ham set to null afterwards, running the step again deletes
        // nothing.
        if (&KT_HAM_Engine() == core->ham) KT_Set_HAM_Engine(nullptr);
        delete core->ham;
        core->ham = nullptr;
        return BPC_Error().GetCurrent();
    };
    steps.stadiums_initialise = [](cKT_Core* core) { return core->stadiums.PnP_Initialise(); };
    steps.facilities_initialise = [](cKT_Core* core) { return core->facilities.PNP_Initialise(); };
    steps.managers_initialise = [](cKT_Core* core) { return core->managers.PnP_Initialise(); };
    steps.managers_prepare = [](cKT_Core* core) { return core->managers.Prepare_Managers(); };
    steps.coaches_initialise = [](cKT_Core* core) { return core->coaches.Initialise(); };
    steps.physios_create = [](cKT_Core* core) { return core->physios.Create_Physios(); };
    steps.scouts_create = [](cKT_Core* core) { return core->scouts.Create_Scouts(); };
    steps.busmen_create = [](cKT_Core* core) { return core->busmen.Create_BusMen(); };
    steps.busmen_day = [](cKT_Core* core) { return core->busmen.Process_Day(0, core->clock.flags); };
    steps.stadiums_day = [](cKT_Core* core) { return core->stadiums.Process_Day(0, core->clock.flags); };
    steps.cities_day = [](cKT_Core* core) { return core->cities.Process_Day(0, core->clock.flags); };
    steps.countries_day = [](cKT_Core* core) { return core->countries.Process_Day(0, core->clock.flags); };
    steps.players_pre_initialise = [](cKT_Core* core) { return core->players.PnP_Pre_Initialise(); };
    steps.players_count_real = [](cKT_Core* core) {
        core->players.Count_Real_Players();
        return BPC_Error().GetCurrent();
    };
    steps.players_day = [](cKT_Core* core) { return core->players.Process_Day(0, core->clock.flags); };
    steps.emotions_reset = [](cKT_Core* core) {
        core->emotions.Reset();
        return BPC_Error().GetCurrent();
    };
    steps.emotions_day = [](cKT_Core* core) {
        core->emotions.Process_Day(core->clock.flags);
        return BPC_Error().GetCurrent();
    };
    steps.event_functions_register = [](cKT_Core*) {
        Register_Core_Event_Functions();
        Register_Transfer_Talk_Event_Functions();
        return BPC_Error().GetCurrent();
    };
    steps.name_generator_reset = [](cKT_Core* core) {
        core->name_generator.Reset();
        return BPC_Error().GetCurrent();
    };
    steps.name_generator_build = [](cKT_Core* core) {
        core->name_generator.Initialise();
        return BPC_Error().GetCurrent();
    };
    steps.pnp_competitions_initialise = [](cKT_Core* core) { return core->pnp_comp_sys.PnP_Initialise(); };
    steps.pnp_assets_initialise = [](cKT_Core* core) { return core->pnp_comp_sys.Initialise_PnP_Assets(); };
    steps.pnp_competitions_day = [](cKT_Core* core) { return core->pnp_comp_sys.Process_Day(); };
    steps.competition_system_load = [](cKT_Core* core) { return core->comp_system.Load(); };
    steps.competitions_kickstart = [](cKT_Core* core) { return core->comp_system.Kickstart_Competitions(); };
    steps.fixtures_day = [](cKT_Core* core) { return core->comp_system.Process_Day(); };
    steps.fixtures_play_user_competition = [](cKT_Core*) {
        // No competition or user is passed along, so the choice of fixtures rests entirely with
        // Play_Fixtures.
        KT_Fixtures().Play_Fixtures();
        return BPC_Error().GetCurrent();
    };
    steps.clubs_create = [](cKT_Core* core) { return core->clubs.Create_Collection(); };
    steps.clubs_prepare = [](cKT_Core* core) {
        for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
            if (cKT_Club* club = core->clubs.Get(line)) core->clubs.Prepare_Club(club);
            // Prepare_Club's own result is not looked at; a fatal error ends the loop here, while
            // after a lesser one the remaining clubs are still prepared. Either way the step
            // returns the error current at the end.
            if (BPC_ISFATAL()) break;
        }
        return BPC_Error().GetCurrent();
    };
    steps.clubs_rank = [](cKT_Core* core) {
        // The call returns how many clubs were ranked, which must not be passed on as the step's
        // result: a count of 20 would be read as an error code.
        core->clubs.Rank_League_Clubs();
        return BPC_Error().GetCurrent();
    };
    steps.clubs_day = [](cKT_Core* core) { return core->clubs.Process_Day(0); };
    steps.users_create = [](cKT_Core* core) { return core->users.Create_Collection(); };
    steps.users_day = [](cKT_Core* core) {
        // Unlike the other day steps, this one also needs the packed date, taken from the same
        // clock as the flags.
        return core->users.Process_Day(0, core->clock.flags, core->clock.packed_now);
    };
    return steps;
}
