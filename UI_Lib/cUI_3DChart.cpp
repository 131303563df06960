/** @file cUI_3DChart.cpp The fixed scene, copy and frame of the chart widgets. */
#include "cUI_3DChart.h"

#include "UI_ChartNodes.h"

void cUI_3DChart::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    // The viewport's copy replaces the scene the nodes belong to.
    ForgetNodes();
    cUI_ViewPort::CopyFrom(source);
}

cZE_Scene* cUI_3DChart::EnsureScene() {
    // The same IDs again change nothing.
    OnSetBitmap(UI_FixedPicture(scene_item, animation_item));
    return cUI_3DWidget::EnsureScene();
}

void cUI_3DChart::Render() {
    cZE_Scene* shown = BeginFrame(base_node != nullptr);
    if (shown == nullptr) {
        ResetValues();
        return;
    }
    if (base_node != nullptr) {
        ShowValues();
        AdvanceClock(*shown, LOOP_LENGTH);
    }
    cUI_ViewPort::Render();
}
