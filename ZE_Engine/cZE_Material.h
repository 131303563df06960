/** @file cZE_Material.h A material of the 3D scenes: colours, shininess, switches, five texture slots, technique. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZESH_SceneInputs.h"
#include "cBPC_String.h"
#include "cZE_Base.h"
#include "cZE_TextureSlot.h"

class cZE_Node;
class cZE_SubMesh;

class cZE_Material : public cZE_Base {
public:
    static constexpr int32_t RECORD_SIZE = 340;
    static constexpr int32_t SLOT_COUNT = 5;
    static constexpr uint32_t RESOURCE_KIND = 8;
    static constexpr int32_t FLAG_TWO_SIDED = 1 << 1;
    static constexpr int32_t FLAG_BLENDED = 1 << 6;

    cZE_Material() { Reset(); }
    void Reset();
    // One 340-byte record (fewer bytes read as zeros); returns the material's hash.
    uint32_t ReadRecord(const uint8_t* record, size_t size, ZE_TextureLookup find_texture = nullptr);
    // Computed once; a cached non-zero value is returned unchanged.
    uint32_t GetHash();
    // Draws the sub-mesh once per pass of this material's technique with the node's matrices.
    void DrawSubMesh(cZE_SubMesh* sub_mesh, cZE_Node* node);
    // The fields the passes upload when the material is bound.
    ZESH_MaterialInputs GetShaderInputs() const;

    uint32_t GetResourceID() const { return resource_id; }
    void SetResourceID(uint32_t value) { resource_id = value; }
    // The lower half of the resource ID: the render list's order among blended materials.
    uint32_t GetIndex() const { return resource_id & 0xFFFFu; }
    int32_t GetResourceValue() const { return resource_value; }
    void SetResourceValue(int32_t value) { resource_value = value; }
    uint32_t GetRecordID() const { return record_id; }
    uint32_t GetWord() const { return word; }
    int32_t GetTechnique() const { return technique; }
    void SetTechnique(int32_t value) { technique = value; }
    int32_t GetFlags() const { return flags; }
    void SetFlags(int32_t value) { flags = value; }
    bool IsBlended() const { return (flags & FLAG_BLENDED) != 0; }
    bool IsTwoSided() const { return (flags & FLAG_TWO_SIDED) != 0; }
    // Colours A to F (index 0 to 5), bytes alpha, red, green, blue.
    const uint8_t* GetColour(int32_t i) const { return colours[i >= 0 && i < 6 ? i : 0]; }
    float GetShininess() const { return shininess; }
    float GetValueP() const { return value_p; }
    float GetAlphaFactor() const { return alpha_factor; }
    float GetSpecularLevel() const { return specular_level; }
    float GetValueQ() const { return value_q; }
    cZE_TextureSlot& GetSlot(int32_t i) { return slots[i >= 0 && i < SLOT_COUNT ? i : 0]; }
    cZE_Node* GetCurrentNode() const { return current_node; }
    void SetCurrentNode(cZE_Node* node) { current_node = node; }

private:
    enum { A, B, C, D, E, F };

    uint32_t hash = 0;
    uint32_t spare = 0;
    cBPC_String name;
    uint32_t resource_id = 0;
    uint32_t record_id = 0;
    uint32_t word = 0;
    int32_t technique = 0;
    int32_t resource_value = -1;
    cZE_TextureSlot slots[SLOT_COUNT];
    uint8_t colours[6][4] = {};
    float shininess = 0.0f;
    float value_p = 0.0f;
    float alpha_factor = 1.0f;
    float specular_level = 0.0f;
    float value_q = 0.0f;
    int32_t flags = 0;
    cZE_Node* current_node = nullptr;  // the node being drawn with this material
};
