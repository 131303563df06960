/** @file cFS_System.cpp The field registry: a pool of 60,000 field indexes and the table of fields by index. */
#include "cFS_System.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_UIDSystem.h"
#include "cFS_Form.h"
#include "cFS_List.h"

namespace {
// Keeps the registered fields, the index pool and the global form and lists in one shared object.
// Initialise has to come first, since it sizes the pool and the table. RegisterField then takes an
// index from the pool and stores the field in that slot, and FindField scans the slots by name.
// Clearing resets the form before it frees the fields its criteria point at.
struct FieldRegistry {
    cBPC_UIDSystem pool;
    std::vector<std::unique_ptr<cFS_Field>> table;  // by field index
    // Declared after table and so destroyed before it, which keeps the form's criteria from
    // outliving their fields at program exit.
    cFS_Form form;
    cFS_List from_list;
    cFS_List scratch_list;
};

// The object is built on the first call, so registration code may run before main without
// depending on the order of static initialisation.
FieldRegistry& Registry() {
    static FieldRegistry registry;
    return registry;
}
}  // namespace

cFS_Form& cFS_System::GetGlobalForm() { return Registry().form; }
cFS_List& cFS_System::GetFromList() { return Registry().from_list; }
cFS_List& cFS_System::GetScratchList() { return Registry().scratch_list; }

int32_t cFS_System::Initialise() {
    FieldRegistry& r = Registry();
    ClearFields();
    r.pool.Initialise(static_cast<int32_t>(FIELD_CAPACITY), false);
    // Index 0 is refused as a field index, so one extra slot is needed: a capacity of 60,000 gives
    // 60,001 slots, and index 60,000 still fits.
    r.table.resize(r.pool.GetCapacity() + 1);
    if (BPC_ISFATAL()) {
        ClearFields();
        r.form.Reset();
    }
    return BPC_Error().GetCurrent();
}

void cFS_System::RegisterField(cID* out_id, const char* name, int32_t value_type, FS_FieldGetter getter) {
    if (name == nullptr || name[0] == '\0') BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (getter == nullptr) BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    cID made;
    FieldRegistry& r = Registry();
    // A name already taken is skipped without setting an error here; the first field stays and the
    // caller gets the empty ID.
    if (!BPC_ISFATAL() && name && name[0] && getter && FindField(name) == nullptr) {
        // Without Initialise there is no pool: no index is left, as when it is full.
        const int32_t index = r.pool.IsInitialised() ? r.pool.Allocate() : -1;
        if (index <= 0 || static_cast<size_t>(index) >= r.table.size()) {
            BPC_SETERROR(BPC_ERR_MEMORY);
        } else {
            auto field = std::make_unique<cFS_Field>();
            field->name.Set(name);
            field->name_hash = cBPC_String::Hash(name);
            field->getter = getter;
            field->value_type = value_type;
            // Indexes up to 60,000 fit into 16 bits, whose limit is 65,535. A larger
            // FIELD_CAPACITY would have to respect that.
            field->id = cID(FS_TYPEID_Criteria, static_cast<uint16_t>(index));
            made = field->id;
            r.table[static_cast<size_t>(index)] = std::move(field);
        }
    }
    if (out_id) *out_id = made;
}

cFS_Field* cFS_System::FindField(const char* name) {
    FieldRegistry& r = Registry();
    if (name == nullptr || !r.pool.IsInitialised() || r.pool.GetCapacity() == 0) return nullptr;
    const int32_t hash = cBPC_String::Hash(name);
    // The pool checks above must come first: with an empty table, size() - 1 would wrap to a huge
    // number.
    const size_t last = std::min<size_t>(r.pool.GetHighest(), r.table.size() - 1);
    for (size_t i = 0; i <= last; ++i) {
        cFS_Field* f = r.table[i].get();
        // The hash comparison cheaply skips most slots, and the name comparison settles hash
        // collisions.
        if (f && f->name_hash == hash && f->name == name) return f;
    }
    return nullptr;
}

void cFS_System::ClearFields() {
    FieldRegistry& r = Registry();
    // Criteria of the global form point at fields: they go first.
    r.form.Reset();
    // Frees the fields but keeps the slots, so the table's size is unchanged. Pointers from
    // FindField are dead afterwards.
    for (std::unique_ptr<cFS_Field>& f : r.table) f.reset();
    if (r.pool.IsInitialised()) r.pool.Reset();
}

void cFS_System::Shutdown() {
    ClearFields();
    Registry().form.Reset();
    // Nothing registers after shut-down until the next Initialise.
    Registry().pool.Free();
    Registry().table.clear();
}
