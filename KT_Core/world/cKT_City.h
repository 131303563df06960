/** @file cKT_City.h A city of the world, home of clubs and stadiums. */
#pragma once

#include <cstdint>

#include "cESYS_Base.h"
#include "cID.h"

class cKT_City : public cESYS_Base {
public:
    static constexpr int32_t MAX_INDEX = 1023;

    cKT_City() = default;
    ~cKT_City() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    // The city's name from the city name table; "Not Defined" without one.
    const char* Get_Name() const;

    cID id;
    uint16_t value16 = 0;  // bytes 4-5 of the file's record
    uint32_t value24 = 0;  // the record's first word above its country byte
    cID country;
    uint8_t flag_a = 0;
    uint8_t flag_b = 0;
};
