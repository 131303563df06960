/** @file cFE_CoreLink.h The running core as the UI's questions ask it. */
#pragma once

#include "cUI_CoreLink.h"

class cFE_CoreLink : public cUI_CoreLink {
public:
    // The clock has a target time: a day is being run.
    bool IsAdvancingTime() const override;
    // The current user's conversation runs, or its request holds a text waiting to be shown.
    bool UserInConversation() const override;
    int32_t CountDelivered() const override;
    cID GetCurrentUserID() const override;
};
