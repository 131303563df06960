/** @file cKT_NG_BusMan_System.cpp The business managers clubs can hire. */
#include "cKT_NG_BusMan_System.h"

int32_t cKT_NG_BusMan_System::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
