/** @file cKT_Informer_World.h What the inbox's user filter reads of the user, clubs, players and fixtures. */
#pragma once

#include <cstdint>

#include "cID.h"

struct cKT_Informer_Club_Facts {
    int32_t rating = 0;  // the club's rating byte, 1-100
    uint32_t league = 0;
    cID country;
};

struct cKT_Informer_Player_Facts {
    cID club;  // his loan club while he is on loan
    int32_t rating = 0;
    bool bot = false;
};

// The filter answers through the installed instance; until one is installed this base answers from the game
// (the current user and his club, clubs and players); it knows no shortlist and no next fixture yet.
class cKT_Informer_World {
public:
    cKT_Informer_World() = default;
    virtual ~cKT_Informer_World() = default;
    cKT_Informer_World(const cKT_Informer_World&) = delete;
    cKT_Informer_World& operator=(const cKT_Informer_World&) = delete;

    // The current user's club; none without a user or while he is out of work.
    virtual cID Get_User_Club();
    virtual bool Get_Club(cID club, cKT_Informer_Club_Facts* facts);
    virtual bool Get_Player(cID player, cKT_Informer_Player_Facts* facts);
    // The opponent of the club's next unplayed fixture in its own league; none when there is none.
    virtual cID Get_Next_League_Opponent(cID club);
    virtual bool Is_On_User_Shortlist(cID player);
};

cKT_Informer_World& KT_Informer_World();
// Installs an instance, or the game's answers again with null; the caller keeps ownership.
void KT_Set_Informer_World(cKT_Informer_World* world);
