/** @file cKT_NG_Manager_System.h The club managers of the world. */
#pragma once

#include <cstdint>

#include "cKT_NG_Manager.h"
#include "cKT_Collection.h"

class cKT_NG_Manager_System : public cKT_Collection<cKT_NG_Manager> {
public:
    static constexpr const char* NAME = "NG Managers";
    static constexpr int32_t ITEM_COUNT = 60000;

    int32_t Create();
};
