/** @file cKT_NG_Scout.h A scout, hired by a club to watch players. */
#pragma once

#include <cstdint>

#include "cKT_Person.h"

class cKT_NG_Scout : public cKT_Person {
public:
    // The save record: the scouting work (its player list and task records) first, then the person part and
    // the scout's ID again at bytes 1424-1427, where the block finds his line.
    static constexpr int32_t SAVE_RECORD_SIZE = 1480;
    static constexpr int32_t PERSON_PART_OFFSET = 1360;
    static constexpr int32_t ID_OFFSET = 1424;

    cKT_NG_Scout() = default;
    ~cKT_NG_Scout() override;

    int32_t Is_Staff() const override;

    int32_t Serialise_Out(uint8_t* record);
    // A record whose two ID words differ raises BPC_ERR_SS_CORRUPT_LOAD and changes nothing.
    int32_t Serialise_In(const uint8_t* record);
};
