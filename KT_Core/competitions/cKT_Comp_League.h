/** @file cKT_Comp_League.h A league season or league stage: its fixtures are round-robin rounds over its match days. */
#pragma once

#include "cKT_Competition.h"

// The structure file's class code makes this kind; it behaves as its base until its own rules arrive.
class cKT_Comp_League : public cKT_Competition {
public:
    cKT_Comp_League() = default;
    ~cKT_Comp_League() override;
};
