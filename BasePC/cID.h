/** @file cID.h The typed ID: a type index and an item index in one 32-bit value. */
#pragma once

#include <cstdint>

class cID {
public:
    constexpr cID() = default;
    constexpr cID(uint16_t type_index, uint16_t item_index)
        : value((static_cast<uint32_t>(type_index) << 16) | item_index) {}
    static constexpr cID FromValue(uint32_t raw) {
        cID id;
        id.value = raw;
        return id;
    }

    constexpr uint32_t GetValue() const { return value; }
    constexpr uint16_t GetItemIndex() const { return static_cast<uint16_t>(value & 0xFFFFu); }
    constexpr uint16_t GetTypeIndex() const { return static_cast<uint16_t>(value >> 16); }
    constexpr void SetValue(uint32_t raw) { value = raw; }
    constexpr void SetItemIndex(uint16_t item) { value = (value & 0xFFFF0000u) | item; }
    constexpr void SetTypeIndex(uint16_t type) { value = (value & 0xFFFFu) | (static_cast<uint32_t>(type) << 16); }
    constexpr void Clear() { value = 0; }

    constexpr bool operator==(const cID& other) const { return value == other.value; }
    constexpr bool operator!=(const cID& other) const { return value != other.value; }

private:
    // Bits 0-15 the item index, bits 16-31 the type index; 0 is "none" in both halves.
    uint32_t value = 0;
};

static_assert(sizeof(cID) == 4, "a cID is stored and saved as one 32-bit word");

// Both halves non-zero.
bool Is_Valid_ID(cID id);
// A valid ID of one of the kinds of person that hold a job or the user.
bool Is_Person_ID(cID id);
// An ID with an item whose type is any character type, the plain person included.
bool Is_Character_ID(cID id);
