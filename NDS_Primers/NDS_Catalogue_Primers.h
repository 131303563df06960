/** @file NDS_Catalogue_Primers.h The facility-catalogue context: an entry's texts, figures, quality and pictures, the
 * entries the user's club may buy, and the order to build one. */
#pragma once

#include <cstdint>

class cNDS_System;
struct cKT_NG_Cat_Facility;

// The five values a chart of the entry shows: the pentagon's Q1-Q5, or the pie's amount and four averages by the
// entry's kind (1 or 2; other kinds set the amount only), each held to 0.001-1.0. Returns how many are set.
int32_t NDS_Catalogue_Chart_Values(const cKT_NG_Cat_Facility& entry, bool pie, float values[5]);

// Step 2 of the registration order: the catalogue fields.
void NDS_Register_NG_Facility_Primers(cNDS_System& nds);
