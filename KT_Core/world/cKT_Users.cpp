/** @file cKT_Users.cpp The users: the managers played from the keyboard. */
#include "cKT_Users.h"

int32_t cKT_Users::Create(int32_t count) { return Create_Fixed(NAME, count); }

cKT_Users::~cKT_Users() { Clear(); }

void cKT_Users::Clear() {
    current_user = nullptr;
    cKT_Collection<cKT_User>::Clear();
}
