/** @file cKT_Tactic.h A team tactic: formation and playing instructions. */
#pragma once

#include "cID.h"

class cKT_Tactic {
public:
    cKT_Tactic() = default;
    virtual ~cKT_Tactic();

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    cID id;
};
