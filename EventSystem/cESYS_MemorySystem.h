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
    // The same sum, each step taken in double precision and kept as a float; `out`, when given, is emptied
    // first and then lists the memories summed. 0 without memories.
    float SumModifiers(std::vector<cESYS_MemoryBase*>* out) const;
    void RemoveAll(cID type);
    void SetConsidered(cID type);
    // The type whose unconsidered modifiers add up to the largest absolute sum; 0 when there is none.
    cID MoraleMostPrevalent() const;
    // Counts the memories whose type is in the list and appends them to `out` when given.
    static int32_t QueryTotal(std::vector<cESYS_MemoryBase*>* out, const cESYS_MemorySystem* system,
                              const std::vector<cID>& types);
    // Writes one save record per memory.
    int32_t Serialise_Out() const;

    // --- The scripts' questions. Each memory is held against every entry of the kind list in turn, so a kind
    // listed twice counts (and is appended to `out`) twice. `out`, when given, is emptied first.
    int32_t QueryTotal(const std::vector<cID>& kinds, std::vector<cESYS_MemoryBase*>* out) const;
    // Only memories less than `days` whole days old (a stamp in the future is never); a negative count: none.
    int32_t QueryTotalWithinDays(const std::vector<cID>& kinds, int32_t days, std::vector<cESYS_MemoryBase*>* out) const;
    // Only memories stamped from `from` to `to`, both included.
    int32_t QueryTotalWithinRange(const std::vector<cID>& kinds, KT_GameTime from, KT_GameTime to,
                                  std::vector<cESYS_MemoryBase*>* out) const;
    // Only memories whose value as an integer is `value`.
    int32_t QueryTotalWithValue(const std::vector<cID>& kinds, int32_t value) const;
    // The newest memory of any listed kind, or null.
    cESYS_MemoryBase* LastToOccur(const std::vector<cID>& kinds) const;
    // The non-zero modifiers of the kind added up, considered memories included.
    float TallyType(cID type) const;
    void SetConsidered(cID type, bool considered);
    // Every memory whose kind has the same item index as `type`.
    void RemoveAllOfIndex(cID type);

    cID id;
    cID owner;
    std::vector<cESYS_MemoryBase*> memories;

private:
    template <typename Match>
    int32_t CountListed(const std::vector<cID>& kinds, std::vector<cESYS_MemoryBase*>* out, Match match) const;
    template <typename Setter>
    cESYS_MemoryBase* AddWith(cID type, KT_GameTime timestamp, float modifier, cESYS_MemoryBase* known,
                              Setter set_value);
};
