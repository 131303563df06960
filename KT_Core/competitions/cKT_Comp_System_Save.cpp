/** @file cKT_Comp_System_Save.cpp The COMP_SYS save block: each competition's state, dates and tables, matched by order. */
#include <vector>

#include "BPC_Debug.h"
#include "KT_Block_Records.h"
#include "cBPC_Error.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"

// Records are written without an index, so the order of the nodes is all that links a record to
// its competition on loading.
int32_t cKT_Comp_System::Serialise_Out() {
    return KT_Write_Block_Records(*this, SAVE_TAG, cKT_Competition::RECORD_SIZE,
                                  [](const cKT_Comp_Base& node, uint8_t* record) {
                                      // A node of another kind writes nothing into its record, but
                                      // Serialise_In still steps over one record for it.
                                      if (node.Is_Competition_Node()) {
                                          static_cast<const cKT_Competition&>(node).Serialise_Out(record);
                                      }
                                  });
}

int32_t cKT_Comp_System::Serialise_In() {
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(SAVE_TAG, cKT_Competition::RECORD_SIZE, GetCount(), records);
    // A negative count means the read failed; the error already set is handed on.
    if (count < 0) return BPC_Error().GetCurrent();
    // Records carry no index: only a block of exactly the loaded competitions lines up with them.
    if (count != GetCount()) {
        BPC_ErrorPrintf("COMP_SYS: the save holds %d competitions, the game %d", count, GetCount());
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    // Counts the nodes met, not their indices. With nodes at 1, 2 and 4, node 4 reads the third
    // record, at twice RECORD_SIZE.
    size_t at = 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cKT_Comp_Base* node = Item_At(index);
        if (node == nullptr) continue;
        const uint8_t* record = records.data() + at * static_cast<size_t>(cKT_Competition::RECORD_SIZE);
        // Moves on before the type is checked, so a node that is not a competition still uses up
        // its record.
        ++at;
        if (node->Is_Competition_Node()) static_cast<cKT_Competition*>(node)->Serialise_In(record);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

namespace {
// The cast gives null both for an id that resolves to nothing and for an entity that is not a
// club.
bool Is_Known_Club(cID club) { return dynamic_cast<const cKT_Club*>(ESYS_ResolveEntity(club)) != nullptr; }

// Checks the first-year list as well as the lines, since Fill_From_First_Year_Clubs later turns
// that list into lines.
bool Names_Only_Known_Clubs(const cKT_Comp_Table& table) {
    for (int32_t line = 1; line <= table.GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = table.Item_At(line);
        if (entry != nullptr && !Is_Known_Club(entry->Get_Club_ID())) return false;
    }
    if (const std::vector<cID>* first_year = table.Get_First_Year_Clubs()) {
        for (const cID club : *first_year) {
            if (!Is_Known_Club(club)) return false;
        }
    }
    return true;
}
}  // namespace

// Resolves ids against the entities in the game, so the clubs must be there before it is called.
int32_t cKT_Comp_System::Refuse_Unknown_Clubs() {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_Competition* competition = Get_Competition(index);
        if (competition == nullptr) continue;
        if (Names_Only_Known_Clubs(competition->Get_Table()) &&
            Names_Only_Known_Clubs(competition->Get_Last_Year_Table()))
            continue;
        BPC_WarningPrintf("COMP_SYS competition %d refused: a table names a club that is not in the game", index);
        // One unknown club empties both tables of every competition, so no part of the refused
        // tables stays in use beside the rest.
        for (int32_t other = 1; other <= GetHighest(); ++other) {
            if (cKT_Competition* emptied = Get_Competition(other)) {
                emptied->Get_Table().Empty();
                emptied->Get_Last_Year_Table().Empty();
            }
        }
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    return BPC_Error().GetCurrent();
}
