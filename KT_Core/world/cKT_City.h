/** @file cKT_City.h A city of the world, home of clubs and stadiums. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_City : public cESYS_Base {
public:
    cKT_City() = default;
    ~cKT_City() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
