/** @file cKT_NG_Coach.cpp A coach, hired by a club to train its players. */
#include "cKT_NG_Coach.h"

cKT_NG_Coach::~cKT_NG_Coach() = default;

void cKT_NG_Coach::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_NG_Coach::Set_ID(cID new_id) { id = new_id; }
