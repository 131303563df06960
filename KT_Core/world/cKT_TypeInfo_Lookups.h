/** @file cKT_TypeInfo_Lookups.h What type information asks of the systems it reaches only through them. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

class cDBString;
class cFS_Form;

// What the resolvers, display names and filter fields read of a club.
struct cKT_TypeInfo_Club_Facts {
    bool in_use = false;  // the club's in-use flag (0x2000)
    std::string name;     // the club's short name
    cID country;
    cID city;
    cID stadium;
    cID league;
    cID manager;
    cID coach;
    cID physio;
    cID scout;
    cID commanager;
    int32_t rating = 0;  // the cached rating byte, 0 while not computed
    int32_t bank_balance = 0;
    bool user_club = false;
    bool top_club = false;
    int32_t world_order = 0;
    int32_t true_squad_size = 0;
};

// The clubs, competitions, fixtures, missions, loans and the user's facilities and staff tasks answer through the
// installed instance; until one is installed this base answers from the club queries alone (a club's country
// and league), the club's own name and in-use flag, and as a world without the rest.
class cKT_TypeInfo_Lookups {
public:
    cKT_TypeInfo_Lookups() = default;
    virtual ~cKT_TypeInfo_Lookups() = default;
    cKT_TypeInfo_Lookups(const cKT_TypeInfo_Lookups&) = delete;
    cKT_TypeInfo_Lookups& operator=(const cKT_TypeInfo_Lookups&) = delete;

    // False when the ID is no club of the collection.
    virtual bool Get_Club_Facts(cID club, cKT_TypeInfo_Club_Facts* facts);
    // The object of a fixture, mission, mission kind, loan offer, the current user's facility or staff task
    // (entities as their cESYS_Base); null when there is none.
    virtual void* Find(cID id);
    // The displayed text of a league, cup, facility, physio task or coach task; false when there is none.
    virtual bool Get_Text(cID id, std::string* out);
    // The target kind of the current user's scout's task at that index; -1 when there is none.
    virtual int32_t Get_Scout_Task_Kind(int32_t index);
    // The ID of `type` that the object names: a fixture's, league's or cup's country, a manager's tactic (the
    // current tactic for the user); none when there is none.
    virtual cID Get_Link(cID id, uint16_t type);
    virtual bool Get_Reputation(cID manager, float* out);
    // The running competition at an index of the competition system: its round type and name.
    virtual bool Get_Competition(uint16_t index, int32_t* round_type, std::string* name);
    // True when the league's running competition is active.
    virtual bool Is_Running(cID league);
    // The club's name handle, which the name overlay links to its renames; null when there is none.
    virtual cDBString* Get_Club_Name_Handle(cID club);
    // Runs the form over every fixture; returns the current error code.
    virtual int32_t Search_Fixtures(cFS_Form* form);
};

// The installed instance (never null).
cKT_TypeInfo_Lookups& KT_TypeInfo_Lookups();
// Installs an instance, or the base answers again with null; the caller keeps ownership.
void KT_Set_TypeInfo_Lookups(cKT_TypeInfo_Lookups* lookups);
