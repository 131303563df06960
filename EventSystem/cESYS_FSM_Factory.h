/** @file cESYS_FSM_Factory.h Every entity's state machine, the entity operations on machines and section "FSMSYS". */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cESYS_FSM_Sys.h"

class cESYS_FSM_Factory : public cBPC_Registry<cESYS_FSM_Sys> {
public:
    static constexpr int32_t HEADER_SIZE = 16;
    static constexpr int32_t BLOCKED_SIZE = 8;
    static constexpr int32_t INSTANCE_SIZE = 24;

    ~cESYS_FSM_Factory() override;

    uint16_t GetTypeID() const override;
    // A machine whose step is running is taken out at once and deleted when its step ends.
    void Delete(cID id) override;
    // Detaches every entity from its machine, then deletes all machines.
    void Clear() override;

    // A machine for the owner with the wanted ID (0: a new index), or null.
    cESYS_FSM_Sys* Create(cID owner, cID wanted);
    // Deletes the machine when this factory still holds it; otherwise nothing.
    void DeleteMachine(cESYS_FSM_Sys* machine);

    // The "FSMSYS" section: per machine a 16-byte header, its blocked opinions and its stack, bottom first.
    static int32_t Serialise_Out();
    // Reads after "LUAPRO": instances find their processes by cID. Every entity must have been reset first.
    static int32_t Serialise_In();

private:
    using cBPC_Registry<cESYS_FSM_Sys>::Create;
};

// The program's one machine factory.
cESYS_FSM_Factory& ESYS_FSM_Factory();

// Gives the entity base its machine operations (FSM_Get, FSM_SetState, FSM_PushState, FSM_PopState and the
// deletes behind FSM_Dump and FSM_Set). Installed before main; callable again after another set was installed.
void ESYS_FSM_InstallHooks();
