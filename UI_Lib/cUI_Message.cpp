/** @file cUI_Message.cpp A message's fields and the test of which elements it addresses. */
#include "cUI_Message.h"

#include "UI_TypeIDs.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
// Holds a message's fields and decides which elements it addresses. A target is either a concrete
// element ID, matched by equality, or a routing kind given by its type index; the parent and child
// kinds are then measured from the message's source. The element test does the real work, and the
// ID test finds the element in the current scene before handing over to it. The look-up helpers
// ask the UI system afresh on each call and give null when there is none.
cUI_Base* InCurrentScene(cID id) {
    cUI_System* ui = cUI_System::Get();
    cUI_Scene* scene = ui != nullptr ? ui->GetCurrentScene() : nullptr;
    return scene != nullptr ? scene->FindElementByID(id) : nullptr;
}

const cUI_Base* FocusedElement() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFocusedElement() : nullptr;
}

bool HasDirectChild(const cUI_Base& element, cID child) {
    for (const cUI_Base* c : element.GetChildren())
        if (c->GetElementID() == child) return true;
    return false;
}
}  // namespace

cUI_Message::cUI_Message(int32_t id, cID source, cID target, cID forward, uint32_t flags, int32_t p1, int32_t p2, int32_t p3) {
    Reset();
    this->id = id;
    this->source = source;
    this->target = target;
    this->forward = forward;
    this->flags |= flags;
    params[0] = p1;
    params[1] = p2;
    params[2] = p3;
}

cUI_Message& cUI_Message::operator=(const cUI_Message& other) {
    // Without this check, assigning a message to itself would let Reset wipe the fields before
    // CopyTo could read them.
    if (&other == this) return *this;
    Reset();
    other.CopyTo(*this);
    return *this;
}

void cUI_Message::Reset() {
    id = 0;
    target = cID();
    source = cID();
    receivers = 0;
    flags = 0;
    params[0] = params[1] = 0;
    params[2] = -1;
    forward = cID();
}

void cUI_Message::CopyTo(cUI_Message& other) const {
    if (&other == this) return;
    other.id = id;
    other.target = target;
    other.source = GetSourceID();
    other.receivers = receivers;
    other.flags = flags;
    for (int i = 0; i < 3; ++i) other.params[i] = params[i];
    other.forward = forward;
}

bool cUI_Message::IsRouted() const {
    switch (target.GetTypeIndex()) {
        case UILIB_TYPEID::Global:
        case UILIB_TYPEID::MessImmediateChildren:
        case UILIB_TYPEID::MessAllChildren:
        case UILIB_TYPEID::MessParent:
        case UILIB_TYPEID::MessAllParents:
        case UILIB_TYPEID::MessFocus:
        case UILIB_TYPEID::Grouping:
            return true;
        default:
            return false;
    }
}

bool cUI_Message::IsTargetElement(const cUI_Base* element, const cUI_Message& m) {
    if (element == nullptr) return false;
    const cID e = element->GetElementID();
    if (e == m.target) return true;
    switch (m.target.GetTypeIndex()) {
        case UILIB_TYPEID::Global: return true;
        case UILIB_TYPEID::MessImmediateChildren: return element->GetParentID() == m.source;
        case UILIB_TYPEID::MessAllChildren: return element->HasAncestorID(m.source);
        // Asked from the candidate's side: it is the parent if the source's ID is among its direct
        // children, so the source needs no look-up.
        case UILIB_TYPEID::MessParent: return HasDirectChild(*element, m.source);
        // Here the source is looked up and asked whether the candidate is above it. A source that
        // is not in the current scene therefore reaches no ancestor.
        case UILIB_TYPEID::MessAllParents: {
            const cUI_Base* s = InCurrentScene(m.source);
            return s != nullptr && s != element && s->HasAncestorID(e);
        }
        case UILIB_TYPEID::MessFocus: return element == FocusedElement();
        // The target's item index carries the group number, narrowed to a signed 16-bit value:
        // 65535 is compared as -1.
        case UILIB_TYPEID::Grouping: return element->GetSecondOrder() == static_cast<int16_t>(m.target.GetItemIndex());
        default: return false;
    }
}

bool cUI_Message::IsTargetID(const cUI_Message& m, cID element) {
    if (element == m.target) return true;
    switch (m.target.GetTypeIndex()) {
        case UILIB_TYPEID::Global: return true;
        // These kinds depend on the tree, focus or grouping, so the ID must resolve to an element;
        // one that is not found gives null, which the element test answers with false. Global
        // needs no look-up.
        case UILIB_TYPEID::MessImmediateChildren:
        case UILIB_TYPEID::MessAllChildren:
        case UILIB_TYPEID::MessParent:
        case UILIB_TYPEID::MessAllParents:
        case UILIB_TYPEID::MessFocus:
        case UILIB_TYPEID::Grouping: return IsTargetElement(InCurrentScene(element), m);
        default: return false;
    }
}
