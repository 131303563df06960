/** @file NDS_Coaching_Primers.h The coach's training fields and the commercial manager's fields. */
#pragma once

#include <cstdint>

class cNDS_Prime;
class cNDS_System;

// Step 28: the coach (context 8). Step 30: the commercial manager (context 10).
void NDS_Register_Coaching_Primers(cNDS_System& nds);
void NDS_Register_Commercial_Manager_Primers(cNDS_System& nds);

// The training screen's picks for the run: the training group (1-4) and the skill category (1-4), both from 1.
struct NDS_Coaching_Selection {
    int32_t group = 1;
    int32_t category = 1;
};
NDS_Coaching_Selection& NDS_Coaching_UI_State();

// The expected gain per player of a task (field 949): the text " " and 0 when it has no skill or its group no
// players.
int32_t NDS_Coaching_Task_Gain(cNDS_Prime* p);
