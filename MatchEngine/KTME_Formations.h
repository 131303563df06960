/** @file KTME_Formations.h The 25 formation records and the position table (posinfo.bin): loading and lookups. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "KTME_GridCell.h"
#include "ZVec3f.h"
#include "cID.h"

// One formation file's record: the line counts and the cells of line-up slots 1-10 in the side's own
// orientation (slot 0, the goalkeeper, is always the coarse (5, 0)).
struct KTME_FormationRecord {
    static constexpr size_t FILE_SIZE = 104;
    static constexpr int32_t CELLS = 10;

    int32_t defenders = 0;
    int32_t midfielders = 0;
    int32_t forwards = 0;
    KTME_GridCell cells[CELLS];
};

// The control's formation table: per coarse formation cell (column slowest), per attacking flag, per coarse
// ball cell, the cell a player should make for; and the formation records.
struct KTME_FormationTable {
    static constexpr int32_t FORMATIONS = 25;
    static constexpr int32_t BLOCKS = 11 * 17;
    static constexpr size_t BLOCK_SIZE = 2 * 11 * 17 * 6;
    static constexpr size_t HEADER_SIZE = 16;
    static constexpr size_t POSITIONS_FILE_SIZE = HEADER_SIZE + BLOCKS * BLOCK_SIZE;
    static constexpr size_t FORMATION_FILE_SIZE = HEADER_SIZE + KTME_FormationRecord::FILE_SIZE;

    KTME_GridCell positions[11][17][2][11][17];  // [formation column][formation row][attacking][ball column][ball row]
    std::unique_ptr<KTME_FormationRecord[]> records;
    int32_t count = 0;
};

// The formation files in load order (file index 0-24), without their ".for".
extern const char* const KTME_FORMATION_FILES[KTME_FormationTable::FORMATIONS];

// Clears every position entry and frees the records.
void Free_Formations(KTME_FormationTable& table);
// posinfo.bin and the 25 ".for" files from the "[ASSETS]" folder. A missing file leaves its cells cleared; a
// file too short for what it must hold is refused with a warning naming it, and its cells stay cleared.
void Load_Formations(KTME_FormationTable& table);
// The same from one folder (ending in a separator), for the start-up and for tests.
void Load_Formations_From(KTME_FormationTable& table, const char* folder);
// Decoders of the two files' bytes; false (nothing changed) when too short, or when a record's lines are not
// d-m-f counts of 0-10 making ten.
bool Read_Position_Table(KTME_FormationTable& table, const uint8_t* data, size_t size);
bool Read_Formation_Record(KTME_FormationRecord& record, const uint8_t* data, size_t size);

// The file index of the tactic's formation; 0 for an empty id, another type's id, or (with a warning) a
// formation beyond the formation table.
int32_t Formation_File_Index(cID tactic);
const KTME_FormationRecord* Formation_Record(const KTME_FormationTable& table, cID tactic);
int32_t Formation_Defenders(const KTME_FormationTable& table, cID tactic);
int32_t Formation_Midfielders(const KTME_FormationTable& table, cID tactic);
int32_t Formation_Forwards(const KTME_FormationTable& table, cID tactic);
// Slot 0: the coarse (5, 0); slots 1-10: the record's cell; mirrored on request. No cell for any other slot or
// a missing record.
KTME_GridCell Formation_Cell(int32_t slot, const KTME_FormationRecord* record, bool mirror);
// The target cell for a player of the formation cell with the ball at `ball`. The ball's cell is held inside
// the coarse grid (the ball stands on or past a line after goals and restarts); a formation cell that is none,
// fine or off the coarse grid has no target.
KTME_GridCell Position_Table_Lookup(const KTME_FormationTable& table, const ZVec3f& ball, const KTME_GridCell& formation,
                                    bool attacking, bool mirror);
