/** @file cKT_Event_Functions_Actions.cpp The core's acting event hooks: board messages, appointments, the manager's contract talks. */
#include <algorithm>
#include <limits>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Event_Functions.h"
#include "cKT_Event_Hooks.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Person.h"

namespace {

// Carries out what a conversation decides: it posts messages, moves users between clubs and runs
// the manager's contract talks. One hook fills the negotiation record, a later one turns it back
// into an offer and has it evaluated, and only code 1 changes the contract. Acceptance in a
// running game leaves a pending appointment, which a later hook clears as it removes the user from
// his present job. The new game has its own pair of functions over the same record, and there the
// user is added and appointed at once.
constexpr int32_t MSG_BOARD = 1658;
constexpr int32_t MSG_CHAIRMAN = 243;
constexpr int32_t MSG_APPOINTED = 1197;
constexpr int32_t MSG_LEAGUE_NEWS[] = {117, 120, 123};
constexpr KT_GameTime EVENT_FUNCTIONS_ACTIONS_MINUTES_PER_YEAR = 525600;
// 72000 minutes are 50 days, added before a remaining term is cut down to whole years.
constexpr int64_t TERM_ROUNDING = 72000;
constexpr uint16_t NEWS_COUNTRY = 29;       // the leagues a home nation's new user also hears about
constexpr uint16_t QUIET_HOME_NATION = 76;  // the home nation that does not

cID News() { return cID(KTCORE_TYPEID_News, 0); }

// Negative years count as 0. The sum is done in 64 bits so that a long term can be compared with
// the largest game time and capped there instead of wrapping.
KT_GameTime Time_Plus_Years(KT_GameTime now, int32_t years) {
    const int64_t end = static_cast<int64_t>(now) + static_cast<int64_t>(std::max(years, 0)) * EVENT_FUNCTIONS_ACTIONS_MINUTES_PER_YEAR;
    return end > std::numeric_limits<KT_GameTime>::max() ? std::numeric_limits<KT_GameTime>::max()
                                                          : static_cast<KT_GameTime>(end);
}

// The negotiation words a manager's offer starts from; the caller sets salary, term and bonuses.
void Fill_Record(KT_Negotiation_Record& r, cID club, int32_t salary, int32_t years, const int32_t bonuses[3]) {
    // Starting from an empty record clears what an earlier talk left behind, so the words not set
    // below are 0.
    r = KT_Negotiation_Record{};
    int32_t* w = r.words;
    w[0] = club.GetItemIndex();
    w[1] = salary;
    w[2] = 1000;
    w[3] = 5000000;
    w[5] = years;
    w[6] = 1;
    w[7] = 8;
    w[8] = 1;
    // The bonuses lie in words 9, 13 and 17, the salary in 1 and the years in 5. Offer_Of reads
    // the same places, so both functions have to change together.
    w[9] = bonuses[0];
    w[11] = 2000000;
    w[13] = bonuses[1];
    w[15] = 500000;
    w[17] = bonuses[2];
    w[19] = 500000;
}

// The contract the record stands for, starting today.
cKT_Manager_Offer Offer_Of(const KT_Negotiation_Record& r) {
    cKT_Manager_Offer offer;
    // The clock is read once, so start and end differ by exactly the agreed years unless the end
    // is capped.
    const KT_GameTime now = KT_Now();
    offer.salary = r.words[1];
    offer.start = now;
    offer.end = Time_Plus_Years(now, r.words[5]);
    offer.bonuses[0] = r.words[9];
    offer.bonuses[1] = r.words[13];
    offer.bonuses[2] = r.words[17];
    return offer;
}

// Posts for the user's club, passing on the linked value of the current message. Without a club or
// a message nothing is posted, and the answer is 0 either way.
int32_t Board_Message(KT_Conversation* c, int32_t level) {
    const cID club = kt_events::User_Club(c);
    cKT_Message_Facts message;
    if (!kt_events::Is_Club(club) || !KT_Informer_Queries().Get_Current_Message(&message)) return 0;
    const int32_t values[3] = {static_cast<int32_t>(club.GetValue()), message.linked, level};
    KT_Informer_Queries().Post_Values_Message(MSG_BOARD, News(), values, 3, 0);
    return 0;
}

// Without a current user the ID is empty, which callers recognise by item index 0.
cID Event_Functions_Actions_Current_User_ID() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.id : cID();
}

void Post_League_News(cID country) {
    cBPC_Filter<cID> leagues;
    // The call without a list only yields the count, the list is then allocated to that size, and
    // the second call fills it.
    const int32_t count = KT_Comp_Queries().Get_Leagues(nullptr, country, false);
    if (count <= 0 || !leagues.Allocate(nullptr, count)) return;
    KT_Comp_Queries().Get_Leagues(&leagues, country, false);
    for (int32_t i = 0; i < leagues.GetCount(); ++i) {
        const int32_t league = static_cast<int32_t>(leagues.GetAt(i).GetValue());
        // Each league gets one message of each of the three types, so a country with 4 leagues
        // causes 12.
        for (int32_t type : MSG_LEAGUE_NEWS) KT_Informer_Queries().Post_Values_Message(type, News(), &league, 1, 0);
    }
}

}  // namespace

namespace kt_events {

// The four board hooks differ only in the level they pass, and the rows run the other way: row 1
// posts level 4 and row 4 posts level 1.
int32_t KT_Event_Board_Message_4(KT_Conversation* c) { return Board_Message(c, 4); }
int32_t KT_Event_Board_Message_3(KT_Conversation* c) { return Board_Message(c, 3); }
int32_t KT_Event_Board_Message_2(KT_Conversation* c) { return Board_Message(c, 2); }
int32_t KT_Event_Board_Message_1(KT_Conversation* c) { return Board_Message(c, 1); }

int32_t KT_Event_Leave_For_Pending_Club(KT_Conversation*) {
    if (KT_Event_Keep_Pending_User || !Is_Club(KT_Club_Queries().Get_Pending_Appointment())) return 0;
    // Clearing the appointment uses it up, so a second run of this hook does nothing until a new
    // one is set.
    KT_Club_Queries().Set_Pending_Appointment(cID());
    const cID user = Event_Functions_Actions_Current_User_ID();
    if (user.GetItemIndex() != 0) KT_Club_Queries().Sack_User(user);
    return 0;
}

// First settles a pending appointment by letting the current user resign, whatever
// KT_Event_Keep_Pending_User says, and then posts the chairman's message to the conversation's
// user.
int32_t KT_Comm_Event_Chairman(KT_Conversation* c) {
    if (Is_Club(KT_Club_Queries().Get_Pending_Appointment())) {
        KT_Club_Queries().Set_Pending_Appointment(cID());
        const cID current = Event_Functions_Actions_Current_User_ID();
        if (current.GetItemIndex() != 0) KT_Club_Queries().Resign_User(current);
    }
    if (c == nullptr || c->user.GetTypeIndex() != KTCORE_TYPEID_User || c->user.GetItemIndex() == 0) {
        BPC_Error().SetError(BPC_ERR_GENERIC, "kt_comm_event_chairman", 315);
        return 0;
    }
    cKT_User_Facts user;
    // Looked up after the resignation above, so the message carries the club the current user has
    // at this point, or an empty ID.
    const cID club = KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
    const int32_t values[1] = {static_cast<int32_t>(club.GetValue())};
    KT_Informer_Queries().Post_Values_Message(MSG_CHAIRMAN, c->user, values, 1,
                                              static_cast<int32_t>(Subject_Club(c).GetValue()));
    return 0;
}

// Fills the record from the offer the club makes. If a part is missing or no offer can be made,
// the record stays as it was.
void KT_Event_Prepare_Manager_Contract(KT_Conversation* c) {
    const cID club = Subject_Club(c);
    cKT_Manager_Offer offer;
    if (c == nullptr || c->negotiation == nullptr || !Is_Club(club) ||
        !KT_Club_Queries().Create_Manager_Contract_Offer(club, c->user, &offer))
        return;
    // The added 50 days let a slightly short term count as a full year: 315 days left become 365
    // and give 1, while 314 become 364 and give 0.
    const int64_t term = (static_cast<int64_t>(offer.end) - static_cast<int64_t>(KT_Now()) + TERM_ROUNDING) /
                         static_cast<int64_t>(EVENT_FUNCTIONS_ACTIONS_MINUTES_PER_YEAR);
    Fill_Record(*c->negotiation, club, offer.salary, static_cast<int32_t>(term), offer.bonuses);
}

int32_t KT_Event_Offer_Manager_Contract(KT_Conversation* c) {
    const cID club = Subject_Club(c);
    if (c == nullptr || c->negotiation == nullptr || !Is_Club(club)) return 0;
    const cKT_Manager_Offer offer = Offer_Of(*c->negotiation);
    const int32_t code = KT_Club_Queries().Evaluate_Manager_Contract_Offer(club, c->user, offer);
    // Any other code goes back to the conversation before a single change is made, so a refused
    // offer leaves the contract and the club's list alone.
    if (code != 1) return code;
    cKT_Club_User_List list;
    if (KT_Club_Queries().Get_Club_User_List(club, &list)) {
        list.pending = cID();
        KT_Club_Queries().Set_Club_User_List(club, list);
    }
    KT_Club_Queries().Replace_User_Contract(c->user, club, offer);
    // The user does not change clubs here. The appointment waits for
    // KT_Event_Leave_For_Pending_Club or KT_Comm_Event_Chairman, which end his present job.
    KT_Club_Queries().Set_Pending_Appointment(club);
    return code;
}

int32_t KT_Event_Forget_Club(KT_Conversation* c) {
    const cID club = Subject_Club(c);
    cKT_Club_User_List list;
    if (c == nullptr || !KT_Club_Queries().Get_Club_User_List(club, &list)) return 0;
    // A user who is not the pending one is put at the front of the list, and the last entry drops
    // out: with three places, A, B, C becomes user, A, B. The copy runs backward because the
    // ranges overlap, and a forward copy would repeat the first entry throughout.
    if (list.pending != c->user) {
        std::copy_backward(list.users, list.users + cKT_Club_User_List::USERS - 1, list.users + cKT_Club_User_List::USERS);
        list.users[0] = c->user;
    }
    // The pending place is emptied in both cases, even when it held someone else.
    list.pending = cID();
    KT_Club_Queries().Set_Club_User_List(club, list);
    KT_Club_Queries().Remove_Noted_Club(c->user, club);
    return 0;
}

int32_t KT_Event_Join_Club(KT_Conversation* c) {
    const cID club = Subject_Club(c);
    if (c != nullptr && Is_Club(club)) KT_Club_Queries().Join_Club_Staff(c->user, club);
    return 0;
}

}  // namespace kt_events

// Opens the new game's talk with the club's calculated salary, a term of one year and no bonuses.
// KT_Event_Exit_Initial_Manager_Negotiations reads the same record afterwards.
void KT_Event_Init_Manager_Negotiations(KT_Conversation* c) {
    const cID club = kt_events::Subject_Club(c);
    if (c == nullptr || c->negotiation == nullptr || !kt_events::Is_Club(club)) return;
    const int32_t no_bonuses[3] = {};
    Fill_Record(*c->negotiation, club, KT_Club_Queries().Calc_Manager_Salary_Offer(club), 1, no_bonuses);
}

int32_t KT_Event_Exit_Initial_Manager_Negotiations(KT_Conversation* c) {
    const cID club = kt_events::Subject_Club(c);
    if (c == nullptr || c->negotiation == nullptr || !kt_events::Is_Club(club)) return 0;
    const cKT_Manager_Offer offer = Offer_Of(*c->negotiation);
    const int32_t code = KT_Club_Queries().Evaluate_Manager_Contract_Offer(club, c->user, offer);
    if (code != 1) return code;
    // The user has to be in the core before he is appointed, so a failed add ends here without an
    // appointment or any news.
    if (!KT_Club_Queries().Add_User_To_Core(c->user)) {
        BPC_Printf("KT_Event_Exit_Initial_Manager_Negotiations - failed to add the user to core");
        return code;
    }
    KT_Club_Queries().Appoint_User(c->user, club, offer);
    KT_Informer_Queries().Post_Message(MSG_APPOINTED, News(), club, c->user);
    const cID country = KT_Club_Queries().Get_Club_Country(club);
    Post_League_News(country);
    if (KT_Club_Queries().Is_Home_Nation(country) && country.GetItemIndex() != QUIET_HOME_NATION)
        Post_League_News(cID(KTCORE_TYPEID_Country, NEWS_COUNTRY));
    return code;
}
