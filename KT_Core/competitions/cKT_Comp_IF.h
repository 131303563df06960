/** @file cKT_Comp_IF.h A question node of the competition flow: a yes/no test on the clubs passing one edge. */
#pragma once

#include "cKT_Comp_Base.h"

// Exists only while the flow is loaded and linked; its flag word is its question number.
class cKT_Comp_IF : public cKT_Comp_Base {
public:
    cKT_Comp_IF() = default;
    ~cKT_Comp_IF() override;

    // Own id 0, no plugs, question number 0.
    void Clear() override;
    uint32_t Get_Question() const { return BPC_Bits(flags, 0, 10); }
};
