/** @file cKT_Club_Save.cpp The club's 864-byte CLUBS record: the fields the club keeps, each at its place. */
#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"

namespace {
// The squad-and-staff part (bytes 0-255).
constexpr int32_t OFF_REFERENCE_TIME = 4;
constexpr int32_t OFF_SQUAD = 68;
constexpr int32_t OFF_MANAGER = 228;
constexpr int32_t OFF_STAFF_CLUB = 248;
constexpr int32_t OFF_STAFF_CHECK = 252;
constexpr uint32_t STAFF_CHECK = 31268;
// The club part.
constexpr int32_t OFF_ID = cKT_Club::SAVE_ID_OFFSET;
constexpr int32_t OFF_COMPETITION = 268;
constexpr int32_t OFF_HOME_LEAGUE = 272;
constexpr int32_t OFF_RATING_COPY = 276;
constexpr int32_t OFF_LEVEL = 277;
constexpr int32_t OFF_STATE = 278;
constexpr int32_t OFF_BALANCE = 280;
constexpr int32_t OFF_OPENING_BALANCE = 284;
constexpr int32_t OFF_SEASON_COUNTER_1 = 288;
constexpr int32_t OFF_NEXT_PLANNING = 332;
constexpr int32_t OFF_SEASON_TICKET_PRICE = 340;
constexpr int32_t OFF_TICKET_PRICE = 342;
constexpr int32_t OFF_SEASON_TICKETS = 344;
constexpr int32_t OFF_TACTIC = 348;
constexpr int32_t OFF_NEXT_APPROACH = 356;
constexpr int32_t OFF_STADIUM = 360;
constexpr int32_t OFF_SUPPORT = 364;
constexpr int32_t OFF_RANK = 448;
constexpr int32_t OFF_KIT = 452;
constexpr int32_t OFF_STATUS = 456;
constexpr int32_t OFF_RATING = 465;
constexpr int32_t OFF_FACILITY = 466;
constexpr int32_t OFF_HISTORY = 472;
constexpr int32_t HISTORY_ENTRY_SIZE = 8;
constexpr int32_t OFF_HISTORY_COUNT = 856;
constexpr int32_t OFF_END = 860;
constexpr uint32_t END_MARKER = 1111;

// Where each run of bits of a flag word sits in its packed save word: flag bit, packed bit, width.
struct BitRun {
    int32_t flag_bit;
    int32_t packed_bit;
    int32_t width;
};
constexpr BitRun KIT_RUNS[] = {{0, 0, 6}, {6, 6, 6}, {12, 12, 1}, {13, 13, 1}, {15, 14, 6},
                               {29, 20, 1}, {14, 21, 1}, {23, 22, 6}};
constexpr BitRun STATUS_RUNS[] = {{8, 0, 7}, {15, 7, 5}, {23, 12, 1}, {24, 13, 3}, {27, 16, 1}};

template <size_t N>
uint32_t Pack(uint32_t flags, const BitRun (&runs)[N]) {
    uint32_t packed = 0;
    for (const BitRun& run : runs) packed = BPC_PutBits(packed, run.packed_bit, run.width, BPC_Bits(flags, run.flag_bit, run.width));
    return packed;
}

template <size_t N>
uint32_t Unpack(uint32_t flags, uint32_t packed, const BitRun (&runs)[N]) {
    for (const BitRun& run : runs) flags = BPC_PutBits(flags, run.flag_bit, run.width, BPC_Bits(packed, run.packed_bit, run.width));
    return flags;
}

}  // namespace

void cKT_Club::Serialise_Out(uint8_t* record) const {
    BPC_PutU32(record + OFF_REFERENCE_TIME, reference_time);
    for (size_t i = 0; i < squad.size() && i < static_cast<size_t>(SAVED_SQUAD); ++i)
        BPC_PutU32(record + OFF_SQUAD + 4 * static_cast<int32_t>(i), squad[i].GetValue());
    BPC_PutU32(record + OFF_MANAGER, manager.GetValue());
    BPC_PutU32(record + OFF_STAFF_CLUB, id.GetValue());
    BPC_PutU32(record + OFF_STAFF_CHECK, STAFF_CHECK);

    BPC_PutU32(record + OFF_ID, id.GetValue());
    BPC_PutU32(record + OFF_COMPETITION, competition.GetValue());
    BPC_PutU32(record + OFF_HOME_LEAGUE, home_league.GetValue());
    record[OFF_LEVEL] = static_cast<uint8_t>(Get_Level());
    record[OFF_STATE] = static_cast<uint8_t>(BPC_Bits(flags, 21, 2));
    BPC_PutI32(record + OFF_BALANCE, balance);
    BPC_PutI32(record + OFF_OPENING_BALANCE, opening_balance);
    BPC_PutU16(record + OFF_SEASON_COUNTER_1, season_counter_1);
    BPC_PutU32(record + OFF_NEXT_PLANNING, next_planning);
    BPC_PutU32(record + OFF_TACTIC, tactic.GetValue());
    BPC_PutU32(record + OFF_NEXT_APPROACH, next_approach);
    BPC_PutU32(record + OFF_STADIUM, stadium.GetValue());
    BPC_PutU32(record + OFF_SUPPORT, support);
    BPC_PutU32(record + OFF_RANK, rank);
    BPC_PutU32(record + OFF_KIT, Pack(flags, KIT_RUNS));
    BPC_PutU32(record + OFF_STATUS, Pack(flags2, STATUS_RUNS));
    record[OFF_RATING] = rating;
    record[OFF_RATING_COPY] = static_cast<uint8_t>(BPC_Bits(flags2, 0, 8));
    BPC_PutU16(record + OFF_SEASON_TICKET_PRICE, season_ticket_price);
    BPC_PutU16(record + OFF_TICKET_PRICE, ticket_price);
    BPC_PutU32(record + OFF_SEASON_TICKETS, season_tickets);
    for (int32_t i = 0; i < FACILITY_BYTES; ++i) record[OFF_FACILITY + i] = facility[i];
    for (int32_t i = 0; i < HISTORY_SIZE; ++i) {
        uint8_t* entry = record + OFF_HISTORY + HISTORY_ENTRY_SIZE * i;
        BPC_PutU16(entry, history[i].position);
        BPC_PutU16(entry + 2, history[i].opponent);
        BPC_PutU32(entry + 4, history[i].fixture);
    }
    BPC_PutU16(record + OFF_HISTORY_COUNT, history_count);
    BPC_PutU32(record + OFF_END, END_MARKER);
}

int32_t cKT_Club::Serialise_In(const uint8_t* record) {
    // A longer history than its lines would be read past their end.
    if (BPC_GetU16(record + OFF_HISTORY_COUNT) > HISTORY_SIZE) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    // Both check words and the club's ID in both parts, or the record is no club's.
    const uint32_t saved_id = BPC_GetU32(record + OFF_ID);
    if (BPC_GetU32(record + OFF_STAFF_CHECK) != STAFF_CHECK || BPC_GetU32(record + OFF_END) != END_MARKER ||
        BPC_GetU32(record + OFF_STAFF_CLUB) != saved_id)
        return BPC_SETERROR(BPC_ERR_SS_BAD_SECTION);
    // The rating is copied to the manager, whose own record holds 0-100.
    if (record[OFF_RATING] > MAX_RATING) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    Reset();
    reference_time = BPC_GetU32(record + OFF_REFERENCE_TIME);
    // Only player IDs join the squad: a damaged save cannot put anything else in it.
    for (int32_t i = 0; i < SAVED_SQUAD; ++i) {
        const cID player = Saved_ID_Of_Type(BPC_GetU32(record + OFF_SQUAD + 4 * i), KTCORE_TYPEID_Player);
        if (player.GetItemIndex() != 0) Squad_Add(player);
    }
    const uint32_t boss = BPC_GetU32(record + OFF_MANAGER);
    manager = Saved_ID_Of_Type(boss, KTCORE_TYPEID_Manager);
    if (manager.GetItemIndex() == 0) manager = Saved_ID_Of_Type(boss, KTCORE_TYPEID_User);

    id = Saved_ID_Of_Type(saved_id, KTCORE_TYPEID_Club);
    competition = Saved_ID_Of_Type(BPC_GetU32(record + OFF_COMPETITION), KTCORE_TYPEID_League);
    home_league = Saved_ID_Of_Type(BPC_GetU32(record + OFF_HOME_LEAGUE), KTCORE_TYPEID_League);
    balance = BPC_GetI32(record + OFF_BALANCE);
    opening_balance = BPC_GetI32(record + OFF_OPENING_BALANCE);
    season_counter_1 = BPC_GetU16(record + OFF_SEASON_COUNTER_1);
    next_planning = BPC_GetU32(record + OFF_NEXT_PLANNING);
    tactic = Saved_ID_Of_Type(BPC_GetU32(record + OFF_TACTIC), KTCORE_TYPEID_Tactic);
    next_approach = BPC_GetU32(record + OFF_NEXT_APPROACH);
    stadium = Saved_ID_Of_Type(BPC_GetU32(record + OFF_STADIUM), KTCORE_TYPEID_Stadium);
    support = BPC_Bits(BPC_GetU32(record + OFF_SUPPORT), 0, 18);
    rank = BPC_GetU32(record + OFF_RANK);
    // The unused top bits of both words stay as the reset left them.
    flags = Unpack(flags, BPC_GetU32(record + OFF_KIT), KIT_RUNS);
    flags = BPC_PutBits(flags, 21, 2, record[OFF_STATE]);
    // The user's-club bit goes with a user in the manager post, and only with one.
    if (manager.GetTypeIndex() == KTCORE_TYPEID_User)
        flags |= FLAG_USER_CLUB;
    else
        flags &= ~FLAG_USER_CLUB;
    flags2 = Unpack(flags2, BPC_GetU32(record + OFF_STATUS), STATUS_RUNS);
    flags2 = BPC_PutBits(flags2, LEVEL_SHIFT, 3, record[OFF_LEVEL]);
    flags2 = BPC_PutBits(flags2, 0, 8, record[OFF_RATING_COPY]);
    rating = record[OFF_RATING];
    season_ticket_price = BPC_GetU16(record + OFF_SEASON_TICKET_PRICE);
    ticket_price = BPC_GetU16(record + OFF_TICKET_PRICE);
    season_tickets = BPC_GetU32(record + OFF_SEASON_TICKETS);
    for (int32_t i = 0; i < FACILITY_BYTES; ++i) facility[i] = record[OFF_FACILITY + i];
    for (int32_t i = 0; i < HISTORY_SIZE; ++i) {
        const uint8_t* entry = record + OFF_HISTORY + HISTORY_ENTRY_SIZE * i;
        history[i] = cKT_Club_History_Entry{BPC_GetU16(entry), BPC_GetU16(entry + 2), BPC_GetU32(entry + 4)};
    }
    history_count = BPC_GetU16(record + OFF_HISTORY_COUNT);
    return BPC_Error().GetCurrent();
}
