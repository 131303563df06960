/** @file cKT_NG_Coach_System.cpp The coaches clubs can hire. */
#include "cKT_NG_Coach_System.h"

#include "cKT_NG_Staff_Lists.h"

int32_t cKT_NG_Coach_System::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }

int32_t cKT_NG_Coach_System::FS_Search(cFS_Form* form) { return KT_Staff_Search_All(*this, form); }
