/** @file cZE_AniKey.h Keys of animation curves: their file records, values and interpolation towards the next key. */
#pragma once

#include <cstdint>

#include "ZVec3f.h"
#include "Zmat4f.h"
#include "cZE_Base.h"

class cBPC_Reader;

// Interpolation modes, three bits per component in a key's mode word.
enum eZE_KeyMode : uint32_t { ZE_KEY_STEP = 1, ZE_KEY_LINEAR = 2, ZE_KEY_BEZIER = 3 };

// In-time, in-value, out-time, out-value: the Bezier handles of one component.
struct ZE_KeyTangent {
    float in_time = 0.0f;
    float in_value = 0.0f;
    float out_time = 0.0f;
    float out_value = 0.0f;
};

// One key of a curve. The base holds no value and cannot be read from a file.
class cZE_AniKey : public cZE_Base {
public:
    enum Kind : int32_t { KIND_BASE = 0, KIND_TRANSLATION = 1, KIND_SCALE = 2, KIND_ROTATION = 3, KIND_MATRIX = 5 };

    cZE_AniKey() = default;
    // A key of a kind (1, 2, 3 or 5), or null for any other.
    static cZE_AniKey* Make(int32_t kind);

    virtual void Reset();
    virtual void GetVector(ZVec3f& out) const { out = ZVec3f{}; }
    virtual float GetFloat() const { return 0.0f; }
    // The identity for keys without a matrix.
    virtual void GetMatrix(Zmat4f& out) const { out = Zmat4f{}; }
    virtual int32_t GetKind() const { return KIND_BASE; }
    // The value at `t` on the way from this key to `next`; an unknown mode leaves the output untouched. Each
    // kind of key has one of the three; the others do nothing.
    virtual void InterpolateMatrix(const cZE_AniKey&, float, Zmat4f&) const {}
    virtual void InterpolateFloat(const cZE_AniKey&, float, float&) const {}
    virtual void InterpolateVector(const cZE_AniKey&, float, ZVec3f&) const {}
    // Reads the key's record; returns the current error index.
    virtual int32_t Read(cBPC_Reader& record);

    // The mode of component c after the rules between two keys: Bezier only when both keys say so.
    static uint32_t SegmentMode(uint32_t mine, uint32_t theirs);
    // Component c's value from `from` (value a, handles ta) to `to` (value b, handles tb) at time t.
    static void Blend(uint32_t mode, float t0, float a, const ZE_KeyTangent& ta, float t1, float b,
                      const ZE_KeyTangent& tb, float t, float& out);

    uint32_t flags = 0;
    float time = 0.0f;
    uint32_t modes = 0;  // bits 0-2 first component, 3-5 second, 6-8 third

    uint32_t ModeOf(int component) const { return (modes >> (3 * component)) & 7u; }
};

// Translation (kind 1) and scale (kind 2) keys: a vector with handles per component.
class cZE_AniKeyVector : public cZE_AniKey {
public:
    static constexpr int32_t RECORD_SIZE = 68;

    explicit cZE_AniKeyVector(int32_t kind) : kind(kind) { Reset(); }
    void Reset() override;
    void GetVector(ZVec3f& out) const override { out = value; }
    int32_t GetKind() const override { return kind; }
    void InterpolateVector(const cZE_AniKey& next, float t, ZVec3f& out) const override;
    int32_t Read(cBPC_Reader& record) override;

    ZVec3f value;
    ZE_KeyTangent tangents[3];

private:
    int32_t kind;
};

class cZE_AniKeyTranslation : public cZE_AniKeyVector {
public:
    cZE_AniKeyTranslation() : cZE_AniKeyVector(KIND_TRANSLATION) {}
};

class cZE_AniKeyScale : public cZE_AniKeyVector {
public:
    cZE_AniKeyScale() : cZE_AniKeyVector(KIND_SCALE) {}
};

// An angle in degrees.
class cZE_AniKeyRotation : public cZE_AniKey {
public:
    static constexpr int32_t RECORD_SIZE = 28;

    cZE_AniKeyRotation() { Reset(); }
    void Reset() override;
    float GetFloat() const override { return angle; }
    int32_t GetKind() const override { return KIND_ROTATION; }
    void InterpolateFloat(const cZE_AniKey& next, float t, float& out) const override;
    int32_t Read(cBPC_Reader& record) override;

    float angle = 0.0f;
    ZE_KeyTangent tangent;
};

// A whole matrix; one mode and one set of handles for all 16 elements.
class cZE_AniKeyMatrix : public cZE_AniKey {
public:
    static constexpr int32_t RECORD_SIZE = 88;

    cZE_AniKeyMatrix() { Reset(); }
    void Reset() override;
    void GetMatrix(Zmat4f& out) const override { out = matrix; }
    int32_t GetKind() const override { return KIND_MATRIX; }
    void InterpolateMatrix(const cZE_AniKey& next, float t, Zmat4f& out) const override;
    int32_t Read(cBPC_Reader& record) override;

    Zmat4f matrix;
    ZE_KeyTangent tangent;
};
