/** @file NDS_Inbox_Message_Primers.cpp One message's sender line, date, marker, body and title; opening and
 * accepting it; the conversation it opens. */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Inbox_Common.h"
#include "NDS_Inbox_Primers.h"
#include "NDS_Player_Common.h"
#include "cBPC_CharMap.h"
#include "cBPC_String.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Communicator.h"
#include "cKT_Fix.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Person.h"
#include "cKT_TypeInfo.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Text.h"
#include "kt_core.h"

namespace {

constexpr int32_t NDS_INBOX_MSG_CONTEXT = 18;
constexpr int32_t NDS_INBOX_MSG_PRESS = 150;
constexpr int32_t NDS_INBOX_MSG_PLAYER = 163;
constexpr int32_t NDS_INBOX_MSG_CHAIRMAN = 165;
constexpr int32_t NDS_INBOX_MSG_FRIENDLY = 197;
constexpr int32_t NDS_INBOX_MSG_VERSUS = 246;
constexpr int32_t NDS_INBOX_MSG_MATCH = 248;
constexpr int32_t NDS_INBOX_MSG_LABEL = 288;
constexpr int32_t NDS_INBOX_MSG_ACTION_LABEL = 345;

template <class T>
T* NDS_Inbox_Msg_Resolve(int32_t type, cID id) {
    // The type system hands out an untyped pointer, which dynamic_cast cannot start from, so it
    // goes through cESYS_Base first. An object of another class ends as null, like a missing one.
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    void* object = types != nullptr ? types->GetObject(type, &id) : nullptr;
    return object != nullptr ? dynamic_cast<T*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

// "a / b - c" and "a / b / c - d": the parts joined by " / " with the last after " - ".
std::string NDS_Inbox_Msg_Join(std::initializer_list<const char*> parts) {
    std::string line;
    size_t n = 0;
    for (const char* part : parts) {
        // n counts the parts already written, so n + 1 equals the size at the last part. Two parts
        // therefore give "a - b", with no slash.
        if (n > 0) line += n + 1 == parts.size() ? " - " : " / ";
        // A null part adds no text but keeps its separator, so the positions of the others do not
        // shift.
        line += part != nullptr ? part : "";
        ++n;
    }
    return line;
}

// Builds the sender line by the source's type; a type with no branch of its own falls through to
// the person lookup at the end. Label, display name and club are worked out first because several
// branches share them.
std::string NDS_Inbox_Msg_Sender(const cKT_IMBase& m) {
    const cID source = m.Source_ID;
    const uint16_t type = source.GetTypeIndex();
    const char* label = NDS_Core_String(NDS_Inbox_Kind(m) == KT_MESSAGE_ACCEPT_REJECT ? NDS_INBOX_MSG_ACTION_LABEL
                                                                                        : NDS_INBOX_MSG_LABEL);
    cBPC_String display;
    cKT_TypeInfo::Get_Display_Name(source, &display);
    void* club_object = cKT_TypeInfo::Club_Of(&source);
    const cKT_Club* club =
        club_object != nullptr ? dynamic_cast<cKT_Club*>(static_cast<cESYS_Base*>(club_object)) : nullptr;
    // True only when there is a club and it is not the user's own. The player and chairman
    // branches rely on this to use club without a null test.
    const bool other_club = club != nullptr && !(club->id == Get_User_Club_ID(nullptr));

    if (type == KTCORE_TYPEID_News) return label;
    if (type == KTCORE_TYPEID_Club)
        return NDS_Inbox_Msg_Join({label, club != nullptr ? club->Get_Short_Name() : display.c_str()});
    if (type == KTCORE_TYPEID_Player) {
        const char* role = NDS_Core_String(NDS_INBOX_MSG_PLAYER);
        return other_club ? NDS_Inbox_Msg_Join({label, club->Get_Short_Name(), display.c_str(), role})
                          : NDS_Inbox_Msg_Join({label, display.c_str(), role});
    }
    // A fixture's line leaves out the label and names the game: friendly or match, the versus
    // word, then the opponent's short name. An unknown opponent leaves that last place blank, and
    // an unresolved fixture is worded as a match.
    if (type == KTCORE_TYPEID_Fixture) {
        const cKT_Fix* fixture = NDS_Inbox_Msg_Resolve<cKT_Fix>(KTCORE_TYPEID_Fixture, source);
        const cKT_Club* opponent = nullptr;
        if (fixture != nullptr && KT_Game_Core != nullptr)
            opponent = KT_Game_Core->clubs.Find(fixture->Get_Opponent_ID(Get_User_Club_ID(nullptr)));
        const bool friendly = fixture != nullptr && fixture->Is_Friendly();
        return std::string(NDS_Core_String(friendly ? NDS_INBOX_MSG_FRIENDLY : NDS_INBOX_MSG_MATCH)) + " " +
               NDS_Core_String(NDS_INBOX_MSG_VERSUS) + " " + (opponent != nullptr ? opponent->Get_Short_Name() : "");
    }
    if (type == KTCORE_TYPEID_Press) return std::string(label) + " / " + NDS_Core_String(NDS_INBOX_MSG_PRESS);
    if (type == KTCORE_TYPEID_Chairman) {
        // The club's own record of the chairman is preferred; the display name stands in when no
        // club is found.
        const std::string chairman = club != nullptr ? club->Get_Chairman_Name() : display.c_str();
        const char* role = NDS_Core_String(NDS_INBOX_MSG_CHAIRMAN);
        return other_club ? NDS_Inbox_Msg_Join({label, club->Get_Short_Name(), chairman.c_str(), role})
                          : NDS_Inbox_Msg_Join({label, chairman.c_str(), role});
    }
    // Starts empty, so a source that is no person still gives a line: label, an empty name, then
    // the type's name after the dash.
    char name[256] = {};
    if (const cKT_Person* person = NDS_Inbox_Msg_Resolve<cKT_Person>(KTCORE_TYPEID_Person, source))
        person->Get_Full_Name(name, sizeof name);
    const char* type_name = cKT_TypeInfo::Get_Type_Name(source);
    return NDS_Inbox_Msg_Join({label, name, type_name});
}

int32_t NDS_Inbox_Msg_Sender_Line(cNDS_Prime* p) {
    const cKT_IMBase* m = NDS_Inbox_Message(p->source_id);
    if (m == nullptr) return 0;
    std::string line = NDS_Inbox_Msg_Sender(*m);
    // An empty line leaves the record's text alone. Otherwise the capitals are made in place in
    // the string's own buffer before it is copied.
    if (!line.empty()) {
        cBPC_CharMap::MakeUpper(line.data());
        p->text = line;
    }
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Inbox_Msg_Date(cNDS_Prime* p) {
    if (NDS_Inbox_Message(p->source_id) == nullptr) return 0;
    char date[128] = {};
    // The date is formatted from the game clock's present time; the message lookup above decides
    // only whether a date is shown at all.
    KT_Locale().Format_Date(0, KT_Game_Core->clock.now, nullptr, date, sizeof date);
    p->text = date;
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Inbox_Msg_Marker(cNDS_Prime* p) {
    const cKT_IMBase* m = NDS_Inbox_Message(p->source_id);
    if (m == nullptr) return 0;
    const bool action = NDS_Inbox_Kind(*m) == KT_MESSAGE_ACCEPT_REJECT;
    // The number lets a list sort messages awaiting an answer apart from the rest, which the
    // marker's text alone would not state as a value.
    p->sort_value = action ? 1 : 0;
    p->text = action ? "!" : " ";
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Inbox_Msg_Body(cNDS_Prime* p) {
    const cKT_IMBase* m = NDS_Inbox_Message(p->source_id);
    if (m == nullptr) return 0;
    p->text = m->Text;
    // A body too wide for its line gives way to the short form the template has (as the message expanded it).
    if (p->element != nullptr && p->element->GetKind() == UILIB_TYPEID_Text && m->Get_Template_Short_Text() != nullptr) {
        auto* text = dynamic_cast<cUI_Text*>(p->element);
        // Zero from FitsWidth means the body does not fit. If the cast fails, the full body set
        // above stays.
        if (text != nullptr && text->FitsWidth(m->Text.c_str()) == 0) p->text = m->Short_Text;
    }
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Inbox_Msg_Title(cNDS_Prime* p) {
    const cKT_IMBase* m = NDS_Inbox_Message(p->source_id);
    if (m == nullptr) return 0;
    p->text = m->Short_Text;
    p->linked_id = p->source_id;
    return 1;
}

// The title becomes the conversation's opening line when a conversation has been set up.
void NDS_Inbox_Msg_Title_To_Prompt(const cKT_IMBase& m) {
    cKT_Communicator* communicator = NDS_Inbox_Communicator();
    if (communicator != nullptr && NDS_Inbox_Conversation_Set_Up(*communicator))
        communicator->Request.Set_Line(0, m.Short_Text.c_str());
}

// Opens a message from its own field. Unlike the hub's open, it answers 0 when the slot is empty,
// does not touch open_state and does not remove an accept or reject message.
int32_t NDS_Inbox_Msg_Open(cNDS_Prime* p) {
    if (!p->IsSubmission()) return 1;
    const int32_t line = NDS_Inbox_Line(p->source_id);
    if (line == 0) return 0;
    cKT_InformerSystem& informer = *NDS_Inbox_Informer();
    cKT_IMBase* m = informer.Get_Message(line);
    // A fixture message runs no template action; it asks the core for a deferred job instead and
    // leaves the slot as it is.
    if (m->Source_ID.GetTypeIndex() == KTCORE_TYPEID_Fixture) {
        cKT_Core& core = *KT_Game_Core;
        // The request is made only while the core is idle with none waiting, so a request already
        // pending is not overwritten.
        if (core.busy == KT_CORE_IDLE && core.request == KT_REQUEST_NONE) core.request = KT_REQUEST_DEFERRED_JOB;
        // The link is copied before the tick, so m is not needed once the core has run. The tick
        // comes last so that the core sees the request just made.
        p->linked_id = m->Source_ID;
        core.Tick(0);
        return 1;
    }
    // Kept by value: after the action this number is all that can tell whether the slot still
    // holds the same kind of message.
    const int32_t type = m->Type;
    informer.current_message = line;
    cKT_ISMessageTemplate::Run_Open_Action(m, NDS_Inbox_Type_Template(*m));
    const cKT_IMBase* still = informer.Get_Message(line);
    if (still != nullptr && still->Type == type) NDS_Inbox_Msg_Title_To_Prompt(*still);
    return 1;
}

int32_t NDS_Inbox_Msg_Accept(cNDS_Prime* p) {
    if (!p->IsSubmission()) return 1;
    const int32_t line = NDS_Inbox_Line(p->source_id);
    if (line == 0) return 0;
    cKT_InformerSystem& informer = *NDS_Inbox_Informer();
    cKT_IMBase* m = informer.Get_Message(line);
    informer.current_message = line;
    cKT_ISMessageTemplate::Run_Accept_Action(m, NDS_Inbox_Type_Template(*m));
    // The action may have removed the message itself; the slot is looked at again, never the old pointer.
    if (cKT_IMBase* still = informer.Get_Message(line)) informer.Remove_Object(still);
    return 1;
}

// Counts at most LINE_SIZE characters, so a line that fills its buffer without a terminator is not
// read past its end. Callers copy by this length for the same reason.
size_t NDS_Inbox_Msg_Line_Length(const char* line) {
    return strnlen(line, cKT_Communicator_Request::LINE_SIZE);
}

int32_t NDS_Inbox_Msg_Prompt(cNDS_Prime* p) {
    const cKT_Communicator* communicator = NDS_Inbox_Communicator();
    if (communicator == nullptr) return 0;
    const char* prompt = communicator->Request.Lines[0];
    const size_t length = NDS_Inbox_Msg_Line_Length(prompt);
    // With no conversation running and nothing to show, the record's text is left alone. During a
    // conversation an empty prompt is still written and clears the old text.
    if (communicator->Current == 0 && length == 0) return 1;
    p->text.assign(prompt, length);
    return 1;
}

// Serves two calls. Without a store it returns how many rows the answer list has and sets the
// offset; with a store it fills the row in selection_index. The count must come first, because the
// rows add the offset it left in the shared state.
int32_t NDS_Inbox_Msg_Answers(cNDS_Prime* p) {
    cKT_Communicator* communicator = NDS_Inbox_Communicator();
    if (communicator == nullptr) return 0;
    cKT_Communicator_Request& request = communicator->Request;
    if (communicator->Current == 0 && NDS_Inbox_Msg_Line_Length(request.Lines[0]) == 0) return 1;
    constexpr int32_t kMostAnswers = cKT_Communicator_Request::LINES - 1;
    const int32_t answers = request.Line_Count < 0 ? 0 : (request.Line_Count > kMostAnswers ? kMostAnswers : request.Line_Count);
    NDS_Inbox_State& state = NDS_Inbox();
    if (p->store == nullptr) {
        // In state 1 one answer, drawn at random, is offered; with none there is nothing to draw from.
        if (communicator->Current == 1) {
            state.answer_offset = answers > 0 ? std::rand() % answers : 0;
            return answers > 0 ? 1 : 0;
        }
        // Clears an earlier draw, which would otherwise shift all the rows of a full list.
        state.answer_offset = 0;
        return answers;
    }
    // A menu's row offset may leave the row at INT32_MAX: the offered answer's offset is added in 64 bits.
    const int64_t row = static_cast<int64_t>(p->selection_index) + state.answer_offset;
    p->sort_value = static_cast<int32_t>(std::clamp<int64_t>(row, INT32_MIN, INT32_MAX));
    p->text = " ";
    // A row outside the answers shows the blank set above and does not change the chosen answer.
    if (row < 0 || row >= answers) return 1;
    const auto i = static_cast<int32_t>(row);
    const char* answer = request.Lines[i + 1];
    const size_t length = NDS_Inbox_Msg_Line_Length(answer);
    // An empty answer keeps the single space as its text, yet it is still recorded as chosen
    // below.
    if (length > 0) p->text.assign(answer, length);
    // Filling a row also chooses it, so the last valid row primed is the one the request carries.
    // The number counts from 0 and leaves out the prompt line.
    request.Chosen_Answer = i;
    return 1;
}

// The text is a template argument, which needs an array with static storage, so the strings are
// constants at namespace level. Each text gives a function of its own that logs it, ignores the
// record and returns 0.
template <const char* TEXT>
int32_t NDS_Inbox_Msg_Warning(cNDS_Prime*) {
    BPC_WarningPrintf("%s", TEXT);
    return 0;
}
constexpr char kNDS_Inbox_Picture[] = "need to get the resource id for NDS_LP_MESSAGES_MESSAGE_PICTURE";
constexpr char kNDS_Inbox_Accept_Match[] = "need to get the resource id for NDS_LP_MESSAGES_ACCEPT_MATCH";

struct NDS_Inbox_Msg_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

const NDS_Inbox_Msg_Entry kNDS_Inbox_Msg_Entries[] = {
    {37, NDS_Inbox_Msg_Sender_Line},
    {38, NDS_Inbox_Msg_Date},
    {39, NDS_Inbox_Msg_Marker},
    {40, NDS_Inbox_Msg_Body},
    {41, NDS_Inbox_Msg_Title},
    {42, NDS_Inbox_Msg_Open},
    {43, NDS_Inbox_Msg_Accept},
    {44, NDS_Inbox_Msg_Prompt},
    {45, NDS_Inbox_Msg_Answers},
    {46, NDS_Inbox_Msg_Warning<kNDS_Inbox_Picture>},
    {625, NDS_Inbox_Msg_Warning<kNDS_Inbox_Accept_Match>},
};

}  // namespace

// These fields go into context 18, as the hub's do, so a new number must be free in both tables.
void NDS_Register_Inbox_Own_Primers(cNDS_System& nds) {
    for (const NDS_Inbox_Msg_Entry& e : kNDS_Inbox_Msg_Entries) nds.Register_Primer(NDS_INBOX_MSG_CONTEXT, e.field, e.primer);
}
