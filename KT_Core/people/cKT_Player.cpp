/** @file cKT_Player.cpp A footballer. */
#include "cKT_Player.h"

cKT_Player::~cKT_Player() = default;

void cKT_Player::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Player::Set_ID(cID new_id) { id = new_id; }
