/** @file cKT_Player.h A footballer. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_Player : public cESYS_Base {
public:
    cKT_Player() = default;
    ~cKT_Player() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
