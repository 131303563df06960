/** @file cPnP_Comp_Sys.h The plugged-in competition definitions. */
#pragma once

#include <cstdint>

#include "cPnP_Competition.h"
#include "cKT_Collection.h"

class cPnP_Comp_Sys;
// The one collection of the plugged-in competitions; set by its owner, cleared when that collection is destroyed.
extern cPnP_Comp_Sys* KT_PnP_Comp_Sys;

class cPnP_Comp_Sys : public cKT_Collection<cPnP_Competition> {
public:
    static constexpr const char* NAME = "Comp Sys";
    static constexpr int32_t ITEM_COUNT = 60000;

    int32_t Create();
    ~cPnP_Comp_Sys() override;
};
