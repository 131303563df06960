/** @file cZE_AniKey.cpp Key records, values and step, linear and Bezier interpolation between two keys. */
#include "cZE_AniKey.h"

#include "ZE_Curves.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"

namespace {
// Where t lies between two keys: u for a linear segment, the Bezier parameter s for a Bezier one.
float Parameter(uint32_t mode, float t0, float out_time, float in_time, float t1, float t) {
    const float span = t1 - t0;
    // Two keys at one time: the first key's value holds (no division by zero).
    const float u = span > 0.0f ? (t - t0) / span : 0.0f;
    // Step mode also gets u back, but Value ignores it for that mode.
    if (mode != ZE_KEY_BEZIER) return u;
    return ZE_BezierSolve(u, t0, out_time, in_time, t1, t);
}

void Value(uint32_t mode, float at, float a, float out_value, float in_value, float b, float& out) {
    switch (mode) {
        case ZE_KEY_STEP: out = a; break;
        case ZE_KEY_LINEAR: out = a + at * (b - a); break;
        // Equal end values give a flat segment, whatever the handle values are.
        case ZE_KEY_BEZIER: out = a == b ? a : ZE_BezierValue(at, a, out_value, in_value, b); break;
        default: break;  // an unknown mode leaves the output as it was
    }
}

// The four floats are read in file order, in-handle before out-handle, and take 16 bytes of each
// record that uses them.
ZE_KeyTangent ReadTangent(cBPC_Reader& r) {
    ZE_KeyTangent h;
    h.in_time = r.F32("key in-time");
    h.in_value = r.F32("key in-value");
    h.out_time = r.F32("key out-time");
    h.out_value = r.F32("key out-value");
    return h;
}

// Shared ending of the Read methods for a record that could not be read in full.
int32_t Refused() { return BPC_SETERROR(BPC_ERR_FILE_LOAD); }
}  // namespace

// The caller owns the new key. The kinds are not contiguous: 4 yields null.
cZE_AniKey* cZE_AniKey::Make(int32_t kind) {
    switch (kind) {
        case KIND_TRANSLATION: return new cZE_AniKeyTranslation();
        case KIND_SCALE: return new cZE_AniKeyScale();
        case KIND_ROTATION: return new cZE_AniKeyRotation();
        case KIND_MATRIX: return new cZE_AniKeyMatrix();
        default: return nullptr;
    }
}

void cZE_AniKey::Reset() {
    // Only the two lowest flag bits are cleared; the others survive a reset.
    flags &= ~3u;
    time = 0.0f;
}

int32_t cZE_AniKey::Read(cBPC_Reader&) { return BPC_Error().SetError(BPC_ERR_ANIM_KEYFRAME, "cZE_AniKey", 154); }

// The first key decides unless it is Bezier, in which case the second does: Bezier then linear
// gives linear, linear then Bezier also gives linear, and step then Bezier gives step.
uint32_t cZE_AniKey::SegmentMode(uint32_t mine, uint32_t theirs) {
    if (mine == ZE_KEY_BEZIER) return theirs;  // Bezier only when both keys say so
    return mine;
}

void cZE_AniKey::Blend(uint32_t mode, float t0, float a, const ZE_KeyTangent& ta, float t1, float b,
                       const ZE_KeyTangent& tb, float t, float& out) {
    const float at = Parameter(mode, t0, ta.out_time, tb.in_time, t1, t);
    Value(mode, at, a, ta.out_value, tb.in_value, b, out);
}

void cZE_AniKeyVector::Reset() {
    cZE_AniKey::Reset();
    value = ZVec3f{};
    for (ZE_KeyTangent& h : tangents) h = ZE_KeyTangent{};
    // Step mode in all three 3-bit fields: 1 + 8 + 64 = 73.
    modes = ZE_KEY_STEP | ZE_KEY_STEP << 3 | ZE_KEY_STEP << 6;
}

void cZE_AniKeyVector::InterpolateVector(const cZE_AniKey& next, float t, ZVec3f& out) const {
    // The kind check is what makes the cast below valid; on a mismatch the output keeps its
    // previous value.
    if (next.GetKind() != GetKind()) return;
    const auto& to = static_cast<const cZE_AniKeyVector&>(next);
    const float mine[3] = {value.x, value.y, value.z};
    const float theirs[3] = {to.value.x, to.value.y, to.value.z};
    float* outs[3] = {&out.x, &out.y, &out.z};
    // Components are independent: x may step while y follows a Bezier curve, each with its own
    // handles.
    for (int c = 0; c < 3; ++c)
        Blend(SegmentMode(ModeOf(c), to.ModeOf(c)), time, mine[c], tangents[c], to.time, theirs[c], to.tangents[c], t,
              *outs[c]);
}

int32_t cZE_AniKeyVector::Read(cBPC_Reader& r) {
    modes = 0;
    // One byte per component is packed into three bits each; the mask keeps a large byte from
    // spilling into its neighbour. Bytes 2, 1, 3 become 2 + 8 + 192 = 202.
    for (int c = 0; c < 3; ++c) modes |= (r.U8("key mode") & 7u) << (3 * c);
    // Fills the three mode bytes up to four. With the time and three groups of value and handles
    // (20 bytes each) this makes the 68 bytes of RECORD_SIZE.
    r.Skip("key mode", 1);
    time = r.F32("key time");
    float* values[3] = {&value.x, &value.y, &value.z};
    for (int c = 0; c < 3; ++c) {
        *values[c] = r.F32("key value");
        tangents[c] = ReadTangent(r);
    }
    // Failure is checked once for the whole record, so the fields have already been assigned when
    // it is reported.
    return r.Failed() ? Refused() : BPC_Error().GetCurrent();
}

void cZE_AniKeyRotation::Reset() {
    cZE_AniKey::Reset();
    angle = 0.0f;
    tangent = ZE_KeyTangent{};
    modes = ZE_KEY_STEP;
}

void cZE_AniKeyRotation::InterpolateFloat(const cZE_AniKey& next, float t, float& out) const {
    if (next.GetKind() != KIND_ROTATION) return;
    const auto& to = static_cast<const cZE_AniKeyRotation&>(next);
    Blend(SegmentMode(ModeOf(0), to.ModeOf(0)), time, angle, tangent, to.time, to.angle, to.tangent, t, out);
}

int32_t cZE_AniKeyRotation::Read(cBPC_Reader& r) {
    // The single mode takes a full 32-bit word here, not a byte; with time, angle and handles the
    // record is 4 + 4 + 4 + 16 = 28 bytes.
    modes = r.U32("key mode") & 7u;
    time = r.F32("key time");
    angle = r.F32("key angle");
    tangent = ReadTangent(r);
    return r.Failed() ? Refused() : BPC_Error().GetCurrent();
}

void cZE_AniKeyMatrix::Reset() {
    cZE_AniKey::Reset();
    matrix.SetIdentity();
    tangent = ZE_KeyTangent{};
    modes = ZE_KEY_STEP;
}

void cZE_AniKeyMatrix::InterpolateMatrix(const cZE_AniKey& next, float t, Zmat4f& out) const {
    if (next.GetKind() != KIND_MATRIX) return;
    const auto& to = static_cast<const cZE_AniKeyMatrix&>(next);
    const uint32_t mode = SegmentMode(ModeOf(0), to.ModeOf(0));
    // One parameter for all 16 elements: they share their times and handles.
    const float at = Parameter(mode, time, tangent.out_time, to.tangent.in_time, to.time, t);
    // Elements are blended separately, so a value midway between two rotation matrices is in
    // general not a pure rotation.
    for (int i = 0; i < 16; ++i)
        Value(mode, at, matrix.m[i], tangent.out_value, to.tangent.in_value, to.matrix.m[i], out.m[i]);
}

int32_t cZE_AniKeyMatrix::Read(cBPC_Reader& r) {
    // Unlike the other records, the time follows the value here: mode 4, matrix 64, time 4 and
    // handles 16 make 88 bytes.
    modes = r.U32("key mode") & 7u;
    for (float& v : matrix.m) v = r.F32("key matrix");
    time = r.F32("key time");
    tangent = ReadTangent(r);
    return r.Failed() ? Refused() : BPC_Error().GetCurrent();
}
