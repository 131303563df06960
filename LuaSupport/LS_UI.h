/** @file LS_UI.h UI elements and engine nodes as the UI bindings take them from their arguments. */
#pragma once

#include <cstdint>

#include "lua.h"

class cUI_Base;
class cZE_Node;

// The element at argument `n` when it is a live UI element; null for anything else (a stale address, a node).
cUI_Base* LS_UI_Element(lua_State* L, int n);
// The same, only for an element of that kind (the type half of its ID) built as the class T.
template <class T>
T* LS_UI_ElementOf(lua_State* L, int n, uint16_t kind);
// The node at argument `n` when it is a live engine node; null otherwise.
cZE_Node* LS_UI_Node(lua_State* L, int n);
// Argument `n` holds a light userdata (whether or not it names anything).
inline bool LS_UI_IsAddress(lua_State* L, int n) { return lua_type(L, n) == LUA_TLIGHTUSERDATA; }
// Pushes the element as a light userdata.
void LS_UI_PushElement(lua_State* L, cUI_Base* element);
