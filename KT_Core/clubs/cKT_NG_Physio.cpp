/** @file cKT_NG_Physio.cpp A physio, hired by a club to treat its injured players: his save record. */
#include "cKT_NG_Physio.h"

cKT_NG_Physio::~cKT_NG_Physio() = default;

int32_t cKT_NG_Physio::Is_Staff() const { return 1; }

int32_t cKT_NG_Physio::Serialise_Out(uint8_t* record) {
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, record, SAVE_RECORD_SIZE);
}

int32_t cKT_NG_Physio::Serialise_In(const uint8_t* record) {
    return cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
}
