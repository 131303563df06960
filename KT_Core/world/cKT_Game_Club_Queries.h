/** @file cKT_Game_Club_Queries.h The world's questions about clubs and the current user, answered by the game's own clubs and users. */
#pragma once

#include "cKT_Club_Queries.h"

// Answers from the running core's clubs and users (as a world without clubs or users while there is no
// core); what only the clubs' own subsystem knows keeps the base answers.
class cKT_Game_Club_Queries : public cKT_Club_Queries {
public:
    void Get_Club_IDs(std::vector<cID>& out) override;
    cID Get_Club_Country(cID club) override;
    cID Get_Club_Competition(cID club) override;
    bool Get_Job_Facts(cID club, cKT_Club_Job_Facts* facts) override;
    bool Get_Current_User(cKT_User_Facts* user) override;
    // The country of the user's club's league when it is a main country, else the language's.
    cID Get_User_Country() override;
    bool Get_Player_Facts(cID club, cKT_Club_Player_Facts* facts) override;
    void Fill_Squad_Counts(cID club, cKT_Club_Player_Facts* facts) override;
    void Add_To_Squad(cID club, cID player) override;
    void Remove_From_Squad(cID club, cID player) override;
    void Get_Squad(cID club, std::vector<cID>& out) override;
    float Scout_Estimate(cID scout, float number, cID player, float upper_bound) override;
    // The clubs' own line-ups, group counts, special roles and strengths.
    float Get_Group_Strength(cID club, int32_t group) override;
    bool Is_In_Lineup(cID club, cID competition, cID player) override;
    void Count_Available_By_Group(cID club) override;
    void Remove_From_Selection(cID club, cID player) override;
    void Replace_Special_Role_Player(cID club, cID player) override;
    void Mark_Selection_Changed(cID club) override;
    // The current user's own tactics.
    void Remove_From_User_Tactics(cID player) override;
    // The game's transfer list.
    void Get_Player_Offers(cID player, std::vector<cKT_Player_Offer_Facts>& out) override;
    void Close_Player_Offers(cID player) override;
    void Record_Completed_Transfer(cID player, cID from, cID to, int32_t fee) override;
    // The game's contract list: the end of the live contract between them.
    bool Find_Contract_End(cID club, cID player, KT_GameTime* end) override;
    // The current user's bid through his own record; 0 without a current user.
    int32_t Bid_For_Player(int32_t kind, cID player, cID club, int32_t attitude) override;
    void Add_To_Shortlist(cID player) override;
    // The clubs' own transfer and manager rules.
    int32_t Calc_Player_Interest_In_Club(cID player, cID club, int32_t mode) override;
    uint32_t Calc_Manager_Salary(cID manager, cID club) override;
    void Note_Loan_Player(cID club, cID player) override;
    // The game's loan list.
    void Clear_Loan(cID player, cID club) override;
    void End_Player_Loans(cID player) override;
    void Reopen_Ended_Loan(cID player) override;
    void Complete_Pending_Loans(cID player) override;
    // The club's chairman, its job offer and the users it turned away, and its terms for a manager.
    bool Get_Chairman_Facts(cID club, cKT_Chairman_Facts* facts) override;
    bool Get_Club_User_List(cID club, cKT_Club_User_List* list) override;
    void Set_Club_User_List(cID club, const cKT_Club_User_List& list) override;
    // A user without a club arrives at the club as its manager, the way a new game's user takes his club.
    void Join_Club_Staff(cID user, cID club) override;
    bool Create_Manager_Contract_Offer(cID club, cID user, cKT_Manager_Offer* offer) override;
    int32_t Calc_Manager_Salary_Offer(cID club) override;
    // The user's demands against the club's own offer to him; 2 when the club makes none.
    int32_t Evaluate_Manager_Contract_Offer(cID club, cID user, const cKT_Manager_Offer& offer) override;
    void Replace_User_Contract(cID user, cID club, const cKT_Manager_Offer& offer) override;
    // He takes the club's manager post, arrives at the club and holds the offer's contract.
    // The user is already in the game when the core holds him (the front end adds a new manager before his first
    // contract is talked over).
    bool Add_User_To_Core(cID user) override;
    void Appoint_User(cID user, cID club, const cKT_Manager_Offer& offer) override;
    // The five countries treated alike for work permits.
    bool Is_Home_Nation(cID country) override;
};
