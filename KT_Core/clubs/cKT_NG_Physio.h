/** @file cKT_NG_Physio.h A physio, hired by a club to treat its injured players. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_NG_Physio : public cESYS_Base {
public:
    cKT_NG_Physio() = default;
    ~cKT_NG_Physio() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
