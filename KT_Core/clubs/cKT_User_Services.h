/** @file cKT_User_Services.h What the user asks of the accounts, contracts, TV deal, staffing, facilities, offers and loans. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Club;
class cKT_User;

// The running competition of a plugged-in definition as the user's job offers read it.
struct cKT_Job_Offer_Table {
    std::vector<cID> clubs;        // its active table's clubs in line order
    std::vector<int32_t> played;   // each club's games played, -1 for one without an entry
    int32_t play_amount = 0;       // the competition's play-amount rule
};

// The user's arrival at a club and his leaving it reach the systems built around him through the installed
// instance. Until one is installed this base answers from the game's contract list and TV deal and as a game
// without the other systems: nothing happens and no league is running.
class cKT_User_Services {
public:
    cKT_User_Services() = default;
    virtual ~cKT_User_Services() = default;
    cKT_User_Services(const cKT_User_Services&) = delete;
    cKT_User_Services& operator=(const cKT_User_Services&) = delete;

    // --- Arrival.
    // Every squad player gets a contract from generated terms.
    virtual void Create_Squad_Contracts(cKT_Club& club);
    // The club's staff are set up for him (the staff record's Staff_For_Arriving_User).
    virtual void Staff_For_Arriving_User(cKT_User& user, cKT_Club& club);
    virtual void Take_Over_Facilities(cKT_User& user, cKT_Club& club);
    virtual void Initialise_Accounts(cKT_User& user, cKT_Club& club);
    virtual void Set_TV_Deal_Active(int32_t active);
    // The club's league fixtures from now on whose flag word shares a bit with the mask; -1 while the league
    // has no running competition or its season starts more than 7 days from now.
    virtual int32_t Count_League_Fixtures_Ahead(cKT_Club& club, uint32_t mask);
    virtual bool Is_In_European_Tournament(cKT_Club& club);
    virtual void Recompute_Board_Funds(cKT_User& user);
    // The live contract between the club and the person: its salary and start; false without one. Here the
    // persons' contract answer.
    virtual bool Find_Contract(cID club, cID person, int32_t* salary, KT_GameTime* start);

    // --- Leaving.
    // The club's pending transfer offers close with their messages; the loans it owns end.
    virtual void Close_Club_Offers(cKT_Club& club);
    virtual void End_Club_Loans(cKT_Club& club);
    virtual void Remove_Player_Contracts();
    // The club's contracts with persons of the type.
    virtual void Remove_Type_Contracts(cID club, uint16_t type);
    // The accounts hand the club back; a failure stands as the current error.
    virtual void Accounts_Leave_Club(cKT_User& user, cKT_Club& club);
    virtual void Hand_Back_Facilities(cKT_User& user, cKT_Club& club);

    // --- Firing staff.
    virtual void Post_Expenditure(cKT_User& user, int32_t amount, int32_t category);
    virtual void Remove_Contract(cID person, cID club);

    // --- His day.
    // The facilities' day; returns the current error.
    virtual int32_t Facilities_Day(cKT_User& user, KT_GameTime now);
    // The accounts' day; returns the current error.
    virtual int32_t Accounts_Day(cKT_User& user);
    // False when the definition has no running competition or it is not active.
    virtual bool Get_Job_Offer_Table(uint16_t definition, cKT_Job_Offer_Table* table);

    // --- The accounts' part of his checksum.
    virtual uint32_t Accounts_Checksum(const cKT_User& user);
};

// The installed instance (never null).
cKT_User_Services& KT_User_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_User_Services(cKT_User_Services* services);
