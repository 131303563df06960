/** @file NDS_Inbox_Hub_Primers.cpp The hub's inbox fields: the message lists, the counters and tab links, opening
 * from the list, dismissing alerts, going on with a conversation, and the news ticker. */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Inbox_Common.h"
#include "NDS_Inbox_Primers.h"
#include "NDS_Player_Common.h"
#include "cBPC_Filter.h"
#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"

namespace {

// Primes the hub's inbox fields: a primer takes a record, asks the informer system or looks up the
// message the record's source ID names, and writes text, a sort value, a link or a list back into
// the record. Opening, dismissing and continuing do their work on a submission and leave the
// record alone. They share the informer's current_message and the state behind NDS_Inbox():
// opening a message notes its slot, and a conversation that ends later removes the message in that
// slot. The ticker is rebuilt from the news slots each time its field is primed.
constexpr int32_t NDS_INBOX_HUB_CONTEXT = 18;
constexpr int32_t NDS_INBOX_HUB_LIST_CAPACITY = 100;
constexpr int32_t NDS_INBOX_HUB_CONTINUE = 309;

// One zero half is enough: an ID with a type but item 0 counts as empty too.
bool NDS_Inbox_Hub_Empty_ID(cID id) { return id.GetItemIndex() == 0 || id.GetTypeIndex() == 0; }

// An ID with no message behind it ranks as text, the lowest kind, so the sort can compare stale
// IDs without a special case.
int32_t NDS_Inbox_Hub_Kind_Of(cID id) {
    const cKT_IMBase* m = NDS_Inbox_Message(id);
    return m != nullptr ? NDS_Inbox_Kind(*m) : KT_MESSAGE_TEXT;
}

// Empty IDs first, then accept/reject messages, alerts, news and text.
bool NDS_Inbox_Hub_Before(cID a, cID b) {
    const bool empty_a = NDS_Inbox_Hub_Empty_ID(a), empty_b = NDS_Inbox_Hub_Empty_ID(b);
    // Two empty IDs must compare false both ways, as the sort's strict ordering demands; true &&
    // !true gives that.
    if (empty_a || empty_b) return empty_a && !empty_b;
    return NDS_Inbox_Hub_Kind_Of(a) > NDS_Inbox_Hub_Kind_Of(b);
}

void NDS_Inbox_Hub_Sort(cBPC_Filter<cID>& list) {
    // A stable sort keeps the incoming order inside one kind: kinds 0, 3, 1, 3 become 3, 3, 1, 0
    // with the two 3s still in their first order.
    if (list.GetCount() > 1 && list.GetItems() != nullptr)
        std::stable_sort(list.GetItems(), list.GetItems() + list.GetCount(), NDS_Inbox_Hub_Before);
}

// The list belongs to the record's store; callers fill it and do not free it. Null means there is
// no store or it could not be created, and callers answer 0 for it.
cBPC_Filter<cID>* NDS_Inbox_Hub_ID_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

int32_t NDS_Inbox_Hub_Delivered(cBPC_Filter<cID>& list) {
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    // Room is reserved before the informer fills the list; if that fails the field reports 0 and
    // nothing is listed.
    if (informer == nullptr || !list.Reallocate(NDS_INBOX_HUB_LIST_CAPACITY)) return 0;
    informer->List_Delivered(&list);
    NDS_Inbox_Hub_Sort(list);
    return 1;
}

int32_t NDS_Inbox_Hub_All(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Inbox_Hub_ID_List(p);
    return list != nullptr ? NDS_Inbox_Hub_Delivered(*list) : 0;
}

int32_t NDS_Inbox_Hub_By_Source(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Inbox_Hub_ID_List(p);
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (list == nullptr || informer == nullptr) return 0;
    // The inbox screen opens on filter 0, which no sender type matches: it shows every delivered message.
    const uint16_t filter = NDS_Inbox().source_filter;
    if (filter == 0) return NDS_Inbox_Hub_Delivered(*list);
    // Matches are gathered and sorted in a scratch list first, so the record's list can be sized
    // from the real count and receives its items already in order.
    cBPC_Filter<cID> work;
    const int32_t count = informer->Get_Messages_By_Source_Type(filter, &work);
    // No match still counts as success: the list simply gets no items.
    if (count <= 0) return 1;
    NDS_Inbox_Hub_Sort(work);
    // One place more than needed is reserved, so 7 matches ask for 8. A failure returns before any
    // item is added.
    if (!list->Reallocate(count + 1)) return 0;
    for (int32_t i = 0; i < work.GetCount(); ++i) list->Add(work.GetItems()[i]);
    return 1;
}

int32_t NDS_Inbox_Hub_News(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Inbox_Hub_ID_List(p);
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (list == nullptr || informer == nullptr) return 0;
    // News is not passed through the sort here, so it stays in the order the informer gives.
    informer->Get_News_List(list);
    return 1;
}

// Sets the number beside its text, so that sorting can go by value: as text "12" would come before
// "9". The 16 bytes hold the longest 32-bit value, "-2147483648", with its terminator.
void NDS_Inbox_Hub_Count(cNDS_Prime* p, int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    p->text = text;
    p->sort_value = count;
}

// The informer's counting method is a template argument, so each counter becomes a plain function
// that fits the primer table without carrying extra data.
template <int32_t (cKT_InformerSystem::*COUNT)() const>
int32_t NDS_Inbox_Hub_Counter(cNDS_Prime* p) {
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (informer == nullptr) return 0;
    NDS_Inbox_Hub_Count(p, (informer->*COUNT)());
    return 1;
}

// A tab's count of one sender type's messages; "-" for none. Type 0 names the record's own source type.
int32_t NDS_Inbox_Hub_Sender_Count(cNDS_Prime* p, uint16_t type) {
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (informer == nullptr || NDS_Inbox_Hub_Empty_ID(p->source_id)) return 0;
    if (type == 0) type = p->source_id.GetTypeIndex();
    // With a null list just the returned number is used; no IDs are collected.
    const int32_t count = informer->Get_Messages_By_Source_Type(type, nullptr);
    NDS_Inbox_Hub_Count(p, count);
    // This replaces the text alone; sort_value keeps the 0 set above, so "-" still sorts as a
    // number.
    if (count == 0) p->text = "-";
    return 1;
}
int32_t NDS_Inbox_Hub_Player_Count(cNDS_Prime* p) { return NDS_Inbox_Hub_Sender_Count(p, KTCORE_TYPEID_Player); }
int32_t NDS_Inbox_Hub_Club_Count(cNDS_Prime* p) { return NDS_Inbox_Hub_Sender_Count(p, KTCORE_TYPEID_Club); }
int32_t NDS_Inbox_Hub_Own_Count(cNDS_Prime* p) { return NDS_Inbox_Hub_Sender_Count(p, 0); }

// Adds the text messages to those sent by the press: 3 and 2 show as 5. Unlike the other sender
// counts, a total of zero returns 0 and leaves the record untouched instead of showing "-".
int32_t NDS_Inbox_Hub_Press_Count(cNDS_Prime* p) {
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (informer == nullptr || NDS_Inbox_Hub_Empty_ID(p->source_id)) return 0;
    const int32_t count = informer->Get_Messages_By_Source_Type(KTCORE_TYPEID_Press, nullptr) +
                          informer->Count_Text_Messages();
    if (count == 0) return 0;
    NDS_Inbox_Hub_Count(p, count);
    return 1;
}

// A tab's link names its sender type.
int32_t NDS_Inbox_Hub_Tab(cNDS_Prime* p, uint16_t type) {
    // Item 1 keeps the link from being an empty ID by the test above; the type is the half that
    // names the tab.
    p->linked_id = cID(type, 1);
    p->sort_value = 0;
    p->text = "0";
    return 1;
}
int32_t NDS_Inbox_Hub_Player_Tab(cNDS_Prime* p) { return NDS_Inbox_Hub_Tab(p, KTCORE_TYPEID_Player); }
int32_t NDS_Inbox_Hub_Club_Tab(cNDS_Prime* p) { return NDS_Inbox_Hub_Tab(p, KTCORE_TYPEID_Club); }
int32_t NDS_Inbox_Hub_Press_Tab(cNDS_Prime* p) { return NDS_Inbox_Hub_Tab(p, KTCORE_TYPEID_Press); }

// The flow node that shows the element's scene takes the message's attachment as its object.
void NDS_Inbox_Hub_Attach(const cNDS_Prime* p, cID attached) {
    // Without an attachment, element, scene or flow node the context stays as it was, and the open
    // goes on regardless.
    if (NDS_Inbox_Hub_Empty_ID(attached) || p->element == nullptr) return;
    cUI_Scene* scene = p->element->GetScene();
    cUI_FlowNode* node = scene != nullptr ? scene->GetFlowNode() : nullptr;
    if (node != nullptr) node->SetContextID(attached);
}

// Runs the template's open action for the message, hands on its attachment, then decides by what
// is left in the slot. open_state records how far it came: 1 the action was started, 2 the message
// is still there, 3 a conversation is set up, and back to 0 when an accept or reject message is
// removed.
int32_t NDS_Inbox_Hub_Open(cNDS_Prime* p) {
    if (!p->IsSubmission()) return 1;
    const int32_t line = NDS_Inbox_Line(p->source_id);
    if (line == 0) return 1;
    // A nonzero line already proves that the informer exists and the slot holds a message, so
    // neither is tested again.
    cKT_InformerSystem& informer = *NDS_Inbox_Informer();
    cKT_IMBase* m = informer.Get_Message(line);
    // Type and attachment are copied now because the action may remove the message, after which m
    // must not be read.
    const int32_t type = m->Type;
    const cID attached = cID::FromValue(m->Extra_ID);
    NDS_Inbox_State& state = NDS_Inbox();
    // NDS_Inbox_Hub_Conversation_Over() finds the message to remove through this slot number.
    informer.current_message = line;
    state.open_state = 1;
    cKT_ISMessageTemplate::Run_Open_Action(m, NDS_Inbox_Type_Template(*m));
    NDS_Inbox_Hub_Attach(p, attached);
    cKT_IMBase* still = informer.Get_Message(line);
    // An empty slot, or one that now holds another type, means the opened message is gone;
    // open_state then stays at 1.
    if (still == nullptr || still->Type != type) return 1;
    state.open_state = 2;
    cKT_Communicator* communicator = NDS_Inbox_Communicator();
    if (communicator != nullptr && NDS_Inbox_Conversation_Set_Up(*communicator)) {
        state.open_state = 3;
        communicator->Request.Set_Line(0, still->Short_Text.c_str());
    } else if (still->Is_Accept_Reject()) {
        // With no conversation to carry on, an accept or reject message is used up by being
        // opened.
        state.open_state = 0;
        informer.Remove_Object(still);
    }
    return 1;
}

int32_t NDS_Inbox_Hub_Dismiss(cNDS_Prime* p) {
    if (!p->IsSubmission()) return 1;
    const int32_t line = NDS_Inbox_Line(p->source_id);
    if (line == 0) return 1;
    cKT_InformerSystem& informer = *NDS_Inbox_Informer();
    cKT_IMBase* m = informer.Get_Message(line);
    informer.current_message = line;
    const cKT_ISMessageTemplate* type_template = NDS_Inbox_Type_Template(*m);
    // Both conditions must hold: the message is an alert and its type's template carries the
    // action flag. Otherwise it stays in the inbox, although it has become the current message.
    if (m->Is_Alert() && type_template != nullptr && (type_template->Flags & KT_TEMPLATE_ACTION_ALERT) != 0)
        informer.Remove_Object(m);
    return 1;
}

void NDS_Inbox_Hub_Conversation_Over() {
    cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (informer != nullptr) {
        const int32_t line = informer->current_message;
        // current_message may be out of range or name a slot emptied since, so range and content
        // are both checked before removal.
        cKT_IMBase* m = line >= 1 && line <= informer->GetCapacity() ? informer->Get_Message(line) : nullptr;
        if (m != nullptr) informer->Remove_Object(m);
    }
    cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    if (flow != nullptr) {
        // Both values are set whether or not a message was removed, so the flow is told of the end
        // in either case.
        flow->Set_Exception_Value("hubsystem", 1);
        flow->Set_Exception_Value("NoJobHub", 1);
    }
}

int32_t NDS_Inbox_Hub_Ticker(cNDS_Prime* p) {
    NDS_Inbox_Build_Ticker();
    // The kind is compared before the cast, and anything but a text element returns 0. The ticker
    // goes straight into the element; the record's own text is not used.
    auto* text = p->element != nullptr && p->element->GetKind() == UILIB_TYPEID_Text ? dynamic_cast<cUI_Text*>(p->element)
                                                                                      : nullptr;
    if (text == nullptr) return 0;
    text->SetText(NDS_Inbox().ticker);
    return 1;
}

struct NDS_Inbox_Hub_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Pairs each field number with its primer. NDS_Inbox_Continue is the one entry defined outside
// this namespace, because the inbox screen calls it directly as well.
const NDS_Inbox_Hub_Entry kNDS_Inbox_Hub_Entries[] = {
    {36, NDS_Inbox_Hub_All},
    {847, NDS_Inbox_Hub_By_Source},
    {849, NDS_Inbox_Hub_Open},
    {848, NDS_Inbox_Continue},
    {1257, NDS_Inbox_Hub_Dismiss},
    {1054, NDS_Inbox_Hub_News},
    {1155, NDS_Inbox_Hub_Counter<&cKT_InformerSystem::Count_Delivered_Not_Mine>},
    {1151, NDS_Inbox_Hub_Counter<&cKT_InformerSystem::Count_Text_Messages>},
    {1150, NDS_Inbox_Hub_Counter<&cKT_InformerSystem::Count_Action_Messages>},
    {890, NDS_Inbox_Hub_Player_Count},
    {891, NDS_Inbox_Hub_Club_Count},
    {850, NDS_Inbox_Hub_Own_Count},
    {892, NDS_Inbox_Hub_Press_Count},
    {893, NDS_Inbox_Hub_Player_Tab},
    {894, NDS_Inbox_Hub_Club_Tab},
    {895, NDS_Inbox_Hub_Press_Tab},
    {1158, NDS_Inbox_Hub_Ticker},
};

}  // namespace

// The single state is built on the first call and lasts for the run. Callers get a reference, so a
// change or Reset() is seen by all users.
NDS_Inbox_State& NDS_Inbox() {
    static NDS_Inbox_State state;
    return state;
}

void NDS_Inbox_Build_Ticker() {
    char* ticker = NDS_Inbox().ticker;
    // One byte is held back for the terminator, which leaves 2047 characters for bodies and
    // separators.
    constexpr size_t kLimit = NDS_Inbox_State::TICKER_SIZE - 1;
    constexpr char kSeparator[] = " -- ";
    constexpr size_t kSeparatorLength = sizeof kSeparator - 1;
    ticker[0] = '\0';
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    if (informer == nullptr) return;
    size_t length = 0;
    // Slots count from 1 up to and including the capacity; 0 stands for no message elsewhere.
    for (int32_t line = 1; line <= informer->GetCapacity(); ++line) {
        const cKT_IMBase* m = informer->Get_Message(line);
        if (m == nullptr || !m->Is_News() || m->Text.empty()) continue;
        // A body with its separator that would pass the limit ends the ticker, separator kept.
        if (m->Text.size() + length + kSeparatorLength > kLimit) return;
        std::memcpy(ticker + length, m->Text.data(), m->Text.size());
        length += m->Text.size();
        std::memcpy(ticker + length, kSeparator, kSeparatorLength);
        length += kSeparatorLength;
        // Ending the string after each item keeps the buffer valid when the next body is too long
        // and the function returns early.
        ticker[length] = '\0';
    }
    // Cuts the last separator. Bodies "AB" and "CD" fill 12 characters as "AB -- CD -- ", and a
    // terminator at 8 leaves "AB -- CD".
    if (length >= kSeparatorLength) ticker[length - kSeparatorLength] = '\0';
}

int32_t NDS_Inbox_Continue(cNDS_Prime* p) {
    // A record that is merely shown gets the button's text; a submission, or a null record, goes
    // on to the conversation below.
    if (p != nullptr && !p->IsSubmission()) {
        p->text = NDS_Core_String(NDS_INBOX_HUB_CONTINUE);
        return 1;
    }
    cKT_Communicator* communicator = NDS_Inbox_Communicator();
    if (communicator == nullptr) return 1;
    cKT_Communicator_Request& request = communicator->Request;
    if (communicator->Current == 0) {
        // No conversation runs behind what is shown: nothing could take an answer, so it ends here.
        if (request.Line_Count != 0)
            BPC_WarningPrintf("Inbox: a conversation that cannot go on ends: \"%s\"", request.Lines[0]);
        request.Clear();
        NDS_Inbox_Hub_Conversation_Over();
        return 1;
    }
    // A pending event chooses which way the conversation resumes; both calls get the same request,
    // with the answer chosen in it.
    if (request.Pending_Event != 0) {
        communicator->Continue_After_Event(&request);
    } else {
        communicator->Continue_Conversation(&request);
    }
    return 1;
}

void NDS_Register_Inbox_Hub_Primers(cNDS_System& nds) {
    for (const NDS_Inbox_Hub_Entry& e : kNDS_Inbox_Hub_Entries) nds.Register_Primer(NDS_INBOX_HUB_CONTEXT, e.field, e.primer);
}
