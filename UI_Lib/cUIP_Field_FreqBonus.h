/** @file cUIP_Field_FreqBonus.h The frequency-bonus cell: a number in the UI's default font and its bonus icon. */
#pragma once

#include "cUIP_Field.h"

class cUIP_Field_FreqBonus : public cUIP_Field {
public:
    enum : uint32_t { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };
    static constexpr int32_t BONUS_ICONS = 8;
    // The bonus icons on texture page 1 (left u, top v, right u, bottom v), by bonus 1-8.
    static constexpr float BONUS_UV[BONUS_ICONS][4] = {
        {0.0f, 0.53125f, 0.056640625f, 0.58984375f},        {0.06640625f, 0.53125f, 0.123046875f, 0.58984375f},
        {0.0f, 0.59765625f, 0.056640625f, 0.65625f},        {0.06640625f, 0.59765625f, 0.123046875f, 0.65625f},
        {0.0f, 0.6640625f, 0.056640625f, 0.72265625f},      {0.06640625f, 0.6640625f, 0.123046875f, 0.72265625f},
        {0.0f, 0.73046875f, 0.056640625f, 0.7890625f},      {0.06640625f, 0.73046875f, 0.123046875f, 0.7890625f},
    };
    // The character shown for an unknown value.
    static constexpr char UNKNOWN_CHARACTER = static_cast<char>(182);

    cUIP_Field_FreqBonus();
    ~cUIP_Field_FreqBonus() override;

    void CopyFrom(const cUIP_Field& source) override;
    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    // 0 without the default font, or without texture page 1 when a bonus icon is due.
    int32_t Draw(int32_t row, float x, float y) override;

    // The chain's alignment of the number.
    uint32_t GetOptions() const;
    void SetOptions(uint32_t value) { options = value & 3u; }
    int32_t GetBonus() const { return bonus; }
    void SetBonus(int32_t b) { bonus = b; }

protected:
    bool TakePrimed(const Primed& primed) override;
    bool PrimesWithSubmit() const override { return true; }
    bool NeedsStoreItem() const override { return false; }
    void TakeRecordOptions(uint32_t word) override { options = word & 3u; }

private:
    uint32_t options = ALIGN_CENTRE;
    int32_t bonus = 0;
};
