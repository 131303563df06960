/** @file FR_Screen_NameEntry.h The name-entry screen: the user types his manager name; the continue entry shows only
 * for a valid name, and a click on the field or the continue button submits it once. */
#pragma once

#include <cstdint>

class cUI_Base;
class cUI_Scene;

struct FR_NameEntry_State {
    cUI_Scene* scene = nullptr;
    cUI_Base* continue_button = nullptr;  // "BTN_CONTINUE"
    cUI_Base* act = nullptr;              // "MNU_Act", shown only while the name is valid
    cUI_Base* full_screen = nullptr;      // "Full_Screen_Poly", whose block 402 plays on submitting
    cUI_Base* field = nullptr;            // "txt_EnterName"
    cUI_Base* unheld = nullptr;           // "txt_Unheld", shown while the last typed letter was refused
    cUI_Base* full = nullptr;             // "txt_Full", shown while the field was full for it
    int32_t invalid = 1;
    int32_t submitted = 0;
};
FR_NameEntry_State& NameEntry_Screen_State();

// The screen callback registered as "Name Entry": 0 sets up (0 without element or scene), 1 steps, 2 exits; 1
// otherwise.
int32_t NameEntry_Screen(cUI_Base* element, int32_t kind);
// Whether the typed text is refused: empty once trimmed, holding the default manager name (core string 328) in any
// letter case, or longer than the user's name field.
bool NameEntry_Is_Invalid(const char* text);

// Core string of the default manager name; the event block played on submitting; the input code that submits.
inline constexpr int32_t FR_NAMEENTRY_DEFAULT_NAME = 328;
inline constexpr int32_t FR_NAMEENTRY_BLOCK_SUBMIT = 402;
inline constexpr int32_t FR_NAMEENTRY_SUBMIT_CODE = 11;
