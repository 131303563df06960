/** @file UI_KindHelpers.h Small shared helpers of the element kinds: kind tests, tile counts, colours, texture pages. */
#pragma once

#include <cstdint>

#include "cID.h"

class cRM_TexPage;
class cZE_Texture;

// The panel and 3D widget kinds (trees and fields are neither).
bool Is_UI_Panel_ID(cID id);
// A cup of the game core with an item.
bool Is_Cup_ID(cID id);
// Tiles across and down a rectangle (left, top, right, bottom): trunc(width x a + 1), trunc(height x b + 1).
void UI_TileCounts(const float rect[4], float a, float b, int32_t out[2]);
// Each colour byte c[i] x f[i] / 255, truncated.
void UI_MultiplyColour(uint8_t out[4], const uint8_t c[4], const uint8_t f[4]);
// Cosine ease from a (t = 0) to b (t = 1).
float Interpolate_Cosine(float a, float b, float t);
// Texture page n of the current quality set, or null.
cRM_TexPage* UI_GetTexPage(int32_t n);
// The texture resource with this ID in resource set `set` (-1: the current set): true when the resource exists
// and is a texture or a texture page, with its loaded texture (null when not loaded) and its own ID.
bool UI_FindTexture(cID id, int32_t set, cZE_Texture** texture, cID* own_id);
