/** @file cLS_UI_Texture.cpp The scripts' picture elements: a loaded texture resource shown by its ID. */
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_UI.h"
#include "UI_KindHelpers.h"
#include "UI_TypeIDs.h"
#include "cUI_Texture.h"
#include "cUI_ViewPort.h"

namespace {

// Only a texture resource (or page) that is loaded is shown; the element then takes its size.
int LS_UITexture_SetTexture(lua_State* L) {
    cUI_Texture* picture = lua_gettop(L) >= 1 ? LS_UI_ElementOf<cUI_Texture>(L, 1, UILIB_TYPEID::Texture) : nullptr;
    if (picture == nullptr) return 0;
    const cID id = lua_isnoneornil(L, 2) ? cID() : LS_CheckID(L, 2);
    if (!UI_IsComplete(id)) return 0;
    cZE_Texture* texture = nullptr;
    UI_FindTexture(id, -1, &texture, nullptr);
    if (texture != nullptr) picture->SetTexture(texture);
    return 0;
}

}  // namespace

LS_FunctionList LS_Functions_UI_Texture() {
    static const LS_Function functions[] = {
        {"cUI_Texture_SetTexture", LS_UITexture_SetTexture},
    };
    return functions;
}
