/** @file cKT_Stadium.h A stadium, the ground that clubs play at. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_Stadium : public cESYS_Base {
public:
    cKT_Stadium() = default;
    ~cKT_Stadium() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
