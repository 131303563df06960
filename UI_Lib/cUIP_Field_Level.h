/** @file cUIP_Field_Level.h The level cell: one to eight level icons in a centred row. */
#pragma once

#include "cUIP_Field.h"

class cUIP_Field_Level : public cUIP_Field {
public:
    // One level icon on texture page 2 (14 x 13 texels of the 512-texel page).
    static constexpr float ICON_UV[4] = {0.3984375f, 0.232421875f, 0.42578125f, 0.2578125f};
    static constexpr int32_t MAX_LEVEL = 8;

    cUIP_Field_Level();
    ~cUIP_Field_Level() override;

    void CopyFrom(const cUIP_Field& source) override;
    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    // Value 1-8 icons; 0 for any other value or without texture page 2.
    int32_t Draw(int32_t row, float x, float y) override;

    const uint8_t* GetLevelColour() const { return level_colour; }

protected:
    bool TakePrimed(const Primed& primed) override;

private:
    uint8_t level_colour[4] = {255, 255, 255, 255};
};
