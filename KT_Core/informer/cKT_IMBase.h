/** @file cKT_IMBase.h A message in the inbox. */
#pragma once

#include "cID.h"

class cKT_IMBase {
public:
    cKT_IMBase() = default;
    virtual ~cKT_IMBase();

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    cID id;
};
