/** @file cESYS_MemoryReg.cpp A registered kind of memory. */
#include "cESYS_MemoryReg.h"

cESYS_MemoryReg::~cESYS_MemoryReg() = default;
