/** @file NDS_Physio_Primers.h The physio context: the physio's figures and lists, his task slots, the task chooser
 * with its set and clear actions, automatic treatment and the treatment history. */
#pragma once

#include <cstdint>

class cNDS_System;

// What the staff screens remember between primings, for the run: the task the physio's chooser last showed (a
// player's ID, or a task kind 2-7) and the people list's mode.
struct NDS_Staff_UI_State {
    uint32_t pending_physio_task = 0;
    int32_t people_mode = 'I';
    void Clear();
};
NDS_Staff_UI_State& NDS_Staff_State();

// Registers the physio context's primers (step 29 of the registration order).
void NDS_Register_Physio_Primers(cNDS_System& nds);
