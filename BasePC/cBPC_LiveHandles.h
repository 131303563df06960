/** @file cBPC_LiveHandles.h The objects whose addresses scripts may hold, by kind, while they exist. */
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

// The kinds of object that reach scripts as raw addresses.
enum : int32_t {
    BPC_HANDLE_NONE = 0,
    BPC_HANDLE_UI_ELEMENT = 1,  // cUI_Base
    BPC_HANDLE_ZE_NODE = 2,     // cZE_Node
    BPC_HANDLE_MESSAGE = 3,     // cKT_IMBase
    BPC_HANDLE_MEMORY = 4,      // cESYS_MemoryBase
};

// A script can keep an address past the object's life or hand it to a binding of another kind; the binding
// asks here before it touches the object. Each kind's constructors enter it, its destructor takes it out.
class cBPC_LiveHandles {
public:
    // A later entry at the same address replaces the earlier one.
    void Enter(int32_t kind, const void* address);
    void Leave(const void* address);
    // True when `address` is an object of `kind` that still exists; never for null or BPC_HANDLE_NONE.
    bool IsLive(int32_t kind, const void* address) const;
    int32_t GetCount() const;

private:
    mutable std::mutex mutex;
    std::unordered_map<const void*, int32_t> kinds;
};

// The program's table; it outlives every object, the statics destroyed at exit among them.
cBPC_LiveHandles& BPC_LiveHandles();
