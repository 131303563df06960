/** @file cFR_Flow_words.cpp The flow's answers to the data stores' option, toggle and flag fields: one set of words
 * shared with the preferences, the flow-if conditions and the questions, never a copy. */
#include <cstring>

#include "FR_Conditions.h"
#include "FR_Questions.h"
#include "FR_Screen_Match.h"
#include "KT_Prefs.h"
#include "cFR_Flow.h"

namespace {
// The option global behind each option word; null outside the table.
int32_t* Flow_Option_Word(int32_t option) {
    switch (option) {
        case cUI_FlowLink::OPTION_TWO_WAY_MATCH: return &KT_Option_Match_Speed;
        case cUI_FlowLink::OPTION_QUESTION: return &KT_Option_Instant_Result;
        case cUI_FlowLink::OPTION_MATCH_SCREEN: return &KT_Option_Staff_Alerts;
        case cUI_FlowLink::OPTION_EVENT_POPUPS: return &KT_Option_Event_Popups;
        case cUI_FlowLink::OPTION_SWITCH: return &KT_Option_Graphics;
        default: return nullptr;
    }
}

// The data stores' toggle t (0-8) is the word of "Toggle t + 2"; the tenth is a word of its own, which the message
// row it is named after does not read.
int32_t g_flow_last_toggle = 0;
int32_t* Flow_Toggle_Word(int32_t toggle) {
    if (toggle < 0 || toggle >= cUI_FlowLink::TOGGLES) return nullptr;
    return toggle == cUI_FlowLink::TOGGLES - 1 ? &g_flow_last_toggle : &FE_Toggle[toggle + 1];
}
}  // namespace

int32_t cFR_Flow::Get_Option(int32_t option) {
    const int32_t* word = Flow_Option_Word(option);
    return word != nullptr ? *word : 0;
}

void cFR_Flow::Set_Option(int32_t option, int32_t value) {
    if (int32_t* word = Flow_Option_Word(option)) *word = value;
}

int32_t cFR_Flow::Get_Toggle(int32_t toggle) {
    const int32_t* word = Flow_Toggle_Word(toggle);
    return word != nullptr ? *word : 0;
}

int32_t cFR_Flow::Flip_Toggle(int32_t toggle) {
    int32_t* word = Flow_Toggle_Word(toggle);
    if (word == nullptr) return 0;
    *word = *word != 0 ? 0 : 1;
    return *word;
}

int32_t cFR_Flow::Get_Flag(int32_t flag) {
    if (flag == FLAG_QUESTION) return FR_Questions().option_flag;
    if (flag == FLAG_CORE_BUSY_REQUEST) return FR_Questions().stop_request;
    // The match screen's start and continue buttons both raise its play request (its table decides what it does).
    if (flag == FLAG_START_PRESSED || flag == FLAG_CONTINUE_PRESSED) return Match_Screen_State.play_request;
    // The changes button asks the match screen for changes at the next stoppage.
    if (flag == FLAG_CHANGE_REQUEST) return Match_Screen_State.change_request;
    // The actions button opens the match's actions menu, as Cancel does.
    if (flag == FLAG_ACTIONS_BUTTON) return Match_Screen_State.actions_button_request;
    return flag >= 0 && flag < FLAGS ? flags[flag] : 0;
}

void cFR_Flow::Set_Flag(int32_t flag, int32_t value) {
    if (flag == FLAG_QUESTION)
        FR_Questions().option_flag = value;
    else if (flag == FLAG_CORE_BUSY_REQUEST)
        FR_Questions().stop_request = value;
    else if (flag == FLAG_START_PRESSED || flag == FLAG_CONTINUE_PRESSED)
        Match_Screen_State.play_request = value;
    else if (flag == FLAG_CHANGE_REQUEST)
        Match_Screen_State.change_request = value;
    else if (flag == FLAG_ACTIONS_BUTTON)
        Match_Screen_State.actions_button_request = value;
    else if (flag >= 0 && flag < FLAGS)
        flags[flag] = value;
}

void cFR_Flow::Set_Save_Game_Name(const char* name) { FR_Set_Save_Name(name); }

void FR_Set_Save_Name(const char* name) {
    char* path = FR_Questions().save_name;
    const size_t room = sizeof FR_Questions().save_name;
    const size_t length = name != nullptr ? strnlen(name, room) : room;
    if (length >= room) {
        path[0] = '\0';
        return;
    }
    std::memcpy(path, name, length + 1);
}
