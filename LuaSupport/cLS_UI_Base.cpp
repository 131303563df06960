/** @file cLS_UI_Base.cpp The scripts' hold on UI elements: place, scale, angle, colour, size, flags and the global clickable flag. */
#include <cstdint>

#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "LS_UI.h"
#include "LS_UI_Base.h"
#include "ZVec3f.h"
#include "cUI_Base.h"
#include "cUI_System.h"
#include "cZE_ZPlane_Quad.h"
#include "lauxlib.h"

namespace {

// "One handle": at least one argument and a live element at the first; otherwise the binding does nothing.
cUI_Base* LS_UIBase_OneHandle(lua_State* L) { return lua_gettop(L) >= 1 ? LS_UI_Element(L, 1) : nullptr; }

// luaL_checknumber raises a Lua error for a missing or non-numeric argument and does not return.
// The bindings therefore read their numbers before they change the element, which leaves it
// untouched by a failed call.
float LS_UIBase_Float(lua_State* L, int n) { return static_cast<float>(luaL_checknumber(L, n)); }

// A colour component: an integer of which the low 8 bits count.
uint32_t LS_UIBase_Byte(lua_State* L, int n) { return static_cast<uint32_t>(LS_CheckInteger(L, n)) & 0xFFu; }

// Leaves two results on the stack, x below y, so a binding that calls it must return 2. The z
// component is dropped.
void LS_UIBase_PushXY(lua_State* L, const ZVec3f& v) {
    lua_pushnumber(L, v.x);
    lua_pushnumber(L, v.y);
}

// The handle is tested before the coordinates are read: a dead element makes the call a quiet
// no-op, even with bad coordinates, while a live one with a missing coordinate raises a Lua error.
// Depth is reset to 0 on each call.
int LS_UIBase_SetPos(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    const float x = LS_UIBase_Float(L, 2);
    const float y = LS_UIBase_Float(L, 3);
    element->SetPositionF(x, y, 0.0f);
    return 0;
}

// With no live element nothing is returned, so a script that assigns the results gets nil for both
// and not 0, 0. The other getters that use LS_UIBase_OneHandle do the same.
int LS_UIBase_GetPos(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    LS_UIBase_PushXY(L, element->GetPositionEx(false));
    return 2;
}

// Works on the element's local position, again with depth 0, through the setter that compares with
// the present position first. Repeating the same coordinates every frame is thus no new change.
int LS_UIBase_SetLocalPos(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    const float x = LS_UIBase_Float(L, 2);
    const float y = LS_UIBase_Float(L, 3);
    element->SetLocalPositionIfChanged(ZVec3f{x, y, 0.0f});
    return 0;
}

// Counterpart of LS_UIBase_SetLocalPos: the x and y returned here can be handed straight back to
// it.
int LS_UIBase_GetLocalPos(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    LS_UIBase_PushXY(L, element->GetLocalPosition());
    return 2;
}

// The world scale with x and y replaced becomes the element's own scale.
int LS_UIBase_SetScale(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    // Taken as a copy so that z passes through unchanged when the scale is written back.
    ZVec3f scale = element->GetScaleEx(false);
    scale.x = LS_UIBase_Float(L, 2);
    scale.y = LS_UIBase_Float(L, 3);
    element->SetScale(scale);
    return 0;
}

// Answers the world scale, whereas LS_UIBase_SetScale writes the element's own. The number read
// after a set may therefore differ from the number given when a parent is scaled too.
int LS_UIBase_GetScale(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    LS_UIBase_PushXY(L, element->GetScaleEx(false));
    return 2;
}

// Only the turn about z is reported, in the unit the element stores; no conversion takes place in
// either direction.
int LS_UIBase_GetAngle(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    lua_pushnumber(L, element->GetRotation().z);
    return 1;
}

int LS_UIBase_SetAngle(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    // All three angles are written, so any turn about x or y is lost.
    element->SetRotationF(0.0f, 0.0f, LS_UIBase_Float(L, 2));
    return 0;
}

// Stored alpha first: the colour word's bytes from the lowest are alpha, red, green, blue.
int LS_UIBase_SetColour(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    const uint32_t red = LS_UIBase_Byte(L, 2);
    const uint32_t green = LS_UIBase_Byte(L, 3);
    const uint32_t blue = LS_UIBase_Byte(L, 4);
    const uint32_t alpha = LS_UIBase_Byte(L, 5);
    // Red 255, green 128, blue 0 and alpha 255 give 0x0080FFFF. Each component was cut to 8 bits
    // beforehand, so none can spill into its neighbour: 256 counts as 0 and -1 as 255. The
    // operands are unsigned, which keeps the shift by 24 well defined.
    element->SetColour(alpha | (red << 8) | (green << 16) | (blue << 24));
    return 0;
}

// The element's own colour read marks the box for upload again.
void LS_UIBase_FirstCorner(cUI_Base& element, uint8_t out[4]) { element.GetCornerColour(0, out); }

// Reads corner 0 alone, so for an element whose corners differ the answer describes just that one.
int LS_UIBase_GetColour(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    uint8_t corner[4];
    LS_UIBase_FirstCorner(*element, corner);
    // The corner holds alpha in byte 0. Pushing bytes 1, 2, 3 and then 0 gives the script red,
    // green, blue, alpha, the order LS_UIBase_SetColour takes them in.
    lua_pushnumber(L, corner[1]);
    lua_pushnumber(L, corner[2]);
    lua_pushnumber(L, corner[3]);
    lua_pushnumber(L, corner[0]);
    return 4;
}

// Changes the alpha of every corner and leaves red, green and blue alone, so a gradient across the
// corners survives. Passing a single word to SetColour could not keep it.
int LS_UIBase_SetAlpha(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    // The value wraps and is not clamped: 300 becomes 44, not 255.
    const auto alpha = static_cast<uint8_t>(LS_UIBase_Byte(L, 2));
    // A local copy is edited and then written back whole, so the element takes the new alphas
    // through its own setter in one call.
    cZE_QuadColours colours = element->GetColourBlock();
    for (auto& corner : colours.corner) corner[0] = alpha;
    element->SetCornerColours(colours);
    return 0;
}

// Corner 0 stands for the whole element. After LS_UIBase_SetAlpha all corners share one alpha, so
// the two agree.
int LS_UIBase_GetAlpha(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    uint8_t corner[4];
    LS_UIBase_FirstCorner(*element, corner);
    lua_pushnumber(L, corner[0]);
    return 1;
}

// Unlike the other setters here, it logs a warning of its own when there is no live element, then
// returns without effect.
int LS_UIBase_SetActive(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) {
        LS_Warning("cUI_SetActive --> Addressing Bad or NULL Item");
        return 0;
    }
    // Lua truth applies: nil, false or a missing argument deactivates, but the number 0 counts as
    // true and activates.
    element->SetActive(lua_toboolean(L, 2) ? 1 : 0);
    return 0;
}

// One body for each flag query, with the bit fixed at compile time. Without a live element no
// value is returned, which a script's condition treats like false.
template <uint32_t BIT>
int LS_UIBase_GetFlag(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    lua_pushboolean(L, (element->GetElementFlags() & BIT) != 0);
    return 1;
}

// A missing flag reads as false: the element stops taking clicks.
int LS_UIBase_SetClickable(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    // The bit is cleared first and then put back if wanted, so the result does not depend on its
    // former state and the remaining flags pass through unchanged.
    const uint32_t flags = element->GetElementFlags() & ~cUI_Base::EF_CLICKABLE;
    element->SetElementFlags(flags | (lua_toboolean(L, 2) ? cUI_Base::EF_CLICKABLE : 0u));
    return 0;
}

// A call without arguments switches clicks on, the opposite of LS_UIBase_SetClickable with its
// flag missing. An explicit nil or false switches them off.
int LS_UIBase_SetGlobalClickable(lua_State* L) {
    UI_GlobalClickable = lua_gettop(L) == 0 || lua_toboolean(L, 1) ? 1u : 0u;
    return 0;
}

// Takes no handle and so always returns a boolean.
int LS_UIBase_GetGlobalClickable(lua_State* L) {
    lua_pushboolean(L, UI_GlobalClickable != 0);
    return 1;
}

// The setter is a template argument, so width and height share the handle test and the number
// check. Any cUI_Base method that takes one float and returns nothing can be bound this way.
template <void (cUI_Base::*SET)(float)>
int LS_UIBase_SetSize(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    (element->*SET)(LS_UIBase_Float(L, 2));
    return 0;
}

// The measure read depends on the getter named in the table: cUI_GetWidth and cUI_GetHeight use
// the scaled getters, the cUI_GetLocal pair the plain ones. Swapping them would still compile.
template <float (cUI_Base::*GET)() const>
int LS_UIBase_GetSize(lua_State* L) {
    cUI_Base* element = LS_UIBase_OneHandle(L);
    if (element == nullptr) return 0;
    lua_pushnumber(L, (element->*GET)());
    return 1;
}

}  // namespace

// Gathers all the cUI_ names in one list. Entries that start with LS_UIBase_ are defined above;
// those that start with LS_UI_ are defined outside this file and reach it through a header.
LS_FunctionList LS_Functions_UI_Base() {
    // Static, so the rows outlive the call whatever the returned list keeps of them.
    static const LS_Function functions[] = {
        {"cUI_SetPos", LS_UIBase_SetPos},
        {"cUI_GetPos", LS_UIBase_GetPos},
        {"cUI_SetLocalPos", LS_UIBase_SetLocalPos},
        {"cUI_GetLocalPos", LS_UIBase_GetLocalPos},
        {"cUI_SetScale", LS_UIBase_SetScale},
        {"cUI_GetScale", LS_UIBase_GetScale},
        {"cUI_GetAngle", LS_UIBase_GetAngle},
        {"cUI_SetAngle", LS_UIBase_SetAngle},
        {"cUI_SetColour", LS_UIBase_SetColour},
        {"cUI_GetColour", LS_UIBase_GetColour},
        {"cUI_SetActive", LS_UIBase_SetActive},
        {"cUI_GetActive", LS_UIBase_GetFlag<cUI_Base::EF_ACTIVE>},
        {"cUI_GetItemByName", LS_UI_GetItemByName},
        {"cUI_Send", LS_UI_Send},
        {"cUI_Override", LS_UI_Override},
        {"cUI_SetClickable", LS_UIBase_SetClickable},
        {"cUI_GetClickable", LS_UIBase_GetFlag<cUI_Base::EF_CLICKABLE>},
        {"cUI_SetGlobalClickable", LS_UIBase_SetGlobalClickable},
        {"cUI_GetGlobalClickable", LS_UIBase_GetGlobalClickable},
        {"cUI_SetWidth", LS_UIBase_SetSize<&cUI_Base::SetWidth>},
        {"cUI_GetWidth", LS_UIBase_GetSize<&cUI_Base::GetScaledWidth>},
        {"cUI_SetHeight", LS_UIBase_SetSize<&cUI_Base::SetHeight>},
        {"cUI_GetHeight", LS_UIBase_GetSize<&cUI_Base::GetScaledHeight>},
        {"cUI_GetLocalWidth", LS_UIBase_GetSize<&cUI_Base::GetWidth>},
        {"cUI_GetLocalHeight", LS_UIBase_GetSize<&cUI_Base::GetHeight>},
        {"cUI_SetAlpha", LS_UIBase_SetAlpha},
        {"cUI_GetAlpha", LS_UIBase_GetAlpha},
        {"cUI_NDSSetID", LS_UI_NDSSetID},
        {"cUI_NDSGetID", LS_UI_NDSGetID},
        {"cUI_SetFocusable", LS_UI_SetFocusable},
        {"cUI_GetFocusable", LS_UI_GetFocusable},
        {"cUI_SetFocusItem", LS_UI_SetFocusItem},
        {"cUI_GetFocusItem", LS_UI_GetFocusItem},
        {"cUI_ViewportSet", LS_UI_ViewportSet},
        {"cUI_NDSOffsetGet", LS_UI_NDSOffsetGet},
        {"cUI_NDSOffsetSet", LS_UI_NDSOffsetSet},
        {"cUI_ContextGet", LS_UI_ContextGet},
        {"cUI_ContextSet", LS_UI_ContextSet},
        {"cUI_DataIndexGet", LS_UI_DataIndexGet},
        {"cUI_DataIndexSet", LS_UI_DataIndexSet},
        {"cUI_SetChild", LS_UI_SetChild},
        {"cUI_ToggleHub", LS_UI_ToggleHub},
    };
    return functions;
}
