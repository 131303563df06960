/** @file cUI_3DIcon.h A 3D button or tick box: an icon node that slides forward on focus, pushes in on accept, and an idle loop. */
#pragma once

#include <cstdint>

#include "cUI_3DWidget.h"

class cUI_3DIcon : public cUI_3DWidget {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::Icon3D;
    static constexpr size_t RECORD_SIZE = cUI_ViewPort::RECORD_SIZE + 4;
    static constexpr uint16_t ACCEPT_SOUND = 14002;
    static constexpr double LOOP_LENGTH = 16.666666666666668;  // seconds
    static constexpr float FOCUS_TARGET = 0.2f;
    static constexpr float PUSH_DEPTH = 0.1f;
    static constexpr float SETTLED = 0.01f;
    enum : uint32_t {
        IF_PUSHED = 1u << 0,
        IF_SPRINGING = 1u << 1,
        IF_ACCEPTS = 1u << 3,
        IF_MOVING = 1u << 4,
        IF_ALWAYS_RENDER = 1u << 5,
        IF_RESET = 0x3Fu,
    };

    cUI_3DIcon();

    // --- element slots ---
    cUI_Base* Clone() const override;
    void CopyFrom(const cUI_Base& source) override;
    void ReleaseMembers() override;
    int32_t OnSetBitmap(const cUI_Picture& picture) override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t OnAccept(int32_t state, float amount) override;
    int32_t GetPendingSelect() override { return pending_select; }
    void ClearPendingSelect() override { pending_select = 0; }

    // --- the scene's viewport pass ---
    bool NeedsRender() override;
    void Render() override;

    static cUI_Base* Create() { return new cUI_3DIcon(); }
    // The viewport's record and blocks, then the icon's option word: bit 0 takes the accept key, bit 1 renders
    // every frame.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

    uint32_t GetIconFlags() const { return icon_flags; }
    cZE_Node* GetIconNode() const { return icon_node; }
    cZE_Node* GetInactiveNode() const { return inactive_node; }
    int32_t GetPushed() const { return pushed; }

private:
    void ResetIcon();
    void ForgetNodes() override;
    void FindNodes(cZE_Scene& shown) override;
    // The icon node's step towards its target and the idle loop's clock.
    void Animate(cZE_Scene& shown);

    uint32_t icon_flags = 0;
    cZE_Node* inactive_node = nullptr;
    cZE_Node* icon_node = nullptr;
    int32_t pushed = 0;
    int32_t pending_select = 0;
};
