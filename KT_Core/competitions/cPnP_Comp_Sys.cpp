/** @file cPnP_Comp_Sys.cpp The plugged-in competition definitions. */
#include "cPnP_Comp_Sys.h"

cPnP_Comp_Sys* KT_PnP_Comp_Sys = nullptr;

cPnP_Comp_Sys::~cPnP_Comp_Sys() {
    if (KT_PnP_Comp_Sys == this) KT_PnP_Comp_Sys = nullptr;
}

int32_t cPnP_Comp_Sys::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
