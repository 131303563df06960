/** @file cKT_Characteristics_System.cpp The characteristics a character is described by. */
#include "cKT_Characteristics_System.h"

cKT_Characteristics_System* KT_Characteristics = nullptr;

cKT_Characteristics_System::cKT_Characteristics_System() { KT_Characteristics = this; }

cKT_Characteristics_System::~cKT_Characteristics_System() {
    if (KT_Characteristics == this) KT_Characteristics = nullptr;
}

int32_t cKT_Characteristics_System::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
