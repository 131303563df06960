/** @file cKT_Player_Data.cpp A player filled from one 48-byte players.bin record. */
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Fills a player from a packed data record, in an order that matters. Birth date, country and club
// come first, then position and skills, and a second pass lifts skills that turn out too low. Only
// then does he get his ID, which the traits and the joining of his squad need. The transfer status
// is written last, over whatever the earlier steps left there.
constexpr int32_t PLAYER_DATA_SKILL_FLOOR = 10;
constexpr int32_t BASE_ABILITY_FLOOR = 30;
constexpr uint32_t SHIRT_MAX = 99;
constexpr uint8_t SHIRT_REPLACEMENT = 87;
constexpr int32_t MOVED_MONTHS = 9;
constexpr uint32_t PLAYER_DATA_WAGE_DATA_FLAG = 1u << 21;

// Where each skill field sits in the record: word offset and first bit of its 7 bits.
struct sKT_Skill_Place {
    int32_t field;
    int32_t offset;
    int32_t first;
};
// Fields 3 to 22 each appear once, but not in record order: field 7 lies at bit 21 of the word at
// byte 20, and field 6 opens the word at byte 24.
constexpr sKT_Skill_Place SKILL_PLACES[] = {
    {22, 16, 19}, {3, 20, 0},   {4, 20, 7},   {5, 20, 14},  {7, 20, 21},  {6, 24, 0},   {8, 24, 13},
    {9, 24, 20},  {10, 28, 0},  {11, 28, 7},  {12, 28, 20}, {13, 32, 7},  {14, 32, 14}, {15, 32, 21},
    {16, 36, 7},  {17, 40, 0},  {18, 40, 7},  {19, 40, 14}, {20, 40, 21}, {21, 44, 0},
};

uint32_t Bits(const uint8_t* record, int32_t offset, int32_t first, int32_t width) {
    return BPC_Bits(BPC_GetU32(record + offset), first, width);
}

bool Player_Data_Club_Exists(uint32_t index) {
    return KT_Game_Core != nullptr && KT_Game_Core->clubs.Item_At(static_cast<int32_t>(index)) != nullptr;
}

// The item index of a random country of the world; 0 without countries.
uint16_t Random_Country_Index() {
    std::vector<uint16_t> lines;
    if (KT_Game_Core != nullptr) {
        const cKT_Countries& countries = KT_Game_Core->countries;
        for (int32_t line = 1; line < countries.GetCapacity(); ++line)
            if (countries.Item_At(line) != nullptr) lines.push_back(static_cast<uint16_t>(line));
    }
    if (lines.empty()) return 0;
    return lines[static_cast<uint32_t>(Random_Next()) % lines.size()];
}

}  // namespace

// The results 2, 4 and 15 are not themselves replaced, so applying this twice changes nothing
// more.
uint8_t cKT_Player::Normalise_Position(uint8_t position) {
    switch (position) {
        case 9: return 2;
        case 10: return 4;
        case 6: return 15;
        default: return position;
    }
}

// Returns 0 with the player untouched if a pointer is null or the record's player number is 0,
// otherwise 1.
int32_t cKT_Player::Read_Data_Record(const uint8_t* record, cKT_Player* player) {
    if (record == nullptr || player == nullptr) return 0;
    const uint32_t index = Bits(record, 8, 17, 15);
    if (index == 0) return 0;
    const uint32_t first_word = BPC_GetU32(record + 0);
    // The birth date sits above the lowest bit, which is a separate flag stored further down. A
    // word of 101 holds date 50 with the flag set.
    player->Set_DOB(first_word >> 1);
    player->Set_Firstname(0);
    player->Set_lastname(0);
    cKT_Player_Attributes& a = player->attributes;
    a.reserved_half = 0;

    uint16_t country = static_cast<uint16_t>(Bits(record, 16, 11, 8));
    if (country == 0) country = Random_Country_Index();
    player->Set_Nationality_ID(cID(KTCORE_TYPEID_Country, country));

    const uint32_t club_index = Bits(record, 16, 0, 11);
    // A club number the game does not hold becomes index 0, so the player starts without a club.
    const bool has_club = Player_Data_Club_Exists(club_index);
    player->Set_Club(cID(KTCORE_TYPEID_Club, has_club ? static_cast<uint16_t>(club_index) : 0));
    player->loan_club = 0;

    const uint32_t shirt = Bits(record, 36, 14, 7);
    // Seven bits can hold up to 127; numbers from 100 upwards become 87.
    a.shirt = shirt > SHIRT_MAX ? SHIRT_REPLACEMENT : static_cast<uint8_t>(shirt);
    uint8_t position = 0;
    ::Normalise_Position(&position, static_cast<int32_t>(Bits(record, 28, 15, 5)));
    a.position = Normalise_Position(position);

    player->Set_Skill_Field_1(0);  // 60..95 from the attribute seed
    const int32_t base_ability = static_cast<int32_t>(Bits(record, 36, 0, 7));
    // Only the stored value is raised to 30. Roll_Traits later receives the figure from the
    // record, so a 12 is stored as 30 but rolled as 12.
    a.Set_Field(cKT_Player_Attributes::BASE_ABILITY, base_ability < BASE_ABILITY_FLOOR ? BASE_ABILITY_FLOOR : base_ability);
    for (const sKT_Skill_Place& place : SKILL_PLACES)
        a.Set_Field(place.field, player->Set_Skill_From_Display(static_cast<int32_t>(Bits(record, place.offset, place.first, 7))));

    const bool moved = Bits(record, 28, 14, 1) != 0;
    player->Set_Status_Bit(STATUS_DATA_FLAG, moved);
    // The count starts at 9 and goes down by one in each monthly countdown.
    if (moved) player->Set_Months_Since_Move(MOVED_MONTHS);
    // This needs all the skills stored, as it tests them as they take effect. One below 10 is
    // redrawn from 10 to 19: a draw of 37 gives 17.
    for (int32_t field = cKT_Player_Attributes::FIRST_SKILL; field <= cKT_Player_Attributes::LAST_SKILL; ++field) {
        if (player->Get_Effective_Skill(field) >= PLAYER_DATA_SKILL_FLOOR) continue;
        const uint32_t n = static_cast<uint32_t>(Random_Next());
        a.Set_Field(field, player->Set_Skill_From_Display(PLAYER_DATA_SKILL_FLOOR + static_cast<int32_t>(n % 10)));
    }
    if ((first_word & 1u) != 0) player->wage_word |= PLAYER_DATA_WAGE_DATA_FLAG;

    player->Set_ID(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(index)));
    player->Set_Active(1);
    cID own;
    player->Get_ID(&own);
    player->Roll_Traits(base_ability, own.GetValue());
    if (club_index != 0) player->Generate_Contract();
    player->Join_Data_Club(record);
    // This must follow Join_Data_Club, which puts a player without a club on the free list.
    player->transfer_status = TS_NOT_LISTED;
    if (!moved && club_index == 0 && Bits(record, 8, 0, 1) != 0) player->transfer_status = TS_TRANSFER_8;
    return 1;
}
