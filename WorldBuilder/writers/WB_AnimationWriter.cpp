/** @file WB_AnimationWriter.cpp Animation file images: header, curve blocks and key records; looping curves. */
#include "WB_AnimationWriter.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_File.h"

namespace {
// Flattens animation curves into one file image and generates curves that loop. The image holds
// the curve counts, then the blocks in the same order, each with its own key count ahead of its
// keys; no offsets are stored, so a wrong count or field size would shift everything after it.
// WB_WriteAnimation builds the complete image before it opens the file. The looping helpers return
// ordinary curves that can be placed in a WB_Animation.
constexpr size_t ANIMATIONWRITER_HEADER = 24;
constexpr size_t NAME = 64;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    BPC_PutU32(b, v);
    out.insert(out.end(), b, b + 4);
}

void PutF(std::vector<uint8_t>& out, float v) {
    uint8_t b[4];
    BPC_PutF32(b, v);
    out.insert(out.end(), b, b + 4);
}

void PutName(std::vector<uint8_t>& out, const std::string& name) {
    uint8_t field[NAME] = {};
    // The copy stops at the field's size, and the zeroed array fills the rest: a 4-character name
    // is followed by 60 zero bytes.
    std::memcpy(field, name.data(), name.size() < NAME ? name.size() : NAME);
    out.insert(out.end(), field, field + NAME);
}

void PutTangent(std::vector<uint8_t>& out, const WB_AnimTangent& h) {
    PutF(out, h.in_time);
    PutF(out, h.in_value);
    PutF(out, h.out_time);
    PutF(out, h.out_value);
}

void PutVectorCurve(std::vector<uint8_t>& out, const WB_AnimVectorCurve& curve) {
    PutName(out, curve.node);
    Put32(out, static_cast<uint32_t>(curve.keys.size()));
    for (const WB_AnimVectorKey& k : curve.keys) {
        // The fourth byte fills the word after the three modes. With time and three sets of value
        // and tangent, a key takes 68 bytes.
        out.insert(out.end(), {k.modes[0], k.modes[1], k.modes[2], 0});
        PutF(out, k.time);
        for (int c = 0; c < 3; ++c) {
            PutF(out, k.value[c]);
            PutTangent(out, k.tangents[c]);
        }
    }
}
}  // namespace

std::vector<uint8_t> WB_BuildAnimation(const WB_Animation& a) {
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(a.positions.size()));
    Put32(out, static_cast<uint32_t>(a.scales.size()));
    Put32(out, static_cast<uint32_t>(a.rotations.size()));
    Put32(out, static_cast<uint32_t>(a.matrices.size()));
    // Extends the 16 bytes of counts to the full header with zeros. It has to run before any block
    // is appended, or it would cut the blocks off.
    out.resize(ANIMATIONWRITER_HEADER, 0);
    for (const WB_AnimVectorCurve& c : a.positions) PutVectorCurve(out, c);
    for (const WB_AnimVectorCurve& c : a.scales) PutVectorCurve(out, c);
    for (const WB_AnimRotationCurve& c : a.rotations) {
        PutName(out, c.node);
        // The axis is stored once per curve, between name and key count, so the keys need only an
        // angle.
        for (float v : c.axis) PutF(out, v);
        Put32(out, static_cast<uint32_t>(c.keys.size()));
        for (const WB_AnimRotationKey& k : c.keys) {
            // The mode is a whole word here, not a byte per component as in vector keys; a
            // rotation key takes 28 bytes.
            Put32(out, k.mode);
            PutF(out, k.time);
            PutF(out, k.angle);
            PutTangent(out, k.tangent);
        }
    }
    for (const WB_AnimMatrixCurve& c : a.matrices) {
        PutName(out, c.node);
        Put32(out, static_cast<uint32_t>(c.keys.size()));
        for (const WB_AnimMatrixKey& k : c.keys) {
            Put32(out, k.mode);
            // In this key the matrix comes before the time, unlike the other key kinds.
            for (float v : k.matrix) PutF(out, v);
            PutF(out, k.time);
            PutTangent(out, k.tangent);
        }
    }
    return out;
}

bool WB_WriteAnimation(const char* path, const WB_Animation& animation) {
    const std::vector<uint8_t> image = WB_BuildAnimation(animation);
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) return false;
    file.Write(image.data(), 1, static_cast<int32_t>(image.size()));
    return file.Close();
}

WB_AnimRotationCurve WB_LoopingRotation(const std::string& node, std::array<float, 3> axis,
                                        const std::vector<float>& angles, float period, float closing_step,
                                        uint32_t mode) {
    WB_AnimRotationCurve curve;
    curve.node = node;
    for (int i = 0; i < 3; ++i) curve.axis[i] = axis[static_cast<size_t>(i)];
    // Without angles there is no first value to return to and the step would divide by zero, so
    // the curve comes back with node and axis but no keys.
    if (angles.empty()) return curve;
    const float step = period / static_cast<float>(angles.size());
    // Runs one past the last angle to add the closing key. Angles 0, 90, 180, 270 with period 2
    // and closing step 360 give keys at 0, 0.5, 1, 1.5 and 2, the last at 360 degrees.
    for (size_t i = 0; i <= angles.size(); ++i) {
        WB_AnimRotationKey key;
        key.mode = mode;
        // The closing key takes the period itself, so rounding in the step cannot move the end of
        // the loop.
        key.time = i == angles.size() ? period : step * static_cast<float>(i);
        key.angle = i == angles.size() ? angles[0] + closing_step : angles[i];
        curve.keys.push_back(key);
    }
    return curve;
}

WB_AnimVectorCurve WB_LoopingVector(const std::string& node, const std::vector<std::array<float, 3>>& values,
                                    float period, uint8_t mode) {
    WB_AnimVectorCurve curve;
    curve.node = node;
    if (values.empty()) return curve;
    const float step = period / static_cast<float>(values.size());
    for (size_t i = 0; i <= values.size(); ++i) {
        WB_AnimVectorKey key;
        for (uint8_t& m : key.modes) m = mode;
        key.time = i == values.size() ? period : step * static_cast<float>(i);
        // On the extra round i is past the end, so the first value is read again. A single value
        // thus yields two equal keys, at 0 and at the period.
        const std::array<float, 3>& v = values[i == values.size() ? 0 : i];
        for (int c = 0; c < 3; ++c) key.value[c] = v[static_cast<size_t>(c)];
        curve.keys.push_back(key);
    }
    return curve;
}
