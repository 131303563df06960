/** @file cKT_Stadiums.cpp The stadiums of the world. */
#include "cKT_Stadiums.h"

int32_t cKT_Stadiums::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

cKT_Stadium* cKT_Stadiums::Get(int32_t line) {
    if (line < 1 || line >= GetCapacity() || !GetLines().IsUsed(line)) return nullptr;
    return (*this)[line];
}
