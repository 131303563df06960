/** @file KTPC_Program.h The program's own preparations before the game's start: the program-wide objects, the
 * primers and the hooks the screens and primers call one another through. The application and the display tests
 * that run the game as the program does share them. */
#pragma once

#include "FR_Screen_Home.h"
#include "FR_Screen_Hub.h"
#include "FR_Screen_Inbox.h"
#include "KTPC_Globals.h"
#include "cAPP_Dialogs.h"
#include "NDS_Board_Primers.h"
#include "NDS_Inbox_Primers.h"
#include "NDS_Match_Buttons_Primers.h"
#include "NDS_Person_Primers.h"
#include "NDS_Primers.h"
#include "NDS_Scout_Primers.h"
#include "NDS_Search_Filters.h"
#include "NDS_Staff_Hire_Primers.h"
#include "NDS_System_Primers.h"
#include "UI_TypeIDs.h"
#include "cUIP_Button.h"

inline void KTPC_Prepare_Program() {
    // Before anything else, so that they outlive everything built later and go in reverse order at exit.
    KTPC_Build_Globals();
    // The primer groups take their registration steps before any UI system registers the primers.
    NDS_InstallPrimers();
    // An appointed staff member lets the home screen ask about the next missing post.
    NDS_Staff_Appointed_Hook = Home_Screen_Clear_Missing_Staff;
    // The inbox screen lists by the inbox fields' sender filter and reads their message-open progress.
    FR_Inbox_Source_Filter = &NDS_Inbox().source_filter;
    FR_Inbox_Action_Mode = &NDS_Inbox().open_state;
    // A missing post the home screen finds is the kind the staff-hiring fields list.
    Home_Missing_Staff_Hook = NDS_Choose_Staff_Type;
    // So does the post of the hub's staff-search entry the user opens.
    FR_Hub_Choose_Post = NDS_Choose_Staff_Type;
    // The captions the primers choose are the UI library's buttons' own.
    NDS_Set_Button_Caption([](cUI_Base* button, const char* text) {
        if (button->GetKind() == UILIB_TYPEID::PCButton) static_cast<cUIP_Button*>(button)->SetCaption(text);
    });
    // A disabled button cannot take the focus, so it cannot be pressed.
    NDS_Set_Button_Enable([](cUI_Base* button, bool enabled) { button->SetFocusable(enabled ? 1 : 0); });
    // The staff lists keep the people the staff search form's rules pass.
    NDS_Staff_Search_Filter = [](const cKT_Person& person) { return Staff_Search_Filter(&person) != 0; };
    // A staff member's release asks the user through the game's alert.
    NDS_Ask_Question = APP_Ask;
}
