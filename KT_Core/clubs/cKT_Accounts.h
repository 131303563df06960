/** @file cKT_Accounts.h A user's club accounts: money in and out by category, balances, season tickets and income offers. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"
#include "cKT_Locale.h"

class cKT_Accounts;
class cKT_Club;
class cPnP_Competition;

// The club of a set Club id in the running core; null otherwise.
cKT_Club* KT_Club_Of(cID id);
// The competition definition of the club's league; null without one.
const cPnP_Competition* KT_League_Definition_Of(const cKT_Club& club);
// The money onto the club's bank balance, which wraps rather than overflows; nothing for a null club.
void KT_Add_To_Balance(cKT_Club* club, KT_Money amount);

// What the accounts ask of the systems around them; until an instance is installed the users' accounts are
// their own (a club without a user keeps only its bank balance), the medical centre is the current user's and
// the sponsor deals are the contract list's.
class cKT_Accounts_Services {
public:
    cKT_Accounts_Services() = default;
    virtual ~cKT_Accounts_Services() = default;
    cKT_Accounts_Services(const cKT_Accounts_Services&) = delete;
    cKT_Accounts_Services& operator=(const cKT_Accounts_Services&) = delete;

    // The accounts of the first user, by collection line, whose club is the id; null for none.
    virtual cKT_Accounts* Find_User_Accounts(cID club);
    // The accounts of the current user (null without one).
    virtual cKT_Accounts* Current_User_Accounts();
    // The first value of the level of the user's medical centre (0 without one).
    virtual float Get_Medical_Level_Value();
    // The club's first sponsor deal, and its removal when the user leaves.
    virtual void Create_Sponsor_Deal(cID club);
    virtual void Remove_Sponsor_Deal(cID club);
};
cKT_Accounts_Services& KT_Accounts_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Accounts_Services(cKT_Accounts_Services* services);

class cKT_Accounts {
public:
    static constexpr int32_t CATEGORIES = 17;
    static constexpr int32_t INCOME_CATEGORIES = 7;  // 0-6; 7-16 are expenditure
    static constexpr int32_t BLOCKS = 4;
    static constexpr int32_t KINDS = 28;             // transaction kinds 0-27
    static constexpr int32_t IMAGE_SIZE = 392;
    static constexpr int32_t PRICE_SETTINGS = 4;
    static constexpr int32_t DEFAULT_PRICE = 3;
    static constexpr int32_t HIGHEST_PRICE = 6;
    static constexpr int32_t OFFER_SLOTS = 2;
    static constexpr int32_t MESSAGE_OFFER = 706;

    enum Block : int32_t { THIS_MONTH = 0, LAST_MONTH = 1, THIS_SEASON = 2, LAST_SEASON = 3 };
    enum Category : int32_t {
        PRIZE_MONEY = 0,
        TV_MONEY = 1,
        SPONSORSHIP = 2,
        GATE_RECEIPTS = 3,
        SEASON_TICKETS = 4,
        TRANSFER_FEES_RECEIVED = 5,
        OTHER_INCOME = 6,
        SIGNING_ON_FEES = 7,
        STADIUM_COSTS = 8,
        MANAGER_BONUSES = 9,
        STAFF_WAGES = 10,
        PLAYER_WAGES = 11,
        PLAYER_BONUSES = 12,
        MEDICAL_CENTRE_COSTS = 13,
        TRANSFER_FEES_PAID = 14,
        TRAINING_CENTRE_COSTS = 15,
        OTHER_EXPENDITURE = 16,
    };
    // Price settings: the current one, the one of the last sale, two kept only.
    enum Price : int32_t { PRICE_CURRENT = 0, PRICE_LAST_SALE = 1 };

    static constexpr uint32_t FLAG_DIRTY = 0x1000;
    static constexpr int32_t PARACHUTE_SHIFT = 13;
    static constexpr uint32_t FLAG_SEASON = 0x8000;  // cleared at every season end
    static constexpr uint32_t FLAGS_KEPT = 0xFFFF;   // the bits the accounts own; the rest are never copied

    static constexpr uint8_t OFFER_ACCEPTED = 0x01;
    static constexpr uint8_t OFFER_JULY = 0x02;
    struct Offer {
        KT_GameTime date = 0;  // 0: a free slot
        KT_Money amount = 0;
        int32_t zero = 0;
        uint8_t flags = 0;
    };

    cKT_Accounts();
    virtual ~cKT_Accounts();
    cKT_Accounts(const cKT_Accounts&) = delete;
    cKT_Accounts& operator=(const cKT_Accounts&) = delete;

    // Tallies, balances, club, offers and the accounts' flag bits cleared; price settings back to 3.
    void Reset();
    // The four tally blocks and the balances and totals only.
    void Clear_Tallies();
    // Exactly the fields of the saved image, from `source`.
    static void Copy(cKT_Accounts& destination, const cKT_Accounts& source);

    // A tenure starts at the club: balances from its bank balance, the first sponsor deal. A club id that is no
    // club's raises an error and changes nothing. Returns the current error.
    int32_t Initialise_New_Club(cID club_id);
    // The tenure ends: the sponsor deal goes, the current balance goes back to the club. The current error.
    int32_t Leave_Club();

    // Books a movement by transaction kind (0-27) with the accounts of whichever club a user manages: club A
    // receives kind 4, club B pays kind 5; without a user those two reach only the clubs' bank balances.
    static void TransferMoney(cID club_a, cID club_b, KT_Money amount, int32_t kind);
    // Adds the amount to the category's tally of this month and this season and recalculates.
    void Post(int32_t category, KT_Money amount);
    void Recalculate_Totals();

    // The accounts' part of the user's day: season tickets, insurance, offers, the month roll-over. Returns
    // the current error.
    int32_t Process_Day();
    // The season roll-over when the league is the club's own.
    void End_Of_Season(cID league);

    int32_t Get_Season_Ticket_Price() const;
    int32_t Sell_Season_Tickets();
    int32_t Calc_Insurance_Premium() const;
    void Generate_Offer();
    void Settle_Offer(int32_t slot);
    void Forget_Player(cID player);

    uint32_t Get_Parachute_State() const { return (flags >> PARACHUTE_SHIFT) & 0x3u; }
    void Set_Parachute_State(uint32_t state);

    // A wrapping sum over the saved fields: a damaged record shows.
    uint32_t Get_Checksum() const;
    // The IMAGE_SIZE-byte image kept in the user's record.
    void Serialise_Out(uint8_t* image) const;
    // Reads an image; false, nothing changed, when it names no club, sets a price outside 0-6 or an unknown
    // parachute state.
    bool Serialise_In(const uint8_t* image);

    KT_Money tallies[BLOCKS][CATEGORIES] = {};
    KT_Money current_balance = 0;
    KT_Money last_month_balance = 0;
    KT_Money season_balance = 0;
    KT_Money last_season_balance = 0;
    KT_Money income[BLOCKS] = {};
    KT_Money expenditure[BLOCKS] = {};
    KT_Money season_opening_balance = 0;
    int32_t price_settings[PRICE_SETTINGS] = {};
    cID club;
    Offer offers[OFFER_SLOTS];
    cID transfer_player;
    KT_Money last_sponsorship = 0;
    uint32_t flags = 0;

private:
    cKT_Club* Get_Club() const;
};

// The category of a transaction kind, -1 for an unknown kind.
int32_t KT_Category_Of_Kind(int32_t kind);
// The clubs' season-ticket holders for the new prices; the current user's parachute state after a season of
// the top league. Returns the current error.
int32_t Update_Club_Season_Tickets(cID club_id);
int32_t Calc_Season_Ticket_Holders(cID club_id, int32_t previous_setting, int32_t new_setting, int32_t holders);
