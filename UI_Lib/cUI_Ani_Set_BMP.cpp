/** @file cUI_Ani_Set_BMP.cpp The set-bitmap command. */
#include "cUI_Ani_Set_BMP.h"

#include "UI_KindHelpers.h"
#include "cBPC_Reader.h"
#include "cUI_Texture.h"

void cUI_Ani_Set_BMP::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_BMP*>(&other)) texture = set->texture;
}

void cUI_Ani_Set_BMP::Reset() {
    cUI_Ani::Reset();
    texture = cID();
}

void cUI_Ani_Set_BMP::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    texture = cID::FromValue(payload.U32("texture ID"));
}

int32_t cUI_Ani_Set_BMP::Run(float, float) {
    cUI_Base* own = GetElement();
    auto* picture = own != nullptr && own->GetKind() == UILIB_TYPEID::Texture ? dynamic_cast<cUI_Texture*>(own) : nullptr;
    if (picture == nullptr) return RESULT_GO_ON;
    if (IsValidTarget(texture)) {
        // Only a texture resource gives a texture; a missing one (or one of another kind) leaves the picture empty.
        cZE_Texture* loaded = nullptr;
        UI_FindTexture(texture, -1, &loaded, nullptr);
        picture->SetTexture(loaded);
    }
    ApplyInstant();
    return RESULT_GO_ON;
}
