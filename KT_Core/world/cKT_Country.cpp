/** @file cKT_Country.cpp A country of the world: its leagues, cups and season dates. */
#include "cKT_Country.h"

cKT_Country::~cKT_Country() = default;

void cKT_Country::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Country::Set_ID(cID new_id) { id = new_id; }
