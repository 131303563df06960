/** @file KTME_Formations.cpp Formation records and the position table: loading, formation lookups and targets. */
#include "KTME_Formations.h"

#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KTME_Pitch.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"

// Decodes the position table and the formation records from their files, and answers from them how
// a formation lines up and which cell a player should make for. Loading fills one
// KTME_FormationTable, which the lookups read without changing it. A tactic id becomes a file
// index, the index picks a record, the record gives a slot's formation cell, and that cell with
// the ball's position picks the target. The order of these names is also the order of the records,
// so FILE_OF_FORMATION must change with it: formation 1 maps to index 14, 442n.
const char* const KTME_FORMATION_FILES[KTME_FormationTable::FORMATIONS] = {
    "352a", "352d", "352n", "352s", "424a", "424d", "424n", "433a", "433d", "433n", "442a", "442c", "442d",
    "442i", "442n", "451a", "451d", "451n", "532a", "532d", "532n", "532s", "541a", "541d", "541n",
};

namespace {

// File index by formation number 1-25 (index 0 unused).
constexpr int32_t FILE_OF_FORMATION[KTME_FormationTable::FORMATIONS + 1] = {
    0, 14, 12, 10, 13, 11, 9, 8, 7, 2, 3, 1, 0, 20, 21, 19, 18, 24, 23, 22, 6, 5, 4, 17, 16, 15,
};

// The reads follow the six stored bytes in order and must not be swapped. A stored 0xFFFF becomes
// -1 through the signed cast, so a file can hold the no-cell.
KTME_GridCell Read_Cell(cBPC_Reader& r) {
    KTME_GridCell cell;
    cell.x = static_cast<int16_t>(r.U16("cell column"));
    cell.y = static_cast<int16_t>(r.U16("cell row"));
    cell.fine = r.U8("cell fine flag");
    cell.spare = r.U8("cell spare");
    return cell;
}

// Backslashes become slashes, then doubled slashes single ones.
std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at)) path.erase(at, 1);
    return path;
}

// The coarse cell of a ball position held inside the grid.
int16_t Ball_Line(float v, int32_t last) {
    const int32_t line = KTME_Whole(v) / 1000;
    return static_cast<int16_t>(line < 0 ? 0 : line > last ? last : line);
}

// The record as the file holds it; false only when the file is too short.
bool Read_Record_Fields(KTME_FormationRecord& read, const uint8_t* data, size_t size) {
    if (data == nullptr || size < KTME_FormationTable::FORMATION_FILE_SIZE) return false;
    cBPC_Reader r(data, size);
    r.Skip("header", KTME_FormationTable::HEADER_SIZE);
    // The record's 104 bytes are these 32, three 4-byte counts and ten 6-byte cells, so the size
    // test above covers each read.
    r.Skip("unread", 32);
    read.defenders = r.I32("defenders");
    read.midfielders = r.I32("midfielders");
    read.forwards = r.I32("forwards");
    for (KTME_GridCell& cell : read.cells) cell = Read_Cell(r);
    return !r.Failed();
}

// A shape shares the ten outfield slots between the lines; the line tests add the counts up.
bool Lines_Make_Ten(const KTME_FormationRecord& read) {
    // The range test comes first because 12, -2 and 0 also add up to ten, and it keeps the sum
    // from overflowing.
    const auto in_range = [](int32_t n) { return n >= 0 && n <= 10; };
    return in_range(read.defenders) && in_range(read.midfielders) && in_range(read.forwards) &&
           read.defenders + read.midfielders + read.forwards == 10;
}

}  // namespace

void Free_Formations(KTME_FormationTable& table) {
    for (auto& column : table.positions)
        for (auto& row : column)
            for (auto& side : row)
                for (auto& ball_column : side)
                    for (KTME_GridCell& cell : ball_column) Reset_Cell(cell);
    // Pointers handed out by Formation_Record die here; with no records that lookup returns null
    // and the line counts read 0.
    table.records.reset();
    table.count = 0;
}

bool Read_Position_Table(KTME_FormationTable& table, const uint8_t* data, size_t size) {
    // Tested before the first write, so a short file leaves the table as it was. The loops below
    // run in file order, ball row fastest, and need 16 + 187 * 2244 = 419644 bytes with the
    // header.
    if (data == nullptr || size < KTME_FormationTable::POSITIONS_FILE_SIZE) return false;
    cBPC_Reader r(data, size);
    r.Skip("header", KTME_FormationTable::HEADER_SIZE);
    for (auto& column : table.positions)
        for (auto& row : column)
            for (auto& side : row)
                for (auto& ball_column : side)
                    for (KTME_GridCell& cell : ball_column) cell = Read_Cell(r);
    return r.IsOK();
}

bool Read_Formation_Record(KTME_FormationRecord& record, const uint8_t* data, size_t size) {
    KTME_FormationRecord read;
    if (!Read_Record_Fields(read, data, size) || !Lines_Make_Ten(read)) return false;
    record = read;
    return true;
}

void Load_Formations_From(KTME_FormationTable& table, const char* folder) {
    const std::string base = folder ? folder : "";
    std::vector<uint8_t> bytes;

    const std::string positions = Slashed(base + "posinfo.bin");
    if (BPC_LoadFileBytes(positions.c_str(), bytes) && !Read_Position_Table(table, bytes.data(), bytes.size())) {
        BPC_WarningPrintf("Load_Formations - %s refused: %d bytes, needs %d", positions.c_str(),
                          static_cast<int32_t>(bytes.size()), static_cast<int32_t>(KTME_FormationTable::POSITIONS_FILE_SIZE));
    }

    table.count = KTME_FormationTable::FORMATIONS;
    // Fresh records hold zero counts and no-cells, so a file that is missing or refused still
    // keeps its index and shifts no other record.
    table.records = std::make_unique<KTME_FormationRecord[]>(KTME_FormationTable::FORMATIONS);
    for (int32_t i = 0; i < KTME_FormationTable::FORMATIONS; ++i) {
        const std::string path = Slashed(base + KTME_FORMATION_FILES[i] + ".for");
        bytes.clear();
        if (!BPC_LoadFileBytes(path.c_str(), bytes)) continue;
        KTME_FormationRecord read;
        // The two tests run apart here, unlike in Read_Formation_Record, so that the warning can
        // tell a short file from bad line counts.
        if (!Read_Record_Fields(read, bytes.data(), bytes.size())) {
            BPC_WarningPrintf("Load_Formations - %s refused: %d bytes, needs %d", path.c_str(),
                              static_cast<int32_t>(bytes.size()), static_cast<int32_t>(KTME_FormationTable::FORMATION_FILE_SIZE));
        } else if (!Lines_Make_Ten(read)) {
            BPC_WarningPrintf("Load_Formations - %s refused: lines %d-%d-%d do not make ten", path.c_str(),
                              read.defenders, read.midfielders, read.forwards);
        } else {
            table.records[i] = read;
        }
    }
}

void Load_Formations(KTME_FormationTable& table) {
    const char* folder = BPC_Paths().GetPath("<ASSETS>", "[ASSETS]");
    Load_Formations_From(table, folder);
}

int32_t Formation_File_Index(cID tactic) {
    // Index 0 is also the real file of formation 12, so the result alone doesn't show that this
    // fallback was taken.
    if (tactic.GetItemIndex() == 0 || tactic.GetTypeIndex() != KTCORE_TYPEID_Tactic) return 0;
    const int32_t formation = tactic.GetItemIndex();
    if (formation > KTME_FormationTable::FORMATIONS) {
        BPC_WarningPrintf("Formation_File_Index - tactic %d is outside the tactic collection", formation);
        return 0;
    }
    return FILE_OF_FORMATION[formation];
}

const KTME_FormationRecord* Formation_Record(const KTME_FormationTable& table, cID tactic) {
    const int32_t index = Formation_File_Index(tactic);
    if (!table.records || index >= table.count) return nullptr;
    return &table.records[index];
}

int32_t Formation_Defenders(const KTME_FormationTable& table, cID tactic) {
    const KTME_FormationRecord* record = Formation_Record(table, tactic);
    return record ? record->defenders : 0;
}

int32_t Formation_Midfielders(const KTME_FormationTable& table, cID tactic) {
    const KTME_FormationRecord* record = Formation_Record(table, tactic);
    return record ? record->midfielders : 0;
}

int32_t Formation_Forwards(const KTME_FormationTable& table, cID tactic) {
    const KTME_FormationRecord* record = Formation_Record(table, tactic);
    return record ? record->forwards : 0;
}

KTME_GridCell Formation_Cell(int32_t slot, const KTME_FormationRecord* record, bool mirror) {
    KTME_GridCell cell;
    if (slot == 0) {
        cell.x = 5;
        cell.y = 0;
    } else if (record != nullptr && slot >= 1 && slot <= KTME_FormationRecord::CELLS) {
        cell = record->cells[slot - 1];
    } else {
        return cell;
    }
    if (mirror) Mirror_Cell(cell);
    return cell;
}

KTME_GridCell Position_Table_Lookup(const KTME_FormationTable& table, const ZVec3f& ball, const KTME_GridCell& formation,
                                    bool attacking, bool mirror) {
    // This test keeps the formation indices inside the table; a valid fine cell could reach column
    // 32.
    if (formation.fine != 0 || !Is_Valid_Cell(formation)) return KTME_NO_CELL;
    KTME_GridCell ball_cell;
    ball_cell.x = Ball_Line(ball.x, KTME_GridCell::COARSE_LAST_COLUMN);
    ball_cell.y = Ball_Line(ball.z, KTME_GridCell::COARSE_LAST_ROW);
    // The table is stored in one orientation, so for a mirrored side the ball is turned into it
    // and the target turned back, while the formation cell must come in unmirrored. Ball cell (2,
    // 4) is looked up as (8, 12), and a target (7, 10) comes back as (3, 6).
    if (mirror) Mirror_Cell(ball_cell);
    KTME_GridCell target = table.positions[formation.x][formation.y][attacking ? 1 : 0][ball_cell.x][ball_cell.y];
    if (mirror) Mirror_Cell(target);
    return target;
}
