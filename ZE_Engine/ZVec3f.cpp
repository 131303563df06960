/** @file ZVec3f.cpp Vector length and normalising in double precision. */
#include "ZVec3f.h"

#include <cmath>

float ZVec3f::Length() const {
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    return length == 0.0 ? 1.0f : static_cast<float>(length);
}

void ZVec3f::Normalise() {
    const double length = Length();
    x = static_cast<float>(x / length);
    y = static_cast<float>(y / length);
    z = static_cast<float>(z / length);
}
