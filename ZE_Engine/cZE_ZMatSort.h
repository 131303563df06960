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
    // Blended materials join the second list; null (and a message) when the list is full.
    cZE_ZMatEntry* Add(cZE_Material* material, cZE_SubMesh* sub_mesh, cZE_Node* node, float bias);
    // Keys from the distance to the scene's active camera less the bias; opaque entries grouped by material
    // (highest index first) and nearest first within a material, blended ones by material index alone.
    void SortByDepth();
    // Opaque then blended entries, each list back faces of two-sided materials first, then all front faces.
    int32_t Draw();
    void DrawList(cZE_ZMatEntry* entries, int32_t count, bool all_faces);

    int32_t GetOpaqueCapacity() const { return opaque_capacity; }
    int32_t GetBlendedCapacity() const { return blended_capacity; }
    int32_t GetOpaqueCount() const { return opaque_count; }
    int32_t GetBlendedCount() const { return blended_count; }
    const cZE_ZMatEntry* GetOpaque() const { return opaque.data(); }
    const cZE_ZMatEntry* GetBlended() const { return blended.data(); }
    // Material binds of the last list drawn.
    int32_t GetMaterialSwitches() const { return material_switches; }
    // -1 while back faces are drawn, 1 for front faces; read when a material's pass begins.
    static float GetFaceSign() { return face_sign; }

    // Textures a viewport hands to its scene (the loaded objects of texture resources); kept here, read by the
    // scene's passes. Null: none.
    static constexpr int32_t TEXTURE_OVERRIDES = 5;
    void* GetTextureOverride(int32_t i) const { return i >= 0 && i < TEXTURE_OVERRIDES ? texture_overrides[i] : nullptr; }
    void SetTextureOverride(int32_t i, void* texture) {
        if (i >= 0 && i < TEXTURE_OVERRIDES) texture_overrides[i] = texture;
    }

private:
    static inline float face_sign = 1.0f;

    std::vector<cZE_ZMatEntry> opaque;
    std::vector<cZE_ZMatEntry> blended;
    int32_t opaque_capacity = 0;
    int32_t blended_capacity = 0;
    int32_t opaque_count = 0;
    int32_t blended_count = 0;
    int32_t material_switches = 0;
    void* texture_overrides[TEXTURE_OVERRIDES] = {};
};
