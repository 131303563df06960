/** @file NDS_Staff_Hire_Primers.h The system context's staff-hiring fields: the kind of staff the user is hiring and
 * the candidates of that kind. */
#pragma once

#include <cstdint>

class cNDS_System;

// Fields 1059 (the kind's name) and 1060 (its candidates), registered with the rest of context 19.
void NDS_Register_Staff_Hire_Primers(cNDS_System& nds);

// The kind of staff the user is hiring (a Scout, Coach or Physio type index; 0 for none): the home screen names the
// post it found empty, and field 1061's appointment clears it.
void NDS_Choose_Staff_Type(uint16_t type);
