/** @file ZE_Curves.cpp Curve helpers in double precision. */
#include "ZE_Curves.h"

#include <cmath>

float ZE_BezierValue(float s, float p0, float p1, float p2, float p3) {
    const double t = s;
    const double u = 1.0 - t;
    return static_cast<float>(p0 * u * u * u + 3.0 * p1 * t * u * u + 3.0 * p2 * t * t * u + p3 * t * t * t);
}

float ZE_BezierSolve(float guess, float p0, float p1, float p2, float p3, float target) {
    // A guess that is not a number starts low too: a NaN s would never narrow the bracket.
    double s = !(guess > 0.1f) ? 0.1 : (guess >= 0.9f ? 0.9 : guess);
    double lo = 0.0;
    double hi = 1.0;
    // Each pass halves the bracket, so the loop ends within a few dozen passes.
    for (;;) {
        const double value = ZE_BezierValue(static_cast<float>(s), p0, p1, p2, p3);
        if (std::fabs(value - target) <= 0.001) return static_cast<float>(s);
        if (target < value)
            hi = s;
        else
            lo = s;
        if (hi - lo <= 0.001) return static_cast<float>(s);
        s = lo + (hi - lo) / 2.0;
    }
}

float ZE_LerpStep(float start, float t, float span, float delta) {
    return static_cast<float>(start + double(t) / span * delta);
}
