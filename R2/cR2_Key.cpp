/** @file cR2_Key.cpp Cursor on one R2 node. */
#include "cR2_Key.h"

#include <strings.h>

#include <cstdio>

#include "cR2_System.h"

// The system is copied too, so the cursor may move to another system's data.
void cR2_Key::Assign(const cR2_Key& other) {
    system = other.system;
    node = other.node;
    at_end = other.at_end;
    found = other.found;
}

// The system is kept, so the cursor can be placed again without being set up anew.
void cR2_Key::Clear() {
    node = -1;
    at_end = 0;
    found = 0;
}

void cR2_Key::StandOn(int32_t at) {
    node = at;
    found = 1;
    at_end = 0;
}

const char* cR2_Key::GetName() const {
    if (system == nullptr) return "No System";
    if (node < 0) return "No Data";
    cR2_NodeHeader header;
    if (!system->GetStore() || !system->GetKeyStoc() || !system->GetStore()->ReadHeader(node, header)) return nullptr;
    return system->GetKeyStoc()->GetText(header.name);
}

// Gives -1 when there is no system or node, and 0 when the node or the tables cannot be read.
int32_t cR2_Key::GetNameHash() const {
    if (system == nullptr || node < 0) return -1;
    cR2_NodeHeader header;
    if (!system->GetStore() || !system->GetKeyStoc() || !system->GetStore()->ReadHeader(node, header)) return 0;
    return system->GetKeyStoc()->GetHash(header.name);
}

bool cR2_Key::IsNamed(const char* text) const {
    if (text == nullptr || system == nullptr || node < 0) return false;
    // Comparing hashes first rejects a different name without fetching its text. The text
    // comparison then settles names that happen to share a hash.
    if (cR2_HashName(text) != GetNameHash()) return false;
    const char* name = GetName();
    return name != nullptr && strcasecmp(name, text) == 0;
}

// The system is used unchecked here, so callers must test it first, as the three getters below do.
bool cR2_Key::ReadValue(int32_t value_type, int32_t& value) const {
    cR2_NodeHeader header;
    const cR2_Data* store = system->GetStore();
    if (store == nullptr || !store->ReadHeader(node, header)) return false;
    if (header.Kind() == R2_NODE_SECTION_BEGIN || header.Kind() == R2_NODE_SECTION_END) return false;
    if (header.ValueType() != value_type) return false;
    // The store reads the header again for its own size check. A successful GetInt therefore adds
    // three to the header count: its own read, the one above and this one.
    return store->ReadValue(node, value);
}

int32_t cR2_Key::GetInt(int32_t default_value, int32_t* out) const {
    // Written first so that each early return leaves the default in out.
    if (out) *out = default_value;
    // A cursor on nothing (a key that was not found) gives the caller's default.
    if (system == nullptr || node < 0 || !found) return default_value;
    cR2_NodeHeader header;
    if (system->GetStore() == nullptr || !system->GetStore()->ReadHeader(node, header)) return default_value;
    const bool is_key = header.Kind() != R2_NODE_SECTION_BEGIN && header.Kind() != R2_NODE_SECTION_END;
    // A section or a key of another type returns 0, while out still holds the default.
    if (!is_key || header.ValueType() != R2_VALUE_INT) return 0;
    int32_t value = 0;
    if (!ReadValue(R2_VALUE_INT, value)) return default_value;  // a key node cut short carries no value
    if (out) *out = value;
    return value;
}

const char* cR2_Key::GetString(cBPC_String& out) const {
    // Emptied first, so a failed lookup does not leave the previous text in out.
    out = "";
    if (system == nullptr || node < 0 || !found) return nullptr;
    int32_t offset = 0;
    // A string key does not hold its text: its value is an offset into the data string table,
    // which is looked up next.
    if (!ReadValue(R2_VALUE_STRING, offset) || system->GetDataStoc() == nullptr) return nullptr;
    const char* text = system->GetDataStoc()->GetText(offset);
    if (text) out = text;
    return text;
}

char* cR2_Key::GetStringBuffer(const char* default_value, char* out, size_t out_size) const {
    if (default_value == nullptr || out == nullptr || out_size == 0) return nullptr;
    // The default goes in first and is overwritten if a string is found. Even the null return just
    // below leaves the default in the buffer, whereas the null return above leaves the buffer
    // untouched.
    std::snprintf(out, out_size, "%s", default_value);
    if (system == nullptr || node < 0) return nullptr;
    int32_t offset = 0;
    if (found && ReadValue(R2_VALUE_STRING, offset) && system->GetDataStoc()) {
        // The copy is cut to fit and still terminated: "abcdef" in a buffer of 4 becomes "abc".
        if (const char* text = system->GetDataStoc()->GetText(offset)) std::snprintf(out, out_size, "%s", text);
    }
    // A key that is not a string, or whose text is missing, still returns the buffer, holding the
    // default.
    return out;
}
