/** @file cKT_Characteristics_System.h The characteristics a character is described by. */
#pragma once

#include <cstdint>

#include "cKT_Characteristic.h"
#include "cKT_Collection.h"

class cKT_Characteristics_System;
// The core's characteristics; set by its constructor, cleared by its destructor.
extern cKT_Characteristics_System* KT_Characteristics;

class cKT_Characteristics_System : public cKT_Collection<cKT_Characteristic> {
public:
    static constexpr const char* NAME = "Characteristics";
    static constexpr int32_t ITEM_COUNT = 31;

    cKT_Characteristics_System();
    int32_t Create();
    ~cKT_Characteristics_System() override;
};
