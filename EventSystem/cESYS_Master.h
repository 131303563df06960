/** @file cESYS_Master.h Every entity's event system, and their save section "ESYSFAC". */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cESYS_Event.h"
#include "cESYS_System.h"

class cESYS_Master : public cBPC_Registry<cESYS_System> {
public:
    ~cESYS_Master() override;

    uint16_t GetTypeID() const override;

    // A new event system for the owner; `wanted` 0 takes a new index, a saved ID takes its index again.
    cESYS_System* Create(cID owner, cID wanted);
    // Detaches every entity from its event system, then deletes all systems.
    void Clear() override;

    static int32_t Serialise_Out();
    // Loading expects every entity to have been reset first. A saved event with more subscribers than
    // MAX_SAVED_SUBSCRIBERS (far more than a game makes) is refused as a damaged save.
    static int32_t Serialise_In();
    static constexpr int32_t MAX_SAVED_SUBSCRIBERS = cESYS_Event::MAX_SUBSCRIBERS;
    // The whole block's subscribers: a save of many full events would build hundreds of megabytes.
    static constexpr int64_t MAX_SAVED_SUBSCRIBERS_TOTAL = cESYS_Event::MAX_LIVE_SUBSCRIBERS;

    // Reads past the subscriber records of an event that is not loaded, keeping the stream in step.
    static int32_t SkipSubscribers(int32_t count);

    // The highest index in use: saving walks the systems in index order up to it.
    int32_t Highest() { return static_cast<int32_t>(GetIDSystem()->GetHighest()); }

private:
    using cBPC_Registry<cESYS_System>::Create;
};

cESYS_Master& ESYS_Master();
