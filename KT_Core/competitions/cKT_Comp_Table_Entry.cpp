/** @file cKT_Comp_Table_Entry.cpp One row of a competition table: a club with its points, results and goals. */
#include "cKT_Comp_Table_Entry.h"

#include "BPC_TypeIDs.h"
#include "cKT_Competition.h"

namespace {
// Keeps one club's row in two packed words and turns it into an id, a checksum and save bytes. The
// header's accessors do the bit work; whole words are handled here only to keep reserved bits
// apart from the fields. Booking a fixture changes this club's side alone, so both clubs' entries
// must be booked.
constexpr uint32_t WORD0_RESERVED = 0x80000000u;
constexpr uint32_t WORD1_RESERVED = 0xFF000000u;
}  // namespace

cID cKT_Comp_Table_Entry::Get_Club_ID() const {
    const uint32_t index = Get_Club_Index();
    return index == 0 ? cID() : cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(index));
}

void cKT_Comp_Table_Entry::Clear() {
    word0 &= WORD0_RESERVED;
    word1 &= WORD1_RESERVED;
}

void cKT_Comp_Table_Entry::Copy(const cKT_Comp_Table_Entry& other) {
    word0 = (other.word0 & ~WORD0_RESERVED) | (word0 & WORD0_RESERVED);
    word1 = other.word1;
}

void cKT_Comp_Table_Entry::Assign(const cKT_Comp_Table_Entry& other) {
    if (&other == this) return;
    Clear();
    Copy(other);
}

uint32_t cKT_Comp_Table_Entry::Calc_Checksum() const {
    return Get_Club_Index() + Get_Points() + Get_Won() + Get_Lost() + Get_Goals_For() + Get_Goals_Against() +
           Get_Drawn() + Get_Split_Mark();
}

void cKT_Comp_Table_Entry::Unpack(uint8_t record[RECORD_SIZE]) const {
    BPC_PutI32(record, static_cast<int32_t>(Get_Club_Index()));
    record[4] = static_cast<uint8_t>(Get_Points());
    record[5] = static_cast<uint8_t>(Get_Goals_For());
    record[6] = static_cast<uint8_t>(Get_Goals_Against());
    record[7] = static_cast<uint8_t>(Get_Won());
    // Three fields share the last word: lost in bits 0-5, drawn in 6-11, the mark in 12-13. Lost
    // 3, drawn 2 and mark 1 give 3 + 128 + 4096 = 4227, which Load_Record takes apart at the same
    // positions.
    BPC_PutU32(record + 8, Get_Lost() | (Get_Drawn() << 6) | (Get_Split_Mark() << 12));
}

int32_t cKT_Comp_Table_Entry::Add_Result(const cKT_Competition* competition, const cKT_Table_Result& result) {
    const cID club = Get_Club_ID();
    // An entry without a club must stop here, or it would match a fixture side that has none.
    if (club.GetItemIndex() == 0) return 0;
    const bool home = club == result.home;
    if (!home && club != result.away) return 0;

    // Without a competition, wins and draws earn 0 points, but the result and the goals are still
    // counted.
    const uint32_t points_win = competition != nullptr ? competition->Get_Points_Win() : 0;
    const uint32_t points_draw = competition != nullptr ? competition->Get_Points_Draw() : 0;
    const bool away_goals_rule = competition != nullptr && competition->Get_Away_Goals() != 0;
    if (result.winner == club) {
        // A tie settled on penalties or on away goals is worth four wins on the table.
        const bool fourfold = result.shoot_out || (away_goals_rule && result.second_leg);
        // With 3 points for a win, a fourfold win adds 12, while the won count still rises by one.
        Set_Points(Get_Points() + (fourfold ? 4 * points_win : points_win));
        Set_Won(Get_Won() + 1);
    } else if (result.winner.GetValue() == 0) {
        Set_Points(Get_Points() + points_draw);
        Set_Drawn(Get_Drawn() + 1);
    } else {
        Set_Lost(Get_Lost() + 1);
    }
    const int32_t own = home ? result.home_goals : result.away_goals;
    const int32_t other = home ? result.away_goals : result.home_goals;
    Set_Goals_For(Get_Goals_For() + static_cast<uint32_t>(own));
    Set_Goals_Against(Get_Goals_Against() + static_cast<uint32_t>(other));
    return 1;
}
