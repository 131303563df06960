/** @file cKT_TacticSystem.cpp A set of tactics: the core's, or a user's own. */
#include "cKT_TacticSystem.h"

int32_t cKT_TacticSystem::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }
