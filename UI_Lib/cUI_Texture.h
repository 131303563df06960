/** @file cUI_Texture.h The picture element: a texture resource, a texture-page rectangle or a widget's frame, as one quad. */
#pragma once

#include "cUI_Base.h"
#include "cUI_ToolTipLink.h"
#include "cZE_ZPlane_Quad.h"

class cBPC_Reader;
class cUI_PictureSource;
class cUI_WidgetView;
class cZE_Texture;

class cUI_Texture : public cUI_Base {
public:
    static constexpr uint32_t EXTRA_SIZE = 20;
    // Texture flags.
    enum : uint32_t {
        TF_OPTION0 = 1u << 0,
        TF_OPTION1 = 1u << 1,
        TF_ENTRY_SHIFT = 2,
        TF_ENTRY_MASK = 0xFFu << 2,
        TF_PENDING = 1u << 10,
        TF_NO_INVALIDATE = 1u << 11,
    };
    // The resource that keeps its size on narrow screens.
    static constexpr uint16_t FIXED_SIZE_RESOURCE = 10216;

    cUI_Texture();
    ~cUI_Texture() override;

    void ReleaseVertexBuffer() override;                                   // 3
    void InvalidateVertexBuffer() override;                                // 4
    int32_t Draw() override;                                               // 11
    int32_t GetQuadCount() override { return 1; }                          // 34
    cUI_Base* Clone() const override;                                      // 36
    void ReleaseMembers() override;                                        // 38
    int32_t Tick(int32_t frame) override;                                  // 41
    int32_t CanFocus() override;                                           // 67
    float GetScaledWidth() const override;                                 // 74
    float GetScaledHeight() const override;                                // 75
    int32_t OnSetBitmap(const cUI_Picture& picture) override;              // 120
    int32_t AcceptsBitmap() override { return 1; }                         // 121
    int32_t GetPendingSelect() override { return (texture_flags & TF_PENDING) != 0 ? 1 : 0; }  // 122
    void ClearPendingSelect() override { texture_flags &= ~TF_PENDING; }   // 123
    int32_t Invalidate() override;                                         // 126
    int32_t OnLeft(int32_t state, float amount) override;                 // 159
    int32_t OnRight(int32_t state, float amount) override { return PassToTip(&cUI_Base::OnRight, state, amount); }  // 160
    int32_t OnUp(int32_t state, float amount) override { return PassToTip(&cUI_Base::OnUp, state, amount); }        // 161
    int32_t OnDown(int32_t state, float amount) override { return PassToTip(&cUI_Base::OnDown, state, amount); }    // 162
    int32_t OnAccept(int32_t state, float amount) override;                // 163
    int32_t OnBack(int32_t state) override;                                // 164
    int32_t OnInfo(int32_t state, float amount) override;                  // 166
    void SetAspect(int32_t a, int32_t b) override;                         // 204
    void CopyFrom(const cUI_Base& source) override;                        // 206
    bool GetTextureOption0() const { return (texture_flags & TF_OPTION0) != 0; }   // 208
    void SetTextureOption0(bool on) { SetTextureFlag(TF_OPTION0, on); }            // 209
    bool GetTextureOption1() const { return (texture_flags & TF_OPTION1) != 0; }   // 210
    void SetTextureOption1(bool on) { SetTextureFlag(TF_OPTION1, on); }            // 211

    // The texture shown and the primitive's, with the element's size taken from it.
    void SetTexture(cZE_Texture* t);
    cZE_Texture* GetShownTexture() const { return shown; }
    const float* GetUV() const { return uv; }
    uint32_t GetTextureFlags() const { return texture_flags; }
    int32_t GetPageEntry() const { return static_cast<int32_t>((texture_flags & TF_ENTRY_MASK) >> TF_ENTRY_SHIFT); }
    cUI_WidgetView* GetWidget() const { return widget; }
    // Takes ownership.
    void SetPictureSource(cUI_PictureSource* source);
    // The open tool tip, or null.
    cUI_Base* GetToolTip() const { return tool_tip.Get(); }
    // The quad of the last draw that reached the batches' stage.
    const cZE_ZPlane_Quad& GetLastQuad() const { return last_quad; }

    static cUI_Base* Create() { return new cUI_Texture(); }
    // The node header, the 20-byte block, the texture from the resource ID, the event blocks.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    void SetTextureFlag(uint32_t bit, bool on) { texture_flags = on ? (texture_flags | bit) : (texture_flags & ~bit); }
    // A page entry or a picture source sizes the element; otherwise the texture does.
    bool SizedByElement() const { return GetPageEntry() != 0 || picture != nullptr; }
    float* spare_values() { return GetSpareValues(); }
    // Its layers laid out again, so that it joins the batch of the texture it shows now.
    void Relayout();
    // State 0 is taken here; a key pressed goes to an open tool tip.
    int32_t PassToTip(int32_t (cUI_Base::*key)(int32_t, float), int32_t state, float amount);

    cZE_Texture* shown = nullptr;
    float uv[4] = {0, 0, 1, 1};
    uint32_t spare[2] = {0, 0};
    cUI_PictureSource* picture = nullptr;
    cUI_WidgetView* widget = nullptr;
    uint32_t texture_flags = 0;
    cZE_ZPlane_Quad last_quad;
    cUI_ToolTipHolder tool_tip;
};

// Draws of textures submitted statically since start (a UI-wide count).
extern uint32_t UI_StaticTextureSubmissions;
// Ticks of texture elements since start.
extern uint32_t UI_TextureTicks;
