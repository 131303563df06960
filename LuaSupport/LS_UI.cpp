/** @file LS_UI.cpp Handles of UI elements and engine nodes, checked before any UI binding uses them. */
#include "LS_UI.h"

#include "LS_Handles.h"
#include "cUI_Base.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cUI_ViewPort.h"
#include "cZE_Node.h"

// Turns script arguments into typed UI pointers and pushes them back as bare addresses. Each
// lookup goes through the live-handle table first, so the static casts are applied only to an
// address found live under the matching handle kind, or to null.
cUI_Base* LS_UI_Element(lua_State* L, int n) { return static_cast<cUI_Base*>(LS_ToHandle(L, n, BPC_HANDLE_UI_ELEMENT)); }

template <class T>
T* LS_UI_ElementOf(lua_State* L, int n, uint16_t kind) {
    cUI_Base* element = LS_UI_Element(L, n);
    return element != nullptr && element->GetKind() == kind ? dynamic_cast<T*>(element) : nullptr;
}
// The template's body is visible only in this source file, so a binding that needs another class
// must add its instantiation here.
template cUI_Text* LS_UI_ElementOf<cUI_Text>(lua_State*, int, uint16_t);
template cUI_Texture* LS_UI_ElementOf<cUI_Texture>(lua_State*, int, uint16_t);
template cUI_ViewPort* LS_UI_ElementOf<cUI_ViewPort>(lua_State*, int, uint16_t);

cZE_Node* LS_UI_Node(lua_State* L, int n) { return static_cast<cZE_Node*>(LS_ToHandle(L, n, BPC_HANDLE_ZE_NODE)); }

void LS_UI_PushElement(lua_State* L, cUI_Base* element) { lua_pushlightuserdata(L, element); }
