/** @file cKT_Comp_League.cpp A league season or league stage: its fixtures are round-robin rounds over its match days. */
#include "cKT_Comp_League.h"

cKT_Comp_League::~cKT_Comp_League() = default;
