/** @file cKT_User_Requests.cpp The user's requests to the chairman and the board, the negotiation gate and a club's salary offer to a manager. */
#include <algorithm>
#include <cmath>
#include <span>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Person_Lookup.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Informer_Queries.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_ScoreSystem.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cKT_User_Services.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace {
// Decides whether the user may put a request to the chairman or board, and carries it out.
// Make_Board_Request first asks Board_Request_Refusal, which relies on the stored request times
// and on Is_Negotiation_Pending. The answers go out as inbox messages, and these together with the
// times hold back a repeat. Is_Negotiation_Pending also covers transfers, loans and staff posts by
// looking at the offers and the club itself. The end of the file works out and rounds a manager's
// salary offer and moves a contract's expiry.
constexpr int32_t USER_REQUESTS_RISK_MARGIN = 10;
constexpr int32_t BACKING_REPUTATION = 5;
constexpr int32_t FIRST_SHARE = 20;  // per cent of the band
// Draws of 0 to 5 on top of FIRST_SHARE give 20 to 25 per cent.
constexpr int32_t SHARE_DRAWS = 6;
constexpr int32_t MEETING_TEMPLATE = 1670;
constexpr uint32_t USER_REQUESTS_JULY = 7;
constexpr uint32_t DELAY_BASE = 37;

enum : int32_t {
    TYPE_APPROACH = 3046,
    TYPE_BID = 3049,
    TYPE_LOAN_A = 3107,
    TYPE_LOAN_B = 3110,
    TYPE_SCOUT = 298,
    TYPE_PHYSIO = 310,
};
// Messages that also count as a pending approach when they concern the same person.
constexpr int32_t APPROACH_ALTERNATIVES[] = {1219, 1207, 1209, 1211, 1213, 1215, 1217};
constexpr int32_t CHAIRMAN_ALTERNATIVES[] = {cKT_User::MESSAGE_JOB_AT_RISK, cKT_User::MESSAGE_JOB_SAFE};

constexpr double TOP_SALARY = 1500000.0;
constexpr double LOWEST_SALARY = 50000.0;
constexpr int32_t TOP_LEVEL = 50;
constexpr uint32_t NO_SALARY = 250;


// A request time counts for 30 days; an older one is forgotten.
bool Recent(KT_GameTime& time) {
    // Zero stands for no request on record.
    if (time == 0) return false;
    if (static_cast<int64_t>(KT_Now()) - static_cast<int64_t>(time) < static_cast<int64_t>(cKT_User::REQUEST_GAP_MINUTES))
        return true;
    // Written through the reference into the user's own field, so merely asking the question can
    // change his state.
    time = 0;
    return false;
}

bool Message_For(cKT_Informer_Queries& inbox, int32_t type, cID person) {
    // Either lookup is enough; both must miss before the person counts as having no such message.
    return inbox.Find_Message(type, person) != cKT_Informer_Queries::NOT_FOUND ||
           inbox.Find_Message_By_Value(type, person.GetValue()) != cKT_Informer_Queries::NOT_FOUND;
}
}  // namespace

bool cKT_User::Asked_Chairman_Recently() { return Recent(chairman_request_time); }
bool cKT_User::Asked_For_Funds_Recently() { return Recent(funds_request_time); }

// A safe job is answered without storing the time, so only the message itself, through
// CHAIRMAN_ALTERNATIVES, holds back the next request. The other two answers, an even chance each,
// start the waiting time.
void cKT_User::Ask_Chairman() {
    const cID chairman(KTCORE_TYPEID_Chairman, club.GetItemIndex());
    cKT_Informer_Queries& inbox = KT_Informer_Queries();
    if (Would_Be_At_Risk(USER_REQUESTS_RISK_MARGIN) == 0) {
        inbox.Add_Message(chairman, MESSAGE_JOB_SAFE, nullptr, 0);
        return;
    }
    if (Random_Next() % 2 == 0) {
        inbox.Add_Message(chairman, MESSAGE_JOB_AT_RISK, nullptr, 0);
    } else {
        inbox.Add_Message(chairman, MESSAGE_JOB_BACKED, nullptr, 0);
        // Added in 64 bits and then saturated, so the sum cannot wrap on the way.
        reputation = Saturate(static_cast<int64_t>(Get_Reputation()) + BACKING_REPUTATION);
    }
    chairman_request_time = KT_Now();
}

void cKT_User::Ask_Board_For_Funds() {
    // Set before anything can fail, so a refused request also starts the waiting time.
    funds_request_time = KT_Now();
    cKT_Club* own = KT_Find_Club(club);
    if (own == nullptr) return;
    const cID chairman(KTCORE_TYPEID_Chairman, club.GetItemIndex());
    const int64_t band = own->Get_Board_Funds();
    flags |= FLAG_FUNDS_ASKED;
    const int64_t share = FIRST_SHARE + Random_Next() % SHARE_DRAWS;
    // A band of 1,000,000 and a share of 22 give 220,000, cut to 150,000 if that is all
    // board_funds holds. Dividing first means a band under 100 gives 0 and so a refusal. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    const int32_t amount =
        static_cast<int32_t>(std::clamp<int64_t>(band / 100 * share, 0, std::max<int64_t>(board_funds, 0)));
    if (amount == 0) {
        KT_Informer_Queries().Add_Message(chairman, MESSAGE_FUNDS_REFUSED, nullptr, 0);
        return;
    }
    // The money goes to the accounts of the user found for this club, or to this user if none is
    // found.
    cKT_User* manager = KT_Game_Core != nullptr ? KT_Game_Core->users.Find_By_Club(club) : nullptr;
    KT_User_Services().Post_Expenditure(manager != nullptr ? *manager : *this, amount, INCOME_OTHER);
    // The grant lowers what later requests can draw on, until Calc_Board_Funds sets the figure
    // again.
    board_funds = std::max(board_funds - amount, 0);
    KT_Informer_Queries().Post_Values_Message(MESSAGE_FUNDS_GRANTED, chairman, &amount, 1, 0);
}

void cKT_User::Calc_Board_Funds() {
    if (const cKT_Club* own = KT_Find_Club(club)) board_funds = own->Get_Board_Funds();
}

void cKT_User::Request_Chairman_Meeting() {
    cKT_Informer_Queries& inbox = KT_Informer_Queries();
    // Looked up before the new message is added, so that message cannot influence the answer.
    const bool meeting_called = inbox.Find_Message_By_Template(MEETING_TEMPLATE) != cKT_Informer_Queries::NOT_FOUND;
    cKT_IMBase* message = inbox.Add_Message(cID(KTCORE_TYPEID_Chairman, club.GetItemIndex()), MESSAGE_MEETING, &id, 1);
    if (message != nullptr && meeting_called) message->Flags = 1;
}

// Returns 0 when the request may go ahead. The meeting test comes first for every request, and
// since Is_Negotiation_Pending also gives 1 for a user without a club or with a full inbox, those
// cases too return REFUSED_MEETING_CALLED.
int32_t cKT_User::Board_Request_Refusal(int32_t request) {
    const cID chairman(KTCORE_TYPEID_Chairman, club.GetItemIndex());
    if (Is_Negotiation_Pending(id, MESSAGE_MEETING) != 0) return REFUSED_MEETING_CALLED;
    if (request == REQUEST_FUNDS) {
        if (Asked_For_Funds_Recently()) return REFUSED_FUNDS_RECENTLY;
        if (Is_Negotiation_Pending(chairman, MESSAGE_FUNDS_GRANTED) != 0) return REFUSED_ANSWER_PENDING;
        return 0;
    }
    if (request == REQUEST_CHAIRMAN) {
        if (Asked_Chairman_Recently()) return REFUSED_CHAIRMAN_RECENTLY;
        if (Is_Negotiation_Pending(chairman, MESSAGE_JOB_BACKED) != 0) return REFUSED_ANSWER_PENDING;
        return 0;
    }
    // Reached by a meeting or any other request: the user must hold a contract.
    return KT_Contracts().Find_Person_Contract(id) != nullptr ? 0 : REFUSED_NO_CONTRACT;
}

int32_t cKT_User::Make_Board_Request(int32_t request) {
    const int32_t refusal = Board_Request_Refusal(request);
    if (refusal != 0) return refusal;
    if (request == REQUEST_FUNDS) Ask_Board_For_Funds();
    if (request == REQUEST_CHAIRMAN) Ask_Chairman();
    if (request == REQUEST_MEETING) Request_Chairman_Meeting();
    return 0;
}

void cKT_User::Coach_Season_Message() {
    const cKT_Club* own = KT_Find_Club(club);
    if (own == nullptr || !own->Is_User_Club() || KT_Game_Core == nullptr) return;
    cKT_NG_Coach* coach = own->staff.coach.GetTypeIndex() == KTCORE_TYPEID_Coach
                              ? KT_Game_Core->coaches.Item_At(own->staff.coach.GetItemIndex())
                              : nullptr;
    if (coach == nullptr || (coach->coach_flags & cKT_NG_Coach::FLAG_SAVED) != 0) return;
    // Checked before the flag is set, so a call made while the tables are not filled sends nothing
    // and a later call can try again. Once set, the flag stops a second message.
    if (KT_PnP_Comp_Sys == nullptr || KT_PnP_Comp_Sys->Are_League_Tables_Filled() != 1) return;
    coach->coach_flags |= cKT_NG_Coach::FLAG_SAVED;
    cKT_IMBase* message = KT_Informer_Queries().Add_Message(own->staff.coach, MESSAGE_COACH_SEASON, nullptr, 0);
    const BPC_PackedTime today = KT_Game_Core->clock.packed_now;
    // Before July the delay shrinks as the month goes on: 36 on the 1st, 6 on the 31st.
    if (message != nullptr && Packed_Month(today) < USER_REQUESTS_JULY)
        message->Delay = static_cast<uint8_t>(DELAY_BASE - Packed_Day(today));
}

// Returns 1 when a new negotiation must not start, which includes having no club, a full inbox,
// and a player who is on loan or a bot. `person` need not be a player; the player tests are then
// skipped.
int32_t cKT_User::Is_Negotiation_Pending(cID person, int32_t message_type) {
    cKT_Club* own = KT_Find_Club(club);
    if (own == nullptr) return 1;
    cKT_Informer_Queries& inbox = KT_Informer_Queries();
    if (inbox.Is_Full()) return 1;
    cKT_Player* player = KT_Find_Player(person);
    if (player != nullptr && (player->Is_On_Loan() || player->Is_Bot())) return 1;

    std::span<const int32_t> alternatives;
    if (message_type == TYPE_APPROACH) {
        alternatives = APPROACH_ALTERNATIVES;
    } else if (message_type == TYPE_BID) {
        // A closed offer keeps its slot until the day stage, so a later one for the pair may be open.
        cKT_TransferList& offers = KT_TransferList();
        for (const cKT_TransOffer* offer = offers.Find_Player_Offer(nullptr, person); offer != nullptr;
             offer = offers.Find_Player_Offer(offer, person))
            if (offer->bidding_club == club && offer->state != cKT_TransOffer::STATE_CLOSED) return 1;
        // A bid is settled by the transfer list alone, without searching the inbox for messages.
        return 0;
    } else if (message_type == TYPE_LOAN_A || message_type == TYPE_LOAN_B) {
        cKT_LoanList& loans = KT_LoanList();
        // Walks all the player's entries, because an ended loan or one for another club may come
        // before the one that matters.
        for (const cKT_LoanOffer* loan = loans.Find_Next_Player_Entry(person, nullptr); loan != nullptr;
             loan = loans.Find_Next_Player_Entry(person, loan))
            if (loan->borrowing_club == club && loan->status != cKT_LoanOffer::STATUS_ENDED) return 1;
        cKT_Club_Services& services = KT_Club_Services();
        // Status 1 at either club holds a loan back, as does a player open to approaches. A player
        // without a club skips the second window test.
        if (services.Get_Transfer_Window_Status(*own, 1, nullptr) == 1) return 1;
        cKT_Club* players_club = player != nullptr ? KT_Find_Club(player->Get_Club_ID(nullptr)) : nullptr;
        if (players_club != nullptr && services.Get_Transfer_Window_Status(*players_club, 1, nullptr) == 1) return 1;
        if (player != nullptr && (player->Get_Transfer_Status() & cKT_Player::TS_OPEN_TO_APPROACHES) != 0) return 1;
        return 0;
    } else if (message_type == TYPE_SCOUT) {
        // A filled post blocks the request; a vacant one goes on to the inbox search below.
        if (own->staff.scout.GetTypeIndex() == KTCORE_TYPEID_Scout && own->staff.scout.GetItemIndex() != 0) return 1;
    } else if (message_type == TYPE_PHYSIO) {
        if (own->staff.physio.GetTypeIndex() == KTCORE_TYPEID_Physio && own->staff.physio.GetItemIndex() != 0) return 1;
    } else if (message_type == MESSAGE_JOB_BACKED) {
        if (Asked_Chairman_Recently()) return 1;
        alternatives = CHAIRMAN_ALTERNATIVES;
    }
    // The type itself is searched by id and by value, the alternatives by id only.
    if (Message_For(inbox, message_type, person)) return 1;
    for (int32_t other : alternatives)
        if (inbox.Find_Message(other, person) != cKT_Informer_Queries::NOT_FOUND) return 1;
    return 0;
}

// Rounds to the nearest step, halves upwards. The limits are tested from the largest down, since
// the first match wins: 61,300 takes step 2,500 and becomes 62,500, while 5,100 takes step 1,000
// and becomes 5,000.
uint32_t cKT_Club::Round_Salary_Offer(uint32_t amount) {
    uint32_t step = 250;
    if (amount > 1000000)
        step = 25000;
    else if (amount > 500000)
        step = 10000;
    else if (amount > 100000)
        step = 1000;
    else if (amount > 75000)
        step = 5000;
    else if (amount > 50000)
        step = 2500;
    else if (amount > 5000)
        step = 1000;
    return (amount + step / 2) / step * step;
}

// Half the offer depends on the club's rank alone and the other half is scaled by the score level.
// A fraction of 0.5 and level 10 give 375,000 + 0.2 * 375,000 = 450,000. The result is held
// between 50,000 and 1,500,000 before rounding, and an unknown club gets 50,000.
uint32_t cKT_Club::Calc_Manager_Salary_Offer(cID club_id) {
    if (KT_Find_Club(club_id) == nullptr) return static_cast<uint32_t>(LOWEST_SALARY);
    const double r = static_cast<double>(KT_Game_Core->clubs.Get_Rank_Fraction(club_id));
    const double half = r * TOP_SALARY * 0.5;
    const double f = std::clamp(static_cast<double>(KT_ScoreSystem().Get_Level(cKT_ScoreSystem::CURRENT)) / TOP_LEVEL, 0.0, 1.0);
    uint32_t salary = static_cast<uint32_t>(std::trunc(std::clamp(half + f * half, LOWEST_SALARY, TOP_SALARY)));
    if (salary == 0) salary = NO_SALARY;
    return Round_Salary_Offer(salary);
}

// The parameter hides the user's own id, so the contract moved is that of the party passed in.
// Without a contract nothing happens.
void cKT_User::Extend_Contract(cID id, const cKT_Contract& contract) {
    if (cKT_Contract* found = KT_Contracts().Find_By_Party(id)) found->Move_Expiry(contract);
}
