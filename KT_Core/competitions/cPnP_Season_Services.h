/** @file cPnP_Season_Services.h What a definition's season events ask of the clubs, the user and the awards. */
#pragma once

#include <cstdint>

#include "cID.h"

// The clubs' season steps, the user's and chairman's reactions and the awards answer through the installed
// instance; until one is installed this base does nothing for them, except that the players of a club have their
// season update, which the player collection already offers, and the awards and prizes of a definition, which it
// gives itself.
class cPnP_Season_Services {
public:
    cPnP_Season_Services() = default;
    virtual ~cPnP_Season_Services() = default;
    cPnP_Season_Services(const cPnP_Season_Services&) = delete;
    cPnP_Season_Services& operator=(const cPnP_Season_Services&) = delete;

    // A club of a league-level definition whose stage starts: rating copy, season-end standing, season tickets
    // and squad quality.
    virtual void Club_Season_Reset(cID club);
    // A club of a table of a league-level definition whose season ended.
    virtual void Club_League_Season_End(cID club, cID definition);
    // The season update of every player of the club's list who plays for the club.
    virtual void Club_Players_Season_Update(cID club);
    // The user's club's chairman sets his expectations for the season.
    virtual void Set_Chairman_Expectations(cID club);
    // The user manager's word on the title race of the definition.
    virtual void User_Coach_Season_Message(cID definition);
    // The user's league ended its league stage: his season awards, and his coach's season mark cleared.
    virtual void User_League_Ended(cID definition);
    // The end-of-competition news and prizes of the definition.
    virtual void Competition_Ended(cID definition, cID stage);
    // The current user records a competition he won.
    virtual void User_Competition_Won(cID definition);
    // The manager of a season is given one more award.
    virtual void Add_Manager_Award(cID manager);
};

// The installed instance (never null).
cPnP_Season_Services& KT_PnP_Season_Services();
// Installs an instance, or the base again with null; the caller keeps ownership.
void KT_Set_PnP_Season_Services(cPnP_Season_Services* services);
