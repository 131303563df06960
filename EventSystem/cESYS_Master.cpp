/** @file cESYS_Master.cpp Every entity's event system, and their save section "ESYSFAC". */
#include "cESYS_Master.h"

#include <climits>

#include "BPC_Debug.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_EventRecord.h"
#include "cSS_System.h"

namespace {
// Keeps the event systems of all entities in one index registry and saves their events as a single
// block. Saving walks the systems twice, first to count the events for the block header, then to
// let each system write its own. Loading empties the registry, then takes the records one by one
// and hands each to the entity its owner ID resolves to. An event's subscriber records follow it
// in the stream, so they have to be consumed even when the owner is not found. Errors travel
// through the shared error state, which is tested after each step that reads or writes.
constexpr const char* ESYSFAC_TAG = "ESYSFAC";
}

cESYS_Master::~cESYS_Master() {
    // At exit the entities and their resolvers may be gone already: only the systems are deleted.
    cBPC_Registry<cESYS_System>::Clear();
}

uint16_t cESYS_Master::GetTypeID() const {
    return ESYS_TYPEID_System;
}

cESYS_System* cESYS_Master::Create(cID owner, cID wanted) {
    // A saved ID of another type would sit where Delete never finds it: such a system takes a new index.
    if (wanted.GetTypeIndex() != GetTypeID()) wanted = cID();
    cESYS_System* system = cBPC_Registry<cESYS_System>::Create(wanted);
    // Clear and loading find the entity through this ID, not through a pointer.
    if (system != nullptr) system->owner = owner;
    return system;
}

void cESYS_Master::Clear() {
    for (int32_t index = 1; index <= Highest(); ++index) {
        cESYS_System* system = GetByID(index);
        if (system == nullptr) continue;
        cESYS_Base* entity = ESYS_ResolveEntity(system->owner);
        // The pointer is dropped only if it still names this system, so an entity that holds
        // another one keeps it. This has to run before the registry deletes the systems, since it
        // reads their owners.
        if (entity != nullptr && entity->event_system == system) entity->event_system = nullptr;
    }
    cBPC_Registry<cESYS_System>::Clear();
}

int32_t cESYS_Master::Serialise_Out() {
    cESYS_Master& master = ESYS_Master();
    int32_t count = 0;
    for (int32_t index = 1; index <= master.Highest(); ++index) {
        const cESYS_System* system = master.GetByID(index);
        if (system == nullptr) continue;
        for (const cESYS_Event* event : system->events) count += event != nullptr ? 1 : 0;
    }
    SS_System().WriteBlockHeader(ESYS_EVENT_RECORD_SIZE, ESYSFAC_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t index = 1; index <= master.Highest(); ++index) {
        const cESYS_System* system = master.GetByID(index);
        if (system == nullptr) continue;
        system->Serialise_Out();
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Master::SkipSubscribers(int32_t count) {
    // A negative count would run the loop zero times and pass for success, so it is reported as a
    // corrupt load.
    if (count < 0) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[ESYS_SUBSCRIBER_RECORD_SIZE];
        SS_System().ReadBytes(bytes, ESYS_SUBSCRIBER_RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Master::Serialise_In() {
    cSS_System& ss = SS_System();
    // Another tag or record size is refused as a corrupt load.
    ss.ReadBlock(ESYSFAC_TAG, ESYS_EVENT_RECORD_SIZE, INT32_MAX);
    // Both this exit and the one for an empty block come before Clear, so neither touches the
    // systems already in place.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (ss.GetCount() == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    ESYS_Master().Clear();
    const int32_t count = ss.GetCount();
    // 64 bits wide because up to INT32_MAX events may each add as many as MAX_SAVED_SUBSCRIBERS,
    // which would overflow a 32-bit sum before the limit is tested.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[ESYS_EVENT_RECORD_SIZE];
        ss.ReadBytes(bytes, ESYS_EVENT_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cESYS_EventRecord record;
        record.Decode(bytes);
        // Each subscriber costs memory and a call every time the event fires.
        if (record.subscriber_count < 0 || record.subscriber_count > MAX_SAVED_SUBSCRIBERS) {
            BPC_ErrorPrintf("ESYSFAC refused: an event with %d subscribers (at most %d)", record.subscriber_count,
                            MAX_SAVED_SUBSCRIBERS);
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        total += record.subscriber_count;
        // Tested before the event is handed on, so the event that crosses the limit builds
        // nothing. Events from earlier records stay loaded.
        if (total > MAX_SAVED_SUBSCRIBERS_TOTAL) {
            BPC_ErrorPrintf("ESYSFAC refused: more than %lld subscribers in all",
                            static_cast<long long>(MAX_SAVED_SUBSCRIBERS_TOTAL));
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        cESYS_Base* entity = ESYS_ResolveEntity(record.owner);
        if (entity != nullptr) {
            entity->Event_Serialise_In(record);
        } else {
            SkipSubscribers(record.subscriber_count);
        }
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

cESYS_Master& ESYS_Master() {
    static cESYS_Master master;
    return master;
}
