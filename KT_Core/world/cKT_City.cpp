/** @file cKT_City.cpp A city of the world, home of clubs and stadiums. */
#include "cKT_City.h"

cKT_City::~cKT_City() = default;

void cKT_City::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_City::Set_ID(cID new_id) { id = new_id; }
