/** @file cKT_LoanList.h The game's loan list: 600 loan records from the request to the player's return. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Club;
class cKT_Player;

// One loan, a plain record: the loan list copies it in and out.
class cKT_LoanOffer {
public:
    static constexpr int32_t RECORD_SIZE = 40;  // one LOANS record
    static constexpr uint32_t RECORD_CONSTANT = 1111;

    // Statuses (stored, saved and set by the inbox actions); 4 and 7 are never given.
    static constexpr int32_t STATUS_NEW = 1;
    static constexpr int32_t STATUS_ENDED = 2;
    static constexpr int32_t STATUS_LENDER_ASKED = 3;
    static constexpr int32_t STATUS_MEANS = 5;
    static constexpr int32_t STATUS_TERMS = 6;
    static constexpr int32_t STATUS_MEDICAL = 8;
    static constexpr int32_t STATUS_HISTORY = 9;
    static constexpr int32_t STATUS_WAITING_USER = 10;
    static constexpr int32_t STATUS_CONFIRMATION = 11;
    static constexpr int32_t STATUS_STARTS = 12;
    static constexpr int32_t STATUS_RUNNING = 13;
    static constexpr int32_t STATUS_FIRST = STATUS_NEW;
    static constexpr int32_t STATUS_LAST = STATUS_RUNNING;

    // Periods and their lengths when the loan starts.
    static constexpr int32_t PERIODS = 3;
    static constexpr KT_GameTime PERIOD_MINUTES[PERIODS] = {44640, 133920, 624960};
    static constexpr uint32_t NO_REFUSED_PERIOD = 3;

    // Terms bits; bits 12-31 are not the loan list's.
    static constexpr uint32_t TERM_USER_BORROWER = 1u << 0;
    static constexpr uint32_t TERM_WINDOW_TOLD = 1u << 1;
    static constexpr uint32_t TERM_RANDOM = 1u << 2;
    static constexpr int32_t ROUNDS_SHIFT = 3;
    static constexpr uint32_t ROUNDS_MASK = 0x7u << ROUNDS_SHIFT;
    static constexpr int32_t WEIGHT_SHIFT = 6;
    static constexpr uint32_t WEIGHT_MASK = 0x3Fu << WEIGHT_SHIFT;
    static constexpr uint32_t TERMS_OWN = 0xFFFu;

    // Evaluate's answers.
    static constexpr int32_t ACCEPTED = 1;
    static constexpr int32_t REFUSED_BIGGER_CLUB = 2;
    static constexpr int32_t REFUSED_LISTED = 3;
    static constexpr int32_t REFUSED = 4;
    static constexpr int32_t REFUSED_PERIOD = 5;
    static constexpr int32_t NO_ROUNDS = 6;

    // A fresh request by the borrowing club for the player, lent by his present club: the refused period
    // unset, the random bit and 2 or 3 request rounds drawn from the game stream.
    void Setup(cID player_id, cID borrowing_club_id, int32_t loan_period, uint32_t weight);

    // Not free: the player id has a type.
    bool Is_Taken() const { return player.GetTypeIndex() != 0; }
    // Taken and not a history record.
    bool Is_In_Use() const { return Is_Taken() && status != STATUS_HISTORY; }
    void Set_Status(int32_t new_status, KT_GameTime from_now);
    // The period, or 0 (reported) for one outside 0-2.
    int32_t Get_Period() const;
    uint32_t Get_Rounds() const { return (terms & ROUNDS_MASK) >> ROUNDS_SHIFT; }
    void Set_Rounds(uint32_t rounds) { terms = (terms & ~ROUNDS_MASK) | ((rounds << ROUNDS_SHIFT) & ROUNDS_MASK); }
    uint32_t Get_Weight() const { return (terms & WEIGHT_MASK) >> WEIGHT_SHIFT; }
    void Set_Weight(uint32_t weight) { terms = (terms & ~WEIGHT_MASK) | ((weight << WEIGHT_SHIFT) & WEIGHT_MASK); }

    // The lending club's and the player's answer to the request (one of the answers above); draws from the
    // game stream. `club_only` stops at the club's own answer.
    int32_t Evaluate(bool club_only);
    // 1 when the player accepts going on loan.
    int32_t Player_Agrees() const;
    // An AI lending club's answer to an AI club's request; one draw of the game stream.
    bool Draw_Club_Consent() const;

    // The LOANS record (RECORD_SIZE bytes); Read answers false for a status outside 1-13.
    void Write_Record(uint8_t* record) const;
    bool Read_Record(const uint8_t* record);

    cID loan_id;
    cID player;
    cID borrowing_club;
    cID lending_club;
    int32_t period = 0;
    uint32_t refused_period = 0;
    int32_t status = 0;
    KT_GameTime stamp = 0;
    uint32_t terms = 0;
};

class cKT_LoanList {
public:
    static constexpr int32_t RECORDS = 600;
    static constexpr uint16_t LAST_LOAN_NUMBER = 65534;  // numbers wrap to 0 after it

    // What one step of a loan tells its caller.
    static constexpr int32_t RESULT_NOTHING = 1;
    static constexpr int32_t RESULT_FINISHED = 2;  // the day stage frees the record
    static constexpr int32_t RESULT_STOPPED = 5;   // stopped by a closed window, or waiting
    static constexpr int32_t RESULT_RUNNING = 6;
    // The step's modes.
    static constexpr int32_t MODE_NORMAL = 0;
    static constexpr int32_t MODE_NOW = 1;  // the caller has set the stamp to now
    static constexpr int32_t MODE_WINDOW_CLOSED = 2;

    cKT_LoanList();
    ~cKT_LoanList() = default;
    cKT_LoanList(const cKT_LoanList&) = delete;
    cKT_LoanList& operator=(const cKT_LoanList&) = delete;

    // Every record cleared, numbering from 0. Initialise also answers the current error.
    void Reset();
    int32_t Initialise();

    // The walks skip free and history records.
    cKT_LoanOffer* First_Entry();
    cKT_LoanOffer* Next_Entry(const cKT_LoanOffer* record);
    int32_t Count_Entries() const;
    cKT_LoanOffer& Record(int32_t index) { return records[index]; }

    cKT_LoanOffer* Find_By_ID(cID loan_id);
    cKT_LoanOffer* Find(cID player, cID borrowing_club);
    // The player's next record after `after` (from the start when null).
    cKT_LoanOffer* Find_Next_Player_Entry(cID player, const cKT_LoanOffer* after);
    cKT_LoanOffer* Find_History_Entry(cID player);

    // Copies the record into a free one with a new loan id and status 1: 1. A full list makes room only for
    // the current user's request; anything else is refused (0).
    int32_t AddLoanOffer(const cKT_LoanOffer& record);

    // Each sets status 2, stamped now; the day stage frees the records. End_Club_Loans first sends the players
    // of the club's running loans home; End_Player_Loans leaves that to its callers, who move the player.
    void End_Player_Loans(cID player);
    void End_Club_Loans(cID borrowing_club);
    void End_Other_Loans(const cKT_LoanOffer& record);
    void Close_History(cID player);
    // The player's running loan stamped now; with `run` it ends at once.
    void Complete_Pending_Loans(cID player, bool run);
    // Running loans with the club as borrower (else as lender); with `top_league_only` those whose other club
    // plays in league 1.
    int32_t Count_Active_Loans(cID club, bool borrowing, bool top_league_only);

    // --- The loan deal (cKT_LoanList_Deal.cpp).
    // One step of the loan by its status; answers a result above.
    int32_t Complete_Loan_Deal(cKT_LoanOffer& record, int32_t mode);
    // The closed-window handling; `lender` may be null.
    int32_t Stop_Loan_For_Window(cKT_Club* lender, cKT_LoanOffer& record, cKT_Club* borrower);
    // Day stage 3: every loan one step on under its clubs' windows. Returns the current error.
    int32_t Process_Day();

    // Block LOANS. A damaged block leaves the list empty with BPC_ERR_SS_CORRUPT_LOAD. Both return the current
    // error.
    int32_t Save() const;
    int32_t Load();

    uint16_t next_loan_number = 0;
    uint32_t high_water = 0;

private:
    void Give_Loan_ID(cKT_LoanOffer& record);
    cKT_LoanOffer* Find_Takeover_Record(cID user_club);
    void Clear_Records();
    // A loaded list starts from nothing, the bits that are not the list's included.
    void Clear_All();

    cKT_LoanOffer records[RECORDS];
};

// The game's loan list.
cKT_LoanList& KT_LoanList();
