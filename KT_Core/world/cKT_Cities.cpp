/** @file cKT_Cities.cpp The cities of the world. */
#include "cKT_Cities.h"

int32_t cKT_Cities::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
