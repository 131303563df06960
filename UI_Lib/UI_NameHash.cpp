/** @file UI_NameHash.cpp The name hash of elements and callbacks. */
#include "UI_NameHash.h"

int32_t UI_NameHash(const char* name) {
    if (name == nullptr) return 0;
    // Unsigned arithmetic wraps as the signed original does, without signed overflow.
    uint32_t h = 0;
    uint32_t k = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        k = (k & 0x3FFu) + 1u;
        h = (h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)))) * k;
    }
    return static_cast<int32_t>(h);
}
