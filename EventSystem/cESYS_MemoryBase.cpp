/** @file cESYS_MemoryBase.cpp One memory of an entity. */
#include "cESYS_MemoryBase.h"

#include "BPC_Bytes.h"
#include "cBPC_LiveHandles.h"

// Holds what memories of every kind share and keeps each object listed as a live handle from
// construction to destruction. The setters do nothing and the getters return zero or null unless a
// derived class overrides them.
cESYS_MemoryBase::cESYS_MemoryBase() { BPC_LiveHandles().Enter(BPC_HANDLE_MEMORY, this); }

// The copy enters its own address, since the destructor will take that address out again. The
// fields are listed by hand, so a new field must be added here or copies will lose it.
cESYS_MemoryBase::cESYS_MemoryBase(const cESYS_MemoryBase& other)
    : timestamp(other.timestamp),
      type(other.type),
      modifier(other.modifier),
      considered(other.considered),
      extra_id(other.extra_id) {
    BPC_LiveHandles().Enter(BPC_HANDLE_MEMORY, this);
}

cESYS_MemoryBase::~cESYS_MemoryBase() { BPC_LiveHandles().Leave(this); }

void cESYS_MemoryBase::Reset() {
    timestamp = 0;
    type = cID();
    modifier = 0.0f;
    considered = 0;
    extra_id = cID();
}

void cESYS_MemoryBase::Dump() {}

void cESYS_MemoryBase::SetValue_Float(const float* /*value*/) {}

void cESYS_MemoryBase::SetValue_Z32(const int32_t* /*value*/) {}

void cESYS_MemoryBase::SetValue_Zu32(const uint32_t* /*value*/) {}

int32_t cESYS_MemoryBase::GetValue_Z32() const {
    return 0;
}

uint32_t cESYS_MemoryBase::GetValue_Zu32() const {
    return 0;
}

float cESYS_MemoryBase::GetValue_Float() const {
    return 0.0f;
}

const char* cESYS_MemoryBase::GetValue_String() const {
    return nullptr;
}

void cESYS_MemoryBase::Serialise_Out(uint8_t* record) const {
    // Code 0 is none of the value kinds, and the value bytes from offset 24 are left as the caller
    // set them.
    SerialiseCommon(record, 0);
}

void cESYS_MemoryBase::SerialiseCommon(uint8_t* record, int32_t value_code) const {
    // Fills offsets 4 to 23. The owner before them and the value after them belong to the callers.
    BPC_PutU32(record + 4, type.GetValue());
    BPC_PutU32(record + 8, extra_id.GetValue());
    BPC_PutU32(record + 12, timestamp);
    BPC_PutI32(record + 16, value_code);
    BPC_PutF32(record + 20, modifier);
}
