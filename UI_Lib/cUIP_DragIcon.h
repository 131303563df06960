/** @file cUIP_DragIcon.h The picture that follows the pointer while a row is dragged: a fixed region of texture page 2. */
#pragma once

#include <cstdint>

#include "cZE_Primitive.h"

class cUI_Base;
class cZE_ZPlane_Texture;

class cUIP_DragIcon : public cZE_Primitive {
public:
    static constexpr int32_t LAYER = 20;
    static constexpr uint32_t PLANE_KEY = 21000;
    static constexpr int32_t PAGE = 2;
    static constexpr uint16_t ID_ITEM = 9999;
    // The icon's texture-coordinate rectangle on its page, and the page size its texel size is taken from.
    static constexpr float UV[4] = {0.35546875f, 0.55859375f, 0.41796875f, 0.62109375f};
    static constexpr float PAGE_SIZE = 512.0f;

    cUIP_DragIcon();
    ~cUIP_DragIcon() override;
    cUIP_DragIcon(const cUIP_DragIcon&) = delete;
    cUIP_DragIcon& operator=(const cUIP_DragIcon&) = delete;

    // Primitive reset, then nothing dragged, hidden, on its layer and plane.
    void Reset() override;
    int32_t IsShown() override { return static_cast<int32_t>(shown); }
    // A fresh quad every frame: only a batch's dynamic members have their own buffers drawn.
    int32_t IsDynamic() override { return 1; }
    // One dynamic quad of the icon's rectangle at the icon's transform; 0 when hidden or without page or batch.
    int32_t Draw() override;
    void GetID(cID& out) override;
    // The batch of the dragged element's scene that draws the page on the icon's layer.
    cZE_ZPlane_Texture* GetBatch() override;

    void Show(cUI_Base* element) {
        dragged = element;
        shown = 1;
    }
    void Hide() { shown = 0; }
    cUI_Base* GetDragged() const { return dragged; }

private:
    void ResetOwn();

    cUI_Base* dragged = nullptr;
    uint32_t shown = 0;
};

// The program's one drag icon.
cUIP_DragIcon& UI_DragIcon();
