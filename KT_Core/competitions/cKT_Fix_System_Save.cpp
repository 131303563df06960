/** @file cKT_Fix_System_Save.cpp The fixture system's save blocks "FIX_SYS_HEAP" and "FIX_SYS" and the 620-byte fixture record. */
#include <cstring>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Fix_System.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {

// Byte offsets in the record: 604 bytes of result, then four 32-bit words, which gives 604 + 4 * 4
// = 620. Only COMPETITION_AT follows cKT_Save_Result::SIZE; the later offsets are literals and
// must be moved by hand with it.
constexpr int32_t RESULT_AT = 0;
constexpr int32_t COMPETITION_AT = cKT_Save_Result::SIZE;  // 604
constexpr int32_t DATE_AT = 608;
constexpr int32_t IDENTITY_AT = 612;
constexpr int32_t CLUBS_AT = 616;

// The fields of one saved fixture, checked before anything is made from them.
struct Saved_Fixture {
    // Points into the record that was read and owns nothing, so the record's buffer must outlive
    // this struct.
    const uint8_t* result = nullptr;
    cID competition;
    BPC_PackedTime date = 0;
    // 0 stands for a fixture without a calendar entry.
    int32_t day_index = 0;
    uint32_t index = 0;
    uint32_t leg = 0;
    uint32_t club_word = 0;
};

Saved_Fixture Read_Record(const uint8_t* record) {
    Saved_Fixture saved;
    saved.result = record + RESULT_AT;
    saved.competition = cID::FromValue(BPC_GetU32(record + COMPETITION_AT));
    saved.date = BPC_GetU32(record + DATE_AT);
    // One word holds three fields: day index in bits 0 to 15, fixture index in 16 to 28, leg in 29
    // to 31. Day 5, fixture 3 and leg 1 make 0x20030005.
    const uint32_t identity = BPC_GetU32(record + IDENTITY_AT);
    saved.day_index = static_cast<int32_t>(BPC_Bits(identity, 0, 16));
    saved.index = BPC_Bits(identity, 16, 13);
    saved.leg = BPC_Bits(identity, 29, 3);
    saved.club_word = BPC_GetU32(record + CLUBS_AT);
    return saved;
}

// Why a record cannot be a fixture; null when it can.
const char* Refusal(const Saved_Fixture& saved, const std::vector<bool>& taken) {
    // The range test has to come before the lookup in taken, which is indexed by this value.
    if (saved.index == 0 || saved.index >= static_cast<uint32_t>(cKT_Fix_System::CAPACITY)) return "fixture index";
    if (taken[saved.index]) return "fixture index used twice";
    cKT_Fix_Comp_Facts facts;
    // The competition must already be known to the queries, so competitions have to be in place
    // before the fixtures are loaded.
    if (saved.competition.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition || saved.competition.GetItemIndex() == 0 ||
        !KT_Comp_Queries().Get_Fix_Competition(saved.competition.GetItemIndex(), &facts))
        return "competition";
    // Only a missing club index is caught here; whether the clubs exist is left to
    // Refuse_Unknown_Clubs.
    if (BPC_Bits(saved.club_word, 0, 11) == 0 || BPC_Bits(saved.club_word, 11, 11) == 0) return "club";
    const BPC_PackedTime date = saved.date;
    if (Packed_Day(date) == 0 || Packed_Month(date) == 0 || Packed_Month(date) > 12 ||
        Recompose_Time(&date) == BPC_TIME_OUT_OF_RANGE)
        return "date";
    return nullptr;
}

}  // namespace

// Mirror image of Read_Record: a change to the layout has to be made in both, or saved fixtures
// are read back wrongly.
void cKT_Fix_System::Serialise_Out(const cKT_Fix& fixture, uint8_t* record) {
    std::memcpy(record + RESULT_AT, fixture.result.Bytes(), cKT_Save_Result::SIZE);
    cID competition = fixture.Get_Comp_ID();
    // An ID without an index is rebuilt from the fixture's competition index, since Refusal would
    // turn the record down on loading.
    if (competition.GetItemIndex() == 0 && fixture.Get_Comp_Index() != 0)
        competition = cID(KTCORE_TYPEID_PDQCompetition, fixture.Get_Comp_Index());
    BPC_PutU32(record + COMPETITION_AT, competition.GetValue());
    BPC_PutU32(record + DATE_AT, fixture.Get_Day_Date());
    const uint32_t day_index =
        fixture.calendar_entry != nullptr ? static_cast<uint32_t>(fixture.calendar_entry->day_index) & 0xFFFFu : 0;
    // The upper half of the competition word already carries fixture index and leg where
    // Read_Record expects them. Its lower half gives way to the day index, as the competition has
    // a word of its own.
    BPC_PutU32(record + IDENTITY_AT, day_index | (fixture.Get_Comp_Word() & 0xFFFF0000u));
    // Keeps 23 bits: 11 for the home club, 11 for the away club and bit 22 for a friendly.
    BPC_PutU32(record + CLUBS_AT, fixture.Get_Club_Word() & 0x7FFFFFu);
}

int32_t cKT_Fix_System::Save_Blocks() const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(HEAP_RECORD_SIZE, HEAP_TAG, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    uint8_t heap[HEAP_RECORD_SIZE] = {};
    // Of all the flags only this one is saved; the first four bytes of the heap record stay zero.
    BPC_PutU32(heap + 4, flags & FLAG_NEXT_MATCH_POSTED);
    ss.WriteBytes(heap, HEAP_RECORD_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    // The header announces the number of records, so Count_Fixtures has to agree with what the
    // loop over the days writes.
    ss.WriteBlockHeader(SAVE_RECORD_SIZE, SAVE_TAG, Count_Fixtures());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (const auto& day : days) {
        for (const cKT_Fix* fixture : day->fixtures) {
            uint8_t record[SAVE_RECORD_SIZE] = {};
            Serialise_Out(*fixture, record);
            ss.WriteBytes(record, SAVE_RECORD_SIZE);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Fix_System::Load_Blocks() {
    Clear();
    cSS_System& ss = SS_System();
    ss.ReadBlock(HEAP_TAG, HEAP_RECORD_SIZE, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    uint8_t heap[HEAP_RECORD_SIZE] = {};
    // The fixture block may be empty, but this one must hold exactly one record because the flag
    // is read from it.
    if (ss.GetCount() != 1) {
        BPC_WarningPrintf("FIX_SYS_HEAP refused: it holds no record");
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    ss.ReadBytes(heap, HEAP_RECORD_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const uint32_t posted = BPC_GetU32(heap + 4) & FLAG_NEXT_MATCH_POSTED;

    // Index 0 is never a fixture, so a full system has one record fewer than CAPACITY.
    ss.ReadBlock(SAVE_TAG, SAVE_RECORD_SIZE, CAPACITY - 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    // Every record is read and checked before a fixture is made, so a refused block leaves none.
    std::vector<uint8_t> records(static_cast<size_t>(count) * SAVE_RECORD_SIZE);
    if (count > 0) ss.ReadBytes(records.data(), static_cast<int32_t>(records.size()));
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    std::vector<bool> taken(CAPACITY, false);
    for (int32_t i = 0; i < count; ++i) {
        const Saved_Fixture saved = Read_Record(records.data() + static_cast<size_t>(i) * SAVE_RECORD_SIZE);
        if (const char* why = Refusal(saved, taken)) {
            BPC_WarningPrintf("FIX_SYS record %d refused: bad %s", i, why);
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        taken[saved.index] = true;
    }

    // Runs only once every record has passed, and before the first Restore_Fixture, which gives up
    // while there are no slots.
    if (Initialise() == 0) return BPC_SETERROR(BPC_ERR_MEMORY);
    // A made fixture goes to the front of its day, which lists its newest first: made from the last record
    // on, every day keeps the order it was saved in, and with it the order its fixtures are played in.
    for (int32_t i = count - 1; i >= 0; --i) {
        if (Restore_Fixture(records.data() + static_cast<size_t>(i) * SAVE_RECORD_SIZE) == nullptr) {
            // Throws away the fixtures already restored from later records, so a failure halfway
            // does not leave a partial list.
            Initialise();
            BPC_WarningPrintf("FIX_SYS record %d refused: it makes no fixture", i);
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
    }
    // Merged in after Initialise and the restoring, and limited to the one bit, so the other flags
    // keep the values they have by then.
    flags = (flags & ~FLAG_NEXT_MATCH_POSTED) | posted;
    return BPC_Error().GetCurrent();
}

// Kept apart from Load_Blocks because it needs the club pool: call it once both clubs and fixtures
// are loaded. Without slots or a core it checks nothing and returns the current error state.
int32_t cKT_Fix_System::Refuse_Unknown_Clubs() {
    if (slots == nullptr || KT_Game_Core == nullptr) return BPC_Error().GetCurrent();
    for (int32_t index = 1; index < capacity; ++index) {
        const cKT_Fix* fixture = slots[index];
        if (fixture == nullptr) continue;
        for (const cID club : {fixture->Get_Home_Club_ID(), fixture->Get_Away_Club_ID()}) {
            if (KT_Game_Core->clubs.Find(club) != nullptr) continue;
            BPC_WarningPrintf("FIX_SYS fixture %d refused: club %d is not in the game", index, club.GetItemIndex());
            // One unknown club drops the whole fixture list. The warning comes first because it
            // still uses the fixture's data, and the loop must not go on over the slots
            // afterwards.
            Initialise();
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
    }
    return BPC_Error().GetCurrent();
}

// Makes one fixture at its saved index, or returns null. It does not call Refusal, but tests the
// index range and the slot itself before changing anything.
cKT_Fix* cKT_Fix_System::Restore_Fixture(const uint8_t* record) {
    if (record == nullptr || slots == nullptr) return nullptr;
    const Saved_Fixture saved = Read_Record(record);
    if (saved.index == 0 || saved.index >= static_cast<uint32_t>(capacity) || pool.IsUsed(static_cast<int32_t>(saved.index)))
        return nullptr;
    const uint16_t competition =
        saved.competition.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition ? saved.competition.GetItemIndex() : 0;
    cKT_Calendar_Entry* entry =
        saved.day_index != 0 ? KT_Comp_Queries().Find_Calendar_Entry(saved.day_index, saved.competition) : nullptr;
    // Has to be asked before Get_Or_Create_Day, after which the day exists either way. The failure
    // path uses it to remove only a day that this call added.
    const bool new_day = Find_Day(saved.date) == nullptr;
    cKT_Fix_Day* day = Get_Or_Create_Day(saved.date);
    const int32_t index = static_cast<int32_t>(saved.index);
    // The slot is claimed first because the fixture must come back under its saved index; if
    // creation fails, it is released again.
    pool.Reserve(index);
    cKT_Fix* fixture = Create_Fixture(saved.leg, competition, day, cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(index)),
                                      cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(BPC_Bits(saved.club_word, 0, 11))),
                                      cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(BPC_Bits(saved.club_word, 11, 11))));
    if (fixture == nullptr) {
        pool.Release(index);
        if (new_day) Delete_Day_If_Empty(day);
        return nullptr;
    }
    fixture->calendar_entry = entry;
    fixture->Set_Friendly(BPC_Bits(saved.club_word, 22, 1) != 0);
    fixture->Set_Leg(saved.leg);
    fixture->result.Copy_From(saved.result);
    return fixture;
}
