/** @file cKT_Match_Queries.h What the people ask of the match engines: the quick-result context and the shot records. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Fix;

// The match engines answer through the installed instance; until one is installed this base answers as a
// game that has played no match.
class cKT_Match_Queries {
public:
    cKT_Match_Queries() = default;
    virtual ~cKT_Match_Queries() = default;
    cKT_Match_Queries(const cKT_Match_Queries&) = delete;
    cKT_Match_Queries& operator=(const cKT_Match_Queries&) = delete;

    // The quick-result engine's performance value of the player on the side (1 home, 0 away); false when the
    // core holds no quick-result match context.
    virtual bool Get_Quick_Performance(cID player, int32_t home, float* value);
    // A packed shot record of the player library (bits 0-3 shots, 4-7 on target); false for an index the
    // library does not hold.
    virtual bool Get_Shot_Record(uint32_t index, uint32_t* record);
    // The fixture the live match engine holds; null when it holds none.
    virtual const cKT_Fix* Get_Live_Fixture();
};

// The installed instance (never null).
cKT_Match_Queries& KT_Match_Queries();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Match_Queries(cKT_Match_Queries* queries);
