/** @file cKT_Stadiums.cpp The stadiums of the world. */
#include "cKT_Stadiums.h"

int32_t cKT_Stadiums::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
