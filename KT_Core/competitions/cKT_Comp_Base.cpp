/** @file cKT_Comp_Base.cpp A competition of the competition system: a league, cup or pool. */
#include "cKT_Comp_Base.h"

cKT_Comp_Base::~cKT_Comp_Base() = default;

void cKT_Comp_Base::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Comp_Base::Set_ID(cID new_id) { id = new_id; }
