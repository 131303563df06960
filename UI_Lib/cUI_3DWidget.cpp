/** @file cUI_3DWidget.cpp The node look-up and scene hand-over the 3D widgets share. */
#include "cUI_3DWidget.h"

#include "cNDS_Prime.h"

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
