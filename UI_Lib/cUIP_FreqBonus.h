/** @file cUIP_FreqBonus.h The frequency-bonus badge: one of eight icons of texture page 2, tinted by a rating. */
#pragma once

#include <cstdint>
#include <string>

#include "cUI_Base.h"

class cBPC_Reader;
class cUIP_Title;
class cZE_Texture;

class cUIP_FreqBonus : public cUI_Base {
public:
    static constexpr uint32_t EXTRA_SIZE = 36;
    static constexpr int32_t PAGE = 2;
    static constexpr int32_t ICONS = 8;
    static constexpr int32_t NO_NUMBER = 31268;
    static constexpr char UNKNOWN_CHARACTER = static_cast<char>(182);
    // Icon n's texels (left, top, right, bottom) on the 512-texel page, n = 1-8.
    static constexpr int32_t ICON_TEXELS[ICONS][4] = {{0, 272, 29, 302},  {34, 272, 63, 302}, {0, 306, 29, 336},
                                                      {34, 306, 63, 336}, {0, 340, 29, 370},  {34, 340, 63, 370},
                                                      {0, 374, 29, 404},  {34, 374, 63, 404}};
    // The tint of each rating band: alpha, red, green, blue (to 60, 61-70, 71-80, 81-90, 91 on).
    static constexpr uint8_t TINTS[5][4] = {
        {255, 254, 252, 250}, {255, 254, 252, 200}, {255, 254, 252, 150}, {255, 254, 252, 100}, {255, 254, 252, 50}};
    struct Style {
        float uv[ICONS][4];
    };
    static Style style;
    static void ResetStyle();

    cUIP_FreqBonus();
    ~cUIP_FreqBonus() override;

    // One centred quad of the icon, when the icon is 1-8; 0 when unmarked or without the page.
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* batch) override;
    void DetachFromPlanes(cZE_ZPlane_System* layers) override;
    void RegisterTextures(ZE_TextureUseTable* table) override;
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    int32_t* GetValuePtr() override { return &value; }
    void SetDataValue(int32_t v) override { value = v; }
    void SetDataValue2(int32_t v) override { icon_index = v; }
    int32_t Invalidate() override;
    cZE_Primitive* GetTextPrimitive() override;
    int32_t CollectTexts(cUI_TextList& list) override;
    // The value, the icon and the title's presence are the source's too; the value and the icon stay.
    void CopyFrom(const cUI_Base& source) override;
    cUIP_FreqBonus& operator=(const cUIP_FreqBonus& source);

    // The band of the rating: 0 to 60 (and negative), then every ten up to 4 from 91 (no number included).
    static int32_t BandOf(int32_t rating);
    // The band's colour times the element's corner colour, channel by channel.
    void TintFor(int32_t rating, int32_t corner, uint8_t out[4]);
    // The title, made empty and owned when there is none.
    cUIP_Title* MakeTextPrimitive();
    // The title deleted; the scene's static layers rebuilt. 1.
    int32_t DropTextPrimitive();

    int32_t GetValue() const { return value; }
    int32_t GetIconIndex() const { return icon_index; }
    int32_t GetRecordWord() const { return record_word; }
    const std::string& GetText() const { return text; }
    float GetTextWidth() const { return text_width; }
    cUIP_Title* GetTitle() const { return title; }

    static cUI_Base* Create() { return new cUIP_FreqBonus(); }
    // The node header, the record word, the title when its string is set, the event blocks; 0 without the page.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    static cZE_Texture* PageTexture();

    int32_t value = 0;
    int32_t icon_index = 4;
    int32_t record_word = 0;
    float text_width = 1.0f;
    std::string text;
    cUIP_Title* title = nullptr;
};
