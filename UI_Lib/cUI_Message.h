/** @file cUI_Message.h One UI message: its id, target (an element or a routing kind), source, parameters and state. */
#pragma once

#include <cstdint>

#include "cID.h"

class cUI_Base;

class cUI_Message {
public:
    // Message flags.
    enum : uint32_t { MF_DELIVERED = 1u << 0, MF_FAILED = 1u << 1, MF_RESTART = 1u << 2 };
    // Ids that event blocks answer to.
    static constexpr int32_t FIRST_BLOCK_ID = 1, LAST_BLOCK_ID = 999;
    enum : int32_t {
        MESSAGE_ON_CREATE = 101,
        MESSAGE_ON_DESTROY = 102,
        MESSAGE_ON_PRIME = 103,
        MESSAGE_ON_FOCUS = 301,
        MESSAGE_ON_FOCUS_LOSS = 302,
        MESSAGE_ON_USER_1 = 401,
        MESSAGE_ON_USER_20 = 420,
        MESSAGE_ON_LEFT_PRESSED = 501,
        MESSAGE_ON_END_RELEASED = 536,
        MESSAGE_ON_COMMIT = 537,
        MESSAGE_ON_REENTRY = 538,
    };

    cUI_Message() { Reset(); }
    cUI_Message(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2, int32_t p3);
    virtual ~cUI_Message() = default;
    cUI_Message(const cUI_Message&) = delete;
    cUI_Message& operator=(const cUI_Message& other);

    // Every field 0 but the third parameter, -1.
    void Reset();
    void CopyTo(cUI_Message& other) const;

    // The target is one of the seven routing kinds.
    bool IsRouted() const;
    // The element is addressed by the message (false for null).
    static bool IsTargetElement(const cUI_Base* element, const cUI_Message& message);
    // The same for an element known by its ID, looked up in the UI's current scene.
    static bool IsTargetID(const cUI_Message& message, cID element);
    cID GetSourceID() const { return source; }

    int32_t id = 0;
    cID target;
    cID source;
    int32_t receivers = 0;
    uint32_t flags = 0;
    int32_t params[3] = {0, 0, -1};
    cID forward;
};
