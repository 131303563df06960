/** @file cUI_3DPent.cpp The 3D pentagram: its fixed scene, the flower look-up, the flowers' scales and colours. */
#include "cUI_3DPent.h"

#include <cstdio>

#include "BPC_Debug.h"
#include "UI_ChartNodes.h"
#include "UI_WidgetHelpers.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// Shows two sets of five values as flower nodes whose size eases towards a target. SetChartTarget
// only stores a target; ShowValues moves the current scale towards it and writes size and colour
// to the nodes that FindNodes located. The node pointers belong to the scene and are forgotten
// before it changes, while the scales are kept apart from them and survive a change to another
// valid scene. A missing scene or incomplete scene ID puts the scales back to HIDDEN as well.
cUI_3DPent::cUI_3DPent() : cUI_3DChart(SCENE_ITEM, ANIMATION_ITEM) { ResetPent(); }

void cUI_3DPent::ResetPent() {
    ForgetNodes();
    ResetValues();
    width = 256;
    height = 256;
    SetFieldOfView(45.0f);
}

void cUI_3DPent::ResetValues() {
    for (int32_t set = 0; set < SETS; ++set) {
        // Shown and target scale are set together, so no flower eases on from an old value.
        for (int32_t i = 0; i < FLOWERS; ++i) current[set][i] = targets[set][i] = HIDDEN;
    }
}

void cUI_3DPent::ForgetNodes() {
    base_node = nullptr;
    for (int32_t set = 0; set < SETS; ++set) {
        pentagrams[set] = nullptr;
        for (cZE_Node*& flower : flowers[set]) flower = nullptr;
    }
    looked_up = false;
    RestartClock();
}

void cUI_3DPent::ReleaseMembers() {
    cUI_ViewPort::ReleaseMembers();
    ResetPent();
}

cUI_Base* cUI_3DPent::Clone() const {
    auto* copy = new cUI_3DPent();
    copy->CopyFrom(*this);
    return copy;
}

int32_t cUI_3DPent::OnSetBitmap(const cUI_Picture& picture) {
    // Has to come before the viewport's call, which may drop the scene the pointers lead into.
    if (DropsScene(picture)) ForgetNodes();
    cUI_ViewPort::OnSetBitmap(picture);
    const cID scene_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    if (Get3DScene() != nullptr && UI_IsComplete(scene_id)) return 1;
    ForgetNodes();
    ResetValues();
    if (GetQuadSlotCount() > 0) ReleaseVertexBuffer();
    return 1;
}

// A set or index out of range is refused and changes nothing. The value itself is not clamped,
// unlike in cUI_3DPieChart.
bool cUI_3DPent::SetChartTarget(int32_t set, int32_t index, float value) {
    if (!InRange(set, index)) return false;
    targets[set][index] = value;
    return true;
}

void cUI_3DPent::FindNodes(cZE_Scene& shown) {
    // The look-up table points into these buffers, so they must last until UI_FindWidgetNodes
    // returns. A name such as "Flower_1a-node" takes 14 characters and the terminator, which fits
    // in 16.
    char flower_names[SETS][FLOWERS][16];
    UI_WidgetNodeName names[3 + SETS * FLOWERS] = {{"Bg_Cylinders-node", &base_node, false},
                                                   {"Pentagram_1-node", &pentagrams[0], false},
                                                   {"Pentagram_2-node", &pentagrams[1], false}};
    size_t n = 3;
    for (int32_t set = 0; set < SETS; ++set) {
        for (int32_t i = 0; i < FLOWERS; ++i) {
            // Sets count from 1 and flowers from the letter a, so set 1 and flower 2 give
            // "Flower_2c-node".
            std::snprintf(flower_names[set][i], sizeof flower_names[set][i], "Flower_%d%c-node", set + 1, 'a' + i);
            names[n++] = {flower_names[set][i], &flowers[set][i], false};
        }
    }
    UI_FindWidgetNodes(shown, names, n, "3DPENT");
    if (base_node == nullptr) BPC_WarningPrintf("3DPENT --> Using a Scene without a Base Node");
    clock = 0.0;
}

void cUI_3DPent::ShowValues() {
    for (int32_t set = 0; set < SETS; ++set) {
        for (int32_t i = 0; i < FLOWERS; ++i) {
            // The scale moves on before the node is checked, so a flower without a node still
            // keeps up with its target.
            current[set][i] = UI_ApproachNow(current[set][i], targets[set][i], APPROACH);
            cZE_Node* flower = flowers[set][i];
            if (flower == nullptr) continue;
            const float s = current[set][i];
            // The animation may move a flower: its place is kept, only its size is the chart's.
            UI_SetScaledMatrix(*flower, flower->GetBindMatrix(), s, s, 1.0f, flower->GetLocalMatrix());
            const float* colour = set == 0 ? PALETTE[i] : SECOND_COLOUR;
            flower->SetColour(colour[0], colour[1], colour[2], colour[3]);
        }
    }
}
