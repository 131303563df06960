/** @file cESYS_MemoryBase.h One memory of an entity: when it was made, its type and its morale modifier. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

// Size of one saved memory ("MEMFAC" record); the owner's cID sits at offset 0.
constexpr int32_t ESYS_MEMORY_RECORD_SIZE = 28;

class cESYS_MemoryBase {
public:
    cESYS_MemoryBase();
    // A copy is an object of its own, which scripts may hold as well.
    cESYS_MemoryBase(const cESYS_MemoryBase& other);
    cESYS_MemoryBase& operator=(const cESYS_MemoryBase& other) = default;
    virtual ~cESYS_MemoryBase();

    virtual void Reset();
    virtual void Dump();
    virtual void SetValue_Float(const float* value);
    virtual void SetValue_Z32(const int32_t* value);
    virtual void SetValue_Zu32(const uint32_t* value);
    virtual int32_t GetValue_Z32() const;
    virtual uint32_t GetValue_Zu32() const;
    virtual float GetValue_Float() const;
    virtual const char* GetValue_String() const;
    // Fills offsets 4 to 27 of a save record; the caller puts the owner at offset 0.
    virtual void Serialise_Out(uint8_t* record) const;

    KT_GameTime timestamp = 0;  // game minutes
    cID type;
    float modifier = 0.0f;
    int32_t considered = 0;
    cID extra_id;

protected:
    void SerialiseCommon(uint8_t* record, int32_t value_code) const;
};
