/** @file cUIP_Field_Progress.h The progress-bar cell: a bar of the primed percentage, a shadow and an optional second bar. */
#pragma once

#include "cUIP_Field.h"

class cUIP_Field_Progress : public cUIP_Field {
public:
    enum : uint32_t { PO_SHADOW = 1u << 0, PO_SECOND_BAR = 1u << 1 };
    // The solid rectangle of texture page 2 every quad of the bar uses.
    static constexpr float SOLID_UV[4] = {0.162109375f, 0.794921875f, 0.177734375f, 0.810546875f};
    static constexpr uint8_t SHADOW_ALPHA = 100;

    cUIP_Field_Progress();
    ~cUIP_Field_Progress() override;

    void CopyFrom(const cUIP_Field& source) override;
    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    void ApplyColours(const cZE_QuadColours& block) override;
    int32_t Draw(int32_t row, float x, float y) override;

    // The chain's options.
    uint32_t GetOptions() const;
    void SetOptions(uint32_t value) { options = value & 3u; }
    int32_t GetSecondValue() const { return second_value; }
    void SetSecondValue(int32_t v) { second_value = v; }
    const uint8_t* GetSecondColour() const { return second_colour; }

protected:
    bool TakePrimed(const Primed& primed) override;
    bool HasBinding() const override;
    void TakeRecordOptions(uint32_t word) override { options = word & 3u; }

private:
    uint32_t options = PO_SHADOW;
    int32_t second_value = 0;
    uint8_t second_colour[4] = {255, 255, 255, 255};
};
