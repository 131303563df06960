/** @file cKT_NG_BusMan.h A business manager, hired by a club to run its commercial side. */
#pragma once

#include <cstdint>

#include "cKT_Person.h"

class cKT_NG_BusMan : public cKT_Person {
public:
    // The save record: check word 3456, then the person part, whose first word is his ID.
    static constexpr int32_t SAVE_RECORD_SIZE = 68;
    static constexpr uint32_t CHECK_WORD = 3456;
    static constexpr int32_t PERSON_PART_OFFSET = 4;
    static constexpr int32_t ID_OFFSET = PERSON_PART_OFFSET;

    cKT_NG_BusMan() = default;
    ~cKT_NG_BusMan() override;

    int32_t Is_Staff() const override;

    int32_t Serialise_Out(uint8_t* record);
    // A record without the check word raises BPC_ERR_SS_BAD_SECTION and changes nothing.
    int32_t Serialise_In(const uint8_t* record);
};
