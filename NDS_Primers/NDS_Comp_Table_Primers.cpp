/** @file NDS_Comp_Table_Primers.cpp The competition's table lists and the cells of a table row (context 23). */
#include <cstdint>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_PnP_Lookups.h"
#include "NDS_Club_Common.h"
#include "NDS_Country_Primers.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Player_Common.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// Copies a competition's sorted table into a record's store and then draws single cells from that
// copy. The list primers of context 5 find the running competition and call NDS_Comp_Table_Copy,
// which also notes the definition the table belongs to. The cell primers of context 23 read the
// stored rows by selection index, so a list has to fill the store before its cells have anything
// to show. The position cell goes back to the noted definition for its promotion and relegation
// colours.
constexpr int32_t NDS_TABLE_COMP_CONTEXT = 5;
constexpr int32_t NDS_TABLE_ROW_CONTEXT = 23;
// Passed as the bottom count for field 1162; the full table passes 0, which means no cut.
constexpr int32_t NDS_TABLE_BOTTOM_ROWS = 3;

// The definition a store's table names, when the game still holds it: the pointer is only compared, never read,
// until a definition of the game is found at it.
const cPnP_Competition* NDS_Table_Definition(const cNDS_Comp_Table& table) {
    const void* owner = table.Get_Competition();
    if (owner == nullptr || KT_Game_Core == nullptr) return nullptr;
    const cPnP_Comp_Sys& definitions = KT_Game_Core->pnp_comp_sys;
    // Walks the game's own definitions from index 1 and returns the pointer found there, so an
    // address that no longer belongs to one gives null.
    for (int32_t index = 1; index <= definitions.GetHighest(); ++index)
        if (definitions.Get(index) == owner) return definitions.Get(index);
    return nullptr;
}

// The table's entries in line order.
std::vector<const cKT_Comp_Table_Entry*> NDS_Table_Entries(const cKT_Comp_Table& table) {
    std::vector<const cKT_Comp_Table_Entry*> entries;
    // Lines count from 1 and may be empty; the empty ones are skipped, so an entry's place in the
    // result can be lower than its line.
    for (int32_t line = 1; line <= table.GetHighest(); ++line)
        if (const cKT_Comp_Table_Entry* entry = table.Item_At(line)) entries.push_back(entry);
    return entries;
}

// Copies by value, so a row stays valid after the sorted table it came from is gone. The club is
// kept as an ID and looked up again when its name is drawn.
cNDS_Table_Row NDS_Table_Row_Of(const cKT_Comp_Table_Entry& entry) {
    cNDS_Table_Row row;
    row.club = entry.Get_Club_ID();
    row.points = static_cast<int32_t>(entry.Get_Points());
    row.won = static_cast<int32_t>(entry.Get_Won());
    row.drawn = static_cast<int32_t>(entry.Get_Drawn());
    row.lost = static_cast<int32_t>(entry.Get_Lost());
    row.goals_for = static_cast<int32_t>(entry.Get_Goals_For());
    row.goals_against = static_cast<int32_t>(entry.Get_Goals_Against());
    return row;
}

// The record's table store, emptied; null without a store or when none can be made.
cNDS_Comp_Table* NDS_Table_Store(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::COMP_TABLE) == 0) return nullptr;
    cNDS_Comp_Table* table = p->store->Get_Comp_Table();
    // Clearing here means a store that is used again does not keep rows from an earlier fill.
    if (table != nullptr) table->Clear();
    return table;
}

// The running competition whose table a list of context 5 shows: a PDQCompetition ID's own, else the
// definition's.
cKT_Competition* NDS_Table_Running(const cNDS_Prime* p, const cPnP_Competition** definition) {
    // A running competition as source takes priority, so one stage of a cup can show its own
    // table. The definition is handed back as well, since the store needs it for the colours.
    if (cKT_Competition* running = NDS_Competition_Running_Of(p->source_id)) {
        *definition = NDS_Club_Definition(running->Get_PnP_ID());
        return running;
    }
    *definition = NDS_Competition_Of(p->source_id);
    return NDS_Club_Running(*definition);
}

template <bool BOTTOM>
int32_t NDS_Table_List(cNDS_Prime* p) {
    const cPnP_Competition* definition = nullptr;
    cKT_Competition* running = NDS_Table_Running(p, &definition);
    if (running == nullptr) return 0;
    return NDS_Comp_Table_Copy(p, running->Get_Active_Table(), definition, BOTTOM ? NDS_TABLE_BOTTOM_ROWS : 0);
}

// --- A row's cells.
enum class NDS_Table_Cell { POINTS, GOAL_DIFFERENCE, AGAINST, FOR, DRAWN, LOST, WON, PLAYED, POSITION, NAME };

// The store's table and the cell's row; 1 with nothing for an empty table, 0 when there is no row to show.
int32_t NDS_Table_Find_Row(const cNDS_Prime* p, cNDS_Comp_Table** table, const cNDS_Table_Row** row) {
    *table = p->store != nullptr ? p->store->Get_Comp_Table() : nullptr;
    if (*table == nullptr) return 0;
    // An empty table answers 1 with row still null. The caller has to test the row and not the
    // return value before reading a cell.
    if ((*table)->Get_Count() == 0) return 1;
    // Row comes from the element's data: checked before any row is read.
    if (p->selection_index < 0 || p->selection_index >= (*table)->Get_Count()) return 0;
    *row = (*table)->Get_Row(p->selection_index + 1);
    return *row != nullptr ? 1 : 0;
}

// Gives the 1-based place of the club among the stored rows, or 0 if it is not there. The rows
// were stored in sorted order, so the place is the league position.
int32_t NDS_Table_Position(const cNDS_Comp_Table& table, cID club) {
    for (int32_t n = 1; n <= table.Get_Count(); ++n)
        if (table.Get_Row(n)->club == club) return n;
    return 0;
}

void NDS_Table_Position_Colour(cNDS_Prime* p, const cNDS_Comp_Table& table, int32_t position) {
    const cPnP_Competition* definition = NDS_Table_Definition(table);
    if (definition == nullptr) return;
    // Both counts are packed in flags_a as neighbouring five-bit numbers, each from 0 to 31.
    const int32_t promotion = static_cast<int32_t>(BPC_Bits(definition->flags_a, 20, 5));
    const int32_t relegation = static_cast<int32_t>(BPC_Bits(definition->flags_a, 25, 5));
    const cKT_Competition* running = NDS_Club_Running(definition);
    const int32_t clubs = running != nullptr ? static_cast<int32_t>(running->Get_Team_Amount()) : 0;
    // With 20 clubs, 2 promoted and 3 relegated, positions 1 and 2 turn green and 18 to 20 red,
    // since 18 > 20 - 3. Other positions keep their colour. Promotion is tested first and wins if
    // the ranges overlap, and without a running competition there is no team count and so no red.
    if (position <= promotion) {
        NDS_Set_Colour(p, 0, 255, 0);
    } else if (relegation > 0 && clubs > 0 && position > clubs - relegation) {
        NDS_Set_Colour(p, 255, 0, 0);
    }
}

template <NDS_Table_Cell CELL>
int32_t NDS_Table_Cell_Primer(cNDS_Prime* p) {
    // Set before the row is looked up, so a name cell without a row still gets the blank icon.
    if (CELL == NDS_Table_Cell::NAME) NDS_Set_Blank_Icon(p);
    cNDS_Comp_Table* table = nullptr;
    const cNDS_Table_Row* row = nullptr;
    const int32_t found = NDS_Table_Find_Row(p, &table, &row);
    // Passes on the answer of NDS_Table_Find_Row: 1 for an empty table, 0 for a missing table or a
    // row out of range.
    if (row == nullptr) return found;
    if (CELL == NDS_Table_Cell::NAME) {
        const cKT_Club* club = NDS_Resolve_Club_ID(row->club);
        if (club == nullptr) return 0;
        NDS_Fixture_Show_Club(p, *club);
        return 1;
    }
    int32_t value = 0;
    switch (CELL) {
        case NDS_Table_Cell::POINTS: value = row->points; break;
        case NDS_Table_Cell::GOAL_DIFFERENCE: value = row->goals_for - row->goals_against; break;
        case NDS_Table_Cell::AGAINST: value = row->goals_against; break;
        case NDS_Table_Cell::FOR: value = row->goals_for; break;
        case NDS_Table_Cell::DRAWN: value = row->drawn; break;
        case NDS_Table_Cell::LOST: value = row->lost; break;
        case NDS_Table_Cell::WON: value = row->won; break;
        // Games played are not stored in the row but added up: 10 won, 5 lost and 3 drawn give 18.
        case NDS_Table_Cell::PLAYED: value = row->won + row->lost + row->drawn; break;
        case NDS_Table_Cell::POSITION: value = NDS_Table_Position(*table, row->club); break;
        case NDS_Table_Cell::NAME: break;
    }
    NDS_Fixture_Number(p, value);
    p->linked_id = row->club;
    if (CELL == NDS_Table_Cell::POSITION) NDS_Table_Position_Colour(p, *table, value);
    return 1;
}

// Holds the context as well as the field because this one table registers primers for two
// contexts.
struct NDS_Table_Entry {
    int32_t context, field;
    NDS_PrimerFunction primer;
};
constexpr NDS_Table_Entry kNDS_Table_Entries[] = {
    {NDS_TABLE_COMP_CONTEXT, 258, NDS_Table_List<false>},
    {NDS_TABLE_COMP_CONTEXT, 1162, NDS_Table_List<true>},
    {NDS_TABLE_ROW_CONTEXT, 257, NDS_Table_Cell_Primer<NDS_Table_Cell::POINTS>},
    {NDS_TABLE_ROW_CONTEXT, 256, NDS_Table_Cell_Primer<NDS_Table_Cell::GOAL_DIFFERENCE>},
    {NDS_TABLE_ROW_CONTEXT, 255, NDS_Table_Cell_Primer<NDS_Table_Cell::AGAINST>},
    {NDS_TABLE_ROW_CONTEXT, 254, NDS_Table_Cell_Primer<NDS_Table_Cell::FOR>},
    {NDS_TABLE_ROW_CONTEXT, 253, NDS_Table_Cell_Primer<NDS_Table_Cell::DRAWN>},
    {NDS_TABLE_ROW_CONTEXT, 252, NDS_Table_Cell_Primer<NDS_Table_Cell::LOST>},
    {NDS_TABLE_ROW_CONTEXT, 251, NDS_Table_Cell_Primer<NDS_Table_Cell::WON>},
    {NDS_TABLE_ROW_CONTEXT, 250, NDS_Table_Cell_Primer<NDS_Table_Cell::PLAYED>},
    {NDS_TABLE_ROW_CONTEXT, 248, NDS_Table_Cell_Primer<NDS_Table_Cell::POSITION>},
    {NDS_TABLE_ROW_CONTEXT, 249, NDS_Table_Cell_Primer<NDS_Table_Cell::NAME>},
};

}  // namespace

void NDS_Register_Comp_Table_Primers(cNDS_System& nds) {
    for (const NDS_Table_Entry& e : kNDS_Table_Entries) nds.Register_Primer(e.context, e.field, e.primer);
}

// Sorts a copy, so the competition's own table keeps its order. The entry pointers refer to that
// local copy and are turned into rows before it goes out of scope. Answers 0 only when the record
// has no table store.
int32_t NDS_Comp_Table_Copy(cNDS_Prime* p, const cKT_Comp_Table& source, const cPnP_Competition* definition,
                            int32_t bottom) {
    cNDS_Comp_Table* out = NDS_Table_Store(p);
    if (out == nullptr) return 0;
    cKT_Comp_Table sorted;
    sorted.Copy_And_Sort(source, cKT_Comp_Table::SORT_LEAGUE);
    const std::vector<const cKT_Comp_Table_Entry*> entries = NDS_Table_Entries(sorted);
    const int32_t count = static_cast<int32_t>(entries.size());
    // The first entry to keep: 20 entries with bottom 3 give 17, which leaves the last three. A
    // table no longer than bottom is kept whole.
    const int32_t first = bottom > 0 && count > bottom ? count - bottom : 0;
    out->Rows().Resize(count - first);
    for (int32_t i = first; i < count; ++i) out->Rows().Add(NDS_Table_Row_Of(*entries[static_cast<size_t>(i)]));
    // Stores the pointer that NDS_Table_Definition later checks against the game's definitions
    // before the colours use it.
    out->Set_Competition(definition);
    return 1;
}
