/** @file cKT_Comp_Table.cpp A competition table (this season's or last), or a statistics form. */
#include "cKT_Comp_Table.h"

int32_t cKT_Comp_Table::Create(const char* new_name, int32_t count) { return Create_Named(new_name, count); }
