/** @file cKT_Skill_System.cpp The skills staff can have. */
#include "cKT_Skill_System.h"

int32_t cKT_Skill_System::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
