/** @file cKT_IMBase.cpp A message in the inbox. */
#include "cKT_IMBase.h"

cKT_IMBase::~cKT_IMBase() = default;
