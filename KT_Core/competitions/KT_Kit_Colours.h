/** @file KT_Kit_Colours.h The kit palette, the clash table, colour names and the shirts two clubs wear in a fixture. */
#pragma once

#include <cstdint>

#include "KT_Kit_Palette.h"

constexpr uint32_t KT_KIT_COLOUR_BLACK = 9;  // worn when no choice of shirts works

// The four fields of a club's kit word.
constexpr int32_t KT_KIT_HOME_SHIRT_BIT = 0;    // colour A
constexpr int32_t KT_KIT_HOME_SHORTS_BIT = 6;   // colour C
constexpr int32_t KT_KIT_AWAY_SHIRT_BIT = 15;   // colour B
constexpr int32_t KT_KIT_AWAY_SHORTS_BIT = 23;  // colour D
constexpr uint32_t KT_KIT_COLOUR_MASK = 0x3Fu;

inline uint32_t Kit_Colour_Field(uint32_t kit_word, int32_t first_bit) { return (kit_word >> first_bit) & KT_KIT_COLOUR_MASK; }

// The palette id whose name equals the text regardless of case; 0 for any other text (and null).
uint32_t Parse_Kit_Colour_Name(const char* text);
// The palette name of an id; null for ids without a name.
const char* Get_Kit_Colour_Name(uint32_t id);
// 1 with the id's red, green, blue and alpha (255); 0, outputs untouched, for an id above 32 or a null output.
int32_t Get_Kit_Colours(uint32_t id, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha);
// Whether the home side's first colour clashes with the second; the table is not symmetric. An id above 32
// clashes with nothing.
bool Kit_Colours_Clash(uint32_t first, uint32_t second);

// The shirt colour a side (0 home, 1 away) wears when the two clubs with these kit words meet; a null word is a
// club that cannot be found. Colour 9 for a missing club, another side, kits that clash every way ("cKT_Fix ::
// Get_Team_Kit_Colour - kits clash") or a shirt field beyond the palette.
uint32_t Choose_Team_Kit_Colour(const uint32_t* home_kit, const uint32_t* away_kit, int32_t side);
