/** @file cUI_3DChart.cpp The fixed scene, copy and frame of the chart widgets. */
#include "cUI_3DChart.h"

#include "UI_ChartNodes.h"
#include "cRM_Resource.h"
#include "cRM_System.h"

void cUI_3DChart::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    // The viewport's copy replaces the scene the nodes belong to.
    ForgetNodes();
    cUI_ViewPort::CopyFrom(source);
}

bool cUI_3DChart::ShowsFixedResources() const {
    if (Get3DScene() == nullptr || GetResourceID() != cID(RESOURCE_ZSCENE, scene_item)) return false;
    const cID animation_id(RESOURCE_ZANIMATION, animation_item);
    if (GetAnimation() != nullptr) return GetAnimationID() == animation_id;
    const cRM_System* rm = cRM_System::GetCurrent();
    const cRM_Resource* r = rm != nullptr ? rm->FindResource(animation_id) : nullptr;
    // Nothing to bind: asking again would put the nodes back to their bind pose each frame, over the chart's values.
    return r == nullptr || r->GetKind() != RESOURCE_ZANIMATION || r->GetLoaded() == nullptr;
}

cZE_Scene* cUI_3DChart::EnsureScene() {
    if (!ShowsFixedResources()) OnSetBitmap(UI_FixedPicture(scene_item, animation_item));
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
