/** @file cKT_Stadium.cpp A stadium, the ground that clubs play at. */
#include "cKT_Stadium.h"

cKT_Stadium::~cKT_Stadium() = default;

void cKT_Stadium::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Stadium::Set_ID(cID new_id) { id = new_id; }
