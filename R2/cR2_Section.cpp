/** @file cR2_Section.cpp Section and key searches over the node store; every walk stays inside the store. */
#include "cR2_Section.h"

#include <strings.h>

#include "BPC_Debug.h"
#include "cR2_System.h"

namespace {
const cR2_Data* StoreOf(const cR2_System* system) { return system ? system->GetStore() : nullptr; }

// The node after `at`, or -1 when its size would step out of the store or make no progress.
int64_t NextNode(int64_t at, const cR2_NodeHeader& header) {
    // A size below the 12 header bytes would stall the walk or land inside this node. An offset
    // past the end of the data is not caught here; the caller's next ReadHeader refuses it.
    if (header.size < R2_NODE_HEADER_SIZE) return -1;
    return at + header.size;
}
}  // namespace

void cR2_Section::Assign(const cR2_Section& other) {
    cR2_Key::Assign(other);
    not_found = other.not_found;
    last_key = other.last_key;
    last_key_node = other.last_key_node;
}

// Unlike Clear, which resets the position alone, this also forgets the last key found, so the next
// FindKey scans from the start of the section.
void cR2_Section::Reset() {
    cR2_Key::Clear();
    not_found = 0;
    last_key.Clear();
    last_key_node = -1;
}

void cR2_Section::SetToRoot() {
    Reset();
    const cR2_Data* store = StoreOf(system);
    cR2_NodeHeader header;
    // An empty store has root -1, which ReadHeader refuses, so the cursor is left on nothing.
    if (store && store->ReadHeader(store->GetRoot(), header)) StandOn(store->GetRoot());
}

void cR2_Section::FindSection(cR2_Section& out, const char* name) {
    out.system = system;
    out.found = 0;
    // The last key of wherever `out` stood before would send its next FindKey into that section.
    out.last_key.Clear();
    out.last_key_node = -1;
    // The searching section forgets its own last key as well, so its next FindKey starts from its
    // first node.
    last_key_node = -1;
    const cR2_Data* store = StoreOf(system);
    if (system == nullptr || !system->HasData() || store == nullptr) {
        out.node = -1;
        out.at_end = 1;
        out.not_found = 1;
        return;
    }
    // A section standing on nothing leads to the root when no name is given; a named search from
    // there finds nothing.
    if (node < 0) {
        if (name == nullptr)
            out.SetToRoot();
        else
            out.node = -1;
        return;
    }
    const char* own_name = GetName();
    cR2_Key probe(system);
    // Starts just after this section's 12-byte begin node. The start is taken from node before out
    // is moved, so out may be this same section.
    for (int64_t at = static_cast<int64_t>(node) + R2_NODE_HEADER_SIZE; at >= 0;) {
        cR2_NodeHeader header;
        if (!store->ReadHeader(at, header)) break;  // a section never closed: the walk ends with the data
        probe.node = static_cast<int32_t>(at);
        // Depth is not counted: the first section begin that matches is taken, and a null name
        // accepts whichever comes first. The walk stops at an end node bearing this section's own
        // name, or where the data ends.
        if (header.Kind() == R2_NODE_SECTION_BEGIN) {
            const char* found_name = probe.GetName();
            if (name == nullptr || (found_name && strcasecmp(found_name, name) == 0)) {
                out.StandOn(static_cast<int32_t>(at));
                out.not_found = 0;
                return;
            }
        } else if (header.Kind() == R2_NODE_SECTION_END && probe.IsNamed(own_name)) {
            break;
        }
        at = NextNode(at, header);
    }
    out.node = -1;
    out.found = 0;
    out.not_found = 1;
}

bool cR2_Section::FindKey(const char* name, cR2_Key& out) {
    const cR2_Data* store = StoreOf(system);
    // This early return leaves out as it was, whereas a search that fails further down clears its
    // node.
    if (system == nullptr || !system->HasData() || store == nullptr) return false;
    out.system = system;
    cR2_Key probe(system);
    cR2_NodeHeader header;

    int32_t result = -1;
    // Tries the node right after the last key found, so keys asked for in file order need no new
    // scan. It also steps through neighbours with the same name: with keys A, B, B, asking for B
    // twice gives the first and then the second, and a third request falls back to the scan and
    // returns the first again.
    if (last_key_node >= 0 && store->ReadHeader(last_key_node, header)) {
        const int64_t next = NextNode(last_key_node, header);
        // NextNode may return -1 or an offset past the data; ReadHeader refuses both, and the full
        // scan takes over.
        if (store->ReadHeader(next, header) && header.Kind() != R2_NODE_SECTION_END) {
            probe.node = static_cast<int32_t>(next);
            if (probe.IsNamed(name)) result = probe.node;
        }
    }
    if (result < 0 && node >= 0) {
        const char* own_name = GetName();
        for (int64_t at = static_cast<int64_t>(node) + R2_NODE_HEADER_SIZE; at >= 0;) {
            if (!store->ReadHeader(at, header)) break;
            // Size 0 is reported because the walk would stay on this node for good. Sizes 1 to 11
            // end the walk without a message, through NextNode.
            if (header.size == 0) {
                BPC_ErrorPrintf("About to go into recursion");
                break;
            }
            probe.node = static_cast<int32_t>(at);
            if (header.Kind() == R2_NODE_SECTION_END) {
                if (probe.IsNamed(own_name)) break;
            } else if (probe.IsNamed(name)) {
                result = probe.node;
                break;
            }
            at = NextNode(at, header);
        }
    }
    if (result < 0) {
        out.node = -1;
        out.found = 0;
        // A miss drops the remembered position, so the next search scans from the start of the
        // section.
        last_key_node = -1;
        return false;
    }
    out.StandOn(result);
    // Remembered for the shortcut at the top of the next FindKey.
    last_key.Assign(out);
    last_key_node = result;
    return true;
}

// Calls visit for the nodes after this section's begin node, in document order, with true for a
// section begin and false for a key. End nodes are not passed on, so the visitor is not told when
// a nested section closes.
void cR2_Section::Walk(const std::function<void(cR2_Section& at, bool section)>& visit) {
    const cR2_Data* store = StoreOf(system);
    if (system == nullptr || !system->HasData() || store == nullptr || node < 0) return;
    const char* own_name = GetName();
    cR2_Section at(system);
    for (int64_t next = static_cast<int64_t>(node) + R2_NODE_HEADER_SIZE; next >= 0;) {
        cR2_NodeHeader header;
        if (!store->ReadHeader(next, header)) break;
        // One cursor serves all the visits, so Reset clears any last key the visitor's own
        // searches left in it. A visitor that wants to keep a position must copy it.
        at.Reset();
        at.StandOn(static_cast<int32_t>(next));
        if (header.Kind() == R2_NODE_SECTION_END) {
            if (at.IsNamed(own_name)) break;
        } else {
            visit(at, header.Kind() == R2_NODE_SECTION_BEGIN);
        }
        // The step uses the offset and header held here, so a visitor that moves the cursor does
        // not disturb the walk.
        next = NextNode(next, header);
    }
}
