/** @file cKT_MissionRegistry.h The kinds of mission the scripts register. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_MissionReg.h"

class cKT_MissionRegistry : public cBPC_Registry<cKT_MissionReg> {
public:
    uint16_t GetTypeID() const override;

    // A new kind, or null: a missing name or main function raises BPC_ERR_BAD_PARAMS; a full registry gives null.
    // `extra` may be null.
    cKT_MissionReg* Register(const char* name, const char* main, const char* extra);
    // The kind registered under the ID, or null.
    cKT_MissionReg* Find(cID kind) const;
};
