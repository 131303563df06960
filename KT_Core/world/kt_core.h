/** @file kt_core.h The game core: owns all game data, starts it up in two parts and advances it day by day. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cBPC_String.h"
#include "cESYS_Base.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Cities.h"
#include "cKT_Clock.h"
#include "cKT_Clubs.h"
#include "cKT_Comp_System.h"
#include "cKT_Core_Options.h"
#include "cKT_Core_Steps.h"
#include "cKT_Countries.h"
#include "Emotion_Table.h"
#include "cKT_InformerSystem.h"
#include "cKT_NG_BusMan_System.h"
#include "cKT_NG_Coach_System.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_Manager_System.h"
#include "cKT_NG_Physio_System.h"
#include "cKT_NG_Scout_System.h"
#include "cKT_Name_Generator.h"
#include "cKT_Players.h"
#include "cKT_Skill_System.h"
#include "cKT_Stadiums.h"
#include "cKT_TacticSystem.h"
#include "cKT_Users.h"
#include "cPnP_Comp_Sys.h"
#include "cSS_System.h"

class cBPC_File;
class cKT_HAM;
class cKT_Strings;
class cLuaProcess;

using KT_Core_Hook = void (*)();

enum : int32_t {
    KT_CORE_IDLE = 0,
    KT_CORE_TICKING = 1,
    KT_CORE_SAVING = 5,
    KT_CORE_LOADING = 6,
    KT_CORE_PART2 = 7,
};

enum : int32_t {
    KT_REQUEST_NONE = 0,
    KT_REQUEST_LOAD = 3,
    KT_REQUEST_SAVE = 4,
    KT_REQUEST_DEFERRED_JOB = 5,
};

// The record that opens every save: 528 bytes.
struct KT_Version_Record {
    static constexpr int32_t SIZE = 528;
    float version = 1.0f;         // the program's save version
    float loaded_version = 1.0f;  // after a load: the file's
    uint32_t saved_time = 0;      // the game time of the save
    int32_t language = 0;         // the language of the program that saved
};
extern KT_Version_Record KT_Version;

// One pair of the save: what it writes, its load and its save function.
struct cKT_Save_Section {
    const char* tags;
    SS_SectionFunction load;
    SS_SectionFunction save;
};
// The pairs in the order of every save file.
const cKT_Save_Section* KT_Save_Sections(int32_t* count);

class cKT_Core : public cESYS_Base {
public:
    static constexpr int32_t NAME_SIZE = 256;
    static constexpr uint32_t LOAD_LIMIT = 20971520;  // 20 MB
    static constexpr int32_t DAY_MINUTES = 1440;
    static constexpr int32_t DEFAULT_SEED = 54321;
    static constexpr int32_t DONE_MARK = 999;

    // Builds every member empty, becomes the running core and resets. `with_steps` are the steps of the other
    // systems; the game passes KT_Core_Default_Steps().
    explicit cKT_Core(const cKT_Core_Steps& with_steps);
    cKT_Core();
    ~cKT_Core() override;
    cKT_Core(const cKT_Core&) = delete;
    cKT_Core& operator=(const cKT_Core&) = delete;

    void Get_ID(cID* out) const override;
    void Set_ID(cID) override {}

    // Clears the core for a new game.
    void Reset();
    // Start-up part 1: options (may be null: the defaults), data sub-path (may be null), start date, seed (0: the
    // fixed seed). Builds the world from the asset files; returns the current error code.
    int32_t Initialise_Part1(const cKT_Core_Options* given, const char* sub_path, BPC_PackedTime start_date,
                             int32_t new_seed);
    // Start-up part 2: finishes a new game (after_load 0) or a loaded one (1); returns the current error code.
    int32_t Initialise_Part2(int32_t after_load);

    // Queues a load for the next tick; 0 (nothing queued) while the core is busy, a request is pending or the
    // name does not fit, else 1.
    int32_t Request_Load(const char* name, cBPC_File* file, uint8_t* data, uint8_t* work);
    // Queues the deferred job; 0 while busy or another request is pending, else 1.
    int32_t Request_Deferred_Job();

    // Serves a request, or advances the clock by up to one day and runs the day; returns the current error code.
    int32_t Tick(int32_t minutes);
    int32_t Process_Day();
    // Sets the clock to the start of the given date, the season dates with it.
    void Start_Clock(BPC_PackedTime start_date);
    int32_t Raise_Time_Events();

    // The eight name tables from the data folder; returns the current error code.
    int32_t Load_MSA_Tables();
    static void Unload_MSA_Tables();

    // Hands a Lua process restored by a load back to its owner; returns the current error code.
    static void Patch_Lua_Process(cLuaProcess* process);
    int32_t Patch_Process(cLuaProcess* process);

    // Registers the game's save sections with the serialiser, once per program; returns the current error code.
    static int32_t Register_Save_Sections();
    // The core's own sections, on the running core.
    static int32_t Serialise_Out_Version();
    static int32_t Serialise_In_Version();
    static int32_t Serialise_Out_Globals();
    static int32_t Serialise_In_Globals();
    static int32_t Serialise_Out_Checksum();
    static int32_t Serialise_In_Checksum();

    int32_t seed = 0;
    int32_t initialised = 0;
    int32_t in_conversation = 0;  // 0 or 1, set by the scripts while a talk runs; not saved
    uint8_t hook_enable = 0;
    int32_t day_stage = 0;
    void* tv_contract = nullptr;  // the TV deal in the contract list; not owned
    cKT_HAM* ham = nullptr;       // the quick-result engine; freed through the steps
    int32_t ham_counter = 0;      // the quick-result engine's running counter, kept here for the saves
    KT_Core_Hook before_day_hook = nullptr;
    KT_Core_Hook after_day_hook = nullptr;
    KT_Core_Hook flagged_hook = nullptr;
    KT_Core_Hook refresh_hook = nullptr;
    int32_t* done_marker = nullptr;
    int32_t busy = KT_CORE_IDLE;
    int32_t request = KT_REQUEST_NONE;
    cBPC_String data_folder;
    uint32_t io_limit = 0;
    cBPC_File* io_file = nullptr;
    char io_name[NAME_SIZE] = {};
    uint8_t* io_data = nullptr;
    cKT_Core_Options options;
    cKT_NG_Fac_Sys facilities;
    cKT_Skill_System skills;
    cKT_Characteristics_System characteristics;
    cKT_Comp_System comp_system;
    cPnP_Comp_Sys pnp_comp_sys;
    cKT_InformerSystem informer;
    cKT_TacticSystem tactics;
    cKT_Clock clock;
    cKT_NG_BusMan_System busmen;
    cKT_NG_Physio_System physios;
    cKT_NG_Coach_System coaches;
    cKT_NG_Scout_System scouts;
    cKT_NG_Manager_System managers;
    cKT_Players players;
    cKT_Clubs clubs;
    cKT_Users users;
    cKT_Countries countries;
    cKT_Cities cities;
    cKT_Stadiums stadiums;
    cKT_Strings* strings = nullptr;
    cKT_Name_Generator name_generator;
    Emotion_Table emotions;

    // The steps of the other systems; replaceable before start-up.
    cKT_Core_Steps steps;

private:
    // Runs a step when the game has it; a missing step counts as done.
    int32_t Run(KT_Core_Step cKT_Core_Steps::*step);
    // Part 1 from step 13 on; false when a step that must succeed failed.
    bool Load_World();
};

// The running core, null when there is none.
extern cKT_Core* KT_Game_Core;

// Whether the running core's current tick began a new day; false without a core.
bool KT_Is_New_Day();
// The running core's current user; null without a core or a user.
cKT_User* KT_Current_User();
