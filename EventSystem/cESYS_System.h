/** @file cESYS_System.h An entity's events, stepped once per entity step. */
#pragma once

#include <cstdint>
#include <vector>

#include "cESYS_Event.h"
#include "cID.h"

struct cESYS_EventRecord;

class cESYS_System {
public:
    cESYS_System() = default;
    virtual ~cESYS_System();
    cESYS_System(const cESYS_System&) = delete;
    cESYS_System& operator=(const cESYS_System&) = delete;

    // A new event; null for a missing name or one the system has already.
    cESYS_Event* AddEvent(const char* name, int32_t period, const char* condition, int32_t locked);
    cESYS_Event* FindEvent(const char* name) const;
    int32_t FindEventIndex(const char* name) const;
    void DeleteEvent(const char* name);
    void Clear();
    // One step of every unlocked event: count down, or fire when forced or the condition holds.
    int32_t Process();
    // Adds a saved event and reads its subscriber records from the save stream.
    int32_t AddSavedEvent(const cESYS_EventRecord& record);
    // Writes every event record, each followed by its subscriber records.
    int32_t Serialise_Out() const;

    cID id;
    cID owner;
    std::vector<cESYS_Event*> events;
};
