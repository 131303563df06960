/** @file cZE_Light.h A light of a 3D scene: kind, colour, cone and falloff values, direction. */
#pragma once

#include <cstdint>

#include "cZE_Resource.h"

class cZE_Light : public cZE_Resource {
public:
    static constexpr int32_t RECORD_SIZE = 56;
    static constexpr int32_t FLAG_READ = 1 << 0;
    static constexpr int32_t FLAG_SWITCH = 1 << 1;

    cZE_Light() { Reset(); }
    void Reset() override;
    // One 56-byte light record; kinds above 3 are kept as 0 but are not ambient.
    int32_t Read(cBPC_Reader& cursor) override;
    cZE_Light* Copy() const;

    int32_t GetLightFlags() const { return light_flags; }
    int32_t GetType() const { return type; }
    // True when the record was an ambient light: its colour is the scene's ambient colour.
    bool IsAmbientRecord() const { return ambient_record; }
    const uint8_t* GetColour() const { return colour; }
    const uint8_t* GetAmbient() const { return ambient; }
    const float* GetParams() const { return params; }
    const float* GetVector() const { return vector; }
    const float* GetDirection() const { return direction; }

private:
    int32_t light_flags = 0;
    int32_t word = 0;
    int32_t type = 0;
    bool ambient_record = false;
    uint8_t colour[4] = {};   // alpha, red, green, blue
    uint8_t ambient[4] = {};  // alpha, red, green, blue
    uint8_t third[4] = {};
    float params[6] = {};  // A to F
    float vector[3] = {};
    float direction[3] = {};
};
