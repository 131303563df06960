/** @file UI_NameHash.h The hash that element, handler and callback names are found by (never compared as text). */
#pragma once

#include <cstdint>

// h = 0, k = 0; per character c (a signed byte): k = (k AND 0x3FF) + 1, h = (h + c) x k, wrapping 32-bit.
// The empty name and null hash to 0.
int32_t UI_NameHash(const char* name);
