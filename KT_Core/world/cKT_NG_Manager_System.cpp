/** @file cKT_NG_Manager_System.cpp The club managers of the world. */
#include "cKT_NG_Manager_System.h"

int32_t cKT_NG_Manager_System::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
