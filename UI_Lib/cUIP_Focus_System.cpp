/** @file cUIP_Focus_System.cpp The focus list of a scene: building it, moving along it, focus groups. */
#include "cUIP_Focus_System.h"

#include <algorithm>
#include <cmath>

#include "UI_TypeIDs.h"
#include "cNDS_ID.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
// Keeps the focusable elements of a scene, or of one menu acting as focus group, in a list ordered
// by height, and passes the focus between them. Enter rebuilds the list when the rebuild mark is
// set or nothing is focused, and gives the focus back to the remembered element where it can. Move
// searches the list by geometry, while SetFocus and its relatives go by index. Requests are
// refused while the scene's menu does not take input, except in FocusFirst, which does not check.
// The caller takes the focus from the old element before GiveFocus hands it on.
constexpr float kFar = 5000.0f;
// Starting distance of the search in Move; an element has to be nearer than this to be chosen.
constexpr float kNoCandidate = 100000000.0f;
// Sideways offsets count fifteen times on horizontal moves, so a row is left only when nothing lies along it.
constexpr float kCrossWeight = 15.0f;

// Looks at the element's own state; hidden parents are dealt with by Collect, which does not
// descend into them.
bool Shown(const cUI_Base* e) { return e->IsActive() && e->IsVisible(); }

void ForgetFocused() {
    if (cUI_System* ui = cUI_System::Get()) ui->SetFocusedElement(nullptr);
}

bool SomethingFocused() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr && ui->GetFocusedElement() != nullptr;
}
}  // namespace

bool cUIP_Focus_System::IsMenuActive(const cUI_Scene* in_scene, bool modal) {
    const cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    // Without a front end (tools, tests) every scene takes input.
    if (in_scene == nullptr || flow == nullptr) return true;
    cUI_FlowNode* node = in_scene->GetFlowNode();
    // The modal test applies only when the caller asks for it. Enter and FocusPreferred do; moves
    // and direct focus changes go on to the overlay and active-menu tests even in modal mode.
    if (modal && flow->IsModal()) return node != nullptr && node->IsReadyForInput();
    if (flow->IsOverlayMode()) return node != nullptr && node->IsActive();
    return node != nullptr && flow->Get_Active_Menu() == node;
}

// Drops everything without calling the elements, unlike ClearAll, which tells each listed element
// that it lost the focus and keeps the group and the memory.
void cUIP_Focus_System::Clear() {
    elements.fill(nullptr);
    count = 0;
    current = 0;
    group = nullptr;
    last_focused = nullptr;
    rebuild = 1;
}

cUI_Base* cUIP_Focus_System::GetRemembered() const {
    if (group == nullptr) return last_focused;
    // A group remembers its element by ID in the menu itself, so each menu keeps its own place.
    // Without a group the memory is a plain pointer, which ForgetTree has to clear when the
    // element goes.
    const cID id = group->GetFocusMemory();
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0 || scene == nullptr) return nullptr;
    return scene->FindElementByID(id);
}

void cUIP_Focus_System::Remember(cUI_Base* element) {
    if (group != nullptr)
        group->SetFocusMemory(element != nullptr ? element->GetElementID() : cID());
    else
        last_focused = element;
}

void cUIP_Focus_System::GiveFocus(int32_t index) {
    // The index is set first because GetCurrent depends on it. No focus loss is reported here.
    current = index;
    cUI_Base* e = GetCurrent();
    if (e == nullptr) return;
    e->OnFocusGained();
    Remember(e);
}

int32_t cUIP_Focus_System::Add(cUI_Base* element) {
    // A full list refuses further elements with -1; Collect ignores that, so elements beyond
    // MAX_LISTED cannot be reached by focus.
    if (element == nullptr || count >= MAX_LISTED) return -1;
    elements[static_cast<size_t>(count)] = element;
    return count++;
}

void cUIP_Focus_System::ClearAll() {
    for (int32_t i = 0; i < count; ++i) elements[static_cast<size_t>(i)]->OnFocusLost();
    elements.fill(nullptr);
    count = 0;
    rebuild = 1;
    UI_Input.Clear();
    UI_Input.last_released_code = 0;
    ForgetFocused();
}

void cUIP_Focus_System::Collect(const std::vector<cUI_Base*>& list) {
    for (cUI_Base* e : list) {
        // A hidden element takes its whole subtree out, while a shown one that cannot hold the
        // focus is still searched for children that can.
        if (!Shown(e)) continue;
        if (e->IsFocusable()) Add(e);
        Collect(e->GetChildren());
    }
}

// Appends to what is already listed, so callers empty the list first. With a group set, the
// group's children are taken and the scene passed in is ignored.
void cUIP_Focus_System::BuildList(cUI_Scene* in) {
    if (group != nullptr)
        Collect(group->GetChildren());
    else if (in != nullptr)
        Collect(in->GetElements());
    // Top to bottom; the order of equal heights is not promised.
    std::stable_sort(elements.begin(), elements.begin() + count,
                     [](const cUI_Base* a, const cUI_Base* b) { return a->GetPositionEx(false).y < b->GetPositionEx(false).y; });
}

int32_t cUIP_Focus_System::Rebuild(int32_t prefer_last) {
    ClearAll();
    BuildList(scene);
    cUI_Base* preferred = nullptr;
    if (prefer_last != 0) {
        preferred = GetRemembered();
        // A hidden remembered element is dropped so that FocusPreferred looks for the preferred
        // order; kept, it would be missing from the list and index 0 would be taken.
        if (group == nullptr && preferred != nullptr && !Shown(preferred)) preferred = nullptr;
    }
    return FocusPreferred(preferred);
}

int32_t cUIP_Focus_System::FocusPreferred(cUI_Base* preferred) {
    UI_Input.Clear();
    if (!IsMenuActive(scene, true)) return 0;
    if (count == 0) {
        current = 0;
        return 1;
    }
    int32_t index = 0;
    if (preferred != nullptr) {
        for (int32_t i = 0; i < count; ++i)
            if (elements[static_cast<size_t>(i)] == preferred) index = i;
    } else {
        // Running backwards leaves the lowest matching index, the topmost such element; without a
        // match index 0 stands.
        for (int32_t i = count - 1; i >= 0; --i)
            if (elements[static_cast<size_t>(i)]->GetFocusOrder() == PREFERRED_ORDER) index = i;
    }
    GiveFocus(index);
    return 1;
}

int32_t cUIP_Focus_System::Enter(cUI_Scene*) {
    if (UI_Input.popup != nullptr || !IsMenuActive(scene, true)) return 0;
    if (rebuild == 0 && SomethingFocused()) return 1;
    UI_Input.Clear();
    Rebuild(1);
    // Must follow Rebuild, because ClearAll inside it sets the mark to 1 again and the next Enter
    // would rebuild once more.
    rebuild = 0;
    return 1;
}

int32_t cUIP_Focus_System::SetFocus(cUI_Base* element) {
    if (element == nullptr || !IsMenuActive(scene, false)) return 0;
    int32_t index = -1;
    for (int32_t i = 0; i < count; ++i)
        if (elements[static_cast<size_t>(i)] == element) index = i;
    if (index < 0) return 0;
    const cUI_System* ui = cUI_System::Get();
    // Nothing is done when the list, the element and the UI system already agree. If one of them
    // differs, the element loses and regains the focus, which brings them together.
    if (index == current && element->IsFocused() && ui != nullptr && ui->GetFocusedElement() == element) return 0;
    if (cUI_Base* was = GetCurrent()) was->OnFocusLost();
    GiveFocus(index);
    return 1;
}

int32_t cUIP_Focus_System::FocusFirst() {
    if (count == 0) return 1;
    int32_t index = 0;
    for (int32_t i = count - 1; i >= 0; --i)
        if (elements[static_cast<size_t>(i)]->GetFocusOrder() == PREFERRED_ORDER) index = i;
    if (cUI_Base* was = GetCurrent()) was->OnFocusLost();
    GiveFocus(index);
    return 1;
}

int32_t cUIP_Focus_System::FocusFirstElement() {
    if (!IsMenuActive(scene, false)) return 0;
    if (count == 0) return 1;
    if (cUI_Base* was = GetCurrent()) was->OnFocusLost();
    GiveFocus(0);
    return 1;
}

int32_t cUIP_Focus_System::FocusLastElement() {
    if (!IsMenuActive(scene, false)) return 0;
    if (count == 0) return 1;
    if (cUI_Base* was = GetCurrent()) was->OnFocusLost();
    GiveFocus(count - 1);
    return 1;
}

int32_t cUIP_Focus_System::Reset() {
    if (!IsMenuActive(scene, false)) return 0;
    UI_Input.Clear();
    // The old index may lie past a shorter list: with current at 7 and five entries, the last one,
    // index 4, gets the focus.
    if (count > 0) GiveFocus(std::clamp(current, 0, count - 1));
    return 1;
}

void cUIP_Focus_System::ResetGroups(const std::vector<cUI_Base*>& list) {
    group = nullptr;
    last_focused = nullptr;
    struct Walk {
        static void Run(const std::vector<cUI_Base*>& l) {
            for (cUI_Base* e : l) {
                // Menus are visited whether shown or not, so a hidden one does not bring back an
                // old place when it opens later.
                if (e->GetKind() == UILIB_TYPEID::Menu) e->SetFocusMemory(cID());
                Run(e->GetChildren());
            }
        }
    };
    Walk::Run(list);
    rebuild = 1;
}

int32_t cUIP_Focus_System::OfferGroup(cUI_Base* menu) {
    if (menu == nullptr) return 0;
    const bool eligible = Shown(menu) && menu->GetFocusOrder() != -1;
    if (menu == group) {
        if (eligible) return 1;
        group = nullptr;
        rebuild = 1;
        return 0;
    }
    if (!eligible) return 0;
    // A higher focus order takes over and an equal one does not: against a group of order 2, an
    // offer of 2 is refused and 3 accepted. The first of two equal menus therefore keeps the
    // group.
    if (group != nullptr && menu->GetFocusOrder() <= group->GetFocusOrder()) return 0;
    group = menu;
    rebuild = 1;
    return 1;
}

void cUIP_Focus_System::ForgetTree(const std::vector<cUI_Base*>& gone) {
    // Compares pointers without reading through them, so it also works for elements that are
    // already destroyed.
    auto is_gone = [&gone](const cUI_Base* e) { return e != nullptr && std::find(gone.begin(), gone.end(), e) != gone.end(); };
    bool listed = false;
    for (int32_t i = 0; i < count; ++i) listed = listed || is_gone(elements[static_cast<size_t>(i)]);
    if (listed) {
        // Nothing of a deleted element is called: the list is dropped and built again at the next Enter.
        elements.fill(nullptr);
        count = 0;
        current = 0;
        rebuild = 1;
    }
    if (is_gone(group)) {
        group = nullptr;
        rebuild = 1;
    }
    if (is_gone(last_focused)) last_focused = nullptr;
}

bool cUIP_Focus_System::Intersect(const float a[4], const float b[4], float& x, float& y) {
    const bool a_vertical = a[0] == a[2];
    const bool b_vertical = b[0] == b[2];
    // Two parallel segments count as not meeting, even if they overlap. A single vertical one is
    // handled apart, as its slope would divide by zero.
    if (a_vertical && b_vertical) return false;
    if (a_vertical || b_vertical) {
        const float* v = a_vertical ? a : b;
        const float* o = a_vertical ? b : a;
        const float slope = (o[3] - o[1]) / (o[2] - o[0]);
        x = v[0];
        y = o[1] + slope * (x - o[0]);
    } else {
        const float ma = (a[3] - a[1]) / (a[2] - a[0]);
        const float mb = (b[3] - b[1]) / (b[2] - b[0]);
        if (ma == mb) return false;
        const float ca = a[1] - ma * a[0];
        const float cb = b[1] - mb * b[0];
        x = (cb - ca) / (ma - mb);
        y = ma * x + ca;
    }
    auto inside = [x, y](const float* s) {
        return x >= std::min(s[0], s[2]) && x <= std::max(s[0], s[2]) && y >= std::min(s[1], s[3]) &&
               y <= std::max(s[1], s[3]);
    };
    // The lines may cross outside the segments, so the point has to lie within both. A ray from
    // (10, 20) to (5000, 20) meets an edge from (50, 10) to (50, 40) at (50, 20).
    return inside(a) && inside(b);
}

int32_t cUIP_Focus_System::Move(Direction direction) {
    if (!IsMenuActive(scene, false)) return 0;
    cUI_Base* c = GetCurrent();
    if (c == nullptr) return 0;
    ZVec3f p = c->GetPosition();
    if (direction == RIGHT) p.x = c->GetRight();
    float best = kNoCandidate;
    int32_t chosen = -1;
    for (int32_t i = 0; i < count; ++i) {
        cUI_Base* e = elements[static_cast<size_t>(i)];
        if (e == c || e->IsNavigable() == 0) continue;
        float ray[4];
        float edge[4];
        bool beyond = false;
        switch (direction) {
            case LEFT:
                // Compares the same side of both elements, so one that overlaps the current
                // element still qualifies if it reaches further in the direction.
                beyond = c->GetLeft() - e->GetLeft() > 0;
                ray[0] = c->GetLeft(), ray[1] = p.y, ray[2] = -kFar, ray[3] = p.y;
                e->GetRightEdge(edge);
                break;
            case RIGHT:
                beyond = e->GetRight() - c->GetRight() > 0;
                ray[0] = c->GetRight(), ray[1] = p.y, ray[2] = kFar, ray[3] = p.y;
                e->GetLeftEdge(edge);
                break;
            case UP:
                beyond = c->GetTop() - e->GetTop() > 0;
                ray[0] = p.x, ray[1] = c->GetTop(), ray[2] = p.x, ray[3] = -kFar;
                e->GetBottomEdge(edge);
                break;
            case DOWN:
                beyond = e->GetBottom() - c->GetBottom() > 0;
                ray[0] = p.x, ray[1] = c->GetBottom(), ray[2] = p.x, ray[3] = kFar;
                e->GetTopEdge(edge);
                break;
        }
        if (!beyond) continue;
        ZVec3f t;
        // A ray that misses the facing edge falls back to the element's position, so elements off
        // to the side stay reachable at a greater distance.
        if (!Intersect(ray, edge, t.x, t.y)) t = e->GetPosition();
        const float dx = t.x - p.x;
        // Moving right from (100, 50), a hit at (300, 50) is 200 away; a missed element at (120,
        // 70) counts as sqrt(20² + 300²), about 301, and loses although it is nearer on screen.
        const float dy = (direction == LEFT || direction == RIGHT) ? kCrossWeight * (t.y - p.y) : t.y - p.y;
        const float dz = t.z - p.z;
        const float d = (dx == 0 && dy == 0 && dz == 0) ? 1.0f : std::sqrt(dx * dx + dy * dy + dz * dz);
        // The strict comparison lets the earlier list entry win a tie.
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    if (chosen < 0) return 0;
    c->OnFocusLost();
    GiveFocus(chosen);
    return 1;
}

int32_t cUIP_Focus_System::FocusLinked(cNDS_ID& binding, cUI_Base& element) {
    cUI_Scene* in = element.GetScene() != nullptr ? element.GetScene() : scene;
    const cID target_id = binding.GetFocusTarget();
    if (in == nullptr || target_id.GetTypeIndex() == 0 || target_id.GetItemIndex() == 0) return 0;
    cUI_Base* target = in->FindElementByID(target_id);
    if (target == nullptr) return 0;
    cUI_Base* menu = target->GetKind() == UILIB_TYPEID::Menu ? target : target->GetMenu(false);
    if (menu != nullptr) {
        // The result of SetFocus is ignored: a link into a menu counts as handled even if its
        // default element is not in the current list.
        if (cUI_Base* first = cUI_Base::FindDefaultFocus(menu->GetChildren(), nullptr)) SetFocus(first);
        return 1;
    }
    ClearAll();
    BuildList(in);
    // Without a menu around the target the list is built anew, and a target that does not get
    // listed leaves the focus on index 0.
    FocusPreferred(target);
    return 1;
}
