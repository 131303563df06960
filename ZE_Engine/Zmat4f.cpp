/** @file Zmat4f.cpp Matrix product, inverse and rotation builders, in double precision stored as floats. */
#include "Zmat4f.h"

#include <cmath>
#include <utility>

void Zmat4f::Multiply(Zmat4f& dst, const Zmat4f& a, const Zmat4f& b) {
    // The product is collected here first, so dst may be the same matrix as a or b.
    float out[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(a.m[r * 4 + k]) * b.m[k * 4 + c];
            out[r * 4 + c] = static_cast<float>(sum);
        }
    for (int i = 0; i < 16; ++i) dst.m[i] = out[i];
}

bool Zmat4f::Invert(const Zmat4f& src, Zmat4f& dst) {
    // Left half src, right half the identity; the row operations that turn the left into the
    // identity turn the right into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = src.m[r * 4 + c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        // Taking the largest remaining element of the column avoids dividing by a zero on the
        // diagonal and limits rounding error.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (a[pivot][col] == 0.0) return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= scale;
        // Rows above the pivot are cleared as well as those below, so no back-substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            // Copied first, because the loop overwrites a[r][col] when c reaches col.
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    // dst is written only once src has been read in full, so both may be the same matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) dst.m[r * 4 + c] = static_cast<float>(a[r][c + 4]);
    return true;
}

namespace {
// Rows p and q become (row q x s + row p x c, row q x c - row p x s) on columns 0 to 2.
void Turn(float* m, int p, int q, double angle) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    for (int k = 0; k < 3; ++k) {
        // Both old values are read before either row is written. A quarter turn of rows 0 and 1 of
        // the identity gives row 0 = (0, 1, 0) and row 1 = (-1, 0, 0).
        const double rp = m[p * 4 + k];
        const double rq = m[q * 4 + k];
        m[p * 4 + k] = static_cast<float>(rq * s + rp * c);
        m[q * 4 + k] = static_cast<float>(rq * c - rp * s);
    }
}
// The three steps: angle c turns rows 0 and 1; angle b rows 2 and 0; angle a rows 2 and 1.
void StepC(float* m, double c) { Turn(m, 0, 1, c); }
// The row order sets the direction: passing 0, 2 instead would reverse the turn.
void StepB(float* m, double b) { Turn(m, 2, 0, b); }
void StepA(float* m, double a) { Turn(m, 2, 1, a); }
}  // namespace

// Each step multiplies from the left, so with row vectors the last step acts first: a vector is
// turned by a, then b, then c. SetIdentity also clears any translation.
void Zmat4f::SetRotation(float a, float b, float c) {
    SetIdentity();
    StepC(m, c);
    StepB(m, b);
    StepA(m, a);
}

// A vector is turned by c, then a, then b.
void Zmat4f::SetRotationYXZ(float a, float b, float c) {
    SetIdentity();
    StepB(m, b);
    StepA(m, a);
    StepC(m, c);
}

// A vector is turned by b, then a, then c.
void Zmat4f::SetRotationZXY(float a, float b, float c) {
    SetIdentity();
    StepC(m, c);
    StepA(m, a);
    StepB(m, b);
}

// Angles b and c turn the opposite way to the step-built rotations: a quarter turn of c alone
// gives row 0 = (0, -1, 0) here but (0, 1, 0) from SetRotation. Angle a turns the same way in
// both.
void Zmat4f::SetEulerXYZ(float a, float b, float c) {
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
                 cc = std::cos(c);
    const double v[16] = {cb * cc,
                          -cb * sc,
                          sb,
                          0,
                          sa * sb * cc + ca * sc,
                          ca * cc - sa * sb * sc,
                          -sa * cb,
                          0,
                          sa * sc - ca * sb * cc,
                          ca * sb * sc + sa * cc,
                          ca * cb,
                          0,
                          0,
                          0,
                          0,
                          1};
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(v[i]);
}

// The block holds 12 packed floats; null is ignored, and the translation of r is not applied.
void Zmat4f::RotateRows(float* block, const Zmat4f& r) {
    if (block == nullptr) return;
    for (int row = 0; row < 4; ++row) {
        float* v = block + row * 3;
        const double x = v[0], y = v[1], z = v[2];
        v[0] = static_cast<float>(x * r.m[0] + y * r.m[4] + z * r.m[8]);
        v[1] = static_cast<float>(x * r.m[1] + y * r.m[5] + z * r.m[9]);
        v[2] = static_cast<float>(x * r.m[2] + y * r.m[6] + z * r.m[10]);
    }
}
