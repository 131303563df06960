/** @file cKT_NG_Manager.cpp A club manager. */
#include "cKT_NG_Manager.h"

cKT_NG_Manager::~cKT_NG_Manager() = default;

void cKT_NG_Manager::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_NG_Manager::Set_ID(cID new_id) { id = new_id; }
