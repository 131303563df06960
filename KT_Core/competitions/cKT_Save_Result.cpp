/** @file cKT_Save_Result.cpp The saved result: its packed fields, writers, the build from a quick-result match, descriptors and checksum. */
#include "cKT_Save_Result.h"

#include <algorithm>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Packs a finished match into one fixed 604-byte image and unpacks it again. The tables below map
// a side and slot number to a word, a first bit and a minute byte, and writers and readers share
// them, so a changed offset moves both together but no longer fits images already stored. Goals,
// substitutions and bookings go into the first slot whose player field is 0. Build_From_Match
// fills the image from a quick-result match and copies each record's summary as its descriptor, so
// Assign_Stat_Descriptors has to run before it. Calc_Checksum adds the fields up through the
// readers.
struct Slot {
    int32_t offset;
    int32_t first;
};

// Two 15-bit player indices take 30 bits of a 32-bit word, which leaves its top two bits for other
// use. The largest index that fits is 32767.
constexpr int32_t PLAYER_BITS = 15;

// Goal scorers in slot order; within a word the low field fills first.
constexpr Slot GOAL_SCORERS[2][cKT_Save_Result::GOALS] = {
    {{8, 0}, {8, 15}, {12, 4}, {16, 0}, {80, 0}, {80, 15}, {84, 0}, {84, 15}},
    {{64, 0}, {64, 15}, {68, 0}, {68, 15}, {72, 0}, {72, 15}, {76, 0}, {76, 15}}};
// Eight minute bytes a side: team A uses 28 to 35 and team B 36 to 43, right before the booking
// minutes at 44.
constexpr int32_t GOAL_MINUTES[2] = {28, 36};
// Ten bookings at two players a word take five words, so team A fills bytes 88 to 107 and team B
// 108 to 127. The substitution words start at 128.
constexpr int32_t BOOKING_PLAYERS[2] = {88, 108};

// Substitutions: the word of the player going off and coming on, and the minute byte.
struct SubSlot {
    Slot off;
    Slot on;
    int32_t minute;
};
constexpr SubSlot SUB_SLOTS[2][cKT_Save_Result::SUBS] = {
    {{{128, 0}, {128, 15}, 4}, {{132, 0}, {132, 15}, 5}, {{136, 0}, {136, 15}, 6}},
    // Team B's third substitution is split over the words at 20 and 24, its minute at 7.
    {{{140, 0}, {140, 15}, 26}, {{144, 0}, {144, 15}, 27}, {{24, 1}, {20, 0}, 7}}};

// From here the layout is contiguous: three 4-byte injuries a side end at 172, and 18 entries of
// 12 bytes take 216 bytes a side, so 172 + 216 = 388 and 388 + 216 = 604, the record's size.
constexpr int32_t INJURIES_AT[2] = {148, 160};
constexpr int32_t LINEUP_AT[2] = {172, 388};
constexpr int32_t SAVE_RESULT_ENTRY_SIZE = 12;

// Attendance shares its word with the player coming on in team B's third substitution: he has bits
// 0 to 14, attendance bits 15 to 31.
constexpr int32_t ATTENDANCE_AT = 20;
constexpr int32_t ATTENDANCE_FIRST = 15;
constexpr int32_t ATTENDANCE_BITS = 17;
// Bit 0 of this word is the extra-time flag; the player going off in team B's third substitution
// starts at bit 1 for that reason.
constexpr int32_t EXTRA_TIME_AT = 24;
constexpr int32_t SHOOTOUT_AT = 144;
constexpr int32_t SHOOTOUT_BIT = 30;
// These 4-bit totals sit in bits the goal scorers leave free: below the scorer that starts at bit
// 4 of word 12, and above the one that ends at bit 14 of word 16.
constexpr Slot COUNTER_D[2] = {{12, 0}, {16, 15}};

// The first eight minutes of a side are contiguous and the last two are not: team A uses 44 to 51,
// then 52 and 53, while team B uses 56 to 63, then 54 and 55. Team B's booking 9 is therefore at
// byte 55.
int32_t Booking_Minute_Byte(int32_t side, int32_t n) {
    if (side == 0) return n < 8 ? 44 + n : 52 + (n - 8);
    return n < 8 ? 56 + n : 54 + (n - 8);
}

bool Save_Result_Valid_Side(int32_t side) { return side == 0 || side == 1; }

// The minute keeps seven bits and the flag becomes the top bit: minute 47 with a flag is stored as
// 47 + 128 = 175.
uint32_t Minute_Byte(uint32_t minute, uint32_t flag) { return (minute & 0x7Fu) | ((flag != 0 ? 1u : 0u) << 7); }

// The five counters in the descriptor's 22-bit form, and the key by which the nearest entry is chosen.
uint32_t Pack_Descriptor(uint32_t c, uint32_t f, uint32_t h, uint32_t g, uint32_t e) {
    // Counters are cut to their width, not clamped, so a c of 33 is packed as 1. With c 2, f 3, h
    // 1 and the rest 0 the result is 512 + 3 + 16 = 531.
    return (f & 0xFu) | (h & 0xFu) << 4 | (c & 0x1Fu) << 8 | (g & 0x1Fu) << 13 | (e & 0xFu) << 18;
}
// Reorders the packed fields so that a plain number comparison ranks f first, then h, c, g and e.
// The packed value 531 (f 3, h 1, c 2) becomes 786432 + 16384 + 1024 = 803840.
uint32_t Descriptor_Key(uint32_t packed) {
    const uint32_t f = BPC_Bits(packed, 0, 4), h = BPC_Bits(packed, 4, 4), c = BPC_Bits(packed, 8, 5),
                   g = BPC_Bits(packed, 13, 5), e = BPC_Bits(packed, 18, 4);
    return f << 18 | h << 14 | c << 9 | g << 4 | e;
}

}  // namespace

uint32_t cKT_Save_Result::Word(int32_t offset) const { return BPC_GetU32(bytes + offset); }
void cKT_Save_Result::Put_Word(int32_t offset, uint32_t value) { BPC_PutU32(bytes + offset, value); }
uint32_t cKT_Save_Result::Field(int32_t offset, int32_t first, int32_t width) const {
    return BPC_Bits(Word(offset), first, width);
}
// Reads the word, changes only the given bits and writes it back, because most words hold several
// unrelated fields.
void cKT_Save_Result::Put_Field(int32_t offset, int32_t first, int32_t width, uint32_t value) {
    Put_Word(offset, BPC_PutBits(Word(offset), first, width, value));
}

void cKT_Save_Result::Reset() { std::memset(bytes, 0, sizeof bytes); }

// The injuries and both line-ups are the tail of the record, so one fill from byte 148 to the end
// covers them and leaves goals, bookings and substitutions alone.
void cKT_Save_Result::Clear_Lineups() { std::memset(bytes + INJURIES_AT[0], 0, SIZE - INJURIES_AT[0]); }

// The image must hold at least 604 bytes; a null image leaves the record unchanged.
void cKT_Save_Result::Copy_From(const uint8_t* image) {
    if (image != nullptr) std::memcpy(bytes, image, sizeof bytes);
}

void cKT_Save_Result::Result_Add_Goal(uint32_t scorer, uint32_t flag, int32_t side, uint32_t minute) {
    if (!Save_Result_Valid_Side(side)) return;
    for (int32_t n = 0; n < GOALS; ++n) {
        const Slot& slot = GOAL_SCORERS[side][n];
        // A slot is free when its player field is 0, so a goal added with scorer 0 would not
        // occupy its slot and the next goal would overwrite it.
        if (Field(slot.offset, slot.first, PLAYER_BITS) != 0) continue;
        Put_Field(slot.offset, slot.first, PLAYER_BITS, scorer);
        bytes[GOAL_MINUTES[side] + n] = static_cast<uint8_t>(Minute_Byte(minute, flag));
        return;
    }
    BPC_ErrorPrintf("cKT_Save_Result::Result_Add_Goal - run out of goal space for team %s", side == 0 ? "a" : "b");
}

void cKT_Save_Result::Result_Add_Sub(uint32_t coming_on, uint32_t going_off, int32_t side, uint32_t minute) {
    if (!Save_Result_Valid_Side(side)) return;
    for (const SubSlot& slot : SUB_SLOTS[side]) {
        if (Field(slot.off.offset, slot.off.first, PLAYER_BITS) != 0) continue;
        // Only the two fields are written: the shoot-out bit beside team B's second substitution stays.
        Put_Field(slot.off.offset, slot.off.first, PLAYER_BITS, going_off);
        Put_Field(slot.on.offset, slot.on.first, PLAYER_BITS, coming_on);
        // This minute is stored as a whole byte, without the flag bit that goal and booking
        // minutes carry.
        bytes[slot.minute] = static_cast<uint8_t>(minute);
        return;
    }
    BPC_ErrorPrintf("cKT_Save_Result::Result_Add_Sub - run out of sub space for team %s", side == 0 ? "a" : "b");
}

int32_t cKT_Save_Result::Result_Add_Booking(uint32_t minute, uint32_t player, int32_t side, uint32_t sent_off) {
    if (!Save_Result_Valid_Side(side)) return 0;
    for (int32_t n = 0; n < BOOKINGS; ++n) {
        // Two bookings share a word: team A's booking 5 is in word 88 + 2 * 4 = 96, starting at
        // bit 15.
        const int32_t word = BOOKING_PLAYERS[side] + (n / 2) * 4;
        const int32_t first = (n % 2) * PLAYER_BITS;
        if (Field(word, first, PLAYER_BITS) != 0) continue;
        Put_Field(word, first, PLAYER_BITS, player);
        bytes[Booking_Minute_Byte(side, n)] = static_cast<uint8_t>(Minute_Byte(minute, sent_off));
        return 1;
    }
    return 0;
}

uint32_t cKT_Save_Result::Get_Attendance() const { return Field(ATTENDANCE_AT, ATTENDANCE_FIRST, ATTENDANCE_BITS); }
// Zero means unplayed to Has_Been_Played, and a count cut to 17 bits can become zero, as 131072
// does. Use Mark_Played for a finished match.
void cKT_Save_Result::Set_Attendance(uint32_t attendance) {
    Put_Field(ATTENDANCE_AT, ATTENDANCE_FIRST, ATTENDANCE_BITS, attendance);
}
uint32_t cKT_Save_Result::Mark_Played(uint32_t attendance) {
    // An empty ground or a count past the field would read back as an unplayed match.
    const uint32_t stored = attendance == 0 ? 1 : (attendance > MAX_ATTENDANCE ? MAX_ATTENDANCE : attendance);
    Set_Attendance(stored);
    return stored;
}
bool cKT_Save_Result::Get_Extra_Time() const { return Field(EXTRA_TIME_AT, 0, 1) != 0; }
void cKT_Save_Result::Set_Extra_Time(bool on) { Put_Field(EXTRA_TIME_AT, 0, 1, on ? 1 : 0); }
bool cKT_Save_Result::Get_Shootout() const { return Field(SHOOTOUT_AT, SHOOTOUT_BIT, 1) != 0; }
void cKT_Save_Result::Set_Shootout(bool on) { Put_Field(SHOOTOUT_AT, SHOOTOUT_BIT, 1, on ? 1 : 0); }
uint32_t cKT_Save_Result::Get_Counter_D_Total(int32_t side) const {
    return Save_Result_Valid_Side(side) ? Field(COUNTER_D[side].offset, COUNTER_D[side].first, 4) : 0;
}
void cKT_Save_Result::Set_Counter_D_Total(int32_t side, uint32_t total) {
    if (Save_Result_Valid_Side(side)) Put_Field(COUNTER_D[side].offset, COUNTER_D[side].first, 4, total);
}

// True only says that the side and number are in range. An unused slot also answers true, with
// player 0, so callers test the player.
bool cKT_Save_Result::Get_Goal(int32_t side, int32_t n, cKT_Result_Event* goal) const {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= GOALS || goal == nullptr) return false;
    const Slot& slot = GOAL_SCORERS[side][n];
    const uint8_t minute = bytes[GOAL_MINUTES[side] + n];
    goal->player = Field(slot.offset, slot.first, PLAYER_BITS);
    goal->minute = minute & 0x7Fu;
    goal->flag = minute >> 7;
    return true;
}

bool cKT_Save_Result::Get_Booking(int32_t side, int32_t n, cKT_Result_Event* booking) const {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= BOOKINGS || booking == nullptr) return false;
    const uint8_t minute = bytes[Booking_Minute_Byte(side, n)];
    booking->player = Field(BOOKING_PLAYERS[side] + (n / 2) * 4, (n % 2) * PLAYER_BITS, PLAYER_BITS);
    booking->minute = minute & 0x7Fu;
    booking->flag = minute >> 7;
    return true;
}

bool cKT_Save_Result::Get_Sub(int32_t side, int32_t n, uint32_t* going_off, uint32_t* coming_on,
                              uint32_t* minute) const {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= SUBS) return false;
    const SubSlot& slot = SUB_SLOTS[side][n];
    if (going_off != nullptr) *going_off = Field(slot.off.offset, slot.off.first, PLAYER_BITS);
    if (coming_on != nullptr) *coming_on = Field(slot.on.offset, slot.on.first, PLAYER_BITS);
    if (minute != nullptr) *minute = bytes[slot.minute];
    return true;
}

bool cKT_Save_Result::Get_Injury(int32_t side, int32_t n, cKT_Result_Injury* injury) const {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= INJURIES || injury == nullptr) return false;
    // Injuries are not bit-packed: two bytes of player index, then one byte each for kind and
    // minute.
    const uint8_t* p = bytes + INJURIES_AT[side] + n * 4;
    injury->player = BPC_GetU16(p);
    injury->kind = p[2];
    injury->minute = p[3];
    return true;
}

void cKT_Save_Result::Set_Injury(int32_t side, int32_t n, const cKT_Result_Injury& injury) {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= INJURIES) return;
    uint8_t* p = bytes + INJURIES_AT[side] + n * 4;
    BPC_PutU16(p, injury.player);
    p[2] = injury.kind;
    p[3] = injury.minute;
}

int32_t cKT_Save_Result::Get_Last_Goal_Minute(int32_t side) const {
    // Starting below zero lets a goal at minute 0 count as a goal; an invalid side also ends up at
    // -1, since Get_Goal refuses it.
    int32_t last = -1;
    cKT_Result_Event goal;
    for (int32_t n = 0; n < GOALS; ++n)
        if (Get_Goal(side, n, &goal) && goal.player != 0 && static_cast<int32_t>(goal.minute) > last)
            last = static_cast<int32_t>(goal.minute);
    return last;
}

int32_t cKT_Save_Result::Count_Goals(int32_t side) const {
    int32_t count = 0;
    cKT_Result_Event goal;
    for (int32_t n = 0; n < GOALS; ++n)
        if (Get_Goal(side, n, &goal) && goal.player != 0) ++count;
    return count;
}

cKT_Result_Entry cKT_Save_Result::Get_Entry(int32_t side, int32_t n) const {
    cKT_Result_Entry entry;
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= LINEUP) return entry;
    const int32_t at = LINEUP_AT[side] + n * SAVE_RESULT_ENTRY_SIZE;
    const uint32_t w0 = Word(at), w1 = Word(at + 4), w2 = Word(at + 8);
    entry.player = BPC_Bits(w0, 0, 15);
    entry.shootout = BPC_Bits(w0, 15, 2);
    entry.descriptor = BPC_Bits(w0, 17, 11);
    entry.counter_j = BPC_Bits(w1, 0, 5);
    // The cast to a signed byte restores negative positions: stored 255 reads back as -1.
    entry.position = static_cast<int8_t>(BPC_Bits(w1, 5, 8));
    entry.counter_a = BPC_Bits(w1, 13, 8);
    entry.minutes = BPC_Bits(w1, 21, 7);
    entry.completion = BPC_Bits(w2, 0, 7);
    return entry;
}

void cKT_Save_Result::Set_Entry(int32_t side, int32_t n, const cKT_Result_Entry& entry) {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= LINEUP) return;
    const int32_t at = LINEUP_AT[side] + n * SAVE_RESULT_ENTRY_SIZE;
    // The words are read first so that the bits no field covers, such as the top four of the first
    // word, keep their values.
    uint32_t w0 = Word(at), w1 = Word(at + 4), w2 = Word(at + 8);
    w0 = BPC_PutBits(w0, 0, 15, entry.player);
    w0 = BPC_PutBits(w0, 15, 2, entry.shootout);
    w0 = BPC_PutBits(w0, 17, 11, entry.descriptor);
    w1 = BPC_PutBits(w1, 0, 5, entry.counter_j);
    w1 = BPC_PutBits(w1, 5, 8, static_cast<uint32_t>(entry.position) & 0xFFu);
    w1 = BPC_PutBits(w1, 13, 8, entry.counter_a);
    w1 = BPC_PutBits(w1, 21, 7, entry.minutes);
    w2 = BPC_PutBits(w2, 0, 7, entry.completion);
    Put_Word(at, w0);
    Put_Word(at + 4, w1);
    Put_Word(at + 8, w2);
}

// Does no range check of its own; callers pass a side of 0 or 1 and an entry below LINEUP.
uint32_t cKT_Save_Result::Entry_Player(int32_t side, int32_t n) const {
    return BPC_Bits(Word(LINEUP_AT[side] + n * SAVE_RESULT_ENTRY_SIZE), 0, 15);
}

cID cKT_Save_Result::Get_Lineup_Player(int32_t side, int32_t n) const {
    if (!Save_Result_Valid_Side(side) || n < 0 || n >= LINEUP) return cID();
    const uint32_t player = Entry_Player(side, n);
    return player != 0 ? cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(player)) : cID();
}

bool cKT_Save_Result::Find_Player_Entry(cID player, int32_t* side, int32_t* n) const {
    // Index 0 is refused because empty entries hold 0 and would match it.
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player || player.GetItemIndex() == 0) return false;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t i = 0; i < LINEUP; ++i)
            if (Entry_Player(s, i) == player.GetItemIndex()) {
                if (side != nullptr) *side = s;
                if (n != nullptr) *n = i;
                return true;
            }
    return false;
}

int32_t cKT_Save_Result::Get_Player_Team(cID player) const {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player) return -1;
    const cKT_Player* resolved = cKT_Player::Resolve(player);
    if (resolved == nullptr || resolved->Is_Active() == 0) return -1;
    // Only team A's line-up is searched, so an active player in neither line-up also answers 1.
    // Find_Player_Entry tells whether he is really in the result.
    int32_t side = 1;
    for (int32_t i = 0; i < LINEUP; ++i)
        if (Entry_Player(0, i) == player.GetItemIndex()) {
            side = 0;
            break;
        }
    return side;
}

bool cKT_Save_Result::Find_Injury_Entry(cID player, int32_t* side, int32_t* n) const {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player || player.GetItemIndex() == 0) return false;
    cKT_Result_Injury injury;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t i = 0; i < INJURIES; ++i)
            if (Get_Injury(s, i, &injury) && injury.player == player.GetItemIndex()) {
                if (side != nullptr) *side = s;
                if (n != nullptr) *n = i;
                return true;
            }
    return false;
}

void cKT_Save_Result::Build_From_Match(cKT_HAM_Match* match) {
    using P = cKT_HAM_PlayerRec;
    // Reset comes before the null check, so a null match leaves a blank, unplayed result and not
    // the previous one.
    Reset();
    if (match == nullptr) return;
    for (int32_t side = 0; side < 2; ++side) {
        const cKT_HAM_SideRec& team = match->Team(side);
        for (int32_t g = 0; g < cKT_HAM_SideRec::GOALS_USED; ++g) {
            const cKT_HAM_SideRec::Goal& goal = team.goals[g];
            if (goal.scorer.GetItemIndex() != 0)
                Result_Add_Goal(goal.scorer.GetItemIndex(), goal.kind, side, static_cast<uint32_t>(goal.minute) & 0x7Fu);
        }
        // Injuries are copied slot for slot, empty ones included, whereas goals without a scorer
        // are skipped and the rest close up.
        for (int32_t i = 0; i < INJURIES; ++i) {
            const cKT_HAM_SideRec::Injury& injury = team.injuries[i];
            Set_Injury(side, i, cKT_Result_Injury{injury.player.GetItemIndex(), static_cast<uint8_t>(injury.kind), injury.minute});
        }

        // The final line-up and the records listed in the same order.
        struct Place {
            cID player;
            uint8_t position = 0;
            P* record = nullptr;
        };
        Place places[LINEUP];
        const cKT_HAM_Final_Entry* final_lineup = match->Get_Final_Lineup(side);
        const int32_t final_count = final_lineup != nullptr ? match->Get_Final_Count(side) : 0;
        // Without a final line-up the count is 0 and the side's entries stay empty; anything past
        // 18 is left out. Entry i of the final line-up is paired with player record i.
        const int32_t listed = final_count > LINEUP ? LINEUP : final_count;
        for (int32_t i = 0; i < listed; ++i)
            places[i] = Place{final_lineup[i].player, final_lineup[i].position, &match->Players(side)[i]};

        // Each substituted player and his replacement change places in the list, once per player.
        uint16_t substituted[LINEUP] = {};
        int32_t substitutions = 0;
        for (int32_t i = 0; i < listed; ++i)
            if (places[i].record->Get(P::SUB_MINUTE) != 0) substituted[substitutions++] = places[i].player.GetItemIndex();
        // Searches the list in its current order, so positions must be looked up afresh after each
        // swap below.
        auto position_of = [&](uint32_t player) {
            for (int32_t i = 0; i < listed; ++i)
                if (places[i].player.GetItemIndex() == player) return i;
            return -1;
        };
        auto coming_on = [&](int32_t n) {
            const int32_t i = position_of(substituted[n]);
            return i < 0 ? 0u : places[i].record->Get(P::LINKED_PLAYER);
        };
        // Undone latest first: a substitute who was himself replaced goes back to his line before the
        // player he replaced does. Nobody comes back on, so some substitution is always last in its chain.
        bool undone[LINEUP] = {};
        // Say A was replaced by B and B by C, which leaves the list as C, A, B. A's substitution
        // must wait because B is still listed as replaced. Undoing B's gives B, A, C, and undoing
        // A's then gives A, B, C.
        for (int32_t round = 0; round < substitutions; ++round) {
            int32_t last = -1;
            for (int32_t n = 0; n < substitutions && last < 0; ++n) {
                if (undone[n]) continue;
                bool replaced_later = false;
                for (int32_t m = 0; m < substitutions; ++m)
                    replaced_later = replaced_later || (!undone[m] && m != n && uint32_t{substituted[m]} == coming_on(n));
                if (!replaced_later) last = n;
            }
            // Reached only when the remaining substitutions form a loop; they are then left as
            // they are.
            if (last < 0) break;
            undone[last] = true;
            const int32_t i = position_of(substituted[last]);
            const int32_t j = i < 0 ? -1 : position_of(coming_on(last));
            // A substitution whose replacement is not in the list is already marked as undone, so
            // it is passed over without holding up the others.
            if (i < 0 || j < 0 || i == j) continue;
            // The whole place is swapped, so player, position and record stay together.
            const Place held = places[i];
            places[i] = places[j];
            places[j] = held;
        }

        for (int32_t i = 0; i < listed; ++i) {
            const Place& place = places[i];
            // A line without a valid player leaves entry i empty; later players keep their own
            // line numbers.
            if (place.player.GetTypeIndex() != KTCORE_TYPEID_Player || place.player.GetItemIndex() == 0) continue;
            P& record = *place.record;
            const uint32_t index = place.player.GetItemIndex();
            if (record.Get(P::SUB_MINUTE) != 0)
                Result_Add_Sub(record.Get(P::LINKED_PLAYER), index, side, record.Get(P::SUB_MINUTE));
            // If no slot is left for the booking, the sending-off fields are cleared along with
            // it.
            if (record.Get(P::BOOKINGS) != 0 && Result_Add_Booking(record.Get(P::FIRST_BOOKING_MINUTE), index, side, 0) == 0) {
                record.Set(P::BOOKINGS, 0);
                record.Set(P::FIRST_BOOKING_MINUTE, 0);
                record.Set(P::SENT_OFF_MINUTE, 0);
                record.Set(P::OFF_THE_PITCH, 0);
                record.Set(P::SENDING_OFF_REASON, 0);
            }
            // A sending-off takes a slot of its own after the first booking. If only this one
            // finds no room, the booking already stored is kept.
            if (record.Is_Sent_Off() && Result_Add_Booking(record.Get(P::SENT_OFF_MINUTE), index, side, 1) == 0) {
                record.Set(P::SENT_OFF_MINUTE, 0);
                record.Set(P::OFF_THE_PITCH, 0);
                record.Set(P::SENDING_OFF_REASON, 0);
            }
            cKT_Result_Entry entry;
            entry.player = index;
            entry.descriptor = record.summary;
            entry.counter_j = record.Get(P::POINTS);
            entry.counter_a = record.Get(P::PASSES);
            entry.minutes = record.Get(P::MINUTES);
            entry.position = static_cast<int8_t>(place.position);
            // The quick record keeps its completion as a percent already.
            const uint32_t percent = record.Get(P::COMPLETION);
            // The field's seven bits could hold up to 127, so the percent is capped at 100 here.
            entry.completion = percent > 100 ? 100 : percent;
            const bool taken = record.Get(P::SHOOTOUT_TAKEN) != 0;
            // Scoring counts only if the kick was taken: 2 for scored, 1 for missed, 0 otherwise.
            entry.shootout = taken && record.Get(P::SHOOTOUT_SCORED) != 0 ? 2 : (taken ? 1 : 0);
            Set_Entry(side, i, entry);
        }
    }
    // A zero or negative attendance is passed as 0, which Mark_Played stores as 1.
    Mark_Played(match->stats.attendance > 0 ? static_cast<uint32_t>(match->stats.attendance) : 0);
    // The quick result's set-play count lives in the side record's second 3-bit field.
    Set_Counter_D_Total(0, match->Team(0).Get(cKT_HAM_SideRec::SPARE_B));
    Set_Counter_D_Total(1, match->Team(1).Get(cKT_HAM_SideRec::SPARE_B));
    Set_Extra_Time((match->flags & cKT_HAM_Match::FLAG_EXTRA_TIME) != 0);
    Set_Shootout((match->flags & cKT_HAM_Match::FLAG_SHOOTOUT) != 0);
}

uint32_t cKT_Save_Result::Intern_Stat_Descriptor(uint32_t c, uint32_t f, uint32_t h, uint32_t g, uint32_t e,
                                                 uint32_t* table, int32_t* count) {
    // If either pointer is null, both are replaced by the game's library, so a table and its count
    // must be given together. Without a running core the answer is 0.
    if (table == nullptr || count == nullptr) {
        if (KT_Game_Core == nullptr) return 0;
        table = KT_Game_Core->players.library;
        count = &KT_Game_Core->players.library_count;
    }
    if (*count > DESCRIPTOR_CAPACITY) *count = DESCRIPTOR_CAPACITY;
    // The count is corrected in the caller's variable. A fresh table with count 0 starts at 32, so
    // its first descriptor gets index 32.
    if (*count < DESCRIPTOR_FIRST) *count = DESCRIPTOR_FIRST;
    const uint32_t wanted = Pack_Descriptor(c, f, h, g, e);
    // Every player of every quick result asks: the first equal entry is found by a bare comparison, and the
    // nearest key is worked out only when the table is full and has none.
    const uint32_t* const end = table + *count;
    if (const uint32_t* same = std::find(static_cast<const uint32_t*>(table) + DESCRIPTOR_FIRST, end, wanted); same != end)
        return static_cast<uint32_t>(same - table);
    if (*count < DESCRIPTOR_CAPACITY) {
        // The caller's table must have room for all 2000 entries. The index returned is the count
        // before it goes up, at most 1999, which fits the 11-bit descriptor field.
        table[*count] = wanted;
        return static_cast<uint32_t>((*count)++);
    }
    const uint32_t wanted_key = Descriptor_Key(wanted);
    int32_t closest = -1;
    uint32_t closest_distance = 0;
    for (int32_t i = DESCRIPTOR_FIRST; i < *count; ++i) {
        const uint32_t key = Descriptor_Key(table[i]);
        // Only entries whose key is equal or higher qualify, and the smallest distance wins. For a
        // wanted key of 803840, an entry at 803856 (distance 16) beats one at 804352 (distance
        // 512), and one at 803839 is ignored. On a tie the lower index stays.
        if (key >= wanted_key && (closest < 0 || key - wanted_key < closest_distance)) {
            closest = i;
            closest_distance = key - wanted_key;
        }
    }
    if (closest >= 0) return static_cast<uint32_t>(closest);
    return static_cast<uint32_t>(Random_Next() % DESCRIPTOR_CAPACITY);
}

void cKT_Save_Result::Assign_Stat_Descriptors(cKT_HAM_Match* match) {
    using P = cKT_HAM_PlayerRec;
    if (match == nullptr) return;
    for (int32_t side = 0; side < 2; ++side) {
        // Walks the same records as Build_From_Match, up to 18 a side, and does nothing for a side
        // without a final line-up.
        const int32_t named = match->Get_Final_Lineup(side) != nullptr ? match->Get_Final_Count(side) : 0;
        for (int32_t i = 0; i < named && i < LINEUP; ++i) {
            P& record = match->Players(side)[i];
            // The quick engine counts no offsides: its spare field stands in their place and stays 0.
            record.summary = static_cast<uint16_t>(Find_Or_Add_Pattern(record.Get(P::FOULS), record.Get(P::SHOTS),
                                                                      record.Get(P::SHOTS_ON_TARGET), record.Get(P::SAVES),
                                                                      record.Get(P::SPARE_3)));
        }
    }
}

// Sums decoded fields instead of raw bytes, so bits that belong to no field do not affect the
// result. The loops stay within range, which is why the readers' return values are not tested.
uint32_t cKT_Save_Result::Calc_Checksum() const {
    uint32_t sum = 0;
    for (int32_t side = 0; side < 2; ++side) {
        cKT_Result_Event event;
        for (int32_t n = 0; n < GOALS; ++n) {
            Get_Goal(side, n, &event);
            sum += event.player + event.minute + event.flag;
        }
        for (int32_t n = 0; n < BOOKINGS; ++n) {
            Get_Booking(side, n, &event);
            sum += event.player + event.minute + event.flag;
        }
        for (int32_t n = 0; n < SUBS; ++n) {
            uint32_t off = 0, on = 0, minute = 0;
            Get_Sub(side, n, &off, &on, &minute);
            sum += off + on + minute;
        }
        cKT_Result_Injury injury;
        for (int32_t n = 0; n < INJURIES; ++n) {
            Get_Injury(side, n, &injury);
            // Only the low byte of the injured player's index is added: player 300 contributes 44.
            sum += (injury.player & 0xFFu) + injury.kind + injury.minute;
        }
        for (int32_t n = 0; n < LINEUP; ++n) {
            const cKT_Result_Entry entry = Get_Entry(side, n);
            // The position is added as an unsigned byte, so -1 contributes 255 and does not lower
            // the sum.
            sum += entry.player + entry.shootout + entry.descriptor + entry.counter_j +
                   (static_cast<uint32_t>(entry.position) & 0xFFu) + entry.counter_a + entry.minutes +
                   entry.completion;
        }
        sum += Get_Counter_D_Total(side);
    }
    sum += Get_Attendance() + (Get_Extra_Time() ? 1u : 0u) + (Get_Shootout() ? 1u : 0u);
    return sum;
}
