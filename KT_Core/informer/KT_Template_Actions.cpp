/** @file KT_Template_Actions.cpp The open and accept actions message types carry into the game. */
#include "KT_Template_Actions.h"

#include <algorithm>

#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "KT_PlayerValues.h"
#include "cKT_Accounts.h"
#include "cKT_Club_Queries.h"
#include "cKT_Contracts.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Deals.h"
#include "cKT_InformerSystem.h"
#include "cKT_Player.h"
#include "cKT_ScoreSystem.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cLuaVM.h"
#include "kt_core.h"

namespace {

using kt_handler::Is_Club;
using kt_handler::Is_Player;
using kt_handler::Is_Typed;

// Results an action hands back: 0 when it is done, otherwise a number for what was lacking.
// Several actions also return DONE when there was nothing to do, so DONE does not prove that the
// game changed.
constexpr int32_t DONE = 0;
constexpr int32_t MISSING = 1;
constexpr int32_t NOT_A_PLAYER = 3;
constexpr int32_t NOT_A_CLUB = 4;

constexpr int32_t OFFER_CLOSED = cKT_TransOffer::STATE_CLOSED;
constexpr int32_t OFFER_MEDICAL = cKT_TransOffer::STATE_MEDICAL;
constexpr int32_t OFFER_PRE_CONTRACT = cKT_TransOffer::STATE_PRE_CONTRACT;
constexpr int32_t OFFER_COMPLETION = cKT_TransOffer::STATE_COMPLETION;
// Both loan numbers are statuses given to Set_Loan_Status; they are separate from the offer states
// above.
constexpr int32_t TEMPLATE_ACTIONS_LOAN_ENDED = 2;
constexpr int32_t LOAN_COMPLETED = 12;
constexpr int32_t RENEGOTIATE_MODE = 1;
constexpr int32_t MOVE_COUNTDOWN = 3;
constexpr int32_t PAYMENT_KIND = 12;
// Lowest bit of a payment record's flags; the other bits must survive when it is cleared.
constexpr uint8_t PAYMENT_PENDING = 0x01;
// A reduced value below the floor becomes the low value, not the floor. The floor also serves as
// the least starting value when none is cached.
constexpr KT_Money VALUE_DROP_FLOOR = 1000;
constexpr KT_Money VALUE_DROP_LOW = 500;

constexpr int32_t MSG_LOAN_ENDED = 413;
constexpr int32_t MSG_OFFER_CLOSED = 439;
constexpr int32_t MSG_OFFER_WITHDRAWN = 1705;

// Gives an empty id without a user, so callers can test for item index 0 and need no null check of
// their own.
cID Template_Actions_User_Club(const cKT_User* user) { return user != nullptr ? user->Get_Club_ID(nullptr) : cID(); }
// Extra_ID is stored as a plain number; this turns it back into the id of the offer, loan, player
// or payment record the message is about.
cID Extra(const cKT_IMBase* message) { return cID::FromValue(message->Extra_ID); }

// The type indexes are set at start-up, so the id is made here.
cKT_IMBase* Post(int32_t type, cID argument) {
    const cID news(KTCORE_TYPEID_News, 1);
    // Passes exactly one argument. The result can be null, so it must be tested before use.
    return KT_Informer_Queries().Add_Message(news, type, &argument, 1);
}

// An Extra_ID of 0 means the message carries no offer, and the list is not searched. The offer
// actions turn a null result into MISSING.
cKT_TransOffer* Template_Actions_Offer_Of(const cKT_IMBase* message) {
    if (message == nullptr || message->Extra_ID == 0) return nullptr;
    return KT_TransferList().Find_Offer_By_ID(Extra(message));
}

// Keeps the state and its time stamp together; setting the state alone would leave the time of the
// previous change.
void Set_Offer_State(cKT_TransOffer& offer, int32_t state) {
    offer.Set_State(state);
    offer.stamp = KT_Now();
}

// False for a null message as well as for a status that could not be set, so callers need only one
// test.
bool Set_Loan_Status(const cKT_IMBase* message, int32_t status) {
    return message != nullptr && KT_Informer_Deals().Set_Loan_Status(Extra(message), status, KT_Now());
}

// --- Families; each member differs only in its constant.

int32_t Nothing(cKT_IMBase*) { return DONE; }

// The state is a template argument because an action receives nothing but the message. Each state
// used in ACTIONS becomes a function of its own.
template <int32_t STATE>
int32_t Offer_State(cKT_IMBase* message) {
    cKT_TransOffer* offer = Template_Actions_Offer_Of(message);
    if (offer == nullptr) return MISSING;
    Set_Offer_State(*offer, STATE);
    return DONE;
}

template <int32_t STATUS>
int32_t Loan_Status(cKT_IMBase* message) {
    return Set_Loan_Status(message, STATUS) ? DONE : MISSING;
}

// The message's source goes along as the one the talk is about. Without an inbox no conversation
// starts, yet the result is still DONE.
template <int32_t SCRIPT>
int32_t Conversation(cKT_IMBase* message) {
    if (message == nullptr) return MISSING;
    if (cKT_InformerSystem* inbox = KT_Handler_Inbox()) inbox->Start_User_Conversation(SCRIPT, &message->Source_ID);
    return DONE;
}

// The script variable holds an id in number form, not a count of points. kind starts at 0, so a
// lookup that writes nothing passes an empty id to Award.
int32_t Award(const char* name) {
    int32_t kind = 0;
    LUA_VM().GetData_Z32(name, kind);
    KT_ScoreSystem().Award(cID::FromValue(static_cast<uint32_t>(kind)));
    return DONE;
}

// Gives the message's club to the current user in three steps: put him first in the club's user
// list, take the club out of every user's own list, then join him to its staff. A source that is
// not a club stops it before anything changes. Without a current user only the middle step runs.
int32_t Take_Job(cKT_IMBase* message) {
    if (message == nullptr) return MISSING;
    const cID club = message->Source_ID;
    if (!Is_Club(club)) return NOT_A_CLUB;
    cKT_User* taker = KT_Current_User();
    cID user_id;
    if (taker != nullptr) taker->Get_ID(&user_id);
    cKT_Club_User_List list;
    // Without a user nobody takes the job: an empty id would only push the oldest entry out.
    if (taker != nullptr && KT_Club_Queries().Get_Club_User_List(club, &list)) {
        // The appointment is settled, so the pending entry goes in the same write as the new list.
        list.pending = cID();
        // Shifts the entries one place back to free the first; the last falls out. A list A, B, C
        // becomes A, A, B here, and new, A, B after the next line. Copying from the back keeps the
        // overlapping ranges from overwriting entries not yet moved.
        std::copy_backward(list.users, list.users + cKT_Club_User_List::USERS - 1, list.users + cKT_Club_User_List::USERS);
        list.users[0] = user_id;
        KT_Club_Queries().Set_Club_User_List(club, list);
    }
    if (KT_Game_Core != nullptr) {
        cKT_Users& users = KT_Game_Core->users;
        // Lines count from 1 and may be empty, hence the null test. The taker is not exempt, so
        // joining the staff has to come after this loop.
        for (int32_t line = 1; line <= static_cast<int32_t>(users.GetLines().GetHighest()); ++line)
            if (cKT_User* user = users.Item_At(line)) user->Club_List_Remove(club);
    }
    // The club takes him as its manager; a user who still has a club keeps it.
    if (taker != nullptr) KT_Club_Queries().Join_Club_Staff(user_id, club);
    return DONE;
}

// Refuses a null message and a person of the wrong staff type with the same number, which each row
// chooses: the coach row uses 10, the others MISSING. The notice is posted before the person is
// fired, and goes out even when there is no current user to do the firing.
template <const uint16_t& STAFF_TYPE, int32_t REFUSAL, int32_t MESSAGE>
int32_t Dismissal(cKT_IMBase* message) {
    if (message == nullptr) return REFUSAL;
    const cID person = message->Source_ID;
    if (!Is_Typed(person, STAFF_TYPE)) return REFUSAL;
    Post(MESSAGE, person);
    if (cKT_User* user = KT_Current_User()) user->Fire(person);
    return DONE;
}

// --- Single actions.

int32_t Loan_Completion(cKT_IMBase* message) {
    // The deal is completed only if the status could be set; otherwise a message naming no loan
    // would go on to completion.
    if (!Set_Loan_Status(message, LOAN_COMPLETED)) return MISSING;
    KT_Informer_Deals().Complete_Loan_Deal(Extra(message));
    return DONE;
}

int32_t Loan_Ended_With_Notice(cKT_IMBase* message) {
    if (!Set_Loan_Status(message, TEMPLATE_ACTIONS_LOAN_ENDED)) return MISSING;
    cKT_Informer_Loan loan;
    // The notice names the id stored in the loan record, or the message's own id if the record
    // can't be read.
    const cID loan_id = KT_Informer_Deals().Find_Loan(Extra(message), &loan) ? loan.loan : Extra(message);
    Post(MSG_LOAN_ENDED, loan_id);
    return DONE;
}

int32_t Offer_Withdrawn(cKT_IMBase* message) {
    cKT_TransOffer* offer = Template_Actions_Offer_Of(message);
    if (offer == nullptr) return MISSING;
    // Opening message 1702 puts the offer back to the pre-contract state and posts the notice; the
    // offer is closed only by that message's accept action.
    Set_Offer_State(*offer, OFFER_PRE_CONTRACT);
    Post(MSG_OFFER_WITHDRAWN, offer->offer_id);
    return DONE;
}

int32_t Offer_Closed_With_Notice(cKT_IMBase* message) {
    cKT_TransOffer* offer = Template_Actions_Offer_Of(message);
    if (offer == nullptr) return MISSING;
    Set_Offer_State(*offer, OFFER_CLOSED);
    const cID offer_id = offer->offer_id;
    // Besides the argument for the text, the notice gets the offer's id as its Extra_ID, which is
    // where Template_Actions_Offer_Of looks when an action starts from a message.
    if (cKT_IMBase* notice = Post(MSG_OFFER_CLOSED, offer_id)) notice->Extra_ID = offer_id.GetValue();
    return DONE;
}

int32_t Offer_Renegotiation(cKT_IMBase* message) {
    cKT_TransOffer* offer = Template_Actions_Offer_Of(message);
    if (offer == nullptr) return MISSING;
    // Completion is the state the offer has while it is processed again. Only the answer
    // CLOSE_OFFER replaces it with closed; with another answer this function leaves the state
    // alone. Both outcomes count as DONE.
    Set_Offer_State(*offer, OFFER_COMPLETION);
    if (KT_Informer_Deals().Process_Offer(*offer, RENEGOTIATE_MODE) == cKT_Informer_Deals::CLOSE_OFFER)
        Set_Offer_State(*offer, OFFER_CLOSED);
    return DONE;
}

// The same Extra_ID may name an offer or a loan. The offer list is asked first, and the loan
// status is tried only when no offer is found.
int32_t Offer_Or_Loan_Closed(cKT_IMBase* message) {
    if (cKT_TransOffer* offer = Template_Actions_Offer_Of(message)) {
        Set_Offer_State(*offer, OFFER_CLOSED);
        return DONE;
    }
    return Set_Loan_Status(message, TEMPLATE_ACTIONS_LOAN_ENDED) ? DONE : MISSING;
}

// Shared end of both player-moved actions. It tells an id that is no player (3) from a player
// without an object (1).
int32_t Set_Move_Countdown(cID player) {
    if (!Is_Player(player)) return NOT_A_PLAYER;
    cKT_Player* object = kt_handler::Player_Object(player);
    if (object == nullptr) return MISSING;
    object->Set_Months_Since_Move(MOVE_COUNTDOWN);
    return DONE;
}

int32_t Player_Moved_Offer(cKT_IMBase* message) {
    cKT_TransOffer* offer = Template_Actions_Offer_Of(message);
    if (offer == nullptr) return MISSING;
    Set_Offer_State(*offer, OFFER_CLOSED);
    // The offer is already closed here, so a failure from the countdown does not mean that nothing
    // changed.
    return Set_Move_Countdown(offer->player);
}

int32_t Player_Moved_Loan(cKT_IMBase* message) {
    cKT_Informer_Loan loan;
    // The loan is read first because its player is needed below; when it can't be found, no status
    // is changed.
    if (message == nullptr || !KT_Informer_Deals().Find_Loan(Extra(message), &loan)) return MISSING;
    Set_Loan_Status(message, TEMPLATE_ACTIONS_LOAN_ENDED);
    return Set_Move_Countdown(loan.player);
}

// A player who no longer has an object is passed over and still counts as DONE; only a null
// message is MISSING.
int32_t Player_Regenerates(cKT_IMBase* message) {
    if (message == nullptr) return MISSING;
    if (cKT_Player* player = kt_handler::Player_Object(message->Source_ID)) player->Regenerate();
    return DONE;
}

int32_t Transfer_Listing(cKT_IMBase* message) {
    if (message == nullptr) return MISSING;
    cKT_Player* player = kt_handler::Player_Object(message->Source_ID);
    // Unlike the move countdown, this gives NOT_A_PLAYER both for an id of another kind and for a
    // player without an object.
    if (player == nullptr) return NOT_A_PLAYER;
    player->Set_Transfer_Status(1);
    return DONE;
}

// The release is the user's to confirm: only accepting it lets the person go.
int32_t Staff_Leaves(cKT_IMBase* message) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr || message == nullptr) return MISSING;
    user->Fire(message->Source_ID);
    return DONE;
}

// Sacks the user only if there is one, the keep flag is off and a club is pending. Otherwise it
// does nothing and reports DONE.
int32_t Pending_Dismissal(cKT_IMBase*) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr || KT_Event_Keep_Pending_User || !Is_Club(KT_Club_Queries().Get_Pending_Appointment()))
        return DONE;
    // Cleared before the sacking, so a second message with this action no longer finds the
    // appointment and can't sack the user again.
    KT_Club_Queries().Set_Pending_Appointment(cID());
    user->Sack();
    return DONE;
}

// The current user's payment record the message names; null when there is none.
cKT_Accounts::Offer* Payment_Record(const cKT_IMBase* message) {
    if (message == nullptr || KT_Current_User() == nullptr) return nullptr;
    cKT_Accounts* accounts = KT_Accounts_Services().Current_User_Accounts();
    // The index comes from a saved message: a slot outside the record table names nothing.
    const int32_t slot = Extra(message).GetItemIndex();
    if (accounts == nullptr || slot >= cKT_Accounts::OFFER_SLOTS) return nullptr;
    return &accounts->offers[slot];
}

// Settles the record when the message is opened: clear the pending bit, choose the accounts, post
// the amount, then empty the record. If no accounts are found, the pending bit is already off but
// the amount stays in the record.
int32_t Pending_Payment(cKT_IMBase* message) {
    cKT_Accounts::Offer* record = Payment_Record(message);
    if (record == nullptr) return DONE;
    record->flags = static_cast<uint8_t>(record->flags & ~PAYMENT_PENDING);
    const cID user_club = Template_Actions_User_Club(KT_Current_User());
    cKT_Accounts* target = nullptr;
    // The accounts of the message's source come first, and those of the user's club are the
    // fallback. A user without a club skips the first search.
    if (user_club.GetItemIndex() != 0) target = KT_Accounts_Services().Find_User_Accounts(message->Source_ID);
    if (target == nullptr) target = KT_Accounts_Services().Find_User_Accounts(user_club);
    if (target == nullptr) return DONE;
    // The amount has to be posted before the record is emptied below, or zero would be booked.
    target->Post(KT_Category_Of_Kind(PAYMENT_KIND), record->amount);
    // Paid now: the record is free again, or it would wait for a settlement that never pays and block the next.
    record->date = 0;
    record->amount = 0;
    record->zero = 0;
    // Clears the low four bits and keeps the high four: flags of 0x13 are 0x12 once the pending
    // bit is gone, and 0x10 after this line.
    record->flags = static_cast<uint8_t>(record->flags & ~0x0Fu);  // the bits a settled record loses
    return DONE;
}

// Accepting books no money. It only takes the pending bit away and leaves the amount and the date
// for later.
int32_t Pending_Payment_Accepted(cKT_IMBase* message) {
    if (cKT_Accounts::Offer* record = Payment_Record(message))
        record->flags = static_cast<uint8_t>(record->flags & ~PAYMENT_PENDING);
    return DONE;
}

int32_t Sponsor_Instalment(cKT_IMBase*) {
    if (Template_Actions_User_Club(KT_Current_User()).GetItemIndex() == 0) return DONE;
    // The cast gives null both for no contract and for one of another class, so one test covers
    // the two.
    auto* deal = dynamic_cast<cKT_Sponsor_Contract*>(KT_Contracts().Find_By_Own_Type(KTCORE_TYPEID_SponsorContract));
    if (deal == nullptr) return MISSING;
    deal->Pay_Instalment();
    return DONE;
}

// A user without a club and a club without a TV deal both end as DONE; the sponsor action above
// reports MISSING when it finds no contract.
int32_t TV_Deal(cKT_IMBase*) {
    if (Template_Actions_User_Club(KT_Current_User()).GetItemIndex() == 0) return DONE;
    if (cKT_TV_Deal_Contract* deal = cKT_TV_Deal_Contract::Find_In_List()) deal->Pay_Season_Money();
    return DONE;
}

// Takes a tenth off the player's value. The player comes from Extra_ID here, not from Source_ID as
// in the other player actions.
int32_t Player_Value_Drop(cKT_IMBase* message) {
    if (message == nullptr) return MISSING;
    cKT_Player* player = kt_handler::Player_Object(Extra(message));
    if (player == nullptr) return MISSING;
    int64_t value = player->Get_Value_Cache();
    // -1 marks a value that is not cached. The base value then stands in, raised to 1000 if it is
    // lower.
    if (value == -1) value = std::max<int64_t>(player->Get_Base_Value(), VALUE_DROP_FLOOR);
    // Dividing first drops what is below a full hundred: 20050 gives 200 * 90 = 18000. A value of
    // 1100 gives 990, which is under the floor and becomes 500.
    int64_t dropped = value / 100 * 90;
    if (dropped < VALUE_DROP_FLOOR) dropped = VALUE_DROP_LOW;
    player->Set_Value_Cache(KT_Snap_To_Value_Step(dropped));
    return DONE;
}

// The score actions differ only in the script variable they read. They need no message, since the
// award depends on nothing in it.
int32_t Score_Win_League(cKT_IMBase*) { return Award("gScoreTable.match.win_league"); }
int32_t Score_Win_Domcup1(cKT_IMBase*) { return Award("gScoreTable.match.win_domcup1"); }
int32_t Score_Win_Eurocup2(cKT_IMBase*) { return Award("gScoreTable.match.win_eurocup2"); }
int32_t Score_Win_Eurocup1(cKT_IMBase*) { return Award("gScoreTable.match.win_eurocup1"); }
int32_t Score_Win_Promotion(cKT_IMBase*) { return Award("gScoreTable.match.win_promotion"); }
int32_t Score_Staff_Mom(cKT_IMBase*) { return Award("gScoreTable.staff.mom"); }
int32_t Score_Staff_Moy(cKT_IMBase*) { return Award("gScoreTable.staff.moy"); }
int32_t Score_Staff_Levelup(cKT_IMBase*) { return Award("gScoreTable.staff.levelup"); }

// A null entry means the type has no such action, while Nothing is a real action that reports
// DONE.
struct Action_Row {
    int32_t type;
    KT_MessageActionFunction open;
    KT_MessageActionFunction accept;
};

// Types 266, 399, 739, 745, 751, 1789, 1801 and 1833 get theirs with their own handlers.
const Action_Row ACTIONS[] = {
    {19, Conversation<57>, Take_Job},
    {25, Conversation<56>, Take_Job},
    {28, Conversation<55>, Take_Job},
    {245, Conversation<53>, Nothing},
    {248, Conversation<52>, Take_Job},
    {260, Player_Value_Drop, Nothing},
    {304, Conversation<40>, Dismissal<KTCORE_TYPEID_Scout, MISSING, 1205>},
    {316, Conversation<36>, Dismissal<KTCORE_TYPEID_Physio, MISSING, 422>},
    {373, Offer_State<OFFER_MEDICAL>, Offer_State<OFFER_CLOSED>},
    {379, Offer_Renegotiation, Offer_Closed_With_Notice},
    {402, Loan_Completion, Loan_Ended_With_Notice},
    {451, Score_Win_League, nullptr},
    {481, Score_Win_Domcup1, nullptr},
    {487, Score_Win_Eurocup2, nullptr},
    {493, Score_Win_Eurocup1, nullptr},
    {507, Score_Win_Promotion, nullptr},
    {528, Score_Staff_Mom, nullptr},
    {533, Score_Staff_Moy, nullptr},
    {561, Nothing, Offer_Or_Loan_Closed},
    {623, Sponsor_Instalment, nullptr},
    {706, Pending_Payment, Pending_Payment_Accepted},
    {1194, Conversation<67>, Dismissal<KTCORE_TYPEID_Coach, 10, 420>},
    {1702, Offer_Withdrawn, Offer_State<OFFER_CLOSED>},
    {1714, Nothing, Staff_Leaves},
    {1813, Score_Staff_Levelup, nullptr},
    {1816, Score_Staff_Levelup, nullptr},
    {1819, Score_Staff_Levelup, nullptr},
    {3049, Conversation<7>, Offer_State<OFFER_CLOSED>},
    {3075, Conversation<10>, Nothing},
    {3088, Conversation<13>, Player_Moved_Offer},
    {3092, Conversation<13>, Player_Moved_Offer},
    {3095, Conversation<11>, Offer_State<OFFER_CLOSED>},
    {3110, Conversation<12>, Player_Moved_Loan},
    {3134, Transfer_Listing, Nothing},
    {3189, Conversation<15>, Nothing},
    {3236, Player_Regenerates, nullptr},
    {3262, Pending_Dismissal, nullptr},
    {3276, Pending_Dismissal, nullptr},
    {3287, TV_Deal, nullptr},
    {3290, TV_Deal, nullptr},
    {3291, Sponsor_Instalment, nullptr},
};

}  // namespace

// Runs once the templates are loaded, because the actions are stored on the template objects
// themselves. Null entries are passed on like the others. Opening or accepting a message then
// calls the stored function with that message.
void KT_Register_Template_Actions(cKT_InformerSystem& inbox) {
    cKT_ISMessageTemplates& templates = inbox.Templates();
    for (const Action_Row& row : ACTIONS) {
        // Item_At stays quiet for an empty line: a language's files need not hold every type.
        cKT_ISMessageTemplate* type_template = templates.Item_At(row.type);
        if (type_template == nullptr) continue;
        type_template->Set_Open_Action(row.open);
        type_template->Set_Accept_Action(row.accept);
    }
}
