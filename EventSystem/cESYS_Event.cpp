/** @file cESYS_Event.cpp A named event of an entity: period, Lua condition, lock and subscribers. */
#include "cESYS_Event.h"

#include <algorithm>

#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cLuaVM.h"

namespace {
// The sum of the subscriber list sizes of all events. Subscribe, Unsubscribe and the destructor
// adjust it, so code that changes a list directly would put it out of step.
int64_t g_live_subscribers = 0;
}  // namespace

int64_t cESYS_Event::GetLiveSubscribers() { return g_live_subscribers; }

cESYS_Event::cESYS_Event() {
    Reset();
}

cESYS_Event::~cESYS_Event() { g_live_subscribers -= static_cast<int64_t>(subscribers.size()); }

// Leaves the hold count and a pending destroy request alone as well.
void cESYS_Event::Reset() {
    name.Clear();
    name_hash = 0;
    period = 1;
    condition.Clear();
    forced = 0;
    countdown = 0;
    locked = 0;
    extra_id = cID();
}

// A repeated pair enters the list again and is notified twice, while the set keeps it once;
// HasSubscription lets a caller test first.
int32_t cESYS_Event::Subscribe(const char* function_name, cID subscriber) {
    if (!Is_Valid_ID(subscriber)) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (function_name == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    subscribers.emplace_back(subscriber, function_name);
    subscribed.emplace(subscriber.GetValue(), function_name);
    ++g_live_subscribers;
    return BPC_Error().GetCurrent();
}

bool cESYS_Event::HasSubscription(cID subscriber, const char* function_name) const {
    if (function_name == nullptr || function_name[0] == '\0') return false;
    return subscribed.contains({subscriber.GetValue(), function_name});
}

int32_t cESYS_Event::Unsubscribe(cID subscriber) {
    if (!Is_Valid_ID(subscriber)) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // erase_if returns how many entries went, so the total stays right for several subscriptions
    // or none. The set must lose the same pairs, or HasSubscription would still report them.
    g_live_subscribers -= static_cast<int64_t>(
        std::erase_if(subscribers, [subscriber](const cESYS_Subscriber& s) { return s.id == subscriber; }));
    std::erase_if(subscribed, [subscriber](const auto& s) { return s.first == subscriber.GetValue(); });
    return BPC_Error().GetCurrent();
}

bool cESYS_Event::CheckCondition() const {
    int32_t result = 0;
    if (!cLuaVM::CallScriptFunction(&LUA_VM(), condition.c_str(), "ii>b", static_cast<int32_t>(owner.GetValue()),
                                    static_cast<int32_t>(extra_id.GetValue()), &result)) {
        return false;
    }
    return result != 0;
}

// A subscriber removed by an earlier one's script is still called in this firing, and one added
// meanwhile waits for the next.
int32_t cESYS_Event::Notify() const {
    // A subscriber's script may unsubscribe, subscribe or delete this very event: work from copies.
    const std::vector<cESYS_Subscriber> snapshot = subscribers;
    const cID event_owner = owner;
    const cID event_extra = extra_id;
    const cBPC_String event_name = name;
    // One firing shares one script budget: a subscriber that spends it ends the firing, so that many runaway
    // subscribers cost one budget, not one each.
    const cLuaBudget::Entry firing;
    for (size_t k = 0; k < snapshot.size(); ++k) {
        const cESYS_Subscriber& subscriber = snapshot[k];
        if (!Is_Valid_ID(subscriber.id) || subscriber.function.IsEmpty()) continue;
        subscriber.NotifyWith(event_owner, event_extra);
        if (cLuaBudget::IsSpent()) {
            // With 5 subscribers and the budget spent at k = 1, 5 - 1 - 1 = 3 are reported.
            LUA_Log().Warning("Event [%s] --> [%s] ran over the script budget; %zu later subscribers not called",
                              event_name.c_str(), subscriber.function.c_str(), snapshot.size() - k - 1);
            break;
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cESYS_Event::Force() {
    // Keeps the event alive while its scripts run, so that a Destroy from one of them only leaves
    // a request.
    Hold();
    // The condition and the subscribers share one budget.
    const cLuaBudget::Entry firing;
    countdown = period;
    // The condition is asked only when the event is locked, has a condition and is not marked
    // forced. The countdown has restarted by then, whatever the answer.
    if (locked == 0 || condition.IsEmpty() || forced != 0 || CheckCondition()) Notify();
    // May delete this event, so no member may be used after it.
    Release();
    return BPC_Error().GetCurrent();
}

void cESYS_Event::Destroy(cESYS_Event* event) {
    if (event == nullptr) return;
    if (event->held > 0) {
        event->destroy_requested = 1;
        return;
    }
    delete event;
}

// With nested holds only the outermost Release deletes. The event must have been made with new.
void cESYS_Event::Release() {
    if (--held > 0 || destroy_requested == 0) return;
    delete this;
}
