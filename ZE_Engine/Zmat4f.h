/** @file Zmat4f.h 4x4 float matrix: row vectors (v' = v x M), translation in elements 12 to 14. */
#pragma once

// The memory image is the column-major matrix GL loads. In a x b, a's transform is applied first.
struct Zmat4f {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    Zmat4f Copy() const { return *this; }
    void SetIdentity() { *this = Zmat4f{}; }

    static void Multiply(Zmat4f& dst, const Zmat4f& a, const Zmat4f& b);
    // Gauss-Jordan with partial pivoting; a singular matrix returns false and leaves dst untouched.
    static bool Invert(const Zmat4f& src, Zmat4f& dst);
    // Rotations from three angles in radians, each built in steps on rows 0 to 2 from the identity.
    void SetRotation(float a, float b, float c);
    void SetRotationYXZ(float a, float b, float c);
    void SetRotationZXY(float a, float b, float c);
    void SetEulerXYZ(float a, float b, float c);
    // Rotates four rows of (x, y, z) by the upper 3x3 of m.
    static void RotateRows(float* block, const Zmat4f& m);
};
