/** @file cKT_Club_Services.h What the club and user collections ask of the clubs', users' and managers' own operations. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"
#include "cKT_TargetList.h"

class cKT_Club;
class cKT_Fix;
struct cKT_HAM_Final_Entry;
class cKT_Player;
class cKT_User;

// A contract between a club and a person as the staff record hands it to the contract list.
struct cKT_Staff_Contract {
    cID club;
    cID person;
    int32_t salary = 0;
    KT_GameTime start = 0;
    KT_GameTime end = 0;
    int32_t bonuses[3] = {};
};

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

// The squad analysis a club's planning reads: its groups follow the line-up's positions.
struct cKT_Squad_Group {
    int32_t need = 0;          // how many players the group wants
    std::vector<cID> players;  // in the analysis's order; their count is the group's player count
};
struct cKT_Squad_Analysis {
    int32_t squad_size = 0;
    uint32_t flags = 0;
    std::vector<cKT_Squad_Group> groups;
};

// One selling club's entry of the transfer market: its offered players and their range of ratings.

// The clubs' and users' own operations (daily steps, ratings, line-ups, the transfer and loan lists) and
// the managers' links answer through the installed instance; until one is installed this base answers with
// the clubs' own daily step, rating, selection, squad depth and special roles, and otherwise as a game whose
// clubs have nothing more to do and whose managers are only their collection's items.
class cKT_Club_Services {
public:
    static constexpr int32_t TRANSFER_LOG_SIZE = 2500;

    cKT_Club_Services() = default;
    virtual ~cKT_Club_Services() = default;
    cKT_Club_Services(const cKT_Club_Services&) = delete;
    cKT_Club_Services& operator=(const cKT_Club_Services&) = delete;

    // The club's daily step (the club's own Process_Callback here); returns an error code.
    virtual int32_t Club_Day(cKT_Club& club, int32_t argument);
    // The parts of a club's day that other records own: the staff record's day and the squad planning.
    virtual int32_t Staff_Day(cKT_Club& club);
    virtual void Plan_Squad(cKT_Club& club);
    // The home club's attendance against the away club for a fixture kind at the stadium; with `warnings` the
    // user hears of a sell-out, with `book` the gate is booked.
    virtual uint32_t Calc_Attendance(cKT_Club& home, cID away, int32_t kind, cID stadium, bool warnings, bool book);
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
    // Whether a loan record (other than a finished one's history) or a transfer offer names the player.
    virtual bool Is_Loan_Listed(cID player);
    virtual bool Has_Transfer_Offer(cID player);
    // The transfer log (up to TRANSFER_LOG_SIZE entries); null when there is none.
    virtual const cKT_Transfer_Log_Entry* Get_Transfer_Log(int32_t* count);

    // --- Squad planning: what the clubs' review asks of the windows, finances, selections, the market and the
    // transfer and loan lists.
    // The front end's pause of all transfer activity.
    virtual bool Transfers_Paused();
    // 1 when both of the league's transfer windows are closed, 3-6 inside one; `loan_period` (may be null) is
    // set only for the leagues with competition index 2..5: 1 inside one of their loan periods, else 0.
    virtual int32_t Get_Transfer_Window_Status(cKT_Club& club, int32_t day_flag, int32_t* loan_period);
    // The club's depth chart as the review reads it; the flag word is non-zero while it has players listed.
    virtual void Analyse_Squad(cKT_Club& club, cKT_Squad_Analysis* analysis);
    // The analysis's squad size, without its walk over the players.
    virtual int32_t Get_Squad_Size(cKT_Club& club);
    // 0..5 or more: the club's finance band.
    virtual int32_t Get_Wealth_Band(cKT_Club& club);
    // Non-zero when the club's selection for its competition must be rebuilt.
    virtual int32_t Validate_Selection(cKT_Club& club);
    // Picks a full line-up and bench for the tactic into the club's team selection; non-zero when done.
    virtual int32_t Auto_Select(cKT_Club& club, cID tactic);
    // The tactic in use: the manager's chosen one, else the club's own.
    virtual cID Get_Tactic_ID(cKT_Club& club);
    // Whether the transfer list already holds an offer by the club.
    virtual bool Has_Offer_By_Club(cKT_Club& club);
    virtual const std::vector<cKT_Market_Entry>& Get_Market_List();
    // 0..100, 0 when the player has no interest in the club.
    virtual int32_t Calc_Player_Interest_In_Club(cID player, cKT_Club& club, int32_t flag);
    // The player's two-bit mood (0 unsettled .. 3 content), which the player record does not keep yet; 1 here.
    virtual int32_t Get_Player_Mood(const cKT_Player& player);
    // The player's loan-willing bit, which the player record does not keep yet either; never set here.
    virtual bool Is_Loan_Willing(const cKT_Player& player);
    // Whether the club's eight-entry target list notes the player.
    virtual bool Is_Noted_Target(cKT_Club& club, cID player);
    // One of the five countries treated alike for work permits.
    virtual bool Is_Home_Nation(cID country);
    virtual cID Get_Manager_Nationality(cKT_Club& club);
    // The club's offer for the player with its terms and his demands goes on the transfer list, and the club
    // notes him as a target.
    virtual void Make_Transfer_Offer(cKT_Club& club, cID player);
    // The lending club's answer to a loan request by the club for the player (draws from the game stream).
    virtual bool Loan_Offer_Acceptable(cKT_Club& club, cID player);
    // A request by the club for the player, for a random period, goes on the loan list.
    virtual void Make_Loan_Offer(cKT_Club& club, cID player);

    // --- What the staff record asks of the contract list, the selection, the user and the transfer and loan
    // lists when people come and go.
    virtual void Add_Contract(const cKT_Staff_Contract& contract);
    // Whether the contract is already the live one between its club and person.
    virtual bool Is_Live_Contract(const cKT_Staff_Contract& contract);
    // The salary the club offers the person as its manager.
    virtual int32_t Calc_Manager_Salary(cKT_Club& club, cID person);
    virtual void Count_Available_By_Group(cKT_Club& club);
    // The user's scout, coach and physio go and a computer manager takes the club on.
    virtual void Release_User_Staff(cKT_Club& club);
    virtual void Remove_From_Selection(cKT_Club& club, cID player);
    // The current user replaces the player in his own tactics.
    virtual void Remove_From_User_Tactics(cID player);
    // Every transfer offer for the player goes with its inbox messages.
    virtual void Remove_Player_Offers(cID player);
    virtual void End_Player_Loans(cID player);
    // The loan list's active loans (status 13) with the club as the borrower (`borrowing`) or the owner; with
    // `top_league_only` only those whose other club (the owner when `borrowing`, else the borrower) plays in
    // league 1.
    virtual int32_t Count_Active_Loans(cID club, bool borrowing, bool top_league_only);
    // The mover registry's moves in use whose destination is the club; none for an unset ID.
    virtual int32_t Count_Moves_To_Club(cID club);

    // --- The user's list of his players under offer, as the transfer stage asks it: false when the club has
    // no user or his list is full.
    virtual bool Add_Player_Under_Offer(cID club, cID player);
    virtual void Remove_Player_Under_Offer(cID club, cID player);
    // The user's reply counter for the player back to 0, so that the next look reminds him.
    virtual void Reset_Under_Offer_Reply(cID club, cID player);
    // Every user's day marks of the list cleared.
    virtual void Clear_Under_Offer_Marks();

    // The user's daily step and reputation update; return an error code.
    virtual int32_t User_Day(cKT_User& user, int32_t argument);
    virtual int32_t Update_Reputation(cKT_User& user);

    // The manager at a line of the manager collection; false when the line holds none.
    virtual bool Find_Manager(int32_t index, cKT_Manager_Facts* facts);
    // His tactic as Find_Manager gives it, without the search for his club: line-ups ask for it daily.
    virtual bool Find_Manager_Tactic(int32_t index, cID* tactic);
    // The players of a quick-result match's side who took part (its final line-up), for the club's
    // appearance history (the club's own Record_Appearances here).
    virtual void Record_Appearances(cKT_Club& club, int32_t count, const cKT_HAM_Final_Entry* entries);
    // The manager's club becomes `club` (none when he leaves it); false when he cannot take the post.
    virtual bool Set_Manager_Club(cID manager, cID club);
    // Copies a club's rating (1-100) into the manager's club-rating field.
    virtual void Set_Manager_Club_Rating(cID manager, int32_t rating);

    // --- Booking a played fixture: what the manager (a Manager or the User), each player who played and each
    // club make of the result. The game's manager or user and the club handle their result; players do
    // nothing here until their handling exists.
    virtual void Manager_Match_Result(cID manager, cKT_Fix& fixture);
    virtual void Player_After_Match(cKT_Player& player, cKT_Fix& fixture);
    virtual void Club_Match_Result(cKT_Club& club, cKT_Fix& fixture);
};

// The installed instance (never null).
cKT_Club_Services& KT_Club_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Club_Services(cKT_Club_Services* services);
