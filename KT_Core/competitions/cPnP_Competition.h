/** @file cPnP_Competition.h A plugged-in competition definition: its folder of clubs and players. */
#pragma once

#include "cESYS_Base.h"
#include "cID.h"

class cPnP_Competition : public cESYS_Base {
public:
    cPnP_Competition() = default;
    ~cPnP_Competition() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    cID id;
};
