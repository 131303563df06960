/** @file cBPC_TypeID_System.h The type registry: names, groups and resolvers of every type index. */
#pragma once

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "cBPC_UIDSystem.h"
#include "cID.h"

class cFS_Searchable;

// Finds the object an ID names, or null. For a searchable type the pointer returned is the
// object's cFS_Searchable part.
using BPC_TypeResolver = void* (*)(const cID* id);

struct cBPC_TypeID_Entry {
    static constexpr int32_t TEXT_SIZE = 128;
    char name[TEXT_SIZE];
    uint16_t index;
    int32_t group;
    char label[TEXT_SIZE];
    BPC_TypeResolver resolver;
    BPC_TypeResolver resolver2;
    int32_t searchable;
};

enum : int32_t {
    BPC_TYPEGROUP_PLATFORM = 1,
    BPC_TYPEGROUP_DATA = 2,
    BPC_TYPEGROUP_ZEIO = 4,
    BPC_TYPEGROUP_ZE = 5,
    BPC_TYPEGROUP_UILIB = 6,
    BPC_TYPEGROUP_KTCORE = 7,
    BPC_TYPEGROUP_SER = 8,
    BPC_TYPEGROUP_SRDB = 9,
    BPC_TYPEGROUP_ESYS = 10,
    BPC_TYPEGROUP_FS = 11,
    BPC_TYPEGROUP_MS = 12,
    BPC_TYPEGROUP_LUA = 13,
    BPC_TYPEGROUP_FSM = 14,
};

class cBPC_TypeID_System {
public:
    static constexpr int32_t MAX_TYPES = 16002;  // type indexes 0 to 16,001
    static constexpr int32_t IDS_CAPACITY = 256000;

    // Becomes the global registry. About 4.5 MB: make it static or on the heap, never on the stack.
    cBPC_TypeID_System();
    ~cBPC_TypeID_System();
    cBPC_TypeID_System(const cBPC_TypeID_System&) = delete;
    cBPC_TypeID_System& operator=(const cBPC_TypeID_System&) = delete;

    // Registers every built-in type; returns the current error code.
    int32_t Initialise();
    // The type's index, 0 when refused. `index` 0 takes the lowest free index.
    uint16_t RegisterType(const char* name, const char* label, int32_t group, int32_t index, int32_t searchable);
    void RegisterDefaultTypes();
    // False for a type index that is not registered.
    bool SetResolver(int32_t type, BPC_TypeResolver resolver);
    bool SetResolver2(int32_t type, BPC_TypeResolver resolver);
    // `type` 0 means the ID's own type; null for a type that is 0, unknown or without resolver.
    void* GetObject(int32_t type, const cID* id) const;
    void* GetObject2(int32_t type, const cID* id) const;
    bool IsSearchableID(const cID* id) const;
    cFS_Searchable* GetSearchableObject(const cID* id) const;
    // Null outside the table. Inline: every ID resolved in the match engines' loops asks for it.
    const cBPC_TypeID_Entry* GetEntry(int32_t type) const {
        if (type < 0 || type >= MAX_TYPES) return nullptr;
        return &entries[type];
    }
    void Clear();
    void ClearTypeVariables();
    void Shutdown();

    bool IsInitialised() const { return initialised != 0; }
    const cBPC_UIDSystem& GetIDs() const { return ids; }

    // The registry the platform built (the newest one alive), null before and after it.
    static cBPC_TypeID_System* Current() { return current; }

private:
    const cBPC_TypeID_Entry* RegisteredEntry(int32_t type) const;

    static inline cBPC_TypeID_System* current = nullptr;

    uint8_t initialised = 0;
    cBPC_UIDSystem ids;
    cBPC_TypeID_Entry entries[MAX_TYPES];
};

// The registry the platform built (the newest one alive), null before and after it.
inline cBPC_TypeID_System* BPC_TypeIDSystem() { return cBPC_TypeID_System::Current(); }
