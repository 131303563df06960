/** @file cESYS_Subscriber.cpp An entity listening to an event. */
#include "cESYS_Subscriber.h"

#include "cBPC_Error.h"
#include "cESYS_Event.h"
#include "cLuaVM.h"

cESYS_Subscriber::~cESYS_Subscriber() = default;

int32_t cESYS_Subscriber::Notify(const cESYS_Event& event) const {
    return NotifyWith(event.owner, event.extra_id);
}

int32_t cESYS_Subscriber::NotifyWith(cID event_owner, cID event_extra) const {
    if (!Is_Valid_ID(id)) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (function.IsEmpty()) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    int32_t handled = 0;
    // What the subscriber answers is not used; a failing call is reported by the Lua layer.
    cLuaVM::CallScriptFunction(&LUA_VM(), function.c_str(), "iii>b", static_cast<int32_t>(event_owner.GetValue()),
                               static_cast<int32_t>(id.GetValue()), static_cast<int32_t>(event_extra.GetValue()),
                               &handled);
    return BPC_Error().GetCurrent();
}
