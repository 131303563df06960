/** @file cKT_Countries.cpp The countries of the world. */
#include "cKT_Countries.h"

int32_t cKT_Countries::Create(const char* new_name, int32_t count) { return Create_Named(new_name, count); }
