/** @file cPnP_Competition.cpp A plugged-in competition definition: its folder of clubs and players. */
#include "cPnP_Competition.h"

cPnP_Competition::~cPnP_Competition() = default;

void cPnP_Competition::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cPnP_Competition::Set_ID(cID new_id) { id = new_id; }
