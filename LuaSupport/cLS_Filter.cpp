/** @file cLS_Filter.cpp The scripts' searches: the filter system's global request filled step by step and run into a Lua table. */
#include "cLS_Filter.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cFS_Criteria.h"
#include "cFS_Form.h"
#include "cFS_System.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace {

constexpr const char* kLS_FilterSource = "cLS_Filter";

// The registry reference this file made for the request's To table, and the state it lives in: only that one is
// ever released, and only while the request still holds it.
struct LS_FilterReference {
    lua_State* state = nullptr;
    int32_t reference = -1;
};
LS_FilterReference& LS_FilterOwned() {
    static LS_FilterReference owned;
    return owned;
}

// Releases the To reference the request held before it was replaced or reset.
void LS_Filter_Release(lua_State* L, int32_t held) {
    LS_FilterReference& owned = LS_FilterOwned();
    if (held == -1 || owned.reference != held || owned.state != L) return;
    luaL_unref(L, LUA_REGISTRYINDEX, held);
    owned = LS_FilterReference();
}

int LS_Filter_Slip(lua_State* L, int32_t line) {
    LS_Report_Script_Slip(L, kLS_FilterSource, line);
    return 0;
}

int LS_Filter_What(lua_State* L) {
    const cID type = LS_CheckID(L, 1);
    cFS_System::GetGlobalForm().SetWhat(static_cast<int32_t>(type.GetValue() & 0xFFFFu));
    return 0;
}

int LS_Filter_From(lua_State* L) {
    cFS_Form& form = cFS_System::GetGlobalForm();
    const int top = lua_gettop(L);
    form.GetFromList().Clear();
    if (top >= 1 && lua_istable(L, top)) {
        form.SetFromID(cID());
        lua_pushnil(L);
        while (lua_next(L, top) != 0) {
            cID id;
            if (LS_ToID(L, -1, &id) && id.GetTypeIndex() != 0 && id.GetItemIndex() != 0) form.GetFromList().Add(id);
            lua_pop(L, 1);
        }
        return 0;
    }
    form.SetFromID(LS_CheckID(L, 1));
    return 0;
}

// The operator's number, 0 for a word that is none.
int32_t LS_Filter_Operator(const char* word, size_t length) {
    static constexpr const char* kWords[] = {"EQUAL", "NOT_EQUAL", "GREATER", "LESS", "TRUE",
                                             "FALSE", "RANGE",     "EXISTS",  "CONTAINS"};
    std::string upper(word, length);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kWords)); ++k)
        if (upper == kWords[k]) return FS_OP_EQUAL + k;
    return 0;
}

int LS_Filter_Criteria(lua_State* L) {
    const char* field = luaL_checkstring(L, 1);
    size_t length = 0;
    const char* word = luaL_checklstring(L, 2, &length);
    const int32_t op = LS_Filter_Operator(word, length);
    if (op == 0) return LS_Filter_Slip(L, __LINE__);
    cFS_Form& form = cFS_System::GetGlobalForm();
    if (op == FS_OP_TRUE || op == FS_OP_FALSE) {
        form.AddCriteria_Bool(field, op, op == FS_OP_TRUE, op == FS_OP_TRUE);
        return 0;
    }
    const bool second = lua_gettop(L) == 4;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            if (lua_isnumber(L, 3)) {
                const double value = luaL_checknumber(L, 3);
                form.AddCriteria_Znumber(field, op, value, second ? luaL_checknumber(L, 4) : 0.0);
            } else {
                const char* value = lua_tostring(L, 3);
                form.AddCriteria_Bstr(field, op, value, second ? luaL_checkstring(L, 4) : "");
            }
            return 0;
        case LUA_TBOOLEAN: {
            if (second && !lua_isboolean(L, 4)) return LS_Filter_Slip(L, __LINE__);
            const bool value2 = second && lua_toboolean(L, 4) != 0;
            form.AddCriteria_Bool(field, op, lua_toboolean(L, 3) != 0, value2);
            return 0;
        }
        default: return 0;
    }
}

int LS_Filter_To(lua_State* L) {
    const int top = lua_gettop(L);
    if (top < 1 || !lua_istable(L, top)) return LS_Filter_Slip(L, __LINE__);
    cFS_Form& form = cFS_System::GetGlobalForm();
    cLuaVM::ClearTable(L, top);
    lua_pushvalue(L, top);
    const int32_t reference = luaL_ref(L, LUA_REGISTRYINDEX);
    LS_Filter_Release(L, form.GetLuaTo());
    form.SetLuaTo(reference);
    if (reference != LUA_NOREF && reference != LUA_REFNIL) LS_FilterOwned() = {L, reference};
    return 0;
}

// Clears the request and lets go of its To table.
void LS_Filter_Reset(lua_State* L) {
    cFS_Form& form = cFS_System::GetGlobalForm();
    const int32_t held = form.GetLuaTo();
    form.Reset();
    LS_Filter_Release(L, held);
}

// Runs the request into the table at `target` (a stack index), then resets the request and forgets its table.
void LS_Filter_Run(lua_State* L, int target) {
    cFS_Form& form = cFS_System::GetGlobalForm();
    form.Execute();
    if (const cFS_List* found = form.GetResult()) {
        for (int32_t i = 0; i < found->GetCount(); ++i) {
            lua_pushnumber(L, found->GetAt(i).GetValue());
            lua_rawseti(L, target, i + 1);
        }
    }
    LS_Filter_Reset(L);
}

// A search without a result table is the script's slip and leaves the request as it stands. One without a type
// to collect or a registered To table is a slip too, not the game's end, but it is spent like a run: the next
// search starts from a clean request and its table stays untouched.
int LS_Filter_Execute(lua_State* L) {
    const int top = lua_gettop(L);
    cFS_Form& form = cFS_System::GetGlobalForm();
    if (top >= 1) {
        if (!lua_istable(L, top)) return LS_Filter_Slip(L, __LINE__);
    } else {
        if (form.GetLuaTo() == -1) return LS_Filter_Slip(L, __LINE__);
        lua_rawgeti(L, LUA_REGISTRYINDEX, form.GetLuaTo());
        if (!lua_istable(L, -1)) return LS_Filter_Slip(L, __LINE__);
    }
    const int target = lua_gettop(L);
    if (form.GetWhat() == 0 || form.GetLuaTo() == -1 || form.GetLuaTo() == 0) {
        LS_Filter_Reset(L);
        return LS_Filter_Slip(L, __LINE__);
    }
    LS_Filter_Run(L, target);
    return 0;
}

}  // namespace

void LS_Filter_Forget_References() {
    cFS_Form& form = cFS_System::GetGlobalForm();
    LS_FilterReference& owned = LS_FilterOwned();
    if (owned.reference != -1 && form.GetLuaTo() == owned.reference) form.SetLuaTo(-1);
    owned = LS_FilterReference();
}

LS_FunctionList LS_Functions_Filter() {
    static const LS_Function functions[] = {
        {"FS_Filter_From", LS_Filter_From},
        {"FS_Filter_To", LS_Filter_To},
        {"FS_Filter_What", LS_Filter_What},
        {"FS_Filter_Criteria", LS_Filter_Criteria},
        {"FS_Filter_Execute", LS_Filter_Execute},
    };
    return functions;
}
