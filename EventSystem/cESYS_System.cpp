/** @file cESYS_System.cpp An entity's events, stepped once per entity step. */
#include "cESYS_System.h"

#include <cstring>

#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cESYS_EventRecord.h"
#include "cLuaVM.h"
#include "cSS_System.h"

// Owns an entity's events through raw pointers and fires them as their countdowns run out.
// AddEvent builds a new event and AddSavedEvent rebuilds one from a save; both append to the list
// that Process walks and the name lookups search. DeleteEvent and Clear hand events to
// cESYS_Event::Destroy instead of deleting them, because Process may be holding one whose script
// asks for its removal. Serialise_Out and AddSavedEvent must agree on the stream order: an event
// record, then its subscriber records.
cESYS_System::~cESYS_System() {
    Clear();
}

cESYS_Event* cESYS_System::AddEvent(const char* name, int32_t period, const char* condition, int32_t locked) {
    if (condition == nullptr) BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (name == nullptr || name[0] == '\0') {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return nullptr;
    }
    // The name is known to be non-empty here, so null from FindEvent means the name is free. A
    // duplicate leaves the existing event untouched.
    if (FindEvent(name) != nullptr) {
        BPC_SETERROR(BPC_ERR_ALREADY_INITIALISED);
        return nullptr;
    }
    auto* event = new cESYS_Event();
    event->name = name;
    event->name_hash = cBPC_String::Hash(name);
    event->condition = condition;
    event->period = period;
    event->owner = owner;
    event->locked = locked;
    events.push_back(event);
    // A fatal error undoes the append, so the caller's null also means that the list is as it was.
    if (BPC_ISFATAL()) {
        events.pop_back();
        delete event;
        return nullptr;
    }
    return event;
}

cESYS_Event* cESYS_System::FindEvent(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return nullptr;
    }
    const int32_t hash = cBPC_String::Hash(name);
    for (cESYS_Event* event : events) {
        // The integer hash rules out nearly all other names cheaply. The text comparison still
        // decides, since different names can share a hash.
        if (event != nullptr && event->name_hash == hash && event->name == name) return event;
    }
    return nullptr;
}

// Same search as FindEvent, but giving the position that erase needs. Both a refused name and an
// unknown one return -1; only the refused one sets an error.
int32_t cESYS_System::FindEventIndex(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return -1;
    }
    const int32_t hash = cBPC_String::Hash(name);
    for (size_t i = 0; i < events.size(); ++i) {
        const cESYS_Event* event = events[i];
        if (event != nullptr && event->name_hash == hash && event->name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void cESYS_System::DeleteEvent(const char* name) {
    // Returning here keeps a missing name silent, where FindEventIndex would set an error.
    if (name == nullptr || name[0] == '\0') return;
    const int32_t index = FindEventIndex(name);
    if (index < 0) return;
    cESYS_Event* event = events[static_cast<size_t>(index)];
    // Taken off the list before Destroy, so the list never points at a destroyed event.
    events.erase(events.begin() + index);
    cESYS_Event::Destroy(event);
}

void cESYS_System::Clear() {
    for (cESYS_Event* event : events) cESYS_Event::Destroy(event);
    events.clear();
    // Clearing a vector keeps its capacity; this asks for the memory back as well.
    events.shrink_to_fit();
}

// The size is read again on every pass, so an event appended by a script during the loop is still
// reached in the same step.
int32_t cESYS_System::Process() {
    // By index: a subscriber's script may add or delete events of this system while it is notified.
    for (size_t i = 0; i < events.size(); ++i) {
        cESYS_Event* event = events[i];
        if (event == nullptr || event->locked != 0) continue;
        // With period 3, a firing sets the countdown to 3, the next three steps take it to 2, 1
        // and 0, and the fourth step tests the event again. At 0 it is tested on each step until
        // it fires. A forced event waits for its countdown too.
        if (event->countdown >= 1) {
            --event->countdown;
            continue;
        }
        // The condition's or a subscriber's script may delete the event: it lives until Release.
        event->Hold();
        // The condition and the subscribers share one script budget.
        const cLuaBudget::Entry firing;
        bool fires = false;
        if (event->condition.IsNotEmpty()) {
            // Forcing comes first, so a forced event fires without running its condition script.
            // An event with no condition fires only when forced.
            fires = event->forced != 0 || event->CheckCondition();
        } else {
            fires = event->forced != 0;
        }
        if (fires) {
            // Restarted before the subscribers are told, so a countdown changed by one of their
            // scripts is not overwritten afterwards.
            event->countdown = event->period;
            event->Notify();
        }
        // The event may be gone after this, so nothing below may touch it. The fatal check comes
        // later so that an error cannot skip the release.
        event->Release();
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

namespace {
// A function name read from a save: a dotted identifier that holds a Lua function or, misspelled, nothing
// (a warning when called); never a native or another value, which a save could name to run anything.
bool IsSavedFunctionName(const char* name) {
    if (cLuaVM::IsDottedName(name) && LUA_VM().FindNameKind(name) != cLuaVM::NameKind::Other) return true;
    LUA_Log().Warning("cESYS_System::Serialise_In --> Saved Function Name Refused --> [%s]", name);
    return false;
}
}  // namespace

int32_t cESYS_System::AddSavedEvent(const cESYS_EventRecord& record) {
    // Zero subscribers is valid. This check and the condition check refuse the record before an
    // event is allocated or any subscriber bytes are read.
    if (record.subscriber_count < 0) return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    if (!record.condition.empty() && !IsSavedFunctionName(record.condition.c_str())) {
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    auto* event = new cESYS_Event();
    event->owner = record.owner;
    event->extra_id = record.extra_id;
    event->forced = record.forced;
    event->name_hash = record.name_hash;
    event->period = record.period;
    event->countdown = record.countdown;
    event->locked = record.locked;
    if (!record.name.empty()) event->name = record.name.c_str();
    if (!record.condition.empty()) event->condition = record.condition.c_str();
    cSS_System& ss = SS_System();
    // Until the append at the end, only this method knows the event, so each early return in the
    // loop has to delete it.
    for (int32_t i = 0; i < record.subscriber_count; ++i) {
        uint8_t bytes[ESYS_SUBSCRIBER_RECORD_SIZE] = {};
        ss.ReadBytes(bytes, ESYS_SUBSCRIBER_RECORD_SIZE);
        if (BPC_ISFATAL()) {
            delete event;
            return BPC_Error().GetCurrent();
        }
        cBPC_Reader in(bytes, ESYS_SUBSCRIBER_RECORD_SIZE);
        const cID subscriber = cID::FromValue(in.U32("subscriber id"));
        const std::string function = in.Text("function", ESYS_RECORD_NAME_SIZE);
        // An empty function name is accepted here; cESYS_Subscriber::NotifyWith refuses it with an
        // error when the event fires.
        if (!function.empty() && !IsSavedFunctionName(function.c_str())) {
            delete event;
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        event->Subscribe(function.c_str(), subscriber);
    }
    // Appended only once all subscribers are read, so a refused record leaves the list unchanged.
    events.push_back(event);
    return BPC_Error().GetCurrent();
}

int32_t cESYS_System::Serialise_Out() const {
    cSS_System& ss = SS_System();
    for (const cESYS_Event* event : events) {
        if (event == nullptr) continue;
        cESYS_EventRecord record;
        record.system_id = id;
        // The owner written is the system's, not the one stored in the event.
        record.owner = owner;
        record.extra_id = event->extra_id;
        record.forced = event->forced;
        record.name_hash = event->name_hash;
        record.name = event->name.c_str();
        record.condition = event->condition.c_str();
        record.period = event->period;
        record.countdown = event->countdown;
        record.locked = event->locked;
        // Tells AddSavedEvent how many fixed-size subscriber records to read after this event.
        record.subscriber_count = static_cast<int32_t>(event->subscribers.size());
        uint8_t bytes[ESYS_EVENT_RECORD_SIZE];
        record.Encode(bytes);
        ss.WriteBytes(bytes, ESYS_EVENT_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        for (const cESYS_Subscriber& subscriber : event->subscribers) {
            uint8_t sub[ESYS_SUBSCRIBER_RECORD_SIZE] = {};
            cBPC_Writer out(sub, ESYS_SUBSCRIBER_RECORD_SIZE);
            out.PutU32("subscriber id", subscriber.id.GetValue());
            out.PutText("function", ESYS_RECORD_NAME_SIZE, subscriber.function.GetText());
            ss.WriteBytes(sub, ESYS_SUBSCRIBER_RECORD_SIZE);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}
