/** @file cKT_Comp_IF.cpp A question node of the competition flow: a yes/no test on the clubs passing one edge. */
#include "cKT_Comp_IF.h"

cKT_Comp_IF::~cKT_Comp_IF() = default;

void cKT_Comp_IF::Clear() {
    cKT_Comp_Base::Clear();
    flags = 0;
}
