/** @file cKT_NG_Scout.cpp A scout, hired by a club to watch players: his save record. */
#include "cKT_NG_Scout.h"

#include "BPC_Bytes.h"
#include "cBPC_Error.h"

cKT_NG_Scout::~cKT_NG_Scout() = default;

int32_t cKT_NG_Scout::Is_Staff() const { return 1; }

int32_t cKT_NG_Scout::Serialise_Out(uint8_t* record) {
    BPC_PutU32(record + ID_OFFSET, id.GetValue());
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

int32_t cKT_NG_Scout::Serialise_In(const uint8_t* record) {
    if (BPC_GetU32(record + ID_OFFSET) != BPC_GetU32(record + PERSON_PART_OFFSET))
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "cKT_NG_Scout", __LINE__);
    return cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
}
