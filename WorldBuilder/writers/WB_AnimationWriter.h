/** @file WB_AnimationWriter.h 3D animation files: position, scale, rotation and matrix curves of named nodes. */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Interpolation modes of a key: 1 step, 2 linear, 3 Bezier.
struct WB_AnimTangent {
    float in_time = 0.0f;
    float in_value = 0.0f;
    float out_time = 0.0f;
    float out_value = 0.0f;
};

struct WB_AnimVectorKey {
    uint8_t modes[3] = {2, 2, 2};  // x, y, z
    float time = 0.0f;
    float value[3] = {0.0f, 0.0f, 0.0f};
    WB_AnimTangent tangents[3];
};

struct WB_AnimRotationKey {
    uint32_t mode = 2;
    float time = 0.0f;
    float angle = 0.0f;  // degrees
    WB_AnimTangent tangent;
};

struct WB_AnimMatrixKey {
    uint32_t mode = 2;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float time = 0.0f;
    WB_AnimTangent tangent;  // one set for all 16 elements
};

// A node name of 64 bytes or more is written as its first 64 bytes, without a terminator.
struct WB_AnimVectorCurve {
    std::string node;
    std::vector<WB_AnimVectorKey> keys;
};

struct WB_AnimRotationCurve {
    std::string node;
    float axis[3] = {0.0f, 0.0f, 1.0f};
    std::vector<WB_AnimRotationKey> keys;
};

struct WB_AnimMatrixCurve {
    std::string node;
    std::vector<WB_AnimMatrixKey> keys;
};

struct WB_Animation {
    std::vector<WB_AnimVectorCurve> positions;
    std::vector<WB_AnimVectorCurve> scales;
    std::vector<WB_AnimRotationCurve> rotations;
    std::vector<WB_AnimMatrixCurve> matrices;
};

// The file's bytes: the 24-byte header with the four curve counts, then the blocks in that order.
std::vector<uint8_t> WB_BuildAnimation(const WB_Animation& animation);
bool WB_WriteAnimation(const char* path, const WB_Animation& animation);

// Looping curves: keys at equal steps through `values` over `period` seconds, closed by a key at `period` that
// returns to the first value plus `closing_step` (a whole turn, 360, for a spin), so a clock that wraps at the
// animation's length moves on without a jump. The keys are linear unless `mode` says otherwise.
WB_AnimRotationCurve WB_LoopingRotation(const std::string& node, std::array<float, 3> axis,
                                        const std::vector<float>& angles, float period, float closing_step = 0.0f,
                                        uint32_t mode = 2);
WB_AnimVectorCurve WB_LoopingVector(const std::string& node, const std::vector<std::array<float, 3>>& values,
                                    float period, uint8_t mode = 2);
