/** @file cKT_NG_Physio_System.h The physios clubs can hire. */
#pragma once

#include <cstdint>

#include "cKT_NG_Physio.h"
#include "cKT_Collection.h"

class cKT_NG_Physio_System : public cKT_Collection<cKT_NG_Physio> {
public:
    static constexpr const char* NAME = "NG Physios";
    static constexpr const char* SAVE_NAME = "Physios";
    static constexpr int32_t ITEM_COUNT = 100;

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
};
