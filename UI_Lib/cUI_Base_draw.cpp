/** @file cUI_Base_draw.cpp What element kinds share when they draw their quads: transform, quad fill, submission. */
#include <cmath>
#include <cstring>
#include <vector>

#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_Texture.h"
#include "cZE_ZPlane_System.h"

// With SF_KEEP_OUT_OF_PLANES set, the search starts at the parent, so the nearest menu above that
// has its own layer system wins over the scene's. Null comes back when no such menu is found and
// the element has no scene.
cZE_ZPlane_System* cUI_Base::GetDrawingLayerSystem() {
    if ((state_flags & SF_KEEP_OUT_OF_PLANES) != 0) {
        for (cUI_Base* up = parent; up != nullptr; up = up->parent)
            if (cZE_ZPlane_System* own = up->GetOwnLayerSystem()) return own;
    }
    return scene != nullptr ? &scene->GetLayerSystem() : nullptr;
}

// Walks the subtree breadth first, with the vector as its queue. Passing null for the layer system
// skips the removal but still drops the quads and the flag of each flagged element.
void cUI_Base::LeaveOwnLayers(cZE_ZPlane_System* own) {
    std::vector<cUI_Base*> below{this};
    // The loop goes by index because the insert below may reallocate the vector, which would
    // invalidate an iterator.
    for (size_t i = 0; i < below.size(); ++i) {
        cUI_Base* e = below[i];
        below.insert(below.end(), e->children.begin(), e->children.end());
        if ((e->state_flags & SF_KEEP_OUT_OF_PLANES) == 0) continue;
        if (own != nullptr) own->RemovePrimitive(e);
        // Those batches are cleared or freed when the menu attaches again or drops its buffer.
        e->AllocQuads(0);
        e->SetKeepOutOfPlanes(0);
        e->change_flags |= CH_EVERYTHING;
    }
}

void cUI_Base::JoinSceneLayers() {
    if (scene == nullptr || !scene->AreLayersSubmitted()) return;
    cUI_SceneLink& link = UI_GetSceneLink();
    std::vector<cUI_Base*> below{this};
    for (size_t i = 0; i < below.size(); ++i) {
        cUI_Base* e = below[i];
        below.insert(below.end(), e->children.begin(), e->children.end());
        // The children are queued before this test, so skipping a menu or an element already kept
        // out of the planes does not skip what lies below it.
        if ((e->state_flags & SF_KEEP_OUT_OF_PLANES) != 0 || e->GetKind() == UILIB_TYPEID::Menu || e->scene != scene) continue;
        link.AssignToLayer(*scene, *e);
        e->change_flags |= CH_EVERYTHING;
    }
}

void cUI_Base::SetPixelTransform(float origin_x, float origin_y) {
    std::memcpy(transform, matrix.m, sizeof transform);
    // Truncation puts the origin on a whole pixel: 100.75 less an offset of 0.5 gives 100, and
    // -3.7 gives -3. The matrix itself keeps its own value.
    transform[12] = std::trunc(matrix.m[12] - origin_x);
    transform[13] = std::trunc(matrix.m[13] - origin_y);
    transform[14] = std::trunc(matrix.m[14]);
}

void cUI_Base::FillQuad(cZE_ZPlane_Quad& quad, float w, float h) {
    const float* clip = GetSpareValues();
    for (int32_t i = 0; i < 4; ++i) {
        quad.param_a[i] = clip[i];
        quad.param_b[i] = clip[4 + i];
    }
    quad.quad_flags &= ~0x7Fu;
    if (NeedsRebuild() != 0) quad.quad_flags |= cZE_ZPlane_Quad::FLAG_UNIT0_W;
    quad.position[0] = 0;
    quad.position[1] = 0;
    quad.position[2] = w;
    quad.position[3] = h;
    // The caller sets the texture after this call, as DrawBufferQuad does.
    quad.texture = nullptr;
    // Element corners top-left, top-right, bottom-left, bottom-right go to the quad's corners 0, 1, 3, 2.
    constexpr int32_t kCornerOf[4] = {0, 1, 3, 2};
    for (int32_t k = 0; k < 4; ++k) GetCornerColour(kCornerOf[k], quad.colours.corner[k]);
}

int32_t cUI_Base::DrawBufferQuad(cZE_Texture* buffer, float w, float h, bool rebuild) {
    texture = buffer;
    if (rebuild) {
        // Inside a buffer (a widget's or a menu's) the picture sits at the buffer's origin, as the other kinds do.
        SetPixelTransform(UI_DrawOffset[0], UI_DrawOffset[1]);
        // The transform now matches the matrix, so CH_MATRIX is used up.
        change_flags = (change_flags & ~CH_MATRIX) | CH_REDRAW;
    }
    cZE_ZPlane_Quad quad;
    FillQuad(quad, w, h);
    quad.texture = buffer;
    const float flipped[4] = {0, 1, 1, 0};
    std::memcpy(quad.tex, flipped, sizeof flipped);
    SubmitQuad(quad);
    change_flags &= ~(CH_COLOUR | CH_REDRAW);
    flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}

bool cUI_Base::SubmitQuad(cZE_ZPlane_Quad& quad) {
    cZE_ZPlane_Texture* batch = GetBatch();
    if (IsDynamic() == 0) {
        // A static quad that already owns a slot must go back to that slot's batch and first
        // vertex, whatever GetBatch returned.
        if (GetQuadSlotCount() > 0 && GetQuadSlots()[0].batch != nullptr) {
            quad.first_vertex = GetQuadSlots()[0].first_vertex;
            batch = GetQuadSlots()[0].batch;
        }
        if (batch == nullptr) return false;
        quad.batch = batch;
        cZE_ZPlane_System::SubmitStatic(quad, batch, transform);
        ++UI_StaticTextureSubmissions;
        return true;
    }
    if (batch == nullptr) return false;
    // The transform is passed only at the flush, so this quad is begun, submitted and flushed as
    // one unit with this element's transform.
    batch->BeginDynamic();
    quad.batch = batch;
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    return true;
}
