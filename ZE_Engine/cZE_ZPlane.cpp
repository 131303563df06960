/** @file cZE_ZPlane.cpp A plane's batches: made from the menu file, drawn default batch first, texts over pictures. */
#include "cZE_ZPlane.h"

void cZE_ZPlane::Clear() {
    batches.clear();
    default_batch.reset();
    layer = 10;
}

void cZE_ZPlane::Load(int32_t plane_layer, uint32_t default_dynamic, uint32_t default_static, uint32_t batch_count) {
    Clear();
    layer = plane_layer;
    if (default_dynamic != 0 || default_static != 0) {
        default_batch = std::make_unique<cZE_ZPlane_Texture>(default_static, default_dynamic);
        default_batch->SetLayer(layer);
    }
    batches.reserve(batch_count);
    for (uint32_t i = 0; i < batch_count; ++i) batches.push_back(std::make_unique<cZE_ZPlane_Texture>());
}

void cZE_ZPlane::RemovePrimitive(cZE_Primitive* primitive) {
    if (default_batch) default_batch->RemovePrimitive(primitive);
    for (auto& b : batches) b->RemovePrimitive(primitive);
}

void cZE_ZPlane::ReleaseBuffers() {
    if (default_batch) {
        default_batch->ReleaseBuffers();
        default_batch->SetLayer(layer);
    }
    for (auto& b : batches) {
        b->ReleaseBuffers();
        b->SetLayer(layer);
    }
}

void cZE_ZPlane::ResetForLayout() {
    if (default_batch) {
        default_batch->ResetForLayout();
        default_batch->SetLayer(layer);
    }
    for (auto& b : batches) {
        b->ResetForLayout();
        b->SetLayer(layer);
    }
}

void cZE_ZPlane::Draw(cZE_ZPlane_System* system) {
    if (default_batch) default_batch->Draw(system);
    // Texts over pictures: a panel's caption shares its font's batch with other texts, which may have been bound
    // before the batch of the panel's own picture.
    for (auto& b : batches)
        if (!b->IsDrawnOver()) b->Draw(system);
    for (auto& b : batches)
        if (b->IsDrawnOver()) b->Draw(system);
}

void cZE_ZPlane::MarkDirty() {
    if (default_batch) default_batch->MarkChanged();
    for (auto& b : batches) b->MarkChanged();
}
