/** @file cKT_Comp_Table_Save.cpp A competition table's save record, inside its competition's record. */
#include "cKT_Comp_Table.h"

#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Competition.h"

namespace {
// Writes a table into a fixed-size record and rebuilds it from one. Saving packs the occupied
// lines together in line order, so loading them one by one through Add_Club restores the order
// without a sort. Loading first empties the table, then has Check_Record judge the whole record
// before anything is taken from it.
constexpr int32_t ENTRIES_OFFSET = 4;
// The offsets leave just enough space: 99 entries of 12 bytes from offset 4 end at 1192, below
// 1204, and 99 two-byte ids from 1208 end at 1406, below the mark at 1408. More than 100 of either
// would run into the next part.
constexpr int32_t FIRST_YEAR_CLUBS_OFFSET = cKT_Comp_Table::FIRST_YEAR_OFFSET + 4;
}  // namespace

void cKT_Comp_Table::Save_Record(uint8_t* record) const {
    if (record == nullptr) return;
    std::memset(record, 0, RECORD_SIZE);
    const int32_t entries = GetCount();
    const int32_t clubs = static_cast<int32_t>(first_year.size());
    BPC_PutI32(record, entries);
    BPC_PutI32(record + FIRST_YEAR_OFFSET, clubs);
    BPC_PutU16(record + MARK_OFFSET, RECORD_MARK);
    // The counts are already written, so a record given up here keeps a count above MAX_SAVED and
    // Check_Record refuses it on loading.
    if (entries > MAX_SAVED || clubs > MAX_SAVED) {
        BPC_ErrorPrintf("Too many entries for save in competition [%s][%d]",
                        competition != nullptr ? competition->Get_Name().c_str() : "",
                        competition != nullptr ? competition->id.GetItemIndex() : 0);
        return;
    }
    for (int32_t i = 0; i < clubs; ++i) {
        BPC_PutU16(record + FIRST_YEAR_CLUBS_OFFSET + 2 * i, first_year[static_cast<size_t>(i)].GetItemIndex());
    }
    int32_t written = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry == nullptr) continue;
        entry->Unpack(record + ENTRIES_OFFSET + cKT_Comp_Table_Entry::RECORD_SIZE * written);
        ++written;
    }
}

bool cKT_Comp_Table::Check_Record(const uint8_t* record) {
    if (record == nullptr) return false;
    const int32_t entries = BPC_GetI32(record);
    const int32_t clubs = BPC_GetI32(record + FIRST_YEAR_OFFSET);
    if (entries < 0 || entries > MAX_SAVED || clubs < 0 || clubs > MAX_SAVED) return false;
    if (BPC_GetU16(record + MARK_OFFSET) != RECORD_MARK) return false;
    bool seen[cKT_Comp_Table_Entry::MAX_CLUB_INDEX + 1] = {};
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t club = BPC_GetI32(record + ENTRIES_OFFSET + cKT_Comp_Table_Entry::RECORD_SIZE * i);
        // The range tests must come before seen[club], since the value read is used directly as an
        // array index.
        if (club < 1 || club > static_cast<int32_t>(cKT_Comp_Table_Entry::MAX_CLUB_INDEX) || seen[club]) return false;
        seen[club] = true;
    }
    // First-year clubs fill the table at a kick-start: the same rule.
    bool listed[cKT_Comp_Table_Entry::MAX_CLUB_INDEX + 1] = {};
    // A separate array is used because a club may stand in both lists, just not twice in one.
    for (int32_t i = 0; i < clubs; ++i) {
        const uint16_t club = BPC_GetU16(record + FIRST_YEAR_CLUBS_OFFSET + 2 * i);
        if (club < 1 || club > cKT_Comp_Table_Entry::MAX_CLUB_INDEX || listed[club]) return false;
        listed[club] = true;
    }
    return true;
}

int32_t cKT_Comp_Table::Load_Record(const uint8_t* record) {
    // The old contents go before the check, so a refused record leaves neither entries nor a
    // first-year list.
    Delete_All();
    first_year.clear();
    first_year_capacity = 0;
    has_first_year = false;
    if (!Check_Record(record)) {
        BPC_WarningPrintf("Comp Table [%s]: damaged save record refused", GetName());
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
    }
    const int32_t entries = BPC_GetI32(record);
    const int32_t clubs = BPC_GetI32(record + FIRST_YEAR_OFFSET);
    if (clubs > 0) {
        Create_First_Year_List(clubs);
        for (int32_t i = 0; i < clubs; ++i) {
            Add_First_Year_Club(cID(KTCORE_TYPEID_Club, BPC_GetU16(record + FIRST_YEAR_CLUBS_OFFSET + 2 * i)));
        }
    }
    if (entries > 0) {
        // The name is held in its own string while Make_Room recreates the lines; a table without
        // a name takes NAME.
        const std::string name = GetName()[0] != '\0' ? GetName() : NAME;
        Make_Room(name.c_str(), entries);
    }
    for (int32_t i = 0; i < entries; ++i) {
        const uint8_t* at = record + ENTRIES_OFFSET + cKT_Comp_Table_Entry::RECORD_SIZE * i;
        cKT_Comp_Table_Entry* entry = Add_Club(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(BPC_GetI32(at))));
        if (entry == nullptr) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
        const uint32_t results = BPC_GetU32(at + 8);
        entry->Set_Points(at[4]);
        entry->Set_Goals_For(at[5]);
        entry->Set_Goals_Against(at[6]);
        entry->Set_Won(BPC_Bits(at[7], 0, 6));
        entry->Set_Lost(BPC_Bits(results, 0, 6));
        entry->Set_Drawn(BPC_Bits(results, 6, 6));
        entry->Set_Split_Mark(BPC_Bits(results, 12, 2));
    }
    return BPC_Error().GetCurrent();
}
