/** @file cESYS_EventRecord.h One saved event of section "ESYSFAC", decoded field by field. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

constexpr int32_t ESYS_EVENT_RECORD_SIZE = 296;
constexpr int32_t ESYS_SUBSCRIBER_RECORD_SIZE = 132;
constexpr int32_t ESYS_RECORD_NAME_SIZE = 128;

struct cESYS_EventRecord {
    cID system_id;
    cID owner;
    cID extra_id;
    int32_t forced = 0;
    int32_t name_hash = 0;
    std::string name;  // at most 128 characters
    std::string condition;
    int32_t period = 0;
    int32_t countdown = 0;
    int32_t locked = 0;
    int32_t subscriber_count = 0;

    void Decode(const uint8_t* bytes);
    // Writes all 296 bytes; texts longer than their field are cut at 128 characters.
    void Encode(uint8_t* bytes) const;
};
