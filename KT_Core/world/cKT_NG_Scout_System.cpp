/** @file cKT_NG_Scout_System.cpp The scouts clubs can hire. */
#include "cKT_NG_Scout_System.h"

int32_t cKT_NG_Scout_System::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }
