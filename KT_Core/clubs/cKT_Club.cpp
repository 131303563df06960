/** @file cKT_Club.cpp A football club. */
#include "cKT_Club.h"

cKT_Club::~cKT_Club() = default;

void cKT_Club::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Club::Set_ID(cID new_id) { id = new_id; }
