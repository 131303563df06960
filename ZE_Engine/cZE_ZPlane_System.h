/** @file cZE_ZPlane_System.h A menu's 2D layer system: planes from the menu file, batch look-ups, quad writes, drawing. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cBPC_Reader.h"
#include "cZE_ZPlane.h"
#include "cZE_ZPlane_Quad.h"

class cZE_Primitive;
class cZE_Texture;

// How the layer system reaches the shader techniques it draws with. The engine's shader system stands
// behind it; until one is installed, drawing goes on without programs.
class cZE_ZPlane_Shading {
public:
    virtual ~cZE_ZPlane_Shading() = default;
    // The 2D matrix as the matrix parameter of the technique's current pass.
    virtual void SetPassMatrix2D(const char* technique) = 0;
    // The diffuse texture parameter; applied at once when its value changed.
    virtual void SetDiffuseTexture(cZE_Texture* texture) = 0;
    // The sepia effect's two values and two colours.
    virtual void SetEffectValues(float fx1, float fx2, const float* colour1, const float* colour2) = 0;
    // Applies the technique's first pass; false when it has no passes.
    virtual bool BeginTechnique(const char* technique) = 0;
    virtual void NextPass(const char* technique) = 0;
};
// Installs the shading the layer systems use; null leaves drawing without programs.
void ZE_SetZPlaneShading(cZE_ZPlane_Shading* shading);
cZE_ZPlane_Shading* ZE_GetZPlaneShading();

// The GL name of texture 10000 of resource set 0 or 1 (0 when there is none).
using ZE_PanelTextureSource = GLuint (*)(int32_t set);
void ZE_SetPanelTextureSource(ZE_PanelTextureSource source);

// Counts of texture uses per layer, filled by the primitives' RegisterTextures.
struct ZE_TextureUseTable {
    static constexpr uint32_t ENTRIES = 300;
    static constexpr int32_t LAYERS = 21;
    struct Entry {
        uint32_t dynamic_uses = 0;
        uint32_t static_uses = 0;
        uint32_t gl_name = 0;
        uint32_t key = 0;
    };
    struct Layer {
        uint32_t entry_count = 0;
        Entry entries[ENTRIES];
        Entry untextured;
        uint32_t total = 0;
        uint32_t reserved = 0;
    };
    Layer layers[LAYERS];
    uint32_t grand_total = 0;
};

class cZE_ZPlane_System {
public:
    static constexpr int32_t LAYER_COUNT = 21;
    static constexpr uint32_t DYNAMIC_QUADS = 2000;
    static constexpr int32_t SHADER_KIND_ZPLANE = 13;

    cZE_ZPlane_System() = default;
    virtual ~cZE_ZPlane_System() { Clear(); }
    cZE_ZPlane_System(const cZE_ZPlane_System&) = delete;
    cZE_ZPlane_System& operator=(const cZE_ZPlane_System&) = delete;

    virtual void Clear();
    // Reads the layer block at the cursor, which ends behind it; returns the current error index. A refused
    // block leaves the system empty.
    int32_t Load(cBPC_Reader& cursor);

    static cZE_ZPlane_Texture* FindBatch(cZE_ZPlane* plane, uint32_t key);
    static cZE_ZPlane_Texture* FindBatchForTexture(cZE_ZPlane* plane, cZE_Texture* texture);
    cZE_ZPlane_Texture* FindBatchByKey(uint32_t key) const;
    cZE_ZPlane_Texture* GetDefaultBatch(int32_t layer) const;
    cZE_ZPlane_Texture* GetBatchForTexture(int32_t layer, cZE_Texture* texture) const;
    // The batch the primitive's key or texture leads to, joined; none leaves it unattached.
    void AssignBatch(cZE_Primitive* primitive);
    // The plane of a layer the loaded block left out, made with one batch of `batch_key` for dynamic members
    // only and drawn after every other plane; an existing plane is answered as it is. Null outside the layers.
    cZE_ZPlane* AddDynamicPlane(int32_t layer, uint32_t batch_key, uint32_t dynamic_capacity);
    void RemovePrimitive(cZE_Primitive* primitive);

    static void SubmitStatic(const cZE_ZPlane_Quad& quad, cZE_ZPlane_Texture* batch, const float* transform);
    static void SubmitDynamic(const cZE_ZPlane_Quad& quad, cZE_ZPlane_Texture* batch);
    // The new GL buffer's name; 0 when nothing was gathered (the primitive keeps its old buffer).
    static GLuint FlushDynamic(cZE_ZPlane_Texture* batch, const float* transform, cZE_Primitive* primitive);
    static uint32_t AddTextureUse(ZE_TextureUseTable* table, int32_t layer, uint32_t gl_name, bool dynamic,
                                  cZE_Primitive* primitive);
    // The four vertices of a quad under `transform`; the dynamic path has its own untextured second coordinate.
    static void BuildVertices(const cZE_ZPlane_Quad& quad, const float* transform, bool dynamic,
                              float out[4][ZE_ZPLANE_VERTEX_FLOATS]);

    void Draw();
    void MarkAllDirty();
    void RebuildStatic();
    void ReleaseBuffers();

    cZE_ZPlane* GetPlaneOfLayer(int32_t layer) const {
        return layer >= 0 && layer < LAYER_COUNT ? plane_table[layer] : nullptr;
    }
    uint32_t GetPlaneCount() const { return static_cast<uint32_t>(planes.size()); }
    cZE_ZPlane* GetPlane(uint32_t i) const { return i < planes.size() ? planes[i].get() : nullptr; }
    cZE_Texture* GetCurrentTexture() const { return current_texture; }
    void SetCurrentTexture(cZE_Texture* t) { current_texture = t; }
    int32_t GetShaderKind() const { return shader_kind; }

private:
    cZE_ZPlane* plane_table[LAYER_COUNT] = {};
    std::vector<std::unique_ptr<cZE_ZPlane>> planes;
    cZE_Texture* current_texture = nullptr;
    int32_t shader_kind = 0;
};
