/** @file cLS_UI_Text.cpp The scripts' text elements: their string, its measured width and wrapped height, wrapping. */
#include "LS_Groups.h"
#include "LS_UI.h"
#include "UI_TypeIDs.h"
#include "cUI_Text.h"
#include "lauxlib.h"

namespace {

// "One handle of a text element"; anything else is left alone.
cUI_Text* LS_UIText_Element(lua_State* L) {
    return lua_gettop(L) >= 1 ? LS_UI_ElementOf<cUI_Text>(L, 1, UILIB_TYPEID::Text) : nullptr;
}

int LS_UIText_SetString(lua_State* L) {
    cUI_Text* text = LS_UIText_Element(L);
    if (text == nullptr) return 0;
    text->SetText(luaL_checkstring(L, 2));
    return 0;
}

// A text never set reads as the blank an empty one shows.
int LS_UIText_GetString(lua_State* L) {
    cUI_Text* text = LS_UIText_Element(L);
    if (text == nullptr) return 0;
    lua_pushstring(L, text->GetText().empty() ? " " : text->GetText().c_str());
    return 1;
}

int LS_UIText_GetStringWidth(lua_State* L) {
    cUI_Text* text = LS_UIText_Element(L);
    if (text == nullptr) return 0;
    lua_pushnumber(L, text->GetTextWidth());
    return 1;
}

int LS_UIText_GetWrapHeight(lua_State* L) {
    cUI_Text* text = LS_UIText_Element(L);
    if (text == nullptr) return 0;
    lua_pushnumber(L, text->MeasureText());
    return 1;
}

template <int32_t MODE>
int LS_UIText_SetMode(lua_State* L) {
    if (cUI_Text* text = LS_UIText_Element(L)) text->SetTextMode(MODE);
    return 0;
}

}  // namespace

LS_FunctionList LS_Functions_UI_Text() {
    static const LS_Function functions[] = {
        {"cUI_Text_SetString", LS_UIText_SetString},
        {"cUI_Text_GetString", LS_UIText_GetString},
        {"cUI_Text_GetStringWidth", LS_UIText_GetStringWidth},
        {"cUI_Text_GetWrapHeight", LS_UIText_GetWrapHeight},
        {"cUI_Text_SetWrappable", LS_UIText_SetMode<cUI_Text::MODE_WRAP>},
        {"cUI_Text_SetNormal", LS_UIText_SetMode<cUI_Text::MODE_NORMAL>},
    };
    return functions;
}
