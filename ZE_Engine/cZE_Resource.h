/** @file cZE_Resource.h Base of the engine's resources: loaded and ready flags, keys, name and its hash. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"
#include "cZE_Base.h"

class cBPC_Reader;

class cZE_Resource : public cZE_Base {
public:
    cZE_Resource() = default;
    // Derived classes release their own objects in their destructors; the base has nothing to free.
    ~cZE_Resource() override = default;

    // Back to the empty state; the base form releases when loaded, then clears keys, name and flags.
    virtual void Reset() { ClearResource(); }
    virtual bool IsLoaded() const { return (flags & FLAG_LOADED) != 0; }
    virtual bool IsReady() const { return (flags & FLAG_READY) != 0; }
    virtual int32_t GetKind() const { return 0; }
    // Neither is offered by the base: BPC_ERR_NO_INTERFACE; returns the current error index.
    virtual int32_t Load();
    virtual int32_t Reload();
    // Frees what loading made (GL objects, buffers); the base has nothing.
    virtual void Unload() {}
    // Takes one record of a scene file from `cursor`; returns the current error index.
    virtual int32_t Read(cBPC_Reader& cursor) = 0;

    // Stores the name and its hash.
    void SetName(const char* text);
    const cBPC_String& GetName() const { return name; }
    int32_t GetNameHash() const { return name_hash; }
    cID GetID() const { return id; }
    void SetID(cID value) { id = value; }
    int32_t GetKey() const { return key; }
    void SetKey(int32_t value) { key = value; }
    int32_t GetSecondKey() const { return second_key; }
    void SetSecondKey(int32_t value) { second_key = value; }
    int32_t GetHandle() const { return handle; }
    void SetHandle(int32_t value) { handle = value; }
    void SetLoaded(bool on) { flags = on ? (flags | FLAG_LOADED) : (flags & ~FLAG_LOADED); }
    void SetReady(bool on) { flags = on ? (flags | FLAG_READY) : (flags & ~FLAG_READY); }

protected:
    static constexpr int32_t FLAG_LOADED = 1 << 0;
    static constexpr int32_t FLAG_READY = 1 << 1;

    // When loaded, Unload; then key, name, flags, ID, hash, second key and handle are cleared.
    void ClearResource();

    int32_t flags = 0;
    cID id;
    int32_t key = 0;
    int32_t second_key = 0;
    cBPC_String name;
    int32_t name_hash = 0;
    int32_t handle = 0;
};
