/** @file cKT_User.h The user: the manager the person at the keyboard plays. */
#pragma once

#include "cKT_NG_Manager.h"

class cKT_User : public cKT_NG_Manager {
public:
    cKT_User() = default;
    ~cKT_User() override;
};
