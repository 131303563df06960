/** @file cKT_Player.cpp A footballer: reset, identity, club, packed words, transfer status, selections, searches. */
#include "cKT_Player.h"

#include <typeinfo>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Deep_Reserves.h"
#include "KT_Positions.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"
#include "kt_strings.h"

// Resets a player, keeps his small counters packed in three 32-bit words, and answers for his
// clubs, transfer status, selections, list sorting and filter fields. Club questions mostly go
// through Get_Club_ID, which puts the loan club before the contract club. Setters that touch a bot
// flag, deep squad role, club or injury also send a note, so that what is kept outside the player
// can follow. The sort and filter functions at the end receive bare IDs and resolve them on each
// call, with a fixed answer for an ID that names no player.
int32_t KT_Attribute_Seed = BPC_RANDOM_START_SEED;

namespace {

// Career word.
constexpr int32_t CAREER_SEED_FIRST = 6, CAREER_SEED_BITS = 8;
constexpr int32_t CAREER_ROLE_FIRST = 14, CAREER_ROLE_BITS = 2;
// Covers the months since the last move (bits 2-5), the personal seed (6-13) and the squad role
// (14-15); bit 0 and the upper half survive a reset.
constexpr uint32_t CAREER_RESET_BITS = 0xFFFEu;  // bits 1-15
// Wage word.
constexpr int32_t WAGE_CACHE_BITS = 18;
constexpr int32_t WAGE_COUNTDOWN_FIRST = 30, WAGE_COUNTDOWN_BITS = 2;
// Status word.
constexpr int32_t STATUS_SEASON_BITS = 5;
constexpr int32_t STATUS_MONTHLY_FIRST = 6, STATUS_MONTHLY_BITS = 2;
constexpr int32_t STATUS_ESTIMATE_FIRST = 12, STATUS_ESTIMATE_BITS = 7;
// Takes in the season counter, the bot flag, the monthly countdown and the data flag, so a reset
// player is no longer a bot.
constexpr uint32_t STATUS_LOW_RESET = 0x1FFu;       // bits 0-8
// Takes in both scouted flags, the treatment flag and the scout's estimate in bits 12-18.
constexpr uint32_t STATUS_SCOUTING_RESET = 0x7FE00u;  // bits 9-18

// Holds a value to the field's range instead of cutting its upper bits: in a 2-bit field 5 is
// stored as 3, where cutting would leave 1, and -1 is stored as 0.
uint32_t Put(uint32_t word, int32_t first, int32_t width, int32_t value) {
    const int32_t max = static_cast<int32_t>((1u << width) - 1u);
    return BPC_PutBits(word, first, width, static_cast<uint32_t>(value < 0 ? 0 : (value > max ? max : value)));
}

}  // namespace

cKT_Player::cKT_Player() { Reset(); }

cKT_Player::~cKT_Player() {
    Note_Injury_Change();
    // His unity object would be left pointing at him.
    Release_Unity();
    Reset();
    known_as.Reset();
}

void cKT_Player::Reset() {
    Note_Injury_Change();
    cKT_Person::Reset();
    attributes.Clear();
    known_as.Reset();
    status_word &= ~STATUS_RETIREMENT_WARNED;
    transfer_status = TS_NOT_LISTED;
    // One draw per reset, and the constructor and destructor reset too, so making or destroying a
    // player moves the random sequence on.
    const int32_t x = Random_Next();
    // Starting from 0 also clears the cached wage and the listing countdown; only the ability
    // factor is set, to its full 255.
    wage_word = BPC_PutBits(0, WAGE_FACTOR_FIRST, WAGE_FACTOR_BITS, ABILITY_FACTOR_MAX);
    status_word &= ~STATUS_LOW_RESET;
    career_word &= ~CAREER_RESET_BITS;
    // Only the low 8 bits are kept: a draw of 250 gives 260, stored as 4.
    career_word = BPC_PutBits(career_word, CAREER_SEED_FIRST, CAREER_SEED_BITS, static_cast<uint32_t>(x + 10) & 0xFFu);
    loan_club = 0;
    second_club = 0;
    matches_counted = 0;
    selection_history = 0;
    contract_end = 0;
    renewal_date = 0;
    // -1 stands for no cached value, since 0 can be a real one.
    value_cache = -1;
    stats.Clear_All();
    status_word &= ~STATUS_SCOUTING_RESET;
    value_estimate_low = 0;
    value_estimate_high = 0;
    scouting_progress = 0.0f;
}

void cKT_Player::Set_ID(cID new_id) {
    cKT_Person::Set_ID(new_id);
    if (new_id.GetValue() > 0xFFFFu && new_id.GetItemIndex() != 0) {
        // The potential must be stored before the rescaling, which lifts the skills to peak level
        // by the ratio of potential to base ability.
        attributes.Set_Field(cKT_Player_Attributes::POTENTIAL, Calc_Potential());
        Rescale_Attributes();
        Calc_Ability_Factor();
    }
    // A line taken over by another player: its states are his.
    Note_Injury_Change();
    Note_Club_Change();
    // A bot flag set before this ID arrived has to be noted again under the new one.
    if (Is_Bot()) Note_Bot();
}

cDBString* cKT_Player::Get_Known_As_DBString() { return &known_as; }
const cDBString* cKT_Player::Get_Known_As_DBString() const { return &known_as; }

// --- Packed words.

void cKT_Player::Set_Ability_Factor(int32_t value) {
    // Put would allow 0, but the factor has a floor of 25: 10 is stored as 25 and 300 as 255.
    const int32_t held = value < ABILITY_FACTOR_MIN ? ABILITY_FACTOR_MIN : (value > 255 ? 255 : value);
    wage_word = BPC_PutBits(wage_word, WAGE_FACTOR_FIRST, WAGE_FACTOR_BITS, static_cast<uint32_t>(held));
}
int32_t cKT_Player::Get_Personal_Seed() const {
    return static_cast<int32_t>(BPC_Bits(career_word, CAREER_SEED_FIRST, CAREER_SEED_BITS));
}
void cKT_Player::Set_Personal_Seed(int32_t seed) {
    career_word = Put(career_word, CAREER_SEED_FIRST, CAREER_SEED_BITS, seed);
}
int32_t cKT_Player::Get_Squad_Role() const {
    return static_cast<int32_t>(BPC_Bits(career_word, CAREER_ROLE_FIRST, CAREER_ROLE_BITS));
}
void cKT_Player::Set_Squad_Role(int32_t role) {
    career_word = Put(career_word, CAREER_ROLE_FIRST, CAREER_ROLE_BITS, role);
    // Must follow the store, because the note reads the role back from the career word.
    Note_Deep_Role();
}
void cKT_Player::Set_Career_Word(uint32_t word) {
    career_word = word;
    // The whole word carries the squad role as well, so a restored deep role is noted here too.
    Note_Deep_Role();
}
void cKT_Player::Note_Deep_Role() const {
    if (Get_Squad_Role() < cKT_Deep_Reserves::DEEP_ROLE) return;
    // An item index alone does not tell its type, so an ID that is not a player's is passed on as
    // 0.
    cKT_Deep_Reserves::Note(id.GetTypeIndex() == KTCORE_TYPEID_Player ? id.GetItemIndex() : 0);
}
void cKT_Player::Set_Months_Since_Move(int32_t months) {
    career_word = Put(career_word, CAREER_MOVE_FIRST, CAREER_MOVE_BITS, months);
}
uint32_t cKT_Player::Get_Cached_Wage() const { return BPC_Bits(wage_word, 0, WAGE_CACHE_BITS); }
// Writes the wage word despite its name. A larger value loses its upper bits instead of being held
// to the maximum: 300,000 is stored as 37,856.
void cKT_Player::Set_Status_Low18(uint32_t value) { wage_word = BPC_PutBits(wage_word, 0, WAGE_CACHE_BITS, value); }
int32_t cKT_Player::Get_Listing_Countdown() const {
    return static_cast<int32_t>(BPC_Bits(wage_word, WAGE_COUNTDOWN_FIRST, WAGE_COUNTDOWN_BITS));
}
void cKT_Player::Set_Listing_Countdown(int32_t value) {
    wage_word = Put(wage_word, WAGE_COUNTDOWN_FIRST, WAGE_COUNTDOWN_BITS, value);
}
int32_t cKT_Player::Get_Monthly_Countdown() const {
    return static_cast<int32_t>(BPC_Bits(status_word, STATUS_MONTHLY_FIRST, STATUS_MONTHLY_BITS));
}
void cKT_Player::Set_Monthly_Countdown(int32_t value) {
    status_word = Put(status_word, STATUS_MONTHLY_FIRST, STATUS_MONTHLY_BITS, value);
}
int32_t cKT_Player::Get_Season_Counter() const {
    return static_cast<int32_t>(BPC_Bits(status_word, 0, STATUS_SEASON_BITS));
}
void cKT_Player::Set_Season_Counter(int32_t value) { status_word = Put(status_word, 0, STATUS_SEASON_BITS, value); }
int32_t cKT_Player::Get_Scout_Estimate() const {
    return static_cast<int32_t>(BPC_Bits(status_word, STATUS_ESTIMATE_FIRST, STATUS_ESTIMATE_BITS));
}
void cKT_Player::Set_Scout_Estimate(int32_t value) {
    status_word = Put(status_word, STATUS_ESTIMATE_FIRST, STATUS_ESTIMATE_BITS, value);
}

// --- Identity and club.

cKT_Club* cKT_Player::Get_Club() const { return cKT_TypeInfo::Core_Club(Get_Club_ID(nullptr)); }

// Only the 16-bit index is stored, so the club type is added here. A player who is not on loan
// gives a club ID with index 0, which is not an empty ID; Is_On_Loan is the plain test.
cID cKT_Player::Get_Loan_Club_ID(cID* out) const {
    const cID result(KTCORE_TYPEID_Club, loan_club);
    if (out != nullptr) *out = result;
    return result;
}

// Gives the lending club even while he is on loan, unlike Get_Club_ID.
cID cKT_Player::Get_Contract_Club_ID(cID* out) const {
    if (out != nullptr) *out = club;
    return club;
}

cID cKT_Player::Get_Second_Club_ID(cID* out) const {
    const cID result(KTCORE_TYPEID_Club, second_club);
    if (out != nullptr) *out = result;
    return result;
}

void cKT_Player::Check_Loan_Club() {
    if (loan_club == 0) transfer_status = TS_NOT_LISTED;
}

int32_t cKT_Player::Get_Shirt_Number() const { return loan_club != 0 ? attributes.loan_shirt : attributes.shirt; }

bool cKT_Player::Is_Goalkeeper() const { return attributes.position == KT_POSITION_GOALKEEPER; }

bool cKT_Player::Plays_In_Competition(cID competition) const {
    const cID id_of_club = Get_Club_ID(nullptr);
    if (!Is_Club_ID(id_of_club)) return false;
    cKT_Club_Player_Facts facts;
    if (!KT_Club_Queries().Get_Player_Facts(id_of_club, &facts)) return false;
    if (competition.GetValue() == facts.league) return true;
    const uint32_t index = competition.GetItemIndex();
    // Cups are compared by index alone. Index 0 is refused first, or an empty ID would match a
    // club's unused cup entry.
    return index != 0 && (index == facts.cup_1 || index == facts.cup_2 || index == facts.competition);
}

// --- Transfer status.

bool cKT_Player::Is_Transfer_Listed_Status(uint16_t flags) {
    return (flags & (TS_TRANSFER_8 | TS_TRANSFER_16 | TS_TRANSFER_32 | TS_TRANSFER_0x2000)) != 0;
}
bool cKT_Player::Is_Contract_Listed_Status(uint16_t flags) {
    return (flags & (TS_CONTRACT_2 | TS_CONTRACT_4 | TS_CONTRACT_0x1000)) != 0;
}
bool cKT_Player::Is_Loan_Listed() const { return (transfer_status & (TS_LOAN_64 | TS_LOAN_128)) != 0; }

bool cKT_Player::Is_On_Free_List() const {
    // A player without a club counts as free whatever his flags say.
    if (!Is_Club_ID(Get_Club_ID(nullptr))) return true;
    return (transfer_status & TS_FREE_LIST) != 0;
}

const char* cKT_Player::Get_Transfer_Status_Text() const {
    int32_t text = 170;
    const uint16_t flags = transfer_status;
    // The first match wins, so the order ranks the states: a player on both the free list and the
    // loan list shows the free-list text. With no match, as for TS_NOT_LISTED, text 170 stays.
    if (Is_Bot()) {
        text = 170;
    } else if (Is_On_Free_List()) {
        text = 171;
    } else if (Is_Loan_Listed()) {
        // The specific texts need the whole word to equal one flag. TS_LOAN_64 with TS_TEMPORARY
        // is 1088, which falls through to the general text 172; the transfer and contract branches
        // work the same way.
        text = flags == TS_LOAN_64 ? 463 : (flags == TS_LOAN_128 ? 464 : 172);
    } else if (Is_Transfer_Listed()) {
        switch (flags) {
            case TS_TRANSFER_16: text = 462; break;
            case TS_TRANSFER_32: text = 461; break;
            case TS_TRANSFER_8: text = 460; break;
            case TS_TRANSFER_0x2000: text = 509; break;
            default: text = 173; break;
        }
    } else if ((flags & TS_OPEN_TO_APPROACHES) != 0) {
        text = 174;
    } else if (Is_Contract_Listed()) {
        text = flags == TS_CONTRACT_2 ? 459 : (flags == TS_CONTRACT_4 ? 458 : (flags == TS_CONTRACT_0x1000 ? 510 : 176));
    }
    return KT_Get_Core_String(text);
}

float cKT_Player::Get_Average_Rating() const { return stats.Get_Average_Performance(KT_STATS_ALL, cID()); }

// --- Selections.

void cKT_Player::Record_Selection(bool selected) {
    // The newest match enters at bit 0 and the oldest of 32 drops out at the top. The count stops
    // at 20, so the percentage covers the last 20 matches at most.
    selection_history = (selection_history << 1) | (selected ? 1u : 0u);
    if (matches_counted < SELECTIONS_KEPT) ++matches_counted;
}

int32_t cKT_Player::Get_Selection_Percent() const {
    // A saved count above the bits a history holds counts only those bits.
    const uint32_t counted = matches_counted > 32 ? 32 : matches_counted;
    // Fewer than ten matches say too little, so he counts as always selected.
    if (counted < 10) return 100;
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask. With 12 matches
    // the mask is 0xFFF, and 7 selections among them give 700 / 12 = 58.
    const uint32_t mask = counted >= 32 ? 0xFFFFFFFFu : ((1u << counted) - 1u);
    const int32_t set = __builtin_popcount(selection_history & mask);
    return set * 100 / static_cast<int32_t>(counted);
}

// --- Searches and sorting.

int32_t cKT_Player::FS_Search(cFS_Form* form) {
    if (form == nullptr || form->Check(id) == 0) return 0;
    cBPC_TypeID_System* types = BPC_TypeIDSystem();
    // A player who passes the form's check is answered with 1 even when he is not added, because
    // there is no result list or his ID does not resolve as the type the form asks for.
    if (types != nullptr && form->GetResult() != nullptr && types->GetObject(form->GetWhat(), &id) != nullptr)
        form->GetResult()->Add(id);
    return 1;
}

namespace {

// Sort comparisons: a missing player on the right sorts the left one after it, on the left before.
template <class Key>
int32_t Compare(cID a, cID b, Key key) {
    const cKT_Player* right = cKT_Player::Resolve(b);
    if (right == nullptr) return 1;
    const cKT_Player* left = cKT_Player::Resolve(a);
    if (left == nullptr) return -1;
    // Right minus left sorts the highest first: 80 on the left against 70 on the right gives -10,
    // so the left one leads.
    return key(right) - key(left);
}

// Where the short-name text of a position lies in the core strings' text.
int32_t Text_Place(const cKT_Player* player) {
    const int32_t string = Get_Position_Short_Name_String(player->Get_Position());
    if (KT_CoreStrings == nullptr || string <= 0 || string >= KT_CoreStrings->Get_Count()) return -1;
    // Positions are ordered by where their texts lie, not by alphabet. The distance has a meaning
    // only while the core strings share one block of text.
    return static_cast<int32_t>(KT_CoreStrings->Get_String(string) - KT_CoreStrings->Get_String(0));
}

// Answers 2 and leaves the caller's value untouched when the ID names no player; otherwise 1, even
// if `read` is null and nothing could be stored.
template <class Write>
int32_t Field(cID id, Write write) {
    const cKT_Player* player = cKT_Player::Resolve(id);
    if (player == nullptr) return 2;
    write(*player);
    return 1;
}

// Whole numbers also go out as a double, so the caller must supply room for eight bytes; the
// yes/no fields write a single bool.
void Put_Number(void* read, double value) {
    if (read != nullptr) *static_cast<double*>(read) = value;
}
void Put_Bool(void* read, bool value) {
    if (read != nullptr) *static_cast<bool*>(read) = value;
}

}  // namespace

int32_t Compare_Players_By_Estimate(cID a, cID b) {
    return Compare(a, b, [](const cKT_Player* p) { return p->Get_Scout_Estimate(); });
}
int32_t Compare_Players_By_Rating(cID a, cID b) {
    return Compare(a, b, [](const cKT_Player* p) { return p->Get_Rating(); });
}
int32_t Compare_Players_By_Value(cID a, cID b) {
    return Compare(a, b, [](const cKT_Player* p) { return p->Get_Base_Value(); });
}
int32_t Compare_Players_By_Position(cID a, cID b) {
    const cKT_Player* right = cKT_Player::Resolve(b);
    if (right == nullptr) return 1;
    const cKT_Player* left = cKT_Player::Resolve(a);
    if (left == nullptr) return -1;
    // Ascending, unlike the others.
    return Text_Place(left) - Text_Place(right);
}

int32_t KT_Player_Field_Rating(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    return Field(id, [read](const cKT_Player& p) { Put_Number(read, p.Get_Rating()); });
}
// Rank is the squad role, while the Role field below reads the playing position.
int32_t KT_Player_Field_Rank(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    return Field(id, [read](const cKT_Player& p) { Put_Number(read, p.Get_Squad_Role()); });
}
int32_t KT_Player_Field_Role(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    return Field(id, [read](const cKT_Player& p) { Put_Number(read, p.Get_Position()); });
}
int32_t KT_Player_Field_IsBot(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    return Field(id, [read](const cKT_Player& p) { Put_Bool(read, p.Is_Bot()); });
}
// Hands out the raw flag word, so combined flags arrive as their sum: 64 and 1024 read as 1088.
int32_t KT_Player_Field_Transfer_Status(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    return Field(id, [read](const cKT_Player& p) { Put_Number(read, p.Get_Transfer_Status()); });
}
int32_t KT_Player_Field_IsFree(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    return Field(id, [read](const cKT_Player& p) { Put_Bool(read, p.Is_On_Free_List()); });
}
