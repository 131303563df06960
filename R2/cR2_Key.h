/** @file cR2_Key.h A cursor on one node of a loaded R2 file: its name and its integer or string value. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cBPC_String.h"

class cR2_System;

class cR2_Key {
public:
    explicit cR2_Key(cR2_System* owner_system = nullptr) : system(owner_system) {}
    virtual ~cR2_Key() = default;
    cR2_Key(const cR2_Key&) = default;
    cR2_Key& operator=(const cR2_Key&) = default;

    virtual void Assign(const cR2_Key& other);
    // Matches the stored hash of the node's name (so letter case counts) and then the text ignoring case.
    virtual bool IsNamed(const char* text) const;
    virtual void Clear();

    // "No System" without a system, "No Data" without a node, null for a name outside the table.
    const char* GetName() const;
    int32_t GetNameHash() const;
    // The integer value; `default_value` when the cursor stands on no node, 0 for a non-integer key.
    int32_t GetInt(int32_t default_value, int32_t* out) const;
    // The string value into `out`; null when the cursor stands on no string key.
    const char* GetString(cBPC_String& out) const;
    // The string value, or `default_value`, copied into `out` of `out_size` bytes (cut to fit).
    char* GetStringBuffer(const char* default_value, char* out, size_t out_size) const;

    cR2_System* GetSystem() const { return system; }
    void SetSystem(cR2_System* owner_system) { system = owner_system; }
    // Offset of the node in the store, -1 for none.
    int32_t GetNode() const { return node; }
    bool IsFound() const { return found != 0; }
    bool IsAtEnd() const { return at_end != 0; }

protected:
    // Places the cursor on `at` (a node offset) and marks it found.
    void StandOn(int32_t at);
    // The value of the node under the cursor, when it is a key of `value_type` that carries one.
    bool ReadValue(int32_t value_type, int32_t& value) const;

    cR2_System* system = nullptr;
    int32_t node = -1;
    int32_t at_end = 0;
    int32_t found = 0;

    friend class cR2_Section;
};
