/** @file UI_ChartNodes.cpp Node scaling and the fixed-resource picture of the chart widgets. */
#include "UI_ChartNodes.h"

#include "cRM_Resource.h"
#include "cUI_ViewPort.h"
#include "cZE_Node.h"

// Rescales a chart node's matrix and builds pictures from fixed item numbers. The scale is applied
// to `kept`, not to the node's current matrix, so repeated calls do not compound it, and the node
// is marked dirty only when an element differs.
bool UI_SetScaledMatrix(cZE_Node& node, const Zmat4f& kept, float x, float y, float z, const Zmat4f& at) {
    Zmat4f scale;
    scale[0] = x;
    scale[5] = y;
    scale[10] = z;
    Zmat4f made;
    Zmat4f::Multiply(made, scale, kept);
    // Elements 12 to 14 come from `at` after the product, which would otherwise overwrite them.
    for (int i = 12; i < 15; ++i) made[i] = at[i];
    Zmat4f& local = node.GetLocalMatrix();
    bool changed = false;
    for (int i = 0; i < 16; ++i) changed = changed || local[i] != made[i];
    if (!changed) return false;
    local = made;
    node.MarkDirty();
    return true;
}

cUI_Picture UI_FixedPicture(uint16_t scene_item, uint16_t animation_item) {
    cUI_Picture picture;
    picture.SetSceneID(cID(RESOURCE_ZSCENE, scene_item));
    picture.SetAnimationID(cID(RESOURCE_ZANIMATION, animation_item));
    return picture;
}
