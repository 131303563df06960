/** @file cRM_Manager.h The resources of one kind in one quality set, numbered as the resource list numbers them. */
#pragma once

#include <cstdint>
#include <vector>

#include "cBPC_UIDSystem.h"

class cRM_Resource;

// A kind's loader installs these; the loaded object's type is the kind's own business.
using RM_LoadFunction = void* (*)(cRM_Resource* resource);
using RM_UnloadFunction = void (*)(cRM_Resource* resource);
using RM_GetObjectFunction = void* (*)(cRM_Resource* resource);

class cRM_Manager {
public:
    static constexpr int32_t CAPACITY = 20002;

    cRM_Manager() = default;
    virtual ~cRM_Manager();
    cRM_Manager(const cRM_Manager&) = delete;
    cRM_Manager& operator=(const cRM_Manager&) = delete;

    // Clear, kind 0, callbacks zeroed, set 1.
    virtual void Reset();
    // Returns the current error index (BPC_ERR_MEMORY when the item array cannot be had).
    int32_t Initialise(int32_t kind, int32_t set);
    // The load pass over every resource; stops at a missing file or a fatal loader error.
    int32_t LoadAll();
    // Takes the resource under `number` (-1: the lowest free number). False when refused: the caller
    // still owns the resource. A number already taken is a fatal error.
    bool Add(cRM_Resource* resource, int32_t number);
    // The number of the first resource with this file name, -1 when none.
    int32_t FindIndexByName(const char* name) const;
    // Unloads and deletes every resource; the numbers are free again.
    void Clear();
    void UnloadAt(int32_t number);

    // The resource with that number, or null.
    cRM_Resource* GetAt(int32_t number) const;
    void SetCallbacks(RM_LoadFunction load, RM_UnloadFunction unload, RM_GetObjectFunction get_object, uint32_t flag);
    RM_LoadFunction GetLoad() const { return load; }
    RM_UnloadFunction GetUnload() const { return unload; }
    RM_GetObjectFunction GetGetObject() const { return get_object; }
    uint32_t GetFlag() const { return flag; }
    void SetFlag(uint32_t value) { flag = value; }
    int32_t GetKind() const { return kind; }
    int32_t GetSet() const { return set; }
    const cBPC_UIDSystem& GetPool() const { return pool; }
    bool IsInitialised() const { return !items.empty(); }

    // The getter installed when a kind gives none: the stored loaded object.
    static void* DefaultGetObject(cRM_Resource* resource);

private:
    std::vector<cRM_Resource*> items;
    int32_t kind = 0;
    int32_t set = 1;
    cBPC_UIDSystem pool;
    RM_LoadFunction load = nullptr;
    RM_UnloadFunction unload = nullptr;
    RM_GetObjectFunction get_object = nullptr;
    uint32_t flag = 0;
};
