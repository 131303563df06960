/** @file cKT_Communicator_Flow.cpp A conversation's steps: answers, feelings, chance, severity, events and the end. */
#include "cKT_Communicator.h"

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

namespace {

// Moves a conversation through its node tree, one step per call from the screen.
// Continue_Conversation follows the user's answer, subtracts the effects of the node reached,
// tests the situation in a fixed order and hands over to a chance, severity, feeling, event or end
// step. That step moves Current, and Present_Node fills the request with a line and up to four
// answers. A deferred event halts this flow until Continue_After_Event picks the branch for its
// result. End_Conversation frees the nodes, so no node reference may be used after it.
Emotion_Table* Emotions() { return KT_Game_Core != nullptr ? &KT_Game_Core->emotions : nullptr; }

// A draw of the game's stream below n (n > 0).
int32_t Draw_Below(int32_t n) { return Random_Next() % n; }

}  // namespace

// --- Texts and feelings.

const char* cKT_Communicator::Draw_Line(int32_t index) const {
    const cKT_Communicator_Node& node = Node(index);
    const int32_t links = node.Count_Links();
    if (links == 0) return Text_Of(index);
    // The draw has one outcome more than there are links, the last standing for the node's own
    // text: with 2 links, 0 and 1 pick a link and 2 the own text. Links is indexed directly, so
    // used links must fill the slots from the front.
    const int32_t r = Draw_Below(links + 1);
    return r == links ? Text_Of(index) : Text_Of(node.Links[r]);
}

int32_t cKT_Communicator::Level_Of(uint32_t emotion_id) const {
    const Emotion_Table* table = Emotions();
    if (table == nullptr) return 0;
    const int32_t at = table->Find(emotion_id, Subject.GetValue());
    return at >= 0 ? (*table)[at].level : 0;
}

void cKT_Communicator::Apply_Effects(const cKT_Communicator_Node& node, bool answering) {
    Emotion_Table* table = Emotions();
    if (table == nullptr) return;
    for (const Emotion_Entry& effect : node.Effects) {
        if (!effect.In_Use()) continue;
        // An effect of -15 moves an existing feeling by -15 when its node is presented and by +15
        // when it is answered. If the person lacks the feeling, only the second case creates an
        // entry, since a change below 1 adds nothing.
        const int32_t change = answering ? -effect.level : effect.level;
        const int32_t at = table->Find(effect.subject, Subject.GetValue());
        if (at >= 0) {
            Emotion_Entry& felt = (*table)[at];
            felt.Set_Level(felt.level + change);
            continue;
        }
        // A new feeling needs a level of at least 1.
        if (change < 1) continue;
        Emotion_Entry felt;
        felt.emotion = 1;
        felt.subject = effect.subject;
        felt.target = Subject.GetValue();
        felt.Set_Level(change);
        table->Add(felt);
    }
}

// --- Events.

KT_Conversation cKT_Communicator::Hook_Conversation() {
    // The functions fill and read the negotiation record; it lives until the event is answered.
    if (!Event_Buffer) Event_Buffer = std::make_unique<KT_Negotiation_Record>();
    KT_Conversation conversation;
    conversation.user = Owner;
    cID club;
    cKT_TypeInfo::To_Club_ID(Subject, &club);
    // A subject that does not resolve to a club is passed to the event functions as 0.
    conversation.subject = club.GetTypeIndex() == KTCORE_TYPEID_Club ? club.GetItemIndex() : 0u;
    conversation.negotiation = Event_Buffer.get();
    conversation.deal = Deal;
    return conversation;
}

void cKT_Communicator::Run_Condition(int32_t event, int32_t* result) {
    const KT_Event_Function_Row* row = KT_Get_Event_Function(event);
    if (row == nullptr || row->condition == nullptr) {
        // A null result means the caller wants only what the condition does, so a missing function
        // passes silently; otherwise it is logged and counts as 0.
        if (result != nullptr) {
            BPC_ErrorPrintf("cKT_Communicator :: Do_EventProcessing - unhandled event %d", event);
            *result = 0;
        }
        return;
    }
    KT_Conversation conversation = Hook_Conversation();
    const int32_t value = row->condition(&conversation);
    if (result != nullptr) *result = value;
}

// Gives three kinds of answer: a child's index, -1 when a childless node got result 0 and the talk
// may simply end, or 0 after logging that no child's trigger matches the result.
int32_t cKT_Communicator::Find_Event_Trigger_Child(int32_t index, int32_t result) const {
    const cKT_Communicator_Node& node = Node(index);
    if (node.Count_Children() == 0 && result == 0) return -1;
    for (int32_t child : node.Children)
        if (child != 0 && Node(child).Trigger == result) return child;
    BPC_ErrorPrintf("Communicator - events - cannot find event trigger - pos %i", index);
    return 0;
}

int32_t cKT_Communicator::Do_EventProcessing(cKT_Communicator_Request& request) {
    // Is_Event has established that the only child is the event, so Current steps onto it; a
    // deferred event must leave Current there because Continue_After_Event searches that node's
    // children.
    Current = Current_Node().Children[0];
    const cKT_Communicator_Node& event_node = Current_Node();
    const int32_t event = event_node.Event;
    if (event_node.Deferred != 0) {
        const KT_Event_Function_Row* row = KT_Get_Event_Function(event);
        if (row != nullptr && row->action != nullptr) {
            KT_Conversation conversation = Hook_Conversation();
            row->action(&conversation);
        }
        // Returning without Present_Node matters here: it would clear the request and with it the
        // pending event just stored.
        request.Pending_Event = event;
        return 1;
    }
    int32_t result = 0;
    Run_Condition(event, &result);
    if (event_node.Count_Children() == 0) {
        if (event_node.Goto == 0) {
            End_Conversation();
            Present_Node(request);
            return 1;
        }
        // Trigger 0 on the goto target, or on the first child below, means the branch is taken
        // whatever the condition returned. With child triggers 1 and 2 and a result of 2, neither
        // shortcut applies and the search picks the second child.
        if (Node(event_node.Goto).Trigger == 0) {
            Current = event_node.Goto;
            Present_Node(request);
            return 1;
        }
    } else if (First_Child_Node(event_node).Trigger == 0) {
        Current = event_node.Children[0];
        Present_Node(request);
        return 1;
    }
    const int32_t found = Find_Event_Trigger_Child(Current, result);
    if (found < 0)
        End_Conversation();
    else if (found > 0)
        Current = found;
    Present_Node(request);
    return 1;
}

void cKT_Communicator::Finish_At_End_Node() {
    Current = Current_Node().Children[0];
    // The result has to be copied out before End_Conversation frees the node that holds it.
    Result = static_cast<uint8_t>(Current_Node().Result);
    End_Conversation();
}

// --- Presenting a node.

void cKT_Communicator::Present_Node(cKT_Communicator_Request& request) {
    // Clearing comes before the test of Current, so presenting after the conversation has ended
    // leaves an empty request.
    request.Clear();
    if (Current == 0) return;
    if (Current_Node().Is_Type(cKT_Communicator_Node::TYPE_END)) {
        Current = Node(Current_Node().Parent).Children[0];
        Result = static_cast<uint8_t>(Current_Node().Result);
        End_Conversation();
        return;
    }
    const cKT_Communicator_Node& shown = Current_Node();
    if (shown.Is_Type(cKT_Communicator_Node::TYPE_EVENT) || shown.Blank != 0)
        request.Set_Line(0, " ");
    else
        request.Set_Line(0, Draw_Line(Current));
    Apply_Effects(shown, false);
    // Going to the target's parent rather than the target makes the target one of the children
    // offered as answers. The reference `shown` stays on the node whose line was just set.
    if (shown.Goto != 0) Current = Node(shown.Goto).Parent;

    const cKT_Communicator_Node& node = Current_Node();
    const cKT_Communicator_Node& first = First_Child_Node(node);
    if (first.Is_Type(cKT_Communicator_Node::TYPE_EVENT)) {
        // The condition runs here for its work on the conversation and its value is dropped;
        // Current then moves onto the event node so that the event's children become the answers.
        if (first.Deferred == 0) {
            Run_Condition(first.Event, nullptr);
            Current = node.Children[0];
        } else if (Node(node.Parent).Is_Type(cKT_Communicator_Node::TYPE_EVENT) && node.Blank != 0) {
            Current = node.Parent;
        } else {
            return;
        }
    }
    // Current may have moved since `node` was taken, so the node is fetched again before its
    // children are used.
    const cKT_Communicator_Node& now = Current_Node();
    if (First_Child_Node(now).Is_Type(cKT_Communicator_Node::TYPE_END)) {
        Current = now.Children[0];
        Result = static_cast<uint8_t>(Current_Node().Result);
        End_Conversation();
        return;
    }
    if (now.Count_Children() == 0) {
        End_Conversation();
        return;
    }
    for (int32_t slot = 0; slot < 4; ++slot) {
        const int32_t child = now.Children[slot];
        if (child == 0) continue;
        ++request.Line_Count;
        request.Set_Line(slot + 1, Draw_Line(child));
    }
}

// --- Choosing the next node.

bool cKT_Communicator::Step_To_Random_Child() {
    const int32_t children = Current_Node().Count_Children();
    if (children == 0) {
        End_Conversation();
        return false;
    }
    // The draw covers the number of children, so they must occupy the first slots; a gap could
    // yield index 0.
    Current = Current_Node().Children[Draw_Below(children)];
    return true;
}

void cKT_Communicator::Random_Step(cKT_Communicator_Request& request) {
    if (Step_To_Random_Child()) Present_Node(request);
}

void cKT_Communicator::Severity_Check(cKT_Communicator_Request& request) {
    const cKT_Communicator_Node& node = Current_Node();
    const int32_t children = node.Count_Children();
    if (children == 0) {
        End_Conversation();
        return;
    }
    int32_t sum = 0;
    int32_t active = 0;
    for (const Emotion_Entry& condition : node.Conditions) {
        if (!condition.In_Use()) continue;
        sum += Level_Of(condition.subject);
        ++active;
    }
    // The severity is the whole-number average of the person's levels over the active conditions;
    // their minimums play no part here.
    const int32_t severity = active > 0 ? sum / active : 0;
    // Band k holds the severities above the whole part of k * 100 / c up to (k + 1) * 100 / c; the last
    // band ends at 100 and 0 falls in band 0. Compared in whole numbers so that no edge is rounded away.
    int32_t band = -1;
    for (int32_t k = 0; k < children && band < 0; ++k) {
        const bool above = severity > (k * 100) / children || (k == 0 && severity <= 0);
        const bool below = k == children - 1 ? severity <= 100 : severity * children <= (k + 1) * 100;
        if (above && below) band = k;
    }
    if (band < 0) {
        BPC_ErrorPrintf("communicator - do severity check - couldn't find a node to choose");
    } else {
        // Bands run opposite to the children, so the highest severity takes the first child. With
        // 4 children and levels 60 and 80 the average is 70, which lies above 50 and up to 75:
        // band 2, hence Children[1].
        const int32_t chosen = node.Children[children - 1 - band];
        if (chosen == 0)
            BPC_ErrorPrintf("communicator - do severity check - couldn't set up the new id");
        else
            Current = chosen;
    }
    Present_Node(request);
}

int32_t cKT_Communicator::Default_Child() const {
    for (int32_t child : Current_Node().Children)
        if (child != 0 && !Node(child).Has_Conditions()) return child;
    return 0;
}

// Expects at least one candidate. The highest level wins, then the highest minimum, and only a
// full tie is drawn by chance. Levels 60, 60, 40 with minimums 30, 50, 20 give the second
// candidate without using up a random number.
int32_t cKT_Communicator::Find_Emotional_Choice(const std::vector<int32_t>& candidates,
                                                const std::vector<int32_t>& levels,
                                                const std::vector<int32_t>& minimums) const {
    std::vector<size_t> best;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!best.empty()) {
            const size_t b = best.front();
            if (levels[i] < levels[b] || (levels[i] == levels[b] && minimums[i] < minimums[b])) continue;
            if (levels[i] > levels[b] || minimums[i] > minimums[b]) best.clear();
        }
        best.push_back(i);
    }
    if (best.size() == 1) return candidates[best.front()];
    return candidates[best[static_cast<size_t>(Draw_Below(static_cast<int32_t>(best.size())))]];
}

void cKT_Communicator::Emotional_Choice(cKT_Communicator_Request& request) {
    std::vector<int32_t> candidates;
    std::vector<int32_t> levels;
    std::vector<int32_t> minimums;
    for (int32_t child : Current_Node().Children) {
        if (child == 0) break;
        const cKT_Communicator_Node& option = Node(child);
        // A child without conditions is the default, never a candidate.
        const int32_t active = option.Count_Conditions();
        if (active == 0) continue;
        // One active condition below its minimum rules the child out; a level equal to the minimum
        // is enough.
        bool felt = true;
        for (const Emotion_Entry& condition : option.Conditions)
            if (condition.In_Use() && Level_Of(condition.subject) < condition.level) felt = false;
        if (!felt) continue;
        // Candidates are compared by averages, so a child with more conditions gains nothing from
        // their number. Levels 60 and 50 against minimums 40 and 20 give 55 and 30.
        int32_t level_sum = 0;
        int32_t minimum_sum = 0;
        for (const Emotion_Entry& condition : option.Conditions) {
            if (!condition.In_Use()) continue;
            if (condition.level == 0) break;
            level_sum += Level_Of(condition.subject);
            minimum_sum += condition.level;
        }
        candidates.push_back(child);
        levels.push_back(level_sum / active);
        minimums.push_back(minimum_sum / active);
    }
    // When no child's conditions are met, the first child without conditions is taken; lacking
    // that too, the step is logged and left to chance.
    if (!candidates.empty()) {
        Current = Find_Emotional_Choice(candidates, levels, minimums);
    } else if (const int32_t fallback = Default_Child(); fallback != 0) {
        Current = fallback;
    } else {
        BPC_ErrorPrintf("communicator - no default - position %i", Current);
        if (!Step_To_Random_Child()) return;
    }
    Present_Node(request);
}

// --- The situation tests on the current node.

bool cKT_Communicator::Single_Child_Of_Type(int32_t type) const {
    const cKT_Communicator_Node& node = Current_Node();
    return node.Count_Children() == 1 && First_Child_Node(node).Is_Type(type);
}

bool cKT_Communicator::Has_Own_Conditions() const { return Current_Node().Has_Conditions(); }

bool cKT_Communicator::Is_End() const {
    return !Has_Own_Conditions() && Single_Child_Of_Type(cKT_Communicator_Node::TYPE_END);
}

bool cKT_Communicator::Is_Event() const { return Single_Child_Of_Type(cKT_Communicator_Node::TYPE_EVENT) && !Is_End(); }

// Every child slot's node (node 0 for an empty slot) is without conditions, and with `events_too` not an event.
bool cKT_Communicator::Child_Slots_Plain(bool events_too) const {
    // Free slots are tested through node 0, so a condition on node 0 would fail this test for any
    // node with a free slot.
    for (int32_t child : Current_Node().Children) {
        const cKT_Communicator_Node& option = Node(child);
        if (option.Has_Conditions() || (events_too && option.Is_Type(cKT_Communicator_Node::TYPE_EVENT))) return false;
    }
    return true;
}

// A lone end child without conditions passes this test too: Random_Step moves onto it, and
// Present_Node then stores the result and ends the talk.
bool cKT_Communicator::Is_Random_Step() const { return !Has_Own_Conditions() && Child_Slots_Plain(false) && !Is_Event(); }

bool cKT_Communicator::Is_Emotional_Choice() const {
    if (Has_Own_Conditions()) return false;
    int32_t without = 0;
    for (int32_t child : Current_Node().Children) {
        if (child == 0) break;
        if (!Node(child).Has_Conditions()) ++without;
    }
    // One child without conditions is allowed because it serves as the default when no feeling
    // fits.
    return without <= 1 && !Is_Event() && !Single_Child_Of_Type(cKT_Communicator_Node::TYPE_END);
}

// --- The steps the screen calls.

int32_t cKT_Communicator::Continue_Conversation(cKT_Communicator_Request* request) {
    cKT_Communicator_Request& r = request != nullptr ? *request : Request;
    // No answer, or one outside 0-3, counts as the first answer.
    const int32_t answer = r.Chosen_Answer >= 0 && r.Chosen_Answer <= 3 ? r.Chosen_Answer : 0;
    if (Current == 0 || Nodes.empty()) {
        BPC_WarningPrintf("Communicator - continue conversation - a conversation has not been started!");
        return 0;
    }
    const cKT_Communicator_Node& from = Current_Node();
    // For these nodes the answer only moves the talk on: Current stays, and the effects and tests
    // below apply to the node itself.
    if (!from.Is_Type(cKT_Communicator_Node::TYPE_ANSWERS_NOT_FOLLOWED) &&
        !First_Child_Node(from).Is_Type(cKT_Communicator_Node::TYPE_EVENT))
        Current = from.Children[answer];
    Apply_Effects(Current_Node(), true);
    if (Current_Node().Goto != 0) Current = Node(Current_Node().Goto).Parent;

    // The order of the tests matters because they overlap: a node with a single plain child would
    // also pass as an emotional choice, but is caught here first.
    if (Is_Random_Step()) {
        Random_Step(r);
    } else if (Has_Own_Conditions() && Child_Slots_Plain(true)) {
        Severity_Check(r);
    } else if (Is_Emotional_Choice()) {
        Emotional_Choice(r);
    } else if (Is_Event()) {
        Do_EventProcessing(r);
    } else if (Is_End()) {
        Finish_At_End_Node();
    } else {
        BPC_ErrorPrintf("communicator -- continue conversation -- unknown conversation situation");
        return 0;
    }
    Set_Nothing_To_Show(r);
    return 1;
}

int32_t cKT_Communicator::Continue_After_Event(cKT_Communicator_Request* request) {
    cKT_Communicator_Request& r = request != nullptr ? *request : Request;
    // Without a script there is nothing to answer.
    if (Nodes.empty()) {
        Set_Nothing_To_Show(r);
        return 1;
    }
    if (Is_End()) {
        Finish_At_End_Node();
        return 1;
    }
    const KT_Event_Function_Row* row = KT_Get_Event_Function(r.Pending_Event);
    if (row != nullptr && row->completion != nullptr) {
        KT_Conversation conversation = Hook_Conversation();
        // The completion function's value replaces whatever the screen put in Event_Result;
        // without such a function the screen's value decides the branch.
        r.Event_Result = row->completion(&conversation);
    }
    // The record is dropped only after the completion function has read it through the
    // conversation's pointer; the next event then starts with a fresh one.
    Event_Buffer.reset();
    const cKT_Communicator_Node& node = Current_Node();
    if (r.Pending_Event != 0) {
        if (r.Event_Result != 0) {
            const int32_t found = Find_Event_Trigger_Child(Current, r.Event_Result);
            if (found < 0)
                End_Conversation();
            else
                Current = found;
        } else if (node.Children[0] != 0 && First_Child_Node(node).Blank == 0) {
            Current = node.Children[0];
        }
    } else if (node.Children[0] != 0) {
        Current = node.Children[Draw_Below(node.Count_Children())];
    } else {
        End_Conversation();
    }
    // Presenting clears Pending_Event and Event_Result, so it has to follow the branch choice
    // above.
    Present_Node(r);
    Set_Nothing_To_Show(r);
    return 1;
}
