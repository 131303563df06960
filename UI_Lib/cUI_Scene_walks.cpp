/** @file cUI_Scene_walks.cpp Walks over element lists: broadcasts, event blocks, named callbacks, menus, the bound list. */
#include <algorithm>
#include <functional>

#include "cUI_Base.h"
#include "cUI_DeleteWatch.h"
#include "cUI_EventSystem.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

namespace {
// Visits depth first, parent before children: a list A(B, C), D is visited as A, B, C, D. The
// children are read after the visit returns, so a visit must not delete its own element. `visit`
// is copied at each level, so a visitor that gathers results has to capture them by reference.
template <class Visit>
void Walk(const std::vector<cUI_Base*>& list, Visit visit) {
    for (size_t i = 0; i < list.size(); ++i) {
        cUI_Base* e = list[i];
        visit(e);
        Walk(e->GetChildren(), visit);
    }
}

// Like Walk, for calls that may delete or move elements: each list is taken as it stood before its first call,
// and an element deleted meanwhile is neither called nor descended into.
template <class Call>
void CallEach(const std::vector<cUI_Base*>& list, Call call) {
    // The copy lets a call add to or remove from the live list without disturbing this loop.
    // Siblings added meanwhile are not called, while an element moved elsewhere still is.
    const std::vector<cUI_Base*> taken = list;
    const cUI_DeleteWatch watch;
    for (cUI_Base* e : taken) {
        // An earlier sibling's call may have deleted this one.
        if (watch.WasDeleted(e)) continue;
        call(e);
        // The call may also have deleted its own element. The children are fetched only now, so
        // those the call added are included.
        if (!watch.WasDeleted(e)) CallEach(e->GetChildren(), call);
    }
}
}  // namespace

// The event number limits only the block restart: with an event outside 1 to 999, `mark` and
// `highlight` still reach the whole tree. Event 101 activates each element first and then restarts
// its block 101 as well.
void cUI_Scene::BroadcastEvent(const std::vector<cUI_Base*>& list, int32_t event, bool mark, bool highlight) {
    Walk(list, [&](cUI_Base* e) {
        if (event == 101) e->Activate();
        if (event >= 1 && event <= 999 && e->GetEventSystem() != nullptr) e->GetEventSystem()->RestartBlock(event);
        if (mark) e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        if (highlight) e->SetChangeFlags(e->GetChangeFlags() | cUI_Base::CH_REDRAW);
    });
}

void cUI_Scene::RestartEventRecursive(const std::vector<cUI_Base*>& list, int32_t id, float time) {
    // The time test is written as a negated acceptance so that NaN is refused too; -1 is the one
    // negative value let through.
    if (id < 1 || id > 999 || !(time >= 0.0f || time == -1.0f)) return;
    Walk(list, [&](cUI_Base* e) {
        if (e->GetEventSystem() != nullptr) e->GetEventSystem()->SetBlockClock(id, time);
    });
}

void cUI_Scene::StopEventBlocksRecursive(const std::vector<cUI_Base*>& list) {
    Walk(list, [](cUI_Base* e) {
        if (e->GetEventSystem() != nullptr) e->GetEventSystem()->StopAll();
    });
}

void cUI_Scene::ResetEventBlocksRecursive(const std::vector<cUI_Base*>& list, float value) {
    Walk(list, [&](cUI_Base* e) {
        if (e->GetEventSystem() != nullptr) e->GetEventSystem()->SetAllClocks(value);
    });
}

void cUI_Scene::BindHandlersRecursive(const std::vector<cUI_Base*>& list) {
    // Callbacks may delete or move elements, hence CallEach and not Walk.
    CallEach(list, [](cUI_Base* e) { e->CallEnterCallback(); });
}

void cUI_Scene::ReleaseHandlersRecursive(const std::vector<cUI_Base*>& list) {
    CallEach(list, [](cUI_Base* e) { e->CallLeaveCallback(); });
}

void cUI_Scene::RefreshMenusRecursive(const std::vector<cUI_Base*>& list) {
    Walk(list, [](cUI_Base* e) {
        // The walk goes on below a menu, so menus nested in menus are refreshed as well.
        if (e->GetKind() == UILIB_TYPEID::Menu) UI_GetSceneLink().RefreshMenu(*e);
    });
}

void cUI_Scene::BuildBoundList() {
    // EF_MARK means "already in the bound list". Marks left from an earlier build would make
    // `append` skip those elements, so they are cleared before the list is.
    if (!bound.empty() || bound_list_built != 0) Walk(elements, [](cUI_Base* e) { e->SetElementFlags(e->GetElementFlags() & ~cUI_Base::EF_MARK); });
    bound.clear();
    RebuildElementTable();
    bound.reserve(table.size());
    // The mark keeps an element that several others link to from being listed twice, without
    // searching the list.
    auto append = [&](cUI_Base* e) {
        if ((e->GetElementFlags() & cUI_Base::EF_MARK) != 0) return;
        e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_MARK);
        bound.push_back(e);
    };
    Walk(elements, [&](cUI_Base* e) {
        cNDS_ID& b = e->GetNDSID();
        if (cUI_Base* linked = b.GetLinkedElement(this)) append(linked);
    });
    // Each table entry with a linked element adds a change to that element, so three entries
    // linking to one element call its AddChange three times. This has to come before the sort,
    // which reads the change counters.
    for (cUI_Base* e : table) {
        cUI_Base* linked = e->GetNDSID().GetCachedLinked();
        if (linked == nullptr) continue;
        linked->GetNDSID().AddChange();
        e->GetNDSID().BumpChainCounters();
    }
    // Highest counter first, with ties kept in walk order: A 1, B 3, C 1 becomes B, A, C.
    std::stable_sort(bound.begin(), bound.end(), [](cUI_Base* a, cUI_Base* b) {
        return a->GetNDSID().GetChangeCounter() > b->GetNDSID().GetChangeCounter();
    });
    screen_element = nullptr;
    // Elements with a field are appended after the sort, so those not already listed follow the
    // sorted part in walk order. If several elements name a screen callback, the last one walked
    // becomes `screen_element`.
    Walk(elements, [&](cUI_Base* e) {
        if (UI_FindScreenCallback(e->GetCallbackName()) != nullptr) screen_element = e;
        if (e->GetNDSID().HasContextOrField() && (e->GetNDSID().GetField() != 0)) append(e);
    });
}

void cUI_Scene::ForgetTree(cUI_Base* root) {
    if (root == nullptr) return;
    std::vector<cUI_Base*> gone{root};
    Walk(root->GetChildren(), [&](cUI_Base* e) { gone.push_back(e); });
    // Sorted once so that each `is_gone` test below is a binary search. Both use std::less because
    // plain < gives no dependable order for unrelated pointers.
    std::sort(gone.begin(), gone.end(), std::less<cUI_Base*>());
    auto is_gone = [&](const cUI_Base* e) {
        return e != nullptr && std::binary_search(gone.begin(), gone.end(), e, std::less<const cUI_Base*>());
    };
    std::erase_if(bound, is_gone);
    // Detached elements may come back: unmarked, they can join the bound list again when it is rebuilt; their
    // cached linked elements may be deleted while they are out, so they look them up again.
    for (cUI_Base* e : gone) {
        e->SetElementFlags(e->GetElementFlags() & ~cUI_Base::EF_MARK);
        e->GetNDSID().DropCache();
    }
    bound_list_built = 0;
    // A menu's own layer system may hold the leaving elements: it attaches its subtree again before drawing.
    ++plane_epoch;
    focus.ForgetTree(gone);
    // The focus held by the UI system is separate from this scene's own focus system, so it is
    // dropped separately.
    if (cUI_System* ui = cUI_System::Get()) {
        if (is_gone(ui->GetFocusedElement())) ui->SetFocusedElement(nullptr);
    }
    std::erase_if(scene_controls, is_gone);
    std::erase_if(pointer_list, is_gone);
    if (is_gone(screen_element)) screen_element = nullptr;
    if (is_gone(tab_list)) tab_list = nullptr;
    if (is_gone(menu_element)) {
        menu_element = nullptr;
        menu_searched = 0;
    }
    // Entries are blanked in place, not erased, so the others keep their positions.
    for (ContextEntry& c : context_table)
        if (is_gone(c.element)) c = ContextEntry();
    // Bindings elsewhere in the tree may still cache a linked element that is going.
    Walk(elements, [&](cUI_Base* e) {
        if (is_gone(e->GetNDSID().GetCachedLinked())) e->GetNDSID().DropCache();
    });
    MarkChanged();
}

cUI_EVB* cUI_Scene::FindEventBlock(int32_t block_id, cID element) {
    cUI_Base* e = FindElementByID(element);
    return e != nullptr ? e->FindEventBlock(block_id) : nullptr;
}

void cUI_Scene::SetBlocksTime(float time, const cUI_Message& message, const std::vector<cUI_Base*>& list) {
    for (cUI_Base* e : list) {
        // Children are searched whether or not their parent matched. The block test also guards
        // the next line, which uses the event system without a null check.
        if (cUI_Message::IsTargetElement(e, message) && e->FindEventBlock(message.id) != nullptr) {
            e->GetEventSystem()->SetBlockClock(message.id, time);
            // Sent once for each matching element, not once for the message.
            if (time == -1) UI_GetSceneLink().MessageDone(*this, message.id, e->GetElementID());
        }
        SetBlocksTime(time, message, e->GetChildren());
    }
}
