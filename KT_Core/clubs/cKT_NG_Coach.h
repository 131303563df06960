/** @file cKT_NG_Coach.h A coach, hired by a club to train its players. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_NG_Coach : public cESYS_Base {
public:
    cKT_NG_Coach() = default;
    ~cKT_NG_Coach() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
