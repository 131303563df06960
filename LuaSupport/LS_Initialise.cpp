/** @file LS_Initialise.cpp The registration order of the bindings and tables, its checks, and the start of main.lua. */
#include "LS_Initialise.h"

#include <iterator>

#include "LS_Binding.h"
#include "LS_Constants.h"
#include "LS_Groups.h"
#include "LUA_Guarded.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_ThreadLock.h"
#include "cLS_Filter.h"
#include "cLuaVM.h"

namespace {
// Null means no hook; LS_InitFatal is the one place that calls it.
LS_CheckHook g_ls_check_hook = nullptr;

// "Check": a fatal error is current, and the caller returns its code at once.
bool LS_InitFatal() {
    // The hook runs before the error state is read, so an error it raises is seen by this same
    // check.
    if (g_ls_check_hook != nullptr) g_ls_check_hook();
    return BPC_ISFATAL();
}

// Registrars report through this shared error state, which is why their callers can drop the
// return values and ask again here.
int32_t LS_InitCurrent() { return BPC_Error().GetCurrent(); }

// A registrar of functions: tests first, then installs the group's functions in order.
int32_t LS_InitGroup(lua_State* L, LS_Group group) {
    // With a fatal error current, none of the group's names is installed; there is no check
    // between the functions of one group.
    if (LS_InitFatal()) return LS_InitCurrent();
    LS_Install_Functions(L, LS_Group_Functions(group));
    return LS_InitCurrent();
}

using LS_Registrar = int32_t (*)(lua_State*);

// Runs registrars in order with a check after each but the last.
int32_t LS_InitChain(lua_State* L, std::span<const LS_Registrar> registrars) {
    for (size_t k = 0; k < registrars.size(); ++k) {
        registrars[k](L);
        // The last registrar gets no check because the callers make it: LS_Register_Core right
        // after the core classes, and the step loop in LS_Initialise after the UI groups. Checking
        // here as well would call the hook one extra time.
        if (k + 1 < registrars.size() && LS_InitFatal()) break;
    }
    return LS_InitCurrent();
}

// LS_Register_Core_Time makes no check of its own and relies on the one the chain makes after
// LS_Register_Game_Constants, so it must not be moved to the front. Reordering function groups
// also changes the permanents list.
constexpr LS_Registrar kLS_CoreClasses[] = {
    LS_Register_Game_Constants, LS_Register_Core_Time,    LS_Register_Core_Country,     LS_Register_Core_Memory,
    LS_Register_Core_Mission,   LS_Register_Core_Score,   LS_Register_Core_Message,     LS_Register_Core_Competition,
    LS_Register_Core_Club,      LS_Register_Core_Person,  LS_Register_Core_Player,      LS_Register_Core_Physio,
    LS_Register_Core_Scout,     LS_Register_Core_Coach,   LS_Register_Core_User,        LS_Register_Core_Fix,
    LS_Register_Core_Manager,   LS_Register_Core_Unity,   LS_Register_Core_Tactic,      LS_Register_Core_Facility,
};

constexpr LS_Registrar kLS_UIGroups[] = {
    LS_Register_UI_Base, LS_Register_UI_Text, LS_Register_UI_Texture, LS_Register_ZE_Node, LS_Register_UI_Flow,
};

// The top-level steps of the start-up, each followed by a check.
constexpr LS_Registrar kLS_Steps[] = {
    LS_Register_Globals, LS_Register_System, LS_Register_Core, LS_Register_EventSystem, LS_Register_Filter,
    LS_Initialise_UI,
};
}  // namespace

// The array is created zeroed on first use and shared by all callers through the reference.
std::array<int32_t, LS_UI_CONTEXT_SIZE>& LS_UI_Context() {
    static std::array<int32_t, LS_UI_CONTEXT_SIZE> context{};
    return context;
}

void LS_Set_Check_Hook(LS_CheckHook hook) { g_ls_check_hook = hook; }

int32_t LS_Register_ID(lua_State* L) {
    // The type table goes in before the check, so it is installed even when a fatal error is
    // already current; the functions are not.
    LS_Register_ID_Types(L);
    return LS_InitGroup(L, LS_GROUP_ID);
}

int32_t LS_Register_Maths(lua_State* L) {
    LS_Register_Maths_Table(L);
    // The type table and the twelve ID functions once more: their names stand in the permanents list twice.
    LS_Register_ID(L);
    // The result of LS_Register_ID is not looked at above; a fatal error it left is caught by the
    // check inside this call.
    return LS_InitGroup(L, LS_GROUP_MATHS);
}

int32_t LS_Register_Localisation(lua_State* L) {
    // Here the check comes before the table too, so after a fatal error neither LSTRING nor the
    // functions are installed.
    if (LS_InitFatal()) return LS_InitCurrent();
    LS_Register_LString_Table(L);
    LS_Install_Functions(L, LS_Group_Functions(LS_GROUP_LOCALISATION));
    return LS_InitCurrent();
}

int32_t LS_Register_Utilities(lua_State* L) {
    constexpr LS_Registrar steps[] = {LS_Register_ID, LS_Register_Maths, LS_Register_Localisation};
    // Each step's code is ignored and the error state checked instead, so a fatal error skips the
    // remaining steps and the filter table.
    for (const LS_Registrar step : steps) {
        step(L);
        if (LS_InitFatal()) return LS_InitCurrent();
    }
    // No check follows this table here; LS_Register_Globals makes it on return.
    return LS_Register_Filter_Table(L);
}

int32_t LS_Register_Globals(lua_State* L) {
    LS_Register_Time_Constants(L);
    LS_Register_Utilities(L);
    if (LS_InitFatal()) return LS_InitCurrent();
    // This must run after LS_Register_Utilities: the localisation step in there sets LSTRING to an
    // empty table, which would otherwise wipe out the filled one.
    LS_Register_Constants(L);
    if (LS_InitFatal()) return LS_InitCurrent();
    LS_Install_Functions(L, LS_Group_Functions(LS_GROUP_GLOBALS));
    return LS_InitCurrent();
}

int32_t LS_Register_System(lua_State* L) { return LS_InitGroup(L, LS_GROUP_SYSTEM); }

int32_t LS_Register_Core_Time(lua_State* L) {
    LS_Install_Functions(L, LS_Group_Functions(LS_GROUP_CORE_TIME));
    return LS_InitCurrent();
}

int32_t LS_Register_Core_Country(lua_State* L) {
    // The enum table is installed without a check; the one in LS_InitGroup guards only the
    // functions.
    LS_Register_Country_Enum(L);
    return LS_InitGroup(L, LS_GROUP_CORE_COUNTRY);
}

int32_t LS_Register_Core_Memory(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_MEMORY); }
int32_t LS_Register_Core_Mission(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_MISSION); }
int32_t LS_Register_Core_Score(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_SCORE); }
int32_t LS_Register_Core_Message(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_MESSAGE); }
int32_t LS_Register_Core_Competition(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_COMPETITION); }
int32_t LS_Register_Core_Club(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_CLUB); }
int32_t LS_Register_Core_Person(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_PERSON); }
int32_t LS_Register_Core_Player(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_PLAYER); }
int32_t LS_Register_Core_Physio(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_PHYSIO); }
int32_t LS_Register_Core_Scout(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_SCOUT); }
int32_t LS_Register_Core_Coach(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_COACH); }
int32_t LS_Register_Core_User(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_USER); }
int32_t LS_Register_Core_Fix(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_FIX); }
int32_t LS_Register_Core_Manager(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_MANAGER); }
int32_t LS_Register_Core_Unity(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_UNITY); }
int32_t LS_Register_Core_Tactic(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_TACTIC); }
int32_t LS_Register_Core_Facility(lua_State* L) { return LS_InitGroup(L, LS_GROUP_CORE_FACILITY); }

int32_t LS_Register_Core_Classes(lua_State* L) { return LS_InitChain(L, kLS_CoreClasses); }

int32_t LS_Register_Core(lua_State* L) {
    LS_Register_Core_Classes(L);
    // This is the check that LS_InitChain leaves out after its last registrar.
    if (LS_InitFatal()) return LS_InitCurrent();
    LS_Install_Functions(L, LS_Group_Functions(LS_GROUP_CORE));
    return LS_InitCurrent();
}

int32_t LS_Register_EventSystem(lua_State* L) { return LS_InitGroup(L, LS_GROUP_EVENTSYSTEM); }
int32_t LS_Register_Filter(lua_State* L) {
    // The references are dropped before the check, so this happens even if the group is then
    // skipped.
    LS_Filter_Forget_References();
    return LS_InitGroup(L, LS_GROUP_FILTER);
}

int32_t LS_Register_UI_Base(lua_State* L) {
    // Clearing comes ahead of the check, so the slots are zero even when the functions are not
    // installed.
    LS_UI_Context().fill(0);
    return LS_InitGroup(L, LS_GROUP_UI_BASE);
}

int32_t LS_Register_UI_Text(lua_State* L) { return LS_InitGroup(L, LS_GROUP_UI_TEXT); }
int32_t LS_Register_UI_Texture(lua_State* L) { return LS_InitGroup(L, LS_GROUP_UI_TEXTURE); }
int32_t LS_Register_ZE_Node(lua_State* L) { return LS_InitGroup(L, LS_GROUP_ZE_NODE); }
int32_t LS_Register_UI_Flow(lua_State* L) { return LS_InitGroup(L, LS_GROUP_UI_FLOW); }

int32_t LS_Register_UI(lua_State* L) { return LS_InitChain(L, kLS_UIGroups); }

int32_t LS_Initialise_UI(lua_State* L) {
    LS_Register_UI_Constants(L);
    // A fatal error from the constants stops the start-up before the UI context is cleared.
    if (LS_InitFatal()) return LS_InitCurrent();
    return LS_Register_UI(L);
}

int32_t LS_Run_Main_Script() {
    const char* folder = BPC_Paths().GetPath("<LUA>", "[LUA]");
    // A null folder becomes an empty one, which leaves the plain relative path "main.lua".
    cBPC_String path(folder != nullptr ? folder : "");
    path.Append("main.lua");
    // Backslashes are turned first so that the next line also sees mixed pairs: a folder ending in
    // "\/" becomes "//" and then a single "/".
    path.ReplaceAll("\\", "/");
    path.ReplaceAll("//", "/");
    // Any failure shows up through the current error code returned below.
    LUA_VM().RunFile(path.c_str());
    return LS_InitCurrent();
}

int32_t LS_Initialise() {
    lua_State* L = LUA_MainState();
    // Without an open main state nothing is registered and main.lua is not run.
    if (L == nullptr || !LUA_VM().IsOpen()) return BPC_SETERROR(BPC_ERR_NOT_INITIALISED);
    {
        // The lock covers registration only. The inner block ends before main.lua starts, so the
        // script does not run under this lock.
        cBPC_ScopedLock lock;
        // The height is remembered so that whatever a stopped or interrupted step left on the
        // stack can be dropped afterwards.
        const int top = lua_gettop(L);
        bool stopped = false;
        // An allocation failure outside a protected call panics: the panic is recorded and the start-up ends.
        const bool ran = LUA_Guarded(L, top, [&] {
            for (const LS_Registrar step : kLS_Steps) {
                step(L);
                if (LS_InitFatal()) {
                    // The return below leaves only the lambda, so this flag is what tells the
                    // outer function not to run main.lua.
                    stopped = true;
                    return;
                }
            }
        });
        lua_settop(L, top);
        // `ran` is false after a caught panic and `stopped` is true after a failed check; either
        // way the recorded error is the answer.
        if (!ran || stopped) return LS_InitCurrent();
    }
    return LS_Run_Main_Script();
}
