/** @file cKT_NG_Fac_Sys.cpp The facility catalogue: every facility a club can build. */
#include "cKT_NG_Fac_Sys.h"

// Sets up a fixed-size collection of facility entries, publishes the newest instance through
// KT_Fac_Sys and reads reference words from entries.
cKT_NG_Fac_Sys* KT_Fac_Sys = nullptr;

cKT_NG_Fac_Sys::cKT_NG_Fac_Sys() { KT_Fac_Sys = this; }

cKT_NG_Fac_Sys::~cKT_NG_Fac_Sys() {
    // Only the instance still published clears the pointer, so destroying an older one leaves a
    // newer one reachable.
    if (KT_Fac_Sys == this) KT_Fac_Sys = nullptr;
}

int32_t cKT_NG_Fac_Sys::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

uint32_t cKT_NG_Fac_Sys::Get_Reference_B(const cKT_NG_Cat_Facility* entry) {
    return entry != nullptr ? entry->reference_b : 0;
}

uint32_t Record_Get_ID16(const cKT_NG_Cat_Facility* entry) { return entry != nullptr ? entry->reference_a : 0; }
