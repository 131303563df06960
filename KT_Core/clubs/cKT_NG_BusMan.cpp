/** @file cKT_NG_BusMan.cpp A business manager, hired by a club to run its commercial side: his save record. */
#include "cKT_NG_BusMan.h"

#include <algorithm>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"

cKT_NG_BusMan::~cKT_NG_BusMan() = default;

int32_t cKT_NG_BusMan::Is_Staff() const { return 1; }

int32_t cKT_NG_BusMan::Serialise_Out(uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cKT_NG_BusMan", __LINE__);
    std::fill(record, record + SAVE_RECORD_SIZE, uint8_t{0});
    BPC_PutU32(record, CHECK_WORD);
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

int32_t cKT_NG_BusMan::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cKT_NG_BusMan", __LINE__);
    if (BPC_GetU32(record) != CHECK_WORD)
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, "cKT_NG_BusMan", __LINE__);
    Reset();
    cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    // A person part refused leaves him reset, not half read.
    if (BPC_ISFATAL()) Reset();
    return BPC_Error().GetCurrent();
}
