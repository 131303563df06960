/** @file cKT_Club.cpp A football club: its fields, its clubs.bin record and its squad list. */
#include "cKT_Club.h"

#include <algorithm>
#include <cstdlib>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "kt_core.h"

namespace {
// Columns of the club name table (byte offsets of a 60-byte record).
constexpr int32_t COLUMN_NAME = 16;
constexpr int32_t COLUMN_COUNTRY = 20;
constexpr int32_t COLUMN_CITY = 24;
// Kit colours: the table's column and the first bit of its six in the first flag word.
struct KitColour {
    int32_t column;
    int32_t first_bit;
};
constexpr KitColour KIT_COLOURS[] = {{28, 0}, {36, 15}, {32, 6}, {40, 23}};
constexpr uint32_t KIT_COLOUR_LIMIT = 63;

const cBPC_MSA_ClubRecord* Name_Record(uint16_t index) {
    return index == 0 ? nullptr : BPC_MSA_Clubs().GetRecord(index);
}

// A colour column holds a string index whose text is the colour's number; anything else is colour 0.
uint32_t Kit_Colour(uint32_t string_index) {
    const cBPC_StringTable& strings = BPC_MSA_Clubs().GetStrings();
    if (string_index >= strings.GetCount()) return 0;
    const char* text = strings.GetString(string_index);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 0 || value > static_cast<long>(KIT_COLOUR_LIMIT)) return 0;
    return static_cast<uint32_t>(value);
}
}  // namespace

cKT_Club::~cKT_Club() = default;

void cKT_Club::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Club::Set_ID(cID new_id) { id = new_id; }

void cKT_Club::Reset() {
    id = competition = home_league = stadium = manager = tactic = cID();
    name_ref = 0;
    opening_balance = balance = 0;
    support = 0;
    rating = 0;
    rank = 0;
    flags = flags2 = 0;
    lock = 0;
    next_approach = reference_time = next_planning = 0;
    season_counter_1 = 0;
    season_counter_2 = 0;
    season_counter_3 = 0;
    first_club_count = second_club_count = 0;
    second_club_fees = first_club_fees = 0;
    std::fill(std::begin(counters_a), std::end(counters_a), 0u);
    std::fill(std::begin(counters_b), std::end(counters_b), 0u);
    squad.clear();
}

int32_t cKT_Club::Read_PnP_Record(const uint8_t* record) {
    if (record == nullptr) return 0;
    const uint32_t word0 = BPC_GetU32(record + 0);
    const uint32_t word1 = BPC_GetU32(record + 4);
    const uint16_t first_counter = BPC_GetU16(record + 24);
    const uint16_t manager_index = static_cast<uint16_t>(BPC_Bits(BPC_GetU16(record + 26), 0, 12));
    const uint16_t index = static_cast<uint16_t>(BPC_Bits(BPC_GetU32(record + 28), 7, 11));
    const uint16_t stadium_index = static_cast<uint16_t>(BPC_Bits(BPC_GetU16(record + 36), 0, 11));
    if (index == 0) return 0;

    Reset();
    id = cID(KTCORE_TYPEID_Club, index);
    const uint16_t league = static_cast<uint16_t>(BPC_Bits(word1, 0, 6));
    competition = home_league = cID(KTCORE_TYPEID_League, league);
    if (const cBPC_MSA_ClubRecord* names = Name_Record(index)) {
        name_ref = names->U32At(COLUMN_NAME);
        for (const KitColour& colour : KIT_COLOURS)
            flags = BPC_PutBits(flags, colour.first_bit, 6, Kit_Colour(names->U32At(colour.column)));
    }
    support = BPC_Bits(word1, 6, 18);
    opening_balance = std::max(static_cast<int32_t>(BPC_Bits(word0, 3, 27)), MIN_BALANCE);
    balance = opening_balance;
    flags2 = BPC_PutBits(flags2, FILE_VALUE_SHIFT, 3, BPC_Bits(word0, 0, 3));

    // An index naming no stadium leaves the club without one.
    if (stadium_index != 0 && KT_Game_Core != nullptr) {
        if (cKT_Stadium* ground = KT_Game_Core->stadiums.Get(stadium_index)) {
            stadium = cID(KTCORE_TYPEID_Stadium, stadium_index);
            ground->club = id;
        }
    }

    uint32_t definition = 0;
    if (league != 0 && KT_Comp_Queries().Get_PnP_Flags(league, &definition)) {
        flags2 = BPC_PutBits(flags2, LEVEL_SHIFT, 3, BPC_Bits(definition, 3, 3));
        if (!KT_Comp_Queries().Is_League(competition)) flags2 |= FLAG2_NOT_IN_LEAGUE;
    }
    season_counter_1 = first_counter;

    if (manager_index != 0) {
        cKT_Club_Services& services = KT_Club_Services();
        cKT_Manager_Facts boss;
        // An index naming no manager, or a manager already in a post, leaves the club without one.
        if (services.Find_Manager(manager_index, &boss) && boss.club.GetItemIndex() == 0) {
            if (!services.Set_Manager_Club(boss.id, id)) {
                boss.surname[sizeof boss.surname - 1] = '\0';
                BPC_WarningPrintf("Cant Link manager to club [%s]", boss.surname);
                return 1;
            }
            manager = boss.id;
            tactic = boss.tactic;
        }
    }
    flags |= FLAG_PLUGGED_IN;
    return 1;
}

cID cKT_Club::Get_Country_ID() const {
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    return cID(KTCORE_TYPEID_Country, names != nullptr ? names->U16At(COLUMN_COUNTRY) : 0);
}

cID cKT_Club::Get_City_ID() const {
    const cBPC_MSA_ClubRecord* names = Name_Record(id.GetItemIndex());
    return cID(KTCORE_TYPEID_City, names != nullptr ? names->U16At(COLUMN_CITY) : 0);
}

bool cKT_Club::Squad_Add(cID player) {
    if (player.GetItemIndex() == 0 || Squad_Has(player) || static_cast<int32_t>(squad.size()) >= SQUAD_CAPACITY)
        return false;
    squad.push_back(player);
    return true;
}

bool cKT_Club::Squad_Remove(cID player) {
    auto it = std::find(squad.begin(), squad.end(), player);
    if (it == squad.end()) return false;
    squad.erase(it);
    return true;
}

bool cKT_Club::Squad_Has(cID player) const { return std::find(squad.begin(), squad.end(), player) != squad.end(); }
