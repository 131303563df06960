/** @file cKT_ScoreRegistry.h The kinds of manager score the scripts register. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_ScoreReg.h"

class cKT_ScoreRegistry : public cBPC_Registry<cKT_ScoreReg> {
public:
    uint16_t GetTypeID() const override;

    // A new kind, or null: a missing name or a category outside 0..5 raises BPC_ERR_BAD_PARAMS; a full
    // registry gives null.
    cKT_ScoreReg* Register(const char* name, int32_t category, double points);
    // The kind registered under the ID, or null.
    cKT_ScoreReg* Find(cID kind) const;
};
