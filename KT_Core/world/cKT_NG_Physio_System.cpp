/** @file cKT_NG_Physio_System.cpp The physios clubs can hire: generated for a new game, saved in the PHYSIO block. */
#include "cKT_NG_Physio_System.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_NG_Staff_Lists.h"
#include "cSS_System.h"

namespace {
// Creates the physio collection either by generating new staff or by rebuilding it from a save
// block. Both paths create the empty collection first and leave the filling to the shared staff
// functions, which receive the type ID for the physios. Errors travel through the shared error
// state, and a Create error ends either path only when it is fatal.
constexpr const char* PHYSIO_SYSTEM_WHO = "cKT_NG_Physio_System";
}  // namespace

int32_t cKT_NG_Physio_System::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }

int32_t cKT_NG_Physio_System::Create_Physios() {
    if (Create(NAME) != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("PHYSIOS ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return KT_Generate_Staff(*this, GENERATED, KTCORE_TYPEID_Physio, "Physio");
}

int32_t cKT_NG_Physio_System::Save_Block() { return KT_Save_Staff_Records(*this, BLOCK_TAG); }

int32_t cKT_NG_Physio_System::Load_Block() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(BLOCK_TAG, cKT_NG_Physio::SAVE_RECORD_SIZE, ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    // The check comes before Clear, so an empty block leaves the present physios in place.
    if (count == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, PHYSIO_SYSTEM_WHO, __LINE__);
    Clear();
    if (Create(SAVE_NAME) != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("PHYSIO ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return KT_Load_Staff_Records(*this, count, KTCORE_TYPEID_Physio, "Physio");
}

int32_t cKT_NG_Physio_System::FS_Search_All(cFS_Form* form) { return KT_Staff_Search_All(*this, form); }
