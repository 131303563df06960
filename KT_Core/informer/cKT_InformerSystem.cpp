/** @file cKT_InformerSystem.cpp The inbox: the messages delivered to the user. */
#include "cKT_InformerSystem.h"

int32_t cKT_InformerSystem::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

int32_t cKT_InformerSystem::Create_From_Save(int32_t saved_count) {
    return Create_Fixed(NAME, saved_count > ITEM_COUNT - 1 ? saved_count : ITEM_COUNT);
}
