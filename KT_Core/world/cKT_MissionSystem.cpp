/** @file cKT_MissionSystem.cpp The running missions, their daily step and the MISSSYS block. */
#include "cKT_MissionSystem.h"

#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cLuaProcessFactory.h"
#include "cKT_Person.h"
#include "cSS_System.h"

namespace {
// Runs missions from a registry of cKT_Mission items and a second registry of their kinds. A kind
// must be registered before its missions can start or load, so Initialise, which empties the kinds
// once, has to come before that registration. Start_Mission only files a mission; Process later
// starts or resumes its Lua coroutine and drops it unless its status is ALIVE. A load restores the
// plain fields in Serialise_In, then KT_Mission_Attach_Process hands back the coroutine by index.
constexpr const char* MISSIONSYSTEM_SOURCE = "cKT_MissionSystem";
constexpr int32_t MISSIONSYSTEM_LINE_NO_DATA = 323;
constexpr int32_t MISSIONSYSTEM_LINE_CORRUPT = 331;
constexpr const char* MISSIONSYSTEM_TAG = "MISSSYS";

// A decoded record, held until the whole block has passed its checks; the Lua process is attached
// separately.
struct Saved_Mission {
    uint32_t start_time = 0;
    cID kind;
    int32_t status = 0;
    float progress = 0.0f;
    int32_t value = 0;
    cID id;
};
}  // namespace

uint16_t cKT_MissionSystem::GetTypeID() const { return KTCORE_TYPEID_Mission; }

cID cKT_MissionSystem::Start_Mission(cID kind, int32_t value) {
    if (kinds.Find(kind) == nullptr) return cID();
    cKT_Mission* mission = new cKT_Mission();
    mission->kind = kind;
    mission->value = value;
    mission->start_time = KT_Now();
    // On success the registry owns the mission; on failure it is still ours to delete. Its status
    // is 0 here, so it must become 1 during its first run or Process removes it straight
    // afterwards.
    if (Add(mission) <= 0) {
        delete mission;
        return cID();
    }
    return mission->id;
}

cKT_Mission* cKT_MissionSystem::Find(cID mission) const {
    if (!IsValidID(mission) || mission.GetItemIndex() == 0) return nullptr;
    return GetByID(mission.GetItemIndex());
}

int32_t cKT_MissionSystem::Process() {
    // Read once before the loop: a mission that a script adds above this index during the step
    // waits for the next one.
    const int32_t highest = static_cast<int32_t>(GetIDSystem()->GetHighest());
    for (int32_t index = 0; index <= highest && index < CAPACITY; ++index) {
        cKT_Mission* mission = GetAt(index);
        if (mission == nullptr) continue;
        if (const cKT_MissionReg* reg = kinds.Find(mission->kind)) {
            if (reg->main_function.IsEmpty()) {
                BPC_WarningPrintf("Mission with no main thread [%s]", reg->name.c_str());
            } else if (mission->process != nullptr) {
                mission->Resume();
            } else {
                // No process means a new mission, or a loaded one that was handed none; either way
                // the main function runs from its beginning.
                mission->Start(kinds);
            }
        }
        // Tested after the run, so a mission that ends today goes today. One of an unregistered
        // kind is not run but still has to pass this test.
        if (mission->status != cKT_Mission::ALIVE) Delete(mission->id);
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_MissionSystem::Initialise() {
    if (!kinds_emptied) {
        kinds.Clear();
        kinds_emptied = true;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_MissionSystem::Serialise_Out() const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(RECORD_SIZE, MISSIONSYSTEM_TAG, GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t index = 0; index < CAPACITY; ++index) {
        const cKT_Mission* mission = GetByID(index);
        if (mission == nullptr) continue;
        uint8_t record[RECORD_SIZE] = {};
        cBPC_Writer out(record, sizeof record);
        out.PutU32("start time", mission->start_time);
        out.PutU32("kind", mission->kind.GetValue());
        out.PutI32("status", mission->status);
        out.PutF32("progress", mission->progress);
        out.PutI32("value", mission->value);
        out.PutU32("id", mission->id.GetValue());
        // Six fields of 4 bytes make 24; this word fills the record to its 28 bytes, and the load
        // does not read it.
        out.PutU32("unused", 0);
        ss.WriteBytes(record, RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_MissionSystem::Serialise_In() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(MISSIONSYSTEM_TAG, RECORD_SIZE, CAPACITY - 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // No mission of the game before the load survives it, whatever the block holds.
    Clear();
    const int32_t count = ss.GetCount();
    if (count == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, MISSIONSYSTEM_SOURCE, MISSIONSYSTEM_LINE_NO_DATA);

    // The whole block is read and checked before the first mission is created, so a damaged record
    // leaves the registry empty.
    std::vector<Saved_Mission> saved(static_cast<size_t>(count));
    for (Saved_Mission& entry : saved) {
        uint8_t record[RECORD_SIZE] = {};
        ss.ReadBytes(record, RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cBPC_Reader in(record, sizeof record);
        entry.start_time = in.U32("start time");
        entry.kind = cID::FromValue(in.U32("kind"));
        entry.status = in.I32("status");
        entry.progress = in.F32("progress");
        entry.value = in.I32("value");
        entry.id = cID::FromValue(in.U32("id"));
        // The after-load patch finds each mission by its index: one that names no line of ours is damage.
        if (entry.id.GetTypeIndex() != GetTypeID() || entry.id.GetItemIndex() == 0 ||
            entry.id.GetItemIndex() >= CAPACITY) {
            in.Fail("id", "no mission ID");
        }
        if (in.Failed()) {
            BPC_ErrorPrintf("MISSSYS refused: %s\n", in.Why());
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, MISSIONSYSTEM_SOURCE, MISSIONSYSTEM_LINE_CORRUPT);
        }
    }
    for (const Saved_Mission& entry : saved) {
        // A kind the scripts no longer register starts no mission.
        if (kinds.Find(entry.kind) == nullptr) continue;
        // With two records at index 7, both of registered kinds, the first is added, the second
        // finds 7 taken, and Clear removes the missions added so far.
        if (Exists(entry.id.GetItemIndex())) {
            Clear();
            BPC_ErrorPrintf("MISSSYS refused: mission %u saved twice\n", entry.id.GetValue());
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, MISSIONSYSTEM_SOURCE, MISSIONSYSTEM_LINE_CORRUPT);
        }
        cKT_Mission* mission = new cKT_Mission();
        mission->start_time = entry.start_time;
        mission->kind = entry.kind;
        mission->status = entry.status;
        mission->progress = entry.progress;
        mission->value = entry.value;
        // Set before Add, because the process is later handed over by the saved index.
        mission->id = entry.id;
        Add(mission);
    }
    return BPC_Error().GetCurrent();
}

cKT_MissionSystem& KT_MissionSystem() {
    // Missions delete their processes when destroyed: the process factory is built first so it outlives them.
    LUA_ProcessFactory();
    static cKT_MissionSystem system;
    return system;
}

int32_t KT_Mission_Attach_Process(int32_t mission_index, cLuaProcess* process) {
    // The index can be empty, since Serialise_In skips missions of unregistered kinds; the process
    // is then not attached and no error is raised here.
    if (cKT_Mission* mission = KT_MissionSystem().GetByID(mission_index)) mission->Attach_Process(process);
    return BPC_Error().GetCurrent();
}
