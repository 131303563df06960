/** @file cKT_NG_Physio.cpp A physio, hired by a club to treat its injured players. */
#include "cKT_NG_Physio.h"

cKT_NG_Physio::~cKT_NG_Physio() = default;

void cKT_NG_Physio::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_NG_Physio::Set_ID(cID new_id) { id = new_id; }
