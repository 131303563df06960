/** @file cUIP_Field_Icon.h The icon cell: a primed icon from a texture page rectangle or a whole texture, centred. */
#pragma once

#include "cUIP_Field.h"

class cUIP_Field_Icon : public cUIP_Field {
public:
    // The icon a row past the store shows.
    static constexpr uint32_t DEFAULT_ICON = 207032;

    cUIP_Field_Icon();
    ~cUIP_Field_Icon() override;

    void CopyFrom(const cUIP_Field& source) override;
    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    int32_t Draw(int32_t row, float x, float y) override;
    // Asking for a priming also drops a whole-texture icon.
    void SetNeedsPriming(bool on) override;

    cID GetIconID() const { return icon_id; }
    int32_t GetPageIndex() const { return page_index; }
    const float* GetUV() const { return uv; }
    const uint8_t* GetIconColour() const { return icon_colour; }
    // The texture the icon was last drawn from (null before a draw finds it).
    cZE_Texture* GetIconTexture() const { return texture; }

protected:
    bool TakePrimed(const Primed& primed) override;

private:
    void Defaults();

    cID icon_id;
    int32_t icon_index = 0;
    cZE_Texture* texture = nullptr;
    float uv[4] = {0, 0, 1, 1};
    int32_t page_index = 0;
    uint8_t icon_colour[4] = {255, 255, 255, 255};
};
