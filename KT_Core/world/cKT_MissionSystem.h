/** @file cKT_MissionSystem.h The running missions, their daily step and the MISSSYS block. */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cKT_Mission.h"
#include "cKT_MissionRegistry.h"

class cLuaProcess;

class cKT_MissionSystem : public cBPC_Registry<cKT_Mission> {
public:
    static constexpr int32_t RECORD_SIZE = 28;

    uint16_t GetTypeID() const override;

    // A new mission of the kind with the value, started at the clock's now; its main thread starts at the next
    // daily step. The empty ID when the kind is not registered.
    cID Start_Mission(cID kind, int32_t value);
    // The running mission of an ID, or null.
    cKT_Mission* Find(cID mission) const;
    // The daily step before the day's stages: every mission of a registered kind is resumed (or started), and
    // every mission whose status is not 1 is removed. Returns the current error code.
    int32_t Process();
    // Start-up part 1: the first call of a program run empties the kinds (the scripts register them afterwards).
    int32_t Initialise();

    // Section MISSSYS.
    int32_t Serialise_Out() const;
    int32_t Serialise_In();

    cKT_MissionRegistry& Kinds() { return kinds; }
    const cKT_MissionRegistry& Kinds() const { return kinds; }

private:
    cKT_MissionRegistry kinds;
    bool kinds_emptied = false;
};

// The game's mission system.
cKT_MissionSystem& KT_MissionSystem();
// Hands a Lua process restored by a load to the mission at that index (the core's after-load patch);
// returns the current error code.
int32_t KT_Mission_Attach_Process(int32_t mission_index, cLuaProcess* process);
