/** @file cKT_Club_Services.h What the club and user collections ask of the clubs', users' and managers' own operations. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Club;
class cKT_User;

// One entry of the transfer system's log of completed transfers.
struct cKT_Transfer_Log_Entry {
    cID player;
    cID first_club;
    cID second_club;
    KT_GameTime time = 0;
    uint32_t fee = 0;
};

// A manager as the clubs see him.
struct cKT_Manager_Facts {
    cID id;
    cID club;    // none while he is out of work
    cID tactic;  // his chosen tactic
    char surname[64] = {};
};

// The clubs' and users' own operations (daily steps, ratings, line-ups, the transfer and loan lists) and
// the managers' links answer through the installed instance; until one is installed this base answers as
// a game whose clubs have nothing to do and whose managers are only their collection's items.
class cKT_Club_Services {
public:
    static constexpr int32_t TRANSFER_LOG_SIZE = 2500;

    cKT_Club_Services() = default;
    virtual ~cKT_Club_Services() = default;
    cKT_Club_Services(const cKT_Club_Services&) = delete;
    cKT_Club_Services& operator=(const cKT_Club_Services&) = delete;

    // The club's daily step; returns an error code.
    virtual int32_t Club_Day(cKT_Club& club, int32_t argument);
    // The club's rating, 1-100 (the cached rating byte here).
    virtual uint8_t Get_Rating(cKT_Club& club);
    virtual void Rebuild_Lineup(cKT_Club& club);
    virtual void Schedule_Squad_Planning(cKT_Club& club, int32_t days);
    virtual void Choose_Special_Role_Player(cKT_Club& club, int32_t role);
    virtual void Assign_Shirt_Number(cKT_Club& club, cID player);
    // Whether the club wants a player who was just listed (a user's club never does).
    virtual bool Wants_Listed_Player(cKT_Club& club, cID player);
    // Prepares an offer by the club for the player with the given attitude byte and adds it to the
    // transfer list; returns an error code.
    virtual int32_t Offer_For_Player(cKT_Club& club, cID player, uint8_t attitude);
    virtual bool Is_Loan_Listed(cID player);
    virtual bool Has_Transfer_Offer(cID player);
    // The transfer log (up to TRANSFER_LOG_SIZE entries); null when there is none.
    virtual const cKT_Transfer_Log_Entry* Get_Transfer_Log(int32_t* count);

    // The user's daily step and reputation update; return an error code.
    virtual int32_t User_Day(cKT_User& user, int32_t argument);
    virtual int32_t Update_Reputation(cKT_User& user);

    // The manager at a line of the manager collection; false when the line holds none.
    virtual bool Find_Manager(int32_t index, cKT_Manager_Facts* facts);
    // The manager's club becomes `club` (none when he leaves it); false when he cannot take the post.
    virtual bool Set_Manager_Club(cID manager, cID club);
    // Copies a club's rating (1-100) into the manager's club-rating field.
    virtual void Set_Manager_Club_Rating(cID manager, int32_t rating);
};

// The installed instance (never null).
cKT_Club_Services& KT_Club_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Club_Services(cKT_Club_Services* services);
