/** @file cESYS_MemorySystem.cpp An entity's memories, from which its morale is computed. */
#include "cESYS_MemorySystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "ESYS_Hooks.h"
#include "cBPC_Error.h"
#include "cESYS_Memory.h"
#include "cESYS_MemoryRegistry.h"
#include "cSS_System.h"

// Owns an entity's memories as a list of heap objects in the order they were added, and answers
// questions about them by walking that list. Adding looks the type up in the registry, which
// decides the kind of value and whether an existing memory is updated instead. Queries hand out
// plain pointers that stay owned by the list, so they are good only until the memory is expired,
// removed or cleared. Marking a memory as considered takes it out of some morale sums but not out
// of the list.
cESYS_MemorySystem::~cESYS_MemorySystem() {
    Clear();
    owner = cID();
    id = cID();
}

template <typename Setter>
cESYS_MemoryBase* cESYS_MemorySystem::AddWith(cID type, KT_GameTime timestamp, float modifier, cESYS_MemoryBase* known,
                                              Setter set_value) {
    const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Find(type);
    if (reg == nullptr) return nullptr;
    cESYS_MemoryBase* memory = nullptr;
    // The hint spares the search only if it is of the registered type; otherwise the list is
    // searched.
    if (reg->single) memory = known != nullptr && known->type == reg->id ? known : Find(type);
    const bool is_new = memory == nullptr;
    if (is_new) {
        switch (reg->value_type) {
            case ESYS_MEMVALUE_Z32: memory = new cESYS_MemoryZ32(); break;
            case ESYS_MEMVALUE_ZU32: memory = new cESYS_MemoryZu32(); break;
            case ESYS_MEMVALUE_FLOAT: memory = new cESYS_MemoryZfloat(); break;
            // A type registered with another code, such as 13, makes no memory, and the list stays
            // unchanged.
            default: return nullptr;
        }
        memory->type = reg->id;
    }
    // An updated memory gets a new stamp, value and modifier but keeps its place in the list and
    // its considered mark.
    memory->timestamp = timestamp;
    set_value(memory);
    memory->modifier = modifier;
    if (is_new) memories.push_back(memory);
    return memory;
}

cESYS_MemoryBase* cESYS_MemorySystem::AddFloat(cID type, KT_GameTime timestamp, float value, float modifier,
                                            cESYS_MemoryBase* known) {
    // The memory converts to its own kind: 2.7 added to a Z32 type is stored as 2.
    return AddWith(type, timestamp, modifier, known, [value](cESYS_MemoryBase* m) { m->SetValue_Float(&value); });
}

cESYS_MemoryBase* cESYS_MemorySystem::AddZ32(cID type, KT_GameTime timestamp, int32_t value, float modifier,
                                            cESYS_MemoryBase* known) {
    // A float memory ignores this setter, so a new one keeps the value 0 while its stamp and
    // modifier are still set.
    return AddWith(type, timestamp, modifier, known, [value](cESYS_MemoryBase* m) { m->SetValue_Z32(&value); });
}

cESYS_MemoryBase* cESYS_MemorySystem::AddU32(cID type, KT_GameTime timestamp, uint32_t value, float modifier,
                                            cESYS_MemoryBase* known) {
    return AddWith(type, timestamp, modifier, known, [value](cESYS_MemoryBase* m) { m->SetValue_Zu32(&value); });
}

cESYS_MemoryBase* cESYS_MemorySystem::Find(cID type) const {
    for (cESYS_MemoryBase* memory : memories) {
        if (memory != nullptr && memory->type == type) return memory;
    }
    return nullptr;
}

int32_t cESYS_MemorySystem::ExpireOld() {
    const KT_GameTime now = ESYS_Now();
    // The predicate deletes the object it gives up. That works because erase_if asks once per
    // element and then drops the pointer.
    std::erase_if(memories, [now](cESYS_MemoryBase* memory) {
        if (memory == nullptr) return true;
        const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Find(memory->type);
        // Game time is in minutes, 1440 to a day, and part days are dropped. With a stamp of 1000
        // and now at 5320 the age is 4320 / 1440 = 3 days: a duration of 3 has run out, one of 4
        // has not.
        const uint32_t age_days = (now - memory->timestamp) / 1440u;
        // A memory whose type is not in the registry is deleted whatever its age.
        if (reg != nullptr && age_days < reg->duration) return false;
        delete memory;
        return true;
    });
    return BPC_Error().GetCurrent();
}

void cESYS_MemorySystem::Clear() {
    for (cESYS_MemoryBase* memory : memories) delete memory;
    memories.clear();
    // clear() keeps the vector's capacity; this asks for it to be given back.
    memories.shrink_to_fit();
}

float cESYS_MemorySystem::SumUnconsidered() const {
    float sum = 0.0f;
    for (const cESYS_MemoryBase* memory : memories) {
        if (memory != nullptr && memory->modifier != 0.0f && memory->considered == 0) sum += memory->modifier;
    }
    return sum;
}

float cESYS_MemorySystem::SumAll() const {
    float sum = 0.0f;
    for (const cESYS_MemoryBase* memory : memories) {
        if (memory != nullptr && memory->modifier != 0.0f) sum += memory->modifier;
    }
    return sum;
}

float cESYS_MemorySystem::SumModifiers(std::vector<cESYS_MemoryBase*>* out) const {
    // The caller's list is emptied first, so it ends up with just the memories that entered this
    // sum.
    if (out != nullptr) out->clear();
    float sum = 0.0f;
    for (cESYS_MemoryBase* memory : memories) {
        if (memory == nullptr || memory->modifier == 0.0f) continue;
        sum = static_cast<float>(static_cast<double>(sum) + static_cast<double>(memory->modifier));
        if (out != nullptr) out->push_back(memory);
    }
    return sum;
}

void cESYS_MemorySystem::RemoveAll(cID type) {
    std::erase_if(memories, [type](cESYS_MemoryBase* memory) {
        // Null entries are kept here, while ExpireOld drops them.
        if (memory == nullptr || !(memory->type == type)) return false;
        delete memory;
        return true;
    });
}

void cESYS_MemorySystem::SetConsidered(cID type) {
    for (cESYS_MemoryBase* memory : memories) {
        // From now on SumUnconsidered and MoraleMostPrevalent pass over these memories; SumAll,
        // SumModifiers and TallyType still count them.
        if (memory != nullptr && memory->type == type) memory->considered = 1;
    }
}

cID cESYS_MemorySystem::MoraleMostPrevalent() const {
    struct Total {
        cID type;
        float sum;
    };
    std::vector<Total> totals;  // in order of first appearance
    for (const cESYS_MemoryBase* memory : memories) {
        if (memory == nullptr || memory->modifier == 0.0f || memory->considered != 0) continue;
        auto it = std::find_if(totals.begin(), totals.end(), [memory](const Total& t) { return t.type == memory->type; });
        if (it == totals.end()) {
            totals.push_back({memory->type, memory->modifier});
        } else {
            // Sums are signed, so modifiers of one type can cancel out. With A at +4 and -3 and B
            // at -2, A totals 1 and B totals -2, and B is returned.
            it->sum += memory->modifier;
        }
    }
    // Largest absolute sum first; equal sums keep the order in which their types first appeared.
    std::stable_sort(totals.begin(), totals.end(),
                     [](const Total& a, const Total& b) { return std::fabs(a.sum) > std::fabs(b.sum); });
    // An empty ID means that no unconsidered memory has a modifier. A lone type whose sum cancels
    // to 0 is still returned.
    return totals.empty() ? cID() : totals.front().type;
}

int32_t cESYS_MemorySystem::QueryTotal(std::vector<cESYS_MemoryBase*>* out, const cESYS_MemorySystem* system,
                                       const std::vector<cID>& types) {
    // Unlike the member queries this one does not empty the output list, so a caller can gather
    // the memories of several systems in it.
    if (system == nullptr) return 0;
    int32_t count = 0;
    for (cESYS_MemoryBase* memory : system->memories) {
        if (memory == nullptr) continue;
        // A memory counts once even if its type is listed twice.
        if (std::find(types.begin(), types.end(), memory->type) == types.end()) continue;
        ++count;
        if (out != nullptr) out->push_back(memory);
    }
    return count;
}

int32_t cESYS_MemorySystem::Serialise_Out() const {
    for (const cESYS_MemoryBase* memory : memories) {
        // The factory's block header counts the non-null memories, so exactly those must be
        // written here.
        if (memory == nullptr) continue;
        // Zeroed so that bytes a memory does not fill, such as the value of one without a value
        // kind, are saved as 0.
        uint8_t record[ESYS_MEMORY_RECORD_SIZE] = {};
        BPC_PutU32(record + 0, owner.GetValue());
        memory->Serialise_Out(record);
        // Tested before writing, so a record that failed to fill does not reach the stream.
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        SS_System().WriteBytes(record, ESYS_MEMORY_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

template <typename Match>
int32_t cESYS_MemorySystem::CountListed(const std::vector<cID>& kinds, std::vector<cESYS_MemoryBase*>* out,
                                        Match match) const {
    if (out != nullptr) out->clear();
    int32_t count = 0;
    for (cESYS_MemoryBase* memory : memories) {
        if (memory == nullptr) continue;
        for (const cID kind : kinds) {
            // There is no break after a match, so a kind listed twice counts its memories twice:
            // one memory of type A with kinds A, A gives 2 and is pushed twice.
            if (!(memory->type == kind) || !match(*memory)) continue;
            ++count;
            if (out != nullptr) out->push_back(memory);
        }
    }
    return count;
}

int32_t cESYS_MemorySystem::QueryTotal(const std::vector<cID>& kinds, std::vector<cESYS_MemoryBase*>* out) const {
    return CountListed(kinds, out, [](const cESYS_MemoryBase&) { return true; });
}

int32_t cESYS_MemorySystem::QueryTotalWithinDays(const std::vector<cID>& kinds, int32_t days,
                                                 std::vector<cESYS_MemoryBase*>* out) const {
    // Read once, so that all memories are measured against the same moment.
    const KT_GameTime now = ESYS_Now();
    return CountListed(kinds, out, [now, days](const cESYS_MemoryBase& memory) {
        // A stamp after now is no age at all, however many days are asked for.
        const uint32_t age = (now - memory.timestamp) / 1440u;
        // Part days are dropped: with days 1, a memory 1439 minutes old has age 0 and counts, one
        // 1440 minutes old does not. The test for days above 0 must stay, since -1 cast to
        // unsigned would be 4294967295 and let every age through.
        return days > 0 && memory.timestamp <= now && age < static_cast<uint32_t>(days);
    });
}

int32_t cESYS_MemorySystem::QueryTotalWithinRange(const std::vector<cID>& kinds, KT_GameTime from, KT_GameTime to,
                                                  std::vector<cESYS_MemoryBase*>* out) const {
    return CountListed(kinds, out, [from, to](const cESYS_MemoryBase& memory) {
        // Both ends are included, and a range whose start lies after its end matches nothing.
        return from <= memory.timestamp && memory.timestamp <= to;
    });
}

int32_t cESYS_MemorySystem::QueryTotalWithValue(const std::vector<cID>& kinds, int32_t value) const {
    // Values are compared after conversion to signed: a float 2.7 matches 2, and an unsigned
    // 4294967295 matches -1.
    return CountListed(kinds, nullptr,
                       [value](const cESYS_MemoryBase& memory) { return memory.GetValue_Z32() == value; });
}

cESYS_MemoryBase* cESYS_MemorySystem::LastToOccur(const std::vector<cID>& kinds) const {
    // Walks from the end of the list, so the result is the memory added last; the stamps are not
    // compared.
    for (auto it = memories.rbegin(); it != memories.rend(); ++it) {
        cESYS_MemoryBase* memory = *it;
        if (memory != nullptr && std::find(kinds.begin(), kinds.end(), memory->type) != kinds.end()) return memory;
    }
    return nullptr;
}

float cESYS_MemorySystem::TallyType(cID type) const {
    float sum = 0.0f;
    for (const cESYS_MemoryBase* memory : memories) {
        if (memory != nullptr && memory->type == type && memory->modifier != 0.0f) sum += memory->modifier;
    }
    return sum;
}

void cESYS_MemorySystem::SetConsidered(cID type, bool considered) {
    for (cESYS_MemoryBase* memory : memories) {
        // Passing false brings the memories back into SumUnconsidered and MoraleMostPrevalent.
        if (memory != nullptr && memory->type == type) memory->considered = considered ? 1 : 0;
    }
}

void cESYS_MemorySystem::RemoveAllOfIndex(cID type) {
    std::erase_if(memories, [type](cESYS_MemoryBase* memory) {
        // Only the index halves are compared, whereas RemoveAll needs the whole ID to match.
        if (memory == nullptr || memory->type.GetItemIndex() != type.GetItemIndex()) return false;
        delete memory;
        return true;
    });
}
