/** @file cKT_Tactic.cpp A tactic: unpacking from tactics.bin, its type, and its save record. */
#include "cKT_Tactic.h"

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKT_Player.h"

namespace {

// Where a field lies in the record: word, first bit, width.
struct Tactic_Field {
    uint8_t word;
    uint8_t first;
    uint8_t width;
};

struct SlotFields {
    Tactic_Field position, setting_1, setting_2;
};

// Bits 17 to 21 of the first word, so a formation id read from the file lies between 0 and 31.
// Formation_Of in cKT_TacticSystem.cpp reads the same bits and must change with this.
constexpr Tactic_Field FORMATION = {0, 17, 5};
// One row for each slot, in slot order: position, setting_1, setting_2. The fields are scattered
// over the words and differ in width, but each lies within a single word, so Read needs only one.
// The first slot's position has 3 bits and cannot exceed 7.
constexpr SlotFields SLOT_FIELDS[cKT_Tactic::SLOT_COUNT] = {
    {{5, 10, 3}, {4, 22, 3}, {5, 0, 1}},  {{3, 16, 4}, {2, 0, 4}, {4, 25, 3}},  {{3, 20, 4}, {2, 4, 4}, {4, 28, 3}},
    {{3, 24, 4}, {5, 1, 3}, {5, 4, 3}},   {{0, 27, 5}, {2, 8, 4}, {5, 7, 3}},   {{1, 0, 5}, {2, 12, 4}, {2, 16, 4}},
    {{1, 5, 5}, {2, 20, 4}, {2, 24, 4}},  {{1, 10, 5}, {2, 28, 4}, {3, 0, 4}},  {{1, 15, 5}, {3, 4, 4}, {3, 8, 4}},
    {{0, 22, 5}, {4, 16, 3}, {1, 24, 4}}, {{3, 12, 4}, {4, 19, 3}, {1, 28, 4}},
};

uint8_t Read(const uint32_t* words, const Tactic_Field& f) {
    return static_cast<uint8_t>(BPC_Bits(words[f.word], f.first, f.width));
}

// Index 0 becomes the fully empty ID, not a player ID with index 0, so an empty place compares
// equal to cID().
cID Player(uint16_t index) { return index == 0 ? cID() : cID(KTCORE_TYPEID_Player, index); }

}  // namespace

cKT_Tactic::~cKT_Tactic() = default;

int32_t cKT_Tactic::Unpack(const uint8_t* record) {
    if (record == nullptr) return 0;
    uint32_t words[6];
    for (int32_t i = 0; i < 6; ++i) words[i] = BPC_GetU32(record + 4 * i);
    const uint8_t formation = Read(words, FORMATION);
    // Both refusals come before any member is written, so a failed call leaves the tactic as it
    // was.
    if (formation == 0) return 0;
    id = cID(KTCORE_TYPEID_Tactic, formation);
    for (int32_t k = 0; k < SLOT_COUNT; ++k) {
        slots[k].position = Read(words, SLOT_FIELDS[k].position);
        slots[k].setting_1 = Read(words, SLOT_FIELDS[k].setting_1);
        slots[k].setting_2 = Read(words, SLOT_FIELDS[k].setting_2);
    }
    // Must follow the slot loop, since the type is worked out from the positions just read.
    // Players, substitutes and setting are not in the file record and keep their values.
    Calc_Tactic_Type();
    defined = 1;
    return 1;
}

void cKT_Tactic::Calc_Tactic_Type() {
    int32_t sum = 0;
    for (const KT_Tactic_Slot& slot : slots) {
        if (Is_Midfield_Position(slot.position)) sum += 5;
        if (Is_Attack_Position(slot.position)) sum += 20;
    }
    // Both limits belong to the higher type: 4 midfielders and 3 attackers give 20 + 60 = 80,
    // attacking; 4 and 2 give 20 + 40 = 60, balanced; 5 and 1 give 25 + 20 = 45, defending.
    type = sum >= 80 ? KT_TACTIC_TYPE_ATTACKING : sum < 60 ? KT_TACTIC_TYPE_DEFENDING : KT_TACTIC_TYPE_BALANCED;
}

void cKT_Tactic::Serialise_Out(uint8_t* record) const {
    for (int32_t k = 0; k < SLOT_COUNT; ++k) {
        // Eleven slots of 6 bytes fill bytes 0 to 65, and seven substitutes of 2 bytes follow up
        // to byte 79. Only player indexes are stored; Serialise_In adds the type again.
        uint8_t* slot = record + 6 * k;
        BPC_PutU16(slot, slots[k].player.GetItemIndex());
        slot[2] = slots[k].position;
        slot[3] = slots[k].setting_1;
        slot[4] = slots[k].setting_2;
        slot[5] = 0;
    }
    for (int32_t s = 0; s < SUBSTITUTE_COUNT; ++s) BPC_PutU16(record + 66 + 2 * s, substitutes[s].GetItemIndex());
    BPC_PutU16(record + 80, 0);
    // The ID is reduced to one byte, which is enough for the formation ids Unpack produces, at
    // most 31.
    record[82] = static_cast<uint8_t>(id.GetItemIndex());
    record[83] = defined;
    BPC_PutI32(record + 84, setting);
    BPC_PutI32(record + 88, type);
}

void cKT_Tactic::Serialise_In(const uint8_t* record) {
    for (int32_t k = 0; k < SLOT_COUNT; ++k) {
        const uint8_t* slot = record + 6 * k;
        slots[k].player = Player(BPC_GetU16(slot));
        // Positions are taken over unchecked, so a caller has to run Saved_Positions_Valid on the
        // record beforehand.
        slots[k].position = slot[2];
        slots[k].setting_1 = slot[3];
        slots[k].setting_2 = slot[4];
    }
    for (int32_t s = 0; s < SUBSTITUTE_COUNT; ++s) substitutes[s] = Player(BPC_GetU16(record + 66 + 2 * s));
    id = cID(KTCORE_TYPEID_Tactic, record[82]);
    defined = record[83];
    setting = BPC_GetI32(record + 84);
    // The type is restored as saved and not recalculated from the positions.
    type = BPC_GetI32(record + 88);
}

bool cKT_Tactic::Positions_Valid() const {
    for (const KT_Tactic_Slot& slot : slots)
        if (slot.position > KT_POSITION_COUNT) return false;
    return true;
}

bool cKT_Tactic::Saved_Positions_Valid(const uint8_t* record) {
    for (int32_t k = 0; k < SLOT_COUNT; ++k)
        if (record[6 * k + 2] > KT_POSITION_COUNT) return false;
    return true;
}

void cKT_Tactic::Clear() {
    id.Clear();
    defined = 0;
    setting = 0;
    type = 0;
    for (KT_Tactic_Slot& slot : slots) slot = KT_Tactic_Slot();
    for (cID& substitute : substitutes) substitute.Clear();
}

void cKT_Tactic::Copy(const cKT_Tactic& from) {
    if (&from == this) return;
    id = from.id;
    defined = from.defined;
    setting = from.setting;
    for (int32_t k = 0; k < SLOT_COUNT; ++k) slots[k] = from.slots[k];
    type = from.type;
    for (int32_t s = 0; s < SUBSTITUTE_COUNT; ++s) substitutes[s] = from.substitutes[s];
}

int32_t cKT_Tactic::Check_Availability(cID club, cID competition) const {
    for (const KT_Tactic_Slot& slot : slots) {
        // Empty places are passed on as well, so Get_Player_Availability also decides what an
        // empty slot or substitute means for the selection.
        const int32_t answer = Get_Player_Availability(slot.player, club, competition);
        if (answer != KT_AVAILABILITY_AVAILABLE) return answer;
    }
    for (const cID& substitute : substitutes) {
        const int32_t answer = Get_Player_Availability(substitute, club, competition);
        if (answer != KT_AVAILABILITY_AVAILABLE) return answer;
    }
    return KT_AVAILABILITY_AVAILABLE;
}
