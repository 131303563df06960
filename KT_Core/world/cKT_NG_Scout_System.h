/** @file cKT_NG_Scout_System.h The scouts clubs can hire. */
#pragma once

#include <cstdint>

#include "cKT_NG_Scout.h"
#include "cKT_Collection.h"

class cKT_NG_Scout_System : public cKT_Collection<cKT_NG_Scout> {
public:
    static constexpr const char* NAME = "NG Scouts";
    static constexpr const char* SAVE_NAME = "Scouts";
    static constexpr int32_t ITEM_COUNT = 125;

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
};
