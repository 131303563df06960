/** @file ZVec3f.h Three-float vector of the engine's maths. */
#pragma once

struct ZVec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const ZVec3f& other) const { return x == other.x && y == other.y && z == other.z; }
    // A zero vector counts as length 1, so normalising it leaves it zero.
    float Length() const;
    void Normalise();
};
