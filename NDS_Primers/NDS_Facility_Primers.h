/** @file NDS_Facility_Primers.h The facility context: a facility's level, state, work, costs, ratings and charts. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_NG_Facility;
class cNDS_Prime;
class cNDS_System;

// Registers every primer of the facility context (step 14 of the registration order).
void NDS_Register_Facility_Primers(cNDS_System& nds);

// The facility an ID names: through the type registry's facility resolver, else the current user's facility of
// the ID's kind (a plain facility ID names his training centre) when its own ID is that ID; null otherwise.
cKT_NG_Facility* NDS_Resolve_Facility(cID id);

// The list and chart fields, which fill the record's store or element.
int32_t NDS_Facility_Scaled_Ratings(cNDS_Prime* p);
int32_t NDS_Facility_Ratings(cNDS_Prime* p);
int32_t NDS_Facility_Next_Level(cNDS_Prime* p);
int32_t NDS_Facility_Chart(cNDS_Prime* p);
