/** @file cZE_ZMatSort.cpp Room, filling and emptying of a scene's render list. */
#include "cZE_ZMatSort.h"

#include <cmath>
#include <limits>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cZE_Material.h"

// Keeps two fixed-size lists of draw entries, opaque and blended. Reserve sizes them and must come
// before Add, which never grows a list. Clear empties them for refilling with the same room, while
// Free gives the room up. Entries only point at materials, nodes and sub-meshes, and nothing here
// deletes those.
int32_t cZE_ZMatSort::Reserve(int32_t opaque_room, int32_t blended_room) {
    if (opaque_room < 1 || opaque_room > MAX_ENTRIES) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (blended_room < 0 || blended_room > MAX_ENTRIES) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    opaque.assign(static_cast<size_t>(opaque_room) + 1, cZE_ZMatEntry{});
    blended.assign(blended_room ? static_cast<size_t>(blended_room) + 1 : 0, cZE_ZMatEntry{});
    opaque_capacity = opaque_room;
    blended_capacity = blended_room;
    opaque_count = blended_count = 0;
    return BPC_Error().GetCurrent();
}

void cZE_ZMatSort::Clear() {
    for (cZE_ZMatEntry& e : opaque) e = cZE_ZMatEntry{};
    for (cZE_ZMatEntry& e : blended) e = cZE_ZMatEntry{};
    opaque_count = blended_count = 0;
}

void cZE_ZMatSort::Free() {
    opaque.clear();
    blended.clear();
    opaque_capacity = blended_capacity = opaque_count = blended_count = 0;
    material_switches = 0;
}

cZE_ZMatEntry* cZE_ZMatSort::Add(cZE_Material* material, cZE_SubMesh* sub_mesh, cZE_Node* node, float bias) {
    if (!std::isfinite(bias)) bias = 0.0f;
    const bool to_blended = material != nullptr && material->IsBlended();
    std::vector<cZE_ZMatEntry>& list = to_blended ? blended : opaque;
    int32_t& count = to_blended ? blended_count : opaque_count;
    // With a room of 10, the eleventh entry still fits and the twelfth is refused.
    const int32_t capacity = to_blended ? blended_capacity : opaque_capacity;
    // Each list has one entry more than the room asked for.
    if (count + 1 > capacity + 1) {
        BPC_Printf("TOO MANY SUBMISSIONS TO THE ZPLANE SYSTEM");
        return nullptr;
    }
    cZE_ZMatEntry& entry = list[static_cast<size_t>(count++)];
    // The key holds the bias only until SortByDepth computes a distance key. Sorting also moves
    // entries, so the returned pointer may then show a different one.
    entry = {bias, sub_mesh, node, material};
    return &entry;
}
