/** @file cFS_Field.h A registered filter field: a named getter of one value kind. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"

class cFS_Criteria;
class cFS_Form;

// Writes the entity's value into `read` (a double, a one-byte bool or a cBPC_String by the field's
// kind) and returns 1, or returns 2 when the field does not apply to that entity.
using FS_FieldGetter = int32_t (*)(cFS_Criteria* criteria, cFS_Form* form, cID id, void* read);

class cFS_Field {
public:
    cBPC_String name;
    int32_t name_hash = 0;
    FS_FieldGetter getter = nullptr;
    int32_t value_type = 0;
    cID id;
};
