/** @file FR_Screen_NameEntry.cpp The name-entry screen. */
#include "FR_Screen_NameEntry.h"

#include <cstring>
#include <string>

#include "FR_Screen_SaveLoad.h"
#include "cBPC_CharMap.h"
#include "cBPC_String.h"
#include "cKT_Interface_User.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_strings.h"

namespace {
// Runs the name-entry screen, from looking up its elements to storing the typed name in the user's
// record. Set-up fills one static state, and each frame of the active menu updates the notices,
// checks the text, shows or hides the act menu and, if the name is valid, tries to submit it. A
// submit sets a mark that ends further checks and submits until set-up or exit resets the state.
// Names are trimmed at both ends, and lowered in case just for comparing.
std::string NameEntry_Trimmed(const char* text, bool lower) {
    std::string copy = text != nullptr ? text : "";
    if (lower && !copy.empty()) cBPC_CharMap::MakeLower(copy.data());
    cBPC_String trimmed(copy.c_str());
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed.c_str();
}

const char* NameEntry_Text(cUI_Base* field) { return field != nullptr ? field->GetTextPtr() : nullptr; }

void NameEntry_Clickable(cUI_Base* element, bool on) {
    if (element == nullptr) return;
    const uint32_t flags = element->GetElementFlags();
    // Changes the clickable bit alone and keeps the element's other flags.
    element->SetElementFlags(on ? flags | cUI_Base::EF_CLICKABLE : flags & ~static_cast<uint32_t>(cUI_Base::EF_CLICKABLE));
}

// The notice of what became of the last typed letter.
void NameEntry_Notices(const FR_NameEntry_State& s) {
    const auto* field = dynamic_cast<const cUI_Text*>(s.field);
    // Without a text field the notice counts as taken, which hides both messages.
    const int32_t notice = field != nullptr ? field->GetTypedNotice() : cUI_Text::TYPED_TAKEN;
    if (s.unheld != nullptr) s.unheld->SetActive(notice == cUI_Text::TYPED_UNHELD ? 1 : 0);
    if (s.full != nullptr) s.full->SetActive(notice == cUI_Text::TYPED_FULL ? 1 : 0);
}

void NameEntry_Forget() { NameEntry_Screen_State() = FR_NameEntry_State(); }

void NameEntry_Submit() {
    FR_NameEntry_State& s = NameEntry_Screen_State();
    if (FR_Screen_Input_Code() != FR_NAMEENTRY_SUBMIT_CODE) return;
    const cUI_System* ui = cUI_System::Get();
    const cUI_Base* focus = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    // The submit code counts only while the field or the continue button has the focus, so the
    // same input elsewhere on the screen does nothing.
    if (focus == nullptr || (focus != s.field && focus != s.continue_button)) return;
    FR_Screen_Restart_Block(s.full_screen, FR_NAMEENTRY_BLOCK_SUBMIT);
    // Set along with switching off the field and button, so the name cannot change or be sent
    // again while the screen closes.
    s.submitted = 1;
    NameEntry_Clickable(s.field, false);
    NameEntry_Clickable(s.continue_button, false);
    // The user's name as he typed it, only its ends trimmed.
    const std::string name = NameEntry_Trimmed(NameEntry_Text(s.field), false);
    cKT_Interface_User::Split_User_Name(name.c_str(), &KT_Interface_User());
}
}  // namespace

FR_NameEntry_State& NameEntry_Screen_State() {
    static FR_NameEntry_State state;
    return state;
}

bool NameEntry_Is_Invalid(const char* text) {
    const std::string name = NameEntry_Trimmed(text, true);
    if (name.empty()) return true;
    // A name the user's record cannot hold would be thrown away on submitting.
    if (NameEntry_Trimmed(text, false).size() > static_cast<size_t>(cKT_Interface_User::NAME_CHARS)) return true;
    const std::string default_name = NameEntry_Trimmed(KT_Get_Core_String(FR_NAMEENTRY_DEFAULT_NAME), true);
    // An empty default must be ruled out first, since find reports an empty string in any name and
    // would refuse them all. A longer name that contains the default is refused as well.
    return !default_name.empty() && name.find(default_name) != std::string::npos;
}

int32_t NameEntry_Screen(cUI_Base* element, int32_t kind) {
    FR_NameEntry_State& s = NameEntry_Screen_State();
    if (kind == 0) {
        // Forgetting comes before the checks, so a failed set-up leaves no references to an
        // earlier scene.
        NameEntry_Forget();
        if (element == nullptr || element->GetScene() == nullptr) return 0;
        s.scene = element->GetScene();
        s.continue_button = s.scene->FindElementByName("BTN_CONTINUE");
        s.act = s.scene->FindElementByName("MNU_Act");
        s.full_screen = s.scene->FindElementByName("Full_Screen_Poly");
        s.field = s.scene->FindElementByName("txt_EnterName");
        s.unheld = s.scene->FindElementByName("txt_Unheld");
        s.full = s.scene->FindElementByName("txt_Full");
        NameEntry_Notices(s);
        // Undoes the switching off done by an earlier submit.
        NameEntry_Clickable(s.field, true);
        NameEntry_Clickable(s.continue_button, true);
        return 1;
    }
    if (kind == 2) {
        NameEntry_Forget();
        return 1;
    }
    if (!FR_Screen_Menu_Is_Active(element) || kind != 1) return 1;
    NameEntry_Notices(s);
    if (s.submitted == 0) {
        s.invalid = NameEntry_Is_Invalid(NameEntry_Text(s.field)) ? 1 : 0;
        if (s.act != nullptr) s.act->SetActive(s.invalid == 0 ? 1 : 0);
        if (s.invalid == 0) NameEntry_Submit();
    }
    // Cleared after NameEntry_Submit has read it, so one input is not handled again on the next
    // frame.
    FR_Screen_Clear_Input_Code();
    return 1;
}
