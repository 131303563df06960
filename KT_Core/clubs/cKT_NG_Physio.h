/** @file cKT_NG_Physio.h A physio, hired by a club to treat its injured players. */
#pragma once

#include <cstdint>

#include "cKT_Person.h"

class cKT_NG_Physio : public cKT_Person {
public:
    // The save record: the treatment work (task slots and history slots) first, then the person part, whose
    // first word is the physio's ID.
    static constexpr int32_t SAVE_RECORD_SIZE = 5744;
    static constexpr int32_t PERSON_PART_OFFSET = 4216;
    static constexpr int32_t ID_OFFSET = PERSON_PART_OFFSET;

    cKT_NG_Physio() = default;
    ~cKT_NG_Physio() override;

    int32_t Is_Staff() const override;

    int32_t Serialise_Out(uint8_t* record);
    int32_t Serialise_In(const uint8_t* record);
};
