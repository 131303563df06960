/** @file cKT_NG_Coach_System.h The coaches clubs can hire. */
#pragma once

#include <cstdint>

#include "cKT_NG_Coach.h"
#include "cKT_Collection.h"

class cFS_Form;

class cKT_NG_Coach_System : public cKT_Collection<cKT_NG_Coach> {
public:
    static constexpr const char* NAME = "NG Coaches";
    static constexpr const char* SAVE_NAME = "Coaches";
    static constexpr int32_t ITEM_COUNT = 100;

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
    // Every coach's filter-form search; returns how many matched.
    int32_t FS_Search(cFS_Form* form);
};
