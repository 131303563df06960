/** @file cFR_Flow.cpp The flow object: its nodes, lookups, question table, bookmarks and what the UI asks of it. */
#include "cFR_Flow.h"

#include "FR_Conditions.h"
#include "FR_Questions.h"

#include <algorithm>

#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cFR_Base.h"
#include "cFR_IF.h"
#include "cFR_Menu.h"
#include "cUI_System.h"

namespace {
// The flow built last; not owned, and null when there is none.
cFR_Flow* g_flow = nullptr;
}  // namespace

cFR_Flow::cFR_Flow() {
    g_flow = this;
    system.Set_Flow(this);
}

cFR_Flow::~cFR_Flow() {
    // The remembered UI is compared with the current one before it is used, since it may already
    // be gone. The flow is then detached only if the UI still points to this one.
    if (installed != nullptr && cUI_System::Get() == installed && installed->GetFlow() == this) installed->SetFlow(nullptr);
    Clear();
    // An older flow going away leaves a newer one registered.
    if (g_flow == this) g_flow = nullptr;
}

cFR_Flow* cFR_Flow::Get() { return g_flow; }

// The UI is remembered for the destructor and for the question pool LoadQuestions fills from; it
// is not owned.
void cFR_Flow::Install(cUI_System& ui) {
    installed = &ui;
    ui.SetFlow(this);
}

void cFR_Flow::Clear() {
    // The stack first: its clones may name nodes of the list.
    system.Reset();
    std::vector<cFR_Base*> gone;
    // The list is emptied before the deletes, so no lookup made meanwhile can reach a node that is
    // being destroyed.
    gone.swap(nodes);
    for (cFR_Base* node : gone) delete node;
    questions.clear();
    selection.Clear();
}

// The flow owns the new node and deletes it in Clear unless Take_Node removes it first. An unknown
// type adds nothing and gives null.
cFR_Base* cFR_Flow::Create_Node(int32_t type) {
    cFR_Base* node = nullptr;
    switch (type) {
        case UILIB_TYPEID::FlowBox: node = new cFR_Menu(); break;
        case UILIB_TYPEID::FlowIf: node = new cFR_IF(); break;
        case UILIB_TYPEID::FlowStart: node = new cFR_Start(); break;
        case UILIB_TYPEID::FlowException: node = new cFR_Exception(); break;
        default: return nullptr;
    }
    // A provisional ID: two new nodes of one type share it, and a search finds the earlier one
    // until they get their own.
    node->Set_ID(cID(static_cast<uint16_t>(type), cFR_Base::NEW_NODE_INDEX));
    nodes.push_back(node);
    return node;
}

cID cFR_Flow::Get_Fixture_Day_Competition(int32_t word) {
    return word >= 0 && word < FIXTURE_DAY_WORDS ? FR_Questions().fixture_day_competitions[word] : cID();
}

void cFR_Flow::Clear_Fixture_Day_Competitions() {
    for (cID& word : FR_Questions().fixture_day_competitions) word = cID();
}

// The first match in list order wins if an ID occurs twice.
cFR_Base* cFR_Flow::Find_Node_By_ID(cID id) {
    for (cFR_Base* node : nodes)
        if (node->Get_ID() == id) return node;
    return nullptr;
}

// Listed nodes take precedence; the exception menus held by the menu system are searched only when
// the list has no such ID.
cFR_Base* cFR_Flow::Find_Node(cID id) {
    if (cFR_Base* node = Find_Node_By_ID(id)) return node;
    for (int32_t i = 0; i < system.Exception_Count(); ++i) {
        cFR_Base* menu = system.Get_Exception_Menu(i);
        if (menu != nullptr && menu->Get_ID() == id) return menu;
    }
    return nullptr;
}

// Removes the node without deleting it, so ownership passes to the caller. On false nothing has
// changed and the caller gains nothing.
bool cFR_Flow::Take_Node(cFR_Base* node) {
    const auto it = std::find(nodes.begin(), nodes.end(), node);
    if (it == nodes.end()) return false;
    nodes.erase(it);
    return true;
}

FR_QuestionFunction cFR_Flow::Get_Question(int32_t index) const {
    return index >= 0 && index < Get_Question_Slots() ? questions[static_cast<size_t>(index)] : nullptr;
}

cUI_FlowNode* cFR_Flow::GetOpenMenu(int32_t i) { return system.Get(i); }

cUI_FlowNode* cFR_Flow::Get_Active_Menu() { return system.Get_Active_Menu(); }

cUI_FlowNode* cFR_Flow::GetExceptionMenu(int32_t i) { return system.Get_Exception_Menu(i); }

bool cFR_Flow::HasCondition(int32_t index) { return FR_Has_Condition(index); }

int32_t cFR_Flow::CallCondition(int32_t index, cID id, cUI_Base* element) { return FR_Call_Condition(index, id, element); }

int32_t cFR_Flow::LoadQuestions() {
    // Set again at each load, because the flow may have been installed since; without a UI the
    // pool is null.
    definitions.pool = installed != nullptr ? &installed->GetQuestionPool() : nullptr;
    Load_Question_Definitions(definitions);
    // The answer is the current global error code, read after the definitions have been loaded.
    return BPC_Error().GetCurrent();
}

// The untyped pointer must be a cFR_Selection_List::Record; null is ignored.
void cFR_Flow::StoreSelection(void* record) {
    if (record != nullptr) selection.Store(*static_cast<cFR_Selection_List::Record*>(record));
}

void cFR_Flow::LoadSelection(const void* record) {
    if (record != nullptr) selection.Load(*static_cast<const cFR_Selection_List::Record*>(record));
}

// Static, so it works on whichever flow is current. With no flow or no ready UI nothing happens;
// otherwise the game data is marked as changed even if the person had no bookmark.
void cFR_Flow::Remove_Bookmarks_Of(cID person) {
    cFR_Flow* flow = Get();
    cUI_System* ui = cUI_System::Get();
    if (flow == nullptr || ui == nullptr || !ui->IsReady()) return;
    flow->selection.Remove_Element(person);
    ui->SetGameDataChanged(true);
}

// Starts the first half of a page turn: the open menu begins to flip out from angle 0, and a
// question node is told to flip in its turn. Without an open menu neither is touched.
void cFR_Flow::StartFirstMenuTransition(void* asking_node) {
    auto* menu = dynamic_cast<cFR_Menu*>(system.Find_Menu_Of_Node_Type());
    if (menu == nullptr || !menu->Is_Menu()) return;
    // The menu turns away; the node the question asked for turns in after it.
    menu->Get_Overlay().flip_state = cFR_Overlay::FLIP_OUT;
    menu->Get_Overlay().flip_angle = 0.0f;
    // The pointer must have been a cUI_FlowNode pointer when it became untyped, as this cast makes
    // no adjustment. The checked cast below then sorts out nodes that are not questions.
    if (auto* node = static_cast<cUI_FlowNode*>(asking_node); node != nullptr) {
        if (auto* question = dynamic_cast<cFR_IF*>(node)) question->Set_Flip(1);
    }
}

cUI_FlowNode* cFR_Flow::Open_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) {
    // A null node, or one that is no cFR_Base, reaches the menu system as null.
    return system.Open_Menu(dynamic_cast<cFR_Base*>(node), element, context);
}

// `chosen` is null whenever the node is not a question, and the answer is then FR_FAILED.
int32_t cFR_Flow::ProcessCondition(cUI_FlowNode* node, cUI_FlowNode*& chosen) {
    chosen = nullptr;
    auto* question = dynamic_cast<cFR_IF*>(node);
    if (question == nullptr) return FR_FAILED;
    // A separate variable is needed because a reference to a cUI_FlowNode pointer cannot stand in
    // for one to a cFR_Base pointer.
    cFR_Base* reached = nullptr;
    const int32_t result = question->Process_Chain(reached);
    chosen = reached;
    return result;
}
