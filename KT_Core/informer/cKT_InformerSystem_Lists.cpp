/** @file cKT_InformerSystem_Lists.cpp The inbox's searches, counts, lists and removals, and the seam's own posts. */
#include "cKT_InformerSystem.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKT_Informer_World.h"

namespace {
// A Delay of zero marks a message as delivered; with any other value it is still pending, which is
// how Count_Messages tells the two apart.
bool Delivered(const cKT_IMBase& m) { return m.Delay == 0; }
// The kind comes from the template the message holds, not from its Type. Messages lose that
// template when the templates are reloaded, and the -1 then matches none of the kinds the callers
// compare with.
int32_t Drawn_Kind(const cKT_IMBase& m) { return m.Template != nullptr ? m.Template->Get_Kind() : -1; }
// Types 31 to 33 survive a change of club and the removal of what they are attached to. The other
// removals do not ask this.
bool Always_Kept(const cKT_IMBase& m) { return m.Type >= 31 && m.Type <= 33; }
}  // namespace

// Gives the lowest line whose message passes the test, or NOT_FOUND. Lines count from 1 and may
// have gaps, so an empty line is passed over and does not end the search.
template <typename Test>
int32_t cKT_InformerSystem::First_Line(Test test) const {
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = Item_At(line);
        if (message != nullptr && test(*message)) return line;
    }
    return NOT_FOUND;
}

// Walks by line, so a removal never skips the next message.
template <typename Test>
void cKT_InformerSystem::Remove_If(Test test) {
    // The highest used line is asked for again on each turn, so the walk stays in bounds when a
    // removal lowers it.
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = Item_At(line);
        if (message != nullptr && test(*message)) Remove_Item(line);
    }
}

// Two passes: count, then a list sized for them.
template <typename Test>
int32_t cKT_InformerSystem::Collect(cBPC_Filter<cID>* list, Test test) const {
    // Cleared before counting, so a search that finds nothing leaves an empty list and not the ids
    // of an earlier one.
    if (list != nullptr) list->Clear();
    int32_t found = 0;
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = Item_At(line);
        if (message != nullptr && Delivered(*message) && test(*message)) ++found;
    }
    // A null list turns the search into a plain count, which is how the Count methods use it. With
    // a list the test runs again in the second pass, so it must give the same answer both times.
    if (list == nullptr || found == 0) return found;
    // Three matches ask for room for four. If the list cannot be sized the answer is 0, even
    // though messages matched.
    if (!list->Reallocate(found + 1)) return 0;
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = Item_At(line);
        if (message != nullptr && Delivered(*message) && test(*message))
            list->Add(cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)));
    }
    return found;
}

// An excluded type of 0 excludes nothing. Otherwise messages from that type of source are passed
// over and the search goes on to higher lines.
int32_t cKT_InformerSystem::Find_Delivered_Accept_Reject_Message(uint16_t excluded_source_type) const {
    return First_Line([&](const cKT_IMBase& m) {
        return Delivered(m) && Drawn_Kind(m) == KT_MESSAGE_ACCEPT_REJECT &&
               (excluded_source_type == 0 || m.Source_ID.GetTypeIndex() != excluded_source_type);
    });
}
// Compares the raw Extra_ID, so the value may be an id or a plain number. Pending messages are
// found too, so Has_Message also sees those not yet delivered.
int32_t cKT_InformerSystem::Find_Message_By_Value(int32_t type, uint32_t value) {
    return First_Line([&](const cKT_IMBase& m) { return m.Type == type && m.Extra_ID == value; });
}
int32_t cKT_InformerSystem::Find_Message_By_Source_Type(uint16_t type) const {
    return First_Line([&](const cKT_IMBase& m) { return m.Source_ID.GetTypeIndex() == type; });
}
int32_t cKT_InformerSystem::Find_Delivered_Message_By_Source_Type(uint16_t type) const {
    return First_Line([&](const cKT_IMBase& m) { return Delivered(m) && m.Source_ID.GetTypeIndex() == type; });
}
int32_t cKT_InformerSystem::Find_Message(int32_t type, cID source) {
    return First_Line([&](const cKT_IMBase& m) { return m.Type == type && m.Source_ID == source; });
}
int32_t cKT_InformerSystem::Find_Message_By_Type(int32_t type) const {
    return First_Line([&](const cKT_IMBase& m) { return m.Type == type; });
}
// Goes by the template the message holds, so a message without one is never found, whatever its
// Type.
int32_t cKT_InformerSystem::Find_Message_By_Template(int32_t template_index) {
    return First_Line([&](const cKT_IMBase& m) { return m.Template != nullptr && m.Template->Index == template_index; });
}

cKT_IMBase* cKT_InformerSystem::Get_Message(int32_t line) const {
    // The range check lets callers pass a line that may be unset: a current_message of -1 gives
    // null here.
    if (line <= 0 || line > static_cast<int32_t>(GetLines().GetHighest())) return nullptr;
    return Item_At(line);
}

int32_t cKT_InformerSystem::Count_Delivered() const { return Collect(nullptr, [](const cKT_IMBase&) { return true; }); }

int32_t cKT_InformerSystem::Count_Delivered_Not_Mine() const {
    cKT_Informer_World& world = KT_Informer_World();
    const cID user_club = world.Get_User_Club();
    return Collect(nullptr, [&](const cKT_IMBase& m) {
        const uint16_t type = m.Source_ID.GetTypeIndex();
        // A message from a club counts whichever club it is; only players and persons are looked
        // up to compare their club with the user's.
        if (type == KTCORE_TYPEID_Club) return true;
        if (type != KTCORE_TYPEID_Player && type != KTCORE_TYPEID_Person) return false;
        cKT_Informer_Player_Facts person;
        // Someone the world cannot find is not counted.
        return world.Get_Player(m.Source_ID, &person) && !(person.club == user_club);
    });
}

// Blocking are delivered messages that ask for an answer, and alerts unless their source is a
// fixture. The result is 1 or 0, not a number of messages.
int32_t cKT_InformerSystem::Has_Blocking_Message() const {
    const int32_t line = First_Line([](const cKT_IMBase& m) {
        const int32_t kind = Drawn_Kind(m);
        return Delivered(m) && (kind == KT_MESSAGE_ACCEPT_REJECT ||
                                (kind == KT_MESSAGE_ALERT && m.Source_ID.GetTypeIndex() != KTCORE_TYPEID_Fixture));
    });
    return line != NOT_FOUND ? 1 : 0;
}

int32_t cKT_InformerSystem::Count_Text_Messages() const {
    return Collect(nullptr, [this](const cKT_IMBase& m) {
        // Looks the template up by the message's type, not through its own pointer, so the count
        // still works for a message that has lost its template. A type without a template is not
        // counted.
        const cKT_ISMessageTemplate* type_template = Get_Template(m.Type);
        return type_template != nullptr && type_template->Get_Kind() <= KT_MESSAGE_NEWS;
    });
}

int32_t cKT_InformerSystem::Count_Action_Messages() const {
    return Collect(nullptr, [this](const cKT_IMBase& m) {
        const cKT_ISMessageTemplate* type_template = Get_Template(m.Type);
        if (type_template == nullptr) return false;
        const int32_t kind = type_template->Get_Kind();
        // An alert counts only if its template carries the action flag; one without it appears in
        // neither this count nor the text count.
        return kind == KT_MESSAGE_ACCEPT_REJECT ||
               (kind == KT_MESSAGE_ALERT && (type_template->Flags & KT_TEMPLATE_ACTION_ALERT) != 0);
    });
}

// Walks the lines itself because Collect sees only delivered messages, while this count takes
// pending ones as well, or only those when pending_only is set.
int32_t cKT_InformerSystem::Count_Messages(int32_t type, cID person, bool pending_only) {
    int32_t n = 0;
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* m = Item_At(line);
        if (m != nullptr && m->Type == type && m->Source_ID == person && (!pending_only || m->Delay != 0)) ++n;
    }
    return n;
}

// Reports full one line early: with a capacity of 50, 49 used lines are enough.
bool cKT_InformerSystem::Is_Full() { return GetLines().GetUsed() >= GetCapacity() - 1; }

int32_t cKT_InformerSystem::List_Delivered(cBPC_Filter<cID>* list) const {
    // Unlike Collect, this fills the list within the capacity the caller gave it, so a list
    // without room gets nothing.
    if (list == nullptr || list->GetCapacity() <= 0) return 0;
    list->Reset();
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* m = Item_At(line);
        // Stops at the first id the list refuses. The messages on the lowest lines are therefore
        // the ones listed, and the result counts those listed, not all delivered.
        if (m != nullptr && Delivered(*m) && !list->Add(cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)))) break;
    }
    return list->GetCount();
}

int32_t cKT_InformerSystem::Get_News_List(cBPC_Filter<cID>* list) const {
    return Collect(list, [](const cKT_IMBase& m) { return m.Is_News(); });
}

int32_t cKT_InformerSystem::Get_Messages_By_Source_Type(uint16_t type, cBPC_Filter<cID>* list) const {
    if (type == 0) return 0;
    // Must come before the search, whose test reads this variable by reference: a request for the
    // user's messages gives the chairman's.
    if (type == KTCORE_TYPEID_User) type = KTCORE_TYPEID_Chairman;
    cKT_Informer_World& world = KT_Informer_World();
    return Collect(list, [&](const cKT_IMBase& m) {
        // Sources other than players are matched by their own type; a player is sorted by club
        // below.
        if (m.Source_ID.GetTypeIndex() != KTCORE_TYPEID_Player) return m.Source_ID.GetTypeIndex() == type;
        cKT_Informer_Player_Facts player;
        // A player at the user's club is listed under Player; one elsewhere, without a club or not
        // found is listed under Club. The check for a zero index keeps a player without a club
        // from matching a user who has none either.
        const bool at_user_club = world.Get_Player(m.Source_ID, &player) && player.club.GetItemIndex() != 0 &&
                                  player.club == world.Get_User_Club();
        return type == (at_user_club ? KTCORE_TYPEID_Player : KTCORE_TYPEID_Club);
    });
}

void cKT_InformerSystem::Remove_Messages_On_Club_Change(cID club) {
    Remove_If([&](const cKT_IMBase& m) {
        // Tested first, so these types stay even when their source or attachment matches a rule
        // below.
        if (Always_Kept(m)) return false;
        const uint16_t from = m.Source_ID.GetTypeIndex();
        // Extra_ID is read as an id here so that messages about transfer and loan offers go,
        // whoever sent them.
        const uint16_t extra = cID::FromValue(m.Extra_ID).GetTypeIndex();
        // These sources must name an actual item: with an item index of 0 this rule does not
        // remove the message. The types tested in the return below go without that check.
        const bool staff_or_player =
            m.Source_ID.GetItemIndex() != 0 &&
            (from == KTCORE_TYPEID_Coach || from == KTCORE_TYPEID_Scout || from == KTCORE_TYPEID_Physio ||
             from == KTCORE_TYPEID_ComManager || from == KTCORE_TYPEID_Player);
        return staff_or_player || from == KTCORE_TYPEID_Chairman || from == KTCORE_TYPEID_Press ||
               from == KTCORE_TYPEID_Match || from == KTCORE_TYPEID_Fixture || extra == KTCORE_TYPEID_TransOffer ||
               extra == KTCORE_TYPEID_LoanOffer || m.Source_ID == club || m.Type == 340;
    });
}

void cKT_InformerSystem::Remove_Messages_Attached_To(cID id) {
    // A zero id would match each message whose Extra_ID is zero and remove them together.
    if (id.GetValue() == 0) return;
    Remove_If([&](const cKT_IMBase& m) { return m.Extra_ID == id.GetValue() && !Always_Kept(m); });
}
// Takes pending and delivered messages alike and spares no type, not even those kept on a club
// change.
void cKT_InformerSystem::Remove_Messages_From_Source(cID source) {
    Remove_If([&](const cKT_IMBase& m) { return m.Source_ID == source; });
}
void cKT_InformerSystem::Remove_Messages_Of_Type_From_Source(int32_t type, cID source) {
    Remove_If([&](const cKT_IMBase& m) { return m.Type == type && m.Source_ID == source; });
}
void cKT_InformerSystem::Remove_Offer_Messages(cID offer) {
    // Only type 225 is removed; other messages attached to the same offer stay.
    Remove_If([&](const cKT_IMBase& m) { return m.Type == 225 && m.Extra_ID == offer.GetValue(); });
}
void cKT_InformerSystem::Remove_Messages_Of_Type(int32_t type) {
    Remove_If([&](const cKT_IMBase& m) { return m.Type == type; });
}
// Pending messages stay and can still be delivered later.
void cKT_InformerSystem::Remove_Delivered_Messages() {
    Remove_If([](const cKT_IMBase& m) { return Delivered(m); });
}
void cKT_InformerSystem::Remove_Message(cKT_IMBase* message) {
    if (message != nullptr) Remove_Object(message);
}
void cKT_InformerSystem::Remove_All_Messages() { Delete_All(); }

void cKT_InformerSystem::Remove_Message_By_Template(int32_t template_index) {
    const int32_t line = Find_Message_By_Template(template_index);
    // Nothing to remove is no reason to stop the game.
    if (line == NOT_FOUND) {
        BPC_WarningPrintf("cKT_InformerSystem::Remove_Message_By_Template - no message from template %d",
                          template_index);
        return;
    }
    Remove_Item(line);
}

// Moves a message to the line two below the capacity, such as 48 for a capacity of 50. If that
// line is taken, even by this same message, nothing moves.
void cKT_InformerSystem::Move_To_Reserved_Line(cKT_IMBase* message) {
    const int32_t reserved = GetCapacity() - 2;
    if (message == nullptr || reserved <= 0 || Item_At(reserved) != nullptr) return;
    // The message is detached, not removed, so the same object can be inserted again on its new
    // line.
    cKT_IMBase* held = Detach_Object(message);
    if (held == nullptr) return;
    Insert_At(held, reserved);
    // The id carries the line number, so it has to follow the move; the old id would name the line
    // just left.
    held->Set_ID(cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(reserved)));
}

bool cKT_InformerSystem::Has_Message(int32_t type, cID attached) {
    return Find_Message_By_Value(type, attached.GetValue()) != NOT_FOUND;
}

// Extra_ID is set after the post so that Has_Message and Remove_Messages_Attached_To can find the
// message by what it is attached to. If no message was added, nothing more happens.
void cKT_InformerSystem::Post_Message(int32_t type, cID from, cID attached, cID second) {
    const cID args[2] = {attached, second};
    if (cKT_IMBase* message = Add_Message(from, type, args, 2)) message->Extra_ID = attached.GetValue();
}

bool cKT_InformerSystem::Post_Numbers_Message(int32_t type, cID from, cID subject, int32_t first, int32_t second) {
    // The numbers travel as raw id values, so a negative one keeps its bits: -1 goes in as
    // 0xFFFFFFFF. Extra_ID is not set from the subject here.
    const cID args[3] = {subject, cID::FromValue(static_cast<uint32_t>(first)),
                         cID::FromValue(static_cast<uint32_t>(second))};
    return Add_Message(from, type, args, 3) != nullptr;
}

bool cKT_InformerSystem::Get_Current_Message(cKT_Message_Facts* out) {
    const cKT_IMBase* message = Get_Message(current_message);
    // With a null out the call only tells whether there is a current message. Without one, out is
    // left untouched.
    if (message == nullptr || out == nullptr) return message != nullptr;
    out->first = message->Source_ID;
    // The same 32 bits are given twice, signed here and unsigned in reference, so a number posted
    // as negative reads back as such.
    out->linked = static_cast<int32_t>(message->Extra_ID);
    out->reference = message->Extra_ID;
    return true;
}
