/** @file cLS_UI_Base_links.cpp UI bindings that reach past the element: names, messages, handlers, focus, data bindings, context. */
#include <cstdint>
#include <string>

#include "LS_Arguments.h"
#include "LS_Initialise.h"
#include "LS_Report.h"
#include "LS_UI.h"
#include "LS_UI_Base.h"
#include "UI_TypeIDs.h"
#include "cBPC_LiveHandles.h"
#include "cNDS_Prime.h"
#include "cUI_Base.h"
#include "cUI_EVB_L.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ViewPort.h"
#include "lauxlib.h"

namespace {

cUI_Base* LS_UILinks_OneHandle(lua_State* L) { return lua_gettop(L) >= 1 ? LS_UI_Element(L, 1) : nullptr; }

// "Exactly n": any other count, or no address at argument 1, and the binding does nothing.
bool LS_UILinks_Exactly(lua_State* L, int n) { return lua_gettop(L) == n && LS_UI_IsAddress(L, 1); }

// A script's name goes into the warning as text, never as a format.
void LS_UILinks_NameWarning(const char* prefix, const char* name) { LS_Warning((std::string(prefix) + name).c_str()); }

cUI_Base* LS_UILinks_FindByName(cUI_Base& element, const char* name) {
    cUI_Scene* scene = element.GetScene();
    return scene != nullptr ? scene->FindElementByName(name) : nullptr;
}

// The routing kinds a message may be scoped to.
bool LS_UILinks_IsScope(uint16_t type) {
    return type == UILIB_TYPEID::Global || type == UILIB_TYPEID::MessImmediateChildren ||
           type == UILIB_TYPEID::MessAllChildren || type == UILIB_TYPEID::MessParent || type == UILIB_TYPEID::MessAllParents;
}

constexpr int32_t kLS_UILinks_LastContext = LS_UI_CONTEXT_SIZE - 1;

// An index outside the table warns and stands for slot 0.
int32_t LS_UILinks_ContextSlot(int32_t index, const char* warning) {
    if (index >= 0 && index <= kLS_UILinks_LastContext) return index;
    LS_Warning(warning);
    return 0;
}

}  // namespace

int LS_UI_GetItemByName(lua_State* L) {
    cUI_Base* element = LS_UILinks_OneHandle(L);
    if (element == nullptr) return 0;
    const char* name = luaL_checkstring(L, 2);
    if (*name == '\0') return 0;
    cUI_Base* found = LS_UILinks_FindByName(*element, name);
    if (found == nullptr) {
        LS_UILinks_NameWarning("cUI_GetItemByName --> WARNING Cannot Find --> ", name);
        return 0;
    }
    LS_UI_PushElement(L, found);
    return 1;
}

// The target is a named element of the sender's scene, else an element handed over, else the sender; a scope
// turns it into that routing kind. Delivered at once.
int LS_UI_Send(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 4)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) return 0;
    const int32_t message = LS_CheckInteger(L, 2);
    if (message == 0) return 0;
    const int32_t scope_word = LS_CheckInteger(L, 4);
    const cID sender = element->GetElementID();
    cID target = sender;
    const int kind = lua_type(L, 3);
    if (kind == LUA_TSTRING || kind == LUA_TNUMBER) {
        const char* name = lua_tostring(L, 3);
        // A name no element bears quietly leaves the message with its sender.
        if (*name != '\0') {
            if (cUI_Base* named = LS_UILinks_FindByName(*element, name)) target = named->GetElementID();
        }
    } else if (kind == LUA_TLIGHTUSERDATA) {
        if (cUI_Base* given = LS_UI_Element(L, 3)) target = given->GetElementID();
    }
    const auto scope = static_cast<uint16_t>(static_cast<uint32_t>(scope_word) & 0xFFFFu);
    cID forward;
    if (LS_UILinks_IsScope(scope)) {
        target = cID(scope, 0);
        forward = cID(scope, 0);
    }
    cUI_Scene* scene = element->GetScene();
    if (scene == nullptr) return 0;
    scene->GetMessages().SendMessage(message, sender, target, forward, 0, 0, 0, 0);
    return 0;
}

// The Lua block of the id takes the function's name; the block only ever starts it as a script function. Ids
// outside 1-999 are never looked up, so a block of such an id would never run: none is made.
int LS_UI_Override(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 3)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) return 0;
    const int32_t id = LS_CheckInteger(L, 2);
    const char* function = luaL_checkstring(L, 3);
    if (id < 1 || id > cUI_EVB::MAX_ID || *function == '\0') return 0;
    if (cUI_EVB* block = element->FindEventBlock(id)) {
        if (block->IsLua()) static_cast<cUI_EVB_L*>(block)->SetFunction(function);
        return 0;
    }
    if (element->GetEventSystem() == nullptr) element->SetEventSystem(new cUI_Event_Sys(element));
    auto* system = dynamic_cast<cUI_Event_Sys*>(element->GetEventSystem());
    if (system == nullptr) return 0;
    auto* block = new cUI_EVB_L();
    block->SetID(id);
    block->SetFunction(function);
    system->AddBlock(block);
    return 0;
}

int LS_UI_NDSSetID(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 2)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) return 0;
    const cID id = LS_CheckID(L, 2);
    element->SetLinkedField(id);
    element->GetNDSID().SetLinkedValue(id.GetValue());
    element->SetListData(0);
    element->SetElementFlags(element->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED);
    return 0;
}

int LS_UI_NDSGetID(lua_State* L) {
    cUI_Base* element = LS_UILinks_Exactly(L, 1) ? LS_UI_Element(L, 1) : nullptr;
    lua_pushnumber(L, element != nullptr ? element->GetLinkedField().GetValue() : 0u);
    return 1;
}

int LS_UI_SetFocusable(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 2)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) return 0;
    element->SetFocusable(lua_toboolean(L, 2) ? 1 : 0);
    if (cUI_Scene* scene = element->GetScene()) scene->GetFocusSystem().RequestRebuild();
    return 0;
}

int LS_UI_GetFocusable(lua_State* L) {
    cUI_Base* element = LS_UILinks_Exactly(L, 1) ? LS_UI_Element(L, 1) : nullptr;
    lua_pushboolean(L, element != nullptr && element->IsFocusable());
    return 1;
}

int LS_UI_SetFocusItem(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 1)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    if (scene != nullptr) scene->GetFocusSystem().SetFocus(element);
    return 0;
}

int LS_UI_GetFocusItem(lua_State* L) {
    const cUI_System* ui = cUI_System::Get();
    cUI_Base* focused = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    if (focused == nullptr || !BPC_LiveHandles().IsLive(BPC_HANDLE_UI_ELEMENT, focused)) return 0;
    LS_UI_PushElement(L, focused);
    return 1;
}

// The two IDs reach the viewport as its data binding would hand them over: scene, then the resource applied to it.
int LS_UI_ViewportSet(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 3)) return 0;
    auto* viewport = dynamic_cast<cUI_ViewPort*>(LS_UI_Element(L, 1));
    if (viewport == nullptr) return 0;
    cUI_Picture picture;
    picture.SetSceneID(LS_CheckID(L, 2));
    picture.SetAnimationID(LS_CheckID(L, 3));
    viewport->OnSetBitmap(picture);
    return 0;
}

int LS_UI_NDSOffsetGet(lua_State* L) {
    if (lua_gettop(L) != 1) {
        lua_pushnumber(L, 0);
        return 1;
    }
    if (!LS_UI_IsAddress(L, 1)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    lua_pushnumber(L, element != nullptr ? element->GetNDSID().GetExtraOffset() : 0);
    return 1;
}

int LS_UI_NDSOffsetSet(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 2)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) return 0;
    element->GetNDSID().SetExtraOffset(LS_CheckInteger(L, 2));
    return 0;
}

int LS_UI_ContextGet(lua_State* L) {
    int32_t slot = 0;
    if (!lua_isnoneornil(L, 1))
        slot = LS_UILinks_ContextSlot(LS_CheckInteger(L, 1), "LS_UI_UIContextGet --> Index is out of Range max is [ZERO to 99]");
    lua_pushnumber(L, LS_UI_Context()[static_cast<size_t>(slot)]);
    return 1;
}

int LS_UI_ContextSet(lua_State* L) {
    if (lua_gettop(L) < 2) {
        LS_Warning("LS_UI_UIContextSet --> Not Enough Params");
        return 0;
    }
    const int32_t index = LS_CheckInteger(L, 1);
    const int32_t value = LS_CheckInteger(L, 2);
    const int32_t slot = LS_UILinks_ContextSlot(index, "LS_UI_UIContextSet --> Index is out of Range max is [ZERO to 99]");
    LS_UI_Context()[static_cast<size_t>(slot)] = value;
    return 0;
}

// Lists answer the selected row of their panel; other elements their list data index.
int LS_UI_DataIndexGet(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 1)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) {
        LS_Warning("LS_UI_NDSGetIndex --> Cannot find item");
        lua_pushnumber(L, 0);
        return 1;
    }
    const uint16_t kind = element->GetKind();
    const bool list = kind == UILIB_TYPEID::PCSpreadSheet || kind == UILIB_TYPEID::PCScrollBar || kind == UILIB_TYPEID::PCSelectBox;
    lua_pushnumber(L, list ? element->GetSelectedIndex() : element->GetDataIndex());
    return 1;
}

int LS_UI_DataIndexSet(lua_State* L) {
    if (!LS_UILinks_Exactly(L, 2)) return 0;
    cUI_Base* element = LS_UI_Element(L, 1);
    if (element == nullptr) {
        LS_Warning("LS_UI_NDSSetIndex --> Cannot find item");
        return 0;
    }
    int32_t index = LS_CheckInteger(L, 2);
    if (index < 0 || index > 99) {
        LS_Warning("LS_UI_NDSSetIndex --> Index is missing");
        index = 0;
    }
    element->SetListData(index);
    return 0;
}

int LS_UI_SetChild(lua_State* L) {
    if (lua_gettop(L) != 2 || !LS_UI_IsAddress(L, 1) || !LS_UI_IsAddress(L, 2)) return 0;
    cUI_Base* parent = LS_UI_Element(L, 1);
    cUI_Base* child = LS_UI_Element(L, 2);
    if (parent == nullptr) {
        LS_Warning("LS_UI_SetChild --> Missing parent");
        return 0;
    }
    if (child == nullptr) {
        LS_Warning("LS_UI_SetChild --> Missing Child");
        return 0;
    }
    // The element refuses a child that is itself or one of its ancestors.
    parent->AddChild(child, parent->GetScene());
    return 0;
}

int LS_UI_ToggleHub(lua_State*) {
    const cUI_System* ui = cUI_System::Get();
    void (*toggle)() = ui != nullptr ? ui->GetHubCallback() : nullptr;
    if (toggle != nullptr) toggle();
    return 0;
}
