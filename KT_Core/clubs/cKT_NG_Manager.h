/** @file cKT_NG_Manager.h A club manager. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cKT_NG_Manager : public cESYS_Base {
public:
    cKT_NG_Manager() = default;
    ~cKT_NG_Manager() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
