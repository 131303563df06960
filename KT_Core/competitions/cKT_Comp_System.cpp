/** @file cKT_Comp_System.cpp The competition system: every league, cup and pool of the game. */
#include "cKT_Comp_System.h"

int32_t cKT_Comp_System::Create(int32_t count) { return Create_Fixed(NAME, count); }
