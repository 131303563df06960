/** @file cUI_3DGraphText.cpp The 3D graph's axis labels: text, owner and the placement on the screen. */
#include "cUI_3DGraphText.h"

#include "cUI_Base.h"

void cUI_3DGraphText::Reset() {
    cZE_Primitive::Reset();
    text.clear();
    text.shrink_to_fit();
    owner = nullptr;
    anchor = nullptr;
}

int32_t cUI_3DGraphText::IsShown() { return owner != nullptr ? owner->IsShown() : 0; }

int32_t cUI_3DGraphText::IsEnabled() { return owner != nullptr ? owner->IsEnabled() : 0; }

void cUI_3DGraphText::GetID(cID& out) {
    if (owner != nullptr) {
        owner->GetID(out);
    } else {
        out = cID();
    }
}

int32_t cUI_3DGraphText::GetQuadCount() {
    int32_t n = 0;
    for (char c : text) n += c != ' ' ? 1 : 0;
    return n;
}

bool cUI_3DGraphText::SetText(const std::string& value) {
    if (value == text) return false;
    text = value;
    MarkRebuild();
    return true;
}

void cUI_3DGraphText::Place(float projected_x, float projected_y, float w, float h) {
    screen[0] = w * (1.0f + projected_x) - w / 2.0f + offset[0];
    screen[1] = h / 2.0f + h * projected_y + offset[1];
}
