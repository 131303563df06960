/** @file cZE_Light.cpp Light records of scene files and copies of lights. */
#include "cZE_Light.h"

#include <cmath>

#include "cBPC_Error.h"
#include "cBPC_Reader.h"

namespace {
// Reads a scene light from its fixed-size record and makes independent copies of it. Reset sets
// the defaults, and Read then replaces them field by field in record order before deriving the
// ambient colour and the unit direction from what it read.
constexpr int32_t LIGHT_WORD = 31268;
}

void cZE_Light::Reset() {
    ClearResource();
    light_flags = 0;
    word = LIGHT_WORD;
    type = 0;
    ambient_record = false;
    const uint8_t black[4] = {255, 0, 0, 0};
    for (int i = 0; i < 4; ++i) colour[i] = ambient[i] = black[i], third[i] = 255;
    const float defaults[6] = {45.0f, 2.0f, 45.0f, 1.5f, 0.5f, 0.2f};
    for (int i = 0; i < 6; ++i) params[i] = defaults[i];
    for (int i = 0; i < 3; ++i) vector[i] = direction[i] = 0.0f;
}

int32_t cZE_Light::Read(cBPC_Reader& cursor) {
    // The reads below must add up to the record size: key 4, type 4, colour 4, spare 4, six
    // parameters 24, switch 4 and vector 12 make 56 bytes.
    cBPC_Reader r = cursor.Sub("light record", RECORD_SIZE);
    if (r.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    word = LIGHT_WORD;
    key = r.I32("light key");
    const uint32_t kind = r.U32("light type");
    r.CopyBytes("light colour", colour, 4);
    r.Skip("light spare", 4);
    for (float& p : params) p = r.F32("light parameter");
    light_flags = FLAG_READ | ((r.U32("light switch") & 1u) ? FLAG_SWITCH : 0);
    for (float& v : vector) v = r.F32("light vector");
    ambient[0] = 255;
    ambient[1] = ambient[2] = ambient[3] = 0;
    for (uint8_t& c : third) c = 255;
    ambient_record = kind == 0;
    type = kind <= 3 ? static_cast<int32_t>(kind) : 0;
    if (ambient_record)
        for (int i = 0; i < 4; ++i) ambient[i] = colour[i];
    // Swaps the axes, with y taking z and z taking the negated y: (1, 2, 3) becomes (1, 3, -2).
    const float d[3] = {vector[0], vector[2], -vector[1]};
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The negated test also catches NaN. A zero vector is divided by 1 and stays zero.
    if (!(length > 0.0f) || !std::isfinite(length)) length = 1.0f;
    for (int i = 0; i < 3; ++i) direction[i] = d[i] / length;
    return BPC_Error().GetCurrent();
}

// The caller owns the returned light.
cZE_Light* cZE_Light::Copy() const {
    cZE_Light* light = new cZE_Light();
    light->light_flags = light_flags & (FLAG_READ | FLAG_SWITCH);
    light->word = word;
    light->type = type;
    light->ambient_record = ambient_record;
    for (int i = 0; i < 4; ++i) light->colour[i] = colour[i], light->ambient[i] = ambient[i], light->third[i] = third[i];
    for (int i = 0; i < 6; ++i) light->params[i] = params[i];
    for (int i = 0; i < 3; ++i) light->vector[i] = vector[i], light->direction[i] = direction[i];
    light->id = id;
    light->key = key;
    light->SetName(name.c_str());
    return light;
}
