/** @file kt_core.cpp The game core: construction, reset, requests, name tables and the after-load patch of Lua processes. */
#include "kt_core.h"

#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cLuaProcess.h"
#include "cSS_System.h"
#include "kt_strings.h"

// Builds, resets and tears down the game core, queues its requests, loads the name tables and
// hands restored Lua processes back. The constructor publishes the core in this pointer and the
// destructor withdraws it; the free functions and the static patch entry reach the core through it
// and cope with null. Work that belongs to other systems goes through the steps table by way of
// Run. Loads and the deferred job share one request slot, which is filled only while the core is
// idle.
cKT_Core* KT_Game_Core = nullptr;

bool KT_Is_New_Day() { return KT_Game_Core != nullptr && (KT_Game_Core->clock.flags & KT_CLOCK_NEW_DAY) != 0; }

cKT_User* KT_Current_User() { return KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr; }

cKT_Core::cKT_Core() : cKT_Core(KT_Core_Default_Steps()) {}

// The steps are copied and the global pointers set before Reset, because Reset already runs steps
// and these may look for the running core. A second core simply takes over the global pointer.
cKT_Core::cKT_Core(const cKT_Core_Steps& with_steps) : steps(with_steps) {
    KT_Game_Core = this;
    KT_PnP_Comp_Sys = &pnp_comp_sys;
    KT_Version.version = 1.0f;
    KT_Version.loaded_version = 1.0f;
    Reset();
    if (event_system == nullptr) Event_GetSystem();
}

cKT_Core::~cKT_Core() {
    delete strings;
    if (KT_CoreStrings == strings) KT_CoreStrings = nullptr;
    strings = nullptr;
    if (ham != nullptr) Run(&cKT_Core_Steps::ham_destroy);
    Run(&cKT_Core_Steps::name_generator_reset);
    physios.Clear();
    coaches.Clear();
    scouts.Clear();
    ESYS_Reset();
    // Cleared only if it still points here, so destroying an older core does not withdraw a newer
    // one.
    if (KT_Game_Core == this) KT_Game_Core = nullptr;
    if (KT_Option_Floats == options.floats) KT_Option_Floats = nullptr;
}

void cKT_Core::Get_ID(cID* out) const {
    if (out != nullptr) *out = cID(KTCORE_TYPEID_Core, 1);
}

// Looks the step up in this core's table at each call, so a replaced step takes effect the next
// time it runs.
int32_t cKT_Core::Run(KT_Core_Step cKT_Core_Steps::*step) {
    const KT_Core_Step function = steps.*step;
    if (function == nullptr) return BPC_ERR_OK;
    return function(this);
}

// Also runs from the constructor, where ham and strings are still null and the code that frees
// them does nothing.
void cKT_Core::Reset() {
    ESYS_Reset();

    // The file pointer is only dropped, not closed: a load still queued is forgotten together with
    // its request below.
    io_file = nullptr;
    done_marker = nullptr;
    seed = 0;
    tv_contract = nullptr;
    data_folder.Clear();
    std::memset(io_name, 0, sizeof io_name);
    io_data = nullptr;
    io_limit = 0;
    initialised = 0;
    in_conversation = 0;
    hook_enable = 0;
    busy = KT_CORE_IDLE;
    request = KT_REQUEST_NONE;
    before_day_hook = nullptr;
    after_day_hook = nullptr;
    flagged_hook = nullptr;
    refresh_hook = nullptr;

    characteristics.Clear();
    skills.Clear();
    Run(&cKT_Core_Steps::communicator_clear);

    options.Reset();

    countries.Clear();
    cities.Clear();
    stadiums.Clear();
    users.Clear();
    clubs.Clear();
    players.Clear();
    managers.Clear();
    coaches.Clear();
    physios.Clear();
    busmen.Clear();

    clock.now = 0;
    clock.previous = 0;

    comp_system.Clear();
    pnp_comp_sys.Clear();

    Run(&cKT_Core_Steps::contracts_reset);
    Run(&cKT_Core_Steps::transfers_reset);

    Run(&cKT_Core_Steps::loans_reset);
    tactics.Clear();
    Run(&cKT_Core_Steps::emotions_reset);
    Run(&cKT_Core_Steps::name_generator_reset);
    Run(&cKT_Core_Steps::match_engine_reset);
    informer.Clear();

    if (ham != nullptr) Run(&cKT_Core_Steps::ham_destroy);
    // Set to null whatever the step did, even when there is no such step, so a later reset or the
    // destructor does not destroy it twice.
    ham = nullptr;
    // The shared pointer is withdrawn before the delete, and only if it is this core's, so it is
    // not left pointing at freed strings.
    if (KT_CoreStrings == strings) KT_CoreStrings = nullptr;
    delete strings;
    strings = nullptr;

    ham_counter = 0;
    players.library_count = cKT_Players::LIBRARY_RESET_COUNT;
    Run(&cKT_Core_Steps::counters_reset);
    Game_Random_Seed = DEFAULT_SEED;
}

int32_t cKT_Core::Request_Load(const char* name, cBPC_File* file, uint8_t* data, uint8_t*) {
    // A pending request is never replaced: its caller still waits for it.
    if (busy != KT_CORE_IDLE || request != KT_REQUEST_NONE || file == nullptr) return 0;
    const char* shown = name != nullptr ? name : "";
    // A name may have at most 255 characters, as the last of the 256 bytes must stay zero. All
    // refusals come before the first write, so a refused call changes nothing.
    if (std::strlen(shown) >= sizeof io_name) return 0;
    // Only the pointers are kept, so the file and the data buffer must stay valid until the
    // request is served. The name is copied.
    io_data = data;
    std::memset(io_name, 0, sizeof io_name);
    // Copies no terminator; the zero fill above supplies it.
    std::memcpy(io_name, shown, std::strlen(shown));
    io_limit = LOAD_LIMIT;
    io_file = file;
    request = KT_REQUEST_LOAD;
    SS_System().ResetLastResult();
    return 1;
}

int32_t cKT_Core::Request_Deferred_Job() {
    // A queued load blocks the job just as a queued job blocks a load.
    if (busy != KT_CORE_IDLE || request != KT_REQUEST_NONE) return 0;
    request = KT_REQUEST_DEFERRED_JOB;
    return 1;
}

int32_t cKT_Core::Load_MSA_Tables() {
    constexpr int32_t kRussian = 6;
    const char* folder = BPC_Paths().GetPath("<DATA>", "[DATA]");
    struct Table {
        const char* file;
        int32_t (*load)(const char* path);
    };
    // The record tests go on just before the next table loads, as the tables are read in this order.
    static const Table TABLES[] = {
        {"countries", [](const char* p) { return BPC_MSA_Countries().Load(p); }},
        {"cities", [](const char* p) { return BPC_MSA_Cities().Load(p); }},
        {"clubs", [](const char* p) { return BPC_MSA_Clubs().Load(p); }},
        {"players", [](const char* p) { return BPC_MSA_Players().Load(p); }},
        {"managers",
         [](const char* p) {
             // The players' test sits in the managers' entry so that it is set after the players
             // are read. Moving an entry in this table also moves the moment its test takes
             // effect.
             BPC_MSA_Players().SetAccept(BPC_MSA_HasBothNames);
             return BPC_MSA_Managers().Load(p);
         }},
        {"stadiums",
         [](const char* p) {
             BPC_MSA_Managers().SetAccept(BPC_MSA_HasBothNames);
             return BPC_MSA_Stadiums().Load(p);
         }},
        {"tactics", [](const char* p) { return BPC_MSA_Tactics().Load(p); }},
        {"competitions", [](const char* p) { return BPC_MSA_Competitions().Load(p); }},
    };
    for (const Table& table : TABLES) {
        cBPC_String path;
        // The folder must end in a separator, as none is added: "data/" gives
        // "data/msa/clubs.msa".
        path.Format("%smsa/%s.msa", folder, table.file);
        // The loader's result is not used; the error state decides. A fatal error ends the loop,
        // leaving the tables already read in place.
        table.load(path.c_str());
        if (BPC_ISFATAL()) break;
    }
    // Cities, clubs, people and stadiums are named in code page 1252; the Russian game draws 1251, where their
    // accented letters would read as Cyrillic ones, so it shows them in plain Latin.
    if (!BPC_ISFATAL() && BPC_System().GetLanguage() == kRussian) {
        // The tables of countries, tactics and competitions are not folded.
        BPC_MSA_Cities().FoldStringsToLatin();
        BPC_MSA_Clubs().FoldStringsToLatin();
        BPC_MSA_Players().FoldStringsToLatin();
        BPC_MSA_Managers().FoldStringsToLatin();
        BPC_MSA_Stadiums().FoldStringsToLatin();
    }
    return BPC_Error().GetCurrent();
}

// The tables are reached through global functions, not through a core, so this works without a
// running one.
void cKT_Core::Unload_MSA_Tables() {
    BPC_MSA_Countries().Clear();
    BPC_MSA_Cities().Clear();
    BPC_MSA_Clubs().Clear();
    BPC_MSA_Players().Clear();
    BPC_MSA_Managers().Clear();
    BPC_MSA_Stadiums().Clear();
    BPC_MSA_Tactics().Clear();
    BPC_MSA_Competitions().Clear();
}

void cKT_Core::Patch_Lua_Process(cLuaProcess* process) {
    if (KT_Game_Core != nullptr) KT_Game_Core->Patch_Process(process);
}

int32_t cKT_Core::Patch_Process(cLuaProcess* process) {
    if (process == nullptr) return BPC_Error().GetCurrent();
    const cID owner_id = process->GetOwner();
    // An owner of the core's type is this core whatever its item index; others are looked up by
    // ID, which may find none.
    cESYS_Base* owner = owner_id.GetTypeIndex() == KTCORE_TYPEID_Core ? this : ESYS_ResolveEntity(owner_id);
    const uint16_t kind = process->GetExtraID().GetTypeIndex();
    // A process without a sub-system word belongs to none of them (type indexes are never 0).
    if (kind != 0 && kind == LUA_TYPEID_SS_Processor) {
        // A process whose owner is not found or has no list is attached to nothing, without a
        // warning.
        if (owner != nullptr && owner->Process_GetList() != nullptr) owner->Process_GetList()->push_back(process);
    } else if (kind != 0 && (kind == LUA_TYPEID_SS_FSM || kind == KTCORE_TYPEID_FSM_State)) {
        // State machines take their own processes back.
    } else if (kind != 0 && kind == LUA_TYPEID_SS_Mission) {
        // Missions are addressed by the item index of the extra ID; the owner plays no part here.
        if (steps.mission_attach_process != nullptr) {
            steps.mission_attach_process(process->GetExtraID().GetItemIndex(), process);
        }
    } else {
        // An unknown kind is only warned about and sets no error, so the load can go on. With no
        // type entry the name stays empty: item 12 prints as "[ --> 12]".
        const cBPC_TypeID_Entry* entry =
            BPC_TypeIDSystem() != nullptr ? BPC_TypeIDSystem()->GetEntry(owner_id.GetTypeIndex()) : nullptr;
        BPC_WarningPrintf("Cannot ID LuaProcess SubSystem when patching --> [%s --> %d]",
                          entry != nullptr ? entry->name : "", owner_id.GetItemIndex());
    }
    return BPC_Error().GetCurrent();
}
