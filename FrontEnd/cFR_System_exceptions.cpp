/** @file cFR_System_exceptions.cpp Run-time exception menus: registered from the project, armed on a watched value,
 * raised and lowered each frame, drawn over the stack, and left from inside. */
#include <cctype>
#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cUIP_DragIcon.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
// One byte short of the zero-filled array, so a name of full length still ends in a zero byte,
// which the strstr in Exit_Menu relies on.
constexpr size_t kExName = FR_RT_Exception::NAME_SIZE - 1;

// The name as a record keeps it: at most 31 bytes.
std::string FRSysEx_Cut(const char* name) { return std::string(name, strnlen(name, kExName)); }

// The wanted name must already be cut: lengths are compared first, so an uncut name of 40 bytes
// would never match its 31-byte record. The bytes go through unsigned char because tolower is
// undefined for negative values other than EOF.
bool FRSysEx_SameName(const char* kept, const std::string& wanted) {
    const size_t n = strnlen(kept, kExName);
    if (n != wanted.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(kept[i]);
        const auto b = static_cast<unsigned char>(wanted[i]);
        if (a != b && std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

bool FRSysEx_NoCtrl(const std::string& file) {
    std::string lower = file;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("noctrl") != std::string::npos;
}
}  // namespace

// Ownership depends on where it stops. The early returns of 0 leave the node with its caller, but
// once the record holds the menu, a failed load destroys the record and the menu with it, so the
// node must not be used after that.
int32_t cFR_System::Register_Exception(const char* name, const char* file, cFR_Base* node) {
    if (name == nullptr || file == nullptr) return 0;
    if (Find_Exception(name) != nullptr) {
        BPC_WarningPrintf("Adding More than one RT Exception [%s] with the same title name - One name per exception please",
                          name);
        return 0;
    }
    auto* menu = dynamic_cast<cFR_Menu*>(node);
    // Also catches a null node, for which the cast gives null.
    if (menu == nullptr) return 0;
    auto record = std::make_unique<FR_RT_Exception>();
    // The record owns the menu from now on.
    if (flow != nullptr) flow->Release_Node(menu);
    record->menu = menu;
    menu->Set_Active(0);
    menu->Set_Exception_Menu(1);
    const std::string cut = FRSysEx_Cut(name);
    std::memcpy(record->name, cut.data(), cut.size());
    // The file argument serves the message here; Load_Menu is not given it.
    if (menu->Load_Menu() == 0) {
        BPC_ErrorPrintf("Cant initialise Menu [%s]", file);
        return 0;
    }
    menu->Set_Entry_Pending(0);
    menu->Set_Needs_Restart(1);
    // Inserting at the front shifts the indexes of older records, but the records are held by
    // pointer, so addresses from Find_Exception stay valid.
    exceptions.insert(exceptions.begin(), std::move(record));
    return 1;
}

FR_RT_Exception* cFR_System::Find_Exception(const char* name) const {
    if (name == nullptr) return nullptr;
    const std::string wanted = FRSysEx_Cut(name);
    for (const auto& e : exceptions)
        if (FRSysEx_SameName(e->name, wanted)) return e.get();
    return nullptr;
}

// Both pointers are kept and used again by later polls, so the arming object must outlive their
// use. Neither value is read or changed here.
int32_t cFR_System::Arm_Exception(const char* name, int32_t* value, int32_t* last, int32_t trigger) {
    FR_RT_Exception* e = Find_Exception(name);
    if (e == nullptr || value == nullptr || last == nullptr) return 0;
    e->value = value;
    e->last = last;
    e->trigger = trigger;
    e->enabled = 1;
    e->armed = 1;
    return 1;
}

void cFR_System::Set_Exception_Value(const char* name, int32_t enabled) {
    if (FR_RT_Exception* e = Find_Exception(name)) e->enabled = enabled;
}

// Reads the enabled flag of the exception registered as "hubsystem", which is separate from the
// hub word that Is_Hub_Open tests.
int32_t cFR_System::Get_Hub_State() const {
    const FR_RT_Exception* e = Find_Exception("hubsystem");
    return e != nullptr ? e->enabled : 0;
}

bool cFR_System::Is_Exception_Node(cID id) const {
    for (const auto& e : exceptions)
        if (e->menu != nullptr && e->menu->Get_ID() == id) return true;
    return false;
}

FR_RT_Exception* cFR_System::Get_Exception(int32_t i) const {
    return i >= 0 && i < Exception_Count() ? exceptions[static_cast<size_t>(i)].get() : nullptr;
}

cFR_Base* cFR_System::Get_Exception_Menu(int32_t i) const {
    const FR_RT_Exception* e = Get_Exception(i);
    return e != nullptr ? e->menu : nullptr;
}

// A menu being lowered must be set inactive before this call, since Get_Active_Menu prefers a
// raised, active exception menu and could pick it again.
void cFR_System::Focus_Active_Menu() {
    cFR_Menu* active = Get_Active_Menu();
    cUI_Scene* scene = active != nullptr ? active->GetScene() : nullptr;
    if (scene == nullptr) return;
    if (cUI_System* ui = cUI_System::Get()) ui->SetCurrentScene(scene);
    scene->MarkChanged();
    scene->GetFocusSystem().FocusFirst();
    scene->SetInputLock(0);
}

// Compares each watched value with the last one seen, so that rising and falling are handled once
// while Process runs on every poll at the trigger.
int32_t cFR_System::Poll_Exceptions() {
    exception_input = 0;
    for (int32_t i = 0; i < Exception_Count(); ++i) {
        FR_RT_Exception& e = *exceptions[static_cast<size_t>(i)];
        if (e.value == nullptr || e.menu == nullptr) continue;
        cFR_Menu& menu = *e.menu;
        const int32_t v = *e.value;
        // The last value is left alone here, so enabling the exception again with the value still
        // at the trigger does not count as a new rise.
        if (e.enabled == 0) {
            if (v == e.trigger) menu.Set_Active(0);
            continue;
        }
        if (v != e.trigger) {
            // A change between values other than 0 leaves the menu as it is.
            if (v == *e.last) continue;
            *e.last = v;
            // With a trigger of 3, a change from 3 to 5 just records 5; a later change to 0 gets
            // past this line and lowers the menu.
            if (v != 0) continue;
            menu.Transition(0);
            menu.Set_Active(0);
            menu.Set_Needs_Restart(1);
            if (menu.Get_DisNonSys()) run = 1;
            Focus_Active_Menu();
            continue;
        }
        // The rise itself: with a trigger of 3 and a last value of 0, this runs on the first poll
        // that sees 3 and is skipped while the value stays there.
        if (*e.last != v) {
            menu.Set_Needs_Restart(1);
            *e.last = v;
            if (menu.Get_DisNonSys()) run = 0;
        }
        menu.Set_Active(1);
        menu.Set_Finished(0);
        cUI_Scene* scene = menu.GetScene();
        // Handlers are bound before the event is replayed. The blocks are then set back to 0 and
        // stopped, and the second replay starts them from there. Clearing the flag keeps later
        // polls from restarting the scene.
        if (menu.Needs_Restart() && scene != nullptr) {
            constexpr int32_t enter = cUI_Message::MESSAGE_ON_CREATE;
            cUI_Scene::BindHandlersRecursive(scene->GetElements());
            Replay_Event(*scene, enter, true, true);
            menu.Set_Needs_Restart(0);
            cUI_Scene::ResetEventBlocksRecursive(scene->GetElements(), 0.0f);
            cUI_Scene::StopEventBlocksRecursive(scene->GetElements());
            Replay_Event(*scene, enter, true, true);
            scene->MarkChanged();
            scene->GetFocusSystem().FocusFirst();
            scene->SetInputLock(0);
            Post_Event(*scene, enter);
            scene->MarkChanged();
        }
        cFR_Base* opened = nullptr;
        const int32_t r = menu.Process(opened);
        // A row dragged under the rising menu is dropped.
        if (UI_DragIcon().GetDragged() != nullptr || UI_DragIcon().IsShown() != 0) UI_DragIcon().Reset();
        // The last value is not touched: with a trigger of 3 the value becomes 0 while last stays
        // 3, so the next poll takes the lowering branch, which runs the transition and sets the
        // run flag again if this menu had cleared it.
        if (r == FR_FINISHED) {
            // The value away from the trigger, so that the menu falls (a trigger of 0 included).
            *e.value = e.trigger == 0 ? 1 : 0;
            menu.Set_Active(0);
        }
    }
    return 1;
}

// Polling comes first, so a menu that finishes during the poll no longer counts as raised and is
// not drawn in the same pass.
int32_t cFR_System::Update_Exceptions() {
    exception_input = 0;
    Poll_Exceptions();
    int32_t counter = 0;
    for (int32_t i = 0; i < Exception_Count(); ++i) {
        FR_RT_Exception& e = *exceptions[static_cast<size_t>(i)];
        if (!e.Raised() || e.menu == nullptr) continue;
        e.menu->Set_Needs_Restart(0);
        e.menu->Draw(counter);
        if (FRSysEx_NoCtrl(e.menu->Get_File_Name())) exception_input = 1;
    }
    return 1;
}

// Works on the record directly, without waiting for a poll: with a trigger of 2 the value becomes
// 0, with a trigger of 0 it becomes 1. The menu is made inactive before the focus moves, so that
// focus goes to what lies beneath.
int32_t cFR_System::Exit_Menu(FR_RT_Exception* record) {
    if (record == nullptr) return 0;
    const int32_t away = record->trigger == 0 ? 1 : 0;
    if (record->value != nullptr) *record->value = away;
    // Marked as seen, so that the next poll does not lower it a second time.
    if (std::strstr(record->name, "NoControl") != nullptr && record->last != nullptr) *record->last = away;
    if (cFR_Menu* menu = record->menu) {
        menu->Set_Active(0);
        menu->Transition(0);
        menu->Set_Needs_Restart(1);
    }
    run = 1;
    Focus_Active_Menu();
    return 1;
}
