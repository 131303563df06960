/** @file UI_ChartNodes.h How the chart widgets size their nodes: a scale on the node's own axes over a kept matrix. */
#pragma once

#include "cNDS_Prime.h"

class cZE_Node;
struct Zmat4f;

// The node's local matrix := `kept` scaled along the node's own axes by (x, y, z), with the translation of `at`.
// The node is marked dirty only when its matrix changes; true when it did.
bool UI_SetScaledMatrix(cZE_Node& node, const Zmat4f& kept, float x, float y, float z, const Zmat4f& at);

// The picture a chart hands to the viewport for its fixed scene and animation (resource items), no textures.
cUI_Picture UI_FixedPicture(uint16_t scene_item, uint16_t animation_item);
