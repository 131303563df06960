/** @file cKT_Comp_Services.h What running competitions ask of the definitions, the clubs, the fixtures and the calendar. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Competition;
struct cKT_Calendar_Entry;

// What a running competition reads of its plugged-in definition.
struct cKT_Comp_Definition_Facts {
    uint32_t flags_a = 0;  // plugged in 0; division 3-5; priority 6-13; European tournament 14; honours 20-24, 25-29
    uint32_t flags_b = 0;  // has a stage of format 2-4 bit 3; league level bit 10
    bool domestic_cup = false;
    bool european_cup = false;
    bool table_stage_started = false;  // a running competition of it keeping a table has its fixtures scheduled
};

// Which of a club's competition fields a competition it enters goes into.
enum class cKT_Club_Comp_Slot : int32_t {
    OTHER = 1,     // a European tournament: index and format
    LEAGUE = 2,    // league, division and second competition
    DOMESTIC_CUP = 3,
    EUROPEAN_CUP = 4,
};

// The definitions, clubs, fixtures and calendar answer through the installed instance; until one is installed
// this base answers as a world without definitions, fixtures or calendar days, and the season's end goes to
// the game's clubs.
class cKT_Comp_Services {
public:
    cKT_Comp_Services() = default;
    virtual ~cKT_Comp_Services() = default;
    cKT_Comp_Services(const cKT_Comp_Services&) = delete;
    cKT_Comp_Services& operator=(const cKT_Comp_Services&) = delete;

    // --- Definitions (the plugged-in competition system).
    // The highest index of the plugged-in competition system; 0 when it is empty.
    virtual int32_t Get_Highest_Definition();
    // False when no definition lives at the id's index.
    virtual bool Get_Definition(cID definition, cKT_Comp_Definition_Facts* facts);
    // The same without table_stage_started (left false), whose look over every running stage the frequent
    // flag readers cannot afford; this base asks Get_Definition.
    virtual bool Get_Definition_Flags(cID definition, cKT_Comp_Definition_Facts* facts);
    // The definition's full name; false when there is none.
    virtual bool Get_Full_Name(cID definition, std::string* name);
    virtual void On_Stage_Start(cID definition, cKT_Competition& stage);
    virtual void On_Stage_End(cID definition, cKT_Competition& stage);
    // The definition's main running competition becomes `competition`.
    virtual void Set_Main_Competition(cID definition, cID competition);
    // One more running competition belongs to the definition.
    virtual void Count_Running_Competition(cID definition);

    // --- Clubs.
    // The honour of a competition's end (a title, a stage won) with the definition's award data.
    virtual void On_Competition_End(cID club, cKT_Competition& competition);
    // The end of a league season for a club at the foot of its table.
    virtual void On_League_Season_End(cID club, cKT_Competition& competition);
    // The club enters the competition: the slot's competition fields get the definition and the format code
    // (and, for a league, the division).
    virtual void Set_Club_Competition(cID club, cKT_Club_Comp_Slot slot, cID definition, int32_t format,
                                      uint32_t division);
    // Prize money for the user's club into the accounts of the user who manages it; nothing without one.
    virtual void Post_Prize_Money(cID club, int32_t amount, cID payer);
    // The club's name for messages; its index when it has none.
    virtual std::string Get_Club_Name(cID club);

    // --- Fixtures and calendar.
    // Takes every fixture of the competition out of its days.
    virtual void Remove_Fixtures(cID competition);
    // The competition's calendar entries with a bit of `mask` from `date`'s day to the end of its calendar.
    virtual int32_t Count_Calendar_Entries(BPC_PackedTime date, const cKT_Competition& competition, uint32_t mask);
    // The split fixtures of a league stage; 1 when made.
    virtual int32_t Split_League(cKT_Competition& competition);
    // The replay days of the running competitions of a definition, in calendar order, appended to the list;
    // returns how many were appended.
    virtual int32_t List_Replay_Days(cID definition, std::vector<cKT_Calendar_Entry*>* out);
};

// The installed instance (never null).
cKT_Comp_Services& KT_Comp_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Comp_Services(cKT_Comp_Services* services);
