/** @file cESYS_Subscriber.h An entity listening to an event, with the Lua function to call when it fires. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"

class cESYS_Event;

class cESYS_Subscriber {
public:
    cESYS_Subscriber() = default;
    cESYS_Subscriber(cID subscriber, const char* function_name) : id(subscriber), function(function_name) {}
    virtual ~cESYS_Subscriber();
    cESYS_Subscriber(const cESYS_Subscriber&) = default;
    cESYS_Subscriber& operator=(const cESYS_Subscriber&) = default;

    // Calls the Lua function "iii>b" with (event owner, subscriber, event extra ID).
    int32_t Notify(const cESYS_Event& event) const;
    // The same with the event's owner and extra ID given, for callers whose event may go away meanwhile.
    int32_t NotifyWith(cID event_owner, cID event_extra) const;

    cID id;
    cBPC_String function;
};
