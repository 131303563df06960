/** @file cUI_3DGraphText.h A 3D graph's axis label: a text at the screen projection of a node of the graph's scene. */
#pragma once

#include <cstdint>
#include <string>

#include "cZE_Primitive.h"

class cUI_Base;
class cZE_Node;

class cUI_3DGraphText : public cZE_Primitive {
public:
    cUI_3DGraphText() { cUI_3DGraphText::Reset(); }
    ~cUI_3DGraphText() override = default;

    // Text freed, owner and anchor cleared; the offset stays, as the owner set it.
    void Reset() override;
    // Shown and enabled as the owner is; nothing without one.
    int32_t IsShown() override;
    int32_t IsEnabled() override;
    void GetID(cID& out) override;
    // One quad for each character that is not a blank.
    int32_t GetQuadCount() override;
    // The glyphs of the default font at the screen position, relative to the owner's top left corner.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    // The batch of its plane key, else the one of its texture in its layer, in the owner's layer system.
    cZE_ZPlane_Texture* GetBatch() override;
    // The default font's page, the label's texture; null without a font manager or font.
    static cZE_Texture* FontPage();

    // Marks the label for rebuilding when the text differs; true then.
    bool SetText(const std::string& value);
    // The screen position for an anchor projected to x, y (-0.5..0.5) in an element of w x h, plus the offset.
    void Place(float projected_x, float projected_y, float w, float h);
    void MarkRebuild() { flags |= FLAG_REBUILD; }

    const std::string& GetText() const { return text; }
    cUI_Base* GetOwner() const { return owner; }
    void SetOwner(cUI_Base* value) { owner = value; }
    cZE_Node* GetAnchor() const { return anchor; }
    void SetAnchor(cZE_Node* value) { anchor = value; }
    void SetOffset(float x, float y) { offset[0] = x, offset[1] = y; }
    const float* GetOffset() const { return offset; }
    const float* GetScreenPosition() const { return screen; }

private:
    cUI_Base* owner = nullptr;
    float screen[2] = {0, 0};
    std::string text;
    float offset[2] = {0, 0};
    cZE_Node* anchor = nullptr;
};
