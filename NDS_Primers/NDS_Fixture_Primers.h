/** @file NDS_Fixture_Primers.h The fixture context's primers: result, events, line-ups and match statistics. */
#pragma once

class cNDS_System;

// Registers every primer of the fixture context (step 16 of the registration order).
void NDS_Register_Fixture_Primers(cNDS_System& nds);
// The statistics half of it (NDS_Fixture_Stat_Primers.cpp).
void NDS_Register_Fixture_Stat_Primers(cNDS_System& nds);

// The fixture context's number.
constexpr int NDS_FIXTURE_CONTEXT = 6;
