/** @file cKT_Comp_Cup.cpp A cup round or knock-out stage: its clubs are paired two by two over the round's legs. */
#include "cKT_Comp_Cup.h"

cKT_Comp_Cup::~cKT_Comp_Cup() = default;
