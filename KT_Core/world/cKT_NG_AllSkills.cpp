/** @file cKT_NG_AllSkills.cpp Every skill entry held by the people of the game. */
#include "cKT_NG_AllSkills.h"

cKT_NG_AllSkills* KT_AllSkills = nullptr;

cKT_NG_AllSkills::~cKT_NG_AllSkills() {
    if (KT_AllSkills == this) KT_AllSkills = nullptr;
}

int32_t cKT_NG_AllSkills::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
