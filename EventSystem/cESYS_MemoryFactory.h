/** @file cESYS_MemoryFactory.h Every entity's memory system, and their save section "MEMFAC". */
#pragma once

#include <cstdint>

#include "cBPC_Registry.h"
#include "cESYS_MemorySystem.h"

class cESYS_MemoryFactory : public cBPC_Registry<cESYS_MemorySystem> {
public:
    ~cESYS_MemoryFactory() override;

    uint16_t GetTypeID() const override;
    // Detaches every entity from its memory system, then deletes all systems.
    void Clear() override;

    // A new memory system for the owner, or null when no index is left. It takes the registry's place:
    // memory systems are never re-created under a saved ID, so the one argument is the owner.
    cESYS_MemorySystem* Create(cID owner) override;

    // The "MEMFAC" section: one 28-byte record per memory of every memory system.
    static int32_t Serialise_Out();
    // Loading expects every entity to have been reset first: the factory is cleared before it fills. A block
    // of more than MAX_SAVED_MEMORIES records (far more than a game holds) is refused as a damaged save.
    static int32_t Serialise_In();
    static constexpr int32_t MAX_SAVED_MEMORIES = 1 << 21;

    // The highest index in use: saving walks the systems in index order up to it.
    int32_t Highest() { return static_cast<int32_t>(GetIDSystem()->GetHighest()); }
};

cESYS_MemoryFactory& ESYS_MemoryFactory();
