/** @file HubRun.h The front end driven as the window hands input on, for the display tests that go through the hub:
 * the hub key's word, frames of the whole menu stack, clicks and keys through the application's view. Include it
 * after FR_DisplayFrame.h. */
#pragma once

#include <cstdint>
#include <string>

#include "cAPP_View.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_System.h"

namespace hub_run {

// The application's hub word and the screen's refresh mark, as its hub key keeps them.
inline int32_t hub_word = 0;
inline int32_t hub_refresh = 0;
// As the application's hub key does: the word flipped, the screen told to refresh.
inline void HubWordToggle() {
    hub_word = hub_word != 0 ? 0 : 1;
    hub_refresh = 1;
}

struct Run {
    cUI_System& ui;
    cFR_Flow& flow;
    cNDS_System& nds;
    cAPP_View& view;

    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            nds.SetRefreshBudget(64);
            FR_DisplayFrame(ui, flow, true);
        }
    }
    // A left click at the element's centre, then frames for the screens to act on it.
    void Click(const cUI_Base* element) {
        const float x = (element->GetLeft() + element->GetRight()) / 2;
        const float y = (element->GetTop() + element->GetBottom()) / 2;
        view.Left_Down(x, y);
        view.Left_Up(x, y);
        Frames(6);
    }
    void Key(int32_t key) {
        view.Key_Down(key, false);
        view.Key_Up(key);
        Frames(6);
    }
    // The file of the menu the stack has active; empty for none.
    std::string ActiveFile() {
        const auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
        return menu != nullptr ? menu->Get_File_Name() : std::string();
    }
};

}  // namespace hub_run
