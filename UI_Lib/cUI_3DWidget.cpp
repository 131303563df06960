/** @file cUI_3DWidget.cpp The node look-up and scene hand-over the 3D widgets share. */
#include "cUI_3DWidget.h"

#include "UI_WidgetHelpers.h"
#include "cNDS_Prime.h"
#include "cZE_Display.h"
#include "cZE_Scene.h"

namespace {
double PresentTime() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    return display != nullptr ? display->GetPresentTime() : 0.0;
}
}  // namespace

cZE_Scene* cUI_3DWidget::EnsureScene() {
    cZE_Scene* shown = cUI_ViewPort::EnsureScene();
    if (shown != nullptr && !looked_up) {
        looked_up = true;
        FindNodes(*shown);
    }
    return shown;
}

bool cUI_3DWidget::DropsScene(const cUI_Picture& picture) const {
    const cID scene_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    return scene_id != resource_id || scene_id.GetTypeIndex() == 0 || scene_id.GetItemIndex() == 0;
}

cZE_Scene* cUI_3DWidget::BeginFrame(bool has_key_node) {
    if (!has_key_node || (change_flags & CH_SIZE) != 0 || Get3DScene() == nullptr) {
        PrepareRender();
        if (Get3DScene() == nullptr) {
            ForgetNodes();
            return nullptr;
        }
    }
    return Get3DScene();
}

double cUI_3DWidget::AdvanceClock(cZE_Scene& shown, double loop_length) {
    const double now = PresentTime();
    // A first frame would add the whole time since the display started; a display that has not presented yet is at 0.
    const double elapsed = last_present > 0.0 && now > last_present ? now - last_present : 0.0;
    last_present = now;
    cUI_LoopClock loop;
    loop.Set(clock);
    loop.Advance(elapsed, loop_length);
    clock = loop.Get();
    loop.WriteTo(shown);
    return elapsed;
}

void cUI_3DWidget::StartClockAt(double phase) {
    clock = phase;
    last_present = PresentTime();
}

void cUI_3DWidget::RestartClock() {
    clock = 0.0;
    last_present = 0.0;
}
