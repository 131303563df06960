/** @file NDS_Scout_Primers.h The scout context: the scout's figures and lists, his task slots, the assignment form and
 * the scout-this button. */
#pragma once

#include <cstdint>

#include "cKT_NG_Scout_Task.h"

class cNDS_System;
class cUI_Base;

// The assignment being edited: one report block, shared with the flow's conditions that read its club, league and
// country. Words 0-8 are the task's report block; the choices follow.
struct NDS_Scout_Edit {
    enum : int32_t {
        PLAYER = cKT_NG_Scout_Task::REPORT_PLAYER,
        CLUB = cKT_NG_Scout_Task::REPORT_CLUB,
        LEAGUE = cKT_NG_Scout_Task::REPORT_LEAGUE,
        COUNTRY = cKT_NG_Scout_Task::REPORT_COUNTRY,
        AGE_BAND = cKT_NG_Scout_Task::REPORT_AGE_BAND,
        POSITION = cKT_NG_Scout_Task::REPORT_POSITION,
        VALUE_BAND = cKT_NG_Scout_Task::REPORT_VALUE_BAND,
        OPTION = cKT_NG_Scout_Task::REPORT_NO_TARGET,
        NATIONALITY = cKT_NG_Scout_Task::REPORT_SPARE,
        COUNTRY_CHOICE = cKT_NG_Scout_Task::REPORT_COUNTRY_VALID,
        LEAGUE_CHOICE = cKT_NG_Scout_Task::REPORT_LEAGUE_VALID,
        CLUB_CHOICE = cKT_NG_Scout_Task::REPORT_CLUB_VALID,
        PLAYER_CHOICE = cKT_NG_Scout_Task::REPORT_PLAYER_VALID,
        POSITION_CHOICE = 13,
        VALUE_CHOICE = 14,
        AGE_CHOICE = 15,
        NATIONALITY_CHOICE = 16,
    };
    uint32_t words[cKT_NG_Scout_Task::REPORT_WORDS] = {};
    void Clear();
};
NDS_Scout_Edit& NDS_Scout_Task_Edit();

// The scout search form the flow conditions read: the club, competition and country the search's boxes have
// chosen so far (an empty ID for none), kept with every choice and cleared with the form.
extern cID FE_Scout_Form[3];

// How the scout-this button's caption reaches a button element; the button panel installs it (null: none).
using NDS_Button_Caption = void (*)(cUI_Base* button, const char* text);
void NDS_Set_Button_Caption(NDS_Button_Caption caption);
NDS_Button_Caption NDS_Get_Button_Caption();

// Registers the scout context's primers (step 27 of the registration order).
void NDS_Register_Scout_Primers(cNDS_System& nds);
