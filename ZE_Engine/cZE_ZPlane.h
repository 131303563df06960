/** @file cZE_ZPlane.h One plane of a 2D layer system: a layer's default batch and its keyed batches. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cZE_ZPlane_Texture.h"

class cZE_ZPlane {
public:
    cZE_ZPlane() = default;
    virtual ~cZE_ZPlane() { Clear(); }
    cZE_ZPlane(const cZE_ZPlane&) = delete;
    cZE_ZPlane& operator=(const cZE_ZPlane&) = delete;

    virtual void Clear();
    // A default batch only when one of its capacities is non-zero; the batches start empty.
    void Load(int32_t plane_layer, uint32_t default_dynamic, uint32_t default_static, uint32_t batch_count);
    void RemovePrimitive(cZE_Primitive* primitive);
    void ReleaseBuffers();
    void ResetForLayout();
    void Draw(cZE_ZPlane_System* system);
    void MarkDirty();

    int32_t GetLayer() const { return layer; }
    cZE_ZPlane_Texture* GetDefaultBatch() const { return default_batch.get(); }
    uint32_t GetBatchCount() const { return static_cast<uint32_t>(batches.size()); }
    cZE_ZPlane_Texture* GetBatch(uint32_t i) const { return i < batches.size() ? batches[i].get() : nullptr; }

private:
    std::unique_ptr<cZE_ZPlane_Texture> default_batch;
    std::vector<std::unique_ptr<cZE_ZPlane_Texture>> batches;
    int32_t layer = 10;
};
