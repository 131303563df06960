/** @file cPnP_Comp_Sys_Season.cpp Plugging in the definitions' clubs and players, the day stage and the season roll-over. */
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cKT_Clock.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace {

// Gives steps that wrap a call without a result something to return: the error state that call
// left behind.
int32_t Comp_Sys_Season_Current() { return BPC_Error().GetCurrent(); }

// An unset step counts as done and reports the current error, so a step table may be filled only
// in part.
int32_t Run(KT_PnP_Season_Step step) {
    if (step == nullptr) return Comp_Sys_Season_Current();
    return step();
}

}  // namespace

// The core is looked up when a step runs, not when the table is built, so the table can be made
// before the core exists. The two steps that take a definition use it unchecked; Process_Day
// passes them only definitions it has found.
cPnP_Season_Steps KT_PnP_Default_Season_Steps() {
    cPnP_Season_Steps steps;
    steps.players_season_end = [] {
        if (KT_Game_Core != nullptr) KT_Game_Core->players.Season_End();
        return Comp_Sys_Season_Current();
    };
    steps.clubs_squad_pass = [] { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Release_Bots() : Comp_Sys_Season_Current(); };
    steps.clubs_reset_counters = [] {
        if (KT_Game_Core != nullptr) KT_Game_Core->clubs.Reset_Counters();
        return Comp_Sys_Season_Current();
    };
    steps.competitions_season_end = [] {
        if (KT_Game_Core != nullptr) KT_Game_Core->comp_system.Season_End();
        return Comp_Sys_Season_Current();
    };
    steps.players_retirements = [] {
        if (KT_Game_Core != nullptr) KT_Game_Core->players.Process_Retirements();
        return Comp_Sys_Season_Current();
    };
    steps.monthly_awards = [](cPnP_Competition* definition) {
        definition->Give_Monthly_Awards();
        return Comp_Sys_Season_Current();
    };
    steps.title_race_check = [](cPnP_Competition* definition) {
        definition->Check_Title_Race();
        return Comp_Sys_Season_Current();
    };
    return steps;
}

// Needs KT_Game_Core, which Initialise_PnP_Assets has checked. Clubs load before players, and a
// failure in either stops there without undoing what was already loaded.
bool cPnP_Comp_Sys::Load_Folder(const char* folder, const char* name) {
    if (KT_Game_Core->clubs.PnP_Initialise(folder) != BPC_ERR_OK) {
        BPC_ErrorPrintf("Error Initialising PnP Clubs for comp [%s]", name);
        return false;
    }
    if (KT_Game_Core->players.PnP_Initialise(folder) != BPC_ERR_OK) {
        BPC_ErrorPrintf("Error Initialising PnP Players for comp [%s]", name);
        return false;
    }
    return true;
}

// Works in two passes: first it marks the definitions to load, then it loads the marked folders
// and finally the assets folder itself. The mark means chosen, while A_PLUGGED_IN means the folder
// was loaded.
int32_t cPnP_Comp_Sys::Initialise_PnP_Assets() {
    if (KT_Game_Core == nullptr) return BPC_SETERROR(BPC_ERR_NOT_INITIALISED);
    cKT_Core& core = *KT_Game_Core;
    const char* assets = BPC_Paths().GetPath("<ASSETS>", "[ASSETS]");
    const std::string assets_folder = assets != nullptr ? assets : "";

    // Marks and bits from an earlier call are dropped first, or a country since switched off would
    // keep its definitions plugged in.
    std::fill(marks.begin(), marks.end(), 0);
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        if (cPnP_Competition* definition = Get(index)) definition->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    }
    // The order of the plugged-in countries does not matter here: the folders load in index order below.
    for (int32_t line = 1; line <= core.countries.GetHighest(); ++line) {
        const cKT_Country* country = core.countries.Get(line);
        if (country == nullptr || !country->Is_Active()) continue;
        for (int32_t index = 1; index <= GetHighest(); ++index) {
            cPnP_Competition* definition = Get(index);
            if (definition != nullptr && definition->country == country->id) Mark(definition);
        }
    }
    // The European tournaments are played whichever countries are plugged in.
    for (int32_t index : {cPnP_Competition::EUROPEAN_A, cPnP_Competition::EUROPEAN_B}) {
        // A tournament already marked through its country does no harm: the load below visits each
        // index once.
        if (cPnP_Competition* definition = Get(index)) Mark(definition);
    }

    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cPnP_Competition* definition = Get(index);
        if (definition == nullptr || !Is_Marked(index)) continue;
        const std::string folder = KT_Data_Path(assets_folder.c_str(), definition->Get_Asset_Name());
        if (!Load_Folder(folder.c_str(), definition->Get_Full_Name())) {
            BPC_ErrorPrintf("Initialising the PnP Assets of %s", definition->Get_Full_Name());
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        // Set only once both clubs and players are in. After a failure the definitions loaded
        // before it keep their bit.
        definition->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    }

    if (core.clubs.PnP_Initialise(assets_folder.c_str()) != BPC_ERR_OK) {
        BPC_ErrorPrintf("Error Initialising PnP Clubs for comp [WORLD]");
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    if (core.players.PnP_Initialise(assets_folder.c_str()) != BPC_ERR_OK) {
        BPC_ErrorPrintf("Error Initialising PnP Players for comp [WORLD]");
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    // Waits until the last club folder is read, so clubs from the assets folder have their rating
    // stored too.
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        if (cKT_Club* club = core.clubs.Get(line)) club->Store_Rating();
    }
    return core.players.Settle_Data_Players();
}

// The roll-over comes first, and a fatal error in it skips the definitions for that day.
int32_t cPnP_Comp_Sys::Process_Day() {
    Season_Rollover();
    if (BPC_ISFATAL()) return Comp_Sys_Season_Current();
    const bool new_month = KT_Game_Core != nullptr && (KT_Game_Core->clock.flags & KT_CLOCK_NEW_MONTH) != 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cPnP_Competition* definition = Get(index);
        if (definition == nullptr) continue;
        if (new_month && steps.monthly_awards != nullptr) steps.monthly_awards(definition);
        // Cleared between the two steps: the awards still see bits set earlier, while a bit set by
        // the title race check lasts until the next day's pass.
        definition->flags_a &= ~(cPnP_Competition::A_SEASON_ENDED | cPnP_Competition::A_STARTED);
        if (steps.title_race_check != nullptr) steps.title_race_check(definition);
        if (BPC_ISFATAL()) break;
    }
    return Comp_Sys_Season_Current();
}

// Nothing records that the roll-over has run, so it relies on one call per game day; a second call
// on the same date would run the steps again.
int32_t cPnP_Comp_Sys::Season_Rollover() {
    if (KT_Game_Core == nullptr) return Comp_Sys_Season_Current();
    const BPC_PackedTime today = KT_Game_Core->clock.packed_now;
    if (Packed_Month(today) != ROLLOVER_MONTH || Packed_Day(today) != ROLLOVER_DAY) return Comp_Sys_Season_Current();
    const KT_PnP_Season_Step order[] = {steps.players_season_end, steps.clubs_squad_pass, steps.clubs_reset_counters,
                                        steps.competitions_season_end, steps.players_retirements};
    // Step results are not read; only a fatal error ends the chain, and a lesser one lets the
    // later steps run.
    for (KT_PnP_Season_Step step : order) {
        Run(step);
        if (BPC_ISFATAL()) break;
    }
    return Comp_Sys_Season_Current();
}
