/** @file cKT_Player_Save.cpp The player's 288-byte save record: attribute block, statistics, ban, packed words and person part; its checksum. */
#include <cfloat>

#include "BPC_Bytes.h"
#include "KT_Deep_Reserves.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cKT_Player.h"

namespace {

constexpr int32_t OFF_KNOWN_AS = 72;
constexpr int32_t OFF_KNOWN_AS_OVERLAY = 76;
constexpr int32_t OFF_STATISTICS = 80;
constexpr int32_t OFF_LOAN_CLUB = 152;
constexpr int32_t OFF_TRANSFER_STATUS = 154;
constexpr int32_t OFF_BAN = 156;
constexpr int32_t OFF_SECOND_CLUB = 172;
constexpr int32_t OFF_CONTRACT_END = 176;
constexpr int32_t OFF_RENEWAL = 180;
constexpr int32_t OFF_MATCHES = 184;
constexpr int32_t OFF_SELECTIONS = 188;
constexpr int32_t OFF_VALUE_CACHE = 192;
constexpr int32_t OFF_SCOUTING = 196;
constexpr int32_t OFF_ESTIMATE_LOW = 200;
constexpr int32_t OFF_ESTIMATE_HIGH = 204;
constexpr int32_t OFF_PACKED = 208;  // words A, B, C
constexpr int32_t OFF_MARKER = 220;
constexpr uint32_t MARKER = 0x309u;
constexpr uint32_t MARKER_MASK = 0x3FFFFFFFu;
// Two packed fields enter the checksum weighted, so that moving a count between them still shows.
constexpr uint32_t FACTOR_WEIGHT = 3;
constexpr uint32_t SEASON_WEIGHT = 5;

enum eWord : int32_t { CAREER, WAGE, STATUS };

// Where each saved bit group of the three player words goes in the packed words A (0), B (1), C (2).
struct sKT_Packed_Field {
    eWord word;
    int32_t first;
    int32_t width;
    int32_t packed;
    int32_t packed_first;
};

constexpr sKT_Packed_Field PACKED_FIELDS[] = {
    {STATUS, 9, 2, 0, 0},    // scouted flags
    {WAGE, 18, 2, 0, 2},     // contract-talk state
    {CAREER, 1, 1, 0, 4},
    {WAGE, 20, 2, 0, 5},     // wage bit 21: data flag
    {WAGE, 22, 8, 0, 7},     // ability factor
    {CAREER, 14, 2, 0, 15},  // squad role
    {CAREER, 6, 8, 0, 17},   // personal seed
    {STATUS, 5, 1, 0, 25},   // bot
    {STATUS, 8, 1, 0, 26},
    {WAGE, 0, 18, 1, 0},     // cached weekly wage
    {WAGE, 30, 2, 1, 18},    // listing countdown
    {STATUS, 6, 2, 1, 20},   // monthly countdown
    {STATUS, 0, 5, 1, 22},   // season counter
    {CAREER, 2, 4, 1, 27},   // months since the last move
    {STATUS, 11, 1, 1, 31},  // under treatment
    {STATUS, 12, 7, 2, 0},   // scout's estimate
    {STATUS, 19, 1, 2, 7},   // retirement warned
    {STATUS, 20, 1, 2, 8},   // marked; a record from before the mark holds 0 here
    {STATUS, 21, 2, 2, 9},   // arrival marks; likewise 0 in a record from before them
};

}  // namespace

int32_t cKT_Player::Serialise_Out(uint8_t* record) {
    attributes.Write_Record(record);
    BPC_PutU32(record + OFF_KNOWN_AS, static_cast<uint32_t>(known_as.GetStringIndex()));
    BPC_PutU32(record + OFF_KNOWN_AS_OVERLAY, static_cast<uint32_t>(known_as.GetOverlayIndex()));
    stats.Encode(record + OFF_STATISTICS);
    BPC_PutU16(record + OFF_LOAN_CLUB, loan_club);
    BPC_PutU16(record + OFF_TRANSFER_STATUS, transfer_status);
    ban.Encode(record + OFF_BAN);
    BPC_PutU16(record + OFF_SECOND_CLUB, second_club);
    BPC_PutU32(record + OFF_CONTRACT_END, contract_end);
    BPC_PutU32(record + OFF_RENEWAL, renewal_date);
    BPC_PutU32(record + OFF_MATCHES, matches_counted);
    BPC_PutU32(record + OFF_SELECTIONS, selection_history);
    BPC_PutU32(record + OFF_VALUE_CACHE, static_cast<uint32_t>(value_cache));
    BPC_PutF32(record + OFF_SCOUTING, scouting_progress);
    BPC_PutU32(record + OFF_ESTIMATE_LOW, value_estimate_low);
    BPC_PutU32(record + OFF_ESTIMATE_HIGH, value_estimate_high);
    // Bits of the packed words that carry nothing keep what the record had.
    uint32_t packed[3];
    for (int32_t i = 0; i < 3; ++i) packed[i] = BPC_GetU32(record + OFF_PACKED + 4 * i);
    const uint32_t words[3] = {career_word, wage_word, status_word};
    for (const sKT_Packed_Field& f : PACKED_FIELDS)
        packed[f.packed] = BPC_PutBits(packed[f.packed], f.packed_first, f.width, BPC_Bits(words[f.word], f.first, f.width));
    for (int32_t i = 0; i < 3; ++i) BPC_PutU32(record + OFF_PACKED + 4 * i, packed[i]);
    BPC_PutU32(record + OFF_MARKER, (BPC_GetU32(record + OFF_MARKER) & ~MARKER_MASK) | MARKER);
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

int32_t cKT_Player::Serialise_In(const uint8_t* record) {
    // The floats are checked before anything is taken: a value that is no number would spread through every
    // sum and rating it enters. Scouting knowledge and injury time are never below 0.
    cBPC_Reader floats(record, SAVE_RECORD_SIZE);
    for (int32_t k = 0; k < cKT_PlayerStats::KIND_COUNT; ++k)
        floats.F32At("match performance", OFF_STATISTICS + k * cKT_PlayerStats::ENTRY_SIZE + 8);
    floats.F32InAt("scouting progress", OFF_SCOUTING, 0.0f, FLT_MAX);
    floats.F32InAt("injury time remaining", cKT_Player_Attributes::INJURY_OFFSET + cKT_Injury::OFF_REMAINING, 0.0f,
                   FLT_MAX);
    if (floats.Failed()) {
        BPC_ErrorPrintf("Player record refused: %s", floats.Why());
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "cKT_Player", __LINE__);
    }
    attributes.Read_Record(record);
    known_as.SetStringIndex(static_cast<int32_t>(BPC_GetU32(record + OFF_KNOWN_AS)));
    known_as.SetOverlayIndex(static_cast<int32_t>(BPC_GetU32(record + OFF_KNOWN_AS_OVERLAY)));
    stats.Decode(record + OFF_STATISTICS);
    loan_club = BPC_GetU16(record + OFF_LOAN_CLUB);
    transfer_status = BPC_GetU16(record + OFF_TRANSFER_STATUS);
    ban.Decode(record + OFF_BAN);
    second_club = BPC_GetU16(record + OFF_SECOND_CLUB);
    contract_end = BPC_GetU32(record + OFF_CONTRACT_END);
    renewal_date = BPC_GetU32(record + OFF_RENEWAL);
    matches_counted = BPC_GetU32(record + OFF_MATCHES);
    selection_history = BPC_GetU32(record + OFF_SELECTIONS);
    value_cache = static_cast<int32_t>(BPC_GetU32(record + OFF_VALUE_CACHE));
    scouting_progress = BPC_GetF32(record + OFF_SCOUTING);
    value_estimate_low = BPC_GetU32(record + OFF_ESTIMATE_LOW);
    value_estimate_high = BPC_GetU32(record + OFF_ESTIMATE_HIGH);
    uint32_t* words[3] = {&career_word, &wage_word, &status_word};
    for (const sKT_Packed_Field& f : PACKED_FIELDS) {
        const uint32_t packed = BPC_GetU32(record + OFF_PACKED + 4 * f.packed);
        *words[f.word] = BPC_PutBits(*words[f.word], f.first, f.width, BPC_Bits(packed, f.packed_first, f.width));
    }
    // His line may not be his yet: the loan search takes every line next time.
    if (Get_Squad_Role() >= cKT_Deep_Reserves::DEEP_ROLE) cKT_Deep_Reserves::Note_All();
    const int32_t result = cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    // The ID comes with the person part: the injury read above belongs to the line it names.
    Note_Injury_Change();
    if (Is_Bot()) Note_Bot();
    return result;
}

namespace {

uint32_t Attribute_Checksum(const cKT_Player_Attributes& a) {
    uint32_t sum = 0;
    for (int32_t field = 0; field < cKT_Player_Attributes::FIELD_COUNT; ++field)
        sum += static_cast<uint32_t>(a.Get_Field(field));
    sum += a.position + a.shirt + a.loan_shirt + a.reserved_half + a.reserved_word;
    sum += static_cast<uint32_t>(static_cast<int32_t>(a.last_injury_kind));
    sum += static_cast<uint32_t>(a.injury.Calc_Checksum());
    return sum;
}

}  // namespace

uint32_t cKT_Player::Calc_Checksum() const {
    uint32_t sum = cKT_Person::Calc_Checksum();
    sum += transfer_status + loan_club + second_club + matches_counted + selection_history;
    sum += static_cast<uint32_t>(value_cache) + (contract_end & 0xFFFu) + (renewal_date & 0xFFFu);
    sum += Get_Cached_Wage() + BPC_Bits(wage_word, 18, 2) + BPC_Bits(wage_word, 20, 1) + BPC_Bits(wage_word, 21, 1);
    sum += static_cast<uint32_t>(Get_Listing_Countdown());
    sum += FACTOR_WEIGHT * BPC_Bits(wage_word, 22, 8);
    sum += static_cast<uint32_t>(Get_Personal_Seed() + Get_Squad_Role() + Get_Months_Since_Move());
    sum += BPC_Bits(career_word, 1, 1);
    sum += SEASON_WEIGHT * static_cast<uint32_t>(Get_Season_Counter()) + static_cast<uint32_t>(Get_Monthly_Countdown());
    sum += ban.Calc_Checksum();
    sum += Attribute_Checksum(attributes);
    return sum;
}
