/** @file cKT_Club_Save.cpp The club's 864-byte CLUBS record: the staff image, then the club's fields, each at its place; the checksum. */
#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cDBString.h"
#include "cKT_Club.h"

namespace {
// The staff image fills the start of the record and the name follows it directly, so a change in
// IMAGE_SIZE moves the name but not the fixed offsets below.
constexpr int32_t OFF_NAME = cKT_NG_Staff::IMAGE_SIZE;
constexpr int32_t CLUB_SAVE_OFF_ID = cKT_Club::SAVE_ID_OFFSET;
// From here on the places are fixed numbers, and saved games depend on them. Some bytes between
// fields, such as 279 and 329 to 331, belong to no club field.
constexpr int32_t OFF_COMPETITION = 268;
constexpr int32_t OFF_HOME_LEAGUE = 272;
// Holds the low eight bits of flags2, which are kept apart from the rating member saved at
// OFF_RATING.
constexpr int32_t OFF_RATING_COPY = 276;
constexpr int32_t OFF_LEVEL = 277;
constexpr int32_t OFF_STATE = 278;
constexpr int32_t OFF_BALANCE = 280;
constexpr int32_t OFF_OPENING_BALANCE = 284;
constexpr int32_t OFF_OTHER_COMP_INDEX = 288;
constexpr int32_t OFF_CUP_INDEX = 290;
constexpr int32_t OFF_CUP_FORMAT = 291;
constexpr int32_t OFF_EURO_INDEX = 292;
constexpr int32_t OFF_EURO_FORMAT = 293;
constexpr int32_t OFF_OTHER_COMP_FORMAT = 294;
constexpr int32_t OFF_RECENT_TARGETS = 296;
// One byte in the record although the member is 16 bits wide; the value stays below
// RECENT_TARGETS, so it fits.
constexpr int32_t OFF_RECENT_NEXT = 328;
constexpr int32_t OFF_NEXT_PLANNING = 332;
constexpr int32_t OFF_CHAIRMAN_STATUS = 336;
constexpr int32_t OFF_SEASON_TICKET_PRICE = 340;
constexpr int32_t OFF_TICKET_PRICE = 342;
constexpr int32_t OFF_SEASON_TICKETS = 344;
constexpr int32_t CLUB_SAVE_OFF_TACTIC = 348;
constexpr int32_t OFF_JOB_OFFER_TO = 352;
constexpr int32_t OFF_NEXT_APPROACH = 356;
constexpr int32_t OFF_STADIUM = 360;
constexpr int32_t OFF_SUPPORT = 364;
constexpr int32_t CLUB_SAVE_OFF_RESERVED_WORD = 368;
constexpr int32_t OFF_SPECIAL_ROLES = 372;
constexpr int32_t OFF_LOAN_PLAYERS = 404;
constexpr int32_t CLUB_SAVE_OFF_MORALE = 436;
constexpr int32_t OFF_SEASON_QUALITY = 440;
constexpr int32_t OFF_CHAIRMAN_QUALITY = 444;
constexpr int32_t OFF_RANK = 448;
constexpr int32_t OFF_KIT = 452;
constexpr int32_t OFF_STATUS = 456;
constexpr int32_t OFF_GROUP_COUNTS = 460;
constexpr int32_t OFF_RATING = 465;
constexpr int32_t OFF_FACILITY = 466;
constexpr int32_t CLUB_SAVE_OFF_HISTORY = 472;
// Two 16-bit values and one 32-bit value. The space from 472 to 856 holds 384 / 8 = 48 such lines,
// which bounds HISTORY_SIZE.
constexpr int32_t HISTORY_ENTRY_SIZE = 8;
constexpr int32_t OFF_HISTORY_COUNT = 856;
constexpr int32_t OFF_END = 860;
// Written in the last four bytes, 860 to 863, and tested on loading to detect a record that is cut
// short or shifted.
constexpr uint32_t END_MARKER = 1111;

// Where each run of bits of a flag word sits in its packed save word: flag bit, packed bit, width.
struct BitRun {
    int32_t flag_bit;
    int32_t packed_bit;
    int32_t width;
};
// The packed runs fill bits 0 to 27 without gaps, though not in the order of the flag bits: flag
// bit 29 goes to packed bit 20 and flag bit 14 to bit 21. Flag bits 21 and 22 are absent because
// they are saved as a byte of their own at OFF_STATE.
constexpr BitRun KIT_RUNS[] = {{0, 0, 6}, {6, 6, 6}, {12, 12, 1}, {13, 13, 1}, {15, 14, 6},
                               {29, 20, 1}, {14, 21, 1}, {23, 22, 6}};
// Covers 17 packed bits. Bits 0 to 7 of flags2 and the level are left out, as OFF_RATING_COPY and
// OFF_LEVEL hold them.
constexpr BitRun STATUS_RUNS[] = {{8, 0, 7}, {15, 7, 5}, {23, 12, 1}, {24, 13, 3}, {27, 16, 1}};

// Starts from 0 and moves one run at a time, so flag bits that no run names are lost from the
// word. With STATUS_RUNS, flag bits 15 to 19 end up in packed bits 7 to 11.
template <size_t N>
uint32_t Pack(uint32_t flags, const BitRun (&runs)[N]) {
    uint32_t packed = 0;
    for (const BitRun& run : runs) packed = BPC_PutBits(packed, run.packed_bit, run.width, BPC_Bits(flags, run.flag_bit, run.width));
    return packed;
}

// The inverse of Pack with the same table. It takes the present flags as well, because bits
// outside the runs must keep their value.
template <size_t N>
uint32_t Unpack(uint32_t flags, uint32_t packed, const BitRun (&runs)[N]) {
    for (const BitRun& run : runs) flags = BPC_PutBits(flags, run.flag_bit, run.width, BPC_Bits(packed, run.packed_bit, run.width));
    return flags;
}

void Put_IDs(uint8_t* at, const cID* ids, int32_t count) {
    for (int32_t i = 0; i < count; ++i) BPC_PutU32(at + 4 * i, ids[i].GetValue());
}

// Only players go into the player lists of a loaded club.
void Get_Player_IDs(const uint8_t* at, cID* ids, int32_t count) {
    for (int32_t i = 0; i < count; ++i) ids[i] = Saved_ID_Of_Type(BPC_GetU32(at + 4 * i), KTCORE_TYPEID_Player);
}

// Adds item indexes alone, so neither the ID types nor the order of the list affects the sum.
uint32_t Index_Sum(const cID* ids, int32_t count) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += ids[i].GetItemIndex();
    return sum;
}

// Why a record cannot be a club's, or BPC_ERR_OK; nothing of it is taken before this answers.
int32_t Check_Record(const uint8_t* record) {
    // Works on the raw bytes and changes no club, which lets Serialise_In refuse a record before
    // loading a single field from it.
    const uint32_t saved_id = BPC_GetU32(record + CLUB_SAVE_OFF_ID);
    // The staff part must carry its check word and name the same club as the club part.
    if (BPC_GetU32(record + cKT_NG_Staff::CHECK_OFFSET) != cKT_NG_Staff::CHECK_WORD ||
        BPC_GetU32(record + cKT_NG_Staff::CLUB_OFFSET) != saved_id)
        return BPC_ERR_SS_BAD_SECTION;
    if (BPC_GetU32(record + OFF_END) != END_MARKER) return BPC_ERR_SS_CORRUPT_LOAD;
    // A longer history than its lines would be read past their end.
    if (BPC_GetU16(record + OFF_HISTORY_COUNT) > cKT_Club::HISTORY_SIZE) return BPC_ERR_SS_CORRUPT_LOAD;
    // The rating is copied to the manager, whose own record holds 0-100.
    if (record[OFF_RATING] > cKT_Club::MAX_RATING) return BPC_ERR_SS_CORRUPT_LOAD;
    // A NaN or an infinity in these three floats would spread through later arithmetic, so the
    // record is refused.
    for (int32_t offset : {CLUB_SAVE_OFF_MORALE, OFF_SEASON_QUALITY, OFF_CHAIRMAN_QUALITY})
        if (!std::isfinite(BPC_GetF32(record + offset))) return BPC_ERR_SS_CORRUPT_LOAD;
    return BPC_ERR_OK;
}

}  // namespace

// Writes each field at its own offset, with the staff image first. Serialise_In must read the same
// places with the same widths, so a change here needs its counterpart there.
void cKT_Club::Serialise_Out(uint8_t* record) const {
    staff.Serialise_Out(record);
    // The method is const, so the index is set on a copy. The record gets the plain name_ref and
    // not an index that the handle may hold for a rename.
    cDBString name = name_handle;
    name.SetStringIndex(static_cast<int32_t>(name_ref));
    name.Serialise_Out(record + OFF_NAME);

    BPC_PutU32(record + CLUB_SAVE_OFF_ID, id.GetValue());
    BPC_PutU32(record + OFF_COMPETITION, competition.GetValue());
    BPC_PutU32(record + OFF_HOME_LEAGUE, home_league.GetValue());
    record[OFF_RATING_COPY] = static_cast<uint8_t>(BPC_Bits(flags2, 0, 8));
    record[OFF_LEVEL] = static_cast<uint8_t>(Get_Level());
    // These two bits of flags have no run in KIT_RUNS, so this byte is their one place in the
    // record.
    record[OFF_STATE] = static_cast<uint8_t>(BPC_Bits(flags, 21, 2));
    BPC_PutI32(record + OFF_BALANCE, balance);
    BPC_PutI32(record + OFF_OPENING_BALANCE, opening_balance);
    BPC_PutU16(record + OFF_OTHER_COMP_INDEX, other_comp_index);
    record[OFF_CUP_INDEX] = cup_index;
    record[OFF_CUP_FORMAT] = cup_format;
    record[OFF_EURO_INDEX] = euro_index;
    record[OFF_EURO_FORMAT] = euro_format;
    record[OFF_OTHER_COMP_FORMAT] = other_comp_format;
    Put_IDs(record + OFF_RECENT_TARGETS, recent_targets, RECENT_TARGETS);
    record[OFF_RECENT_NEXT] = static_cast<uint8_t>(recent_next);
    BPC_PutU32(record + OFF_NEXT_PLANNING, next_planning);
    BPC_PutU32(record + OFF_CHAIRMAN_STATUS, chairman_status);
    BPC_PutU16(record + OFF_SEASON_TICKET_PRICE, season_ticket_price);
    BPC_PutU16(record + OFF_TICKET_PRICE, ticket_price);
    BPC_PutU32(record + OFF_SEASON_TICKETS, season_tickets);
    BPC_PutU32(record + CLUB_SAVE_OFF_TACTIC, tactic.GetValue());
    BPC_PutU32(record + OFF_JOB_OFFER_TO, job_offer_to.GetValue());
    BPC_PutU32(record + OFF_NEXT_APPROACH, next_approach);
    BPC_PutU32(record + OFF_STADIUM, stadium.GetValue());
    BPC_PutU32(record + OFF_SUPPORT, support);
    BPC_PutU32(record + CLUB_SAVE_OFF_RESERVED_WORD, reserved_word);
    Put_IDs(record + OFF_SPECIAL_ROLES, special_roles, SPECIAL_ROLES);
    Put_IDs(record + OFF_LOAN_PLAYERS, loan_players, LOAN_PLAYERS);
    BPC_PutF32(record + CLUB_SAVE_OFF_MORALE, GetMorale());
    BPC_PutF32(record + OFF_SEASON_QUALITY, season_squad_quality);
    BPC_PutF32(record + OFF_CHAIRMAN_QUALITY, chairman_squad_quality);
    BPC_PutU32(record + OFF_RANK, rank);
    // The two flag words are saved in packed form, so their bit positions in the record differ
    // from those in memory.
    BPC_PutU32(record + OFF_KIT, Pack(flags, KIT_RUNS));
    BPC_PutU32(record + OFF_STATUS, Pack(flags2, STATUS_RUNS));
    for (int32_t i = 0; i < GROUP_COUNTS; ++i) record[OFF_GROUP_COUNTS + i] = group_counts[i];
    record[OFF_RATING] = rating;
    for (int32_t i = 0; i < FACILITY_BYTES; ++i) record[OFF_FACILITY + i] = facility[i];
    // The full set of lines is written whatever history_count says, which keeps the record's
    // layout the same for every club.
    for (int32_t i = 0; i < HISTORY_SIZE; ++i) {
        uint8_t* entry = record + CLUB_SAVE_OFF_HISTORY + HISTORY_ENTRY_SIZE * i;
        BPC_PutU16(entry, history[i].position);
        BPC_PutU16(entry + 2, history[i].opponent);
        BPC_PutU32(entry + 4, history[i].fixture);
    }
    BPC_PutU16(record + OFF_HISTORY_COUNT, history_count);
    BPC_PutU32(record + OFF_END, END_MARKER);
}

// Loads in a fixed order: check the record, reset the club, read the staff, then the club's own
// fields. A null record leaves the club as it was, while a refused one leaves it reset.
int32_t cKT_Club::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    if (const int32_t refused = Check_Record(record); refused != BPC_ERR_OK) {
        Reset();
        return BPC_SETERROR(refused);
    }
    // The reset comes before the reads because the flag words are later merged into what it leaves
    // behind.
    Reset();
    // A fatal error ends the load here, with the club's own fields still in their reset state.
    // After a lesser error the load goes on, and the return value at the end reports the current
    // error.
    if (staff.Serialise_In(record) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The staff object points back to its club. A pointer has no meaning in a saved record, so it
    // is set again here.
    staff.club = this;
    cDBString name;
    name.Serialise_In(record + OFF_NAME);
    // A negative string index becomes 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    name_ref = static_cast<uint32_t>(std::max(name.GetStringIndex(), 0));
    // The overlay links its renames again after a load; a saved link could name another overlay's entry.
    name_handle.SetStringIndex(static_cast<int32_t>(name_ref));

    // Links are read together with the type they must have, so a stored ID of another kind is not
    // taken over as it stands. The id also has to be set before Forget_Selection copies it.
    id = Saved_ID_Of_Type(BPC_GetU32(record + CLUB_SAVE_OFF_ID), KTCORE_TYPEID_Club);
    competition = Saved_ID_Of_Type(BPC_GetU32(record + OFF_COMPETITION), KTCORE_TYPEID_League);
    home_league = Saved_ID_Of_Type(BPC_GetU32(record + OFF_HOME_LEAGUE), KTCORE_TYPEID_League);
    balance = BPC_GetI32(record + OFF_BALANCE);
    opening_balance = BPC_GetI32(record + OFF_OPENING_BALANCE);
    other_comp_index = BPC_GetU16(record + OFF_OTHER_COMP_INDEX);
    cup_index = record[OFF_CUP_INDEX];
    cup_format = record[OFF_CUP_FORMAT];
    euro_index = record[OFF_EURO_INDEX];
    euro_format = record[OFF_EURO_FORMAT];
    other_comp_format = record[OFF_OTHER_COMP_FORMAT];
    Get_Player_IDs(record + OFF_RECENT_TARGETS, recent_targets, RECENT_TARGETS);
    // The next line to overwrite stays one of the eight.
    recent_next = static_cast<uint16_t>(record[OFF_RECENT_NEXT] % RECENT_TARGETS);
    next_planning = BPC_GetU32(record + OFF_NEXT_PLANNING);
    chairman_status = BPC_GetU32(record + OFF_CHAIRMAN_STATUS);
    season_ticket_price = BPC_GetU16(record + OFF_SEASON_TICKET_PRICE);
    ticket_price = BPC_GetU16(record + OFF_TICKET_PRICE);
    season_tickets = BPC_GetU32(record + OFF_SEASON_TICKETS);
    tactic = Saved_ID_Of_Type(BPC_GetU32(record + CLUB_SAVE_OFF_TACTIC), KTCORE_TYPEID_Tactic);
    job_offer_to = Saved_ID_Of_Type(BPC_GetU32(record + OFF_JOB_OFFER_TO), KTCORE_TYPEID_User);
    next_approach = BPC_GetU32(record + OFF_NEXT_APPROACH);
    stadium = Saved_ID_Of_Type(BPC_GetU32(record + OFF_STADIUM), KTCORE_TYPEID_Stadium);
    // Keeps the low 18 bits of the saved word and drops the rest.
    support = BPC_Bits(BPC_GetU32(record + OFF_SUPPORT), 0, 18);
    reserved_word = BPC_GetU32(record + CLUB_SAVE_OFF_RESERVED_WORD);
    Get_Player_IDs(record + OFF_SPECIAL_ROLES, special_roles, SPECIAL_ROLES);
    Get_Player_IDs(record + OFF_LOAN_PLAYERS, loan_players, LOAN_PLAYERS);
    SetMorale(BPC_GetF32(record + CLUB_SAVE_OFF_MORALE));
    season_squad_quality = BPC_GetF32(record + OFF_SEASON_QUALITY);
    chairman_squad_quality = BPC_GetF32(record + OFF_CHAIRMAN_QUALITY);
    rank = BPC_GetU32(record + OFF_RANK);
    // The unused top bits of both words stay as the reset left them.
    flags = Unpack(flags, BPC_GetU32(record + OFF_KIT), KIT_RUNS);
    // Has to follow the Unpack into flags, which leaves bits 21 and 22 alone.
    flags = BPC_PutBits(flags, 21, 2, record[OFF_STATE]);
    // The user's-club bit goes with a user in the manager post, and only with one.
    if (staff.manager.GetTypeIndex() == KTCORE_TYPEID_User)
        flags |= FLAG_USER_CLUB;
    else
        flags &= ~FLAG_USER_CLUB;
    // Three sources rebuild flags2: the packed runs, the level byte and the low eight bits. They
    // cover separate bits, so none overwrites another.
    flags2 = Unpack(flags2, BPC_GetU32(record + OFF_STATUS), STATUS_RUNS);
    flags2 = BPC_PutBits(flags2, LEVEL_SHIFT, 3, record[OFF_LEVEL]);
    flags2 = BPC_PutBits(flags2, 0, 8, record[OFF_RATING_COPY]);
    for (int32_t i = 0; i < GROUP_COUNTS; ++i) group_counts[i] = record[OFF_GROUP_COUNTS + i];
    rating = record[OFF_RATING];
    for (int32_t i = 0; i < FACILITY_BYTES; ++i) facility[i] = record[OFF_FACILITY + i];
    for (int32_t i = 0; i < HISTORY_SIZE; ++i) {
        const uint8_t* entry = record + CLUB_SAVE_OFF_HISTORY + HISTORY_ENTRY_SIZE * i;
        history[i] = cKT_Club_History_Entry{BPC_GetU16(entry), BPC_GetU16(entry + 2), BPC_GetU32(entry + 4)};
    }
    // Check_Record has already refused a count above HISTORY_SIZE, so the value stays within the
    // history array.
    history_count = BPC_GetU16(record + OFF_HISTORY_COUNT);
    // The team selection is not part of the record, so a fresh one replaces whatever the club held
    // before the load.
    Forget_Selection();
    return BPC_Error().GetCurrent();
}

// Replaces the selection with an empty one that belongs to this club and is marked as changed. It
// uses the current id, so call it after the id is set.
void cKT_Club::Forget_Selection() {
    selection = cKT_Team_Selection();
    selection.club = id;
    selection.changed = 1;
}

// A plain sum in unsigned 32-bit arithmetic that wraps on overflow. The result depends on which
// fields are added and not on their order; the float fields, the rank and the match history are
// left out.
uint32_t cKT_Club::Get_Checksum() const {
    uint32_t sum = BPC_Bits(flags, 21, 2) + BPC_Bits(flags, 29, 1) + BPC_Bits(flags, 14, 1) + BPC_Bits(flags, 13, 1);
    // Each start marks a run of six bits in flags, the same four six-bit runs that KIT_RUNS packs.
    for (int32_t first_bit : {0, 6, 15, 23}) sum += BPC_Bits(flags, first_bit, 6);
    sum += Get_Level() + BPC_Bits(flags2, 8, 7) + BPC_Bits(flags2, 23, 1) + BPC_Bits(flags2, 0, 8);
    // The braces widen the first byte to uint32_t, so the whole chain is added as unsigned values.
    sum += uint32_t{cup_index} + cup_format + euro_index + euro_format + other_comp_format;
    sum += uint32_t{other_comp_index} + first_club_count + second_club_count + season_ticket_price + ticket_price +
           recent_next;
    for (cID link : {id, competition, home_league, stadium, tactic, job_offer_to}) sum += link.GetItemIndex();
    sum += Index_Sum(special_roles, SPECIAL_ROLES) + Index_Sum(recent_targets, RECENT_TARGETS) +
           Index_Sum(loan_players, LOAN_PLAYERS);
    // The cast gives an overdraft a defined value: a balance of -1 adds 4294967295, which in
    // wrapping arithmetic is the same as subtracting 1.
    sum += static_cast<uint32_t>(balance) + support + reserved_word + next_planning + chairman_status + season_tickets +
           second_club_fees + first_club_fees + next_approach;
    sum += rating;
    return sum;
}
