/** @file cKT_NG_BusMan.cpp A business manager, hired by a club to run its commercial side. */
#include "cKT_NG_BusMan.h"

cKT_NG_BusMan::~cKT_NG_BusMan() = default;

void cKT_NG_BusMan::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_NG_BusMan::Set_ID(cID new_id) { id = new_id; }
