/** @file cKT_ISMessageTemplate.h A message template the inbox builds its messages from. */
#pragma once

#include "cID.h"

class cKT_ISMessageTemplate {
public:
    cKT_ISMessageTemplate() = default;
    virtual ~cKT_ISMessageTemplate();

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    cID id;
};
