/** @file cZE_ZMatSort.h A scene's render list: sub-meshes submitted with their node and material, opaque and blended. */
#pragma once

#include <cstdint>
#include <vector>

class cZE_Material;
class cZE_Node;
class cZE_SubMesh;

struct cZE_ZMatEntry {
    float key = 0.0f;
    cZE_SubMesh* sub_mesh = nullptr;
    cZE_Node* node = nullptr;
    cZE_Material* material = nullptr;
};

class cZE_ZMatSort {
public:
    static constexpr int32_t MAX_ENTRIES = 5000;

    // Opaque 1..5000, blended 0..5000; out of range: BPC_ERR_BAD_PARAMS and nothing changes.
    int32_t Reserve(int32_t opaque, int32_t blended);
    void Clear();
    void Free();
    // Appends to the opaque list (the blended list takes blended materials once materials say so); null when full.
    cZE_ZMatEntry* Add(cZE_Material* material, cZE_SubMesh* sub_mesh, cZE_Node* node, float bias);

    int32_t GetOpaqueCapacity() const { return opaque_capacity; }
    int32_t GetBlendedCapacity() const { return blended_capacity; }
    int32_t GetOpaqueCount() const { return opaque_count; }
    int32_t GetBlendedCount() const { return blended_count; }
    const cZE_ZMatEntry* GetOpaque() const { return opaque.data(); }
    const cZE_ZMatEntry* GetBlended() const { return blended.data(); }

private:
    std::vector<cZE_ZMatEntry> opaque;
    std::vector<cZE_ZMatEntry> blended;
    int32_t opaque_capacity = 0;
    int32_t blended_capacity = 0;
    int32_t opaque_count = 0;
    int32_t blended_count = 0;
};

// Whether a material draws in the blended list; the material library answers once it exists.
bool ZE_MaterialIsBlended(const cZE_Material* material);
