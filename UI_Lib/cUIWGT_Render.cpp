/** @file cUIWGT_Render.cpp Starting a widget's scene once and rendering widgets into their frame buffers. */
#include <cmath>

#include "UI_TypeIDs.h"
#include "cBPC_System.h"
#include "cUIWGT_CoreLink.h"
#include "cUIWGT_System.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"
#include "cUI_FlowLink.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Display.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Scene.h"

namespace {
// The scene made current for a while; the one before comes back at the end.
class CurrentScene {
public:
    // The previous scene is read in the initialiser list, before the body replaces it. `system`
    // must not be null.
    CurrentScene(cUI_System* system, cUI_Scene* scene) : ui(system), previous(system->GetCurrentScene()) {
        ui->SetCurrentScene(scene);
    }
    ~CurrentScene() { ui->SetCurrentScene(previous); }
    // A copy would put the previous scene back a second time, possibly over one set since.
    CurrentScene(const CurrentScene&) = delete;
    CurrentScene& operator=(const CurrentScene&) = delete;

private:
    cUI_System* ui;
    cUI_Scene* previous;
};
}  // namespace

// The caller must have made `scene` current, as cUIWGT_Widget::Start does. Without a UI system
// nothing happens.
void UI_StartScene(cUI_Scene& scene) {
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr) return;
    ui->GetClock().Restart();
    // Blocks are rewound and stopped before any activation, so that what starts playing during the
    // loop below is not stopped again.
    cUI_Scene::ResetEventBlocksRecursive(scene.GetElements(), 0.0f);
    cUI_Scene::StopEventBlocksRecursive(scene.GetElements());
    const int32_t create = cUI_Message::MESSAGE_ON_CREATE;
    // A copy: an activation may change the top level.
    const std::vector<cUI_Base*> top = scene.GetElements();
    for (cUI_Base* e : top) {
        e->Activate();
        // The create block is restarted directly on the top-level element; its children get theirs
        // through the broadcast further down.
        if (e->GetEventSystem() != nullptr && e->FindEventBlock(create) != nullptr) e->GetEventSystem()->RestartBlock(create);
        e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        e->SetChangeFlags(e->GetChangeFlags() | cUI_Base::CH_REDRAW);
        cUI_Scene::BroadcastEvent(e->GetChildren(), create, true, true);
    }
    scene.MarkChanged();
    scene.GetFocusSystem().FocusFirst();
    scene.GetMessages().PostMessage(create, cID(UILIB_TYPEID::User, 1), cID(UILIB_TYPEID::Global, 1), cID(), 0, 0, 0, -1);
    ui->SetState(cUI_System::STATE_MENUS);
}

// The started flag is set before the checks, so Render does not call this again even if it returns
// early.
void cUIWGT_Widget::Start() {
    flags |= WF_STARTED;
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || scene == nullptr) return;
    CurrentScene current(ui, scene);
    UI_StartScene(*scene);
    // Looked up after the start because activation may change the elements. If there is no such
    // element, `master` is null, Render makes no frame buffer, and the scene is stepped but not
    // drawn.
    master = scene->FindElementByName("Master");
}

void cUIWGT_Widget::Render(bool render_all) {
    if (scene == nullptr) return;
    if (!render_all && (flags & WF_WANTS_RENDER) == 0) {
        // Nobody shows it: its frame goes until it is asked for again.
        frame_buffer.reset();
        return;
    }
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr) return;
    if ((flags & WF_STARTED) == 0) Start();
    // Made once at Master's size and kept; a later change of Master's size does not alter an
    // existing buffer.
    if (frame_buffer == nullptr && master != nullptr)
        frame_buffer.reset(UI_GetSceneLink().NewFrameBuffer(master->GetScaledWidth(), master->GetScaledHeight(), 1.0f));
    CurrentScene current(ui, scene);
    ui->BeginSceneDraw();
    const cZE_Display* display = cZE_Display::GetCurrent();
    const float scale = display != nullptr ? display->GetFrameTimeScale() : 1.0f;
    // Scales of 0 or less, 5 or more, or NaN count as 1, so one odd frame time cannot make the
    // scene jump.
    const float s = scale > 0.0f && scale < 5.0f ? scale : 1.0f;
    const float before = clock;
    clock += s;
    // Adding a small step to a large float can leave it unchanged, for example 16777216 + 1, and
    // then there is no time to step.
    if (clock != before) scene->StepTime(clock, before);
    // The widget's own clock runs two units a render while its scene steps one.
    clock += s;
    if (frame_buffer != nullptr) DrawIntoFrameBuffer();
    ui->EndSceneDraw();
}

// Needs a frame buffer and a scene, both checked by Render. Render target, display size and draw
// offset are changed for the pass and put back at the end.
void cUIWGT_Widget::DrawIntoFrameBuffer() {
    ZEGL& gl = ZE_GL();
    gl.PushRenderTarget(frame_buffer.get());
    // The 2D pass spans the display: for the widget it spans Master's buffer, Master's corner at its origin, so the
    // layout is drawn at its own size rather than squeezed from the whole screen.
    cZE_Display* display = cZE_Display::GetCurrent();
    const int32_t saved_w = display != nullptr ? display->GetWidth() : 0;
    const int32_t saved_h = display != nullptr ? display->GetHeight() : 0;
    // The display is resized only if its present size is valid and can therefore be restored.
    const bool resize = display != nullptr && saved_w > 0 && saved_h > 0;
    if (resize) display->SetSize(frame_buffer->GetWidth(), frame_buffer->GetHeight());
    // Elements subtract this offset, so with Master's left edge at 100 something at x 100 lands at
    // 0 in the buffer.
    UI_DrawOffset[0] = master != nullptr ? std::trunc(master->GetLeft()) : 0.0f;
    UI_DrawOffset[1] = master != nullptr ? std::trunc(master->GetTop()) : 0.0f;
    // Alpha 0 leaves the widget transparent wherever the scene draws nothing.
    gl.SetClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (cZE_Scene* own = scene->Get3DScene()) own->SetRenderTarget(frame_buffer.get());
    scene->Draw();
    gl.PopRenderTarget();
    UI_DrawOffset[0] = UI_DrawOffset[1] = 0;
    if (resize) display->SetSize(saved_w, saved_h);
    // Comes after the display size is restored, because the 2D pass spans the display.
    UI_GetSceneLink().Begin2D(0);
}

// The first call that finds widgets renders them all and sets SF_LIMITED; later calls render at
// most one. WF_RENDERED marks who has had a turn: with widgets 1, 2 and 3 all asking each time,
// three calls serve them in order, and the fourth finds nobody left, clears the marks and serves 1
// again.
int32_t cUIWGT_System::RenderDirtyWidgets() {
    if (BPC_System().GetQuality() == BPC_QUALITY_LOW) return 0;
    const cUIWGT_CoreLink* core = GetCoreLink();
    if (core == nullptr || !core->HasCurrentUser()) return 0;
    const cUI_System* ui = cUI_System::Get();
    const cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    // A transition holds back later renders but not the first full one.
    if ((flags & SF_LIMITED) != 0 && flow != nullptr && flow->IsInTransition()) return 0;
    int32_t passes = 2;
    if ((flags & SF_LIMITED) == 0) {
        flags |= SF_RENDER_ALL;
        passes = FIRST_PASSES;
    }
    const bool all = (flags & SF_RENDER_ALL) != 0;
    for (int32_t pass = 0; pass < passes; ++pass) {
        bool rendered = false;
        for (auto& widget : table) {
            if (widget == nullptr) continue;
            const uint32_t f = widget->GetFlags();
            if ((f & cUIWGT_Widget::WF_RENDERED) != 0 || (!all && (f & cUIWGT_Widget::WF_WANTS_RENDER) == 0)) continue;
            widget->Render(all);
            // The flags are read afresh because Render may have set WF_STARTED; writing back `f`
            // would lose it and start the scene again next time. The request is cleared, so the
            // widget must be asked for again.
            widget->SetFlags((widget->GetFlags() & ~cUIWGT_Widget::WF_WANTS_RENDER) | cUIWGT_Widget::WF_RENDERED);
            rendered = true;
            if (!all && (flags & SF_LIMITED) != 0) {
                flags &= ~SF_RENDER_ALL;
                return 1;
            }
        }
        if (rendered) {
            flags |= SF_LIMITED;
            break;
        }
        // Nobody was eligible in this pass: a new round opens, and the next pass can serve widgets
        // that already had their turn.
        for (auto& widget : table)
            if (widget != nullptr) widget->SetFlags(widget->GetFlags() & ~cUIWGT_Widget::WF_RENDERED);
    }
    flags &= ~SF_RENDER_ALL;
    return 0;
}
