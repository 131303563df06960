/** @file cFR_System.cpp The menu stack's step and draw, opening and closing nodes, and the bookmark list. */
#include "cFR_System.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cBPC_System.h"
#include "cFR_Base.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUIWGT_System.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"
#include "kt_core.h"

namespace {
// Runs the stack of open menu nodes, bottom entry first, and keeps the bookmark list. Open_Menu
// puts a clone of a node on the stack or takes up the entry already there; Update then steps the
// entries and closes or removes those that are done, and Draw shows them. The stack owns its
// clones. While a pass runs, removed nodes are parked in the graveyard and deleted at its end,
// because a node may be removed from inside its own step.
constexpr int32_t kSysReentry = cUI_Message::MESSAGE_ON_REENTRY;

// An ID counts as complete when both its type and its item index are nonzero; bookmarks and forced
// contexts depend on this test.
bool FRSys_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

cUI_Scene* FRSys_SceneOf(cFR_Base* node) {
    auto* menu = dynamic_cast<cFR_Menu*>(node);
    return menu != nullptr ? menu->GetScene() : nullptr;
}
}  // namespace

// --- bookmarks ---

int32_t cFR_Selection_List::Add(cID id, cID context) {
    // Gives -1 for an incomplete ID or a full list, otherwise the index of the new pair.
    // Duplicates are not looked for; a caller that wants none asks Find first.
    if (!FRSys_Complete(id) || list.count >= CAPACITY) return -1;
    list.pairs[list.count] = {id, context};
    return list.count++;
}

int32_t cFR_Selection_List::Find(cID id, cID context) const {
    for (int32_t i = 0; i < list.count; ++i)
        if (list.pairs[i].id == id && list.pairs[i].context == context) return i;
    return -1;
}

bool cFR_Selection_List::Remove(cID id, cID context) {
    const int32_t at = Find(id, context);
    if (at < 0) return false;
    // Closes the gap by moving later pairs down, so their order holds but their indices change.
    // Removing index 0 of three moves 1 to 0 and 2 to 1, then blanks slot 2 and leaves count 2.
    for (int32_t i = at; i + 1 < list.count; ++i) list.pairs[i] = list.pairs[i + 1];
    list.pairs[--list.count] = Pair();
    return true;
}

void cFR_Selection_List::Remove_Element(cID context) {
    int32_t kept = 0;
    // Packs the list in place: kept is never ahead of i, so no pair is overwritten before it has
    // been read. The slots left over are blanked afterwards.
    for (int32_t i = 0; i < list.count; ++i)
        if (list.pairs[i].context != context) list.pairs[kept++] = list.pairs[i];
    for (int32_t i = kept; i < list.count; ++i) list.pairs[i] = Pair();
    list.count = kept;
}

void cFR_Selection_List::Clear() { list = Record(); }

bool cFR_Selection_List::Load(const Record& in) {
    // The list is emptied before the checks and filled after the last of them, so a rejected
    // record leaves no bookmarks at all rather than some of them.
    Clear();
    if (in.count < 0 || in.count > CAPACITY) {
        BPC_WarningPrintf("Bookmarks of the save hold %d pairs - none taken", in.count);
        return false;
    }
    for (int32_t i = 0; i < in.count; ++i) {
        if (!FRSys_Complete(in.pairs[i].id)) {
            BPC_WarningPrintf("Bookmark %d of the save names no menu - none taken", i);
            return false;
        }
    }
    list.count = in.count;
    for (int32_t i = 0; i < in.count; ++i) list.pairs[i] = in.pairs[i];
    return true;
}

void cFR_Selection_List::Load_From_Scene(const Record* scene_copy) {
    if (scene_copy != nullptr) list = *scene_copy;
}

void cFR_Selection_List::Store_To_Scene(Record* scene_copy) const {
    if (scene_copy != nullptr) *scene_copy = list;
}

// --- the stack ---

cFR_System::cFR_System() { Reset(); }

cFR_System::~cFR_System() {
    Reset();
    overlay.Reset();
}

void cFR_System::Reset() {
    std::vector<cFR_Base*> gone;
    // The entries are moved out first, so the stack is already empty while the nodes are being
    // deleted.
    gone.swap(open);
    // A node whose step reset the stack is still running: it goes when the step ends.
    if (stepping) {
        graveyard.insert(graveyard.end(), gone.begin(), gone.end());
    } else {
        for (cFR_Base* node : gone) delete node;
    }
    exceptions.clear();
    widgets_rendered = 0;
    run = 1;
    exception_input = 0;
    if (cUI_System* ui = cUI_System::Get()) ui->SetGameDataChanged(false);
}

cFR_Base* cFR_System::Get(int32_t i) const {
    return i >= 0 && i < Count() ? open[static_cast<size_t>(i)] : nullptr;
}

cID cFR_System::Forced_Or(cID context) const {
    // A complete context forced by the flow wins over the caller's; without a flow, or with an
    // incomplete forced ID, the caller's stands.
    const cID forced = flow != nullptr ? flow->Get_Forced_Context() : cID();
    return FRSys_Complete(forced) ? forced : context;
}

void cFR_System::Post_Event(cUI_Scene& scene, int32_t id) {
    scene.GetMessages().PostMessage(id, cID(UILIB_TYPEID::User, 1), cID(UILIB_TYPEID::Global, 1), cID(), 0, 0, 0, -1);
}

// Restarts the event's block on top-level elements that have one and passes the event on to their
// children. The mark and highlight arguments affect just the children's broadcast; top-level
// elements are flagged for refresh in either case.
void cFR_System::Replay_Event(cUI_Scene& scene, int32_t event, bool mark, bool highlight) {
    const std::vector<cUI_Base*> top = scene.GetElements();  // an activation may change the top level
    for (cUI_Base* e : top) {
        if (event == cUI_Message::MESSAGE_ON_CREATE) e->Activate();
        if (e->GetEventSystem() != nullptr && e->FindEventBlock(event) != nullptr) e->GetEventSystem()->RestartBlock(event);
        e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        cUI_Scene::BroadcastEvent(e->GetChildren(), event, mark, highlight);
    }
}

cFR_Base* cFR_System::Open_Menu(cFR_Base* node, cUI_Base* parent, cID context) {
    if (node == nullptr) return nullptr;
    const cID use = Forced_Or(context);
    for (cFR_Base* entry : open) {
        // One entry per ID: a node already open is revived where it stands in the stack. It is
        // neither cloned nor moved to the top, and parent is ignored.
        if (entry->Get_ID() != node->Get_ID()) continue;
        entry->Set_Active(1);
        entry->Set_Finished(0);
        entry->Set_Context_ID(use);
        // Just an entry of type FlowBox that has a scene gets the re-entry events; others are
        // merely made active and unfinished with the new context.
        cUI_Scene* scene = entry->Get_ID().GetTypeIndex() == UILIB_TYPEID::FlowBox ? FRSys_SceneOf(entry) : nullptr;
        if (scene != nullptr) {
            scene->SetInputLock(0);
            // The menu's own exit stopped its dispatch as it left; taken up again, its event blocks (the exits
            // among them) must run again, or the menu shows and answers nothing.
            scene->SetDispatchStopped(false);
            Post_Event(*scene, kSysReentry);
            Replay_Event(*scene, kSysReentry, true, false);
            scene->MarkChanged();
            if (cUI_System* ui = cUI_System::Get()) ui->SetPendingInputCode(0);
            Broadcast_Event(kSysReentry);
        }
        return entry;
    }
    cFR_Base* clone = node->Clone();
    if (clone == nullptr) return nullptr;
    if (parent != nullptr) clone->Set_Source_Element(parent);
    clone->Set_Context_ID(use);
    // The result is not checked: a menu whose file no resource has is still put on the stack,
    // without a scene.
    if (auto* menu = dynamic_cast<cFR_Menu*>(clone)) menu->Load_Menu();
    open.push_back(clone);
    return clone;
}

void cFR_System::Remove_Entry(cFR_Base* entry) {
    const auto it = std::find(open.begin(), open.end(), entry);
    // An entry no longer on the stack is left alone, so one that a Reset has already parked in the
    // graveyard is not parked a second time.
    if (it == open.end()) return;
    open.erase(it);
    if (stepping) {
        graveyard.push_back(entry);
    } else {
        delete entry;
    }
}

int32_t cFR_System::Update() {
    // Tried on each call until the resource is loaded, even while run is 0. A resource that is
    // found but not yet loaded is waited for without a warning.
    if (overlay.texture == nullptr) {
        cRM_System* resources = cRM_System::GetCurrent();
        cRM_Resource* r = resources != nullptr ? resources->FindResource(cID::FromValue(BACKDROP_RESOURCE)) : nullptr;
        if (r != nullptr && r->GetLoaded() != nullptr) {
            overlay.texture = static_cast<cZE_Texture*>(r->GetLoaded());
            // Full display size, centred: the reset takes the display's size and keeps the picture.
            overlay.Reset();
        } else if (resources != nullptr && r == nullptr && !backdrop_reported) {
            // Turning menus then show over nothing.
            BPC_WarningPrintf("The menus' backdrop texture [%u] is not among the resources", BACKDROP_RESOURCE);
            backdrop_reported = true;
        }
    }
    if (run == 0) return 1;
    // A step reached again from inside itself would wait for itself for ever.
    const std::thread::id me = std::this_thread::get_id();
    if (busy.load() != 0 && busy_owner == me) return 1;
    // A failed exchange writes the value it found into expected, so it must be set back to 0
    // before the next try; otherwise the loop could take a lock that another thread holds.
    for (int32_t expected = 0; !busy.compare_exchange_weak(expected, 1); expected = 0) std::this_thread::yield();
    busy_owner = me;
    if (KT_Game_Core == nullptr || KT_Game_Core->initialised != 0) {
        stepping = true;
        // Once the top entry answers Is_IF, this stays set for the rest of the pass and holds back
        // both the restart marks and the closing of finished entries.
        bool if_on_top = false;
        cFR_Base* entry = open.empty() ? nullptr : open.front();
        while (entry != nullptr) {
            const auto at = std::find(open.begin(), open.end(), entry);
            // Remembered before the step, since Process may change the stack. A menu opened by the
            // topmost entry therefore waits for the next pass, while one opened by a lower entry
            // is still reached in this one.
            cFR_Base* above = at + 1 < open.end() ? *(at + 1) : nullptr;
            cFR_Base* opened = nullptr;
            const int32_t r = entry->Process(opened);
            if (!open.empty() && open.back()->Is_IF()) if_on_top = true;
            const bool still_open = std::find(open.begin(), open.end(), entry) != open.end();
            if (still_open) {
                auto* menu = dynamic_cast<cFR_Menu*>(entry);
                if (!if_on_top && menu != nullptr && !menu->Is_Active() && !menu->Needs_Restart() &&
                    menu->GetScene() != nullptr && r != FR_PENDING)
                    menu->Set_Needs_Restart(1);
                // An active dialog higher up keeps a finished entry open for this pass; a routed
                // entry is removed regardless.
                bool dialog_above = false;
                for (auto it = std::find(open.begin(), open.end(), entry) + 1; it < open.end(); ++it)
                    if ((*it)->Is_Dialog() && (*it)->Is_Active()) dialog_above = true;
                // A routed entry goes without Close_Entry, so no menu beneath is made current or
                // sent the re-entry event.
                if (r == FR_ROUTED) {
                    Remove_Entry(entry);
                } else if (r == FR_FINISHED && !if_on_top && !dialog_above) {
                    Close_Entry(entry);
                }
            }
            // The remembered entry may have gone meanwhile (a reset from inside a step): the pass ends.
            entry = above != nullptr && std::find(open.begin(), open.end(), above) != open.end() ? above : nullptr;
        }
        stepping = false;
        std::vector<cFR_Base*> gone;
        // Swapped out after stepping is cleared, so a destructor that removes further nodes does
        // not add to the vector being walked.
        gone.swap(graveyard);
        for (cFR_Base* node : gone) delete node;
    }
    // Cleared while the lock is still held; after the release it could wipe the ID of the thread
    // that took the lock next.
    busy_owner = std::thread::id();
    busy.store(0);
    return 1;
}

void cFR_System::Close_Entry(cFR_Base* entry) {
    // Looked up while the entry is still on the stack, which is why the search starts one below
    // the top.
    cFR_Base* back = Find_Menu_Of_Node_Type();
    if (entry->Get_Return()) return;
    cUI_System* ui = cUI_System::Get();
    // With no other menu to go back to, the entry stays until its flip state is cleared, and then
    // no scene is current.
    if (back == entry || back == nullptr) {
        const auto* menu = dynamic_cast<const cFR_Menu*>(entry);
        if (menu != nullptr && menu->Get_Overlay().flip_state != 0) return;
        Remove_Entry(entry);
        if (ui != nullptr) ui->SetCurrentScene(nullptr);
        return;
    }
    if (cUI_Scene* scene = FRSys_SceneOf(back)) {
        if (ui != nullptr) ui->SetCurrentScene(scene);
        scene->SetInputLock(0);
        if (entry->Get_Allow_Reentry_On_Exit()) {
            Post_Event(*scene, kSysReentry);
            Replay_Event(*scene, kSysReentry, false, false);
        }
        scene->GetFocusSystem().Reset();
    }
    // Removal comes last: outside a step it deletes the entry at once, and the code above still
    // reads it.
    Remove_Entry(entry);
}

int32_t cFR_System::Draw() {
    // Only a shown menu that hides the others hides them: one left inactive in the stack (the load screen under
    // the desk it opened) hides nothing.
    const cFR_Menu* only = Find_Show_Only_Me_Menu();
    const bool only_me = only != nullptr;
    cUI_System* ui = cUI_System::Get();
    // An early widget rendering that is done once: after it has drawn something, the flag blocks
    // it until Reset.
    if (!Has_Dialog() && BPC_System().GetQuality() != BPC_QUALITY_LOW && widgets_rendered == 0 && ui != nullptr) {
        if (ui->GetWidgets().RenderDirtyWidgets() != 0) widgets_rendered = 1;
    }
    int32_t counter = 0;
    const cFR_Menu* active = Get_Active_Menu();
    if (run != 0) {
        // Walks a copy, so an entry opened or closed during a draw does not invalidate the loop; a
        // newly opened one is first drawn next time.
        const std::vector<cFR_Base*> entries = open;
        // It hides only what lies beneath it: a menu above (the screen it replaced, still playing its way out) is
        // drawn, or it would never finish leaving.
        bool beneath = only_me && std::find(entries.begin(), entries.end(), only) != entries.end();
        for (cFR_Base* e : entries) {
            if (e == only) beneath = false;
            if (beneath && e != active) {
                auto* menu = dynamic_cast<cFR_Menu*>(e);
                if (menu != nullptr && !menu->Needs_Restart()) menu->Set_Needs_Restart(1);
                // A hidden menu keeps no still picture (the blur under the hub that opened the screen over it): shown
                // again, it is live at once, or it would stand still and drop the clicks of its first frames.
                if (menu != nullptr && menu->Get_Overlay().Is_On() && menu->Get_Overlay().flip_state == cFR_Overlay::FLIP_NONE)
                    menu->Get_Overlay().Reset();
                continue;
            }
            e->Draw(counter);
        }
    }
    Update_Exceptions();
    if (Has_Dialog()) return 1;
    if (counter != 0 && ui != nullptr) {
        ui->GetWidgets().RenderDirtyWidgets();
        cZE_System::Get()->GetShaderManager().Begin2D(false);
    }
    return 1;
}

cFR_Menu* cFR_System::Get_Active_Menu() const {
    cFR_Menu* found = nullptr;
    // An active exception menu takes precedence over the stack. In both loops the last match wins,
    // which on the stack is the topmost one.
    for (const auto& e : exceptions)
        if (e->menu != nullptr && e->menu->Is_Active()) found = e->menu;
    if (found != nullptr) return found;
    for (cFR_Base* entry : open) {
        auto* menu = dynamic_cast<cFR_Menu*>(entry);
        if (menu != nullptr && menu->Is_Active()) found = menu;
    }
    return found;
}

cFR_Base* cFR_System::Find_Menu_Of_Node_Type() const {
    // Starts at the second entry from the top, or at the sole entry. With three open it checks
    // index 1, then 0; with one it may return the very entry that is closing.
    int32_t i = Count() - 1;
    if (i > 0) --i;
    for (; i >= 0; --i)
        if (open[static_cast<size_t>(i)]->Get_ID().GetTypeIndex() == UILIB_TYPEID::FlowBox) return open[static_cast<size_t>(i)];
    return nullptr;
}

int32_t cFR_System::Deactivate_All() { return Deactivate_All_But(nullptr); }

int32_t cFR_System::Deactivate_All_But(const cFR_Base* keep) {
    for (cFR_Base* entry : open) {
        if (entry == keep) continue;
        // Nothing is removed here and the active state is untouched. The return flag is cleared
        // because Close_Entry leaves an entry open while it is set.
        entry->Set_Finished(1);
        entry->Set_Return(0);
    }
    return 1;
}

cFR_Menu* cFR_System::Find_Show_Only_Me_Menu() const {
    cFR_Menu* found = nullptr;
    for (cFR_Base* entry : open) {
        auto* menu = dynamic_cast<cFR_Menu*>(entry);
        // Counts active menus alone, unlike Has_Show_Only_Me, which also takes inactive entries
        // and other nodes.
        if (menu != nullptr && menu->Is_Active() && menu->Get_ShowOnlyMe()) found = menu;
    }
    return found;
}

cFR_Base* cFR_System::Get_Top_Active_Menu() const {
    cFR_Base* found = nullptr;
    for (cFR_Base* entry : open)
        if (entry->Is_Menu() && entry->Is_Active()) found = entry;
    return found;
}

// Looks at the last entry alone, active or not; null when that entry is no menu.
cFR_Base* cFR_System::Get_Top_Menu() const { return !open.empty() && open.back()->Is_Menu() ? open.back() : nullptr; }

void cFR_System::Broadcast_Event(int32_t id) {
    if (cUIWGT_System* widgets = cUIWGT_System::Get()) widgets->Broadcast_Event(id);
}

bool cFR_System::Is_Transition_Running() const {
    return std::any_of(open.begin(), open.end(), [](cFR_Base* e) {
        const auto* menu = dynamic_cast<const cFR_Menu*>(e);
        // Requests and finished turns count too: FACING (6) still reads as running until the state
        // is set back to FLIP_NONE.
        return menu != nullptr && menu->Get_Overlay().flip_state != 0;
    });
}

bool cFR_System::Is_Overlay_Fading_In() const {
    return std::any_of(open.begin(), open.end(), [](cFR_Base* e) {
        const auto* menu = dynamic_cast<const cFR_Menu*>(e);
        return menu != nullptr && menu->Get_Overlay().Is_Fading_In();
    });
}

bool cFR_System::Has_Show_Only_Me() const {
    return std::any_of(open.begin(), open.end(), [](cFR_Base* e) { return e->Get_ShowOnlyMe(); });
}

bool cFR_System::Has_Dialog() const {
    // Inactive dialogs count here, whereas Update lets just an active one hold back a finished
    // entry.
    return std::any_of(open.begin(), open.end(), [](cFR_Base* e) { return e->Is_Dialog(); });
}

int32_t cFR_System::Mark_Data_Changed() {
    cUI_System* ui = cUI_System::Get();
    // Gives 0 and records nothing while the UI is absent or not ready. Reset clears the flag set
    // here.
    if (ui == nullptr || !ui->IsReady()) return 0;
    ui->SetGameDataChanged(true);
    return 1;
}
