/** @file cKT_Club.cpp A football club: its fields, its clubs.bin record and its squad list. */
#include "cKT_Club.h"

#include <algorithm>
#include <iterator>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "KT_Kit_Colours.h"
#include "cBPC_Error.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "KT_Core_Helpers.h"
#include "kt_core.h"

namespace {
// Columns of the club name table (byte offsets of a 60-byte record).
constexpr int32_t COLUMN_NAME = 16;
constexpr int32_t COLUMN_COUNTRY = 20;
constexpr int32_t COLUMN_CITY = 24;
constexpr int32_t COLUMN_BADGE = 44;
constexpr int32_t COLUMN_RIVALS[] = {48, 52, 56};
// Kit colours: the table's column and the first bit of its six in the first flag word.
struct KitColour {
    int32_t column;
    int32_t first_bit;
};
// The four fields take bits 0-5, 15-20, 6-11 and 23-28, so they don't overlap, and the bits
// between them are not touched when colours are stored.
constexpr KitColour KIT_COLOURS[] = {{28, 0}, {36, 15}, {32, 6}, {40, 23}};
// A running competition that has finished or is held up (flag bits 4-6) is not running.
constexpr uint32_t COMPETITION_NOT_RUNNING = 0x70u;
constexpr int32_t BADGE_CELLS_PER_ROW = 32;
// One cell is 0.03125 of the page, so the 32 cells of a row span exactly 0 to 1.
constexpr float BADGE_CELL = 16.0f / 512.0f;

const cBPC_MSA_ClubRecord* Name_Record(uint16_t index) {
    // Index 0 means no club, so the callers get null and fall back to their own empty answer.
    return index == 0 ? nullptr : BPC_MSA_Clubs().GetRecord(index);
}

// A colour column holds the string index of the colour's name; an unknown name or index is colour 0.
uint32_t Kit_Colour(uint32_t string_index) {
    const cBPC_StringTable& strings = BPC_MSA_Clubs().GetStrings();
    if (string_index >= strings.GetCount()) return 0;
    return Parse_Kit_Colour_Name(strings.GetString(string_index));
}

cKT_Stadium* Find_Stadium(cID stadium) {
    // Also null while no core is running, so callers need only the one test.
    if (stadium.GetItemIndex() == 0 || KT_Game_Core == nullptr) return nullptr;
    return KT_Game_Core->stadiums.Get(stadium.GetItemIndex());
}
}  // namespace

cKT_Club::~cKT_Club() = default;

void cKT_Club::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Club::Set_ID(cID new_id) { id = new_id; }

// The form's check of the club decides for the staff as well: a club that fails it returns 0 and
// its people are not searched. The club itself is added only when the form looks for clubs and has
// a result list, while the staff search runs for whatever the form wants.
int32_t cKT_Club::FS_Search(cFS_Form* form) {
    if (form == nullptr || form->Check(id) == 0) return 0;
    if (form->GetWhat() == KTCORE_TYPEID_Club && form->GetResult() != nullptr) form->GetResult()->Add(id);
    staff.Search_People(form);
    return 1;
}

void cKT_Club::Reset() {
    id = competition = home_league = stadium = cID();
    tactic = cID(KTCORE_TYPEID_Tactic, 1);
    name_ref = 0;
    name_handle.Reset();
    opening_balance = balance = 0;
    support = 0;
    reserved_word = 0;
    rating = 0;
    rank = 0;
    // Only the bits in the two masks survive, so the flag words need not be 0 afterwards; loading
    // then changes single fields in them.
    flags &= FLAGS_KEPT_BY_RESET;
    flags2 &= FLAGS2_KEPT_BY_RESET;
    lock = 0;
    next_approach = next_planning = 0;
    other_comp_index = 0;
    other_comp_format = cup_index = cup_format = euro_index = euro_format = 0;
    first_club_count = second_club_count = 0;
    second_club_fees = first_club_fees = 0;
    std::fill(std::begin(counters_a), std::end(counters_a), 0u);
    std::fill(std::begin(counters_b), std::end(counters_b), 0u);
    std::fill(std::begin(group_counts), std::end(group_counts), uint8_t{0});
    std::fill(std::begin(recent_targets), std::end(recent_targets), cID());
    recent_next = 0;
    job_offer_to = cID();
    last_opponent = cID();
    last_fixture = 0;
    chairman_status = CHAIRMAN_STATUS_AFTER_RESET;
    season_squad_quality = chairman_squad_quality = NOT_MEASURED;
    std::fill(std::begin(facility), std::end(facility), uint8_t{0});
    std::fill(std::begin(history), std::end(history), cKT_Club_History_Entry{});
    history_count = 0;
    staff.Clear();
    // The staff record points back to its club by address, so the link is set after the clearing.
    staff.club = this;
    selection = cKT_Team_Selection();
}

// Returns 0 without touching the club for a null record or club index 0, because the fields are
// read before Reset. The order afterwards matters: the stadium and the level have to be in place
// before Apply_Division, and the file value before Choose_Facilities.
int32_t cKT_Club::Load_PnP_Record(const uint8_t* record) {
    if (record == nullptr) return 0;
    const uint32_t word0 = BPC_GetU32(record + 0);
    const uint32_t word1 = BPC_GetU32(record + 4);
    const uint16_t first_counter = BPC_GetU16(record + 24);
    const uint16_t manager_index = static_cast<uint16_t>(BPC_Bits(BPC_GetU16(record + 26), 0, 12));
    const uint16_t index = static_cast<uint16_t>(BPC_Bits(BPC_GetU32(record + 28), 7, 11));
    const uint16_t stadium_index = static_cast<uint16_t>(BPC_Bits(BPC_GetU16(record + 36), 0, 11));
    if (index == 0) return 0;

    Reset();
    // The club stays in its reset state here, without an id.
    if (BPC_ISFATAL()) return 0;
    id = cID(KTCORE_TYPEID_Club, index);
    selection.Set_Club(id);
    const uint16_t league = static_cast<uint16_t>(BPC_Bits(word1, 0, 6));
    competition = home_league = cID(KTCORE_TYPEID_League, league);
    if (const cBPC_MSA_ClubRecord* names = Name_Record(index)) {
        name_ref = names->U32At(COLUMN_NAME);
        for (const KitColour& colour : KIT_COLOURS)
            flags = BPC_PutBits(flags, colour.first_bit, 6, Kit_Colour(names->U32At(colour.column)));
    }
    support = BPC_Bits(word1, 6, 18);
    // 27 bits reach 134,217,727 at most, so the cast cannot turn negative; low values are raised
    // to MIN_BALANCE.
    opening_balance = std::max(static_cast<int32_t>(BPC_Bits(word0, 3, 27)), MIN_BALANCE);
    balance = opening_balance;
    // Kept in the flags because Choose_Facilities derives the facility level from it at the end of
    // the load.
    flags2 = BPC_PutBits(flags2, FILE_VALUE_SHIFT, 3, BPC_Bits(word0, 0, 3));

    // An index naming no stadium leaves the club without one.
    if (cKT_Stadium* ground = Find_Stadium(cID(KTCORE_TYPEID_Stadium, stadium_index))) {
        stadium = cID(KTCORE_TYPEID_Stadium, stadium_index);
        // The link goes both ways; the stadium has to name the club as well.
        ground->club = id;
    }
    // Reset leaves these three alone; Apply_Division below works out their real values.
    season_ticket_price = ticket_price = 0;
    season_tickets = 0;

    uint32_t definition = 0;
    if (league != 0 && KT_Comp_Queries().Get_PnP_Flags(league, &definition)) {
        // Bits 3-5 of the league's definition are the level that the fan base and the prices
        // depend on.
        flags2 = BPC_PutBits(flags2, LEVEL_SHIFT, 3, BPC_Bits(definition, 3, 3));
        if (!KT_Comp_Queries().Is_League(competition)) flags2 |= FLAG2_NOT_IN_LEAGUE;
    }
    Apply_Division();
    other_comp_index = first_counter;

    if (manager_index != 0) {
        cKT_Club_Services& services = KT_Club_Services();
        cKT_Manager_Facts boss;
        // An index naming no manager, or a manager already in a post, leaves the club without one.
        if (services.Find_Manager(manager_index, &boss) && boss.club.GetItemIndex() == 0) {
            if (!services.Set_Manager_Club(boss.id, id)) {
                // The name goes to a %s, so it is terminated first and printing cannot run past
                // the array.
                boss.surname[sizeof boss.surname - 1] = '\0';
                BPC_WarningPrintf("Cant Link manager to club [%s]", boss.surname);
                return 1;
            }
            // Through the staff record, so the manager's own record knows his club.
            cKT_Person* person = KT_Game_Core != nullptr ? KT_Game_Core->managers.Item_At(boss.id.GetItemIndex()) : nullptr;
            cID own;
            // The person found at the index is used only if he carries the expected id; otherwise
            // just the id is stored.
            if (person != nullptr) person->Get_ID(&own);
            if (person != nullptr && own == boss.id) staff.Add_Person(person, nullptr);
            else staff.manager = boss.id;
            // Replaces the default tactic that Reset has set.
            tactic = boss.tactic;
        }
    }
    Choose_Facilities();
    flags |= FLAG_PLUGGED_IN;
    return 1;
}

// Scales the support by level in whole numbers, rounding down: 10,001 gives 10,001 at level 1,
// 7,500 at level 2, 5,000 at level 3 and 2,500 at any other level, 0 included.
uint32_t cKT_Club::Get_Effective_Fan_Base() const {
    switch (Get_Level()) {
        case 1: return support;
        case 2: return support * 3 / 4;
        case 3: return support / 2;
        default: return support / 4;
    }
}

// Recomputes ticket holders and prices from scratch, overwriting what was there. With a support of
// 40,000 at level 2 the fan base is 30,000, so 15,000 season tickets before the stadium's cap, at
// prices of 350 and 20. Without a stadium there is no cap.
void cKT_Club::Apply_Division() {
    const uint32_t fans = Get_Effective_Fan_Base();
    season_tickets = fans / 2;
    // In 64 bits: a damaged stadium file's huge capacity must not wrap to a small cap.
    if (const cKT_Stadium* ground = Find_Stadium(stadium))
        season_tickets = static_cast<uint32_t>(std::min<uint64_t>(
            season_tickets, uint64_t{ground->capacity} * SEASON_TICKET_SHARE / 100));
    struct Prices {
        uint16_t season, match;
    };
    // Indexed by level; row 0 also serves the levels past the table, since the three-bit field can
    // hold up to 7.
    static constexpr Prices PRICES[] = {{140, 10}, {425, 25}, {350, 20}, {250, 15}, {200, 12}};
    const uint32_t level = Get_Level();
    const Prices& prices = level < std::size(PRICES) ? PRICES[level] : PRICES[0];
    season_ticket_price = prices.season;
    ticket_price = prices.match;
}

// The level is stored first because Apply_Division reads it back from the flags.
void cKT_Club::Set_Division(uint32_t level) {
    flags2 = BPC_PutBits(flags2, LEVEL_SHIFT, 3, level);
    Apply_Division();
}

void cKT_Club::Store_Rating() {
    // The rating is kept twice, in its own field and in the low eight bits of flags2; setting it
    // here keeps the two in step.
    rating = KT_Club_Services().Get_Rating(*this);
    flags2 = BPC_PutBits(flags2, 0, 8, rating);
}

void cKT_Club::Choose_Facilities() {
    if (KT_Game_Core == nullptr) return;
    // The stored 0-7 becomes a level of 1-8.
    const int32_t level = static_cast<int32_t>(BPC_Bits(flags2, FILE_VALUE_SHIFT, 3)) + 1;
    // Kinds start at 1 and index the array directly, so entry 0 is not filled here.
    for (uint32_t kind = 1; kind <= 3; ++kind) {
        const cID pick = KT_Game_Core->facilities.Pick_Random_Available(static_cast<int32_t>(id.GetValue()), kind, level);
        facility[kind] = static_cast<uint8_t>(pick.GetItemIndex());
    }
}

bool cKT_Club::Append_History(uint16_t position, cID opponent, uint32_t fixture) {
    // A full history refuses the new entry and keeps the old ones; nothing is shifted out.
    if (history_count >= HISTORY_SIZE) return false;
    history[history_count++] = cKT_Club_History_Entry{position, opponent.GetItemIndex(), fixture};
    return true;
}

// An unknown kind or a club without a name record gives a Club id with index 0, so callers should
// test the index, not the type.
cID cKT_Club::Get_Rival_Club(int32_t kind) const {
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    if (names == nullptr || kind < 0 || kind >= static_cast<int32_t>(std::size(COLUMN_RIVALS)))
        return cID(KTCORE_TYPEID_Club, 0);
    return cID(KTCORE_TYPEID_Club, names->U16At(COLUMN_RIVALS[kind]));
}

// Cells count from 1, row by row: cell 34 is column 1, row 1, giving a rectangle from 0.03125 to
// 0.0625 both ways. The result is 1 even without a badge, and then `rect` is left as the caller
// set it.
int32_t cKT_Club::Get_Badge_UV(int32_t* page, float rect[4]) const {
    if (page != nullptr) *page = BADGE_PAGE;
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    const uint32_t cell = names != nullptr ? names->U32At(COLUMN_BADGE) : 0;
    if (cell == 0 || rect == nullptr) return 1;
    const uint32_t column = (cell - 1) % BADGE_CELLS_PER_ROW;
    const uint32_t row = (cell - 1) / BADGE_CELLS_PER_ROW;
    rect[0] = static_cast<float>(column) * BADGE_CELL;
    rect[1] = static_cast<float>(row) * BADGE_CELL;
    rect[2] = rect[0] + BADGE_CELL;
    rect[3] = rect[1] + BADGE_CELL;
    return 1;
}

uint32_t cKT_Club::Get_Badge_Number() const {
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    return names != nullptr ? names->U32At(COLUMN_BADGE) : 0;
}

// No league, a failed lookup and a set stop bit all count as not running.
bool cKT_Club::Is_League_Running() const {
    uint32_t competition_flags = 0;
    const uint16_t index = competition.GetItemIndex();
    return index != 0 && KT_Comp_Queries().Get_Competition_Flags(index, &competition_flags) &&
           (competition_flags & COMPETITION_NOT_RUNNING) == 0;
}

// The handle is pointed at name_ref on every call, so it follows a changed name. The pointer is to
// a member and lasts only as long as the club.
cDBString* cKT_Club::Get_DB_Name() {
    name_handle.SetStringIndex(static_cast<int32_t>(name_ref));
    return &name_handle;
}

// An overlay text wins over the name table; an overlay without text falls through to the stored
// name.
const char* cKT_Club::Get_Short_Name() const {
    if (name_handle.HasOverlay()) {
        if (const char* text = name_handle.GetOverlayText()) return text;
    }
    return Get_Stored_Name();
}

const char* cKT_Club::Get_Stored_Name() const {
    const cBPC_StringTable& strings = BPC_MSA_Clubs().GetStrings();
    // An index past the table gives a fixed text, so the result can be printed without a null test
    // here.
    if (name_ref >= strings.GetCount()) return "Not Defined";
    return strings.GetString(name_ref);
}

cID cKT_Club::Get_Country_ID() const {
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    return cID(KTCORE_TYPEID_Country, names != nullptr ? names->U16At(COLUMN_COUNTRY) : 0);
}

cID cKT_Club::Get_City_ID() const {
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    return cID(KTCORE_TYPEID_City, names != nullptr ? names->U16At(COLUMN_CITY) : 0);
}

cID cKT_Club::Get_Special_Role_Player(int32_t kind) const {
    // The range test has to come first, as the mapped slot indexes the array; an unknown kind
    // gives an empty id, and the setter below ignores it.
    return kind >= 0 && kind < SPECIAL_ROLES ? special_roles[Special_Role_Slot(kind)] : cID();
}

void cKT_Club::Set_Special_Role(int32_t kind, cID player) {
    if (kind >= 0 && kind < SPECIAL_ROLES) special_roles[Special_Role_Slot(kind)] = player;
}

// Does nothing unless the manager's post holds a manager or user id. The selection is given the
// club before the club's current tactic is set again through the setter.
void cKT_Club::Sync_Manager_Tactic() {
    if (!Is_Manager_Or_User_ID(staff.manager)) return;
    selection.Set_Club(id);
    Set_Tactic_ID(Get_Tactic_ID());
}
