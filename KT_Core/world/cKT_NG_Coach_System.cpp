/** @file cKT_NG_Coach_System.cpp The coaches clubs can hire. */
#include "cKT_NG_Coach_System.h"

int32_t cKT_NG_Coach_System::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }
