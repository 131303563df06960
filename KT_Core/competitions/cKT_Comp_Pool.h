/** @file cKT_Comp_Pool.h A pool: a node that plays no matches and gathers clubs for other competitions to draw from. */
#pragma once

#include "cKT_Competition.h"

// The structure file's class code makes this kind; it behaves as its base until its own rules arrive.
class cKT_Comp_Pool : public cKT_Competition {
public:
    cKT_Comp_Pool() = default;
    ~cKT_Comp_Pool() override;
};
