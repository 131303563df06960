/** @file cKT_User.h The user: the manager the person at the keyboard plays. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Accounts.h"
#include "cKT_Communicator.h"
#include "cKT_NG_Manager.h"
#include "cKT_NG_User_Facilities.h"
#include "cKT_TacticSystem.h"

// A completed transfer kept as his club's record purchase or sale.
struct cKT_User_Transfer_Record {
    cID player;
    cID buying_club;
    cID selling_club;
    KT_GameTime time = 0;
    uint32_t fee = 0;
    uint16_t transfer_status = 1;  // the player's transfer status word
};

class cKT_Contract;
class cKT_TransOffer;

class cKT_User : public cKT_NG_Manager {
public:
    static constexpr int32_t NAME_SIZE = 64;
    static constexpr int32_t SAVE_RECORD_SIZE = 5564;  // one USER block record
    static constexpr int32_t MANAGER_OFFSET = 5400;
    static constexpr int32_t SAVE_ID_OFFSET = MANAGER_OFFSET + PERSON_PART_OFFSET;
    static constexpr int32_t SELECTION_OFFSET = 1188;
    static constexpr int32_t TACTICS_OFFSET = 1392;
    static constexpr int32_t TACTIC_SLOTS = 28;  // slot 0 unused
    static constexpr int32_t NOTED_CLUBS = 16;
    static constexpr int32_t OFFERS = 10;
    static constexpr int32_t SHORTLIST = 100;
    static constexpr int32_t PENALTY_TAKERS = 10;
    static constexpr int32_t ACCOUNTS_SIZE = 392;
    static constexpr int32_t COMPETITIONS_WON_SIZE = 1200;
    static constexpr uint8_t NO_COUNTDOWN = 255;
    static constexpr uint8_t NO_REPLY = 255;

    // Flag bits.
    static constexpr uint32_t FLAG_0 = 1u << 0;
    static constexpr int32_t FIRING_SHIFT = 1;  // bits 1-2: the staff-firing counter
    static constexpr uint32_t FIRING_MASK = 3u << FIRING_SHIFT;
    static constexpr uint32_t FLAG_REPUTATION_SEEN = 1u << 4;
    static constexpr uint32_t FLAG_EUROPEAN = 1u << 5;
    static constexpr uint32_t FLAG_FUNDS_ASKED = 1u << 6;
    static constexpr uint32_t FLAGS_10_17 = 0xFFu << 10;

    // Informer messages when he fires a coach, physio or scout: the news, and the chairman's word when the
    // man was too good for the club.
    static constexpr int32_t MESSAGE_COACH_FIRED = 416;
    static constexpr int32_t MESSAGE_COACH_TOO_GOOD = 525;
    static constexpr int32_t MESSAGE_PHYSIO_FIRED = 418;
    static constexpr int32_t MESSAGE_PHYSIO_TOO_GOOD = 522;
    static constexpr int32_t MESSAGE_SCOUT_FIRED = 1203;
    static constexpr int32_t MESSAGE_SCOUT_TOO_GOOD = 519;
    static constexpr int32_t EXPENDITURE_OTHER = 16;
    static constexpr KT_GameTime REFUSE_MINUTES = 129600;     // 90 days
    static constexpr KT_GameTime FREE_TO_MOVE_MINUTES = 129600;
    static constexpr KT_GameTime FIRING_GRACE_MINUTES = 43200;  // 30 days

    cKT_User();
    ~cKT_User() override;

    void Reset() override;
    // Arrival and leaving run only through here: the old club is left, then the new one is joined.
    void Set_Club(cID club) override;
    int32_t Is_User() const override { return 1; }
    void Set_Tactic(cID tactic_id) override;
    // His own tactic of the tactic's index, or null.
    cKT_Tactic* Get_Tactic() const override;
    void Update_Reputation() override;
    // The manager's handling, then the score of a win or a draw.
    int32_t Process_Match_Result(const cKT_Manager_Match& match) override;
    // He leaves his club: out of its record, 7 reputation points, and the club refuses him for 90 days.
    // 0 without a club.
    int32_t Sack() override;
    uint32_t Get_Checksum() const override;

    // Names live in his own fields; the name-table handles are not his.
    int32_t Get_Firstname() const override;
    void Set_Firstname(int32_t string_index) override;
    int32_t Get_Lastname() const override;
    void Set_lastname(int32_t string_index) override;
    const char* Get_Firstname_Text() const override { return first_name; }
    const char* Get_Lastname_Text() const override { return surname; }
    void Get_Full_Name(char* buffer, size_t size) const override;
    void Get_Short_Name(char* buffer, size_t size) const override;
    uint32_t Get_Salary_Demand(cID club) override;
    // 0 while his contract with his club is less than 90 days old.
    virtual int32_t Is_Free_To_Move() const;

    // Stores the id as his own and as the copy the record keeps.
    virtual void Set_User_ID(cID new_id);
    // Both names, each cut to NAME_SIZE - 1 characters (a null name is empty).
    virtual void Set_Name(const char* first, const char* last);

    int32_t Resign();
    // Fires a person of his club: pay-off, news, contract ended, out of the club's record. 1, or 0 without a
    // club or for an empty ID.
    int32_t Fire(cID person);
    // Rebuilds his club's selection from his current tactic; 1 when done.
    int32_t Apply_Tactic();
    void Set_Penalty_Order_From_Tactic();
    void Replace_Penalty_Taker(cID player);
    void Remove_Player_From_Tactics(cID player);

    // The noted-clubs list (the clubs that offered him their job), each entry the club index with its flag in
    // JOB_ENTRY_FLAG: adding fails (false) for his own club, a club there already, or once JOB_LIST_ROOM entries
    // are held.
    static constexpr uint32_t JOB_ENTRY_FLAG = 1u << 16;
    static constexpr int32_t JOB_LIST_ROOM = NOTED_CLUBS - 1;
    bool Club_List_Add(cID club, uint32_t flag = 0);
    bool Club_List_Remove(cID club);
    bool Club_List_Contains(cID club) const;
    // The club's entry, or null.
    const uint32_t* Club_List_Find(cID club) const;
    // The list emptied and made for the entries + 1, then filled with the clubs' whole IDs; the count.
    int32_t Get_Club_List_IDs(cBPC_Filter<cID>* list) const;
    bool Shortlist_Has(cID player) const;

    // --- Shortlist, players under offer and bids (cKT_User_Lists.cpp).
    static constexpr uint8_t FIRST_REPLY_COUNT = 3;
    // The slot that holds or now takes the player; -2 for a player of his own club, -1 when the list is full.
    int32_t Add_To_Shortlist(cID player);
    // The slot he was in, or -1.
    int32_t Remove_From_Shortlist(cID player);
    int32_t Find_In_Shortlist(cID player) const;
    int32_t Get_Shortlist_Count() const;
    // His players other clubs bid for: the slot that holds or now takes the player (reply counter 3), or -1.
    int32_t Add_Offer_Player(cID player);
    // The slot cleared (no reply counter, no day mark), or -1.
    int32_t Remove_Transfer_Target(cID player);
    int32_t Find_Offer_Player(cID player) const;
    void Clear_Day_Marks();
    // His action on a player with a prepared offer: 1 bid, 2 shortlist only, 3 approach (a pre-contract
    // player only, else 0), 4 shortlist (whether it took him), 5 off the shortlist; others do nothing (1).
    int32_t Bid_For_Player(int32_t kind, cKT_TransOffer* offer);

    // --- Competitions won (cKT_User_Lists.cpp): records of COMPETITION_RECORD_SIZE bytes, byte 0 the
    // competition index (0 free), bytes 4-7 his club then, byte 8 the season mark.
    static constexpr int32_t COMPETITION_RECORDS = 100;
    static constexpr int32_t COMPETITION_RECORD_SIZE = 12;
    static_assert(COMPETITION_RECORDS * COMPETITION_RECORD_SIZE == COMPETITIONS_WON_SIZE);
    // The first free record takes the win; with none free the console says so and nothing is kept.
    void Add_Competition_Won(int32_t competition_index);
    // The used records, most recent slot first, into `records` (room for COMPETITIONS_WON_SIZE bytes), each
    // one's slot into `slots` when given; the count.
    int32_t Get_Competitions_Won(int32_t* slots, uint8_t* records) const;

    // --- Requests to the chairman and the board (cKT_User_Requests.cpp).
    static constexpr KT_GameTime REQUEST_GAP_MINUTES = 43200;  // 30 days
    static constexpr int32_t MESSAGE_JOB_SAFE = 1673;
    static constexpr int32_t MESSAGE_JOB_AT_RISK = 1671;
    static constexpr int32_t MESSAGE_JOB_BACKED = 1675;
    static constexpr int32_t MESSAGE_FUNDS_GRANTED = 3119;
    static constexpr int32_t MESSAGE_FUNDS_REFUSED = 3121;
    static constexpr int32_t MESSAGE_MEETING = 31;
    static constexpr int32_t MESSAGE_COACH_SEASON = 3189;
    static constexpr int32_t INCOME_OTHER = 6;
    // True while the request is under 30 days old; an older one is forgotten.
    bool Asked_Chairman_Recently();
    bool Asked_For_Funds_Recently();
    void Ask_Chairman();
    void Ask_Board_For_Funds();
    // The board's funds band for his club; unchanged without a club.
    void Calc_Board_Funds();
    void Request_Chairman_Meeting();
    // The board's three requests: funds, a word with the chairman, a meeting.
    enum Board_Request : int32_t { REQUEST_FUNDS = 0, REQUEST_CHAIRMAN, REQUEST_MEETING };
    static constexpr int32_t REFUSED_FUNDS_RECENTLY = 553, REFUSED_CHAIRMAN_RECENTLY = 554,
                             REFUSED_ANSWER_PENDING = 555, REFUSED_MEETING_CALLED = 556, REFUSED_NO_CONTRACT = 557;
    // Why the request may not be made now, as a core string (REFUSED_*); 0 when it may.
    int32_t Board_Request_Refusal(int32_t request);
    // Makes the request unless it is refused; answers the refusal, 0 when it was made.
    int32_t Make_Board_Request(int32_t request);
    // Once a season, when the league tables are filled, his coach sums up the season so far.
    void Coach_Season_Message();
    // 1 when an action of the message type on the person must wait (something like it is under way or
    // cannot start), else 0.
    int32_t Is_Negotiation_Pending(cID person, int32_t message_type);
    // Lengthens the first contract of the game's list with the id as its person or club by what remains of the
    // new contract; nothing when there is none.
    static void Extend_Contract(cID id, const cKT_Contract& contract);

    // --- His day (cKT_User_Day.cpp): facilities, accounts, the chairman's word, notices and job offers.
    // Returns the current error.
    int32_t Process_Day();

    // Fills the USER record (SAVE_RECORD_SIZE bytes, cleared by the caller): his fields, the selection of his
    // club, his tactics and the manager record at MANAGER_OFFSET.
    void Fill_Record(uint8_t* record) const;
    // Fills the record, then writes it with his career history through the serialiser. Returns the current error.
    int32_t Serialise_Out(uint8_t* record);
    // Rebuilds the user from his record and reads his career history. A record whose manager part is refused
    // leaves him reset; a damaged tactic table ends the load. Returns the current error.
    int32_t Serialise_In(const uint8_t* record);

    uint32_t flags = 0;
    // Also his seasons at the club: the club's season-end review counts them; gone when he leaves.
    uint8_t transfer_mark = 0;
    uint32_t reserved_word = 0;
    char first_name[NAME_SIZE] = {};
    char surname[NAME_SIZE] = {};
    uint8_t name_mark = 0;
    uint32_t clubs_joined = 0;
    // Every salary month and bonus paid to him; kept in a save's career block, none before it existed.
    int64_t earnings = 0;
    cID offer_players[OFFERS];
    uint8_t offer_replies[OFFERS] = {};
    uint8_t offer_day_marks[OFFERS] = {};
    uint32_t window_status = 0;
    cID shortlist[SHORTLIST];
    cKT_User_Transfer_Record record_purchase;
    cKT_User_Transfer_Record record_sale;
    cKT_Accounts accounts;
    uint32_t reserved_counter = 0;
    int32_t board_funds = 0;
    uint32_t reserved_value = 0;
    float reserved_real = 0.0f;
    std::vector<uint32_t> noted_clubs;  // club index | flag (JOB_ENTRY_FLAG)
    uint32_t job_offer_day = 13;
    cKT_TacticSystem tactics;  // his own
    cKT_Communicator communicator;  // his conversations; not saved
    cKT_NG_User_Facilities facilities;  // his club's; saved in blocks of their own
    int32_t play_values[2] = {1, 2};
    float play_reals[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    cID penalty_order[PENALTY_TAKERS];
    uint8_t expectation_countdown = NO_COUNTDOWN;
    int16_t reserved_short = -1;
    uint8_t competitions_won[COMPETITIONS_WON_SIZE] = {};
    cID own_id;
    KT_GameTime funds_request_time = 0;
    KT_GameTime chairman_request_time = 0;
    uint32_t request_value = 0;

    using cKT_Person::Leave_Club;

private:
    void Shortlist_Interest();
    void Transfer_Window_Notices();
    void Job_Offer();
    // Reached only through Set_Club.
    void Arrive_At_Club(cID club_id);
    void Leave_Club(cID club_id);
    void Clear_Transfer_Records();
};
