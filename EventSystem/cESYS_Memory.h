/** @file cESYS_Memory.h Memories holding a value: signed, unsigned or float. */
#pragma once

#include <cstdint>

#include "cESYS_MemoryBase.h"

// Float to integer as a truncating cast would do it, but defined for every input: NaN gives 0 and
// values beyond the range stop at its ends.
int32_t ESYS_TruncateToZ32(float value);
// Truncates through a 64-bit integer, keeping the low 32 bits (so -1.5 gives 0xFFFFFFFF).
uint32_t ESYS_TruncateToZu32(float value);

template <typename T>
class cESYS_Memory : public cESYS_MemoryBase {
public:
    void Reset() override;
    void Dump() override;
    void SetValue_Float(const float* v) override;
    void SetValue_Z32(const int32_t* v) override;
    void SetValue_Zu32(const uint32_t* v) override;
    int32_t GetValue_Z32() const override;
    uint32_t GetValue_Zu32() const override;
    float GetValue_Float() const override;
    const char* GetValue_String() const override;
    void Serialise_Out(uint8_t* record) const override;
    virtual void ClearValue();

    T value = 0;
};

class cESYS_MemoryZ32 : public cESYS_Memory<int32_t> {};
class cESYS_MemoryZu32 : public cESYS_Memory<uint32_t> {};
class cESYS_MemoryZfloat : public cESYS_Memory<float> {};

extern template class cESYS_Memory<int32_t>;
extern template class cESYS_Memory<uint32_t>;
extern template class cESYS_Memory<float>;
