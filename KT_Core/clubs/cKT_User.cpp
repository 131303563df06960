/** @file cKT_User.cpp The user: the manager the person at the keyboard plays. */
#include "cKT_User.h"

cKT_User::~cKT_User() = default;
