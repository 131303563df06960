/** @file cKT_Club.h A football club. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_Club : public cESYS_Base {
public:
    cKT_Club() = default;
    ~cKT_Club() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
