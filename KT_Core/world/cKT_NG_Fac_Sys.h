/** @file cKT_NG_Fac_Sys.h The facility catalogue: every facility a club can build. */
#pragma once

#include <cstdint>

#include "cKT_NG_Cat_Facility.h"
#include "cKT_Collection.h"

class cKT_NG_Fac_Sys;

// The entry's first reference word, (1 << 16) | its 13-bit value; 0 without an entry.
uint32_t Record_Get_ID16(const cKT_NG_Cat_Facility* entry);
// The core's facility catalogue; set by its constructor, cleared by its destructor.
extern cKT_NG_Fac_Sys* KT_Fac_Sys;

class cKT_NG_Fac_Sys : public cKT_Collection<cKT_NG_Cat_Facility> {
public:
    static constexpr const char* NAME = "Facility_Sys";
    static constexpr int32_t ITEM_COUNT = 60000;

    cKT_NG_Fac_Sys();
    int32_t Create();

    // The entry's second reference word, (2 << 16) | its 13-bit value; 0 without an entry.
    static uint32_t Get_Reference_B(const cKT_NG_Cat_Facility* entry);
    ~cKT_NG_Fac_Sys() override;
};
