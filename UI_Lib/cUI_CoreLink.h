/** @file cUI_CoreLink.h What the UI's questions ask of the game core: time advancing, conversations, the inbox, the user. */
#pragma once

#include <cstdint>

#include "cID.h"

class cUI_CoreLink {
public:
    virtual ~cUI_CoreLink() = default;
    // The core is busy advancing game time.
    virtual bool IsAdvancingTime() const = 0;
    // Either conversation marker of the current user is set.
    virtual bool UserInConversation() const = 0;
    // Messages of the inbox whose delivery delay has run out.
    virtual int32_t CountDelivered() const = 0;
    // The current user's ID; the null ID without one.
    virtual cID GetCurrentUserID() const { return cID(); }
};
