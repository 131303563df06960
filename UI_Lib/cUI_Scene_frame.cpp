/** @file cUI_Scene_frame.cpp The scene's frame: update and draw steps, time steps, clip and viewport passes. */
#include <algorithm>
#include <cmath>

#include "cUI_Base.h"
#include "cUI_DataStoreLink.h"
#include "cUI_FlowLink.h"
#include "cUI_Menu.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Scene.h"

namespace {
// The clip pass, the viewport pass and the bound refresh share this test, so they agree on which
// elements take part in a frame.
bool Shown(cUI_Base* e) { return e->IsActive() && e->IsVisible(); }

// An element drawn into a menu's own frame buffer is clipped in the buffer's pixels: the window rectangle moved by
// the menu's bottom-left corner.
void FrameBufferShift(cUI_Base* e, float shift[2]) {
    // On this return, or when no parent has a layer system of its own, shift stays as passed in,
    // so the caller must zero it first.
    if ((e->GetStateFlags() & cUI_Base::SF_KEEP_OUT_OF_PLANES) == 0) return;
    for (cUI_Base* up = e->GetParent(); up != nullptr; up = up->GetParent()) {
        if (up->GetOwnLayerSystem() == nullptr) continue;
        const cUI_System* ui = cUI_System::Get();
        shift[0] = up->GetLeft();
        // GetBottom counts down from the window's top while clip rectangles count up from its
        // bottom: height 1080 and bottom 900 give a shift of 180.
        shift[1] = (ui != nullptr ? ui->GetHeight() : 0.0f) - up->GetBottom();
        return;
    }
}
}  // namespace

// Walks the scene from current to target in steps of at most 1, forwards or backwards, dispatching
// the time at the start of each step. From 2 to 4.5 it dispatches (2, 1), (3, 1) and (4, 0.5),
// with first set to 1 for the opening step alone.
void cUI_Scene::StepTime(float target, float current) {
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr) ui->SetCurrentScene(this);
    float e = target - current;
    // An infinite or NaN distance would never count down to zero in the loop below.
    if (e == 0.0f || !std::isfinite(e)) return;
    float step = e >= 1.0f ? 1.0f : (e <= -1.0f ? -1.0f : e);
    int32_t first = 1;
    while (std::fabs(e) != 0.0f) {
        if (ui != nullptr) ui->GetClock().SetTimes(ui->GetClock().GetTime(), current);
        DispatchTimeStep(current, step, first);
        first = 0;
        current += step;
        e -= step;
        // The last step takes the exact remainder, so the subtraction gives a true zero and the
        // loop ends without rounding residue.
        if (std::fabs(e) < 1.0f) step = e;
    }
    if (ui != nullptr) ui->GetClock().SetTimes(ui->GetClock().GetTime(), current);
    if (scene3d != nullptr) scene3d->SetAnimationTime(current);
}

void cUI_Scene::DispatchTimeStep(float time, float step, int32_t first) {
    cUI_System* ui = cUI_System::Get();
    // While a flow transition runs no element advances; the clock is restarted instead.
    if (ui != nullptr && ui->GetFlow() != nullptr && ui->GetFlow()->IsInTransition()) {
        cUI_Clock& clock = ui->GetClock();
        clock.SetTimes(clock.GetTime(), 0.0f);
        clock.Restart();
        return;
    }
    const uint32_t state = ui != nullptr ? ui->GetState() : cUI_System::STATE_MENUS;
    // Size and stop flag are read again before each element, so an element that sets the flag or
    // changes the top level during its own advance takes effect at once.
    for (size_t i = 0; i < elements.size() && dispatch_stopped == 0; ++i) {
        if (elements[i]->IsActive()) elements[i]->AdvanceTime(time, step, first, state);
    }
}

// The order matters: messages may change the tree and its data, clip rectangles and bound values
// are settled before the tree updates, and viewports render after that update.
int32_t cUI_Scene::Update() {
    cUI_SceneLink& link = UI_GetSceneLink();
    RebuildElementTable();
    link.DeliverMessages(*this);
    // Built on the first update and again whenever the mark is cleared. Raising table_rebuilt lets
    // this frame's passes see the new list; it drops again after the viewport pass.
    if (bound_list_built == 0) {
        BuildBoundList();
        table_rebuilt = 1;
        bound_list_built = 1;
    }
    if (screen_element != nullptr) ScreenCallbackStep();
    // The stack holds rectangles from the last frame; emptied, the clip pass starts from the whole
    // window.
    clip_stack.clear();
    clip_stack_empty = 1;
    ClipPass();
    RefreshMenusRecursive(elements);
    RefreshBoundElements();
    // Every watching element has seen the change.
    if (cUI_System* ui = cUI_System::Get()) ui->SetGameDataChanged(false);
    UI_HitWords[0] = UI_HitWords[1] = 0;
    for (size_t i = 0; i < elements.size(); ++i) elements[i]->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    ViewportPass();
    table_rebuilt = 0;
    if (widget == 0) link.FocusEnter(*this);
    if (cUI_System* ui = cUI_System::Get()) ui->AdvanceCursorPulse();
    if (!link.Is3DDrawingOff()) {
        link.Begin2D(static_cast<int32_t>(widget));
        link.Draw3D(*this, camera_flag);
    }
    return 1;
}

// Runs one whole frame. The per-frame marks are cleared at the end because update, layers and
// ticks may still read them.
int32_t cUI_Scene::Draw() {
    cUI_SceneLink& link = UI_GetSceneLink();
    Update();
    SubmitLayers();
    link.DrawLayers(*this);
    TickElements();
    ClearContextTable();
    // Ticks may have changed the tree, so the table is brought up to date before its pointers are
    // followed below.
    RebuildElementTable();
    for (cUI_Base* e : bound) e->SetElementFlags(e->GetElementFlags() & ~cUI_Base::EF_PRIMED);
    for (cUI_Base* e : table) e->SetChangeFlags(e->GetChangeFlags() & ~cUI_Base::CH_PARENT_REDRAW);
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr) {
        ui->ClearContextSetFlags();
        ui->SetResized(false);
    }
    drawn = 1;
    link.Begin2D(0);
    return 1;
}

// Does its work once, then again only after MarkLayersForSubmission has cleared the mark; other
// frames return at once.
void cUI_Scene::SubmitLayers() {
    if (layers_submitted != 0) return;
    cUI_SceneLink& link = UI_GetSceneLink();
    link.PrepareLayers(*this);
    RebuildElementTable();
    for (cUI_Base* e : table) {
        if ((e->GetStateFlags() & cUI_Base::SF_KEEP_OUT_OF_PLANES) != 0 || e->GetKind() == UILIB_TYPEID::Menu) continue;
        link.AssignToLayer(*this, *e);
        // Everything redrawn, and a switched-off element keeps its mark.
        e->SetChangeFlags(cUI_Base::CH_EVERYTHING | cUI_Base::CH_MATRIX | (e->GetChangeFlags() & cUI_Base::CH_INACTIVE));
    }
    layers_submitted = 1;
}

void cUI_Scene::ScreenCallbackStep() {
    screen_element->CallFrameCallback();
}

// Intersects the stacked rectangles, inner with inner and outer with outer. As y grows upwards,
// the lower top and the higher bottom win: spans 100 to 500 and 150 to 450 leave 150 to 450.
void cUI_Scene::CurrentClipRect(cUI_ClipRect& out) const {
    if (clip_stack.empty()) {
        const cUI_System* ui = cUI_System::Get();
        const float w = ui != nullptr ? ui->GetWidth() : 0.0f;
        const float h = ui != nullptr ? ui->GetHeight() : 0.0f;
        out.inner[0] = out.outer[0] = 0;
        out.inner[1] = out.outer[1] = 0;
        out.inner[2] = out.outer[2] = w;
        out.inner[3] = out.outer[3] = h;
        return;
    }
    out = clip_stack.front();
    for (const cUI_ClipRect& r : clip_stack) {
        for (float* rect : {out.inner, out.outer}) {
            const float* in = rect == out.inner ? r.inner : r.outer;
            rect[0] = std::max(rect[0], in[0]);
            rect[1] = std::min(rect[1], in[1]);
            rect[2] = std::min(rect[2], in[2]);
            rect[3] = std::max(rect[3], in[3]);
        }
    }
}

// Relies on the table's tree order: a clipping menu opens when met, and the first shown element
// that is not below it closes it. The open list and clip_stack grow and shrink together.
void cUI_Scene::ClipPass() {
    RebuildElementTable();
    std::vector<cUI_Base*> open;  // clipping menus, innermost last
    cUI_ClipRect current;
    CurrentClipRect(current);
    // Needs a non-empty open list; both callers check or have already ruled that out.
    auto pop = [&]() {
        if (!clip_stack.empty()) clip_stack.pop_back();
        open.pop_back();
        clip_stack_empty = clip_stack.empty() ? 1 : 0;
        CurrentClipRect(current);
    };
    auto store = [&](cUI_Base* e, bool clipped) {
        e->SetFlags(clipped ? (e->GetFlags() | cZE_Primitive::FLAG_REBUILD) : (e->GetFlags() & ~cZE_Primitive::FLAG_REBUILD));
        float shift[2] = {0, 0};
        if (clipped) FrameBufferShift(e, shift);
        float* spare_values = e->GetSpareValues();
        for (int i = 0; i < 4; ++i) {
            // Even indexes are x and odd ones y, so i & 1 picks the matching shift: with a shift
            // of (100, 180), left 300 becomes 200 and top 900 becomes 720.
            spare_values[i] = current.inner[i] - shift[i & 1];
            spare_values[4 + i] = current.outer[i] - shift[i & 1];
        }
    };
    for (cUI_Base* e : table) {
        // Hidden elements are passed over and keep the flag and rectangle they last had.
        if (!Shown(e)) continue;
        if (e->GetKind() == UILIB_TYPEID_PCTabList) tab_list = e;
        if (e->GetKind() == UILIB_TYPEID::Menu) {
            if (!open.empty() && !e->HasAncestorID(open.back()->GetElementID())) pop();
            cUI_ClipRect rect;
            // A menu whose GetClipRect fails opens nothing and is treated below like an ordinary
            // element.
            if ((e->GetMenuFlags() & 0x20u) != 0 && e->GetClipRect(rect)) {
                clip_stack.push_back(rect);
                clip_stack_empty = 0;
                open.push_back(e);
                ++clip_menus;
                CurrentClipRect(current);
                continue;
            }
        }
        if (open.empty()) {
            e->SetFlags(e->GetFlags() & ~cZE_Primitive::FLAG_REBUILD);
        } else if (e->HasAncestorID(open.back()->GetElementID())) {
            store(e, true);
        } else {
            pop();
            store(e, false);
        }
    }
}

// Spreads the cost of idle viewports over frames. The first walk finds the lowest render counter
// among the shown idle ones, the second renders those holding it: with counters 7, 5 and 9, the
// one with 5 is drawn.
void cUI_Scene::ViewportPass() {
    cUI_SceneLink& link = UI_GetSceneLink();
    RebuildElementTable();
    if (table.empty()) return;
    auto role = [](cUI_Base* e) -> cUI_ViewportRole* {
        return e->IsViewport() != 0 ? dynamic_cast<cUI_ViewportRole*>(e) : nullptr;
    };
    // A start value meant to lie above any counter, so the minimum comes from a real candidate.
    viewport_turn = 999999999;
    for (cUI_Base* e : table) {
        cUI_ViewportRole* v = role(e);
        if (v == nullptr) continue;
        if (!Shown(e)) {
            v->ReleaseRenderTarget();
        } else if (!v->NeedsRender() && v->HasSceneAndCamera()) {
            viewport_turn = std::min(viewport_turn, v->GetRenderCounter());
        }
    }
    for (cUI_Base* e : table) {
        if (e->GetKind() == UILIB_TYPEID::Menu) {
            link.MenuFramePass(*e);
            if (auto* menu = dynamic_cast<cUI_Menu*>(e)) {
                menu->ClearFrameFlags();
                // Its buffer is drawn now, before the scene's layers show it.
                menu->PrepareFrameBuffer();
            }
            continue;
        }
        cUI_ViewportRole* v = role(e);
        if (v == nullptr) continue;
        if (!Shown(e)) {
            v->ReleaseRenderTarget();
        } else if (v->GetRenderCounter() == viewport_turn || v->NeedsRender() || e->IsFocusable() || !v->HasActiveScene() ||
                   !v->HasReadyFrameBuffer()) {
            v->Render();
        }
    }
    viewport_turn += 1;
}

// Gives every viewport a fresh target and render at once, hidden ones included, without regard to
// turns.
void cUI_Scene::ResetViewports() {
    RebuildElementTable();
    for (cUI_Base* e : table) {
        if (e->IsViewport() == 0) continue;
        if (auto* v = dynamic_cast<cUI_ViewportRole*>(e)) {
            v->ReleaseRenderTarget();
            v->Render();
        }
    }
}

void cUI_Scene::RefreshBoundElements() {
    for (size_t i = 0; i < bound.size(); ++i) {
        cUI_Base* e = bound[i];
        // SF_NODE23 keeps an element's bound data refreshed even while it is hidden.
        if ((e->GetStateFlags() & cUI_Base::SF_NODE23) != 0 || Shown(e)) e->RefreshNDS();
    }
}
