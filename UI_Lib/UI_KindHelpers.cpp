/** @file UI_KindHelpers.cpp Small shared helpers of the element kinds. */
#include "UI_KindHelpers.h"

#include <cmath>

#include "UI_TypeIDs.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cRM_TexPage.h"

// Sorts IDs by type index, does the arithmetic for tiles, colours and easing, and looks up
// textures. The functions keep no state between calls and need no order. The two look-ups ask for
// the current resource system each time and report nothing found when there is none.
bool Is_UI_Panel_ID(cID id) {
    using K = UILIB_TYPEID;
    switch (id.GetTypeIndex()) {
        case K::PCFrame:
        case K::PCColumn:
        case K::PCPage:
        case K::PCSpreadSheet:
        case K::PCSelectBox:
        case K::PCTabList:
        case K::PCScaler:
        case K::PCTickBox:
        case K::PCButton:
        case K::PCBox:
        case K::PCScrollBar:
        case K::PCLineGraph:
        case K::PCFreqBonus:
        case K::PCSpinner:
        case K::PCLevel:
        case K::PCViewPort:
        case K::PCSceneControl:
        case K::Icon3D:
        case K::Spinner3D:
        case K::Graph3D:
        case K::Pent3D:
        case K::PieChart3D: return true;
        default: return false;
    }
}

bool Is_Cup_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == UI_KTCORE_TYPEID_Cup; }

void UI_TileCounts(const float rect[4], float a, float b, int32_t out[2]) {
    // A width of 90 with a = 0.25 gives 22.5 + 1 = 23.5, so 23 tiles; a width of 0 still gives 1.
    out[0] = static_cast<int32_t>(std::trunc((rect[2] - rect[0]) * a + 1.0f));
    out[1] = static_cast<int32_t>(std::trunc((rect[3] - rect[1]) * b + 1.0f));
}

void UI_MultiplyColour(uint8_t out[4], const uint8_t c[4], const uint8_t f[4]) {
    // The product is an int, so 255 x 255 does not overflow; 128 x 128 / 255 gives 64, and a
    // factor of 255 leaves the byte unchanged.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(c[i] * f[i] / 255);
}

float Interpolate_Cosine(float a, float b, float t) {
    // The weight d runs from 0 at t = 0 through about 0.5 at t = 0.5 to 1 at t = 1. t is not
    // clamped: past 1 the value turns back towards a.
    const float d = (1.0f - std::cos(3.14159265f * t)) / 2.0f;
    return (1.0f - d) * a + d * b;
}

cRM_TexPage* UI_GetTexPage(int32_t n) {
    cRM_System* rm = cRM_System::GetCurrent();
    // The range is tested before the cast to 16 bits, which would otherwise turn 65536 into page
    // 0.
    if (rm == nullptr || n < 0 || n > 0xFFFF) return nullptr;
    return dynamic_cast<cRM_TexPage*>(rm->FindResource(cID(RESOURCE_TEXPAGE, static_cast<uint16_t>(n))));
}

bool UI_FindTexture(cID id, int32_t set, cZE_Texture** texture, cID* own_id) {
    cRM_System* rm = cRM_System::GetCurrent();
    const cRM_Resource* r = nullptr;
    if (rm != nullptr) r = set < 0 ? rm->FindResource(id) : rm->FindResourceInSet(id, set);
    // Only textures and texture pages load a texture; any other kind's object is something else.
    if (r != nullptr && r->GetKind() != RESOURCE_ZTEXTURE && r->GetKind() != RESOURCE_TEXPAGE) r = nullptr;
    if (texture != nullptr) *texture = r != nullptr ? static_cast<cZE_Texture*>(r->GetLoaded()) : nullptr;
    // On failure the caller's ID keeps its old value, whereas the texture pointer is set to null.
    if (own_id != nullptr && r != nullptr) *own_id = r->GetID();
    return r != nullptr;
}
