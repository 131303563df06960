/** @file cBPC_TypeID_System.cpp The type registry: built-in types, registration refusals, ID resolving. */
#include "cBPC_TypeID_System.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_Error.h"

namespace {
// The registries alive, oldest first: the newest one resolves, and when it goes the one before takes over again
// (a registry made and dropped inside another's lifetime must not leave the platform without one). Never
// destroyed: registries may outlive static destruction order.
std::vector<cBPC_TypeID_System*>& TypeID_Live_Registries() {
    static auto* live = new std::vector<cBPC_TypeID_System*>();
    return *live;
}

// Stands in as both resolvers of a new type, so its IDs resolve to null until SetResolver or
// SetResolver2 replaces it.
void* NoObject(const cID*) { return nullptr; }

void CopyText(char* to, const char* from) {
    // At most 127 characters are copied over 128 zeroed bytes, so a longer text is cut and still
    // ends in a zero.
    std::memset(to, 0, cBPC_TypeID_Entry::TEXT_SIZE);
    std::strncpy(to, from, cBPC_TypeID_Entry::TEXT_SIZE - 1);
}
}  // namespace

cBPC_TypeID_System::cBPC_TypeID_System() {
    current = this;
    TypeID_Live_Registries().push_back(this);
    // A zeroed name marks a slot as unregistered; RegisteredEntry relies on that.
    std::memset(static_cast<void*>(entries), 0, sizeof entries);
    ClearTypeVariables();
}

cBPC_TypeID_System::~cBPC_TypeID_System() {
    std::vector<cBPC_TypeID_System*>& live = TypeID_Live_Registries();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // This registry has already left the list, so the last one there is the newest survivor.
    if (current == this) current = live.empty() ? nullptr : live.back();
}

int32_t cBPC_TypeID_System::Initialise() {
    // Must come before ids.Initialise, which puts the highest index back to 0: Clear uses that
    // number to know how many old entries to wipe.
    Clear();
    ClearTypeVariables();
    if (!ids.Initialise(IDS_CAPACITY, false)) {
        // Reported against the line the logs have always named for this failure.
        BPC_Error().SetError(BPC_ERR_MEMORY, __FILE_NAME__, 137);
        return BPC_Error().GetCurrent();
    }
    Clear();
    RegisterDefaultTypes();
    initialised = 1;
    return BPC_Error().GetCurrent();
}

uint16_t cBPC_TypeID_System::RegisterType(const char* name, const char* label, int32_t group, int32_t index,
                                          int32_t searchable) {
    // An empty name is refused because it would make the entry look unregistered.
    if (name == nullptr || label == nullptr || group == 0 || name[0] == '\0') return 0;
    if (!ids.IsInitialised()) return 0;
    int32_t chosen = index;
    if (index != 0) {
        // IsUsed is false for a negative index or one above the capacity of `ids`, so those fall
        // through to the range test below.
        if (ids.IsUsed(index)) {
            BPC_ErrorPrintf("User Trying to define an already used Type index --> %s", name);
            return 0;
        }
        // The table ends at MAX_TYPES, well below the capacity of `ids`: nothing may land past it.
        if (index < 0 || index >= MAX_TYPES) {
            BPC_ErrorPrintf("User Trying to define a Type Index Out of Range --> %s %d", name, index);
            return 0;
        }
        ids.Reserve(index);
    } else {
        chosen = ids.Allocate();
        if (chosen <= 0) return 0;
        if (chosen >= MAX_TYPES) {
            // Given back so that the bitmap holds no index without an entry. With 1 to 16,001
            // taken, Allocate yields 16,002, which is released again and refused.
            ids.Release(chosen);
            BPC_ErrorPrintf("User Trying to define a Type Index Out of Range --> %s %d", name, chosen);
            return 0;
        }
    }
    cBPC_TypeID_Entry& entry = entries[chosen];
    CopyText(entry.name, name);
    CopyText(entry.label, label);
    entry.index = static_cast<uint16_t>(chosen);
    entry.group = group;
    entry.resolver = NoObject;
    entry.resolver2 = NoObject;
    entry.searchable = searchable;
    return static_cast<uint16_t>(chosen);
}

void cBPC_TypeID_System::RegisterDefaultTypes() {
#define BPC_REGISTER_TYPE(var, name, label, group, index, searchable) \
    var = RegisterType(name, label, group, index, searchable);
    // The list expands to one RegisterType call per built-in type; a refused type leaves its
    // variable at 0.
    BPC_BUILTIN_TYPES(BPC_REGISTER_TYPE)
#undef BPC_REGISTER_TYPE
}

void cBPC_TypeID_System::ClearTypeVariables() {
#define BPC_CLEAR_TYPE_VARIABLE(var, name, label, group, index, searchable) var = 0;
    // These variables live outside the object, so all registries write the same ones.
    BPC_BUILTIN_TYPES(BPC_CLEAR_TYPE_VARIABLE)
#undef BPC_CLEAR_TYPE_VARIABLE
}

void cBPC_TypeID_System::Clear() {
    // Nothing is registered above the highest index, so wiping stops there: a highest index of 40
    // clears 41 entries, slot 0 included. The bitmap is not touched, so the indexes stay taken
    // until `ids` is freed or initialised again.
    uint32_t last = ids.GetHighest();
    if (last >= static_cast<uint32_t>(MAX_TYPES)) last = MAX_TYPES - 1;
    std::memset(static_cast<void*>(entries), 0, sizeof(cBPC_TypeID_Entry) * (last + 1));
}

void cBPC_TypeID_System::Shutdown() {
    // Wipes the entries while `ids` still knows its highest index; after ids.Free only slot 0
    // would be cleared.
    Clear();
    ClearTypeVariables();
    if (current == this) current = nullptr;
    ids.Free();
    initialised = 0;
}

// Only registered types resolve: an empty slot never calls anything.
const cBPC_TypeID_Entry* cBPC_TypeID_System::RegisteredEntry(int32_t type) const {
    if (type <= 0 || type >= MAX_TYPES || entries[type].name[0] == '\0') return nullptr;
    return &entries[type];
}

bool cBPC_TypeID_System::SetResolver(int32_t type, BPC_TypeResolver resolver) {
    const cBPC_TypeID_Entry* entry = RegisteredEntry(type);
    if (entry == nullptr) return false;
    // The lookup above only validates and returns a const entry, so the write goes through the
    // table. A null resolver is accepted, and GetObject then returns null.
    entries[type].resolver = resolver;
    return true;
}

bool cBPC_TypeID_System::SetResolver2(int32_t type, BPC_TypeResolver resolver) {
    const cBPC_TypeID_Entry* entry = RegisteredEntry(type);
    if (entry == nullptr) return false;
    entries[type].resolver2 = resolver;
    return true;
}

void* cBPC_TypeID_System::GetObject(int32_t type, const cID* id) const {
    if (id == nullptr) return nullptr;
    // A non-zero `type` chooses the resolver even when the ID carries another type.
    const cBPC_TypeID_Entry* entry = RegisteredEntry(type != 0 ? type : id->GetTypeIndex());
    return (entry && entry->resolver) ? entry->resolver(id) : nullptr;
}

void* cBPC_TypeID_System::GetObject2(int32_t type, const cID* id) const {
    if (id == nullptr) return nullptr;
    const cBPC_TypeID_Entry* entry = RegisteredEntry(type != 0 ? type : id->GetTypeIndex());
    return (entry && entry->resolver2) ? entry->resolver2(id) : nullptr;
}

bool cBPC_TypeID_System::IsSearchableID(const cID* id) const {
    if (id == nullptr) return false;
    // GetEntry also returns slot 0 and unregistered slots, but their zeroed `searchable` still
    // gives false.
    const cBPC_TypeID_Entry* entry = GetEntry(id->GetTypeIndex());
    return entry && entry->searchable != 0;
}

cFS_Searchable* cBPC_TypeID_System::GetSearchableObject(const cID* id) const {
    if (id == nullptr) return nullptr;
    const cBPC_TypeID_Entry* entry = RegisteredEntry(id->GetTypeIndex());
    if (entry == nullptr || entry->searchable == 0 || entry->resolver == nullptr) return nullptr;
    // A cast from void* adjusts no address, so the resolver of a searchable type must itself
    // return the cFS_Searchable part and not the start of the whole object.
    return static_cast<cFS_Searchable*>(entry->resolver(id));
}
