/** @file cKT_Countries.h The countries of the world. */
#pragma once

#include <cstdint>

#include "cKT_Country.h"
#include "cKT_Collection.h"

class cKT_Countries : public cKT_Collection<cKT_Country> {
public:
    static constexpr const char* NAME = "Countries";
    static constexpr const char* SAVE_NAME = "COUNTRIES";
    static constexpr int32_t ITEM_COUNT = 60000;
    static constexpr int32_t SAVE_ITEM_COUNT = 60001;

    int32_t Create(const char* new_name, int32_t count);
};
