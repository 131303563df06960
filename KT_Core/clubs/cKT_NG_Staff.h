/** @file cKT_NG_Staff.h The squad and staff record a club embeds: its players, its five staff posts and its managers' past. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Club;
class cKT_Person;
struct cKT_Staff_Contract;

class cKT_NG_Staff {
public:
    static constexpr int32_t SHIRT_NUMBERS = 100;  // 0..99; 0 is never worn
    static constexpr int32_t SQUAD_CAPACITY = 100;
    static constexpr int32_t IMAGE_SIZE = 256;   // the save image at the head of the club's record
    static constexpr int32_t SAVED_SQUAD = 40;   // squad places in the image
    static constexpr int32_t FORMER_MANAGERS = 4;
    static constexpr int32_t RESERVED_IDS = 10;
    static constexpr uint32_t CHECK_WORD = 31268;
    static constexpr int32_t CLUB_OFFSET = 248;  // the owning club's ID in the image
    static constexpr int32_t CHECK_OFFSET = 252;
    static constexpr uint32_t FLAG_NUMBER_JOINERS = 1u;  // a joining player gets a shirt number
    static constexpr KT_GameTime USER_CONTRACT_MINUTES = 1576800;  // three years of 365 days
    // Informer messages: a manager's appointment, and the contract-expiry notices renewing removes.
    static constexpr int32_t MESSAGE_APPOINTED = 38;
    static constexpr int32_t MESSAGE_PHYSIO_EXPIRY = 522;
    static constexpr int32_t MESSAGE_SCOUT_EXPIRY = 519;
    static constexpr int32_t MESSAGE_COACH_EXPIRY = 525;

    cKT_NG_Staff() { Clear(); }

    // Every ID, time and list back to empty, the flags cleared and no club; the last update is kept.
    void Clear();
    // Fills the IMAGE_SIZE-byte image, cleared here first; returns the current error.
    int32_t Serialise_Out(uint8_t* image) const;
    // Rebuilds the record from its image: a null image raises BPC_ERR_GENERIC, a check word other than
    // CHECK_WORD BPC_ERR_SS_BAD_SECTION (the record is then left cleared). Staff IDs of another kind than their
    // post's are dropped; the squad lines are read (players only) and completed from the players block later.
    // The club is the one the stored club ID names. Returns the current error.
    int32_t Serialise_In(const uint8_t* image);

    // Puts the person into his kind's post or the squad, makes him the club's, registers the contract (when
    // given and no save or load runs) and numbers a joining player when FLAG_NUMBER_JOINERS is set.
    // 1, or 0 for a null person.
    int32_t Add_Person(cKT_Person* person, const cKT_Staff_Contract* contract);
    // Appoints the person here: the present manager goes, he leaves his old club, his contracts end, the user
    // gets a three-year manager's contract, he joins, the users' job lists drop the club, message 38 tells
    // the news and the club takes his tactic. 1, or 0 for a null person or one without a set ID.
    int32_t Move_Person_In(cKT_Person* person);
    // Takes a person out of the record; with keep 0 he also leaves the club altogether (CV, contracts, club,
    // a staff member's identity, the game's lists). 0 for an ID that is no person's.
    int32_t Remove_Person(cID id, int32_t keep);
    // Tells the scout, coach and physio the player is gone, then Drop_Player.
    void Remove_Player(cID player);
    // Takes the player out of the squad, the selection, the user's tactics, the transfer and loan lists.
    // 1, or 0 for an ID that is no player's.
    int32_t Drop_Player(cID player);
    // The scout, physio, coach or manager, or a squad player (the business manager is not an employee here).
    bool Is_Employee(cID id) const;
    // 1 when the person is an employee (his expiry notices go and the contract is the live one), else 0.
    int32_t Renew_Employee_Contract(cID person, const cKT_Staff_Contract& contract);
    // The id becomes the most recent former manager; the oldest falls off.
    void Push_Former_Manager(cID id);
    // Re-rolls the person's character for the club (experience 0 with no club: drawn from the seed).
    static cKT_Person* Roll_Person_For_Club(uint32_t experience, cKT_Person* person, uint32_t seed, cID club);
    // The daily step (on a new day only): the scout's, physio's and manager's days. Returns the current error.
    int32_t Update();

    // Squad list: false when the player is already in it, is no set ID or the list is full.
    bool Squad_Add(cID player);
    bool Squad_Remove(cID player);
    bool Squad_Has(cID player) const;

    // The lowest free number the position's group prefers (goalkeepers 1, then 13 up; defenders 2-6, then 12 up;
    // midfielders 6 up; attackers 8 up; 13 only for goalkeepers, 9 and 10 never for midfielders); 0 when none is
    // free or the position is none.
    static uint8_t Choose_Shirt_Number(uint8_t position, const bool taken[SHIRT_NUMBERS]);
    // Keeps the player's number in use when no other squad player wears it, else gives him his group's choice
    // (at his loan club too while he is on loan). Numbers above 99 are reported ("Shirt Number is greater than
    // 99") and count as no number.
    static void Assign_Shirt_Number(cID player, const cKT_Club& club);

    uint32_t flags = 0;
    cKT_Club* club = nullptr;  // the club that embeds the record
    cID scout;
    cID physio;
    cID business_manager;
    cID coach;
    cID manager;  // a Manager or the User
    KT_GameTime last_update = 1;
    std::vector<cID> squad;  // player IDs in the order they joined, at most SQUAD_CAPACITY
    KT_GameTime vacancy_since = 0;  // when the last manager left
    KT_GameTime manager_since = 0;  // when the present manager took over; 0 while the post is vacant
    cID former_managers[FORMER_MANAGERS];  // most recent first
    cID reserved[RESERVED_IDS];
    uint32_t user_departed = 0;

private:
    // The post a kind of staff member fills (a Manager's for the Manager kind only); null for other kinds.
    cID* Post_Of(uint16_t type);
};
