/** @file cKT_Comp_Cup.h A cup round or knock-out stage: its clubs are paired two by two over the round's legs. */
#pragma once

#include "cKT_Competition.h"

// The structure file's class code makes this kind; it behaves as its base until its own rules arrive.
class cKT_Comp_Cup : public cKT_Competition {
public:
    cKT_Comp_Cup() = default;
    ~cKT_Comp_Cup() override;
};
