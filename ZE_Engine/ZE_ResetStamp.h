/** @file ZE_ResetStamp.h A running count stamped on engine services as they reset, so their order shows. */
#pragma once

#include <cstdint>

inline int32_t ZE_NextResetStamp() {
    static int32_t counter = 0;
    return ++counter;
}
