/** @file cKT_Collection.h Base of the game core's collections: a fixed name and line count per class. */
#pragma once

#include <cstdint>

#include "cBPC_Collection.h"

// Logs a collection name that is missing or longer than the collection can keep; creation goes on (cut
// to 15 characters, or unnamed).
void KT_Check_Collection_Name(const char* name);

// Each core collection class fixes its own name(s) and item count by hiding the base Create with its own.
template <typename T>
class cKT_Collection : public cBPC_Collection<T> {
public:
    using Item = T;

    // The item at a line, or null (without a message) for an empty line or a line outside the collection.
    T* Item_At(int32_t line) const {
        if (line < 1 || line >= this->GetCapacity()) return nullptr;
        return this->GetLines().IsUsed(line) ? (*this)[line] : nullptr;
    }

protected:
    // For classes whose name is a parameter (a second name when rebuilt from a save).
    int32_t Create_Named(const char* new_name, int32_t count) {
        KT_Check_Collection_Name(new_name);
        return cBPC_Collection<T>::Create(new_name, count);
    }
    // For classes with one fixed name.
    int32_t Create_Fixed(const char* fixed_name, int32_t count) { return cBPC_Collection<T>::Create(fixed_name, count); }
};
