/** @file cUI_Mess_Sys.h A scene's message system: messages sent at once or queued for the next frame, and delivery. */
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "cID.h"
#include "cUI_Message.h"

class cUI_Base;
class cUI_Scene;

class cUI_Mess_Sys {
public:
    explicit cUI_Mess_Sys(cUI_Scene& scene) : scene(scene) {}
    ~cUI_Mess_Sys() = default;
    cUI_Mess_Sys(const cUI_Mess_Sys&) = delete;
    cUI_Mess_Sys& operator=(const cUI_Mess_Sys&) = delete;

    // Delivered at once (unless the forward rule queues it); 1.
    int32_t SendMessage(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2, int32_t p3);
    // Queued at the front for the next update: 1; 0 for a target or source without a type.
    int32_t PostMessage(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2, int32_t p3);
    // A message to a menu, text, texture or geometry element with a forward routing kind is posted again relative to
    // that element: 1; else 0.
    int32_t Forward(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2, int32_t p3);
    // Once a frame: the queue from the newest message; 0 while the UI is not ready to run menus.
    int32_t Update();
    // One queued message: 1 when it was routed or started a block.
    int32_t Deliver(cUI_Message* message);
    // A block with this id on this element finished: the messages that started it count one receiver less.
    int32_t MessageDone(int32_t id, cID element);
    void Clear();

    size_t GetQueueSize() const;
    // The queued message at `index` from the front (the newest), or null.
    cUI_Message* GetQueued(size_t index) const;

    // Every element of `list` (and below) that the message addresses gets it; `immediate` starts their blocks at once.
    void Route(cUI_Message& message, const std::vector<cUI_Base*>& list, bool immediate);

private:
    struct Entry {
        std::unique_ptr<cUI_Message> message;
        bool removed = false;
    };
    // Removes what was marked while the queue was walked.
    void Purge();

    cUI_Scene& scene;
    std::list<Entry> queue;
    int32_t walking = 0;
};

// A message reaches one element: its named handler, then the event block with the message's id, which starts when
// idle (at once with `immediate`); a busy block fails the message.
void UI_DeliverToElement(cUI_Base* element, cUI_Message& message, bool immediate);
