/** @file cKT_Club_Queries.h What the world asks of the clubs, the current user and the free people. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Character;

// What the user's job search reads of a club.
struct cKT_Club_Job_Facts {
    uint32_t flags = 0;  // the club's first flag word
    uint32_t lock = 0;   // non-zero keeps the club out of job searches
    KT_GameTime next_approach = 0;
    cID manager;  // whoever holds the manager slot
    float squad_average = 0.0f;  // the squad's average overall value
};

// What the player code reads of a club.
struct cKT_Club_Player_Facts {
    uint32_t league = 0;  // the league the club plays in
    uint32_t cup_1 = 0;   // its first and second cup entries
    uint32_t cup_2 = 0;
    uint16_t competition = 0;  // its 16-bit competition entry
    int32_t league_level = 0;  // 1-7, the level of its league definition
    bool user_club = false;    // managed by a user
    int32_t rating = 0;        // the club's rating byte, 1-100
    int32_t available_players = 0;  // the squad's players who can play
    cID coach;  // the staff's coach, none when the slot does not resolve
    cID scout;  // the staff's scout, none when the slot does not resolve
    bool top_club = false;         // set by the ranking: the club never lists its players
    int32_t transfer_window = 0;   // 1 outside both of its league's transfer windows
    KT_GameTime reference_time = 0;
    bool league_active = false;    // its league record's active flag
    int32_t injured_players = 0;
    cID chairman;
    uint32_t home_league = 0;  // the league it belongs to at home
    int32_t club_state = 0;    // its two-bit state (club flags bits 21-22)

    bool operator==(const cKT_Club_Player_Facts&) const = default;
};

struct cKT_User_Facts {
    cID id;
    cID club;  // none while the user is out of work
    float experience = 0.0f;
    std::vector<cID> noted_clubs;
    int32_t experience_level = 0;  // 1-6
    int32_t money = 0;             // the balance kept in the user's record
    bool has_contract = false;     // with his club
    KT_GameTime contract_end = 0;
};

// What the conversations read of a club's chairman.
struct cKT_Chairman_Facts {
    int32_t temperament = 0;   // 0-4
    int32_t expectations = 0;  // the branch his expectations give
};

// A transfer offer under discussion.
struct cKT_Offer_Facts {
    cID player;
    cID from_club;  // the selling club
    cID to_club;    // the buying club
    int32_t contract_score = 0;   // the player's score of the offered contract
    int32_t club_acceptance = 0;  // what the selling club accepts
};

// The users a club has talked to: the one it waits for, and the last ten it turned away from.
struct cKT_Club_User_List {
    static constexpr int32_t USERS = 10;
    cID pending;
    cID users[USERS];
};

// A manager's contract offer.
struct cKT_Manager_Offer {
    int32_t salary = 0;
    KT_GameTime start = 0;
    KT_GameTime end = 0;
    int32_t bonuses[3] = {};
};

// A pending move as the player's side reads it (the movers registry's record).
struct cKT_Mover_Facts {
    cID player;
    cID from;  // the selling or lending club
    cID to;    // the buying or borrowing club
    int32_t fee = 0;
    int32_t payments = 0;  // postings the fee is split into
    KT_GameTime loan_duration = 0;  // minutes
    KT_GameTime loan_end = 0;
    int32_t shirt = 0;
};

// A transfer offer for a player as the player's side reads it.
struct cKT_Player_Offer_Facts {
    cID from_club;  // the bidding club
    int32_t state = 0;
};

// A loan-list record being prepared (its nine words as the loan list keeps them).
struct cKT_Loan_Request {
    uint32_t words[9] = {};
};

// The clubs and users answer through the installed instance; until one is installed the game's own clubs and
// users answer (cKT_Game_Club_Queries). This base answers as a world without clubs or users.
class cKT_Club_Queries {
public:
    cKT_Club_Queries() = default;
    virtual ~cKT_Club_Queries() = default;
    cKT_Club_Queries(const cKT_Club_Queries&) = delete;
    cKT_Club_Queries& operator=(const cKT_Club_Queries&) = delete;

    // Every club, in line order.
    virtual void Get_Club_IDs(std::vector<cID>& out);
    virtual cID Get_Club_Country(cID club);
    // The club's competition ID (a League or Cup ID, or none).
    virtual cID Get_Club_Competition(cID club);
    // Mean rating of a player group (1-4, 5 for all).
    virtual float Get_Group_Strength(cID club, int32_t group);
    // The four season dates of the club's country; false when the ID is no club.
    virtual bool Get_Season_Dates(cID club, KT_GameTime dates[4]);
    virtual bool Get_Job_Facts(cID club, cKT_Club_Job_Facts* facts);
    // False when there is no current user.
    virtual bool Get_Current_User(cKT_User_Facts* user);
    // The country of the user's club's league or cup; without one, the country of the game's language.
    virtual cID Get_User_Country();
    // Players of the nationality who are free (no club, or on the free list) for type Player, managers of the
    // nationality without a club for type Manager.
    virtual void Get_Free_People(cID country, int32_t type, std::vector<cID>& out);
    // False when the ID is no club or does not resolve.
    virtual bool Get_Player_Facts(cID club, cKT_Club_Player_Facts* facts);
    // Counting the squad costs a pass over it, so only the rules that read the counts ask for them: fills
    // available_players and injured_players. Unchanged (what Get_Player_Facts gave) where nothing counts.
    virtual void Fill_Squad_Counts(cID club, cKT_Club_Player_Facts* facts);
    // Whether the player is among the starters or on the bench of the club's line-up for the competition.
    virtual bool Is_In_Lineup(cID club, cID competition, cID player);
    // The player's contract in the contract list; false without one.
    virtual bool Get_Player_Contract(cID player, KT_GameTime* end, int32_t* weekly_wage);
    // The scout's estimate of a number about the player, 0..upper bound; 0 without the scout or player.
    virtual float Scout_Estimate(cID scout, float number, cID player, float upper_bound);
    // The physio the club employs, null when it has none or the ID is no club.
    virtual cKT_Character* Get_Club_Physio(cID club);
    // The average skill effect (0..1) of the club's medical centre; false when the club has none.
    virtual bool Get_Medical_Centre_Effect(cID club, float* effect);
    // Adds a player to the club's staff record without a contract or a new shirt number.
    virtual void Add_To_Squad(cID club, cID player);
    // Takes a player out of the club's staff record (and its scout's, coach's and physio's lists).
    virtual void Remove_From_Squad(cID club, cID player);
    // Tells the club it has the player on loan.
    virtual void Note_Loan_Player(cID club, cID player);
    // Deletes the loan list's record of the player with the club, when it has one.
    virtual void Clear_Loan(cID player, cID club);
    // Recounts the club's available players by position group after a player's availability changed.
    virtual void Count_Available_By_Group(cID club);
    // Takes the player out of the club's team selection.
    virtual void Remove_From_Selection(cID club, cID player);
    // Chooses new holders for any special role (captain, penalties, ...) the player had at the club.
    virtual void Replace_Special_Role_Player(cID club, cID player);
    // The user of the club drops the player: as his marked player, transfer target, from his shortlist and
    // his tactics.
    virtual void User_Drop_Player(cID club, cID player);
    // Withdraws every transfer offer for the player.
    virtual void Withdraw_Player_Offers(cID player);
    // The country that the club's league names; none without one.
    virtual cID Get_League_Country(cID club);
    // Whether the club's league competition is still in progress (a league in state 1 with any of the
    // status bits 0x70).
    virtual bool Is_League_In_Progress(cID club);
    // The salary the club pays that manager; 0 when the ID is no manager or no club.
    virtual uint32_t Calc_Manager_Salary(cID manager, cID club);
    // The squad's players whose transfer status shares a flag with `flags`.
    virtual int32_t Count_Squad_With_Status(cID club, uint16_t flags);
    // Every club looks at a newly listed player; what each does is its own business.
    virtual void Consider_Listed_Player(cID player);
    // Whether a transfer offer for the player is in its locked state (14).
    virtual bool Has_Locked_Offer(cID player);
    // Ends the loan records of the player.
    virtual void End_Player_Loans(cID player);
    // The club's squad in its own order; empty when the ID is no club.
    virtual void Get_Squad(cID club, std::vector<cID>& out);
    // The bonuses of the player's current contract paid to midfielders and attackers, and to defenders and
    // goalkeepers; false without a contract.
    virtual bool Get_Player_Contract_Bonuses(cID player, int32_t* attacking, int32_t* defending);
    // False when the ID is no club or it has no chairman.
    virtual bool Get_Chairman_Facts(cID club, cKT_Chairman_Facts* facts);
    // Whether the user's job would be at risk within the margin.
    virtual bool Would_Be_At_Risk(cID user, int32_t margin);
    // The transfer offer a message refers to; false when it is gone.
    virtual bool Find_Transfer_Offer(uint32_t reference, cKT_Offer_Facts* offer);
    // How keen the player is on the club (0: not at all).
    virtual int32_t Calc_Player_Interest_In_Club(cID player, cID club, int32_t mode);
    // The club a user has agreed to join (the core's pending appointment); none.
    virtual cID Get_Pending_Appointment();
    virtual void Set_Pending_Appointment(cID club);
    virtual void Sack_User(cID user);
    virtual void Resign_User(cID user);
    // False when the ID is no club.
    virtual bool Get_Club_User_List(cID club, cKT_Club_User_List* list);
    virtual void Set_Club_User_List(cID club, const cKT_Club_User_List& list);
    // Takes the club off the user's noted clubs.
    virtual void Remove_Noted_Club(cID user, cID club);
    // The user joins the club's staff.
    virtual void Join_Club_Staff(cID user, cID club);
    // The club's contract offer to the user; false when it makes none.
    virtual bool Create_Manager_Contract_Offer(cID club, cID user, cKT_Manager_Offer* offer);
    // 1 when the club accepts the terms, 2-9 the reason it refuses.
    virtual int32_t Evaluate_Manager_Contract_Offer(cID club, cID user, const cKT_Manager_Offer& offer);
    // The user's contract with his club is replaced by the new one.
    virtual void Replace_User_Contract(cID user, cID club, const cKT_Manager_Offer& offer);
    // The salary the club offers a new manager.
    virtual int32_t Calc_Manager_Salary_Offer(cID club);
    // A new game's user joins the game; false when he cannot.
    virtual bool Add_User_To_Core(cID user);
    // The new user takes the club on the terms agreed.
    virtual void Appoint_User(cID user, cID club, const cKT_Manager_Offer& offer);
    virtual bool Is_Home_Nation(cID country);

    // --- Moves between clubs (the movers, transfer and loan lists, contracts, accounts and staff records).
    // The mover at a line of the movers registry; false when the line holds none.
    virtual bool Get_Mover(int32_t index, cKT_Mover_Facts* mover);
    virtual void Set_Mover_Shirt(int32_t index, int32_t shirt);
    virtual void Set_Mover_Loan_End(int32_t index, KT_GameTime end);
    virtual void Delete_Mover(int32_t index);
    // The transfer offers for the player, in list order.
    virtual void Get_Player_Offers(cID player, std::vector<cKT_Player_Offer_Facts>& out);
    // Adds a player to the club's staff record as any newcomer (a new shirt number among them); the base
    // adds him as Add_To_Squad does.
    virtual void Join_Staff(cID club, cID player);
    // The current user drops the player from his tactics, and as a transfer target.
    virtual void Remove_From_User_Tactics(cID player);
    virtual void Remove_User_Target(cID player);
    // The end of the live contract between the club and the player; false without one.
    virtual bool Find_Contract_End(cID club, cID player, KT_GameTime* end);
    // The player's ended loan record (status 9) is agreed again (status 2, now).
    virtual void Reopen_Ended_Loan(cID player);
    // Every transfer offer for the player keeps its state as the previous one and is closed (state 3, now).
    virtual void Close_Player_Offers(cID player);
    virtual void Complete_Pending_Loans(cID player);
    virtual void Record_Completed_Transfer(cID player, cID from, cID to, int32_t fee);
    // The sell-on clause of the player's contract with his present club: its club and percent; false without.
    virtual bool Get_Sell_On(cID player, cID* club, int32_t* percent);
    virtual void Clear_Sell_On(cID player);
    // Income for the accounts of the user whose club it is (both tallies, totals recalculated).
    virtual void Credit_User_Income(cID club, int32_t amount);
    // A posting between two clubs' accounts of the kind (4: paid to the first, 5: paid by the second).
    virtual void Transfer_Money(cID first, cID second, int32_t amount, int32_t kind);
    virtual void Mark_Selection_Changed(cID club);
    // Clears the player from the club's eight-entry loan list.
    virtual void Clear_Club_Loan_Entry(cID club, cID player);
    virtual void Remove_Contract(cID player, cID club);
    // The contract of the offer the player accepted from the club.
    virtual void Create_Transfer_Contract(cID player, cID club);
    // The current user's bid of the kind (1 bid, 3 approach) by the club for the player, made with that
    // negotiating attitude; answers the bid's result.
    virtual int32_t Bid_For_Player(int32_t kind, cID player, cID club, int32_t attitude);
    // Fills a loan record for the player with the club as borrower; adds one to the loan list (1 when taken).
    virtual void Fill_Loan_Record(cID player, cID club, cKT_Loan_Request* record);
    virtual int32_t Add_Loan_Offer(const cKT_Loan_Request& record);
    // Puts the player on the current user's shortlist.
    virtual void Add_To_Shortlist(cID player);
};

// What KT_Club_Queries answers once known: the installed instance, or the game's own once first asked for.
// Kept by the two functions below only.
inline cKT_Club_Queries* g_KT_Club_Queries_Answer = nullptr;
// The game's own instance, made on first use, when none is installed.
cKT_Club_Queries& KT_Club_Queries_First_Use();
// The installed instance (never null). Inline: each player asks it every day.
inline cKT_Club_Queries& KT_Club_Queries() {
    cKT_Club_Queries* answer = g_KT_Club_Queries_Answer;
    return answer != nullptr ? *answer : KT_Club_Queries_First_Use();
}
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Club_Queries(cKT_Club_Queries* queries);
