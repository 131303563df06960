/** @file WB_Mutate.h Random damage to a description's text, for the tests that show a reader refuses it cleanly. */
#pragma once

#include <cstdint>
#include <string>

#include "cWB_Random.h"

// One to three edits: a byte changed, a few bytes dropped, or a piece of the text copied elsewhere.
inline std::string WB_Mutate(std::string bytes, cWB_Random& random) {
    for (uint32_t edits = 1 + random.Next() % 3; edits > 0 && !bytes.empty(); --edits) {
        const size_t at = random.Next() % bytes.size();
        switch (random.Next() % 3) {
            case 0: bytes[at] = static_cast<char>(random.Next() & 0xFF); break;
            case 1: bytes.erase(at, 1 + random.Next() % 8); break;
            default: bytes.insert(at, bytes.substr(random.Next() % bytes.size(), 1 + random.Next() % 16));
        }
    }
    return bytes;
}
