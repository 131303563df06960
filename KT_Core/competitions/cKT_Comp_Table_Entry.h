/** @file cKT_Comp_Table_Entry.h One row of a competition table: a club with its points, results and goals. */
#pragma once

#include <cstdint>

#include "BPC_Bytes.h"
#include "cID.h"

class cKT_Competition;

// What booking a played fixture into a table reads of it.
struct cKT_Table_Result {
    cID home;
    cID away;
    cID winner;  // none for a draw
    int32_t home_goals = 0;  // every goal of the match, extra time included
    int32_t away_goals = 0;
    bool shoot_out = false;   // the result's shoot-out bit
    bool second_leg = false;  // the fixture is the second leg of a tie
};

// A plain record of two packed words, created zeroed. Word 0: club index 0-10, points 11-18, won 19-24,
// lost 25-30, bit 31 reserved. Word 1: goals for 0-7, against 8-15, drawn 16-21, split-half mark 22-23,
// bits 24-31 reserved. Counters wrap at their widths.
struct cKT_Comp_Table_Entry {
    static constexpr int32_t RECORD_SIZE = 12;  // an entry of the table's save record
    static constexpr uint32_t MAX_CLUB_INDEX = 2047;

    uint32_t word0 = 0;
    uint32_t word1 = 0;

    uint32_t Get_Club_Index() const { return BPC_Bits(word0, 0, 11); }
    uint32_t Get_Points() const { return BPC_Bits(word0, 11, 8); }
    uint32_t Get_Won() const { return BPC_Bits(word0, 19, 6); }
    uint32_t Get_Lost() const { return BPC_Bits(word0, 25, 6); }
    uint32_t Get_Goals_For() const { return BPC_Bits(word1, 0, 8); }
    uint32_t Get_Goals_Against() const { return BPC_Bits(word1, 8, 8); }
    uint32_t Get_Drawn() const { return BPC_Bits(word1, 16, 6); }
    uint32_t Get_Split_Mark() const { return BPC_Bits(word1, 22, 2); }
    void Set_Club_Index(uint32_t value) { word0 = BPC_PutBits(word0, 0, 11, value); }
    void Set_Points(uint32_t value) { word0 = BPC_PutBits(word0, 11, 8, value); }
    void Set_Won(uint32_t value) { word0 = BPC_PutBits(word0, 19, 6, value); }
    void Set_Lost(uint32_t value) { word0 = BPC_PutBits(word0, 25, 6, value); }
    void Set_Goals_For(uint32_t value) { word1 = BPC_PutBits(word1, 0, 8, value); }
    void Set_Goals_Against(uint32_t value) { word1 = BPC_PutBits(word1, 8, 8, value); }
    void Set_Drawn(uint32_t value) { word1 = BPC_PutBits(word1, 16, 6, value); }
    void Set_Split_Mark(uint32_t value) { word1 = BPC_PutBits(word1, 22, 2, value); }

    // The club's id; none when the index is 0.
    cID Get_Club_ID() const;
    uint32_t Get_Played() const { return Get_Won() + Get_Drawn() + Get_Lost(); }
    int32_t Get_Goal_Difference() const {
        return static_cast<int32_t>(Get_Goals_For()) - static_cast<int32_t>(Get_Goals_Against());
    }
    // Every field to 0; the reserved bits stay.
    void Clear();
    // Every field from the other entry; this entry's bit 31 of word 0 stays.
    void Copy(const cKT_Comp_Table_Entry& other);
    // Clear, then Copy, unless it is the same entry.
    void Assign(const cKT_Comp_Table_Entry& other);
    uint32_t Calc_Checksum() const;
    // The 12 bytes of the save record's entry.
    void Unpack(uint8_t record[RECORD_SIZE]) const;
    // Books the result for this entry's side; 0 (nothing booked) when the club played neither side.
    int32_t Add_Result(const cKT_Competition* competition, const cKT_Table_Result& result);
};
