/** @file FR_Screen_Home.h The home screen: the inbox modules and the detail panel, the reply and day buttons, the
 * manager's score and level and the bank balance. */
#pragma once

#include <cstdint>
#include <string>

#include "cBPC_Filter.h"
#include "cID.h"

class cKT_IMBase;
class cUI_Base;
class cUI_Scene;
class cUI_Text;
class cUIP_ScrollBar;
class cUIP_TabList;

// One of the three message modules, top to bottom; its elements are found by names built with its number.
struct Home_Module {
    static constexpr int32_t SQUAD_TEXTS = 5;
    cUI_Base* menu = nullptr;
    cUI_Base* colour = nullptr;
    cUI_Base* icon = nullptr;
    cUI_Base* badge = nullptr;
    cUI_Text* squad[SQUAD_TEXTS] = {};
    cUI_Text* title = nullptr;
    cUI_Text* info = nullptr;
    cUI_Base* kind = nullptr;
    cUI_Base* frame = nullptr;
};

// The screen's state lives for the whole run: set-up refreshes only the element references and the texts.
struct Home_Screen_State {
    static constexpr int32_t MODULES = 3;
    static constexpr int32_t LIST_LIMIT = 200;

    cUI_Scene* scene = nullptr;
    cBPC_Filter<cID> list;
    int32_t selected_row = 0;
    int32_t refresh = 1;
    int32_t message_count = 0;
    int32_t score_state = 0;
    double balance = 0.0;
    // The type index of the first staff post found empty; the primer that appoints staff clears it.
    uint16_t missing_staff_type = 0;
    // A tool tip was open at the last frame: the Enter that closed it is not the day's.
    bool tip_open = false;

    cUI_Base* listener = nullptr;
    cUI_Base* master_spawner = nullptr;
    cUI_Base* match_day = nullptr;
    cUI_Base* next_day = nullptr;
    cUIP_TabList* tabs = nullptr;
    cUI_Base* yes_no = nullptr;
    cUI_Base* talk_dismiss = nullptr;
    cUI_Base* confirm = nullptr;
    cUI_Text* tickertape = nullptr;
    cUI_Base* spawner1 = nullptr;
    cUI_Base* spawner2 = nullptr;
    cUIP_ScrollBar* scroll = nullptr;
    cUI_Base* focus_marker = nullptr;
    cUI_Base* button_yes = nullptr;
    cUI_Base* button_no = nullptr;
    cUI_Base* button_talk = nullptr;
    cUI_Base* button_confirm = nullptr;
    cUI_Base* button_match_day = nullptr;
    cUI_Base* button_next_day = nullptr;
    cUI_Text* info = nullptr;
    cUI_Text* info_shadow = nullptr;
    cUI_Base* staff_small = nullptr;
    cUI_Base* staff_large = nullptr;
    cUI_Base* item_small = nullptr;
    cUI_Base* item = nullptr;
    cUI_Text* number[Home_Module::SQUAD_TEXTS] = {};
    cUI_Base* score_dialog = nullptr;
    cUI_Text* score = nullptr;
    cUI_Text* manager_xp = nullptr;
    cUI_Base* star = nullptr;
    cUI_Text* level[3] = {};
    cUI_Text* level_title[3] = {};
    cUI_Text* finances = nullptr;
    cUI_Base* inbox_data = nullptr;
    Home_Module modules[MODULES];
};

Home_Screen_State& Home_State();
// The start values, once at program start (and by the tests): references null, list empty, refresh flag 1.
void Home_Screen_InitGlobals();
// The staff-appointing primer's part: the next missing post may start its guidance again.
void Home_Screen_Clear_Missing_Staff();
// Hears the missing post's type (Scout, Physio or Coach) when the screen remembers it, so the staff-hiring fields
// list that kind; the program sets it to the primers' chooser, null tells nobody.
extern void (*Home_Missing_Staff_Hook)(uint16_t type);

// The screen callback registered as "Home": 0 set-up, 1 the frame, 101 and 538 the score and balance refresh.
int32_t Home_Screen(cUI_Base* element, int32_t kind);
int32_t Home_Screen_Enter(cUI_Base* element);
void Home_Screen_Refresh_Score();
int32_t Home_Screen_Update(cUI_Base* element);
// 1 when the frame stops here.
int32_t Home_Screen_Check_No_Club();
int32_t Home_Screen_Check_Missing_Staff();
void Home_Screen_Input();
// The message at the scroll position plus the selected row; null for an empty list, an empty ID or a message gone.
cKT_IMBase* Home_Screen_Selected_Message();
void Home_Screen_Rebuild_List();
// Highest message kind first (the inbox screen's list takes the same order).
void Home_Screen_Sort_List(cBPC_Filter<cID>& list);
void Home_Screen_Refresh_Modules();
void Home_Screen_Fill_Module(cKT_IMBase* message, Home_Module& module);
void Home_Screen_Show_Detail(cKT_IMBase* message);
void Home_Screen_Update_Buttons();
void Home_Screen_Day_Buttons(cUI_Base* element);
void Home_Screen_Play_Message_Animation(cKT_IMBase* message);
// One step a frame; `factor` is the display's frame factor (1 when it is not between 0 and 5).
void Home_Screen_Animate_Score(float factor);
void Home_Screen_Animate_Balance(float factor);

// --- the screen's tables, answered without elements ---

// What a 3D icon of a module or of the detail panel is given: -1 leaves a part as it is.
struct Home_Icon_Look {
    int32_t shown = -1;
    int32_t scene = 0;  // 0: resources unchanged
    int32_t animation = 0;
    bool tinted = false;
    uint32_t tint = 0;
    cID linked;  // the club it is bound to; none: the binding stays
};

struct Home_Module_Look {
    bool resolves = false;  // false: the message shows no module
    std::string title;
    bool coloured = false;
    uint32_t colour = 0;
    Home_Icon_Look icon;
    Home_Icon_Look badge;
    int32_t squad_number = -1;  // -1: the five texts hidden
    int32_t kind_texture = 0;   // 0: hidden
};
Home_Module_Look Home_Screen_Module_Look(const cKT_IMBase& message);

struct Home_Detail_Look {
    int32_t staff_texture = 0;  // 0: both staff pictures hidden
    bool large_only = false;    // the large picture shown with the texture, the small one hidden
    Home_Icon_Look item_small;
    Home_Icon_Look item;
    int32_t number = -1;
};
Home_Detail_Look Home_Screen_Detail_Look(const cKT_IMBase& message);

// The kinds of the list's order: 0 text, 1 news, 2 alert, 3 question; -1 without a template.
int32_t Home_Screen_Message_Kind(const cKT_IMBase& message);
bool Home_Screen_Answer_Only(const cKT_IMBase& message);

// The spawner and block of a message type's entry animation; a null element name plays nothing.
struct Home_Animation {
    const char* element = nullptr;
    int32_t block = 0;
};
Home_Animation Home_Screen_Message_Animation(int32_t type, int32_t template_index);

// The badge scene of a crest number: 1999 + crest for crests 1-384 with a built badge; 2384 (no club) for any other.
int32_t Home_Screen_Badge_Scene(uint32_t crest);

// The reply and day buttons' groups: 1 shown, 0 hidden, -1 left as they are.
struct Home_Button_Groups {
    int32_t match_day = -1, next_day = -1, yes_no = -1, talk_dismiss = -1, confirm = -1;
};
struct Home_Button_Facts {
    bool fixture_delivered = false;  // f
    bool blocking = false;           // b
    int32_t tab = 0;
    bool has_selected = false;
    int32_t kind = 0;  // the selected message's
    bool answer_only = false;
    bool fixture_source = false;
};
Home_Button_Groups Home_Screen_Button_Groups(const Home_Button_Facts& facts);
