/** @file KT_Kit_Palette.h The kit palette's colours: data alone, so the world builder draws the clubs' colours as the
 * game names and shows them. */
#pragma once

#include <cstdint>

// Palette ids 0..32; a club's kit word keeps four of them in 6-bit fields, so a damaged word may hold up to 63.
constexpr uint32_t KT_KIT_COLOUR_COUNT = 33;

struct KT_Kit_Palette_Colour {
    const char* name;  // as the clubs name table spells it; null for ids 0 and 1
    uint8_t red, green, blue;
};

inline constexpr KT_Kit_Palette_Colour KT_KIT_PALETTE[KT_KIT_COLOUR_COUNT] = {
    {nullptr, 0, 0, 0},
    {nullptr, 0, 0, 0},
    {"Blue", 0, 0, 255},
    {"Cyan", 51, 153, 255},
    {"Red", 255, 0, 0},
    {"Magenta", 148, 0, 44},
    {"Orange", 255, 185, 68},
    {"Yellow", 252, 232, 52},
    {"White", 255, 255, 255},
    {"Black", 22, 22, 22},
    {"Green", 0, 153, 51},
    {"Purple", 115, 39, 255},
    {"Grey", 127, 127, 127},
    {"Claret (Dark Red)", 160, 0, 0},
    {"Dark Blue", 0, 0, 160},
    {"Dark Green", 12, 86, 10},
    {"Brown", 117, 61, 41},
    {"Gold", 255, 160, 25},
    {"Dark Purple", 95, 0, 130},
    {"Pink", 255, 115, 181},
    {"Blue/Green", 10, 84, 83},
    {"Bright Green", 72, 255, 63},
    {"Bright Yellow", 248, 255, 63},
    {"Bright Pink", 255, 63, 126},
    {"Dark Cerise Pink", 160, 0, 53},
    {"Blue grey", 62, 75, 140},
    {"Metallic Gold", 214, 199, 173},
    {"Dark Orange", 162, 78, 44},
    {"Off White", 192, 193, 175},
    {"Midnight Blue", 33, 60, 126},
    {"Crimson", 196, 17, 53},
    {"Deep Red", 157, 10, 26},
    {"Maroon", 139, 20, 65},
};
