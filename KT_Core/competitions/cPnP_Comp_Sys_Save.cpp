/** @file cPnP_Comp_Sys_Save.cpp The PNP_CS save block: each definition's season state, flags and names. */
#include <vector>

#include "BPC_Debug.h"
#include "KT_Block_Records.h"
#include "cBPC_Error.h"
#include "cPnP_Comp_Sys.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
// The countries whose plugged-in bit the block sets again.
constexpr int32_t COMP_SYS_SAVE_MAIN_COUNTRIES[] = {29, 34, 36, 76, 82, 45};
}  // namespace

bool cPnP_Comp_Sys::Has_Definitions_Of(cID country) const {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition != nullptr && definition->country == country) return true;
    }
    return false;
}

int32_t cPnP_Comp_Sys::Serialise_Out() {
    return KT_Write_Block_Records(*this, SAVE_TAG, cPnP_Competition::SAVE_RECORD_SIZE,
                                  [](const cPnP_Competition& definition, uint8_t* record) {
                                      definition.Serialise_Out(record);
                                  });
}

int32_t cPnP_Comp_Sys::Serialise_In() {
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(SAVE_TAG, cPnP_Competition::SAVE_RECORD_SIZE, GetCount(), records);
    if (count < 0) return BPC_Error().GetCurrent();
    // Records carry no index: only a block of exactly the loaded definitions lines up with them.
    if (count != GetCount()) {
        BPC_ErrorPrintf("PNP_CS: the save holds %d definitions, the game %d", count, GetCount());
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    // Every record is checked before any is applied, so a refused block changes no definition or country.
    int32_t at = 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition == nullptr) continue;
        if (!definition->Accepts_Record(records.data() +
                                        static_cast<size_t>(at++) * cPnP_Competition::SAVE_RECORD_SIZE)) {
            BPC_ErrorPrintf("cPnP_Competition:Bad Checksum on load [%s][%d]", definition->Get_Full_Name(), index);
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_SAVE);
        }
    }
    if (KT_Game_Core != nullptr) {
        for (int32_t index : COMP_SYS_SAVE_MAIN_COUNTRIES) {
            // A country no definition belongs to keeps what the COUNTRY block gave it: nothing here could mark
            // it again.
            cKT_Country* country = KT_Game_Core->countries.Get(index);
            if (country != nullptr && Has_Definitions_Of(country->id)) country->Set_Active(false);
        }
    }
    at = 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cPnP_Competition* definition = Get(index);
        if (definition == nullptr) continue;
        definition->Serialise_In(records.data() + static_cast<size_t>(at++) * cPnP_Competition::SAVE_RECORD_SIZE);
        if (static_cast<size_t>(index) < marks.size()) marks[static_cast<size_t>(index)] = definition->Is_Plugged_In();
    }
    return BPC_Error().GetCurrent();
}
