/** @file cKT_Mission.h One running mission: a Lua coroutine resumed once a day until its scripts end it. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_MissionRegistry;
class cLuaProcess;

class cKT_Mission {
public:
    static constexpr int32_t ALIVE = 1;

    cKT_Mission() = default;
    // Deletes its Lua process through the process factory.
    virtual ~cKT_Mission();
    cKT_Mission(const cKT_Mission&) = delete;
    cKT_Mission& operator=(const cKT_Mission&) = delete;

    // Clears every field and deletes the Lua process.
    virtual void Reset();

    // Starts the main thread (signature "i>d", the mission's ID as the argument) and runs it to its first
    // yield, unless the mission has a process already or its kind is unknown or names no main function.
    int32_t Start(const cKT_MissionRegistry& kinds);
    // One day: resumes the process with "i>d" and the mission's ID; the number it yields becomes the progress.
    int32_t Resume();
    // Takes a process restored by a load; the one it had is deleted.
    void Attach_Process(cLuaProcess* new_process);

    uint32_t start_time = 0;
    cID kind;
    int32_t status = 0;
    cLuaProcess* process = nullptr;  // the process factory's
    float progress = 0.0f;
    int32_t value = 0;
    cID id;

private:
    void Delete_Process();
    // Progress from the number the last resume handed back, when it handed one.
    void Take_Progress();
};
