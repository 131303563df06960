/** @file cUI_Mess_Sys.cpp Sending, posting, forwarding and routing messages; the frame's delivery; blocks reporting back. */
#include "cUI_Mess_Sys.h"

#include "UI_TypeIDs.h"
#include "cUI_Base.h"
#include "cUI_DeleteWatch.h"
#include "cUI_EVB.h"
#include "cUI_EventSystem.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
// Carries messages to elements by starting the event block that has the message's id. SendMessage
// routes at once, while PostMessage queues for Update, which hands each waiting entry to Deliver.
// A delivered entry stays queued until MessageDone has counted off its receivers; a failed one is
// dropped. Handlers may post, clear or report back during delivery, so entries are only marked as
// removed, and Purge erases them once the walking counter is back at zero. Handlers may also
// delete elements, which is why delete watches surround the callbacks.
bool Mess_Sys_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// The list and everything below it, parents before their children.
void Collect(const std::vector<cUI_Base*>& list, std::vector<cUI_Base*>& out) {
    for (cUI_Base* e : list) {
        out.push_back(e);
        Collect(e->GetChildren(), out);
    }
}

// Falls back to 0 while no UI system exists.
float UITime() {
    cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetClock().GetTime() : 0.0f;
}
}  // namespace

void UI_DeliverToElement(cUI_Base* element, cUI_Message& message, bool immediate) {
    if (element == nullptr) return;
    // The callback hears every message, also those whose id lies outside the block range checked
    // further down. Its very first delivery is preceded by one call with id 0, and the callback
    // count keeps that from happening twice. Either call may delete the element, hence the check
    // after each.
    if (const UI_ScreenCallback callback = element->FindCallback()) {
        const cUI_DeleteWatch watch;
        if (element->GetCallbackCount() == 0) {
            callback(element, 0);
            if (watch.WasDeleted(element)) return;
            element->SetCallbackCount(1);
        }
        callback(element, message.id);
        if (watch.WasDeleted(element)) return;
    }
    cUI_EventSystem* events = element->GetEventSystem();
    // A scene-control element without blocks of its own hands the delivery to the scene it hosts.
    if (events == nullptr) {
        if (cUI_Base* root = element->GetHostedRoot()) UI_DeliverToElement(root, message, immediate);
        return;
    }
    if (message.id < cUI_Message::FIRST_BLOCK_ID || message.id > cUI_Message::LAST_BLOCK_ID) return;
    cUI_EVB* block = events->FindBlock(message.id);
    if (block == nullptr) return;
    // A running block is not started again: the message has failed.
    if (block->IsRunning()) {
        message.flags |= cUI_Message::MF_FAILED;
        return;
    }
    // The block is marked as running and counted as a receiver even if it does not run right here.
    // Blocks flagged BF_NOT_IMMEDIATE, and deliveries that are not immediate, are just left
    // marked.
    block->SetRunning(true);
    block->SetParams(message.params[0], message.params[1], message.params[2]);
    ++message.receivers;
    if (immediate && (block->GetFlags() & cUI_EVB::BF_NOT_IMMEDIATE) == 0) block->Run(UITime(), 1.0f);
}

int32_t cUI_Mess_Sys::Forward(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2,
                              int32_t p3) {
    (void)source;
    // Relays only if both ids are complete. The old target becomes the source and the forward id
    // becomes the target, so "to menu M, forward to all children" turns into "from M to all its
    // children". The new forward id is empty, which makes the nested Forward inside PostMessage
    // stop at once.
    if (!Mess_Sys_Complete(target) || !Mess_Sys_Complete(forward)) return 0;
    const uint16_t kind = target.GetTypeIndex();
    if (kind != UILIB_TYPEID::Geometry && kind != UILIB_TYPEID::Text && kind != UILIB_TYPEID::Texture && kind != UILIB_TYPEID::Menu)
        return 0;
    PostMessage(id, target, forward, cID(), flags, p1, p2, p3);
    return 1;
}

int32_t cUI_Mess_Sys::SendMessage(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2,
                                  int32_t p3) {
    // A forwarded message is queued even though it was sent; anything else is routed immediately
    // and never enters the queue. The answer is 1 whether or not anyone received it.
    if (Forward(id, source, target, forward, flags, p1, p2, p3) != 0) return 1;
    cUI_Message message(id, source, target, forward, 0, p1, p2, p3);
    message.flags = flags;
    Route(message, scene.GetElements(), true);
    return 1;
}

int32_t cUI_Mess_Sys::PostMessage(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2,
                                  int32_t p3) {
    if (target.GetTypeIndex() == 0 || source.GetTypeIndex() == 0) return 0;
    if (Forward(id, source, target, forward, flags, p1, p2, p3) != 0) return 1;
    // New entries go to the front, behind the point Update has reached, so a handler that posts
    // from its own delivery cannot keep the walk going forever.
    queue.push_front(Entry{std::make_unique<cUI_Message>(id, source, target, forward, flags, p1, p2, p3), false});
    return 1;
}

void cUI_Mess_Sys::Route(cUI_Message& message, const std::vector<cUI_Base*>& list, bool immediate) {
    const uint16_t kind = message.target.GetTypeIndex();
    cUI_Base* s = nullptr;
    if (kind == UILIB_TYPEID::MessImmediateChildren || kind == UILIB_TYPEID::MessAllChildren ||
        kind == UILIB_TYPEID::MessParent || kind == UILIB_TYPEID::MessAllParents) {
        // These four kinds are relative to the sender, so the message reaches nobody when the
        // source element cannot be found.
        s = scene.FindElementByID(message.source);
        if (s == nullptr) return;
    }
    // The receivers are settled first: a handler may delete elements of the tree as it runs.
    std::vector<cUI_Base*> receivers;
    switch (kind) {
        case UILIB_TYPEID::Global: Collect(list, receivers); break;
        case UILIB_TYPEID::MessImmediateChildren: receivers = s->GetChildren(); break;
        case UILIB_TYPEID::MessAllChildren: Collect(s->GetChildren(), receivers); break;
        case UILIB_TYPEID::MessParent:
            if (s->GetParent() != nullptr) receivers.push_back(s->GetParent());
            break;
        case UILIB_TYPEID::MessAllParents:
            for (cUI_Base* up = s->GetParent(); up != nullptr; up = up->GetParent()) receivers.push_back(up);
            break;
        default: {
            std::vector<cUI_Base*> all;
            Collect(list, all);
            for (cUI_Base* e : all)
                if (cUI_Message::IsTargetElement(e, message)) receivers.push_back(e);
        }
    }
    // One watch covers the whole loop, so an element deleted by an earlier receiver is skipped
    // when its turn comes.
    const cUI_DeleteWatch watch;
    for (cUI_Base* e : receivers)
        if (!watch.WasDeleted(e)) UI_DeliverToElement(e, message, immediate);
}

int32_t cUI_Mess_Sys::Deliver(cUI_Message* m) {
    if (m == nullptr) return 0;
    // Reports of finished blocks only mark messages while one is being delivered.
    ++walking;
    int32_t result = 1;
    cUI_Base* menu = scene.GetMenuElement();
    // The scene's menu also reacts to messages meant for others: its block with the same id is
    // played from clock 0 right away. It is left out when it is the target itself, which is
    // handled below, or when the block is running or not immediate.
    if (menu != nullptr && menu->GetElementID() != m->target && menu->GetEventSystem() != nullptr && m->id != 0) {
        cUI_EVB* block = menu->GetEventSystem()->FindBlock(m->id);
        if (block != nullptr && (block->GetFlags() & (cUI_EVB::BF_RUNNING | cUI_EVB::BF_NOT_IMMEDIATE)) == 0) {
            const cUI_DeleteWatch watch;
            block->SetClock(0);
            block->Run(0, 1);
            // The block was run by hand, so it must not stay marked as running.
            if (!watch.WasDeleted(menu)) block->SetRunning(false);
        }
    }
    if (m->IsRouted() || !Mess_Sys_Complete(m->target)) {
        // A message that already has receivers is not routed a second time.
        if (m->receivers <= 0) {
            Route(*m, scene.GetElements(), false);
            m->flags |= cUI_Message::MF_DELIVERED;
        }
    } else {
        // An exact target answers 1 only if its block was started; a missing element, a missing
        // block or a busy block leaves 0.
        result = 0;
        cUI_Base* e = scene.FindElementByID(m->target);
        const cUI_DeleteWatch watch;
        if (e != nullptr) {
            if (const UI_ScreenCallback callback = e->FindCallback()) callback(e, m->id);
        }
        cUI_EventSystem* events = e != nullptr && !watch.WasDeleted(e) ? e->GetEventSystem() : nullptr;
        cUI_EVB* block = events != nullptr && m->id != 0 ? events->FindBlock(m->id) : nullptr;
        if (block == nullptr) {
            m->flags |= cUI_Message::MF_DELIVERED | cUI_Message::MF_FAILED;
        } else if (block->IsRunning()) {
            m->flags |= cUI_Message::MF_FAILED;
        } else {
            block->SetRunning(true);
            block->SetParams(m->params[0], m->params[1], m->params[2]);
            ++m->receivers;
            m->flags |= cUI_Message::MF_DELIVERED;
            if ((m->flags & cUI_Message::MF_RESTART) != 0) block->SetClock(0);
            result = 1;
        }
    }
    // The purge may free the message itself, so nothing reads it after this point.
    if (--walking == 0) Purge();
    return result;
}

int32_t cUI_Mess_Sys::Update() {
    const cUI_System* ui = cUI_System::Get();
    // Outside the menu state nothing is delivered, and posted messages wait in the queue.
    if (ui == nullptr || !ui->IsReady() || ui->GetState() != cUI_System::STATE_MENUS) return 0;
    ++walking;
    // From the front: the newest first. Messages posted meanwhile go in front of the walk and wait for the next frame.
    for (Entry& entry : queue) {
        if (entry.removed) continue;
        cUI_Message* m = entry.message.get();
        // Delivered earlier: the entry remains while receivers are still running and goes once
        // none are left, which includes messages that found no receiver.
        if ((m->flags & cUI_Message::MF_DELIVERED) != 0) {
            if (m->receivers <= 0) entry.removed = true;
            continue;
        }
        Deliver(m);
        // With several receivers, one busy block is enough to mark the message as failed and drop
        // it, although the others have started.
        if ((m->flags & cUI_Message::MF_FAILED) != 0) entry.removed = true;
    }
    if (--walking == 0) Purge();
    return 1;
}

// Each matching entry loses one receiver. With three receivers the entry survives two reports and
// is marked as removed by the third.
int32_t cUI_Mess_Sys::MessageDone(int32_t id, cID element) {
    for (Entry& entry : queue) {
        cUI_Message* m = entry.message.get();
        if (entry.removed || m->id != id || !cUI_Message::IsTargetID(*m, element)) continue;
        if (--m->receivers <= 0) entry.removed = true;
    }
    if (walking == 0) Purge();
    return 1;
}

void cUI_Mess_Sys::Clear() {
    // Marking instead of erasing keeps the entry under delivery alive when a handler calls this.
    for (Entry& entry : queue) entry.removed = true;
    if (walking == 0) Purge();
}

void cUI_Mess_Sys::Purge() { queue.remove_if([](const Entry& entry) { return entry.removed; }); }

size_t cUI_Mess_Sys::GetQueueSize() const {
    size_t n = 0;
    for (const Entry& entry : queue)
        if (!entry.removed) ++n;
    return n;
}

// The index counts live entries only, with 0 as the newest. The queue keeps ownership, so the
// pointer lasts until the entry is purged.
cUI_Message* cUI_Mess_Sys::GetQueued(size_t index) const {
    for (const Entry& entry : queue) {
        if (entry.removed) continue;
        if (index == 0) return entry.message.get();
        --index;
    }
    return nullptr;
}
