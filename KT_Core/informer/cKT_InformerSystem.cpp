/** @file cKT_InformerSystem.cpp The inbox: start-up, message making, the user filter, actions and the day. */
#include "cKT_InformerSystem.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Clock.h"
#include "KT_Handler_Blocks.h"
#include "KT_Handlers_Competitions.h"
#include "KT_Handlers_Contracts.h"
#include "KT_Handlers_Moods.h"
#include "KT_Handlers_Transfers.h"
#include "KT_Handlers_Board.h"
#include "KT_Handlers_Injury.h"
#include "KT_Handlers_Jobs.h"
#include "KT_Handlers_Offer_Outcome.h"
#include "KT_Handlers_Standing.h"
#include "KT_Handlers_Cup_Draw.h"
#include "KT_Handlers_Fixture_Runs.h"
#include "KT_Handlers_Player_News.h"
#include "KT_Handlers_Player_Notes.h"
#include "KT_Handlers_Predictions.h"
#include "KT_Handlers_Staff.h"
#include "KT_Pick_Only_Handlers.h"
#include "KT_Template_Actions.h"
#include "cKT_Informer_World.h"
#include "cKT_Text_Context.h"
#include "kt_core.h"

// Runs the inbox: it sets up the templates and handlers, turns game events into messages, drops
// those that do not concern the user and counts down delivery delays. Add_Message lets the type's
// handler fill the shared text tokens and draw a template; the filter and the text expansion then
// read those same tokens, so nothing may overwrite them in between. Initialise has to run first,
// because a type without a handler makes no message. Accept actions come from the template of the
// message's type, not from the drawn one.
int32_t KT_Informer_Filter_Switch = 1;

namespace {

// One slot for each message type, shared by all inbox objects and untouched by Clear. A null slot
// means that the type makes no message.
KT_MessageHandlerFunction g_handlers[cKT_InformerSystem::TYPE_COUNT] = {};

// An id with item index 0 counts as empty, whatever its type says.
bool InformerSystem_Is_Typed(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }
bool InformerSystem_Is_Player(cID id) { return InformerSystem_Is_Typed(id, KTCORE_TYPEID_Player); }
bool InformerSystem_Is_Club(cID id) { return InformerSystem_Is_Typed(id, KTCORE_TYPEID_Club); }

// Every token except Club4 and Staff, which keep what the last writer left.
void Clear_Tokens() {
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID club4 = tokens.clubs[3];
    const cID staff = tokens.staff;
    tokens = cKT_Text_Context();
    tokens.clubs[3] = club4;
    tokens.staff = staff;
}

}  // namespace

cKT_InformerSystem::cKT_InformerSystem() { Clear(); }

cKT_InformerSystem::~cKT_InformerSystem() {
    // The installed seam must not outlive the inbox.
    if (&KT_Informer_Queries() == this) KT_Set_Informer_Queries(nullptr);
    // Both pointers are withdrawn only when they name this object, so destroying another inbox
    // leaves the installed one connected.
    if (KT_Handler_Inbox() == this) KT_Set_Handler_Inbox(nullptr);
}

int32_t cKT_InformerSystem::Create() { return Create_From_Save(0); }

int32_t cKT_InformerSystem::Create_From_Save(int32_t saved_count) {
    // The collection's Create empties it through Clear: the messages only, never the templates.
    creating = true;
    // A save of 40 messages still gets room for 100, and one of 150 gets 150.
    const int32_t result = Create_Fixed(NAME, saved_count > ITEM_COUNT - 1 ? saved_count : ITEM_COUNT);
    creating = false;
    return result;
}

void cKT_InformerSystem::Clear() {
    // On this path the flags, the front end request and the current message also keep their
    // values.
    if (creating) {
        cKT_Collection<cKT_IMBase>::Clear();
        return;
    }
    // Emptied from user to owner: messages point at templates, and the templates' texts point into
    // the string block.
    cKT_Collection<cKT_IMBase>::Clear();
    templates.Clear();
    offsets.clear();
    strings.clear();
    // Clears bits 0-12: the reset request, the accepting flag, the stored number and the front end
    // bit.
    flags &= ~0x1FFFu;
    front_end_request = 0;
    current_message = -1;
}

int32_t cKT_InformerSystem::Initialise() {
    Clear();
    Create();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Load_Templates makes the template collection.
    Load_Templates();
    // After a fatal load the handler table is left as it was.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Register_Message_Handlers();
    return BPC_Error().GetCurrent();
}

void cKT_InformerSystem::Register_Message_Handlers() {
    // Emptied first, so registering again leaves no handler behind from an earlier run.
    for (KT_MessageHandlerFunction& handler : g_handlers) handler = nullptr;
    // Set_Handler overwrites without asking, so if a type is registered twice, the later call in
    // this sequence wins.
    Register_Message_Handlers_Part1();
    Register_Message_Handlers_Part2();
    Register_Message_Handlers_Part3();
    // Each group of message types registers its handlers and actions here as it arrives.
    KT_Set_Handler_Inbox(this);
    KT_Register_Template_Actions(*this);
    KT_Register_Pick_Only_Handlers();
    KT_Register_Transfer_Handlers();
    KT_Register_Contract_Handlers();
    KT_Register_Mood_Handlers();
    KT_Register_Injury_Handlers();
    KT_Register_Board_Handlers();
    KT_Register_Offer_Outcome_Handlers();
    KT_Register_Standing_Handlers();
    KT_Register_Cup_Draw_Handlers();
    KT_Register_Fixture_Run_Handlers();
    KT_Register_Player_News_Handlers();
    KT_Register_Player_Note_Handlers();
    KT_Register_Job_Handlers();
    KT_Register_Competition_Handlers();
    KT_Register_Staff_Handlers();
    KT_Register_Prediction_Handlers();
}

void cKT_InformerSystem::Set_Handler(int32_t type, KT_MessageHandlerFunction handler) {
    // A type outside the table is ignored without an error.
    if (type >= 0 && type < TYPE_COUNT) g_handlers[type] = handler;
}

KT_MessageHandlerFunction cKT_InformerSystem::Get_Handler(int32_t type) {
    return type >= 0 && type < TYPE_COUNT ? g_handlers[type] : nullptr;
}

cKT_ISMessageTemplate* cKT_InformerSystem::Get_Template(int32_t index) const {
    // operator[] prints the collection's messages for a bad or empty line; outside the lines it holds no item.
    cKT_ISMessageTemplate* found = templates[index];
    return index >= 1 && index <= TYPE_COUNT ? found : nullptr;
}

cKT_IMBase* cKT_InformerSystem::Add_Message(cID source, int32_t type, const cID* args, int32_t count) {
    // With a capacity of 100 this refuses once 99 lines are used. It comes before the handler, so
    // a full inbox leaves the tokens alone.
    if (GetLines().GetUsed() >= GetCapacity() - 1) return nullptr;
    const KT_MessageHandlerFunction handler = Get_Handler(type);
    if (handler == nullptr) return nullptr;

    // Reset for each message, so that the filter and the texts do not pick up names from the one
    // before.
    Clear_Tokens();
    cKT_ISMessageTemplate* drawn = nullptr;
    const KT_MessageArgs given{args, count < 0 ? 0 : count};
    const int32_t refused = handler(given, &drawn);
    bool no_open_action = false;
    // The bit is meant for this one message but sits on a shared template. It is read and cleared
    // even when the handler refuses, or the next message drawn from that template would inherit
    // it.
    if (drawn != nullptr) {
        no_open_action = (drawn->Flags & KT_TEMPLATE_NO_OPEN_ACTION) != 0;
        drawn->Flags &= ~KT_TEMPLATE_NO_OPEN_ACTION;
    }
    if (refused != 0 || drawn == nullptr) return nullptr;
    // Can only run after the handler, because it judges the player and club tokens the handler
    // wrote.
    if (KT_Informer_Filter_Switch == 1 && !Is_Message_Wanted(*drawn)) return nullptr;

    const int32_t line = Alloc_Line();
    if (line <= 0) return nullptr;
    cKT_IMBase* message = KT_New_Message(drawn->Get_Kind());
    // On failure the collection does not hold the message, so it is deleted here.
    if (Insert_At(message, line) != line) {
        delete message;
        BPC_ErrorPrintf("Cant add message - Not enough indexes");
        return nullptr;
    }
    // The id's item index is the line, so a message can be found again from its id.
    message->Set_ID(cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)));
    message->Template = drawn;
    message->Template_Index = drawn->Index;
    message->Flags = (message->Flags & ~1u) | (no_open_action ? 1u : 0u);
    message->Delay = static_cast<uint8_t>(drawn->Delay_Days);
    message->Source_ID = source;
    message->Type = type;
    // Needs the template set above and the tokens still as the handler left them.
    message->Build_Texts();
    return message;
}

bool cKT_InformerSystem::Is_Message_Wanted(const cKT_ISMessageTemplate& drawn) const {
    const cKT_Text_Context& tokens = KT_Text_Context();
    cKT_Informer_World& world = KT_Informer_World();
    const cID person = tokens.players[0];
    // Comes before every other rule, so a bot player drops the message even if the template is
    // wanted for any user club. A player the world does not know is let through to the later
    // tests.
    if ((drawn.Flags & KT_TEMPLATE_BOTS_ALLOWED) == 0 && InformerSystem_Is_Player(person)) {
        cKT_Informer_Player_Facts player;
        if (world.Get_Player(person, &player) && player.bot) return false;
    }
    // Without a user club there is nothing to compare with, so this one bit decides alone.
    if (world.Get_User_Club().GetItemIndex() == 0) return (drawn.Flags & KT_TEMPLATE_NO_USER_CLUB) != 0;
    if ((drawn.Flags & (KT_TEMPLATE_USER_CLUB | KT_TEMPLATE_ANY_USER_CLUB)) != 0) return true;
    const cID club = tokens.clubs[0];
    if ((drawn.Flags & (KT_TEMPLATE_NEXT_OPPONENT | KT_TEMPLATE_SAME_COUNTRY | KT_TEMPLATE_SAME_LEAGUE)) != 0) {
        // The club token has precedence; the player is tried here only when that token is not a
        // club.
        if (InformerSystem_Is_Club(club)) {
            if (Concerns_User(club, drawn)) return true;
        } else if (InformerSystem_Is_Player(person) && Concerns_User(person, drawn)) {
            return true;
        }
    }
    // Concerns_User looks at all the template's bits, so a template with both the shortlist and
    // the same league bit can also pass here through the league of the player's club.
    if ((drawn.Flags & (KT_TEMPLATE_NEAR_RATING | KT_TEMPLATE_TOP_RATING | KT_TEMPLATE_SHORTLIST)) != 0 &&
        InformerSystem_Is_Player(person) && Concerns_User(person, drawn))
        return true;
    return false;
}

bool cKT_InformerSystem::Concerns_User(cID id, const cKT_ISMessageTemplate& drawn) const {
    cKT_Informer_World& world = KT_Informer_World();
    const cID user_club = world.Get_User_Club();
    cKT_Informer_Club_Facts mine;
    // The user's club facts are the yardstick for the league, country and rating tests, so without
    // them nothing concerns the user.
    if (user_club.GetItemIndex() == 0 || !world.Get_Club(user_club, &mine)) return false;
    const uint32_t bits = drawn.Flags;
    if (InformerSystem_Is_Club(id)) {
        cKT_Informer_Club_Facts club;
        const bool known = world.Get_Club(id, &club);
        // Needs no facts about the club, so it is tested even when the world does not know it.
        if ((bits & KT_TEMPLATE_NEXT_OPPONENT) != 0 && world.Get_Next_League_Opponent(id) == user_club) return true;
        if ((bits & KT_TEMPLATE_SAME_COUNTRY) != 0 && known && club.country == mine.country) return true;
        if ((bits & KT_TEMPLATE_SAME_LEAGUE) != 0 && known && club.league == mine.league) return true;
        return false;
    }
    if (InformerSystem_Is_Player(id)) {
        cKT_Informer_Player_Facts player;
        if (!world.Get_Player(id, &player)) return false;
        // A player without a club gets the empty id and skips the club tests, but can still match
        // by rating or shortlist.
        const cID club_id = InformerSystem_Is_Club(player.club) ? player.club : cID();
        cKT_Informer_Club_Facts club;
        const bool known = club_id.GetItemIndex() != 0 && world.Get_Club(club_id, &club);
        if ((bits & KT_TEMPLATE_NEXT_OPPONENT) != 0 && known && world.Get_Next_League_Opponent(user_club) == club_id)
            return true;
        if ((bits & KT_TEMPLATE_SAME_LEAGUE) != 0 && known && club.league == mine.league) return true;
        // Both ends count: for a club rated 78, players from 73 to 83 match.
        if ((bits & KT_TEMPLATE_NEAR_RATING) != 0 && player.rating >= mine.rating - 5 && player.rating <= mine.rating + 5)
            return true;
        if ((bits & KT_TEMPLATE_TOP_RATING) != 0 && player.rating >= 85) return true;
        if ((bits & KT_TEMPLATE_SHORTLIST) != 0 && world.Is_On_User_Shortlist(id)) return true;
        return false;
    }
    // For any other id the filter bits play no part: a news id concerns the user, the rest do not.
    return id.GetTypeIndex() == KTCORE_TYPEID_News;
}

void cKT_InformerSystem::Run_Accept(cKT_IMBase* message) {
    cKT_ISMessageTemplate* type_template = Get_Template(message->Type);
    if (type_template == nullptr || type_template->Accept_Action == nullptr) return;
    // Set before the action so that it can read the flag, which stays set afterwards.
    flags |= KT_INFORMER_ACCEPTING;
    type_template->Accept_Action(message);
}

void cKT_InformerSystem::Run_Auto_Actions(bool delivered_only) {
    // The highest line is read again on each pass, because an action may add or remove messages.
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        cKT_IMBase* message = Item_At(line);
        if (message == nullptr || (delivered_only && message->Delay != 0)) continue;
        const int32_t type = message->Type;
        // These types are accepted without the user. The message stays in the inbox unless its
        // action removes it.
        if (type == 19 || type == 25 || type == 28 || type == 248) Run_Accept(message);
    }
}

void cKT_InformerSystem::Resolve_Job_Offers() {
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        cKT_IMBase* message = Item_At(line);
        if (message == nullptr) continue;
        const int32_t type = message->Type;
        // Takes type 19 and types 248 to 250, whether delivered or not. The set differs from that
        // of Run_Auto_Actions, which leaves out 249 and 250 but has 25 and 28.
        if (type != 19 && (type < 248 || type > 250)) continue;
        Run_Accept(message);
        // The action may have removed it already.
        if (Item_At(line) == message) Remove_Item(line);
    }
}

void cKT_InformerSystem::Flush() {
    // The actions need the messages, so they run before the inbox is emptied.
    Run_Auto_Actions();
    Delete_All();
}

int32_t cKT_InformerSystem::Process_Day(uint32_t clock_flags) {
    // Other ticks change nothing, so delays count days and not ticks.
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    front_end_request = 0;
    // Handled before the countdown. Undelivered messages are accepted too, and messages the
    // actions add are deleted with the rest.
    if ((flags & KT_INFORMER_RESET_REQUEST) != 0) {
        Run_Auto_Actions();
        Delete_All();
        flags &= ~KT_INFORMER_RESET_REQUEST;
    }
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        cKT_IMBase* message = Item_At(line);
        // The test for zero keeps the unsigned byte from wrapping to 255. A delay of 2 becomes 1
        // on the first new day and 0, delivered, on the second.
        if (message != nullptr && message->Delay > 0) --message->Delay;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_InformerSystem::Start_User_Conversation(int32_t script_number, const cID* subject) {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    if (user == nullptr) return 0;
    cKT_Communicator& communicator = user->communicator;
    communicator.Request.Clear();
    // A null subject is passed on as the empty id.
    const int32_t started =
        communicator.Start_Conversation(script_number, &communicator.Request, subject != nullptr ? *subject : cID());
    cID owner;
    user->Get_ID(&owner);
    // Written after the start attempt and whatever its result, so the user becomes the owner even
    // when no script started.
    communicator.Owner = owner;
    return started;
}
