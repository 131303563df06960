/** @file cKT_Cities.cpp The cities of the world. */
#include "cKT_Cities.h"

int32_t cKT_Cities::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

cKT_City* cKT_Cities::Get(int32_t line) {
    if (line < 1 || line >= GetCapacity() || !GetLines().IsUsed(line)) return nullptr;
    return (*this)[line];
}
