/** @file cRM_Resource.h One entry of a resource list: its file, its list values and, once loaded, its object. */
#pragma once

#include <cstdint>

#include "cBPC_File.h"
#include "cBPC_String.h"
#include "cID.h"

class cRM_Manager;

// The kind is the high half of every resource cID and the index of the kind's manager in a set.
enum : int32_t {
    RESOURCE_UNKNOWN = 0,
    RESOURCE_ZSCENE = 1,
    RESOURCE_ZANIMATION = 2,
    RESOURCE_ZTEXTURE = 3,
    RESOURCE_SOUND = 4,
    RESOURCE_UIMENU = 5,
    RESOURCE_TEXPAGE = 6,
    RESOURCE_FONT = 7,
    RESOURCE_MATERIAL = 8,
    RM_KIND_COUNT = 9,
};

class cRM_Resource {
public:
    cRM_Resource();
    virtual ~cRM_Resource();
    cRM_Resource(const cRM_Resource&) = delete;
    cRM_Resource& operator=(const cRM_Resource&) = delete;

    virtual void Reset();
    virtual const cBPC_String& GetFileName() const { return file_name; }
    // Stores the path and its hash, which name look-ups compare first.
    virtual void SetFileName(const char* path);
    virtual int32_t GetKind() const { return RESOURCE_UNKNOWN; }
    virtual const char* GetKindName() const { return "RESOURCE_UNKNOWN"; }
    // The whole file into the resource's file buffer; returns the current error index.
    virtual int32_t OpenFile();
    // Runs the kind's unload callback on a loaded resource; a second call does nothing.
    virtual int32_t Unload();
    // The loaded object through the kind's getter; null when not loaded. Never loads.
    virtual void* GetLoadedObject() const;

    // With load mode 2 and nothing loaded yet, runs the kind's load callback.
    int32_t LoadIfMode(int32_t mode);

    cID GetID() const { return id; }
    void SetID(cID value) { id = value; }
    int32_t GetNameHash() const { return name_hash; }
    uint32_t GetFlags() const { return flags; }
    uint32_t GetState() const { return state; }
    cBPC_File& GetFile() { return file; }
    // The loaded object as stored, without the kind's getter.
    void* GetLoaded() const { return loaded; }
    void SetLoaded(void* object) { loaded = object; }
    bool IsLoaded() const { return loaded != nullptr; }
    cRM_Manager* GetManager() const { return manager; }
    void SetManager(cRM_Manager* owner) { manager = owner; }
    // Kept loaded while something that cannot reload it (a widget) holds its object.
    bool IsKeptLoaded() const { return (flags & FLAG_KEEP_LOADED) != 0; }
    void SetKeptLoaded(bool on) { flags = on ? (flags | FLAG_KEEP_LOADED) : (flags & ~FLAG_KEEP_LOADED); }

private:
    static constexpr uint32_t FLAG_KEEP_LOADED = 2;

    void ResetBase();

    uint32_t flags = 0;
    cID id;
    int32_t name_hash = 0;
    char* owned_buffer = nullptr;
    cBPC_String file_name;
    cBPC_File file;
    void* loaded = nullptr;
    cRM_Manager* manager = nullptr;
    uint32_t state = 1;
};
