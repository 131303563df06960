/** @file cKT_Comp_Base.h A competition of the competition system: a league, cup or pool. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_Comp_Base : public cESYS_Base {
public:
    cKT_Comp_Base() = default;
    ~cKT_Comp_Base() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
