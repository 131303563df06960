/** @file cKT_User_Team_Queries.h What player unity and morale ask of the current user's team: his tactic and style, contract demands and a club's fixtures. */
#pragma once

#include <cstdint>
#include <vector>

#include "cID.h"

// The current user's team as unity reads it.
struct cKT_User_Team_Facts {
    static constexpr int32_t STARTERS = 11;

    cID user;
    cID club;           // none while he is out of work
    bool has_tactic = false;
    int32_t formation = 0;  // the current tactic's formation id (its item index), 0 without one
    int32_t style = 0;      // his style of play, 0..4
    cID starters[STARTERS];              // the current tactic's starting eleven
    uint8_t slot_positions[STARTERS] = {};  // the position code of each starting slot
};

// The users, clubs and contracts answer through the installed instance; until one is installed this base
// answers with the current user of the club queries, without a tactic, style 0, no demands or fixtures.
class cKT_User_Team_Queries {
public:
    cKT_User_Team_Queries() = default;
    virtual ~cKT_User_Team_Queries() = default;
    cKT_User_Team_Queries(const cKT_User_Team_Queries&) = delete;
    cKT_User_Team_Queries& operator=(const cKT_User_Team_Queries&) = delete;

    // False when there is no current user.
    virtual bool Get_User_Team(cKT_User_Team_Facts* facts);
    // The weekly wage the player would demand of the club in a fresh offer; 0 when either does not resolve.
    virtual int32_t Get_Demanded_Wage(cID player, cID club);
    // The club's fixtures that match the filter of the form graph, in date order.
    virtual void Get_Club_Fixtures(cID club, int32_t filter, std::vector<cID>& out);
};

// The installed instance (never null).
cKT_User_Team_Queries& KT_User_Team_Queries();
// Installs an instance, or the base answers again with null; the caller keeps ownership.
void KT_Set_User_Team_Queries(cKT_User_Team_Queries* queries);
