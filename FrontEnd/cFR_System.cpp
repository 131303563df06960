/** @file cFR_System.cpp The open nodes, the exceptions and the bookmark list. */
#include "cFR_System.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "cFR_Base.h"
#include "cFR_Menu.h"

int32_t cFR_Selection_List::Add(cID id, cID context) {
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0 || list.count >= CAPACITY) return -1;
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
    for (int32_t i = at; i + 1 < list.count; ++i) list.pairs[i] = list.pairs[i + 1];
    list.pairs[--list.count] = Pair();
    return true;
}

void cFR_Selection_List::Clear() { list = Record(); }

void cFR_Selection_List::Load(const Record& in) {
    Clear();
    if (in.count < 0 || in.count > CAPACITY) {
        BPC_WarningPrintf("Bookmarks of the save hold %d pairs - none taken", in.count);
        return;
    }
    list.count = in.count;
    for (int32_t i = 0; i < in.count; ++i) list.pairs[i] = in.pairs[i];
}

cFR_Base* cFR_System::Open_Menu(cFR_Base* node, cUI_Base* parent, cID context) {
    if (node == nullptr) return nullptr;
    for (cFR_Base* o : open)
        if (o->Get_ID() == node->Get_ID()) return o;
    cFR_Base* clone = node->Clone();
    if (clone == nullptr) return nullptr;
    clone->Set_Context_ID(context);
    clone->Set_Source_Element(parent);
    if (auto* menu = dynamic_cast<cFR_Menu*>(clone)) menu->Load_Menu();
    open.push_back(clone);
    return clone;
}

void cFR_System::Update() {
    // Nodes opened during the pass join the list behind the ones processed; they run from the next frame.
    std::vector<cFR_Base*> pass = open;
    for (cFR_Base* node : pass) {
        cFR_Base* opened = nullptr;
        const int32_t result = node->Process(opened);
        if (result != FR_FINISHED && result != FR_ROUTED) continue;
        open.erase(std::remove(open.begin(), open.end(), node), open.end());
        delete node;
    }
}

void cFR_System::Reset() {
    std::vector<cFR_Base*> gone;
    gone.swap(open);
    for (cFR_Base* node : gone) delete node;
    exceptions.clear();
}

cFR_Base* cFR_System::Get(int32_t i) const {
    return i >= 0 && i < Count() ? open[static_cast<size_t>(i)] : nullptr;
}

cFR_Base* cFR_System::Get_Active_Menu() const {
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->Is_Active()) return *it;
    return nullptr;
}

int32_t cFR_System::Register_Exception(const std::string& title, const std::string& file, cFR_Base* menu) {
    if (menu == nullptr) return 0;
    auto record = std::make_unique<cFR_RTException>();
    record->Set(menu, title.c_str());
    menu->Set_Exception_Menu(1);
    int32_t loaded = 1;
    if (auto* m = dynamic_cast<cFR_Menu*>(menu)) loaded = m->Load_Menu();
    if (loaded == 0) BPC_ErrorPrintf("Cant initialise the exception menu [%s]", file.c_str());
    exceptions.push_back(std::move(record));
    return loaded;
}

bool cFR_System::Is_Exception_Node(cID id) const {
    for (const auto& e : exceptions)
        if (e->menu != nullptr && e->menu->GetID() == id) return true;
    return false;
}

cFR_Base* cFR_System::Get_Exception_Menu(int32_t i) const {
    if (i < 0 || i >= Exception_Count()) return nullptr;
    return static_cast<cFR_Base*>(exceptions[static_cast<size_t>(i)]->menu);
}
