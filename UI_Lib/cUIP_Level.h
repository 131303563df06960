/** @file cUIP_Level.h The level bar: a number 0-8 shown as icons on a strip of texture page 2, with an optional caption. */
#pragma once

#include <cstdint>

#include "cUIP_Frame.h"

class cBPC_Reader;
class cUIP_Title;
class cZE_Texture;

class cUIP_Level : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 56;
    static constexpr int32_t PAGE = 2;
    static constexpr int32_t MAX_LEVEL = 8;
    // The value meaning "no number": shown as no icons.
    static constexpr int32_t NO_NUMBER = 31268;
    enum : uint32_t { LF_STRIP = 1u << 0 };
    // Texture page 2 rectangles (u0, v0, u1, v1) of a 512-texel page.
    static constexpr float STRIP_UV[4] = {0.43359375f, 0.232421875f, 0.638671875f, 0.2578125f};
    static constexpr float ICON_UV[4] = {0.3984375f, 0.232421875f, 0.42578125f, 0.2578125f};

    cUIP_Level();
    ~cUIP_Level() override;

    // Rebuilds its quads in its plane's dynamic batch when marked; 0 when unmarked or without page 2.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    // Its caption joins the layers with it, in a batch of the font's page.
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t* GetValuePtr() override { return &level; }
    void SetDataValue(int32_t value) override { SetValue(value); }
    int32_t Invalidate() override;
    cZE_Primitive* GetTextPrimitive() override;
    int32_t CollectTexts(cUI_TextList& list) override;
    int32_t RefreshLook() override;
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Level& operator=(const cUIP_Level& source);

    // A new number marks the bar for redraw: 31268 shows none, more than 8 shows 8.
    void SetValue(int32_t value);
    int32_t GetLevel() const { return level; }
    uint32_t GetLevelFlags() const { return level_flags; }
    void SetStrip(bool on) { level_flags = on ? (level_flags | LF_STRIP) : (level_flags & ~LF_STRIP); }
    cUIP_Title* GetTitle() const { return title; }
    // The caption, made (owned by this bar) when there is none.
    cUIP_Title* MakeTextPrimitive();
    // Off the layers and deleted.
    void DropTextPrimitive();

    static cUI_Base* Create() { return new cUIP_Level(); }
    // The node header and frame block, the strip bit, the caption when its string index is not 0, the event blocks;
    // 0 (the file failed) without texture page 2.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    static cZE_Texture* PageTexture();

    uint32_t level_flags = LF_STRIP;
    int32_t level = 0;
    cUIP_Title* title = nullptr;
};
