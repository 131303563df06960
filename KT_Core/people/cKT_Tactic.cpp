/** @file cKT_Tactic.cpp A team tactic: formation and playing instructions. */
#include "cKT_Tactic.h"

cKT_Tactic::~cKT_Tactic() = default;
