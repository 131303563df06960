/** @file cBPC_SBase.h Base of the platform's reference-counted objects. */
#pragma once

#include <cstdint>

class cBPC_SBase {
public:
    cBPC_SBase() = default;
    virtual ~cBPC_SBase() = default;
    cBPC_SBase(const cBPC_SBase&) = delete;
    cBPC_SBase& operator=(const cBPC_SBase&) = delete;

    virtual int32_t GetType() const { return 0; }
    virtual const char* GetName() const { return "MASTER"; }

    // Drops one reference of a heap object; the object is deleted once none are left.
    static void Release(cBPC_SBase* object) {
        if (object == nullptr) return;
        if (--object->ref_count <= 0) delete object;
    }
    void AddRef() { ++ref_count; }
    int32_t GetRefCount() const { return ref_count; }

private:
    int32_t ref_count = 0;
};
