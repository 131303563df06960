/** @file NDS_Person_Primers.h The person context: any person's names, age, nationality, club and job, experience,
 * salary, morale, traits and characteristics, and a club's chairman through his club. */
#pragma once

#include <cstdint>

class cKT_Person;
class cNDS_System;

// Percent of the way through experience band `band` (1-8) at `x` = experience points / 1,000,000: band 8 and above
// 100, band 0 and below 0.
int32_t NDS_Person_Band_Progress(int32_t band, float x);

// The staff search's rules for the people list (field 15), one answer for a person of any of the three staff
// collections; null lets every staff member in. The search forms set it.
extern bool (*NDS_Staff_Search_Filter)(const cKT_Person& person);

// Registers the person context's primers (step 33 of the registration order), his record's rows among them.
void NDS_Register_Person_Primers(cNDS_System& nds);
void NDS_Register_Person_Record_Primers(cNDS_System& nds);
