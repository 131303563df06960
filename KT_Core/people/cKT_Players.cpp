/** @file cKT_Players.cpp The players of the world. */
#include "cKT_Players.h"

int32_t cKT_Players::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
