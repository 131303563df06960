/** @file cLS_Core_Memory.cpp What entities remember, as the scripts register, add, read and ask about it. */
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Handles.h"
#include "LS_Report.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryBase.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "cLuaVM.h"
#include "lauxlib.h"

namespace {

// Scripts use these functions to work with the memories an entity holds. Registering a kind
// returns its ID, which the script then passes with an owner's ID to add, remove, count or mark
// memories of that kind. Queries can fill a script's table with handles to single memories, and
// the value, date, name and type functions take such a handle back. Owner IDs go through one
// shared lookup, and counting queries answer 0 for an owner that is unknown or has no memory
// system. Malformed kind lists are recorded as script slips.
constexpr const char* kLS_MemorySource = "cLS_Core_Memory";
constexpr int32_t kLS_MemoryText = 13;  // a kind that registers but makes no memory
// Applies when cKT_Memory_Register is called with fewer than three arguments.
constexpr int32_t kLS_MemoryDefaultDays = 365;

using LS_MemoryList = std::vector<cESYS_MemoryBase*>;

// Callers pass their own __LINE__, so the report points at the check that failed. Returning 0 lets
// them leave with one statement and no result.
int LS_Memory_Slip(lua_State* L, int32_t line) {
    LS_Report_Script_Slip(L, kLS_MemorySource, line);
    return 0;
}

// Pushes 0 after recording the script's slip: what a question with a bad argument answers.
int LS_Memory_SlipZero(lua_State* L, int32_t line) {
    LS_Report_Script_Slip(L, kLS_MemorySource, line);
    lua_pushnumber(L, 0);
    return 1;
}

// An ID needs both a type and an item index to name something; a plain 0 has neither and is
// refused.
bool LS_Memory_BothHalves(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// An entity of a searchable type with a resolver, by a non-zero item index; null otherwise.
cESYS_Base* LS_Memory_Owner(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetItemIndex() == 0 || !types->IsSearchableID(&id)) return nullptr;
    // The resolver is reached only after the checks above, and callers still test its result for
    // null.
    return ESYS_ResolveEntity(id);
}

// Null is accepted so that the result of LS_Memory_Owner can be passed straight in; an unknown
// owner and one without memories then look the same to the queries.
const cESYS_MemorySystem* LS_Memory_SystemOf(const cESYS_Base* owner) {
    return owner != nullptr ? owner->memory_system : nullptr;
}

// The kind list at argument `n`: a table's numbers and numeric strings in its own order (other values skipped,
// duplicates kept), or one number. False for anything else.
bool LS_Memory_Kinds(lua_State* L, int n, bool table_only, std::vector<cID>* kinds) {
    kinds->clear();
    if (lua_istable(L, n)) {
        // A nil key starts the traversal. From here the key and value sit on top of the stack, so
        // `n` must be a positive index, as a negative one would no longer point to the table.
        lua_pushnil(L);
        while (lua_next(L, n) != 0) {
            cID kind;
            if (LS_ToID(L, -1, &kind)) kinds->push_back(kind);
            // Only the value is popped, because lua_next needs the key left on the stack to find
            // the next entry.
            lua_pop(L, 1);
        }
        return true;
    }
    // lua_isnumber also accepts a numeric string, so "12" passes as a single kind. With table_only
    // set, a lone number is refused as well.
    if (table_only || !lua_isnumber(L, n)) return false;
    kinds->push_back(LS_CheckID(L, n));
    return true;
}

// The matches into the result table at `n`, newest first, once it has been emptied; then the count.
int LS_Memory_PushCount(lua_State* L, int n, int32_t count, const LS_MemoryList& found) {
    // Lua tables count from 1 while the list is read from its back: with three matches, index 1
    // receives found[2]. When no table was wanted the list is empty, so the loop never touches
    // argument `n`.
    for (size_t k = 0; k < found.size(); ++k) {
        lua_pushnumber(L, static_cast<double>(k + 1));
        lua_pushlightuserdata(L, found[found.size() - 1 - k]);
        // Not a table: Lua's own indexing error.
        lua_settable(L, n);
    }
    // The count comes separately because the list stays empty when the script asked for the number
    // alone.
    lua_pushnumber(L, count);
    return 1;
}

// The shape of the three questions with a result table: owner and kinds first, the table at `table`.
template <typename Ask>
int LS_Memory_Query(lua_State* L, int table, Ask ask) {
    const cID owner_id = LS_CheckID(L, 1);
    std::vector<cID> kinds;
    if (!LS_Memory_Kinds(L, 2, false, &kinds)) return LS_Memory_SlipZero(L, __LINE__);
    // A missing or nil table means only the count is wanted, and the query is then given a null
    // list.
    const bool wants_table = !lua_isnoneornil(L, table);
    // Clearing happens before the owner is looked up, so an unknown owner leaves an empty table
    // rather than matches from an earlier call. A bad kind argument has already returned by then
    // and leaves the table as it was.
    if (wants_table) cLuaVM::ClearTable(L, table);
    const cESYS_MemorySystem* system = LS_Memory_SystemOf(LS_Memory_Owner(owner_id));
    LS_MemoryList found;
    const int32_t count = system != nullptr ? ask(*system, kinds, wants_table ? &found : nullptr) : 0;
    return LS_Memory_PushCount(L, table, count, found);
}

int LS_Memory_Register(lua_State* L) {
    const char* name = luaL_checklstring(L, 1, nullptr);
    const char* word = luaL_checklstring(L, 2, nullptr);
    // The word is copied because a string owned by Lua must not be modified.
    std::string upper(word);
    // Upper-casing makes "zu32" and "ZU32" equal. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int32_t value_type = 0;
    if (upper == "Z32") value_type = ESYS_MEMVALUE_Z32;
    else if (upper == "ZU32") value_type = ESYS_MEMVALUE_ZU32;
    else if (upper == "ZFLOAT") value_type = ESYS_MEMVALUE_FLOAT;
    else if (upper == "ZSTRING") value_type = kLS_MemoryText;
    else return LS_Memory_SlipZero(L, __LINE__);
    const int top = lua_gettop(L);
    // The argument count decides, so an explicit nil in third place is still passed to
    // LS_CheckInteger and does not select the default.
    const int32_t days = top >= 3 ? LS_CheckInteger(L, 3) : kLS_MemoryDefaultDays;
    // Only a boolean says single; any other fourth argument is ignored.
    const bool single = top >= 4 && lua_isboolean(L, 4) && lua_toboolean(L, 4) != 0;
    // A negative count reads as a huge one, which the registry refuses with the others it does not take.
    const cESYS_MemoryReg* kind =
        ESYS_MemoryRegistry().Register(name, value_type, static_cast<uint32_t>(days), single ? 1 : 0);
    // A refused registration is recorded as an error and answers 0, which LS_Memory_BothHalves
    // rejects if the script later passes it on as a kind.
    if (kind == nullptr) {
        BPC_Error().SetError(BPC_ERR_LUA_MEMORY, kLS_MemorySource, __LINE__);
        lua_pushnumber(L, 0);
        return 1;
    }
    lua_pushnumber(L, kind->id.GetValue());
    return 1;
}

// Gives the memory behind the handle in the first argument. On null the readers below return no
// result, which a script sees as nil.
const cESYS_MemoryBase* LS_Memory_Handle(lua_State* L) {
    return static_cast<const cESYS_MemoryBase*>(LS_ToHandle(L, 1, BPC_HANDLE_MEMORY));
}

int LS_Memory_ValueAsNumber(lua_State* L) {
    const cESYS_MemoryBase* memory = LS_Memory_Handle(L);
    if (memory == nullptr) return 0;
    lua_pushnumber(L, static_cast<double>(memory->GetValue_Float()));
    return 1;
}

// No memory holds a text: nil.
int LS_Memory_ValueAsString(lua_State* L) {
    const cESYS_MemoryBase* memory = LS_Memory_Handle(L);
    if (memory == nullptr) return 0;
    const char* text = memory->GetValue_String();
    if (text != nullptr) lua_pushstring(L, text);
    else lua_pushnil(L);
    return 1;
}

int LS_Memory_Date(lua_State* L) {
    const cESYS_MemoryBase* memory = LS_Memory_Handle(L);
    if (memory == nullptr) return 0;
    lua_pushnumber(L, memory->timestamp);
    return 1;
}

const cESYS_MemoryReg* LS_Memory_KindOf(const cESYS_MemoryBase& memory) {
    // A type lacking either half is not looked up. Callers turn null into their own fallback: a
    // single space for the name, 0 for the type ID.
    return LS_Memory_BothHalves(memory.type) ? ESYS_MemoryRegistry().Find(memory.type) : nullptr;
}

int LS_Memory_Name(lua_State* L) {
    const cESYS_MemoryBase* memory = LS_Memory_Handle(L);
    if (memory == nullptr) return 0;
    const cESYS_MemoryReg* kind = LS_Memory_KindOf(*memory);
    lua_pushstring(L, kind != nullptr ? kind->name.c_str() : " ");
    return 1;
}

int LS_Memory_TypeID(lua_State* L) {
    const cESYS_MemoryBase* memory = LS_Memory_Handle(L);
    if (memory == nullptr) return 0;
    const cESYS_MemoryReg* kind = LS_Memory_KindOf(*memory);
    // The ID comes from the registry entry and not from the memory itself, so a kind that is not
    // registered reads as 0.
    lua_pushnumber(L, kind != nullptr ? kind->id.GetValue() : 0);
    return 1;
}

// A number a memory can hold: finite and within a float's range.
bool LS_Memory_Float(double value, float* out) {
    // The range is checked before the cast, since converting a double beyond float's range is
    // undefined: 1e39 is refused because the largest float is about 3.4e38. NaN and infinity fail
    // the first test.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    *out = static_cast<float>(value);
    return true;
}

int LS_Memory_Add(lua_State* L) {
    const cID owner_id = LS_CheckID(L, 1);
    const cID kind = LS_CheckID(L, 2);
    // The value is mandatory, and this check turns a missing one into a recorded slip instead of a
    // Lua argument error.
    if (!lua_isnumber(L, 3)) return LS_Memory_Slip(L, __LINE__);
    float value = 0.0f;
    float modifier = 0.0f;
    // Morale is the sum of the modifiers: one that is not a number would spoil it for good.
    if (!LS_Memory_Float(luaL_checknumber(L, 3), &value)) return LS_Memory_Slip(L, __LINE__);
    // The modifier is optional: if the fourth argument is absent or not numeric it stays 0, while
    // a number that does not fit a float rejects the whole call.
    if (lua_isnumber(L, 4) && !LS_Memory_Float(lua_tonumber(L, 4), &modifier)) return LS_Memory_Slip(L, __LINE__);
    // The numbers are checked first, so bad ones are reported even for an unknown owner; an
    // unknown owner by itself is ignored silently.
    cESYS_Base* owner = LS_Memory_Owner(owner_id);
    if (owner != nullptr) owner->Memory_AddFloat(kind, value, modifier);
    return 0;
}

int LS_Memory_RemoveAll(lua_State* L) {
    cESYS_Base* owner = LS_Memory_Owner(LS_CheckID(L, 1));
    const cID kind = LS_CheckID(L, 2);
    if (owner == nullptr || !LS_Memory_BothHalves(kind) || owner->memory_system == nullptr) return 0;
    owner->memory_system->RemoveAllOfIndex(kind);
    // Morale is derived from the memories, so it must be updated after the removal; done earlier,
    // it would still include the removed ones.
    owner->Memory_UpdateMorale();
    return 0;
}

int LS_Memory_QueryTotal(lua_State* L) {
    return LS_Memory_Query(L, 3, [](const cESYS_MemorySystem& system, const std::vector<cID>& kinds, LS_MemoryList* out) {
        return system.QueryTotal(kinds, out);
    });
}

int LS_Memory_QueryTotalWithinDays(lua_State* L) {
    // The extra argument is read here because LS_Memory_Query only knows the owner, the kinds and
    // the table, which moves to fourth place.
    const int32_t days = LS_CheckInteger(L, 3);
    return LS_Memory_Query(L, 4, [days](const cESYS_MemorySystem& system, const std::vector<cID>& kinds, LS_MemoryList* out) {
        return system.QueryTotalWithinDays(kinds, days, out);
    });
}

// Both bounds are read before LS_Memory_Query looks at the owner and kinds, and they push the
// result table to fifth place.
int LS_Memory_QueryTotalWithinRange(lua_State* L) {
    // Game minutes are unsigned words: read as a typed ID's 32 bits are.
    const KT_GameTime from = LS_CheckID(L, 3).GetValue();
    const KT_GameTime to = LS_CheckID(L, 4).GetValue();
    return LS_Memory_Query(L, 5, [from, to](const cESYS_MemorySystem& system, const std::vector<cID>& kinds, LS_MemoryList* out) {
        return system.QueryTotalWithinRange(kinds, from, to, out);
    });
}

// This question has no result table, so it repeats the owner and kind steps itself and pushes only
// a count.
int LS_Memory_QueryTotalWithValue(lua_State* L) {
    const cID owner_id = LS_CheckID(L, 1);
    std::vector<cID> kinds;
    if (!LS_Memory_Kinds(L, 2, false, &kinds)) return LS_Memory_SlipZero(L, __LINE__);
    // Leaving the value out asks for 0, so f(owner, kind) gives the same answer as f(owner, kind,
    // 0).
    const int32_t value = lua_gettop(L) >= 3 ? LS_CheckInteger(L, 3) : 0;
    const cESYS_MemorySystem* system = LS_Memory_SystemOf(LS_Memory_Owner(owner_id));
    lua_pushnumber(L, system != nullptr ? system->QueryTotalWithValue(kinds, value) : 0);
    return 1;
}

int LS_Memory_LastToOccur(lua_State* L) {
    const cID owner_id = LS_CheckID(L, 1);
    std::vector<cID> kinds;
    // Kinds must come as a table here; a single number, which the other questions accept, is a
    // slip and answers 0.
    if (!LS_Memory_Kinds(L, 2, true, &kinds)) return LS_Memory_SlipZero(L, __LINE__);
    const cESYS_MemorySystem* system = LS_Memory_SystemOf(LS_Memory_Owner(owner_id));
    const cESYS_MemoryBase* last = system != nullptr ? system->LastToOccur(kinds) : nullptr;
    // The script receives the kind's ID rather than a handle to the memory, and 0 when nothing
    // matched.
    lua_pushnumber(L, last != nullptr ? last->type.GetValue() : 0);
    return 1;
}

int LS_Memory_MoraleMostPrevalent(lua_State* L) {
    const cESYS_Base* owner = LS_Memory_Owner(LS_CheckID(L, 1));
    // An unknown owner gives no result at all, while a known owner without a memory system gives
    // 0.
    if (owner == nullptr) return 0;
    const cESYS_MemorySystem* system = owner->memory_system;
    lua_pushnumber(L, system != nullptr ? system->MoraleMostPrevalent().GetValue() : 0);
    return 1;
}

int LS_Memory_MoraleTallySpecific(lua_State* L) {
    const cESYS_Base* owner = LS_Memory_Owner(LS_CheckID(L, 1));
    const cID kind = LS_CheckID(L, 2);
    // The kind is checked as well: an ID lacking a type or an item index gives no result rather
    // than a tally of 0.
    if (owner == nullptr || !LS_Memory_BothHalves(kind)) return 0;
    const cESYS_MemorySystem* system = owner->memory_system;
    lua_pushnumber(L, system != nullptr ? static_cast<double>(system->TallyType(kind)) : 0.0);
    return 1;
}

int LS_Memory_SetConsidered(lua_State* L) {
    const int top = lua_gettop(L);
    if (top < 1) {
        LS_Warning("LS_cKT_MemorySetConsidered --> Missing Owner ID");
        return 0;
    }
    // Arguments are checked one at a time, so an unknown owner ends the call silently even if the
    // later arguments are missing too.
    cESYS_Base* owner = LS_Memory_Owner(LS_CheckID(L, 1));
    if (owner == nullptr || owner->memory_system == nullptr) return 0;
    if (top < 2) {
        LS_Warning("LS_cKT_MemorySetConsidered --> Missing Memory Type ID");
        return 0;
    }
    const cID kind = LS_CheckID(L, 2);
    if (!LS_Memory_BothHalves(kind)) return 0;
    if (top < 3) {
        LS_Warning("LS_cKT_MemorySetConsidered --> Missing Considered State --> true or false");
        return 0;
    }
    // A real boolean is required because Lua treats every value but nil and false as true, so a
    // script passing 0 would otherwise set the state to true.
    if (!lua_isboolean(L, 3)) {
        LS_Warning("LS_cKT_MemorySetConsidered --> State IS NOT BOOLEAN --> true or false");
        return 0;
    }
    // The state is set by kind, not for one memory chosen by handle.
    owner->memory_system->SetConsidered(kind, lua_toboolean(L, 3) != 0);
    return 0;
}

}  // namespace

// Scripts must use the names exactly as spelled here: cKT_MemorySetConsidered lacks the underscore
// after Memory that the other entries have.
LS_FunctionList LS_Functions_Core_Memory() {
    static const LS_Function functions[] = {
        {"cKT_Memory_Register", LS_Memory_Register},
        {"cKT_Memory_ValueAsNumber", LS_Memory_ValueAsNumber},
        {"cKT_Memory_ValueAsString", LS_Memory_ValueAsString},
        {"cKT_Memory_Date", LS_Memory_Date},
        {"cKT_Memory_Name", LS_Memory_Name},
        {"cKT_Memory_TypeID", LS_Memory_TypeID},
        {"cKT_Memory_Add", LS_Memory_Add},
        {"cKT_Memory_RemoveAll", LS_Memory_RemoveAll},
        {"cKT_Memory_QueryTotal", LS_Memory_QueryTotal},
        {"cKT_Memory_QueryTotalWithinDays", LS_Memory_QueryTotalWithinDays},
        {"cKT_Memory_QueryTotalWithinRange", LS_Memory_QueryTotalWithinRange},
        {"cKT_Memory_LastToOccur", LS_Memory_LastToOccur},
        {"cKT_Memory_MoraleMostPrevalent", LS_Memory_MoraleMostPrevalent},
        {"cKT_Memory_MoraleTallySpecific", LS_Memory_MoraleTallySpecific},
        {"cKT_MemorySetConsidered", LS_Memory_SetConsidered},
        {"cKT_Memory_QueryTotalWithValue", LS_Memory_QueryTotalWithValue},
    };
    return functions;
}
