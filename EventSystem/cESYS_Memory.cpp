/** @file cESYS_Memory.cpp Memories holding a value: the conversions between the three value kinds. */
#include "cESYS_Memory.h"

#include <cmath>
#include <type_traits>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "BPC_Bytes.h"
#include "cBPC_String.h"
#include "cESYS_MemoryRegistry.h"

// Stores one value as signed, unsigned or float and converts it to whichever kind a caller sets,
// reads or saves. The two truncating functions carry the float to integer step, because a plain
// C++ cast of NaN or of a value out of range is undefined. The class template picks its branch for
// each kind at compile time, and the base class supplies the fields and the common part of the
// save record.
int32_t ESYS_TruncateToZ32(float value) {
    if (std::isnan(value)) return 0;
    // INT32_MAX has no exact float; the nearest is 2147483648. The largest float below that,
    // 2147483520, still fits the cast at the end.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t ESYS_TruncateToZu32(float value) {
    if (std::isnan(value)) return 0;
    int64_t wide = 0;
    if (value >= 9223372036854775808.0f) {
        wide = INT64_MAX;
    } else if (value <= -9223372036854775808.0f) {
        wide = INT64_MIN;
    } else {
        wide = static_cast<int64_t>(value);
    }
    // Only the low 32 bits survive: 4294967808 is 2^32 + 512 and gives 512. The stops at the
    // 64-bit ends therefore come out as 0xFFFFFFFF for the upper one and 0 for the lower one.
    return static_cast<uint32_t>(wide);
}

namespace {

// Day, month and year of a game time; 0-0-0 before the calendar's year table exists.
void DateOf(KT_GameTime time, int32_t* day, int32_t* month, int32_t* year) {
    BPC_PackedTime packed = 0;
    if (Get_Year_Table() != nullptr) Decompose_Time(time, &packed);
    *day = static_cast<int32_t>(Packed_Day(packed));
    *month = static_cast<int32_t>(Packed_Month(packed));
    *year = static_cast<int32_t>(Packed_Year(packed));
}

}  // namespace

template <typename T>
void cESYS_Memory<T>::Reset() {
    value = 0;
}

template <typename T>
void cESYS_Memory<T>::ClearValue() {
    value = 0;
}

template <typename T>
void cESYS_Memory<T>::SetValue_Float(const float* v) {
    // A null pointer leaves the stored value as it was; the other setters do the same.
    if (v == nullptr) return;
    if constexpr (std::is_same_v<T, float>) {
        value = *v;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        value = ESYS_TruncateToZ32(*v);
    } else {
        value = ESYS_TruncateToZu32(*v);
    }
}

template <typename T>
void cESYS_Memory<T>::SetValue_Z32(const int32_t* v) {
    if (v == nullptr) return;
    // A float memory takes no integer through this setter.
    if constexpr (!std::is_same_v<T, float>) value = static_cast<T>(*v);
}

template <typename T>
void cESYS_Memory<T>::SetValue_Zu32(const uint32_t* v) {
    if (v == nullptr) return;
    // A signed memory keeps the bits, so 4294967295 becomes -1. A float memory rounds above 2^24,
    // so 16777217 becomes 16777216.
    value = static_cast<T>(*v);
}

template <typename T>
int32_t cESYS_Memory<T>::GetValue_Z32() const {
    if constexpr (std::is_same_v<T, float>) {
        return ESYS_TruncateToZ32(value);
    } else {
        // An unsigned 4294967295 reads as -1 here.
        return static_cast<int32_t>(value);
    }
}

template <typename T>
uint32_t cESYS_Memory<T>::GetValue_Zu32() const {
    if constexpr (std::is_same_v<T, float>) {
        return ESYS_TruncateToZu32(value);
    } else {
        return static_cast<uint32_t>(value);
    }
}

template <typename T>
float cESYS_Memory<T>::GetValue_Float() const {
    return static_cast<float>(value);
}

template <typename T>
const char* cESYS_Memory<T>::GetValue_String() const {
    // None of the three kinds holds text, so callers must be ready for null.
    return nullptr;
}

template <typename T>
void cESYS_Memory<T>::Serialise_Out(uint8_t* record) const {
    if constexpr (std::is_same_v<T, float>) {
        // The common part ends at offset 23 and the value takes 24 to 27, which completes the
        // 28-byte record. The code written here tells the loader how to read those last four
        // bytes.
        SerialiseCommon(record, ESYS_MEMVALUE_FLOAT);
        BPC_PutF32(record + 24, value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        SerialiseCommon(record, ESYS_MEMVALUE_Z32);
        BPC_PutI32(record + 24, value);
    } else {
        SerialiseCommon(record, ESYS_MEMVALUE_ZU32);
        BPC_PutU32(record + 24, value);
    }
}

template <typename T>
void cESYS_Memory<T>::Dump() {
    const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Find(type);
    const char* name = reg != nullptr ? reg->name.c_str() : "";
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    DateOf(timestamp, &day, &month, &year);
    cBPC_String line;
    if constexpr (std::is_same_v<T, float>) {
        line.Format("Mem --> Zfloat --> [%s] --> %d-%d-%d --> V[%f] --> MM[%f]", name, day, month, year,
                    static_cast<double>(value), static_cast<double>(modifier));
    } else if constexpr (std::is_same_v<T, int32_t>) {
        line.Format("Mem --> Z32 --> [%s] --> %d-%d-%d --> V[%d] --> MM[%f]", name, day, month, year, value,
                    static_cast<double>(modifier));
    } else {
        // The unsigned value is printed as signed, so 4294967295 shows as -1.
        line.Format("Mem --> Zu32 --> [%s] --> %d-%d-%d --> V[%d] --> MM[%f]", name, day, month, year,
                    static_cast<int32_t>(value), static_cast<double>(modifier));
    }
    BPC_DebugOutput(line.c_str());
}

// The member definitions live in this file and the header declares these instantiations extern. A
// further value type needs a line in both places, or its users will not link.
template class cESYS_Memory<int32_t>;
template class cESYS_Memory<uint32_t>;
template class cESYS_Memory<float>;
