/** @file cKT_Country.h A country of the world: its leagues, cups and season dates. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_Country : public cESYS_Base {
public:
    cKT_Country() = default;
    ~cKT_Country() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
