/** @file cKT_Characteristic.cpp A characteristic of a person: a weighted blend of the five traits. */
#include "cKT_Characteristic.h"

#include "cKT_Characteristics_System.h"
#include "kt_strings.h"

namespace {

// Blends a person's traits into one weighted value and looks up a characteristic's texts by
// number, falling back to a fixed text when there is no string table.
const char* Characteristic_Text_Of(uint16_t number) {
    const cKT_Strings* table = KT_Characteristics != nullptr ? KT_Characteristics->Get_Strings() : nullptr;
    return table != nullptr ? table->Get_String(number) : KT_NOT_LOCALISED;
}

}  // namespace

float cKT_Characteristic::Evaluate(const KT_Traits& person) const {
    float sum = 0.0f;
    for (int32_t i = 0; i < TRAIT_COUNT; ++i) {
        const float value = static_cast<float>(person.traits[i]);
        // With its invert bit set, a trait of 30 counts as 0.7 instead of 0.3. Traits can hold up
        // to 127, so an inverted share can drop below 0: 127 gives -0.27.
        const float share = (invert >> i) & 1u ? (100.0f - value) / 100.0f : value / 100.0f;
        sum += weights[i] * share;
    }
    return sum > 1.0f ? 1.0f : sum;
}

int32_t cKT_Characteristic::Evaluate_Percent(const KT_Traits& person) const {
    return static_cast<int32_t>(static_cast<double>(Evaluate(person)) * 100.0);
}

const char* cKT_Characteristic::Get_Name() const { return Characteristic_Text_Of(name); }
const char* cKT_Characteristic::Get_Text() const { return Characteristic_Text_Of(text); }

void cKT_Characteristic::Clear() { *this = cKT_Characteristic(); }
