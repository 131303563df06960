/** @file cLS_ZE_Node.cpp The scripts' hold on the 3D scenes of viewports: nodes by name, their scaler, colour, place,
 * visibility and animation clock, and the viewport's forced aspect. */
#include <string>

#include "LS_Groups.h"
#include "LS_Report.h"
#include "LS_UI.h"
#include "UI_TypeIDs.h"
#include "Zmat4f.h"
#include "cUI_ViewPort.h"
#include "cZE_AniDriver.h"
#include "cZE_Animation.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "lauxlib.h"

namespace {

// A node handle: no address at argument 1 and the binding returns silently; an address that names no live node
// is the missing node of the warning.
bool LS_ZENode_Node(lua_State* L, const char* missing, cZE_Node** out) {
    if (!LS_UI_IsAddress(L, 1)) return false;
    *out = LS_UI_Node(L, 1);
    if (*out == nullptr) {
        LS_Warning(missing);
        return false;
    }
    return true;
}

// An optional number: absent (or nil) gives the default; present, it must be a number.
float LS_ZENode_OptFloat(lua_State* L, int n, float absent) {
    return lua_isnoneornil(L, n) ? absent : static_cast<float>(luaL_checknumber(L, n));
}

int LS_ZENode_GetByName(lua_State* L) {
    if (!LS_UI_IsAddress(L, 1)) return 0;
    auto* viewport = dynamic_cast<cUI_ViewPort*>(LS_UI_Element(L, 1));
    if (viewport == nullptr) return 0;
    const char* name = luaL_optstring(L, 2, "");
    if (*name == '\0') {
        LS_Warning("cZE_Node_GetByName --> Missing the name off of command");
        return 0;
    }
    const cZE_Scene* scene = viewport->Get3DScene();
    if (scene == nullptr) {
        LS_Warning("cZE_Node_GetByName --> Viewport does not have a ZE_Scene");
        return 0;
    }
    cZE_Node* node = scene->FindNode(name);
    if (node == nullptr) {
        LS_Warning((std::string("cZE_Node_GetByName --> Cannot Find Node --> ") + name).c_str());
        return 0;
    }
    lua_pushlightuserdata(L, node);
    return 1;
}

int LS_ZENode_SetScaler(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_SetScaler --> Missing the Node Pointer when setting Scaler", &node)) return 0;
    if (lua_gettop(L) < 2) {
        LS_Warning("LS_ZE_Node_SetScaler --> Missing the Scaler Value");
        return 0;
    }
    node->SetScaler(static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

// Alpha, red, green, blue, each 1 when absent; a value above 1 is a byte.
int LS_ZENode_SetColour(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_SetColour --> Missing the Node Pointer", &node)) return 0;
    float argb[4];
    for (int i = 0; i < 4; ++i) {
        const float value = LS_ZENode_OptFloat(L, 2 + i, 1.0f);
        argb[i] = value > 1.0f ? value / 255.0f : value;
    }
    node->SetColour(argb[1], argb[2], argb[3], argb[0]);
    return 0;
}

// The node's driver when it is an animation's: its clock and its animation's length.
const cZE_AniDriver* LS_ZENode_Driver(const cZE_Node& node) { return dynamic_cast<const cZE_AniDriver*>(node.GetDriver()); }

int LS_ZENode_GetAniTime(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_GetAniTime --> Missing the Node Pointer", &node)) return 0;
    const cZE_AniDriver* driver = LS_ZENode_Driver(*node);
    lua_pushnumber(L, driver != nullptr ? driver->GetTime() : 0.0f);
    return 1;
}

int LS_ZENode_GetAniDuration(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_GetAniDuration --> Missing the Node Pointer", &node)) return 0;
    const cZE_AniDriver* driver = LS_ZENode_Driver(*node);
    const cZE_Animation* animation = driver != nullptr ? driver->GetOwner() : nullptr;
    lua_pushnumber(L, animation != nullptr ? static_cast<float>(animation->GetLength()) : 0.0f);
    return 1;
}

int LS_ZENode_GetPos(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_GetPos --> Missing the Node Pointer", &node)) return 0;
    const Zmat4f& local = node->GetLocalMatrix();
    for (int i = 12; i <= 14; ++i) lua_pushnumber(L, local[i]);
    return 3;
}

// The translation of the local matrix; its other elements stay, and the world matrix follows at the next update.
int LS_ZENode_SetPos(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_SetPos --> Missing the Node Pointer", &node)) return 0;
    Zmat4f& local = node->GetLocalMatrix();
    for (int i = 0; i < 3; ++i) local[12 + i] = LS_ZENode_OptFloat(L, 2 + i, 0.0f);
    node->MarkDirty();
    return 0;
}

// Only the node's own bit changes, and only when the wanted state differs from what is seen: a node under a
// hidden parent keeps its own bit when hidden.
int LS_ZENode_SetActive(lua_State* L) {
    cZE_Node* node = nullptr;
    if (!LS_ZENode_Node(L, "LS_ZE_Node_SetActive --> Missing the Node Pointer", &node)) return 0;
    const bool wanted = lua_gettop(L) < 2 || lua_toboolean(L, 2);
    if (wanted != node->IsVisibleInHierarchy()) node->SetFlag(cZE_Node::FLAG_VISIBLE, wanted);
    return 0;
}

int LS_ZENode_ForceAspect(lua_State* L) {
    if (!LS_UI_IsAddress(L, 1)) return 0;
    auto* viewport = LS_UI_ElementOf<cUI_ViewPort>(L, 1, UILIB_TYPEID::PCViewPort);
    if (viewport == nullptr) return 0;
    viewport->SetAspectOverride(lua_gettop(L) < 2 ? 1.0f : static_cast<float>(lua_tonumber(L, 2)));
    return 0;
}

}  // namespace

LS_FunctionList LS_Functions_ZE_Node() {
    static const LS_Function functions[] = {
        {"cZE_Node_GetByName", LS_ZENode_GetByName},
        {"cZE_Node_SetScaler", LS_ZENode_SetScaler},
        {"cZE_Node_SetColour", LS_ZENode_SetColour},
        {"cZE_Node_GetAniTime", LS_ZENode_GetAniTime},
        {"cZE_Node_GetAniDuration", LS_ZENode_GetAniDuration},
        {"cZE_Node_GetPos", LS_ZENode_GetPos},
        {"cZE_Node_SetPos", LS_ZENode_SetPos},
        {"cZE_Node_SetActive", LS_ZENode_SetActive},
        {"cUI_ViewPort_ForceAspect", LS_ZENode_ForceAspect},
    };
    return functions;
}
