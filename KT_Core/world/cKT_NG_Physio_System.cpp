/** @file cKT_NG_Physio_System.cpp The physios clubs can hire. */
#include "cKT_NG_Physio_System.h"

int32_t cKT_NG_Physio_System::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }
