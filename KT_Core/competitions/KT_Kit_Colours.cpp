/** @file KT_Kit_Colours.cpp The kit palette, the clash table, colour names and the shirts two clubs wear in a fixture. */
#include "KT_Kit_Colours.h"

#include <strings.h>

#include <initializer_list>

#include "BPC_Debug.h"

namespace {

constexpr uint64_t Set(std::initializer_list<uint32_t> ids) {
    uint64_t bits = 0;
    for (uint32_t id : ids) bits |= uint64_t{1} << id;
    return bits;
}

// For each first (home) colour, the second colours that clash with it.
constexpr uint64_t CLASHES[KT_KIT_COLOUR_COUNT] = {
    /*  0 */ Set({0, 1, 5, 14, 25, 29}),
    /*  1 */ Set({0, 1, 5, 14, 25, 29}),
    /*  2 */ Set({0, 1, 2, 11, 14, 25, 29}),
    /*  3 */ Set({2, 3, 11, 25, 29}),
    /*  4 */ Set({4, 5, 13, 16, 18, 19, 23, 24, 30, 31}),
    /*  5 */ Set({4, 5, 13, 16, 18, 19, 23, 24, 30, 31}),
    /*  6 */ Set({6, 7, 17, 22, 26, 27, 28}),
    /*  7 */ Set({6, 7, 17, 22, 26, 27, 28}),
    /*  8 */ Set({8, 26, 28}),
    /*  9 */ Set({9, 12}),
    /* 10 */ Set({10, 15, 20, 21}),
    /* 11 */ Set({2, 3, 11}),
    /* 12 */ Set({9, 12}),
    /* 13 */ Set({4, 5, 13, 16, 23, 24, 30, 31}),
    /* 14 */ Set({0, 1, 2, 5, 14, 16, 25, 29}),
    /* 15 */ Set({10, 15, 20, 21}),
    /* 16 */ Set({4, 5, 13, 14, 16, 23, 24, 30, 31}),
    /* 17 */ Set({6, 7, 17, 22, 26, 27, 28}),
    /* 18 */ Set({4, 13, 16, 18, 19, 23, 24, 30, 31}),
    /* 19 */ Set({4, 13, 18, 19, 23, 24, 27, 30, 31}),
    /* 20 */ Set({10, 15, 20, 21}),
    /* 21 */ Set({10, 15, 20, 21}),
    /* 22 */ Set({6, 7, 17, 22, 26, 27, 28}),
    /* 23 */ Set({4, 5, 13, 18, 19, 23, 24, 30, 31}),
    /* 24 */ Set({4, 5, 13, 16, 18, 19, 23, 24, 30, 31}),
    /* 25 */ Set({0, 1, 2, 3, 25, 29}),
    /* 26 */ Set({6, 7, 8, 17, 22, 26, 27, 28}),
    /* 27 */ Set({6, 7, 17, 22, 26, 27, 28}),
    /* 28 */ Set({6, 7, 8, 17, 22, 26, 27, 28}),
    /* 29 */ Set({0, 1, 2, 3, 14, 25, 29}),
    /* 30 */ Set({4, 5, 13, 16, 18, 19, 23, 24, 27, 30, 31}),
    /* 31 */ Set({4, 5, 13, 16, 18, 19, 23, 24, 27, 30, 31}),
    /* 32 */ Set({3, 8, 9, 12, 26, 27, 28}),
};

}  // namespace

uint32_t Parse_Kit_Colour_Name(const char* text) {
    if (text == nullptr) return 0;
    for (uint32_t id = 0; id < KT_KIT_COLOUR_COUNT; ++id)
        if (KT_KIT_PALETTE[id].name != nullptr && strcasecmp(KT_KIT_PALETTE[id].name, text) == 0) return id;
    return 0;
}

const char* Get_Kit_Colour_Name(uint32_t id) { return id < KT_KIT_COLOUR_COUNT ? KT_KIT_PALETTE[id].name : nullptr; }

int32_t Get_Kit_Colours(uint32_t id, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) {
    if (id >= KT_KIT_COLOUR_COUNT || red == nullptr || green == nullptr || blue == nullptr || alpha == nullptr)
        return 0;
    *red = KT_KIT_PALETTE[id].red;
    *green = KT_KIT_PALETTE[id].green;
    *blue = KT_KIT_PALETTE[id].blue;
    *alpha = 255;
    return 1;
}

bool Kit_Colours_Clash(uint32_t first, uint32_t second) {
    if (first >= KT_KIT_COLOUR_COUNT || second >= KT_KIT_COLOUR_COUNT) return false;
    return (CLASHES[first] >> second) & 1u;
}

uint32_t Choose_Team_Kit_Colour(const uint32_t* home_kit, const uint32_t* away_kit, int32_t side) {
    if (home_kit == nullptr || away_kit == nullptr || (side != 0 && side != 1)) return KT_KIT_COLOUR_BLACK;
    const uint32_t home_shirt = Kit_Colour_Field(*home_kit, KT_KIT_HOME_SHIRT_BIT);
    const uint32_t home_away_shirt = Kit_Colour_Field(*home_kit, KT_KIT_AWAY_SHIRT_BIT);
    const uint32_t away_home_shirt = Kit_Colour_Field(*away_kit, KT_KIT_HOME_SHIRT_BIT);
    const uint32_t away_shirt = Kit_Colour_Field(*away_kit, KT_KIT_AWAY_SHIRT_BIT);
    // The home side keeps its own shirt if it can, then the away side does.
    const uint32_t choices[][2] = {{home_shirt, away_home_shirt},
                                   {home_shirt, away_shirt},
                                   {home_away_shirt, away_shirt},
                                   {home_away_shirt, away_home_shirt}};
    for (const auto& pair : choices) {
        if (Kit_Colours_Clash(pair[0], pair[1])) continue;
        const uint32_t colour = pair[side];
        // A damaged kit word's field beyond the palette has no colour to show.
        return colour < KT_KIT_COLOUR_COUNT ? colour : KT_KIT_COLOUR_BLACK;
    }
    BPC_Printf("cKT_Fix :: Get_Team_Kit_Colour - kits clash");
    return KT_KIT_COLOUR_BLACK;
}
