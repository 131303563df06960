/** @file cKT_Player.h A footballer: skills kept at his peak and read through the age factor, his status words and names. */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cDBString.h"
#include "cID.h"
#include "cKT_Ban.h"
#include "cKT_Person.h"
#include "cKT_PlayerStats.h"
#include "cKT_Player_Attributes.h"
#include "cKT_TypeInfo.h"

template <typename T>
class cBPC_Collection;
class cFS_Criteria;
class cFS_Form;
class cKT_PlayerUnity;
struct cKT_Player_Day_Pass;
struct cKT_Player_Day_Facts;
struct cKT_Club_Player_Facts;

// The attribute seed: a second Park-Miller stream for skill and fitness draws; starts at 54321 and is
// neither reset nor saved.
extern int32_t KT_Attribute_Seed;

// Ability points an age takes off the top of the scale (20 at 16 and 36 ... 0 in the prime).
int32_t Age_Ability_Points(uint32_t age);

class cKT_Player : public cKT_Person {
public:
    static constexpr int32_t ABILITY_FACTOR_MIN = 25;  // 0.1 of 255, truncated
    static constexpr int32_t ABILITY_FACTOR_MAX = 255;
    static constexpr int32_t SELECTIONS_KEPT = 20;
    static constexpr int32_t COACHING_KEYS = 17;

    // Transfer status flags.
    static constexpr uint16_t TS_NOT_LISTED = 1;
    static constexpr uint16_t TS_CONTRACT_2 = 2;
    static constexpr uint16_t TS_CONTRACT_4 = 4;
    static constexpr uint16_t TS_TRANSFER_8 = 8;
    static constexpr uint16_t TS_TRANSFER_16 = 16;
    static constexpr uint16_t TS_TRANSFER_32 = 32;
    static constexpr uint16_t TS_LOAN_64 = 64;
    static constexpr uint16_t TS_LOAN_128 = 128;
    static constexpr uint16_t TS_FREE_LIST = 256;
    static constexpr uint16_t TS_OPEN_TO_APPROACHES = 512;
    static constexpr uint16_t TS_TEMPORARY = 1024;
    static constexpr uint16_t TS_ON_LOAN = 2048;
    static constexpr uint16_t TS_CONTRACT_0x1000 = 0x1000;
    static constexpr uint16_t TS_TRANSFER_0x2000 = 0x2000;

    // Status word bits.
    static constexpr uint32_t STATUS_BOT = 1u << 5;
    static constexpr uint32_t STATUS_DATA_FLAG = 1u << 8;
    static constexpr uint32_t STATUS_SCOUTED_A = 1u << 9;
    static constexpr uint32_t STATUS_SCOUTED_B = 1u << 10;
    static constexpr uint32_t STATUS_UNDER_TREATMENT = 1u << 11;
    static constexpr uint32_t STATUS_RETIREMENT_WARNED = 1u << 19;
    static constexpr uint32_t STATUS_MARKED = 1u << 20;  // the user's mark on the player's screens
    // Newly arrived: by transfer, or on loan; both cleared when the next transfer window opens.
    static constexpr uint32_t STATUS_ARRIVED_TRANSFER = 1u << 21;
    static constexpr uint32_t STATUS_ARRIVED_LOAN = 1u << 22;

    cKT_Player();
    ~cKT_Player() override;
    cKT_Player(const cKT_Player&) = delete;
    cKT_Player& operator=(const cKT_Player&) = delete;

    // A player of the running game by ID: null unless the ID is a player's and resolves to one.
    static cKT_Player* Resolve(cID id) { return cKT_TypeInfo::Core_Player(id); }

    // --- Person operations the player overrides.
    int32_t FS_Search(cFS_Form* form) override;
    // Stores the ID; a valid player ID also sets the potential, rescales the skills to peak level and sets
    // the ability factor.
    void Set_ID(cID new_id) override;
    void Reset_DB_Links() override;
    void Reset() override;
    // Final and inline: every daily pass over players and squads asks it.
    int32_t Is_Active() const final {
        return (status & STATUS_ACTIVE) != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Player ? 1 : 0;
    }
    const char* Get_Firstname_Text() const override;
    const char* Get_Stored_Firstname_Text() const override;
    const char* Get_Lastname_Text() const override;
    const char* Get_Stored_Lastname_Text() const override;
    void Get_Full_Name(char* buffer, size_t size) const override;
    void Get_Stored_Full_Name(char* buffer, size_t size) const override;
    void Get_Short_Name(char* buffer, size_t size) const override;
    void Get_Stored_Short_Name(char* buffer, size_t size) const override;
    // 0 means eighteen years before today.
    void Set_DOB(KT_GameTime date) override;
    uint32_t Get_Age() const override;
    // The loan club while on loan, else the contract club. Final and inline: scans over all players ask it.
    cID Get_Club_ID(cID* out) const final {
        const cID result = loan_club != 0 ? cID(KTCORE_TYPEID_Club, loan_club) : club;
        if (out != nullptr) *out = result;
        return result;
    }
    cKT_Club* Get_Club() const override;
    // An empty club puts the player on the free list first.
    void Set_Club(cID club) override;
    // Out of his club's selection, roles, user lists and staff record; his offers withdrawn.
    void Leave_Club() override;
    // A move to a club resets the statistics the move no longer counts; the field is set in any case.
    void Set_Club_ID(cID club) override;
    int32_t Get_Retirement_Age() const override;
    int32_t Get_Days_To_Retire() const override;
    // The season's end on which he retires; `lasting` (when given) is cleared when the calendar's answer was
    // not one to keep (no calendar, or a year past it).
    KT_GameTime Get_Retirement_Date(bool* lasting) const;

    // --- The player's own operations.
    virtual cDBString* Get_Known_As_DBString();
    virtual const cDBString* Get_Known_As_DBString() const;
    virtual int32_t Get_Rating() const;

    // --- Skills. Fields 3..22 are stored at peak level and read only through the effective getters.
    int32_t Get_Effective_Skill(int32_t field) const;
    int32_t Get_Effective_Skill_03() const { return Get_Effective_Skill(3); }
    int32_t Get_Effective_Skill_04() const { return Get_Effective_Skill(4); }
    int32_t Get_Effective_Skill_05() const { return Get_Effective_Skill(5); }
    int32_t Get_Effective_Skill_06() const { return Get_Effective_Skill(6); }
    int32_t Get_Effective_Skill_07() const { return Get_Effective_Skill(7); }
    int32_t Get_Effective_Skill_08() const { return Get_Effective_Skill(8); }
    int32_t Get_Effective_Skill_09() const { return Get_Effective_Skill(9); }
    int32_t Get_Effective_Skill_10() const { return Get_Effective_Skill(10); }
    int32_t Get_Effective_Skill_11() const { return Get_Effective_Skill(11); }
    int32_t Get_Effective_Skill_12() const { return Get_Effective_Skill(12); }
    int32_t Get_Effective_Skill_13() const { return Get_Effective_Skill(13); }
    int32_t Get_Effective_Skill_14() const { return Get_Effective_Skill(14); }
    int32_t Get_Effective_Skill_15() const { return Get_Effective_Skill(15); }
    int32_t Get_Effective_Skill_16() const { return Get_Effective_Skill(16); }
    int32_t Get_Effective_Skill_17() const { return Get_Effective_Skill(17); }
    int32_t Get_Effective_Skill_18() const { return Get_Effective_Skill(18); }
    int32_t Get_Effective_Skill_19() const { return Get_Effective_Skill(19); }
    int32_t Get_Effective_Skill_20() const { return Get_Effective_Skill(20); }
    int32_t Get_Effective_Skill_21() const { return Get_Effective_Skill(21); }
    int32_t Get_Effective_Skill_22() const { return Get_Effective_Skill(22); }
    int32_t Get_Shooting() const { return Get_Effective_Skill(cKT_Player_Attributes::SHOOTING); }
    int32_t Get_Form() const { return Get_Effective_Skill(cKT_Player_Attributes::FORM); }

    // The coaching key (1..17) of a skill field, 0 for the fields without a bonus.
    static int32_t Get_Coaching_Key(int32_t field);
    // The bonus 0..8 a coaching key adds at a user's club.
    int32_t Get_Coaching_Bonus(int32_t key) const;
    int32_t Get_Coaching_Bonus_01() const { return Get_Coaching_Bonus(1); }
    int32_t Get_Coaching_Bonus_02() const { return Get_Coaching_Bonus(2); }
    int32_t Get_Coaching_Bonus_03() const { return Get_Coaching_Bonus(3); }
    int32_t Get_Coaching_Bonus_04() const { return Get_Coaching_Bonus(4); }
    int32_t Get_Coaching_Bonus_05() const { return Get_Coaching_Bonus(5); }
    int32_t Get_Coaching_Bonus_06() const { return Get_Coaching_Bonus(6); }
    int32_t Get_Coaching_Bonus_07() const { return Get_Coaching_Bonus(7); }
    int32_t Get_Coaching_Bonus_08() const { return Get_Coaching_Bonus(8); }
    int32_t Get_Coaching_Bonus_09() const { return Get_Coaching_Bonus(9); }
    int32_t Get_Coaching_Bonus_10() const { return Get_Coaching_Bonus(10); }
    int32_t Get_Coaching_Bonus_11() const { return Get_Coaching_Bonus(11); }
    int32_t Get_Coaching_Bonus_12() const { return Get_Coaching_Bonus(12); }
    int32_t Get_Coaching_Bonus_13() const { return Get_Coaching_Bonus(13); }
    int32_t Get_Coaching_Bonus_14() const { return Get_Coaching_Bonus(14); }
    int32_t Get_Coaching_Bonus_15() const { return Get_Coaching_Bonus(15); }
    int32_t Get_Coaching_Bonus_16() const { return Get_Coaching_Bonus(16); }
    int32_t Get_Coaching_Bonus_17() const { return Get_Coaching_Bonus(17); }

    // The rating: potential scaled by the ability factor, 1..99, no bonus.
    int32_t Calc_Current_Rating() const;
    // The stored value whose effective value reaches `shown` (at the present factor); for shown 0 or less
    // a small random value near a fifth of the base ability.
    int32_t Set_Skill_From_Display(int32_t shown);
    // Fitness 1..100 (a stored 0 reads 1); storing 0 or less draws 60..95 from the attribute seed.
    int32_t Get_Skill_Field_1() const;
    void Set_Skill_Field_1(int32_t value);
    // Potential raw; storing 0 draws one from the base ability.
    int32_t Get_Potential() const { return attributes.Get_Field(cKT_Player_Attributes::POTENTIAL); }
    void Set_Potential(int32_t value);
    int32_t Get_Base_Ability() const { return attributes.Get_Field(cKT_Player_Attributes::BASE_ABILITY); }
    void Set_Base_Ability(int32_t value) { attributes.Set_Field(cKT_Player_Attributes::BASE_ABILITY, value); }
    int32_t Get_Recorded_Age() const { return attributes.Get_Field(cKT_Player_Attributes::RECORDED_AGE); }
    // A field as stored (peak level for 3..22); only the player's own code and the records use these.
    int32_t Get_Skill_Field(int32_t field) const { return attributes.Get_Field(field); }
    void Set_Skill_Field(int32_t field, int32_t value) { attributes.Set_Field(field, value); }

    // --- Age curve.
    uint32_t Get_Peak_Age() const;
    uint32_t Get_Decline_Age() const;
    float Get_Development_Rate() const;
    float Get_Decline_Rate() const;
    // The potential for the present age; records the age first (not for bots).
    int32_t Calc_Potential();
    // Stores the ability factor for the present age, 25..255.
    void Calc_Ability_Factor();
    // Turns present-level skills into peak-level ones by potential / base ability.
    void Rescale_Attributes();

    // --- Packed words.
    // The ability factor, at least 25 whatever was stored; inline, as every rating reads it.
    static constexpr int32_t WAGE_FACTOR_FIRST = 22;
    static constexpr int32_t WAGE_FACTOR_BITS = 8;
    int32_t Get_Ability_Factor() const {
        const int32_t stored = static_cast<int32_t>(BPC_Bits(wage_word, WAGE_FACTOR_FIRST, WAGE_FACTOR_BITS));
        return stored < ABILITY_FACTOR_MIN ? ABILITY_FACTOR_MIN : stored;
    }
    // Stored held to 25..255.
    void Set_Ability_Factor(int32_t value);
    int32_t Get_Personal_Seed() const;
    void Set_Personal_Seed(int32_t seed);
    int32_t Get_Squad_Role() const;
    void Set_Squad_Role(int32_t role);
    static constexpr int32_t CAREER_MOVE_FIRST = 2, CAREER_MOVE_BITS = 4;
    // Inline: every player's daily listing step asks it first.
    int32_t Get_Months_Since_Move() const {
        return static_cast<int32_t>(BPC_Bits(career_word, CAREER_MOVE_FIRST, CAREER_MOVE_BITS));
    }
    void Set_Months_Since_Move(int32_t months);
    uint32_t Get_Cached_Wage() const;
    // The low 18 bits of the value become the cached weekly wage.
    void Set_Status_Low18(uint32_t value);
    int32_t Get_Listing_Countdown() const;
    void Set_Listing_Countdown(int32_t value);
    int32_t Get_Monthly_Countdown() const;
    void Set_Monthly_Countdown(int32_t value);
    int32_t Get_Season_Counter() const;
    void Set_Season_Counter(int32_t value);
    int32_t Get_Scout_Estimate() const;
    void Set_Scout_Estimate(int32_t value);
    bool Is_Bot() const { return (status_word & STATUS_BOT) != 0; }
    void Set_Bot(bool on) { Set_Status_Bit(STATUS_BOT, on); }
    bool Is_Retirement_Warned() const { return (status_word & STATUS_RETIREMENT_WARNED) != 0; }
    bool Is_Under_Treatment() const { return (status_word & STATUS_UNDER_TREATMENT) != 0; }
    void Set_Status_Bit(uint32_t bit, bool on) {
        status_word = on ? (status_word | bit) : (status_word & ~bit);
        if (on && (bit & STATUS_BOT) != 0) Note_Bot();
    }
    uint32_t Get_Career_Word() const { return career_word; }
    uint32_t Get_Wage_Word() const { return wage_word; }
    uint32_t Get_Status_Word() const { return status_word; }
    bool Is_Marked() const { return (status_word & STATUS_MARKED) != 0; }
    void Toggle_Mark() { status_word ^= STATUS_MARKED; }
    bool Is_New_Arrival() const { return (status_word & (STATUS_ARRIVED_TRANSFER | STATUS_ARRIVED_LOAN)) != 0; }
    // The arrival that made him new: one mark at a time, the latest move's.
    void Mark_Arrival(bool on_loan) {
        status_word &= ~(STATUS_ARRIVED_TRANSFER | STATUS_ARRIVED_LOAN);
        status_word |= on_loan ? STATUS_ARRIVED_LOAN : STATUS_ARRIVED_TRANSFER;
    }
    void Clear_Arrival() { status_word &= ~(STATUS_ARRIVED_TRANSFER | STATUS_ARRIVED_LOAN); }
    void Set_Career_Word(uint32_t word);
    void Set_Wage_Word(uint32_t word) { wage_word = word; }
    void Set_Status_Word(uint32_t word) {
        status_word = word;
        if ((word & STATUS_BOT) != 0) Note_Bot();
    }

    // --- Identity and club.
    cID Get_Loan_Club_ID(cID* out) const;
    cID Get_Contract_Club_ID(cID* out) const;
    // Only the field: joining and leaving squads is the moves' business.
    void Set_Contract_Club_ID(cID club_id) {
        club = club_id;
        Note_Club_Change();
    }
    cID Get_Second_Club_ID(cID* out) const;
    uint16_t Get_Loan_Club() const { return loan_club; }
    void Set_Loan_Club(uint16_t index) { loan_club = index; }
    uint16_t Get_Second_Club() const { return second_club; }
    void Set_Second_Club(uint16_t index) { second_club = index; }
    bool Is_On_Loan() const { return loan_club != 0; }
    // Transfer status back to 1 unless the player is on loan.
    void Check_Loan_Club();
    int32_t Get_Shirt_Number() const;
    uint8_t Get_Position() const { return attributes.position; }
    void Set_Position(uint8_t position) { attributes.position = position; }
    bool Is_Goalkeeper() const;
    bool Is_Injured() const { return attributes.injury.Is_Injured(); }
    bool Is_Unavailable() const { return Is_Injured(); }
    // The writable injury: the players' compact injury states forget his, since a write may follow.
    cKT_Injury& Get_Injury() {
        Note_Injury_Change();
        return attributes.injury;
    }
    const cKT_Injury& Get_Injury() const { return attributes.injury; }
    // Whether the player's club (the loan club while on loan) plays in the competition.
    bool Plays_In_Competition(cID competition) const;

    // --- Transfer status.
    uint16_t Get_Transfer_Status() const { return transfer_status; }
    // The word as it is, for the records and the moves that write it directly.
    void Set_Transfer_Status_Word(uint16_t flags) { transfer_status = flags; }
    // The setter every other subsystem uses (cKT_Player_Listing.cpp): locks, the user's club, the rules of
    // each value, the clubs' look at a listed player and the messages; draws two values of the game stream.
    void Set_Transfer_Status(uint16_t status);
    // An AI club may list him, or take him off its list, by how he compares with the club.
    void Consider_Listing();
    // Now and then a news item about a listed player.
    void Post_Listing_News();
    static bool Is_Transfer_Listed_Status(uint16_t flags);
    static bool Is_Contract_Listed_Status(uint16_t flags);
    bool Is_Transfer_Listed() const { return Is_Transfer_Listed_Status(transfer_status); }
    bool Is_Contract_Listed() const { return Is_Contract_Listed_Status(transfer_status); }
    bool Is_Loan_Listed() const;
    // True for a player without a club, else the free-list flag.
    bool Is_On_Free_List() const;
    const char* Get_Transfer_Status_Text() const;

    // --- Names. Texts are kept in the player until his next name call; callers that keep one copy it.
    const char* Get_Known_As_Text() const;
    // The known-as row's text of the names table, unaltered; core string 0 without one.
    const char* Get_Stored_Known_As_Text() const;
    bool Has_Known_As_Row() const;

    // --- Selection history and contracts.
    void Record_Selection(bool selected);
    int32_t Get_Selection_Percent() const;
    uint32_t Get_Matches_Counted() const { return matches_counted; }
    uint32_t Get_Selection_History() const { return selection_history; }
    KT_GameTime Get_Contract_End() const { return contract_end; }
    void Set_Contract_End(KT_GameTime t) { contract_end = t; }
    KT_GameTime Get_Renewal_Date() const { return renewal_date; }
    void Set_Renewal_Date(KT_GameTime t) { renewal_date = t; }
    int32_t Get_Value_Cache() const { return value_cache; }
    void Set_Value_Cache(int32_t value) { value_cache = value; }
    float Get_Scouting_Progress() const { return scouting_progress; }
    void Set_Scouting_Progress(float value) { scouting_progress = value; }
    uint32_t Get_Value_Estimate_Low() const { return value_estimate_low; }
    uint32_t Get_Value_Estimate_High() const { return value_estimate_high; }
    void Set_Value_Estimate(uint32_t low, uint32_t high) {
        value_estimate_low = low;
        value_estimate_high = high;
    }
    // The unity object as it is (null while he has none).
    cKT_PlayerUnity* Get_Unity_Object() const { return unity; }
    void Set_Unity(cKT_PlayerUnity* object) { unity = object; }

    // --- Unity link (cKT_Player_Unity.cpp).
    // His unity object; one is made from the factory and initialised on first use.
    cKT_PlayerUnity* Get_Unity();
    // A unity object for him read from a UNIFAC record (the one he had goes back to the factory); returns the
    // current error code.
    int32_t Create_Unity(const uint8_t* record, size_t size);
    // Returns his unity object to the factory; the pointer is null afterwards. Returns the current error code.
    int32_t Release_Unity();
    // Daily: a player away from a user's club loses his unity object, one at a user's club gets one; then the
    // day's drift with the user's tactic and style.
    void Update_Unity();
    // The same when the caller already knows whether he is at a user's club.
    void Update_Unity(bool user_club);
    // The match engine's skill values scaled by his overall unity; nothing without a unity object.
    void Apply_Unity_Adjuster(int32_t& value) const;

    // --- Morale and matches (cKT_Player_Reactions.cpp). Only players at a user's club react.
    // The weekly reactions: a bigger club, then his pay.
    void Process_Week_Morale();
    void React_Bigger_Club();
    void React_Contract_Salary();
    // How much he was used in the fixture, against his squad role.
    void React_Match_Involvement(cID fixture);
    // A played fixture: positional unity, involvement, form. 1 when used, 0 when it was not played.
    int32_t Process_Match_Played(cID fixture);
    // The form graph over his club's fixtures of the filter: ratings x10, fixtures and opponents' kit colours;
    // answers the number of ratings.
    int32_t Get_Match_History(std::vector<int32_t>& ratings, std::vector<cID>& fixtures,
                              std::vector<std::array<float, 4>>& colours, int32_t filter, bool include_all) const;
    // The player graph (cKT_Player_Graph.cpp): one entry per competition of his club (league, cup, continental
    // and other entries), his average rating there x 10, the competition's ID and its short name; each list may
    // be null. Answers the number of competitions; 0 without a club. `filter` is kept for the callers' shape.
    int32_t Fill_Graph_Lists(std::vector<int32_t>* values, std::vector<cID>* ids, std::vector<std::string>* labels,
                             int32_t filter) const;

    // --- Statistics and bans.
    cKT_PlayerStats& Get_Stats() { return stats; }
    const cKT_PlayerStats& Get_Stats() const { return stats; }
    cKT_Ban& Get_Ban() { return ban; }
    const cKT_Ban& Get_Ban() const { return ban; }
    // Performance per appearance over every competition; the total itself without appearances.
    float Get_Average_Rating() const;

    // --- Values, wages and scouting (cKT_Player_Value.cpp).
    // The value cache when set; else 0 without a club, else the value computed afresh.
    int32_t Get_Base_Value() const;
    // The value a buyer is asked for in the context (a club's ID, or 0): a fixed mark-up per context and player.
    int32_t Calc_Value(int32_t context, int32_t use_cache) const;
    // An asking price between the base and the modified value; may take one draw of the game stream.
    int32_t Get_Value(int32_t context) const;
    // The weekly wage the player is worth now.
    int32_t Calc_Salary() const;
    // The cached weekly wage, computed and cached when none is.
    int32_t Get_Contract_Salary();
    // Half the wages left on his contract.
    int32_t Get_Release_Cost() const override;
    // 0..1: how keenly the squad planner looks at him.
    float Calc_Transfer_Interest() const;
    // Spends scouting time from the budget; 1 when he is (now) fully known.
    int32_t Add_Scout_Knowledge(float* budget);
    int32_t Get_Scout_Knowledge_Level() const;
    bool Is_Above_Reference_Level() const;

    // --- Save record and data file.
    static constexpr int32_t SAVE_RECORD_SIZE = 288;
    static constexpr int32_t PERSON_PART_OFFSET = 224;
    static constexpr int32_t DATA_RECORD_SIZE = 48;
    // Fills the first 224 bytes of a cleared save record, then writes it through the person part (and the
    // CV record after it); answers the current error.
    int32_t Serialise_Out(uint8_t* record);
    // Restores every saved field as it was (nothing recomputed), then the person part and its CV.
    int32_t Serialise_In(const uint8_t* record);
    // Fills a freshly reset player from one 48-byte players.bin record; 0 when the record is skipped.
    static int32_t Read_Data_Record(const uint8_t* record, cKT_Player* player);
    // Puts the player into his club's squad after a data record or a save record (the record is not read).
    void Join_Data_Club(const uint8_t* record);
    // A first contract for a player read from the data file: a June end 1..4 seasons ahead.
    void Generate_Contract();
    // Stores the contract end and the renewal date before it.
    void Set_Contract_Expiry(KT_GameTime end);
    // The player's own position merges: 9 becomes 2, 10 becomes 4, 6 becomes 15.
    static uint8_t Normalise_Position(uint8_t position);
    // A 32-bit sum over every saved field; nothing checks it.
    uint32_t Calc_Checksum() const;

    // --- Bots (cKT_Player_Bot.cpp).
    // Fills a reset bot (bot flag set): birth date, nationality (a country ID imposed, else drawn), names and
    // skills copied a little weaker from a player of a suitable rating drawn from `templates` (null: the
    // game's players). Answers 1 once the bot is active, 0 when there is no player to copy.
    static int32_t Create_Bot(cKT_Player* bot, cID nationality, cBPC_Collection<cKT_Player>* templates);

    // --- Moves between clubs (cKT_Player_Moves.cpp). A mover index naming no mover is refused with a
    // message and changes nothing (answer 0); a club of the mover that does not resolve counts as none.
    // The inbox hears how his offers stand: the first offer in state 13, else that there is none.
    void Post_Status_Message() override;
    // The loan recall: back from the borrowing club to the lending one.
    int32_t Start_Loan(int32_t mover_index);
    // The agreed loan begins; its end is written into the mover.
    int32_t Finalise_Loan(int32_t mover_index);
    // A loan of that length starting now ends then (from the season's start while that is still to come), and
    // never past the season's end on 4 June.
    static KT_GameTime Calc_Loan_End(KT_GameTime duration);
    // The agreed transfer is carried out.
    int32_t Finalise_Transfer(int32_t mover_index);
    // The current user's club bids for, or approaches, the player; answers the bid's result (0 for none).
    static int32_t User_Offer(cKT_Player* player);
    static int32_t User_Approach(cKT_Player* player);
    // The current user's club asks to borrow the player: 1 when the request went on the loan list.
    static int32_t Prepare_User_Offer(cKT_Player* player);

    // --- Daily life (cKT_Player_Daily.cpp).
    // Every player's day begins here: unity, scouting knowledge, the weekly morale.
    void Process_Day_Start();
    // An active player's day: CV, entity step, contract, fitness, absence, season clears, retirement,
    // monthly countdowns, listing news and the club's listing decision.
    void Process_Day();
    // Process_Day_Start, then Process_Day when he is active: what a day of the players' pass does to him.
    void Process_Full_Day();
    // The same with what the pass keeps between players (null: everything worked out afresh).
    void Process_Full_Day(cKT_Player_Day_Pass* pass);
    // What a player's day reads of the game, read now.
    static cKT_Player_Day_Facts Day_Facts_Now();
    // --- Contracts (cKT_Player_Contract.cpp).
    // Seasons of a contract by age, 1..5: ages above 36 read 36, below 16 give 1.
    static int32_t Contract_Seasons_For_Age(uint32_t age);
    // Whole 30-day months to the contract end, 0 once it has passed.
    int32_t Get_Contract_Months_Left() const;
    // A new June contract as long as his age prefers; back to not listed unless on loan; with `announce`
    // now and then a news item.
    void Generate_Contract_By_Age(int32_t announce);
    // The renewal date has passed: an AI club renews an unlisted player; a listed one is looked at again in
    // December.
    void Process_Renewal_Date();
    // A day's recovery; an injured player's day goes to his injury instead.
    void Process_Fitness_Day();
    // A new month: the temporary-status countdown, the listing countdown and months since the last move.
    void Process_Month_Countdowns();
    // 1 July: the season counter, the season's cards and career bit 1 cleared.
    void Clear_Season_Flags();
    // Takes the injury in; a real injury also sets fitness to 60..94 from the attribute seed.
    void Set_Injury(const cKT_Injury& injury);
    // Ends the injury at the fitness given (-1: the injury's own fitness percent).
    void Heal_Injury(int32_t fitness);
    // A rare absence (kinds 34-37) for a fit player at a club with more than 16 available players: one draw
    // in ABSENCE_ODDS.
    void Roll_Absence();
    static constexpr int32_t ABSENCE_ODDS = 5000;
    static constexpr int32_t ABSENCE_DRAWN = 999;
    // --- Injuries (cKT_Player_Injury.cpp).
    // An injured player's day away from a user's club with a physio: time heals; when it has run out the
    // injury clears, or now and then ends his career.
    void Process_Injury_Day();
    // The character's experience, then now and then an injury in training; answers the gain.
    float Add_Skill_Experience(int32_t skill, float amount) override;
    // --- Retirement and seasons (cKT_Player_Retirement.cpp).
    // 1 when a player past his retirement day may play on (old, unused, weak, at a quiet AI club).
    int32_t Can_Stay_Past_Retirement() const;
    // The player retires and the same object becomes a new 16- to 19-year-old of his nationality, keeping
    // potential and skills.
    void Regenerate();
    // The end of his league's season: ability for the new age, retirement news and regeneration.
    void Season_Update();
    // After a booked fixture: a striker scoring three goals in four league games makes the news.
    void Check_Scoring_Record();

    // Walks over many players ask the processor for a player a few ahead, so that he is on his way from
    // memory while the one before is worked on. The whole object, for the day's pass.
    void Prefetch_Whole() const {
        const char* first = reinterpret_cast<const char*>(this);
        for (size_t offset = 0; offset < sizeof(cKT_Player); offset += PREFETCH_LINE) __builtin_prefetch(first + offset);
    }
    // The attribute block (position, skills, injury) that the squad queries read.
    void Prefetch_Attributes() const {
        __builtin_prefetch(&attributes);
        __builtin_prefetch(&attributes.injury);
    }
    // The contract club, loan club, flags and injury that the clubless list tests.
    void Prefetch_Club_Fields() const {
        __builtin_prefetch(&club);
        __builtin_prefetch(&loan_club);
        __builtin_prefetch(&status_word);
        __builtin_prefetch(&attributes.injury);
    }

    cKT_Player_Attributes& Get_Attributes() {
        Note_Injury_Change();
        return attributes;
    }
    // Tells the game's players that his injury may have changed (cKT_Players.cpp).
    void Note_Injury_Change() const;
    // Tells the game's players that his line may hold a bot: every writer that can set the bot bit calls it.
    void Note_Bot() const;
    const cKT_Player_Attributes& Get_Attributes() const { return attributes; }

protected:
    static constexpr size_t PREFETCH_LINE = 64;
    cDBString known_as;
    cKT_PlayerUnity* unity = nullptr;  // not owned: the unity factory's
    cKT_Player_Attributes attributes;
    cKT_PlayerStats stats;
    cKT_Ban ban;
    uint16_t transfer_status = TS_NOT_LISTED;
    uint16_t loan_club = 0;
    uint16_t second_club = 0;
    KT_GameTime contract_end = 0;
    KT_GameTime renewal_date = 0;
    int32_t value_cache = -1;
    float scouting_progress = 0.0f;
    uint32_t value_estimate_low = 0;
    uint32_t value_estimate_high = 0;
    uint32_t matches_counted = 0;
    uint32_t selection_history = 0;
    uint32_t career_word = 0;
    uint32_t wage_word = 0;
    uint32_t status_word = 0;

private:
    // A deep squad role is noted for the loan search.
    void Note_Deep_Role() const;
    // His club (the loan club while on loan) and what the clubs tell of it; false without one.
    bool Get_Club_Facts(cID* club_id, cKT_Club_Player_Facts* facts) const;
    // One look-up of his club for the day's steps (kept by the pass when given): the facts hold while he stays
    // at club_id.
    struct Club_Look;
    void Look_Up_Club(Club_Look& look, cKT_Player_Day_Pass* pass) const;
    // The look-up asked of the club queries themselves.
    void Ask_Club(Club_Look& look) const;
    // The retirement age of a player born in the year (his birth year decomposed once by the caller);
    // `lasting` as for Get_Retirement_Date.
    int32_t Retirement_Age_Born(int32_t born, bool* lasting = nullptr) const;
    void Start_Day(const Club_Look& look, const cKT_Player_Day_Facts& day);
    void Run_Day(Club_Look& look, const cKT_Player_Day_Facts& day, cKT_Player_Day_Pass* pass);
    // The absence drawn for him: taken when his club has players to spare.
    void Take_Absence();
    // The same, with the squad's available and injured counts.
    bool Get_Club_Facts_Counted(cID* club_id, cKT_Club_Player_Facts* facts) const;
    // The day's steps on facts already looked up for his current club.
    void Fitness_Step(bool has_club, const cKT_Club_Player_Facts& facts);
    void Listing_Step(bool has_club, const cKT_Club_Player_Facts& facts);
    // A message of the type from the news desk, attached to the player.
    void Post_News(int32_t type) const;
    // Steps 2-9 of the base value: 0 without a club.
    int32_t Calc_Fresh_Base_Value() const;
    // The effective value of a stored field: scaled by the factor, plus the bonus, 1..99.
    int32_t Scale(int32_t stored, int32_t bonus) const;
    // Remembers a name text for the caller; valid until the next name call on this player.
    const char* Keep(std::string text) const;
    mutable std::string name_text;
};

// 0 not found, 1 available, 2 banned, 3 not at the club, 4 not in its line-up, 5 injured.
int32_t Get_Player_Availability(cID player, cID club, cID competition);

// List-sort comparisons over two player IDs; an ID that is empty or no player's sorts first.
int32_t Compare_Players_By_Estimate(cID a, cID b);
int32_t Compare_Players_By_Rating(cID a, cID b);
int32_t Compare_Players_By_Position(cID a, cID b);
int32_t Compare_Players_By_Value(cID a, cID b);

// Filter-field getters (the core registers them by these names): 1 with the value written to `read` (a
// double or a one-byte bool), 2 when the ID is no player.
int32_t KT_Player_Field_Rating(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);
int32_t KT_Player_Field_Rank(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);
int32_t KT_Player_Field_Role(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);
int32_t KT_Player_Field_IsBot(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);
int32_t KT_Player_Field_Transfer_Status(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);
int32_t KT_Player_Field_IsFree(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);
