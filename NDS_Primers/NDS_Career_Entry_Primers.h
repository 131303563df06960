/** @file NDS_Career_Entry_Primers.h The career-entry context (one skill of a person's career history) and the statistics
 * row context (one row of a statistics table). */
#pragma once

#include <cstdint>

class cNDS_System;
struct cKT_CV_Entry;

// The experience band 1-8 of an entry: its points' share of the points for the next level, at most 1.
int32_t NDS_Career_Band(const cKT_CV_Entry& entry);

// Step 3 of the registration order: the career-entry fields.
void NDS_Register_Career_Entry_Primers(cNDS_System& nds);
// Step 17: the statistics-row fields.
void NDS_Register_Stat_Row_Primers(cNDS_System& nds);
