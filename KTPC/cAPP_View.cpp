/** @file cAPP_View.cpp The game view's paint, size, hit test and input routing. */
#include "cAPP_View.h"

#include <algorithm>

#include "cAPP_PC_Main.h"
#include "cAPP_Panels.h"
#include "cBPC_System.h"
#include "cNDS_Store.h"
#include "cUIP_DragIcon.h"
#include "cUIP_ScrollBar.h"
#include "cUIP_SpreadSheet.h"
#include "cUIP_Tree.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Display.h"
#include "cZE_System.h"

float APP_ShaderTime = 0.0f;

namespace {
// The view's messages come from the user and the key messages go to whichever element has the focus.
constexpr cID APPVIEW_USER(UILIB_TYPEID::User, 1);
constexpr cID APPVIEW_FOCUS_TARGET(UILIB_TYPEID::MessFocus, 1);
constexpr uint16_t APPVIEW_PLAYER_KIND = UI_KTCORE_TYPEID_Player;

// Shown with every element above it: a screen hides a group of buttons by its parent alone.
bool AppView_Shown(const cUI_Base* e) {
    for (; e != nullptr; e = e->GetParent())
        if (!e->IsActive() || !e->IsVisible()) return false;
    return true;
}

bool AppView_Contains(cUI_Base* e, float x, float y) {
    return e != nullptr && AppView_Shown(e) && x >= e->GetLeft() && x <= e->GetRight() && y >= e->GetTop() &&
           y <= e->GetBottom();
}

// The open tip and the pop-ups opened from it lie in front of every menu but in no menu's list: the last of
// them under the point (each opens over the one before), or null.
cUI_Base* AppView_Tip_At(float x, float y) {
    cUI_Base* hit = nullptr;
    for (cUI_Base* tip = UI_OpenToolTip; tip != nullptr;) {
        if (AppView_Contains(tip, x, y)) hit = tip;
        const auto* tree = dynamic_cast<const cUIP_Tree*>(tip);
        tip = tree != nullptr ? tree->GetChild() : nullptr;
    }
    return hit;
}

bool AppView_Is_Player(uint32_t value) {
    const cID id = cID::FromValue(value);
    return id.GetTypeIndex() == APPVIEW_PLAYER_KIND && id.GetItemIndex() != 0;
}

// The element is in the tree (compared by address alone: it may be gone).
bool AppView_Holds(const std::vector<cUI_Base*>& list, const cUI_Base* element) {
    for (const cUI_Base* e : list)
        if (e == element || AppView_Holds(e->GetChildren(), element)) return true;
    return false;
}

cAPP_Panels& AppView_No_Panels() {
    static cAPP_Panels none;
    return none;
}
}  // namespace

void cAPP_Panels::Delete_Popup(cUI_Base* popup) {
    if (popup == nullptr) return;
    if (cUI_Base* parent = popup->GetParent()) {
        parent->DeleteChild(popup->GetElementID());
        return;
    }
    if (cUI_Scene* scene = popup->GetScene()) {
        scene->ForgetTree(popup);
        std::erase(scene->GetElements(), popup);
        scene->MarkChanged();
    }
    delete popup;
}

// What a key does: the UI's input code for the arrows, the message posted on the way down when nothing took the
// key (some only without a focus element), the message posted on the way up.
struct cAPP_View::KeyRow {
    int32_t key;
    int32_t code;
    int32_t down_message;
    bool down_without_focus_only;
    int32_t up_message;
    bool marked;  // nothing while a drag icon or pop-up shows
    bool repeat_gate;
};

namespace {
constexpr bool APPVIEW_MARKED = true;
constexpr bool APPVIEW_GATED = true;
}  // namespace

const cAPP_View::KeyRow* cAPP_View::Find_Key(int32_t key) {
    static const KeyRow rows[] = {
        {APP_KEY_BACK, 0, 515, false, 516, false, APPVIEW_GATED},
        {APP_KEY_ENTER, 0, 509, false, 510, false, APPVIEW_GATED},
        {APP_KEY_PAGE_UP, 0, 531, true, 532, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_PAGE_DOWN, 0, 529, true, 530, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_END, 0, 535, true, 536, APPVIEW_MARKED, false},
        {APP_KEY_HOME, 0, 533, true, 534, APPVIEW_MARKED, false},
        {APP_KEY_LEFT, UI_INPUT_LEFT, 501, false, 502, false, APPVIEW_GATED},
        {APP_KEY_UP, UI_INPUT_UP, 505, false, 506, false, APPVIEW_GATED},
        {APP_KEY_RIGHT, UI_INPUT_RIGHT, 503, false, 504, false, APPVIEW_GATED},
        {APP_KEY_DOWN, UI_INPUT_DOWN, 507, false, 508, false, APPVIEW_GATED},
        {APP_KEY_DELETE, 0, 511, false, 512, false, APPVIEW_GATED},
        {APP_KEY_0, 0, 513, false, 514, false, APPVIEW_GATED},
        {APP_KEY_NUMPAD_0, 0, 513, false, 514, false, APPVIEW_GATED},
        {APP_KEY_9, 0, 513, false, 514, false, APPVIEW_GATED},
        {APP_KEY_S, 0, 517, false, 518, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_NUMPAD_PLUS, 0, 521, true, 522, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_EQUALS, 0, 521, true, 522, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_NUMPAD_MINUS, 0, 523, true, 524, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_MINUS, 0, 523, true, 524, APPVIEW_MARKED, APPVIEW_GATED},
        {APP_KEY_X, 0, 0, false, 0, false, APPVIEW_GATED},
        {APP_KEY_Z, 0, 0, false, 0, false, APPVIEW_GATED},
        {APP_KEY_SPACE, 0, 0, false, 0, false, false},
        {APP_KEY_F, 0, 0, false, 0, false, false},
        {APP_KEY_F8, 0, 0, false, 0, false, false},
        {APP_KEY_CTRL, 0, 0, false, 0, false, false},
    };
    for (const KeyRow& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

cUI_Base* cAPP_View::Held::Get() const {
    const cUI_System* ui = cUI_System::Get();
    if (scene == nullptr || ui == nullptr || ui->GetCurrentScene() != scene) return nullptr;
    return scene->FindElementByID(cID::FromValue(id));
}

void cAPP_View::Held::Set(cUI_Base* element) {
    const cUI_System* ui = cUI_System::Get();
    scene = element != nullptr && ui != nullptr ? ui->GetCurrentScene() : nullptr;
    id = element != nullptr ? element->GetElementID().GetValue() : 0;
}

cAPP_View::cAPP_View(cAPP_Panels* panel_kinds) : panels(panel_kinds) {}

cAPP_View::~cAPP_View() = default;

cAPP_Panels& cAPP_View::Panels() const { return panels != nullptr ? *panels : AppView_No_Panels(); }

cUI_System* cAPP_View::Ready_UI() const {
    cUI_System* ui = cUI_System::Get();
    return ui != nullptr && ui->IsReady() ? ui : nullptr;
}

cUI_Scene* cAPP_View::Scene() const {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetCurrentScene() : nullptr;
}

int32_t cAPP_View::Paint() {
    // The running engine, else the root (made when absent).
    const cZE_System* engine = cZE_System::GetCurrent() != nullptr ? cZE_System::GetCurrent() : cZE_System::Get();
    if (!engine->IsStarted() || in_paint) return 0;
    in_paint = true;
    const cZE_Display* display = cZE_Display::GetCurrent();
    float scale = display != nullptr ? display->GetFrameTimeScale() : 1.0f;
    if (!(scale > 0.0f && scale < 5.0f)) scale = 1.0f;
    APP_ShaderTime += 0.03f * scale;
    int32_t result = 1;
    if (window != nullptr) {
        if (APP_Frame(*window) != 0) result = -1;
    } else if (cAPP_PC_Main::Get()->Frame() < 0) {
        result = -1;
    }
    if (cUI_System* ui = cUI_System::Get()) ui->ClearRefreshCount();
    in_paint = false;
    return result;
}

void cAPP_View::Size(int32_t client_width, int32_t client_height, int32_t* used_width, int32_t* used_height) {
    int32_t width = client_width;
    int32_t height = client_height;
    if (!APP_View_Size(BPC_System().GetQuality(), &width, &height)) {
        width = client_width;
        height = client_height;
    }
    width = std::max(width, 0) & ~1;
    height = std::max(height, 0) & ~1;
    if (used_width != nullptr) *used_width = width;
    if (used_height != nullptr) *used_height = height;
    if (width == 0 || height == 0) return;
    if (cZE_Display* display = cZE_Display::GetCurrent()) display->SetSize(width, height);
    if (cUI_System* ui = Ready_UI()) {
        ui->SetWindowSize(static_cast<float>(width), static_cast<float>(height));
        if (cUI_Scene* scene = ui->GetCurrentScene()) scene->MarkChanged();
    }
}

cUI_Base* cAPP_View::Hit_Test(float x, float y) const {
    cUI_System* ui = Ready_UI();
    cUI_Scene* scene = ui != nullptr ? ui->GetCurrentScene() : nullptr;
    if (scene == nullptr) return nullptr;
    cUI_Base* only = UI_Input.popup;
    if (only == nullptr && UI_DragIcon().IsShown() != 0) only = UI_DragIcon().GetDragged();
    if (only != nullptr) {
        if (AppView_Contains(only, x, y)) return only;
        for (cUI_Base* up = only->GetParent(); up != nullptr && up->GetKind() == UILIB_TYPEID::PCTree; up = up->GetParent())
            if (AppView_Contains(up, x, y)) return up;
        return nullptr;
    }
    if (cUI_Base* tip = AppView_Tip_At(x, y)) return tip;
    // The menus list every element, their full-screen roots and backdrops first: an element that can take the
    // focus wins over the plain ones under it, which are hit only where no such element is. A scroll bar is held
    // by the pointer whether or not the keys can reach it (the desk's cannot).
    cUI_Base* plain = nullptr;
    for (cUI_Base* e : scene->GetPointerList()) {
        if (!AppView_Contains(e, x, y)) continue;
        if (e->IsFocusable() || e->GetKind() == UILIB_TYPEID::PCScrollBar) return e;
        if (plain == nullptr) plain = e;
    }
    return plain;
}

void cAPP_View::Post(int32_t message, cUI_Base* to) const {
    cUI_Scene* scene = Scene();
    if (scene != nullptr && to != nullptr)
        scene->GetMessages().PostMessage(message, APPVIEW_USER, to->GetElementID(), cID(), 0, 0, 0, 0);
}

void cAPP_View::Post_Focus(int32_t message) const {
    if (cUI_Scene* scene = Scene())
        scene->GetMessages().PostMessage(message, APPVIEW_USER, APPVIEW_FOCUS_TARGET, cID(), 0, 0, 0, 0);
}

void cAPP_View::Release_Capture() {
    if (captured && on_capture) on_capture(false);
    captured = false;
    pressed.Clear();
}

bool cAPP_View::Pointer_Blocked() const {
    const cUI_System* ui = cUI_System::Get();
    const cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    // A menu that is turning is not yet the one the pointer sees: as for the keys, nothing acts on it.
    return flow != nullptr && flow->IsInTransition();
}

void cAPP_View::Drop_Drag() {
    if (!dragging) return;
    if (cUI_Base* source = drag_source.Get()) Panels().Clear_Held_Row(source);
    UI_DragIcon().Reset();
    drag_source.Clear();
    dragging = false;
}

void cAPP_View::Left_Down(float x, float y) {
    if (Pointer_Blocked()) return;
    if (!captured && on_capture) on_capture(true);
    captured = true;
    cUI_Base* e = Hit_Test(x, y);
    if (e == nullptr) return;
    pressed.Set(e);
    if (e->OnClick(1, x, y) == 0 && e->GetKind() != UILIB_TYPEID::PCSelectBox) {
        Post(509, e);
        Post(306, e);
    }
}

void cAPP_View::Left_Up(float x, float y) {
    Release_Capture();
    if (Pointer_Blocked()) {
        // A row dragged onto a turning menu goes back where it was.
        Drop_Drag();
        return;
    }
    if (dragging) {
        UI_DragIcon().Reset();
        cUI_Base* source = drag_source.Get();
        cUI_Base* under = Hit_Test(x, y);
        if (source != nullptr && under == source) {
            source->OnClick(1, x, y);
            source->OnAccept(0, 1.0f);
        } else if (source != nullptr) {
            Panels().Clear_Held_Row(source);
        }
        drag_source.Clear();
        dragging = false;
        return;
    }
    if (Ready_UI() == nullptr) return;
    cUI_Base* popup = UI_Input.popup;
    if (cUI_Base* e = Hit_Test(x, y); e != nullptr && e == AppView_Tip_At(x, y)) {
        // The press picked the row under the pointer; the release is the Enter that the element holding the
        // tip passes on to it, so that the tip acts and closes as it does for the key. The focus stays.
        Release_Accept(Ready_UI()->GetFocusedElement());
        return;
    }
    if (cUI_Base* e = Hit_Test(x, y)) {
        // Letting go of a scroll bar accepts nothing: the focused element would take it as its Enter.
        if (e->GetKind() == UILIB_TYPEID::PCScrollBar) {
            e->OnClick(0, x, y);
            return;
        }
        cUI_Base* target = e->GetKind() == UILIB_TYPEID::PCTree ? Panels().Tree_Focus_Target(e) : e;
        if (target != nullptr && target->GetScene() != nullptr) target->GetScene()->GetFocusSystem().SetFocus(target);
        if (e != popup) FE_FrameInputCode = UI_INPUT_ACCEPT;
        if (e->OnClick(0, x, y) == 0 && e != popup) {
            Post(510, e);
            Post(307, e);
        }
        return;
    }
    if (UI_DragIcon().IsShown() != 0) {
        cUI_Base* dragged = UI_DragIcon().GetDragged();
        cUI_Base* sheet = dragged;
        if (dragged != nullptr && dragged->GetKind() != UILIB_TYPEID::PCSpreadSheet) sheet = dragged->GetParent();
        if (sheet != nullptr) Panels().Cancel_Row_Drag(sheet);
        UI_DragIcon().Hide();
    } else if (popup != nullptr) {
        Close_Popup();
    }
}

void cAPP_View::Release_Accept(cUI_Base* focused) {
    // The accept acts as a click on the focused element: the screens read the frame's input code, also with
    // nothing focused (the desk's day goes on by it).
    if (UI_Input.popup == nullptr || (focused != nullptr && focused != UI_Input.popup)) FE_FrameInputCode = UI_INPUT_ACCEPT;
    if (focused == nullptr || focused->OnAccept(0, 1.0f) == 0) Post_Focus(510);
}

void cAPP_View::Close_Popup() {
    cUI_Base* popup = UI_Input.popup;
    if (popup == nullptr) return;
    UI_Input.popup = nullptr;
    cUI_System* ui = cUI_System::Get();
    cUI_Base* focused = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    const bool holds_focus = focused != nullptr && (focused == popup || focused->HasAncestorID(popup->GetElementID()));
    cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
    cUI_Base* saved = app != nullptr ? app->remembered_focus : nullptr;
    cUI_Scene* scene = Scene();
    // The saved element is only trusted while the scene still holds it.
    if (holds_focus && saved != nullptr && scene != nullptr && AppView_Holds(scene->GetElements(), saved))
        scene->GetFocusSystem().SetFocus(saved);
    Panels().Delete_Popup(popup);
}

void cAPP_View::Double_Click(float x, float y) {
    if (Pointer_Blocked()) return;
    cUI_Base* e = Hit_Test(x, y);
    if (e != nullptr && e->OnDoubleClick() != 0) Post(510, e);
}

void cAPP_View::Right_Up(float x, float y) {
    cUI_System* ui = Ready_UI();
    if (ui == nullptr || Pointer_Blocked()) return;
    if (cUI_Base* e = Hit_Test(x, y)) {
        // A list explains the row clicked, not the one selected before.
        if (auto* sheet = dynamic_cast<cUIP_SpreadSheet*>(e); sheet != nullptr && !dragging) sheet->PointInfoAt(x, y);
        if (e->OnInfo(0, y) != 0 || e->OnBack(0) != 0) return;
        Post(310, e);
    } else {
        Post_Focus(516);
    }
    FE_FrameInputCode = UI_INPUT_BACK;
}

void cAPP_View::Middle_Up() {
    const cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetHubCallback() != nullptr && !Pointer_Blocked()) ui->GetHubCallback()();
}

void cAPP_View::Mouse_Move(float x, float y, bool left_held) {
    cUI_Base* target = pressed.Get();
    if (target == nullptr) target = Hit_Test(x, y);
    if (target == nullptr) return;
    target->OnMouseHover();
    // A scroll bar held by the button moves its list with the pointer.
    if (auto* bar = dynamic_cast<cUIP_ScrollBar*>(target)) bar->OnPointerMove(x, y, left_held && captured);
    // A tip's row under the pointer is the one selected, as the arrows would select it.
    if (auto* tree = dynamic_cast<cUIP_Tree*>(target); tree != nullptr && target == AppView_Tip_At(x, y))
        tree->HoverAt(x, y);
    if (cUI_Base* source = drag_source.Get()) {
        if (y < source->GetTop())
            Panels().Scroll_Line(source, true);
        else if (y > source->GetBottom())
            Panels().Scroll_Line(source, false);
    }
    // No row is picked up on a menu that is still turning.
    if (!left_held || target->GetKind() != UILIB_TYPEID::PCSpreadSheet || Panels().Has_Dragged_Row(target) || Pointer_Blocked())
        return;
    cUI_Scene* scene = target->GetScene();
    if (scene == nullptr || scene->FindElementByName("SS_LineUp_Drag") != target) return;
    const cNDS_Store* store = target->GetStore();
    if (store != nullptr && AppView_Is_Player(store->GetSelectedAt(2))) return;
    drag_source.Set(target);
    float* transform = UI_DragIcon().GetTransform();
    transform[12] = x;
    transform[13] = y;
    if (!dragging) {
        Panels().Start_Row_Drag(target, x, y);
        UI_DragIcon().Show(target);
        dragging = true;
    }
}

void cAPP_View::Wheel(int32_t turn) {
    cUI_System* ui = Ready_UI();
    cUI_Base* e = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    if (e == nullptr || turn == 0 || Pointer_Blocked()) return;
    const bool up = turn > 0;
    int32_t handled = 0;
    switch (e->GetKind()) {
        case UILIB_TYPEID::PCTree:
        case UILIB_TYPEID::PCSpreadSheet:
            // A list under a drag stays where the drag sees it.
            if (dragging) return;
            handled = up ? e->OnUp(1, 1.0f) : e->OnDown(1, 1.0f);
            break;
        case UILIB_TYPEID::PCSelectBox:
            Panels().Select_Box_Wheel(e);
            [[fallthrough]];
        case UILIB_TYPEID::PCTabList: handled = up ? e->OnRight(1, 1.0f) : e->OnLeft(1, 1.0f); break;
        default: break;
    }
    if (handled == 0) Post_Focus(up ? 506 : 508);
}

void cAPP_View::Char(int32_t byte) {
    cUI_System* ui = Ready_UI();
    cUI_Base* e = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    if (e == nullptr || e->GetKind() != UILIB_TYPEID::Text) return;
    if (auto* text = dynamic_cast<cUI_Text*>(e)) text->OnChar(byte);
}

bool cAPP_View::Keys_Blocked(cUI_System& ui) const {
    const cUI_Base* focused = ui.GetFocusedElement();
    const cUI_FlowLink* flow = ui.GetFlow();
    // The UI's own gate also waits while a menu turns: every key goes through it, not the arrows alone.
    return UI_GlobalClickable == 0 || (focused != nullptr && (focused->GetElementFlags() & cUI_Base::EF_CLICKABLE) == 0) ||
           (flow != nullptr && (flow->IsBusy() || flow->IsModal() || flow->IsInTransition()));
}

void cAPP_View::Clear_Gate() {
    acted_key = 0;
    repeats = 0;
    UI_Input.held_code = 0;
    UI_Input.repeat_counter = 0;
    UI_Input.ClearLatches();
}

bool cAPP_View::Pass_Gate(int32_t key, bool repeat, bool repeat_gate) {
    // A key that acted locks the others until a release.
    if (acted_key != 0 && acted_key != key) return false;
    // The same count as the UI's own gate: a held key acts again once its repeats pass the delay.
    if (repeat && repeat_gate && acted_key == key) {
        if (UI_Input.repeat_delay >= repeats) {
            ++repeats;
            return false;
        }
    }
    repeats = 0;
    acted_key = key;
    for (uint32_t& latch : UI_Input.latches) latch = 1;
    return true;
}

void cAPP_View::Key_Down(int32_t key, bool repeat) {
    cUI_System* ui = Ready_UI();
    if (ui == nullptr) return;
    if (Keys_Blocked(*ui)) {
        Clear_Gate();
        return;
    }
    const KeyRow* row = Find_Key(key);
    if (row == nullptr) return;
    if (row->marked && (UI_Input.popup != nullptr || UI_DragIcon().IsShown() != 0)) return;
    if (key == APP_KEY_CTRL) {
        ctrl_held = true;
        return;
    }
    if (key == APP_KEY_SPACE || key == APP_KEY_F || key == APP_KEY_F8) return;
    if (row->code != 0) {
        // The UI's own gate takes the arrows; a key that acted before still locks them out.
        if (acted_key != 0 && acted_key != key) return;
        acted_key = key;
        if (ui->ProcessInput(1, row->code, 1.0f) == 0) Post_Focus(row->down_message);
        return;
    }
    if (!Pass_Gate(key, repeat, row->repeat_gate)) return;
    cUI_Base* e = ui->GetFocusedElement();
    if (key == APP_KEY_X || key == APP_KEY_Z) {
        if (cUI_Scene* scene = ui->GetCurrentScene(); scene != nullptr && scene->GetTabList() != nullptr)
            key == APP_KEY_X ? Panels().Next_Tab(scene->GetTabList()) : Panels().Prev_Tab(scene->GetTabList());
        return;
    }
    int32_t handled = 0;
    if (e != nullptr) {
        switch (key) {
            case APP_KEY_BACK: handled = e->OnBack(1); break;
            case APP_KEY_ENTER: handled = e->OnAccept(1, 1.0f); break;
            case APP_KEY_PAGE_UP: handled = e->OnPageUp(1); break;
            case APP_KEY_PAGE_DOWN: handled = e->OnPageDown(1); break;
            case APP_KEY_END: handled = e->OnEnd(1); break;
            case APP_KEY_HOME: handled = e->OnHome(1); break;
            case APP_KEY_DELETE: handled = e->OnCancel(1); break;
            case APP_KEY_0:
            case APP_KEY_NUMPAD_0: handled = e->OnInfo(1, 1.0f); break;
            case APP_KEY_9: handled = e->OnEdit(1); break;
            case APP_KEY_NUMPAD_PLUS:
            case APP_KEY_EQUALS: handled = e->OnNextTabGroup(1); break;
            case APP_KEY_NUMPAD_MINUS:
            case APP_KEY_MINUS: handled = e->OnPrevTabGroup(1); break;
            default: break;
        }
    }
    if (handled == 0 && (!row->down_without_focus_only || e == nullptr)) Post_Focus(row->down_message);
}

void cAPP_View::Key_Up(int32_t key) {
    if (key == APP_KEY_CTRL) ctrl_held = false;
    cUI_System* ui = Ready_UI();
    if (ui == nullptr) return;
    // Every release opens the gate, also for a key that never went down here.
    Clear_Gate();
    if (Keys_Blocked(*ui)) return;
    const KeyRow* row = Find_Key(key);
    if (row == nullptr) return;
    const bool covered = UI_Input.popup != nullptr || UI_DragIcon().IsShown() != 0;
    if (row->marked && covered) return;
    cUI_Base* e = ui->GetFocusedElement();
    switch (key) {
        case APP_KEY_BACK:
            if (UI_Input.popup != nullptr)
                Close_Popup();
            else if (e == nullptr || e->OnBack(0) == 0) {
                // Screens that read the frame's input (the hub, the inbox's talks) take the key as a right click.
                Post_Focus(516);
                FE_FrameInputCode = UI_INPUT_BACK;
            }
            return;
        case APP_KEY_ENTER: Release_Accept(e); return;
        case APP_KEY_9:
            // A list picks up and puts down its row on the release.
            if (e == nullptr || e->OnEdit(0) == 0) Post_Focus(row->up_message);
            return;
        case APP_KEY_SPACE: Middle_Up(); return;
        case APP_KEY_F:
            if (!covered) Bookmark();
            return;
        case APP_KEY_F8:
            if (on_full_screen) on_full_screen();
            return;
        default:
            if (row->up_message != 0) Post_Focus(row->up_message);
            return;
    }
}

void cAPP_View::Bookmark() {
    cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    if (flow == nullptr || flow->IsBusy()) return;
    const int32_t answer = UI_ToggleSelection(flow);
    uint16_t box = 0;
    if (answer == 1)
        box = flow->SelectionCount() >= BOOKMARK_LIMIT ? BOOKMARK_FULL_BOX : BOOKMARK_ADDED_BOX;
    else if (answer == 0)
        box = BOOKMARK_REMOVED_BOX;
    if (box == 0) return;
    cUI_FlowNode* node = flow->Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, box));
    if (node == nullptr) return;
    if (cUI_FlowNode* opened = flow->Open_Menu(nullptr, cID(), node)) opened->Process();
}

void cAPP_View::Focus_Lost() {
    Clear_Gate();
    ctrl_held = false;
    Release_Capture();
    Drop_Drag();
}
