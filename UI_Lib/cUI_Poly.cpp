/** @file cUI_Poly.cpp The poly element. */
#include "cUI_Poly.h"

#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"

// Draws one untextured rectangle and handles a simple press. Draw submits its quad only when a
// change or dirty flag is set, then clears those flags so that an unchanged element costs nothing.
// Accepting records a pending press, which stays until it is cleared or the members are released.
cUI_Poly::cUI_Poly() { SetEffectCode(EFFECT_CODE); }

cUI_Base* cUI_Poly::Clone() const {
    auto* copy = new cUI_Poly();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_Poly::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    pressed = 0;
    SetEffectCode(EFFECT_CODE);
}

int32_t cUI_Poly::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* p = static_cast<cUI_Poly*>(element);
    p->LoadBase(node, scene);
    const int32_t read = UI_ReadEventBlocks(p, node, file);
    p->AllocQuads(1);
    return read;
}

int32_t cUI_Poly::Draw() {
    SetEffectCode(EFFECT_CODE);
    if ((change_flags & (CH_COLOUR | CH_REDRAW | CH_MATRIX)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    texture = nullptr;
    AllocQuads(1);
    if ((change_flags & CH_MATRIX) != 0 || (flags & FLAG_VERTICES_DIRTY) != 0) {
        SetPixelTransform(UI_DrawOffset[0], UI_DrawOffset[1]);
        // The matrix change is consumed here and turned into a redraw, which is cleared once the
        // quad is submitted.
        change_flags = (change_flags & ~CH_MATRIX) | CH_REDRAW;
    }
    cZE_ZPlane_Quad quad;
    FillQuad(quad, GetWidth(), GetHeight());
    SubmitQuad(quad);
    change_flags &= ~(CH_COLOUR | CH_REDRAW);
    flags &= ~FLAG_VERTICES_DIRTY;
    return 1;
}

int32_t cUI_Poly::OnAccept(int32_t state, float amount) {
    if (state != 0) return 0;
    cUI_SceneLink& link = UI_GetSceneLink();
    if ((state_flags & SF_SILENT) == 0) link.PlaySound(cID(4, ACCEPT_SOUND));
    cUI_Base::OnAccept(state, amount);
    element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    pressed = 1;
    RefreshNDS();
    // Exit runs only when the binding's link did not take the focus.
    if (link.FocusLinked(binding, *this) != 0) return 1;
    return Exit();
}
