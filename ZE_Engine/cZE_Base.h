/** @file cZE_Base.h Base of engine objects: a type ID and a type name. */
#pragma once

#include <cstdint>

class cZE_Base {
public:
    cZE_Base() = default;
    virtual ~cZE_Base() = default;
    cZE_Base(const cZE_Base&) = delete;
    cZE_Base& operator=(const cZE_Base&) = delete;

    virtual int32_t GetTypeID() const { return 0; }
    virtual const char* GetTypeName() const { return "ZEBASE"; }
};
