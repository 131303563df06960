/** @file cUIP_Scaler.h The slider: a gauge whose fill shows a value against a range, with its number and a caption. */
#pragma once

#include <cstdint>

#include "cUIP_Frame.h"
#include "cUIP_TextLine.h"

class cBPC_Reader;
class cUIP_Title;
class cZE_Font;
class cZE_Texture;

class cUIP_Scaler : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 64;
    static constexpr int32_t PAGE = 2;
    // The value meaning "no number": an empty gauge and the character 182.
    static constexpr int32_t NO_NUMBER = 31268;
    static constexpr char UNKNOWN_CHARACTER = static_cast<char>(182);
    enum : uint32_t {
        GF_PLACE_MASK = 7u,
        GF_BANDS = 1u << 3,
        GF_HOLD = 1u << 4,
        GF_BIT5 = 1u << 5,
        GF_FROM_RIGHT = 1u << 6,
    };
    enum : uint32_t { PLACE_NONE = 0, PLACE_LEFT = 1, PLACE_RIGHT = 2 };
    // Texture page 2 rectangles (u0, v0, u1, v1) of a 512-texel page.
    static constexpr float FILL_UV[4] = {0.0859375f, 0.09375f, 0.087890625f, 0.109375f};
    static constexpr float TRACK_UV[4] = {0.134765625f, 0.53515625f, 0.330078125f, 0.55859375f};
    // The class-wide sizes in pixels.
    struct Style {
        float track;
        float fill;
        float number_offset;
    };
    static Style style;
    static void ResetStyle();

    cUIP_Scaler();
    ~cUIP_Scaler() override;

    // Rebuilds the fill, the track and the number when marked; 0 when unmarked or without page 2.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    // The caption and the number join the layers with it, each in a batch of its font's page.
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    void Unbind() override { ShowValue(); }
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t* GetValuePtr() override { return &value; }
    void SetDataValue(int32_t v) override { value = v; }
    int32_t Invalidate() override;
    // The shown value starts from 0 again.
    int32_t Activate() override;
    cZE_Primitive* GetTextPrimitive() override;
    int32_t CollectTexts(cUI_TextList& list) override;
    void SetAspect(int32_t, int32_t) override {}
    int32_t RefreshLook() override;
    // The gauge takes no input.
    int32_t MoveRight(int32_t, float) override { return 1; }
    int32_t MoveLeft(int32_t, float) override { return 1; }
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Scaler& operator=(const cUIP_Scaler& source);

    // The shown value := Value (1 for no number) and no longer held.
    void ShowValue();
    // The number's font, "KT_ARIAL_18.MET" of size 18, looked up once.
    cZE_Font* GetFont();
    // Corner 0's colour, or under the bands bit the band of Value / Range x 100 with corner 0's alpha.
    void GetBarColour(uint8_t out[4]);
    // The fill's width in pixels for the shown value (not clamped to the track).
    int32_t FillWidth() const;
    // The number as drawn: "%d" of the shown value, or the character 182 for no number.
    void FormatNumber(char out[16]) const;
    uint32_t GetGaugeFlags() const { return gauge_flags; }
    void SetGaugeFlags(uint32_t v) { gauge_flags = v; }
    int32_t GetRange() const { return range; }
    void SetRange(int32_t v) { range = v; }
    int32_t GetValue() const { return value; }
    float GetShownValue() const { return shown_value; }
    const uint8_t* GetNumberColour() const { return number_colour; }
    cUIP_Title* GetTitle() const { return title; }
    cUIP_Title* MakeTextPrimitive();
    void DropTextPrimitive();
    const cUIP_TextLine& GetNumberLine() const { return number_line; }

    static cUI_Base* Create() { return new cUIP_Scaler(); }
    // The node header and frame block, the number colour, gauge bits and range, the caption when its string index is
    // not 0, the event blocks; 0 (the file failed) without texture page 2.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    static cZE_Texture* PageTexture();

    uint32_t gauge_flags = GF_BANDS | GF_HOLD;
    int32_t range = 100;
    int32_t value = 100;
    cZE_Font* font = nullptr;
    float shown_value = 0;
    uint8_t number_colour[4] = {255, 255, 255, 255};
    cUIP_Title* title = nullptr;
    cUIP_TextLine number_line;
};
