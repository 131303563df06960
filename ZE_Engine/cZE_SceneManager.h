/** @file cZE_SceneManager.h The engine's scene manager; holds no scenes until scene files load. */
#pragma once

#include <cstdint>

#include "ZE_ResetStamp.h"

class cZE_SceneManager {
public:
    void Reset() { reset_stamp = ZE_NextResetStamp(); }
    int32_t GetResetStamp() const { return reset_stamp; }

private:
    int32_t reset_stamp = 0;
};
