/** @file cKT_TransferList.h The game's one transfer list: 256 offer slots and the table of completed transfers. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_TransOffer.h"

class cKT_Club;
class cKT_Player;

// A completed transfer; cleared, a record keeps status 1.
struct cKT_Completed_Transfer {
    cID player;
    cID buying_club;
    cID selling_club;  // none for a clubless player
    KT_GameTime time = 0;
    uint32_t fee = 0;
    uint16_t transfer_status = 1;  // the player's transfer status word at the time
    uint16_t spare = 0;
};

class cKT_TransferList {
public:
    static constexpr int32_t SLOTS = 256;
    static constexpr int32_t COMPLETED = 2500;
    static constexpr int32_t COMPLETED_RECORD_SIZE = 24;
    static constexpr uint16_t LAST_OFFER_NUMBER = 65534;  // numbers wrap to 0 after it
    static constexpr KT_GameTime YEAR_MINUTES = 525600;
    static constexpr KT_GameTime REMINDER_MINUTES = 20160;
    static constexpr int32_t MSG_REMINDER = 3088;
    static constexpr int32_t MSG_REMINDER_ALT = 3092;

    cKT_TransferList();
    ~cKT_TransferList();
    cKT_TransferList(const cKT_TransferList&) = delete;
    cKT_TransferList& operator=(const cKT_TransferList&) = delete;

    // Every slot and completed record cleared, numbering from 0. Returns the current error.
    int32_t Reset();

    cKT_TransOffer* First_Used();
    // The next slot in use after the offer (null at the end).
    cKT_TransOffer* Next_Used(const cKT_TransOffer* offer);
    int32_t Count_Used() const;
    cKT_TransOffer& Slot(int32_t index) { return slots[index]; }

    // Copies the offer into a free slot with a new offer id: 1. A full list takes a current user's offer over
    // the lowest-state offer nobody waits on; anything else is refused (0). Sets the caller's value-known flag.
    int32_t AddTransOffer(cKT_TransOffer* offer);

    // Finders: the first slot in slot order (after `start` when given), or null.
    cKT_TransOffer* Find_Player_Offer(const cKT_TransOffer* start, cID player);
    cKT_TransOffer* Find_Offer(cID player, cID bidding_club);
    cKT_TransOffer* Find_Offer_By_ID(cID offer_id);
    cKT_TransOffer* Find_Club_Offer(cID bidding_club);
    // An offer for the player in states 10-14.
    cKT_TransOffer* Find_Talks_Offer(cID player);
    // An offer for the player by a club a user manages.
    cKT_TransOffer* Find_User_Offer(cID player);

    // Closing: state 3, stamped now; the slot is freed by the next day stage.
    void Close_Offer(cKT_TransOffer* offer);
    void Close_Other_Player_Offers(const cKT_TransOffer* offer);
    // The player's offers in states 1, 3 and 4 close, those in 5 stay; 1 at the first offer in any other state.
    int32_t Hold_Player_Offers(cID player);
    // The player's offers but `except` lose their inbox messages and close.
    void Remove_Player_Offers(cID player, const cKT_TransOffer* except);
    // The same for every offer the club made.
    void Close_Club_Offers(cID bidding_club);
    // Every offer for the player asks the user again: a reminder, 14 days, state 2.
    void Remind_User(cID player);

    // --- The day's negotiation (cKT_TransferList_Day.cpp).
    // What processing one offer tells its caller; only RESULT_REMOVE moves the day stage.
    static constexpr int32_t RESULT_NOTHING = 1;
    static constexpr int32_t RESULT_REMOVE = 2;
    static constexpr int32_t RESULT_WAIT_JULY = 5;
    static constexpr int32_t RESULT_WAIT_USER = 6;
    // Day stage 4: every offer in use one step on; an offer done with loses its messages and its slot.
    // Returns the current error.
    int32_t Process_Day();
    // One offer one step by its state; `forced` ignores the new-day test and the offer's stamp. Returns a
    // result code.
    int32_t Process_Offers(cKT_TransOffer* offer, bool forced);
    // For the inbox's answers, which set the offer's state first: the offer of that id processed forced at
    // once; 0 when no offer has the id.
    int32_t Process_Offer_Now(cID offer_id);
    // 0 when both clubs' windows are open, else the later time at which a closed one opens.
    static KT_GameTime Get_Completion_Date(const cKT_Club& buyer, const cKT_Club* seller);
    // Whether the buyer's money covers the fee and signing-on fee: the current user's accounts for a user's
    // club, else the bank balance.
    static bool Can_Afford(const cKT_Club& buyer, const cKT_TransOffer& offer);
    // Transfers completed since the game started.
    uint32_t completed_count = 0;

    // The current user's record purchase or sale, then the first completed record that is free or a year old.
    void Record_Completed_Transfer(cID player, cID buying_club, cID selling_club, uint32_t fee);
    const cKT_Completed_Transfer* Get_Completed() const { return completed; }
    static void Clear_Completed_Record(cKT_Completed_Transfer& record);
    static uint32_t Completed_Record_Sum(const cKT_Completed_Transfer& record);

    // Blocks TRANSFERS and COMP_TRANS. A damaged block leaves its table empty with BPC_ERR_SS_CORRUPT_LOAD.
    // All return the current error.
    int32_t Save_Offers() const;
    int32_t Load_Offers();
    int32_t Save_Completed() const;
    int32_t Load_Completed();

    uint16_t next_offer_number = 0;
    uint32_t high_water = 0;
    uint8_t reset_flag = 0;

private:
    void Give_Offer_ID(cKT_TransOffer& slot);
    void Step_Offer_Number();
    // The slot a user's offer may take over in a full list; null when none.
    cKT_TransOffer* Find_Takeover_Slot(cID user_club);
    void Clear_Slots();

    cKT_TransOffer slots[SLOTS];
    cKT_Completed_Transfer completed[COMPLETED];
};

// The game's transfer list.
cKT_TransferList& KT_TransferList();
// The club of a set club id, null when it does not resolve.
cKT_Club* KT_Find_Club(cID club);
// The player of a set player id in the core's players, null when he does not exist.
cKT_Player* KT_Find_Player(cID player);
