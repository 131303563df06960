/** @file cLS_Core_Message.cpp Inbox messages as the scripts make and hold them: created with typed parameters, the
 * selected one, deleted, and the IDs they carry. */
#include <cstdint>
#include <cstring>
#include <string>

#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Handles.h"
#include "LS_Report.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "kt_core.h"
#include "lauxlib.h"

namespace {

constexpr const char* kLS_MessageSource = "cLS_Core_Message";
constexpr int32_t kLS_MessageMaxParams = 10;

cKT_InformerSystem* LS_Message_Inbox() { return KT_Game_Core != nullptr ? &KT_Game_Core->informer : nullptr; }

// Argument `n` when it is a message of the inbox that still exists.
cKT_IMBase* LS_Message_Handle(lua_State* L, int n) { return static_cast<cKT_IMBase*>(LS_ToHandle(L, n, BPC_HANDLE_MESSAGE)); }

// A warning and the script's slip; the binding then creates nothing.
int LS_Message_Refuse(lua_State* L, const char* warning, int32_t line) {
    LS_Warning(warning);
    LS_Report_Script_Slip(L, kLS_MessageSource, line);
    return 0;
}

// who, type, then a format of one letter per parameter ("i" and "q" integers, "n" numbers truncated) and the
// parameters; the type's handler may refuse, which gives a null handle.
int LS_Message_Add(lua_State* L) {
    const int count = lua_gettop(L);
    if (count == 0) {
        LS_Report_Script_Slip(L, kLS_MessageSource, __LINE__);
        return 0;
    }
    const cID who = LS_CheckID(L, 1);
    if (count == 1) return LS_Message_Refuse(L, "Problem Adding a message --> Missing Enum", __LINE__);
    const int32_t type = LS_CheckInteger(L, 2);
    if (type <= 0 || type >= cKT_InformerSystem::TYPE_COUNT)
        return LS_Message_Refuse(L, "Problem Adding a message --> Bad Enum", __LINE__);
    const char* format = "";
    size_t letters = 0;
    if (count >= 3) {
        if (!lua_isstring(L, 3))
            return LS_Message_Refuse(L, "Problem Adding a message --> Third Param is not the Format String --> See OneNote",
                                     __LINE__);
        format = lua_tolstring(L, 3, &letters);
    }
    const size_t params = count >= 3 ? static_cast<size_t>(count - 3) : 0;
    if (letters != params)
        return LS_Message_Refuse(L,
                                 params > letters ? "Problem Adding a message --> You have defined too many dynamic params "
                                                    "according to the format string --> See OneNote"
                                                  : "Problem Adding a message --> You have defined less dynamic params than "
                                                    "defined in the format string --> See OneNote",
                                 __LINE__);
    if (params > kLS_MessageMaxParams)
        return LS_Message_Refuse(L, "Problem Adding a message --> Too many parameters --> See OneNote", __LINE__);
    cID args[kLS_MessageMaxParams];
    for (size_t k = 0; k < params; ++k) {
        const int n = static_cast<int>(k) + 4;
        const char letter = format[k];
        if (letter == 'i' || letter == 'q') {
            args[k] = cID::FromValue(static_cast<uint32_t>(LS_CheckInteger(L, n)));
        } else if (letter == 'n') {
            args[k] = cID::FromValue(static_cast<uint32_t>(LS_CheckTruncated(L, n)));
        } else {
            const std::string warning =
                std::string("Problem Adding Message --> Unknown Format Specifier --> [") + letter + "] --> See OneNote";
            return LS_Message_Refuse(L, warning.c_str(), __LINE__);
        }
    }
    // Without a running game the script still gets its handle back: a null one.
    cKT_InformerSystem* inbox = LS_Message_Inbox();
    lua_pushlightuserdata(L, inbox != nullptr ? inbox->Add_Message(who, type, args, static_cast<int32_t>(params)) : nullptr);
    return 1;
}

// The selected message, or a null handle (never nil) when none is selected.
int LS_Message_GetCurrent(lua_State* L) {
    cKT_InformerSystem* inbox = LS_Message_Inbox();
    const int32_t line = inbox != nullptr ? inbox->current_message : -1;
    lua_pushlightuserdata(L, line > 0 ? inbox->Get_Message(line) : nullptr);
    return 1;
}

// The message leaves the inbox and is freed; its handle names nothing from then on.
int LS_Message_Delete(lua_State* L) {
    if (lua_gettop(L) == 0) {
        LS_Warning("LS_cKT_Message_Delete --> Missing Pointer to message as input");
        return 0;
    }
    cKT_IMBase* message = LS_Message_Handle(L, 1);
    cKT_InformerSystem* inbox = LS_Message_Inbox();
    if (message == nullptr || inbox == nullptr) return 0;
    inbox->Remove_Message(message);
    lua_pushvalue(L, lua_gettop(L));
    return 1;
}

int LS_Message_WhoID(lua_State* L) {
    const cKT_IMBase* message = LS_Message_Handle(L, 1);
    lua_pushnumber(L, message != nullptr ? message->Source_ID.GetValue() : 0u);
    return 1;
}

int LS_Message_ExtraID(lua_State* L) {
    const cKT_IMBase* message = LS_Message_Handle(L, 1);
    lua_pushnumber(L, message != nullptr ? message->Extra_ID : 0u);
    return 1;
}

int LS_Message_SetExtraID(lua_State* L) {
    cKT_IMBase* message = LS_Message_Handle(L, 1);
    if (message == nullptr) {
        lua_pushnumber(L, 0);
        return 1;
    }
    message->Extra_ID = LS_CheckID(L, 2).GetValue();
    lua_pushvalue(L, lua_gettop(L));
    return 1;
}

}  // namespace

LS_FunctionList LS_Functions_Core_Message() {
    static const LS_Function functions[] = {
        {"cKT_Message_Add", LS_Message_Add},
        {"cKT_Message_GetCurrent", LS_Message_GetCurrent},
        {"cKT_Message_Delete", LS_Message_Delete},
        {"cKT_Message_WhoID", LS_Message_WhoID},
        {"cKT_Message_ExtraID", LS_Message_ExtraID},
        {"cKT_Message_SetExtraID", LS_Message_SetExtraID},
    };
    return functions;
}
