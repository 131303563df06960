/** @file NDS_System_Primers.h The system context's primers: date and season, options, toggles, flags, fixed views. */
#pragma once

#include <cstdint>
#include <string>

class cNDS_System;
class cUI_Base;

// What the system fields keep themselves; not saved.
struct NDS_System_State {
    int32_t level = 0;            // field 500, 0-10, the UI's own
    int32_t volume_step[2] = {};  // fields 504 and 1242: the sound and music volumes in tenths
    uint16_t staff_type = 0;      // the kind of staff the user is hiring; field 1061 clears it
    int32_t widget_slot = 0;      // the placed widget's slot (0-3) field 1194 fills; field 1195 chooses it
};
NDS_System_State& NDS_System_Fields();
void NDS_Reset_System_Fields();

// A text with its one number: a single "%d" or "%i" takes the value, "%%" becomes "%", any other conversion is
// kept as text. Data strings are never used as a printf format.
std::string NDS_Put_Number(const char* text, int32_t value);

// Run after field 1061 appoints a staff member, so the home screen may ask about the next missing post again. The
// program sets it to the front end's handler; null runs nothing.
extern void (*NDS_Staff_Appointed_Hook)();

// Context 19 (step 19 of the registration order); its widget and linked-element rows are registered with it.
void NDS_Register_Core_State_Primers(cNDS_System& nds);
void NDS_Register_System_View_Primers(cNDS_System& nds);

// Context 19's fields 215 and 216, own entries of step 34.
void NDS_Register_Question_Flag_Primers(cNDS_System& nds);
