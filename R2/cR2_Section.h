/** @file cR2_Section.h A cursor on an R2 section: finds sub-sections and keys by name in document order. */
#pragma once

#include <cstdint>
#include <functional>

#include "cR2_Key.h"

class cR2_Section : public cR2_Key {
public:
    explicit cR2_Section(cR2_System* owner_system = nullptr) : cR2_Key(owner_system), last_key(owner_system) {}

    // Assigning from a plain key copies only the key's part.
    using cR2_Key::Assign;
    void Assign(const cR2_Section& other);
    // Drops the node, the flags and the last-key cache.
    void Reset();
    void SetToRoot();
    // Places `out` on the first section below this one (at any depth) named `name` (any case),
    // or on the first sub-section for a null name; on the root when this section stands on nothing.
    void FindSection(cR2_Section& out, const char* name);
    // The first key or nested section named `name`; reading keys in file order costs one step each.
    bool FindKey(const char* name, cR2_Key& out);

    // Every key and section below this one (at any depth) once, in file order, up to this section's end, as
    // FindSection and FindKey walk them: `visit` gets a cursor on the node and whether it opens a section. A
    // numbered run of names is read in one walk instead of one search from the start per name.
    void Walk(const std::function<void(cR2_Section& at, bool section)>& visit);

    bool IsNotFound() const { return not_found != 0; }
    const cR2_Key& GetLastKey() const { return last_key; }

private:
    int32_t not_found = 0;
    cR2_Key last_key;
    int32_t last_key_node = -1;
};
