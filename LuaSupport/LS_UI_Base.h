/** @file LS_UI_Base.h The UI element bindings that reach past the element: names, messages, handlers, focus, bindings, context. */
#pragma once

#include "lua.h"

int LS_UI_GetItemByName(lua_State* L);
int LS_UI_Send(lua_State* L);
int LS_UI_Override(lua_State* L);
int LS_UI_NDSSetID(lua_State* L);
int LS_UI_NDSGetID(lua_State* L);
int LS_UI_SetFocusable(lua_State* L);
int LS_UI_GetFocusable(lua_State* L);
int LS_UI_SetFocusItem(lua_State* L);
int LS_UI_GetFocusItem(lua_State* L);
int LS_UI_ViewportSet(lua_State* L);
int LS_UI_NDSOffsetGet(lua_State* L);
int LS_UI_NDSOffsetSet(lua_State* L);
int LS_UI_ContextGet(lua_State* L);
int LS_UI_ContextSet(lua_State* L);
int LS_UI_DataIndexGet(lua_State* L);
int LS_UI_DataIndexSet(lua_State* L);
int LS_UI_SetChild(lua_State* L);
int LS_UI_ToggleHub(lua_State* L);
