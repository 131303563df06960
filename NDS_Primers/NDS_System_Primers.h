/** @file NDS_System_Primers.h The system context's primers: date and season, options, toggles, flags, fixed views. */
#pragma once

#include <cstdint>
#include <string>

class cNDS_System;

// What the system fields keep themselves; not saved.
struct NDS_System_State {
    int32_t level = 0;            // field 500, 0-10, the UI's own
    int32_t volume_step[2] = {};  // fields 504 and 1242: the sound and music volumes in tenths
};
NDS_System_State& NDS_System_Fields();
void NDS_Reset_System_Fields();

// A text with its one number: a single "%d" or "%i" takes the value, "%%" becomes "%", any other conversion is
// kept as text. Data strings are never used as a printf format.
std::string NDS_Put_Number(const char* text, int32_t value);

// Context 19 (step 19 of the registration order).
void NDS_Register_Core_State_Primers(cNDS_System& nds);
// Context 19's fields 215 and 216, own entries of step 34.
void NDS_Register_Question_Flag_Primers(cNDS_System& nds);
