/** @file cKT_Clubs.cpp The clubs of the world. */
#include "cKT_Clubs.h"

int32_t cKT_Clubs::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }

cKT_Clubs::~cKT_Clubs() { Clear(); }

void cKT_Clubs::Clear() {
    ranked_count = 0;
    cKT_Collection<cKT_Club>::Clear();
}
