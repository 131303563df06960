/** @file cUI_3DPieChart.cpp The 3D pie chart: its fixed scene, the segment look-up, the segments' lengths. */
#include "cUI_3DPieChart.h"

#include <algorithm>
#include <cstdio>

#include "BPC_Debug.h"
#include "UI_ChartNodes.h"
#include "UI_WidgetHelpers.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Shows five values as segment nodes stretched along y. SetSegmentValue limits a value here and
// stores it as a target; ShowValues eases the shown length towards it and rebuilds the node's
// matrix from the bind matrix saved by FindNodes. OnSetBitmap gives the viewport the fixed scene
// whatever the record names, and uses the record's own scene ID only as a switch. Node pointers
// are forgotten before a scene goes, and the values are reset apart from them.
float KeptInRange(float value) {
    // A value that is no number counts as none.
    if (!(value >= cUI_3DPieChart::SMALLEST)) return cUI_3DPieChart::SMALLEST;
    return std::min(value, cUI_3DPieChart::LARGEST);
}
}  // namespace

cUI_3DPieChart::cUI_3DPieChart() : cUI_3DChart(SCENE_ITEM, ANIMATION_ITEM) {
    ForgetNodes();
    ResetValues();
}

void cUI_3DPieChart::ResetValues() {
    for (Segment& s : segments) s.current = s.target = SMALLEST;
}

void cUI_3DPieChart::ForgetNodes() {
    base_node = nullptr;
    // The saved matrix may stay: it is read only while node is set, and FindNodes fills both
    // together.
    for (Segment& s : segments) s.node = nullptr;
    looked_up = false;
    RestartClock();
}

void cUI_3DPieChart::ReleaseMembers() {
    cUI_ViewPort::ReleaseMembers();
    ForgetNodes();
    ResetValues();
}

cUI_Base* cUI_3DPieChart::Clone() const {
    auto* copy = new cUI_3DPieChart();
    copy->CopyFrom(*this);
    return copy;
}

int32_t cUI_3DPieChart::OnSetBitmap(const cUI_Picture& picture) {
    cUI_Picture fixed = UI_FixedPicture(SCENE_ITEM, ANIMATION_ITEM);
    fixed.words[PICTURE_TEXTURES] = picture.words[PICTURE_TEXTURES];
    // Tests the fixed picture and not the one passed in, since the fixed one is what the viewport
    // receives next.
    if (DropsScene(fixed)) ForgetNodes();
    cUI_ViewPort::OnSetBitmap(fixed);
    const cID own_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    if (Get3DScene() == nullptr || !UI_IsComplete(own_id)) {
        // Switched off. The nodes are looked up again so that the chart can be switched on.
        ForgetNodes();
        ResetValues();
    }
    return 1;
}

bool cUI_3DPieChart::SetSegmentValue(int32_t index, float value) {
    if (index < 0 || index >= SEGMENTS) return false;
    segments[index].target = KeptInRange(value);
    return true;
}

bool cUI_3DPieChart::SetChartTarget(int32_t set, int32_t index, float value) {
    // Another set stops at the first test, so no segment's target is touched.
    return set == 0 && SetSegmentValue(index, value);
}

void cUI_3DPieChart::FindNodes(cZE_Scene& shown) {
    base_node = shown.FindNode("ChartBase-node");
    for (int32_t i = 0; i < SEGMENTS; ++i) {
        char name[16];
        // Names count from 1, so index 0 looks for "Chart01-node".
        std::snprintf(name, sizeof name, "Chart0%d-node", i + 1);
        Segment& s = segments[i];
        s.node = shown.FindNode(name);
        if (s.node != nullptr) s.saved = s.node->GetBindMatrix();
    }
    shown.SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, true);
    if (base_node == nullptr)
        BPC_WarningPrintf("3DPIECHART: scene [%s] has no node named [ChartBase-node]", shown.GetName().c_str());
}

void cUI_3DPieChart::ShowValues() {
    for (Segment& s : segments) {
        if (s.node == nullptr) continue;
        // The lower limit holds for the eased value too, so the y scale cannot fall to zero and
        // flatten the segment.
        s.current = std::max(UI_ApproachNow(s.current, s.target, APPROACH), SMALLEST);
        // Scales from the saved matrix each time. At 0.5 the segment stays at half its bind
        // length; scaling the node's last matrix would halve it again on every frame.
        UI_SetScaledMatrix(*s.node, s.saved, 1.0f, s.current, 1.0f, s.saved);
    }
}
