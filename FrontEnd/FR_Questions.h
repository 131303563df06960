/** @file FR_Questions.h The flow's question table: what each IF node's question slot asks or does, and the state the
 * questions keep between frames. */
#pragma once

#include <cstdint>

#include "cFR_Flow.h"
#include "cID.h"

class cFR_IF;

static constexpr int32_t FR_QUESTION_SLOTS = 69;
static constexpr int32_t FR_QUESTION_PENDING = 31299;

// What the questions keep between calls (process-wide, as the flow asks them frame after frame).
struct FR_Question_State {
    int32_t day_done = 0;  // 0 idle, 1 a day asked for, 999 written by the core when the day is done
    int32_t waiting = 0;   // the continue-until-event question is waiting
    cID fixture_day_competitions[cUI_FlowLink::FIXTURE_DAY_WORDS];
    int32_t music[3] = {-1, -1, -1};
    cID selected_fixture;
    // The three transfer-pause words beside the core: all offers, offers involving a user's club, and the group's
    // third.
    int32_t transfer_pause[3] = {0, 0, 0};
    // The core-busy menu's stop request and the option flag of slot 42 (both set by data-store fields).
    int32_t stop_request = 0;
    int32_t option_flag = 0;
    // The exception state words of the menus the new game arms.
    int32_t core_busy_state = 0;
    int32_t search_state = 0;
    // The save or open dialog's last chosen file name; empty: none chosen.
    char save_name[260] = {};
};
FR_Question_State& FR_Questions();
// The global save path: the name last chosen in the save or open dialog or set by the save-slot fields. A null name
// or one that does not fit empties it (none chosen) rather than keep a cut one.
void FR_Set_Save_Name(const char* name);
// A new game's seed is drawn from the UI clock; a scripted run fixes it here (`fixed` false draws it again).
void FR_Fix_New_Game_Seed(bool fixed, int32_t seed = 0);

// Fills the flow's table: 69 slots, each function of the table in its slot. Registering into a smaller table (the
// count given) warns for each function that does not fit. 0 without a flow, else 1.
int32_t Register_Questions(cFR_Flow* flow, int32_t slots = FR_QUESTION_SLOTS);
// The function a slot of the full table holds; null for an empty slot.
FR_QuestionFunction FR_Question_Of_Slot(int32_t slot);

// The questions that do the game's work (FR_Questions_game.cpp).
int32_t Question_KickStart(void*, cFR_IF* node);
int32_t Question_Advance_Day(void*, cFR_IF* node);
int32_t Question_Complete_Pending_Actions(void*, cFR_IF* node);
int32_t Question_Accept_Message(void*, cFR_IF* node);
int32_t Question_Continue_Conversation(void*, cFR_IF* node);
int32_t Question_Other_Competitions_Playing(void*, cFR_IF* node);
int32_t Question_New_Game(void*, cFR_IF* node);
int32_t Question_Mock_Setup(void*, cFR_IF* node);
int32_t Question_Continue_Until_Event(void*, cFR_IF* node);
// The answer of the conversation question for a situation number; -1 for one the table lacks.
int32_t FR_Conversation_Answer(int32_t situation);

// The small questions (FR_Questions_small.cpp).
int32_t Missing_Question(void*, cFR_IF* node);
int32_t Question_Answer_Zero(void*, cFR_IF* node);
int32_t Question_Answer_One(void*, cFR_IF* node);
int32_t Question_Save_File_Exists(void*, cFR_IF* node);
int32_t Question_Save_File_Missing(void*, cFR_IF* node);
int32_t Question_Raise_NoControl(void*, cFR_IF* node);
int32_t Question_Raise_Hub(void*, cFR_IF* node);
int32_t Question_Lower_Hub(void*, cFR_IF* node);
int32_t Question_Close_Tactics_Menu(void*, cFR_IF* node);
int32_t Question_Lock_Input(void*, cFR_IF* node);
// 1 while a game runs: it has its user, with or without a club.
int32_t Question_User_Plays(void*, cFR_IF* node);
int32_t Question_Close_All_Menus(void*, cFR_IF* node);
// Asks the application to quit the way its window's close box does (the quit question first); answers 0.
int32_t Question_Quit_Game(void*, cFR_IF* node);
// The application's quit request, set by the program; null: nothing to quit.
extern void (*FR_Quit_Request)();
int32_t Question_Start_Part2(void*, cFR_IF* node);
int32_t Question_Inbox_Empty(void*, cFR_IF* node);
int32_t Question_Option_Flag(void*, cFR_IF* node);
int32_t Question_Is_Team_Line_Up_Valid(void*, cFR_IF* node);
int32_t Question_Setup_Match(void*, cFR_IF* node);
int32_t Question_User_Unemployed(void*, cFR_IF* node);
int32_t Question_Is_Friendly(void*, cFR_IF* node);
int32_t Question_Player_Not_At_User_Club(void*, cFR_IF* node);
int32_t Question_Clear_Context(void*, cFR_IF* node);
int32_t Question_Is_User_Club(void*, cFR_IF* node);
int32_t Question_Play_Fixture(void*, cFR_IF* node);
int32_t Question_Is_Main_Country(void*, cFR_IF* node);
int32_t Question_Is_League(void*, cFR_IF* node);
int32_t Question_Select_Fixture(void*, cFR_IF* node);
int32_t Question_Flip_Menu(void*, cFR_IF* node);
int32_t Question_Release_Resources(void*, cFR_IF* node);
int32_t Question_Play_Music_1(void*, cFR_IF* node);
int32_t Question_Stop_Music_1(void*, cFR_IF* node);
int32_t Question_Play_Music_2(void*, cFR_IF* node);
int32_t Question_Stop_Music_2(void*, cFR_IF* node);
int32_t Question_Play_Music_3(void*, cFR_IF* node);
int32_t Question_Stop_Music_3(void*, cFR_IF* node);
int32_t Question_Clear_Inbox(void*, cFR_IF* node);
