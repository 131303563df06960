/** @file cKT_NG_Staff.h The squad and staff record a club embeds: its players, its five staff posts and its managers' past. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cBPC_Filter.h"
#include "cID.h"

class cFS_Form;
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
    // the news and the club takes his tactic. 1, or 0 for a null person, one without a set ID or the manager
    // already here (nothing changes).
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

    // --- A user's club (cKT_NG_Staff_User.cpp).
    // The user takes the manager's post; a re-rolled physio, coach, business manager and scout join on
    // contracts of 1-4 years (a post stays empty when its collection has nobody); the squad gets CVs. 1.
    int32_t Staff_For_Arriving_User();
    // His staff go; unless another manager holds the post already, a free manager is rolled for it and the
    // club is handed over. 1.
    int32_t Release_User_Staff();
    // CVs released, the club no longer his and refusing him for 90 days, the nearest free manager appointed,
    // the old job's messages gone and his contract marked ended. 1.
    int32_t Hand_Over_Club();
    // The user hires the person into the post of his kind (a holder goes first); 0 when the ID is no such person
    // or the post's holder (nothing changes).
    int32_t Hire_Scout(cID id);
    int32_t Hire_Coach(cID id);
    int32_t Hire_Physio(cID id);
    // Up to 15 people of the browsed kind (Scout, Coach or Physio) near the user's experience and kept by `keep`
    // (every one without it), into a list made for 15; the count (0 for another kind).
    static int32_t Get_Staff_Candidates(cBPC_Filter<cID>* list, uint16_t browsed_type,
                                        bool (*keep)(const cKT_Person&) = nullptr);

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

    // --- Squad queries (cKT_NG_Staff_Queries.cpp). Each walks the squad in list order; IDs that resolve to
    // no player are passed over. A player is injured while his injury has time left; he plays for the club
    // when his loan club, or without one his contract club, is this record's club.
    // The squad sorted by current rating, highest first (IDs that are no player's first), into a list made
    // for the squad size + 1; the squad size, 0 without a list.
    int32_t Get_Players_By_Rating(cBPC_Filter<cID>* list) const;
    // Appends the squad IDs in order while the list has room; how many were appended.
    int32_t Get_Player_IDs(cBPC_Filter<cID>* list) const;
    // Fit (injured) players: counted, and with a list that gets any, listed into a list made for count + 1.
    // Injured: those in treatment left out with `skip_treated`; mode 2 keeps only treated injuries.
    int32_t Get_Fit_Players(cBPC_Filter<cID>* list) const;
    int32_t Get_Injured_Players(cBPC_Filter<cID>* list, bool skip_treated, int32_t mode) const;
    // Injured players whose in-treatment flag is `in_treatment`: the list's length when a list is given.
    int32_t Get_Injured_By_Treatment(cBPC_Filter<cID>* list, bool in_treatment) const;
    int32_t Count_Injured_Players() const;
    // Injured players whose injury is an absence of class 'E' (kinds 34-37).
    int32_t Count_Absent_Players() const;
    // The same by a walk over the squad's players themselves.
    int32_t Count_Absent_Players_Walk() const;
    int32_t Count_Players_In_Position(uint8_t position) const;
    // Players of the position group (1-4; group 0 the players without a position); an unallocated list is
    // made for 100. Stops when the list is full; the count so far.
    int32_t Get_Players_In_Group(cBPC_Filter<cID>* list, uint8_t group) const;
    // The list emptied, then the fit players who play for the club and, for a set competition, are not
    // banned in it; how many qualify (the list keeps those that fit).
    int32_t Get_Available_Players(cBPC_Filter<cID>* list, cID competition) const;
    // Players on the transfer list (status bits 8, 16, 32 or 8192).
    int32_t Count_Listed_Players() const;
    int32_t Count_Players_With_Status(uint16_t mask) const;
    // The integer mean age; 0 for an empty squad.
    int32_t Get_Average_Age() const;
    // The mean experience over the squad size; 0 for an empty squad.
    float Get_Average_Overall() const;
    // The player with the strictly largest value (3 x reds + yellows; goals; performance per appearance;
    // market value) over all competitions; the first of equals; none when nobody has more than 0.
    cID Get_Most_Booked_Player() const;
    cID Get_Top_Scorer() const;
    cID Get_Best_Performer() const;
    cID Get_Most_Valuable_Player() const;
    // The list emptied, then the players who play for the club whose contract with it ends within 365 days.
    int32_t Get_Expiring_Contracts(cBPC_Filter<cID>* list) const;
    // The club's players out on loan (with `top_league_only` at clubs of league 1).
    int32_t Count_Loaned_Out(bool top_league_only) const;
    // Players who belong to the squad but are not in its list: a user club's pending moves in, another
    // club's players on loan here.
    int32_t Get_True_Squad_Extra() const;
    // 1 for a staff type; else the squad size, with the players on loan here when asked for.
    int32_t Count_Of_Kind(uint16_t type, bool include_loans) const;
    // The form's search over every squad player, the manager, coach, physio and scout in that order; 1.
    int32_t Search_People(cFS_Form* form) const;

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
    int32_t Hire_Person(cKT_Person* person, uint16_t type);
};
