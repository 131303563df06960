/** @file cUIP_BoxOutline_planes.cpp The box outline's pictures and their batches: the corner and each edge in the
 * batch of its own picture, in the plane of the outline's plane key or of its owner's layer. */
#include "UI_KindHelpers.h"
#include "cUIP_Box.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Whether the batch took the member (a full batch refuses it).
bool BoxOutline_Holds(const cZE_ZPlane_Texture* batch, const cZE_Primitive* member) {
    if (batch == nullptr) return false;
    for (uint32_t i = 0; i < batch->GetDynamicCapacity(); ++i)
        if (batch->GetDynamicMember(i) == member) return true;
    return false;
}

// The batch of any plane of the system that holds the member.
cZE_ZPlane_Texture* BoxOutline_Holder(const cZE_ZPlane_System* layers, const cZE_Primitive* member) {
    if (layers == nullptr) return nullptr;
    for (uint32_t p = 0; p < layers->GetPlaneCount(); ++p) {
        const cZE_ZPlane* plane = layers->GetPlane(p);
        if (BoxOutline_Holds(plane->GetDefaultBatch(), member)) return plane->GetDefaultBatch();
        for (uint32_t b = 0; b < plane->GetBatchCount(); ++b)
            if (BoxOutline_Holds(plane->GetBatch(b), member)) return plane->GetBatch(b);
    }
    return nullptr;
}

cZE_ZPlane_System* BoxOutline_Layers(const cUIP_BoxOutline& outline) {
    return outline.GetOwner() != nullptr ? outline.GetOwner()->GetDrawingLayerSystem() : nullptr;
}
}  // namespace

int32_t cUIP_BoxOutlinePart::IsShown() { return outline->IsShown(); }

int32_t cUIP_BoxOutlinePart::IsEnabled() { return outline->IsEnabled(); }

void cUIP_BoxOutlinePart::GetID(cID& out) { outline->GetID(out); }

int32_t cUIP_BoxOutlinePart::Draw() { return outline->Draw(); }

cZE_ZPlane_Texture* cUIP_BoxOutlinePart::GetBatch() { return BoxOutline_Holder(BoxOutline_Layers(*outline), this); }

bool cUIP_BoxOutlinePart::Join() {
    if (texture == nullptr) return false;
    if (GetBatch() != nullptr) return true;
    cZE_ZPlane_Texture* batch = cZE_ZPlane_System::FindBatchForTexture(outline->Plane(), texture);
    if (batch == nullptr) return false;
    SetLayer(outline->GetLayer());
    AttachToBatch(batch);
    return BoxOutline_Holds(batch, this);
}

void cUIP_BoxOutlinePart::Leave(cZE_ZPlane_System& layers) {
    if (GetBatch() != nullptr) layers.RemovePrimitive(this);
}

cZE_ZPlane_Texture* cUIP_BoxOutline::GetBatch() { return BoxOutline_Holder(BoxOutline_Layers(*this), this); }

void cUIP_BoxOutline::ReleaseVertexBuffer() {
    cZE_Primitive::ReleaseVertexBuffer();
    horizontal.ReleaseVertexBuffer();
    vertical.ReleaseVertexBuffer();
}

bool cUIP_BoxOutline::FindPictures() {
    cZE_Texture* pictures[3] = {};
    const uint16_t items[3] = {CORNER_ITEM, HORIZONTAL_ITEM, VERTICAL_ITEM};
    for (int32_t i = 0; i < 3; ++i)
        if (!UI_FindTexture(cID(3, items[i]), -1, &pictures[i], nullptr) || pictures[i] == nullptr) return false;
    SetTexture(pictures[CORNER]);
    horizontal.SetTexture(pictures[HORIZONTAL]);
    vertical.SetTexture(pictures[VERTICAL]);
    return true;
}

cZE_ZPlane* cUIP_BoxOutline::Plane() const {
    cZE_ZPlane_System* layers = owner != nullptr ? owner->GetDrawingLayerSystem() : nullptr;
    if (layers == nullptr) return nullptr;
    // A key names its layer as 1000 x (layer + 1) + batch; one of no plane falls back to the owner's layer.
    if (plane_key >= 1000)
        if (cZE_ZPlane* keyed = layers->GetPlaneOfLayer(static_cast<int32_t>((plane_key - 1000) / 1000))) return keyed;
    return layers->GetPlaneOfLayer(owner->GetLayer());
}

void cUIP_BoxOutline::Join(cZE_ZPlane_System& layers) {
    if (owner == nullptr || GetBatch() != nullptr) return;
    SetLayer(owner->GetLayer());
    cZE_ZPlane_Texture* batch = nullptr;
    const bool pictures = FindPictures();
    if (pictures) {
        batch = cZE_ZPlane_System::FindBatchForTexture(Plane(), texture);
    } else if (owner->GetTexture() != nullptr) {
        // Joining binds the batch to the member's texture: waiting in the owner's, it carries the owner's.
        SetTexture(owner->GetTexture());
        batch = layers.GetBatchForTexture(owner->GetLayer(), texture);
    }
    if (batch == nullptr) return;
    AttachToBatch(batch);
    if (!pictures || !BoxOutline_Holds(batch, this)) return;
    horizontal.Join();
    vertical.Join();
}

void cUIP_BoxOutline::Leave(cZE_ZPlane_System& layers) {
    if (GetBatch() != nullptr) layers.RemovePrimitive(this);
    horizontal.Leave(layers);
    vertical.Leave(layers);
}
