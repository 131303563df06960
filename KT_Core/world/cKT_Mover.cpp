/** @file cKT_Mover.cpp A mover: the record of one pending player move between clubs. */
#include "cKT_Mover.h"

cKT_Mover::~cKT_Mover() = default;
