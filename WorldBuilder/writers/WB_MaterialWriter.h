/** @file WB_MaterialWriter.h "MATL" material libraries: 340-byte material records with five texture slots. */
#pragma once

#include <cstdint>
#include <vector>

struct WB_MaterialSlot {
    uint32_t word = 0;
    uint32_t texture = 0;  // texture resource ID, 0 = none
    float transform[9] = {0, 0, 0, 0, 1, 1, 0, 0, 0};
    uint32_t wrap_s = 0;  // 1 mirrored repeat, 2 clamp, other repeat
    uint32_t wrap_t = 0;
    float intensity = 1.0f;
};

struct WB_Material {
    uint8_t switches[6] = {};  // 1 two-sided; 2 plain colour; 4 reflective; 5 bit 0 the last flag
    uint32_t word = 0;
    uint32_t id = 0;  // type in the upper half, index in the lower; a zero half makes the game skip it
    WB_MaterialSlot slots[5];
    float shininess = 50.0f;  // percent
    float value_p = 0.0f;
    float alpha_factor = 1.0f;
    float specular_level = 1.0f;
    float value_q = 0.0f;
    // Bytes alpha, red, green, blue, in the record's order D, A, B, E, C, F.
    uint8_t colour_d[4] = {255, 0, 0, 0};
    uint8_t colour_a[4] = {255, 200, 200, 200};
    uint8_t colour_b[4] = {255, 255, 255, 255};
    uint8_t colour_e[4] = {255, 0, 0, 0};
    uint8_t colour_c[4] = {255, 0, 0, 0};
    uint8_t colour_f[4] = {255, 0, 0, 0};
};

// The library's bytes: "MATL", the record count at 8, records from 32.
std::vector<uint8_t> WB_BuildMaterialLibrary(const std::vector<WB_Material>& materials);
// One 340-byte record.
std::vector<uint8_t> WB_BuildMaterialRecord(const WB_Material& material);
// Writes the library through the platform's file layer; false on failure.
bool WB_WriteMaterialLibrary(const char* path, const std::vector<WB_Material>& materials);
