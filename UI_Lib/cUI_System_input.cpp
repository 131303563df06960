/** @file cUI_System_input.cpp Key and pad input: latches, the repeat filter and the dispatch to the focused element. */
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"

namespace {
// Forgets the held key and its repeat count and clears the latches, so the next press starts
// afresh whatever its code.
void Drop(int32_t key_state) {
    UI_Input.held_code = 0;
    UI_Input.repeat_counter = 0;
    UI_Input.last_key_state = key_state;
    UI_Input.ClearLatches();
}

// The focus system of the focused element's scene.
cUIP_Focus_System* FocusOf(cUI_Base* element) {
    cUI_Scene* scene = element->GetScene();
    return scene != nullptr ? &scene->GetFocusSystem() : nullptr;
}

// The element is asked first, and for directions and tab groups the focus system acts only if it
// returns 0. The result goes back to the view, where 0 means the code was not taken.
int32_t Dispatch(cUI_Base* e, int32_t state, int32_t code, float amount) {
    cUIP_Focus_System* focus = FocusOf(e);
    const bool pressed = state == 1;
    switch (code) {
        case UI_INPUT_LEFT:
            if (e->OnLeft(state, amount) != 0) return 1;
            return focus != nullptr ? focus->MoveLeft() : 0;
        case UI_INPUT_RIGHT:
            if (e->OnRight(state, amount) != 0) return 1;
            return focus != nullptr ? focus->MoveRight() : 0;
        case UI_INPUT_UP:
            // Unlike left and right, the focus moves only on a press, and the code counts as taken
            // even when nothing moved.
            if (e->OnUp(state, amount) == 0 && pressed && focus != nullptr) focus->MoveUp();
            return 1;
        case UI_INPUT_DOWN:
            if (e->OnDown(state, amount) == 0 && pressed && focus != nullptr) focus->MoveDown();
            return 1;
        case UI_INPUT_LINE_DOWN: e->OnLineDown(state, amount); return 1;
        case UI_INPUT_LINE_UP: e->OnLineUp(state, amount); return 1;
        case UI_INPUT_HOME: e->OnHome(state); return 1;
        case UI_INPUT_END: e->OnEnd(state); return 1;
        case UI_INPUT_PAGE_UP: e->OnPageUp(state); return 1;
        case UI_INPUT_PAGE_DOWN: e->OnPageDown(state); return 1;
        // The element's own answer is returned, so a refusal lets the view post its message.
        case UI_INPUT_ACCEPT: return e->OnAccept(state, 0.0f);
        case UI_INPUT_BACK: return e->OnBack(state);
        case UI_INPUT_EDIT: return e->OnEdit(state);
        case UI_INPUT_INFO: return e->OnInfo(state, 0.0f);
        case UI_INPUT_CANCEL: return e->OnCancel(state);
        // The element sees both press and release, but the jump to the first element waits for the
        // release.
        case UI_INPUT_PREV_TAB_GROUP:
            // An open tool tip holds the tab groups.
            if (UI_OpenToolTip == nullptr && e->OnPrevTabGroup(state) == 0 && state == 0 && focus != nullptr)
                focus->FocusFirstElement();
            return 1;
        case UI_INPUT_NEXT_TAB_GROUP:
            if (UI_OpenToolTip == nullptr && e->OnNextTabGroup(state) == 0 && state == 0 && focus != nullptr)
                focus->FocusLastElement();
            return 1;
        case UI_INPUT_START:
            if (pressed && UI_Input.start_callback != nullptr) UI_Input.start_callback();
            // Not taken even when the callback ran, so the view still posts its message.
            return 0;
        case UI_INPUT_START_SLOT: e->OnStart(state, amount); return 1;
        case UI_INPUT_AUX: e->OnAuxInput(state, amount); return 1;
        default: return 0;
    }
}
}  // namespace

int32_t cUI_System::ProcessInput(int32_t key_state, int32_t code, float amount) {
    if (UI_GlobalClickable == 0) {
        // Input refused here is reported as taken, so the view posts nothing for it, and no key
        // stays held across the blocked time.
        Drop(key_state);
        return 1;
    }
    if ((focused != nullptr && (focused->GetElementFlags() & cUI_Base::EF_CLICKABLE) == 0) ||
        (flow != nullptr && flow->IsInTransition()) || drag.active != 0) {
        Drop(key_state);
        return 1;
    }
    // Codes the table does not know are not the UI's.
    if (code < UI_INPUT_LEFT || code >= cUI_InputState::CODES) return 0;
    const auto slot = static_cast<size_t>(code);
    // Another key is being held: this code is swallowed.
    if (UI_Input.latches[slot] != 0) return 1;
    if (focused == nullptr) {
        UI_Input.repeat_counter = UI_Input.repeat_delay;
        UI_Input.last_key_state = 0;
        return 0;
    }
    // Home and End skip the repeat filter, so each of their events is dispatched.
    if (code != UI_INPUT_HOME && code != UI_INPUT_END) {
        // Sets how many repeats are swallowed. With a delay of 10 and an amount of 0.5 the limit
        // is 5: after the first press six repeats are swallowed, the seventh is dispatched and the
        // count starts again.
        const auto limit = static_cast<int32_t>(static_cast<float>(UI_Input.repeat_delay) * amount);
        if (code != UI_Input.held_code) {
            UI_Input.repeat_counter = 0;
            // A release of a code that was not held never reaches the element.
            if (key_state != 1) {
                Drop(key_state);
                return 1;
            }
            UI_Input.last_key_state = 1;
            UI_Input.held_code = code;
        } else if (key_state != 1) {
            // Drop frees the other codes, and the release then falls through to Dispatch so the
            // element sees it.
            Drop(key_state);
            if (key_state == 0) UI_Input.last_released_code = code;
        } else if (limit >= UI_Input.repeat_counter) {
            ++UI_Input.repeat_counter;
            return 1;
        } else {
            UI_Input.repeat_counter = 0;
        }
    }
    const int32_t result = Dispatch(focused, key_state, code, amount);
    if (key_state != 0) {
        // Until this key is released no other code is taken.
        for (uint32_t& latch : UI_Input.latches) latch = 1;
        // The key's own latch stays open, or its repeats and its release would be swallowed above.
        UI_Input.latches[slot] = 0;
    }
    return result;
}
