/** @file cKT_Informer_Queries.h What the game core asks of the inbox: whether a message is waiting, and new messages. */
#pragma once

#include <cstdint>

#include "cID.h"

// The informer answers through the installed instance; until one is installed this base holds no messages and
// posts nothing.
class cKT_Informer_Queries {
public:
    cKT_Informer_Queries() = default;
    virtual ~cKT_Informer_Queries() = default;
    cKT_Informer_Queries(const cKT_Informer_Queries&) = delete;
    cKT_Informer_Queries& operator=(const cKT_Informer_Queries&) = delete;

    // Whether the inbox holds a message of the type attached to the object.
    virtual bool Has_Message(int32_t type, cID attached);
    // Posts a message of the type from the sender with up to two attachments (none: an empty ID).
    virtual void Post_Message(int32_t type, cID from, cID attached, cID second);
    // Posts a message whose text shows the subject and two numbers; false when the inbox refused it.
    virtual bool Post_Numbers_Message(int32_t type, cID from, cID subject, int32_t first, int32_t second);
};

// The installed instance (never null).
cKT_Informer_Queries& KT_Informer_Queries();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Informer_Queries(cKT_Informer_Queries* queries);
