/** @file cESYS_MemorySystem.h An entity's memories, from which its morale is computed. */
#pragma once

#include <cstdint>
#include <vector>

#include "cESYS_MemoryBase.h"
#include "BPC_Time.h"
#include "cID.h"

class cESYS_MemorySystem {
public:
    cESYS_MemorySystem() = default;
    virtual ~cESYS_MemorySystem();
    cESYS_MemorySystem(const cESYS_MemorySystem&) = delete;
    cESYS_MemorySystem& operator=(const cESYS_MemorySystem&) = delete;

    // Adds a memory of the type, or updates the existing one of a single type; null when the type is not
    // registered or holds no value kind that makes memories. `known`, when given, is this system's memory of
    // that single type, which a caller adding many memories already holds: the search for it is skipped.
    cESYS_MemoryBase* AddFloat(cID type, KT_GameTime timestamp, float value, float modifier,
                               cESYS_MemoryBase* known = nullptr);
    cESYS_MemoryBase* AddZ32(cID type, KT_GameTime timestamp, int32_t value, float modifier,
                             cESYS_MemoryBase* known = nullptr);
    cESYS_MemoryBase* AddU32(cID type, KT_GameTime timestamp, uint32_t value, float modifier,
                             cESYS_MemoryBase* known = nullptr);

    cESYS_MemoryBase* Find(cID type) const;
    // Deletes memories that have outlived their type, or whose type is gone.
    int32_t ExpireOld();
    void Clear();
    float SumUnconsidered() const;
    // Sum of every non-zero modifier, considered or not.
    float SumAll() const;
    void RemoveAll(cID type);
    void SetConsidered(cID type);
    // The type whose unconsidered modifiers add up to the largest absolute sum; 0 when there is none.
    cID MoraleMostPrevalent() const;
    // Counts the memories whose type is in the list and appends them to `out` when given.
    static int32_t QueryTotal(std::vector<cESYS_MemoryBase*>* out, const cESYS_MemorySystem* system,
                              const std::vector<cID>& types);
    // Writes one save record per memory.
    int32_t Serialise_Out() const;

    cID id;
    cID owner;
    std::vector<cESYS_MemoryBase*> memories;

private:
    template <typename Setter>
    cESYS_MemoryBase* AddWith(cID type, KT_GameTime timestamp, float modifier, cESYS_MemoryBase* known,
                              Setter set_value);
};
