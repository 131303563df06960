/** @file cFS_System.h The filter system: the registry of searchable fields and the bindings' global form. */
#pragma once

#include <cstdint>

#include "cFS_Field.h"
#include "cID.h"

class cFS_Form;
class cFS_List;

// Global state, one per program; no object.
class cFS_System {
public:
    static constexpr uint32_t FIELD_CAPACITY = 60000;

    static int32_t Initialise();
    // Writes the new field's ID into `out_id`, 0 when refused or when the name is taken.
    static void RegisterField(cID* out_id, const char* name, int32_t value_type, FS_FieldGetter getter);
    static cFS_Field* FindField(const char* name);
    static void ClearFields();
    static void Shutdown();

    // The form and lists the Lua filter bindings fill and execute.
    static cFS_Form& GetGlobalForm();
    static cFS_List& GetFromList();
    static cFS_List& GetScratchList();
};
