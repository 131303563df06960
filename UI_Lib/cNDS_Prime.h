/** @file cNDS_Prime.h The record a primer fills for one element: text, values, IDs, picture values, colour. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

class cNDS_Store;
class cUI_Base;

// The picture values a primer hands to an element's OnSetBitmap: a texture-page entry, a picture ID, further
// resource IDs and words, and the texture rectangle (left u, top v, right u, bottom v).
struct cUI_Picture {
    int32_t words[9] = {};
    float uv[4] = {0, 0, 1, 1};
    int32_t Entry() const { return words[0]; }
    cID PictureID() const { return cID::FromValue(static_cast<uint32_t>(words[1])); }
};

class cNDS_Prime {
public:
    static constexpr int32_t NO_PREVIOUS_VALUE = -98765;

    cNDS_Prime() { Reset(); }
    ~cNDS_Prime() { Reset(); }
    cNDS_Prime(const cNDS_Prime&) = delete;
    cNDS_Prime& operator=(const cNDS_Prime&) = delete;

    // Element and store null, text "-", values and IDs 0, texture rectangle (0, 0, 1, 1), colour white.
    void Reset();

    cUI_Base* element = nullptr;
    cNDS_Store* store = nullptr;
    std::string text;  // at most TEXT_LIMIT characters are kept by the primers
    int32_t sort_value = 0;
    int32_t second_value = 0;
    cID linked_id;
    cID source_id;
    cUI_Picture picture;
    int32_t selection_index = 0;
    uint8_t colour[4] = {255, 255, 255, 255};
    int32_t data_parameter = 0;
    uint32_t flags = 0;  // bit 0: the primer reports a pending selection
    // Handed in by the element's refresh.
    int32_t previous_value = NO_PREVIOUS_VALUE;
    std::string previous_text;

    static constexpr size_t TEXT_LIMIT = 1023;
};
