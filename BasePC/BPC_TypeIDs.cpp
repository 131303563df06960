/** @file BPC_TypeIDs.cpp The global type-index variables of the built-in types. */
#include "BPC_TypeIDs.h"

#define BPC_DEFINE_TYPE_VARIABLE(var, name, label, group, index, searchable) uint16_t var = 0;
BPC_BUILTIN_TYPES(BPC_DEFINE_TYPE_VARIABLE)
#undef BPC_DEFINE_TYPE_VARIABLE
