/** @file UI_WidgetHelpers.cpp Node look-up, approach and the looping clock of the 3D widgets. */
#include "UI_WidgetHelpers.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "BPC_Debug.h"
#include "cZE_Display.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// Binds a widget's node pointers by name, moves shown values towards their targets step by step,
// and keeps a looping time for the scene. Finding the nodes stops the scene's own clock, so its
// animation time then has to come from cUI_LoopClock: Advance first, then WriteTo. The setters
// mark a node dirty only when its value really changes.
int32_t UI_FindWidgetNodes(cZE_Scene& scene, const UI_WidgetNodeName* names, size_t count, const char* widget) {
    std::vector<cID> ids;
    scene.GetNodeIDs(ids);
    if (ids.size() > 100) ids.resize(100);
    if (ids.size() > 1) {
        for (cID id : ids) {
            if (id.GetTypeIndex() != cZE_Node::TYPE_INDEX || id.GetItemIndex() == 0 || !scene.IsNodeID(id)) continue;
            cZE_Node* node = scene.GetNode(id);
            const char* name = node != nullptr ? node->GetName().c_str() : nullptr;
            if (name == nullptr) continue;
            // The text may stand anywhere in the name, so one node can fill several slots.
            for (size_t i = 0; i < count; ++i)
                if (std::strstr(name, names[i].text) != nullptr) *names[i].slot = node;
        }
    }
    scene.SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, true);
    int32_t missing = 0;
    for (size_t i = 0; i < count; ++i) {
        // Slots are not cleared here: one must start null for its missing node to be counted.
        if (!names[i].key || *names[i].slot != nullptr) continue;
        BPC_WarningPrintf("%s: scene [%s] has no node named [%s]", widget != nullptr ? widget : "widget",
                          scene.GetName().c_str(), names[i].text);
        ++missing;
    }
    return missing;
}

float UI_Approach(float value, float target, float factor, float frame_scale) {
    // A scale outside the range, such as after a very long frame, counts as 1 so that the step
    // cannot leap.
    const float s = frame_scale > 0.0f && frame_scale < 5.0f ? frame_scale : 1.0f;
    // From 0 towards 10 with factor 0.25 and scale 2, the step gives 5. A product of factor and
    // scale above 1 would pass the target.
    return value + (target - value) * factor * s;
}

float UI_ApproachNow(float value, float target, float factor) {
    const cZE_Display* display = cZE_Display::GetCurrent();
    return UI_Approach(value, target, factor, display != nullptr ? display->GetFrameTimeScale() : 1.0f);
}

float UI_ApproachOffsetZ(cZE_Node& node, float target, float factor) {
    ZVec3f offset = node.GetPositionOffset();
    const float z = UI_ApproachNow(offset.z, target, factor);
    if (z != offset.z) {
        offset.z = z;
        node.SetPositionOffset(offset);
        node.MarkDirty();
    }
    // Measured after the step; callers can compare it with a tolerance to see when the move is
    // done.
    return std::fabs(z - target);
}

bool UI_SetNodeValue(cZE_Node* node, float& field, float value) {
    if (field == value) return false;
    field = value;
    if (node != nullptr) node->MarkDirty();
    return true;
}

void cUI_LoopClock::Advance(double elapsed, double loop_length) {
    if (time < 0.0) time = 0.0;
    time += elapsed;
    // The overshoot is dropped, not carried over: 9.5 + 1.0 on a loop of 10 gives 0, not 0.5.
    if (time >= loop_length) time = 0.0;
}

void cUI_LoopClock::WriteTo(cZE_Scene& scene) const { scene.SetAnimationTime(time); }
