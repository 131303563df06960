/** @file cKT_IMBase.h A message in the inbox. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_IMBase {
public:
    cKT_IMBase() = default;
    virtual ~cKT_IMBase();

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    cID id;
    cID Source_ID;          // who the message comes from or is about; its type tells the kind of sender
    uint8_t Delay = 0;      // days until it is delivered; 0 once delivered
    int32_t Type = 0;       // the message type it was made with
    uint32_t Extra_ID = 0;  // an id the creator keeps on the message (an offer, a loan ...); 0 at creation
    uint32_t Flags = 0;     // bit 0: the inbox does not run the type's open action
};
