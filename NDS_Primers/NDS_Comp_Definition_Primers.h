/** @file NDS_Comp_Definition_Primers.h The competition-definition context (dates, rule values, transfer windows, the
 * week selector, its clubs and a week's fixtures) and the cup-structure context (months, stages, a stage's
 * fixtures). */
#pragma once

#include <cstdint>
#include <vector>

#include "cID.h"

class cNDS_System;
class cPnP_Competition;

// The season's whole weeks, 0 for an unset or inverted season or a running competition without its fixtures.
int32_t NDS_Comp_Def_Weeks(const cPnP_Competition& definition);
// A cup's stages in display order, at most 18.
std::vector<cID> NDS_Comp_Def_Stage_Order(const cPnP_Competition& definition);
// The format code of stage k (1-based) of a cup with n stages: 0 without stages, k + 4 up to n - 3, else k - n + 16.
uint32_t NDS_Comp_Def_Stage_Format(int32_t k, int32_t n);

// Step 7: the competition-definition fields. Step 8: the cup-structure fields.
void NDS_Register_Comp_Definition_Primers(cNDS_System& nds);
void NDS_Register_Cup_Structure_Primers(cNDS_System& nds);
