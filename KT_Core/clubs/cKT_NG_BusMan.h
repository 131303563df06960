/** @file cKT_NG_BusMan.h A business manager, hired by a club to run its commercial side. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_NG_BusMan : public cESYS_Base {
public:
    cKT_NG_BusMan() = default;
    ~cKT_NG_BusMan() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
