/** @file cESYS_Event.h A named event of an entity: period, Lua condition, lock and subscribers. */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cBPC_String.h"
#include "cESYS_Subscriber.h"
#include "cID.h"

class cESYS_Event {
public:
    // Subscribers one event holds, from a script or a save: a notification walks all of them each time.
    static constexpr int32_t MAX_SUBSCRIBERS = 65536;
    // Subscribers all events hold together, which a save must load back: far more than the game makes.
    static constexpr int64_t MAX_LIVE_SUBSCRIBERS = int64_t{1} << 18;
    // Subscribers all events hold now.
    static int64_t GetLiveSubscribers();

    cESYS_Event();
    virtual ~cESYS_Event();
    cESYS_Event(const cESYS_Event&) = delete;
    cESYS_Event& operator=(const cESYS_Event&) = delete;

    // Back to a fresh event; the owner and the subscribers are kept.
    void Reset();
    int32_t Subscribe(const char* function_name, cID subscriber);
    // The subscriber already has this function on the event.
    bool HasSubscription(cID subscriber, const char* function_name) const;
    // Removes every subscription of the subscriber.
    int32_t Unsubscribe(cID subscriber);
    // The Lua condition "ii>b" with (owner, extra ID); false when the call fails.
    bool CheckCondition() const;
    int32_t Notify() const;
    // Restarts the countdown and notifies unless the event is locked and its condition says no.
    int32_t Force();
    // Deletes the event, or, while its condition or subscribers run (a script may delete it), once they are done.
    static void Destroy(cESYS_Event* event);
    // Around script calls made for the event: the last Release deletes an event destroyed meanwhile, after which
    // the caller must not touch it.
    void Hold() { ++held; }
    void Release();

    cID owner;
    cID extra_id;
    int32_t forced = 0;
    int32_t name_hash = 0;
    cBPC_String name;
    std::vector<cESYS_Subscriber> subscribers;
    cBPC_String condition;
    int32_t period = 1;
    int32_t countdown = 0;
    int32_t locked = 0;

private:
    int32_t held = 0;
    int32_t destroy_requested = 0;
    // Each (subscriber, function) held, so that a script's 65,536th subscription is checked as fast as its first.
    std::set<std::pair<uint32_t, std::string>> subscribed;
};
