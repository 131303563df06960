/** @file cKT_NG_Scout.h A scout, hired by a club to watch players. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_NG_Scout : public cESYS_Base {
public:
    cKT_NG_Scout() = default;
    ~cKT_NG_Scout() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
