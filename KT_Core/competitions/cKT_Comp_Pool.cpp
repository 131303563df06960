/** @file cKT_Comp_Pool.cpp A pool: a node that plays no matches and gathers clubs for other competitions to draw from. */
#include "cKT_Comp_Pool.h"

cKT_Comp_Pool::~cKT_Comp_Pool() = default;
