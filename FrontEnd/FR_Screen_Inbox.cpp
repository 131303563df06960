/** @file FR_Screen_Inbox.cpp The inbox screen: panels, entry animations, the conversation's steps, the sender's
 * pictures and the message list. */
#include "FR_Screen_Inbox.h"

#include "BPC_Debug.h"

#include "BPC_TypeIDs.h"
#include "FR_Screen_Home.h"
#include "FR_Screens.h"
#include "KT_Offer_Talks.h"
#include "UI_TypeIDs.h"
#include "cBPC_Filter.h"
#include "cFR_Flow.h"
#include "cFR_System.h"
#include "cKT_Communicator.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUIP_Focus_System.h"
#include "cUI_Base.h"
#include "cUI_EVB.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"

namespace {

using InboxS = Inbox_Screen_State;

// The data stores' inbox context and its conversation-continue field.
constexpr uint32_t INBOX_NDS_CONTEXT = 18;
// Together with the context above, this picks the primer that Inbox_Continue_Primer calls
// directly, without an element bound to the field.
constexpr uint32_t INBOX_NDS_CONTINUE = 848;
// The pictures' bindings: the shirt number, the badge and the staff picture.
constexpr uint32_t INBOX_SHIRT_CONTEXT = 1, INBOX_SHIRT_FIELD = 47;
constexpr uint32_t INBOX_BADGE_CONTEXT = 4, INBOX_BADGE_FIELD = 31;
constexpr uint32_t INBOX_STAFF_CONTEXT = 14, INBOX_STAFF_FIELD = 16;
constexpr float INBOX_OFF_SCREEN_X = 1800.0f;
// The counter-offer screen's and the player's contract screen's flow nodes.
constexpr uint16_t INBOX_COUNTER_OFFER_SCREEN = 4070;
constexpr uint16_t INBOX_PLAYER_TERMS_SCREEN = 4071;

// The screen a talk's deferred event waits for; 0 for none.
uint16_t Inbox_Screen_Of_Event(int32_t event) {
    // A result other than 0 also serves as the test for a pending offer, both when a talk is left
    // and in Inbox_Screen_Counter_Offer, so an event added here takes part in both.
    if (event == KT_EVENT_COUNTER_OFFER) return INBOX_COUNTER_OFFER_SCREEN;
    if (event == KT_EVENT_PLAYER_TERMS_OFFER) return INBOX_PLAYER_TERMS_SCREEN;
    return 0;
}

// Stands in while FR_Inbox_Action_Mode is null, so that Inbox_Mode has something to refer to.
int32_t g_inbox_own_mode = 0;

// Returns a reference because the screen writes as well as reads: entering and each pass of the
// messages dialog set the mode back to 0.
int32_t& Inbox_Mode() { return FR_Inbox_Action_Mode != nullptr ? *FR_Inbox_Action_Mode : g_inbox_own_mode; }
uint16_t Inbox_Filter() { return FR_Inbox_Source_Filter != nullptr ? *FR_Inbox_Source_Filter : 0; }

// The code stays readable until the end of Inbox_Screen_Frame clears it, so several steps of one
// frame can react to the same press.
int32_t Inbox_Input_Code() { return FR_Frame_Input_Code != nullptr ? *FR_Frame_Input_Code : 0; }

cUI_Base* Inbox_Focus() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFocusedElement() : nullptr;
}

// Points into the game core, which owns the informer; null as long as there is no core.
cKT_InformerSystem* Inbox_Informer() { return KT_Game_Core != nullptr ? &KT_Game_Core->informer : nullptr; }

// The core is tested before the current user is asked for, and the result points into that user,
// so it is fetched anew for each use and not kept in the screen's state.
cKT_Communicator* Inbox_Talk() {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Current_User() : nullptr;
    return user != nullptr ? &user->communicator : nullptr;
}

// Back in a conversation leaves it: the script and its lines go, its message stays for later.
void Inbox_Leave_Conversation() {
    cKT_Communicator* talk = Inbox_Talk();
    if (talk == nullptr || (talk->Current == 0 && talk->Request.Lines[0][0] == '\0')) return;
    // An offer not made (a counter-offer or the player's terms) puts the demands back before the talk goes.
    if (Inbox_Screen_Of_Event(talk->Request.Pending_Event) != 0 && talk->Event_Buffer) {
        // One index serves both kinds of offer. Should the two enumerators ever differ, the build
        // stops here, since the write below would then hit the wrong word for the player's terms.
        static_assert(int32_t{KT_COUNTER_MADE} == int32_t{KT_TERMS_MADE});
        // The word must be 0 before the talk continues, and the talk must continue before Clear
        // below takes the script away.
        talk->Event_Buffer->words[KT_COUNTER_MADE] = 0;
        talk->Continue_After_Event(&talk->Request);
    }
    BPC_Printf("Inbox: the conversation is left; its message stays");
    talk->Clear();
}

// No conversation runs and nothing waits to be said.
bool Inbox_Idle(const cKT_Communicator& talk) { return talk.Current == 0 && talk.Request.Lines[0][0] == '\0'; }

cKT_IMBase* Inbox_Message_Of(cID id) {
    cKT_InformerSystem* informer = Inbox_Informer();
    const int32_t line = id.GetItemIndex();
    if (informer == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Message || line < 1 ||
        line > informer->GetCapacity())
        return nullptr;
    return informer->Get_Message(line);
}

// The state's element pointers are null before entering and for names the scene lacks, so this
// helper and those below accept null and do nothing.
void Inbox_Show(cUI_Base* element, int32_t on) {
    if (element != nullptr) element->SetActive(on);
}

// Shown or hidden only when it is not so already (the panels restart nothing when they stay).
void Inbox_Show_If_Changed(cUI_Base* element, bool on) {
    if (element != nullptr && element->IsActive() != on) element->SetActive(on ? 1 : 0);
}

void Inbox_Restart(cUI_Base* element, int32_t block, int32_t running) {
    if (element != nullptr) element->RestartEventBlock(block, running);
}

void Inbox_Close_Sequence() { Inbox_Restart(Inbox_State().master, InboxS::BLOCK_CLOSE, 1); }

// The flag is added to those already set, which have to survive.
void Inbox_Reprime(cUI_Base* element) {
    if (element != nullptr) element->SetElementFlags(element->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
}

// The ID is kept in three places, the linked field, the source and the linked value, and they must
// agree. An empty ID is written like any other, so that the element does not hold on to a message
// no longer selected.
void Inbox_Bind(cUI_Base* element, cID id) {
    if (element == nullptr) return;
    element->SetLinkedField(id);
    element->GetNDSID().SetSourceID(id);
    element->GetNDSID().SetLinkedValue(id.GetValue());
}

// The element's binding reads the context's field; it primes again, and with `refresh` at once.
void Inbox_Rebind(cUI_Base* element, uint32_t context, uint32_t field, bool refresh) {
    if (element == nullptr) return;
    // The new field is set before any refresh, as an immediate RefreshNDS would otherwise still
    // read the old one.
    element->GetNDSID().SetContextField(context, field);
    Inbox_Reprime(element);
    if (refresh) element->RefreshNDS();
}

// The store belongs to the message list's element and is asked for on each use; null before the
// screen is bound.
cNDS_Store* Inbox_Store() {
    cUI_Base* box = Inbox_State().messages;
    return box != nullptr ? box->GetStore() : nullptr;
}

bool Inbox_Top_Menu(const cUI_Scene* scene) {
    cFR_Flow* flow = cFR_Flow::Get();
    // Without a front end (tools, tests) the screen's menu is the only one.
    if (flow == nullptr) return true;
    cFR_Base* top = flow->Get_System().Get_Top_Menu();
    // Menus are told apart by their scene, the only link to its own menu that the screen's state
    // keeps.
    return top != nullptr && scene != nullptr && top->GetScene() == scene;
}

bool Inbox_Hub_Open() {
    cFR_Flow* flow = cFR_Flow::Get();
    return flow != nullptr && flow->Get_System().Is_Hub_Open();
}

void Inbox_Apply_Source(Inbox_Picture_Group& g, cID source) {
    const uint16_t type = source.GetTypeIndex();
    // A source without a type, like one of a type not listed below, changes nothing: the group
    // keeps what it showed last.
    if (type == 0) return;
    if (type == KTCORE_TYPEID_Player || type == KTCORE_TYPEID_Club) {
        const bool player = type == KTCORE_TYPEID_Player;
        Inbox_Show(g.group, 1);
        Inbox_Show(g.staff, 0);
        Inbox_Show(g.picture, 1);
        // The shirt number goes with a player only. A club uses the same group and picture with
        // the number hidden.
        Inbox_Show(g.shirt_number, player ? 1 : 0);
        if (player) Inbox_Rebind(g.shirt_number, INBOX_SHIRT_CONTEXT, INBOX_SHIRT_FIELD, false);
        Inbox_Show(g.badge, 1);
        if (!player && g.badge != nullptr) g.badge->RefreshNDS();
        // For a club the badge is read again at once; for a player it is only marked and follows
        // with the next priming.
        Inbox_Rebind(g.badge, INBOX_BADGE_CONTEXT, INBOX_BADGE_FIELD, !player);
    } else if (type == KTCORE_TYPEID_Chairman || type == KTCORE_TYPEID_Press || type == KTCORE_TYPEID_Coach ||
               type == KTCORE_TYPEID_Physio || type == KTCORE_TYPEID_Scout) {
        Inbox_Show(g.group, 1);
        Inbox_Show(g.staff, 1);
        Inbox_Show(g.picture, 0);
        Inbox_Show(g.shirt_number, 0);
        Inbox_Show(g.badge, 0);
        Inbox_Show(g.staff_picture, 1);
        Inbox_Rebind(g.staff_picture, INBOX_STAFF_CONTEXT, INBOX_STAFF_FIELD, true);
    }
}

void Inbox_Bind_Hinge() {
    Inbox_Screen_State& s = Inbox_State();
    const cNDS_Store* store = Inbox_Store();
    if (s.hinge == nullptr) return;
    // Without a store the value is 0, so the hinge is bound to an empty ID and not left on the
    // previous message.
    const cID item = cID::FromValue(store != nullptr ? store->GetSelectedAt(0) : 0);
    Inbox_Bind(s.hinge, item);
    // Only the hinge itself carries the new ID, so its children are marked to read their content
    // again.
    for (cUI_Base* child : s.hinge->GetChildren()) child->MarkForRefreshRecursive(true, false);
}

// Settles the dialog by the row count: with rows it is shown, while an empty or absent store hides
// it and starts the closing block on the master element.
void Inbox_Check() {
    const cNDS_Store* store = Inbox_Store();
    if (store != nullptr && store->GetCount() > 0) {
        Inbox_Show_If_Changed(Inbox_State().messages_dialog, true);
        return;
    }
    Inbox_Show_If_Changed(Inbox_State().messages_dialog, false);
    Inbox_Close_Sequence();
}

// The order matters: the rebuild refills the store and puts the cursor on row 0, the hinge then
// takes that row, and the check looks at the new count.
void Inbox_Rebuild_And_Check() {
    Inbox_Screen_Rebuild_List();
    Inbox_Bind_Hinge();
    Inbox_Check();
}

void Inbox_Refresh_After_Opening() {
    Inbox_Screen_State& s = Inbox_State();
    Inbox_Screen_Rebuild_List();
    for (cUI_Base* text : {s.message_text, s.message_title}) {
        if (text == nullptr) continue;
        Inbox_Reprime(text);
        text->SetChangeFlags(text->GetChangeFlags() | cUI_Base::CH_REDRAW);
    }
    // Forgetting the title's ID makes Inbox_Screen_Update_Pictures apply the sender again on the
    // next frame, even when the title is still linked to the same message.
    s.title_seen = cID();
    const cNDS_Store* store = Inbox_Store();
    // Unlike Inbox_Check, this does not show the dialog when rows remain; it only closes on an
    // empty list.
    if (store == nullptr || store->GetCount() == 0) {
        Inbox_Show_If_Changed(s.messages_dialog, false);
        Inbox_Close_Sequence();
    }
}

// The conversation-continue field of the data stores, run as a submission without a cell.
void Inbox_Continue_Primer() {
    const cNDS_System* nds = cNDS_System::Get();
    const NDS_PrimerFunction primer = nds != nullptr ? nds->Get_Primer(INBOX_NDS_CONTEXT, INBOX_NDS_CONTINUE) : nullptr;
    if (primer == nullptr) return;
    cNDS_Prime record;
    record.flags |= cNDS_Prime::FLAG_SUBMIT;
    primer(&record);
}

// The line is moved out of sight, its blocks back to the start and stopped, and hidden: the next line enters afresh.
void Inbox_Put_Away(cUI_Base* text) {
    if (text == nullptr) return;
    text->SetPositionEx(ZVec3f{INBOX_OFF_SCREEN_X, 0.0f, 0.0f}, true);
    text->RestartEventBlock(InboxS::BLOCK_ENTER, 0);
    text->RestartEventBlock(InboxS::BLOCK_LINE, 0);
    // Being inactive is the signal Inbox_Screen_Conversation looks for: it enters a line only when
    // its element is not active.
    text->SetActive(0);
}

void Inbox_Enter_Line(cUI_Base* text) {
    if (text == nullptr) return;
    text->SetActive(1);
    text->RestartEventBlock(InboxS::BLOCK_ENTER, 1);
    text->RestartEventBlock(InboxS::BLOCK_LINE, 1);
}

// While either line is still running, the conversation step does not take Accept.
bool Inbox_Line_Running(cUI_Base* text) { return text != nullptr && text->IsEvent401Running() != 0; }

// The flow node opened over the inbox for the object; false when the flow has no such node.
bool Inbox_Open_Over(uint16_t number, cID object) {
    cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    cUI_FlowNode* node = flow != nullptr ? flow->Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, number)) : nullptr;
    // A node can only have been found through a flow, so testing the node covers both. A menu that
    // fails to open counts as false too.
    return node != nullptr && flow->Open_Menu(nullptr, object, node) != nullptr;
}

// The list's primer makes its store anew with no row selected, and the answer buttons read the selected row (an
// empty one reads the screen's object, which a talk leaves on the user): the row the list shows counts as selected.
void Inbox_Keep_Selection() {
    cUI_Base* box = Inbox_State().messages;
    cNDS_Store* store = Inbox_Store();
    if (box == nullptr || store == nullptr || store->GetTyped() == nullptr || store->GetCount() == 0) return;
    const int32_t row = store->GetTyped()->Get_Cursor(0);
    // A cursor already on a row is the user's choice and is kept.
    if (row >= 0 && row < store->GetCount()) return;
    const int32_t shown = box->GetDataIndex();
    // With 5 rows and a cursor of -1, a box showing row 3 sets the cursor to 3; a box showing row
    // 7, outside the store, sets it to 0.
    store->GetTyped()->Set_Cursor(0, shown >= 0 && shown < store->GetCount() ? shown : 0);
}

}  // namespace

// Null counts as filter 0.
const uint16_t* FR_Inbox_Source_Filter = nullptr;
// Null makes the screen use its own mode variable.
int32_t* FR_Inbox_Action_Mode = nullptr;

Inbox_Screen_State& Inbox_State() {
    static Inbox_Screen_State state;
    return state;
}

// Leaving is handled before the test for an active menu, so the state is cleared even when the
// menu is no longer active. Steps, in contrast, run only while it is active.
int32_t Inbox_Screen(cUI_Base* element, int32_t kind) {
    if (kind == 0) return Inbox_Screen_Enter(element);
    Inbox_Screen_State& s = Inbox_State();
    if (kind == 2) {
        Inbox_Screen_ResetState();
        s.title_seen = cID();
        s.animation_started = 0;
        s.answer_timer = 0.0f;
        s.panel = 0;
        return 1;
    }
    if (element == nullptr || !cUIP_Focus_System::IsMenuActive(element->GetScene(), false)) return 1;
    if (kind == 1) Inbox_Screen_Frame(element);
    return 1;
}

// Clears the pointers, the counter-offer mark and the due rebuild. The title seen, the animation
// mark, the answer timer and the panel are not touched here, so entering and leaving each reset
// those themselves.
void Inbox_Screen_ResetState() {
    Inbox_Screen_State& s = Inbox_State();
    s.scene = nullptr;
    s.master = s.master_spawner = s.conversations = s.messages_dialog = nullptr;
    s.their_text = s.your_text = s.continue_their = s.continue_your = s.options = nullptr;
    s.message_title = s.message_text = nullptr;
    s.talk = s.accept = s.dismiss = s.reject = s.dis_ok = nullptr;
    s.messages = s.hinge = nullptr;
    s.counter_offer = 0;
    for (Inbox_Picture_Group& g : s.pictures) g = Inbox_Picture_Group();
    s.rebuild_due = false;
}

// Without an element or a scene the result is 0 and the state stays cleared, which the other steps
// tolerate because they check for null.
int32_t Inbox_Screen_Enter(cUI_Base* element) {
    Inbox_Screen_ResetState();
    Inbox_Screen_State& s = Inbox_State();
    s.title_seen = cID();
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    if (scene == nullptr) return 0;
    s.scene = scene;
    s.animation_started = 0;
    s.answer_timer = 0.0f;
    s.panel = 0;
    const auto find = [scene](const char* name) { return scene->FindElementByName(name); };
    s.master = find("Master");
    s.master_spawner = find("Master_Spawner");
    s.conversations = find("Conversations");
    s.messages_dialog = find("Messages_Dialog");
    s.their_text = find("Conversation(TheirText)");
    s.your_text = find("Conversation(YourText)");
    s.continue_their = find("BUT_Continue_Their");
    s.continue_your = find("BUT_Continue_Your");
    s.options = find("SEL_Options");
    s.message_title = find("TXT_Message_Title");
    s.message_text = find("TXT_Message");
    s.talk = find("BUT_Talk");
    s.accept = find("BUT_Accept");
    s.dismiss = find("BUT_Dismiss");
    s.reject = find("BUT_Reject");
    s.dis_ok = find("BUT_DisOK");
    s.messages = find("SEL_Messages");
    s.hinge = find("Hidden_Message_Hinge");
    Inbox_Show(s.their_text, 0);
    Inbox_Show(s.your_text, 0);
    // Each row names its elements in the order of the parts array below, and the rows follow the
    // order of the picture groups; a change to one order needs the same change to the other.
    const char* const names[InboxS::GROUPS][6] = {
        {"Pictures_Messages", "Club_Player", "Messages_Viewport_Badge", "TXT_Shirt_No", "Staff", "Pic_Staff"},
        {"Pictures_Convo", "Club_Player_Convo", "Conv_Viewport_Badge", "Conv_TXT_Shirt_No", "Staff_Convo",
         "Conv_Pic_Staff"},
    };
    for (int32_t n = 0; n < InboxS::GROUPS; ++n) {
        Inbox_Picture_Group& g = s.pictures[n];
        cUI_Base** parts[6] = {&g.group, &g.picture, &g.badge, &g.shirt_number, &g.staff, &g.staff_picture};
        for (int32_t p = 0; p < 6; ++p) {
            *parts[p] = find(names[n][p]);
            // The pictures stay hidden until a message's sender is known and Inbox_Apply_Source
            // picks the ones to show.
            Inbox_Show(*parts[p], 0);
        }
    }
    // This needs the message list's element, so it has to follow the lookups above.
    Inbox_Screen_Rebuild_List();
    // An action mode left from before must not be acted on in the first frame.
    Inbox_Mode() = 0;
    return 1;
}

void Inbox_Screen_Frame(cUI_Base* element) {
    Inbox_Screen_State& s = Inbox_State();
    // The selection is repaired first because the later steps of the frame, such as binding the
    // hinge, read the selected row.
    Inbox_Keep_Selection();
    if (s.message_title != nullptr) Inbox_Screen_Update_Pictures();
    Inbox_Screen_Run_Animation(element);
    // One Back press can do two things in a frame: the talk is left here, and once it is idle the
    // test below sees the same code and starts the closing block.
    if (Inbox_Input_Code() == UI_INPUT_BACK) Inbox_Leave_Conversation();
    // The conversation step stands first in the condition so that it runs every frame; behind the
    // input test it would be skipped on most of them.
    if (Inbox_Screen_Conversation() == 0 && (Inbox_Input_Code() == UI_INPUT_BACK || s.animation_started != 0)) {
        if (cKT_InformerSystem* informer = Inbox_Informer()) informer->flags &= ~InboxS::INFORMER_HOLD;
        const cKT_Communicator* talk = Inbox_Talk();
        if (talk == nullptr || Inbox_Idle(*talk)) Inbox_Close_Sequence();
    }
    Inbox_Screen_Messages_Dialog();
    // The press is used up here, so that the next frame does not act on it again. With the hub
    // open it is left as it is.
    if (!Inbox_Hub_Open() && FR_Frame_Input_Code != nullptr) *FR_Frame_Input_Code = 0;
}

void Inbox_Screen_Update_Pictures() {
    Inbox_Screen_State& s = Inbox_State();
    if (s.message_title == nullptr) return;
    const cID bound = s.message_title->GetLinkedField();
    if (bound == s.title_seen) return;
    // Noted before the message is looked up, so an ID without a message costs one attempt and not
    // one per frame.
    s.title_seen = bound;
    const cKT_IMBase* message = Inbox_Message_Of(bound);
    if (message == nullptr) return;
    const cID source = message->Source_ID;
    // Both groups, the messages' and the conversation's, get the same sender, so the pictures
    // already match when the panels change over.
    for (Inbox_Picture_Group& g : s.pictures) {
        if (g.group != nullptr) {
            g.group->SetLinkedField(source);
            g.group->GetNDSID().SetSourceID(source);
        }
        Inbox_Apply_Source(g, source);
    }
}

// Turns a talk's event into the number of the animation to request; for example event 30 gives
// category 2. An event not listed gives 0, which requests nothing.
int32_t Inbox_Screen_Event_Category(int32_t event_word) {
    switch (event_word) {
        case 52: return 1;
        case 28: case 30: case 38: return 2;
        case 23: case 36: case 40: return 3;
        case 31: return 4;
        case 24: return 5;
        case 117: case 124: return 6;
        case 46: case 48: case 53: case 55: case 86: case 89: case 91: case 94: case 140: return 7;
        case 14: case 16: case 20: case 21: return 8;
        case 105: return 9;
        default: return 0;
    }
}

void Inbox_Screen_Set_Animation_Category() {
    Inbox_Screen_State& s = Inbox_State();
    const cKT_Communicator* talk = Inbox_Talk();
    cKT_InformerSystem* informer = Inbox_Informer();
    if (talk == nullptr || informer == nullptr) return;
    if (talk->Request.Pending_Event == 0 || Inbox_Idle(*talk)) return;
    Inbox_Show(s.conversations, 0);
    Inbox_Show(s.messages_dialog, 0);
    const int32_t category = Inbox_Screen_Event_Category(talk->Request.Pending_Event);
    // A category of 0 is not written, so a request already waiting at the informer is kept.
    if (category != 0) informer->front_end_request = static_cast<uint32_t>(category);
}

// Works over several frames: the mark goes to 1 when the offer's screen is opened, the talk waits
// while that screen is on top, and it continues once the inbox is the top menu again. A true
// result keeps Inbox_Screen_Run_Animation from doing anything that frame.
bool Inbox_Screen_Counter_Offer() {
    Inbox_Screen_State& s = Inbox_State();
    cKT_Communicator* talk = Inbox_Talk();
    const uint16_t screen = talk != nullptr ? Inbox_Screen_Of_Event(talk->Request.Pending_Event) : 0;
    if (talk == nullptr || Inbox_Idle(*talk) || screen == 0) {
        s.counter_offer = 0;
        return false;
    }
    if (s.counter_offer == 0) {
        s.counter_offer = 1;
        Inbox_Show(s.conversations, 0);
        Inbox_Show(s.messages_dialog, 0);
        // When the screen cannot be opened, control falls through, and with the inbox on top the
        // talk continues at once and does not wait for a screen that never came.
        if (Inbox_Open_Over(screen, talk->Deal)) return true;
    }
    if (!Inbox_Top_Menu(s.scene)) return true;
    // Cleared before the talk continues, so that a further offer raised by it opens its own screen
    // on the next frame.
    s.counter_offer = 0;
    talk->Continue_After_Event(&talk->Request);
    return true;
}

void Inbox_Screen_Run_Animation(cUI_Base*) {
    Inbox_Screen_State& s = Inbox_State();
    cKT_InformerSystem* informer = Inbox_Informer();
    if (informer == nullptr || Inbox_Screen_Counter_Offer()) return;
    // No category is requested while a started animation is unfinished, as the same pending event
    // would ask for it a second time.
    if (s.animation_started == 0) Inbox_Screen_Set_Animation_Category();
    const int32_t category = static_cast<int32_t>(informer->front_end_request);
    if (category == 0 && Inbox_Top_Menu(s.scene)) {
        // A started animation, no request left and the inbox on top together mean the animation is
        // over, and the talk can be taken up again.
        if (s.animation_started != 0) {
            if ((informer->flags & InboxS::INFORMER_HOLD) != 0) {
                informer->flags &= ~InboxS::INFORMER_HOLD;
                Inbox_Show_If_Changed(s.messages_dialog, false);
            } else if (cKT_Communicator* talk = Inbox_Talk()) {
                const cID user = Get_User_ID(nullptr);
                cUI_Scene* spawner_scene = s.master_spawner != nullptr ? s.master_spawner->GetScene() : nullptr;
                if (spawner_scene != nullptr) {
                    // The scene and its flow node are put on the user before the talk continues.
                    spawner_scene->SetSelectedID(user);
                    if (cUI_FlowNode* node = spawner_scene->GetFlowNode()) node->SetContextID(user);
                }
                // A talk halted at an event resumes after that event; one without an event simply
                // moves on, provided it has nodes.
                if (talk->Request.Pending_Event != 0) {
                    talk->Continue_After_Event(&talk->Request);
                } else if (talk->Node_Count != 0) {
                    talk->Continue_Conversation(&talk->Request);
                }
            }
        }
        s.animation_started = 0;
        return;
    }
    Inbox_Show_If_Changed(s.messages_dialog, false);
    if (category == 0) return;
    cUI_Base* spawner = s.master_spawner;
    // A category from a save outside the blocks plays nothing and stays for a screen that has its block.
    const int32_t id = category + InboxS::BLOCK_SPAWN_BASE;
    if (spawner == nullptr || !spawner->HasEvents() || s.animation_started != 0 || category == -InboxS::BLOCK_SPAWN_BASE ||
        id >= 1000 || id < 1)
        return;
    cUI_EVB* block = spawner->FindEventBlock(id);
    if (block == nullptr) return;
    spawner->RestartEventBlock(id, 1);
    if (block->IsSequence()) block->Run(0.0f, 2.0f);
    block->SetRunning(false);
    // The request is cleared and the mark set only after the block was found and started. A
    // request whose block is absent therefore stays waiting, and this pair of values is what the
    // branch above recognises as a finished animation.
    informer->front_end_request = 0;
    s.animation_started = 1;
    if ((informer->flags & InboxS::INFORMER_HOLD) != 0) {
        // The line is checked against 1 to the capacity before use; outside that range no message
        // is removed.
        const int32_t line = informer->current_message;
        cKT_IMBase* message = line >= 1 && line <= informer->GetCapacity() ? informer->Get_Message(line) : nullptr;
        if (message != nullptr) informer->Remove_Object(message);
    }
}

// Returns 0 only when no talk is going on, which lets the frame decide on closing; every other way
// out gives 1, whether or not Accept was taken.
int32_t Inbox_Screen_Conversation() {
    Inbox_Screen_State& s = Inbox_State();
    cKT_Communicator* talk = Inbox_Talk();
    if (talk == nullptr || Inbox_Idle(*talk)) return 0;
    Inbox_Show_If_Changed(s.conversations, true);
    // An inactive line means new text to bring in, and the wait for the answers starts over with
    // it.
    if (s.their_text != nullptr && !s.their_text->IsActive()) {
        Inbox_Enter_Line(s.their_text);
        s.answer_timer = 0.0f;
    }
    // ANSWERS_SHOWN marks the wait as finished. The exact comparison of floats holds because the
    // timer is assigned that same constant below.
    if (talk->Request.Line_Count >= 1 && s.answer_timer != InboxS::ANSWERS_SHOWN) {
        const cUI_System* ui = cUI_System::Get();
        // Without a UI system the step is 0, so the timer stands still.
        s.answer_timer += ui != nullptr ? ui->GetTimeStep() : 0.0f;
        if (s.answer_timer > InboxS::ANSWER_DELAY) {
            s.answer_timer = InboxS::ANSWERS_SHOWN;
            if (s.your_text != nullptr && !s.your_text->IsActive()) Inbox_Enter_Line(s.your_text);
        }
    }
    if (Inbox_Line_Running(s.their_text) || Inbox_Line_Running(s.your_text)) return 1;
    const cUI_Base* focus = Inbox_Focus();
    if (Inbox_Input_Code() != UI_INPUT_ACCEPT || focus == nullptr ||
        (focus != s.continue_their && focus != s.continue_your && focus != s.options))
        return 1;
    // The talk moves on first and both lines are put away after it, so the next frame finds them
    // inactive, enters the new text and restarts the timer.
    Inbox_Continue_Primer();
    Inbox_Put_Away(s.their_text);
    Inbox_Put_Away(s.your_text);
    // The answers are the next line's: the box asks for their count and shows the first again.
    Inbox_Reprime(s.options);
    return 1;
}

// The panel value remembers which side is up, 0 for messages and 1 for the conversation. The sides
// change when the talk's state disagrees with it; after that, the pressed button or the action
// mode decides how the list is renewed.
void Inbox_Screen_Messages_Dialog() {
    Inbox_Screen_State& s = Inbox_State();
    const cKT_Communicator* talk = Inbox_Talk();
    if (talk == nullptr) return;
    const bool idle = Inbox_Idle(*talk);
    if (idle && s.panel == 0) {
        Inbox_Show(s.messages_dialog, 1);
        Inbox_Show(s.conversations, 0);
    } else if (!idle && s.panel == 0) {
        Inbox_Show(s.messages_dialog, 0);
        Inbox_Show(s.conversations, 1);
        s.panel = 1;
    } else if (idle && s.panel == 1) {
        Inbox_Show(s.conversations, 0);
        s.panel = 0;
        // The talk may have changed the messages, so the list is due for a rebuild, done further
        // down in this same call unless a button press takes precedence.
        s.rebuild_due = true;
    }
    int32_t& mode = Inbox_Mode();
    // Focus counts only together with Accept; otherwise it is null and every button branch below
    // is passed over.
    const cUI_Base* focus = Inbox_Input_Code() == UI_INPUT_ACCEPT ? Inbox_Focus() : nullptr;
    if (focus != nullptr && (focus == s.dismiss || focus == s.reject)) {
        Inbox_Rebuild_And_Check();
    } else if (focus != nullptr && (focus == s.accept || focus == s.talk)) {
        Inbox_Bind_Hinge();
        // Modes 0 and 1 rebuild the list, 2 also renews the title and text, and 3 leaves
        // everything after the hinge was bound. Other values check the existing list without
        // rebuilding it.
        if (mode == 0 || mode == 1) {
            Inbox_Rebuild_And_Check();
        } else if (mode == 2) {
            Inbox_Refresh_After_Opening();
        } else if (mode != 3) {
            Inbox_Bind_Hinge();
            Inbox_Check();
        }
    } else if (focus != nullptr && focus == s.dis_ok) {
        Inbox_Bind_Hinge();
        Inbox_Rebuild_And_Check();
    } else if (s.rebuild_due) {
        Inbox_Rebuild_And_Check();
    } else if (mode == 2) {
        Inbox_Refresh_After_Opening();
    }
    // Cleared on each pass so that an action is handled once.
    mode = 0;
}

void Inbox_Screen_Rebuild_List() {
    Inbox_Screen_State& s = Inbox_State();
    cUI_Base* box = s.messages;
    cNDS_Store* store = Inbox_Store();
    // When the store cannot be made, the function returns before the due mark is cleared, so a
    // requested rebuild is tried again on a later frame.
    if (box == nullptr || store == nullptr || store->Create_Store(cNDS_Base_Store::ID) == 0) return;
    cBPC_Filter<cID>* list = store->Get_ID_List();
    if (list == nullptr) return;
    list->Clear();
    s.rebuild_due = false;
    if (const cKT_InformerSystem* informer = Inbox_Informer()) {
        // Filter 0 names no sender type: the list holds every delivered message.
        const uint16_t filter = Inbox_Filter();
        if (filter == 0) {
            // If the room cannot be had, the list stays empty and the code below treats it as an
            // inbox without messages.
            if (list->Reallocate(informer->GetCapacity() + 1)) informer->List_Delivered(list);
        } else {
            informer->Get_Messages_By_Source_Type(filter, list);
        }
        // Sorting has to come before the first entry is read below, since that entry becomes the
        // selected message.
        Home_Screen_Sort_List(*list);
    }
    box->MarkForRefreshRecursive(true, false);
    // The list filled here, not by a primer: its count is the range a sheet's cursor moves in.
    box->SetDataResult(list->GetCount());
    box->SetListData(0);
    // An empty list gives an empty ID, which takes the box off the message it was linked to.
    const cID first = list->GetCount() > 0 ? list->GetAt(0) : cID();
    box->SetLinkedField(first);
    box->GetNDSID().SetSourceID(first);
    box->GetNDSID().SetLinkedValue(first.GetValue());
    // The cursor is put on row 0 to match the entry just linked; an empty list has no row to
    // select.
    if (list->GetCount() > 0 && store->GetTyped() != nullptr) store->GetTyped()->Set_Cursor(0, 0);
}
