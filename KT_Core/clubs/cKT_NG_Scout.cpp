/** @file cKT_NG_Scout.cpp A scout, hired by a club to watch players. */
#include "cKT_NG_Scout.h"

cKT_NG_Scout::~cKT_NG_Scout() = default;

void cKT_NG_Scout::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_NG_Scout::Set_ID(cID new_id) { id = new_id; }
