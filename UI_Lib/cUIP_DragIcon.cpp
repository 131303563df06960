/** @file cUIP_DragIcon.cpp The drag icon's quad on texture page 2, submitted to the dragged element's scene. */
#include "cUIP_DragIcon.h"

#include <cmath>

#include "UI_KindHelpers.h"
#include "UI_TypeIDs.h"
#include "cID.h"
#include "cRM_TexPage.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

cUIP_DragIcon::cUIP_DragIcon() { ResetOwn(); }

cUIP_DragIcon::~cUIP_DragIcon() {
    ResetOwn();
    cZE_Primitive::Reset();
}

void cUIP_DragIcon::ResetOwn() {
    dragged = nullptr;
    shown = 0;
    layer = LAYER;
    plane_key = PLANE_KEY;
}

void cUIP_DragIcon::Reset() {
    cZE_Primitive::Reset();
    // Runs after the base reset so that the icon's own layer and plane key are what remain.
    ResetOwn();
}

void cUIP_DragIcon::GetID(cID& out) { out = cID(UILIB_TYPEID::Texture, ID_ITEM); }

cZE_ZPlane_Texture* cUIP_DragIcon::GetBatch() {
    cUI_Scene* scene = dragged != nullptr ? dragged->GetScene() : nullptr;
    // The texture is the one the last Draw found, so there is no batch until a Draw has seen the
    // page loaded.
    if (scene == nullptr || texture == nullptr) return nullptr;
    return cZE_ZPlane_System::FindBatchForTexture(scene->GetLayerSystem().GetPlaneOfLayer(layer), texture);
}

int32_t cUIP_DragIcon::Draw() {
    if (shown == 0) return 0;
    flags |= FLAG_VERTICES_DIRTY;
    cRM_TexPage* page = UI_GetTexPage(PAGE);
    // Looked up again at each draw, so the icon appears once its page is loaded and vanishes if
    // the page goes.
    texture = page != nullptr ? static_cast<cZE_Texture*>(page->GetLoaded()) : nullptr;
    if (texture == nullptr) return 0;
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return 0;
    cZE_ZPlane_Quad quad;
    quad.position[0] = 0;
    quad.position[1] = 0;
    // The rectangle spans 0.0625 of a 512-texel page both ways: 32 texels, plus one, makes a quad
    // of 33 by 33. It starts at the origin because the transform passed to FlushDynamic places it.
    quad.position[2] = std::trunc((UV[2] - UV[0]) * PAGE_SIZE + 1.0f);
    quad.position[3] = std::trunc((UV[3] - UV[1]) * PAGE_SIZE + 1.0f);
    for (int32_t i = 0; i < 4; ++i) quad.tex[i] = UV[i];
    quad.texture = texture;
    quad.SetAllCorners(0xFFFFFFFFu);
    batch->BeginDynamic();
    quad.batch = batch;
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
    cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    return 1;
}

cUIP_DragIcon& UI_DragIcon() {
    // Built at the first call and shared by all callers.
    static cUIP_DragIcon icon;
    return icon;
}
