/** @file cPnP_Comp_Sys.h The plugged-in competition definitions: competitions.bin, plugging in, the day stage and PNP_CS. */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "KT_Comp_Stats.h"
#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cPnP_Competition.h"

class cFS_Form;
class cKT_Comp_Table;
class cKT_Fix;
class cPnP_Comp_Sys;
// The one collection of the plugged-in competitions; set by its owner, cleared when that collection is destroyed.
extern cPnP_Comp_Sys* KT_PnP_Comp_Sys;

// A step of another system run by the roll-over; returns an error code.
using KT_PnP_Season_Step = int32_t (*)();
// A step run for one definition by the day stage; returns an error code.
using KT_PnP_Definition_Step = int32_t (*)(cPnP_Competition* definition);

// What the day stage asks of the other systems, in the order it runs them. A null entry is a system the game
// does not have yet and is passed over. KT_PnP_Default_Season_Steps() fills the game's own.
struct cPnP_Season_Steps {
    // The roll-over on 20 June.
    KT_PnP_Season_Step players_season_end = nullptr;
    KT_PnP_Season_Step clubs_squad_pass = nullptr;     // free bots leave their clubs
    KT_PnP_Season_Step clubs_reset_counters = nullptr;
    KT_PnP_Season_Step competitions_season_end = nullptr;  // tables and fixtures cleared, season statistics too
    KT_PnP_Season_Step players_retirements = nullptr;
    // For every definition, daily.
    KT_PnP_Definition_Step monthly_awards = nullptr;  // on a new month
    KT_PnP_Definition_Step title_race_check = nullptr;
};
cPnP_Season_Steps KT_PnP_Default_Season_Steps();

class cPnP_Comp_Sys : public cKT_Collection<cPnP_Competition> {
public:
    static constexpr const char* NAME = "Comp Sys";
    static constexpr const char* SAVE_TAG = "PNP_CS";
    static constexpr int32_t ITEM_COUNT = 60000;
    static constexpr uint32_t ROLLOVER_DAY = 20;
    static constexpr uint32_t ROLLOVER_MONTH = 6;

    cPnP_Comp_Sys();
    ~cPnP_Comp_Sys() override;

    int32_t Create();
    // Not loaded, no definitions, no plugged-in marks.
    void Clear() override;

    // Loads competitions.bin from the assets folder; returns the current error.
    int32_t PnP_Initialise();
    // The loader proper, from any path. A file refused as a whole, or a record the collection cannot take,
    // leaves no definition and the loaded flag 0.
    int32_t Load_File(const char* path);
    // A definition stored at the ID's index; one whose line is taken is reported and returned unstored (the
    // caller then owns it). Null when none could be made.
    cPnP_Competition* Create_Definition(cID id);

    // Start-up part 2 of a new game: marks the definitions of the plugged-in countries and the European
    // tournaments, loads the clubs then players of each marked definition's folder, then the world's, stores
    // every club's rating and settles the players. Returns the current error.
    int32_t Initialise_PnP_Assets();
    // Day stage 12: the roll-over, then each definition's monthly awards, one-day flags and title race.
    int32_t Process_Day();
    // On 20 June only: the five season steps in order. Returns the current error.
    int32_t Season_Rollover();

    // The PNP_CS block: one record per definition in index order. Reading first clears the plugged-in bit of the
    // six main countries that have definitions, then the plugged-in definitions mark theirs again; it refuses a
    // block of another count and stops at a record without its check value or of another definition
    // (BPC_ERR_SS_CORRUPT_SAVE). Both return the current error.
    int32_t Serialise_Out();
    int32_t Serialise_In();

    // Runs the search of every plugged-in definition; 1.
    int32_t FS_Search_All(cFS_Form* form);
    // Cups or leagues in index order; the country filter applies to a country ID with an index only. With
    // `only_running` a league needs a main running competition that is played as a table and active.
    int32_t Get_Cups(cBPC_Filter<cID>* list, cID country);
    int32_t Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running);
    // Both kinds; with `plugged_only` a definition must be plugged in and a league played as a table.
    int32_t Get_Country_Definitions(cID country, bool plugged_only, cBPC_Filter<cID>* list);
    int32_t Get_European_Tournaments(cBPC_Filter<cID>* list);
    // 0 while an active league that is played as a table has an empty table; else 1.
    int32_t Are_League_Tables_Filled();
    int32_t Is_Club_In_European_Tournament(cID club);

    // --- Statistics over the played fixtures (cPnP_Comp_Sys_Stats.cpp). Each fills the table from its start, up
    // to its capacity, and returns the entries copied; nothing without a table stage under way.
    // Kinds 8-11 over the first definition of the list, from its season start to today.
    int32_t Build_Stat_Table(int32_t kind, const std::vector<int32_t>* definitions, cBPC_Filter<cKT_Stat_Entry>* table);
    // Kinds 3-7 over this month (KT_STAT_MONTH) or the season (KT_STAT_SEASON).
    int32_t Build_Period_Stat_Table(int32_t definition_index, int32_t kind, cBPC_Filter<cKT_Stat_Entry>* table,
                                    int32_t period);
    // One kind of Build_Period_Stat_Tables: the table it fills and the entries copied.
    struct Period_Request {
        int32_t kind = 0;
        cBPC_Filter<cKT_Stat_Entry>* table = nullptr;
        int32_t rows = 0;
    };
    // Several kinds of one definition and period from a single walk of its fixtures, each table filled (and the
    // season's players marked) as Build_Period_Stat_Table fills it for that kind alone: the awards ask for
    // several kinds at once, and each walk re-rates every player of every fixture.
    void Build_Period_Stat_Tables(int32_t definition_index, int32_t period, std::span<Period_Request> requests);
    // The form table of the definition, recent games first, sorted in league order; null when nothing was
    // played. The table stays the system's until the next call or Clear.
    cKT_Comp_Table* Make_Table(int32_t definition_index);
    static constexpr int32_t STAT_WORK_CAPACITY = 4096;
    static constexpr int32_t FORM_GAMES = 20;

    // The definition at a definition index, null without one.
    cPnP_Competition* Get(int32_t index) const { return Item_At(index); }
    bool Is_Marked(int32_t index) const;
    int32_t Is_Loaded() const { return loaded; }

    // The steps the day stage runs; replaceable before it runs.
    cPnP_Season_Steps steps;

private:
    bool Has_Definitions_Of(cID country) const;
    // Marks the definition plugged in.
    void Mark(cPnP_Competition* definition);
    // Loads the clubs then the players of one folder; false (reported) when either fails.
    bool Load_Folder(const char* folder, const char* name);

    // Runs the kind's accumulator over one played fixture into the work list.
    void Accumulate(int32_t kind, int32_t period, const cPnP_Competition& definition, const cKT_Fix& fixture);
    cKT_Stat_Entry* Work_Entry(cID id);
    int32_t Copy_Work_List(cBPC_Filter<cKT_Stat_Entry>* table);

    int32_t loaded = 0;
    std::vector<int32_t> marks;  // 1 at the index of each definition chosen to be plugged in
    std::vector<cKT_Stat_Entry> work;  // one query's entries only
    std::unique_ptr<cKT_Comp_Table> form;
};

// 1 when a running European competition holds the club; 0 for an ID that is no club.
int32_t Is_Club_In_European_Competition(cID club);
// The fixed qualification table the event checks read: 2, 1 or 0.
int32_t Is_Club_Qualified_For_Europe(cID club);
