/** @file cUIP_Spinner.h The skill badge: a background, a turning state ring, a progress band, a skill icon and a glow. */
#pragma once

#include <cstdint>
#include <memory>

#include "cID.h"
#include "cUIP_Frame.h"
#include "cUI_CVEntryLink.h"
#include "cZE_Base.h"
#include "cZE_Primitive.h"

class cBPC_Reader;
class cUIP_Spinner;
class cZE_Texture;

// One layer of the badge, drawn on a plane of its own so that the layers interleave with other elements.
class cUIP_SpinnerClump : public cZE_Primitive {
public:
    enum Kind : uint8_t { NONE, ICON, RING, GLOW, BAND };

    cUIP_SpinnerClump() { cUIP_SpinnerClump::Reset(); }
    // The primitive's reset, the word 1, no kind.
    void Reset() override;
    int32_t IsShown() override;
    // 0 without an owner or when unmarked.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    // A glow only while its owner is shown and focused; the others as their owner.
    int32_t IsEnabled() override;
    void GetID(cID& out) override;
    // By its plane key in the owner's layers, else the batch of its layer for its texture.
    cZE_ZPlane_Texture* GetBatch() override;

    void MarkRebuild() { flags |= FLAG_REBUILD; }
    bool IsMarked() const { return (flags & FLAG_REBUILD) != 0; }

    cUIP_Spinner* owner = nullptr;
    int32_t word = 1;
    Kind kind = NONE;
};

class cUIP_Spinner : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 36;
    static constexpr int32_t PAGE = 2;
    static constexpr int32_t BANDS = 8;
    static constexpr uint16_t DEFAULT_ICON = 10342;  // of textures (kind 3): cID 206950
    static constexpr uint32_t STATE_BIT = 1u << 8;
    // Texels (left, top, right, bottom) of the 512-texel page.
    static constexpr int32_t BACKGROUND_TEXELS[4] = {0, 68, 64, 132};
    static constexpr int32_t RING_TEXELS[4] = {80, 79, 118, 117};
    static constexpr int32_t GLOW_TEXELS[4] = {136, 68, 200, 132};
    static constexpr int32_t BAND_TEXELS[BANDS][4] = {{0, 136, 64, 200},   {68, 136, 132, 200},  {136, 136, 200, 200},
                                                      {204, 136, 268, 200}, {272, 136, 336, 200}, {0, 204, 64, 268},
                                                      {68, 204, 132, 268},  {136, 204, 200, 268}};
    static constexpr float BAND_THRESHOLDS[BANDS] = {0.05f, 0.15f, 0.25f, 0.38f, 0.55f, 0.65f, 0.80f, 1.0f};
    static constexpr float ICON_SCALE = 0.6f;
    static constexpr float ICON_CENTRE = -24.0f;

    cUIP_Spinner();
    ~cUIP_Spinner() override;

    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t RefreshNDS() override;
    int32_t Invalidate() override;
    int32_t OnFocusGained() override;
    int32_t OnFocusLost() override;
    int32_t RefreshLook() override;
    // The entry and the cache are the copy's own to find; the textures are copied.
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Spinner& operator=(const cUIP_Spinner& source);

    int32_t Relayout();
    // Once a frame before the layers draw: the glow and the icon follow the element, the ring turns.
    void FrameUpdate();
    void UpdateRing();
    void UpdateGlow();
    // The band 1-8 of the entry's progress towards its next level.
    static int32_t BandIndex(const UI_CVEntryFacts& entry);
    // The entry shown, read through the link; false without one or when the link cannot read it.
    bool ReadEntry(UI_CVEntryFacts& out) const;

    const void* GetEntry() const { return entry; }
    void SetEntry(const void* value) { entry = value; }
    float GetAngle() const { return angle; }
    void SetAngle(float value) { angle = value; }
    cUIP_SpinnerClump& GetRing() { return ring; }
    cUIP_SpinnerClump& GetGlow() { return glow; }
    cUIP_SpinnerClump& GetIcon() { return icon; }
    cUIP_SpinnerClump& GetBand() { return band; }

    static cUI_Base* Create() { return new cUIP_Spinner(); }
    // The node header and frame block, the clumps' plane keys, the event blocks; 0 without texture page 2.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    void SetUpClumps();
    void ResetClumps();
    static cZE_Texture* PageTexture();
    static cZE_Texture* DefaultIcon();

    const void* entry = nullptr;
    cUIP_SpinnerClump ring;
    cUIP_SpinnerClump glow;
    cUIP_SpinnerClump icon;
    cUIP_SpinnerClump band;
    float angle = 0.0f;
    std::unique_ptr<cZE_Base> cache;
    // The linked field the icon was last looked up for.
    cID shown_field;
};
