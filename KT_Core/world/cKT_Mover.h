/** @file cKT_Mover.h A mover: the record of one pending player move between clubs. */
#pragma once

#include "cID.h"

class cKT_Mover {
public:
    cKT_Mover() = default;
    virtual ~cKT_Mover();

    cID id;
};
