/** @file KT_Coach_Search.cpp The coaches' experience filter. */
#include "KT_Coach_Search.h"

#include <cmath>

#include "cKT_Character.h"

int32_t Coach_Experience_Filter(const float* reference, const cKT_Character* coach) {
    const float r = reference != nullptr ? *reference : 0.0f;
    if (r <= 0.0f) return 1;
    if (coach == nullptr) return 0;
    const float e = coach->Get_Experience();
    // Worked in double and rounded once, so that the edges fall as the float values say.
    const float d = static_cast<float>(std::fabs(static_cast<double>(e) - static_cast<double>(r)) / static_cast<double>(r));
    if (r >= e) return static_cast<double>(d) <= 0.5 ? 1 : 0;
    return static_cast<double>(d) <= static_cast<double>(0.1f) ? 1 : 0;
}
