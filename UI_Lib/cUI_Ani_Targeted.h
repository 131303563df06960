/** @file cUI_Ani_Targeted.h A command that names another element by ID and keeps that ID valid as elements move. */
#pragma once

#include "cUI_Ani.h"

class cUI_Ani_Targeted : public cUI_Ani {
public:
    using cUI_Ani::cUI_Ani;

    cID SwapTarget(cID from, cID to) override { return ReplaceTarget(from, to); }
    cID ReplaceTarget(cID from, cID to) override;
    // The item half as the element index pool has it now (0 above its highest index in use).
    void RemapTarget() override;
    cID GetTargetID() const override { return target; }

    cID target;

protected:
    void CopyTarget(const cUI_Ani& other);
};
