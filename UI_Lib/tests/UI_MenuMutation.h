/** @file UI_MenuMutation.h Seeded damage to a menu image: bytes and words overwritten, the image cut short. */
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "BPC_Bytes.h"

// One to four edits: a byte set at random, the image cut at a random length, or an aligned word overwritten.
inline void UI_MutateMenuImage(std::vector<uint8_t>& bytes, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        switch (random() % 3) {
            case 0: bytes[random() % bytes.size()] = static_cast<uint8_t>(random()); break;
            case 1: bytes.resize(random() % bytes.size()); break;
            default:
                if (bytes.size() >= 4) BPC_PutU32(bytes.data() + (random() % (bytes.size() / 4)) * 4, static_cast<uint32_t>(random()));
        }
    }
}
