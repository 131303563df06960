/** @file cKT_MoverSys.cpp The registry of pending player moves. */
#include "cKT_MoverSys.h"

#include "BPC_TypeIDs.h"

uint16_t cKT_MoverSys::GetTypeID() const { return KTCORE_TYPEID_Mover; }

cKT_MoverSys& KT_MoverSys() {
    static cKT_MoverSys movers;
    return movers;
}
