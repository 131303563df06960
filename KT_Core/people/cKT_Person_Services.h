/** @file cKT_Person_Services.h What persons ask of clubs, staff records, contracts and the inbox. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

// The live contract between a club and a person.
struct sKT_Contract_Facts {
    KT_GameTime start = 0;
    KT_GameTime end = 0;
    int32_t salary = 0;  // yearly
};

class cKT_Contract;

// A contract's start, end and yearly salary (the user's and the staff's; 0 for the other kinds).
sKT_Contract_Facts KT_Contract_Facts_Of(const cKT_Contract& contract);

// The clubs, contracts and inbox answer through the installed instance; until one is installed this base
// answers from the game's contract list and inbox, and as a world without clubs.
class cKT_Person_Services {
public:
    cKT_Person_Services() = default;
    virtual ~cKT_Person_Services() = default;
    cKT_Person_Services(const cKT_Person_Services&) = delete;
    cKT_Person_Services& operator=(const cKT_Person_Services&) = delete;

    // The club's three reputation bits (0-7); -1 when the ID resolves to no club.
    virtual int32_t Get_Club_Reputation(cID club);
    // False when there is no contract between them.
    virtual bool Find_Contract(cID club, cID person, sKT_Contract_Facts* out);
    // Registers a staff contract under the person; false when none could be made.
    virtual bool Add_Staff_Contract(cID club, cID person, int32_t salary, KT_GameTime end);
    virtual void Remove_Person_Contracts(cID person);
    // The club's staff record; false when the club does not resolve.
    virtual bool Add_Staff(cID club, cID person);
    virtual bool Remove_Staff(cID club, cID person);
    // Tells the scout, coach and physio of the club (each that resolves) that a person left the game.
    virtual void Notify_Staff_Person_Removed(cID club, cID person);
    virtual void Remove_From_User_Shortlist(cID player);
    // A player's statistics when he changes club.
    virtual void Reset_Player_Stats_For_Move(cID player, cID old_club, cID new_club);
    // Inbox: a message of a type about a person; removal of the messages from or about a person.
    virtual void Post_Message(int32_t type, cID person);
    virtual void Remove_Messages_Of(cID person);
};

// The installed instance (never null).
cKT_Person_Services& KT_Person_Services();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Person_Services(cKT_Person_Services* services);

// Called with the ID of every person removed from the game (the front end installs it).
using KT_Person_Removed_Hook = void (*)(cID person);
extern KT_Person_Removed_Hook KT_On_Person_Removed;
