/** @file cKT_User_Day.cpp The user's day: his facilities and accounts, the chairman's word, window notices and job offers. */
#include <algorithm>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Clock.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cKT_User_Services.h"
#include "kt_core.h"

namespace {
// Runs one game day for a user. Process_Day works through the facilities and the accounts, then
// the chairman's countdown and firings message, and on a new day it goes on to shortlist interest,
// window notices and, for a user without a club, a job offer. Results leave mainly as inbox
// messages, while fields such as window_status and job_offer_day carry state from one day to the
// next. The helpers take their chances from the same random source, so adding, dropping or
// reordering a draw changes what later draws decide.
constexpr uint8_t LAST_COUNTDOWN = 127;
constexpr int32_t MESSAGE_STAFF_FIRINGS = 550;
constexpr int32_t MESSAGE_EXPIRING_CONTRACTS = 840;
constexpr int32_t MESSAGE_STRONG_FEELING = 245;
constexpr int32_t MESSAGE_WINDOW_CLOSED = 659;
constexpr int32_t MESSAGE_WINDOW_OPEN = 656;
constexpr int32_t MESSAGE_WINDOW_MONTH = 650;
constexpr int32_t MESSAGE_WINDOW_WEEK = 653;
constexpr int32_t MESSAGE_JOB_OFFER = 248;
// Bits 1, 2, 3 and 6, which is 78. Bit 2 is also FIRINGS_HIGH_BIT, so the monthly clearing touches
// the firings state too.
constexpr uint32_t FLAGS_AT_PERIOD = (3u << 1) | (1u << 3) | (1u << 6);
constexpr uint32_t FIRINGS_HIGH_BIT = 1u << 2;
constexpr uint32_t FEELING_KIND = 3;
constexpr int32_t FEELING_LEVEL = 100;
constexpr uint32_t INTEREST_DRAW = 183;
constexpr int32_t INTEREST_RATING_MARGIN = 10;
constexpr uint32_t INTEREST_SHIFT = 6;  // the player's status word bits 6-7
constexpr uint32_t INTEREST_SHORTLISTED = 2;
constexpr uint16_t JOB_DEFINITIONS[] = {3, 4, 14, 11, 17, 8, 9, 20};
constexpr int32_t JOB_DEFINITION_COUNT = static_cast<int32_t>(sizeof JOB_DEFINITIONS / sizeof JOB_DEFINITIONS[0]);
constexpr int32_t JOB_REDRAWS = 50;
constexpr int32_t JOB_LOWEST_PLACES = 4;
constexpr KT_GameTime JOB_MANAGER_MINUTES = 388800;  // 270 days

// The unsigned result keeps the % at each use from giving a negative index or day.
uint32_t User_Day_Draw() { return static_cast<uint32_t>(Random_Next()); }
}  // namespace

// Returns the current error code. A fatal error after the facilities ends the day at once, while
// one after the accounts is logged and the day goes on.
int32_t cKT_User::Process_Day() {
    if (KT_Game_Core == nullptr) return BPC_Error().GetCurrent();
    const cKT_Clock& clock = KT_Game_Core->clock;
    cKT_User_Services& services = KT_User_Services();
    services.Facilities_Day(*this, clock.now);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Null when the user has no club; the steps that need a club test for it, and the rest still
    // run.
    cKT_Club* own = KT_Find_Club(club);
    const cID chairman(KTCORE_TYPEID_Chairman, club.GetItemIndex());
    if (own != nullptr) Set_Experience(own->staff.Get_Average_Overall());
    services.Accounts_Day(*this);
    if (BPC_ISFATAL()) BPC_ErrorPrintf("Problem with processing the user accounts");
    const bool new_day = (clock.flags & KT_CLOCK_NEW_DAY) != 0;
    if (own != nullptr) {
        // The zero test does not wait for a new day, but the decrement does. A countdown of 2
        // becomes 1 and then 0 on two new days, and the next call asks for the expectations and
        // parks the field at NO_COUNTDOWN. Values above 127 are not counted down.
        if (expectation_countdown == 0) {
            own->Get_Chairmans_Expectations(true);
            expectation_countdown = NO_COUNTDOWN;
        } else if (expectation_countdown <= LAST_COUNTDOWN && new_day) {
            --expectation_countdown;
        }
    }
    cKT_Informer_Queries& inbox = KT_Informer_Queries();
    if ((flags & FIRINGS_HIGH_BIT) != 0) {
        inbox.Add_Message(chairman, MESSAGE_STAFF_FIRINGS, &id, 1);
        flags &= ~FIRING_MASK;
    }
    if (new_day) {
        const BPC_PackedTime today = clock.packed_now;
        if (own != nullptr) Shortlist_Interest();
        if (own != nullptr && Packed_Day(today) == 1 && Packed_Month(today) == 1) {
            cBPC_Filter<cID> expiring;
            if (own->staff.Get_Expiring_Contracts(&expiring) > 0) inbox.Add_Message(chairman, MESSAGE_EXPIRING_CONTRACTS, nullptr, 0);
        }
        Transfer_Window_Notices();
        if (own != nullptr) {
            const Emotion_Table& feelings = KT_Game_Core->emotions;
            // The search ends at the first entry of this kind for the chairman, whether or not it
            // reaches level 100, so at most one such message goes out a day.
            for (int32_t i = 0; i < Emotion_Table::SIZE; ++i) {
                const Emotion_Entry& entry = feelings[i];
                if (!entry.In_Use() || entry.target != chairman.GetValue() || entry.emotion != FEELING_KIND) continue;
                if (entry.level >= FEELING_LEVEL) inbox.Add_Message(chairman, MESSAGE_STRONG_FEELING, nullptr, 0);
                break;
            }
        }
        // Club index 0 means no club. The next day is drawn from 1 to the length of the current
        // month: with 31 days, a draw of 40 gives 40 % 31 + 1 = 10. If that day is still ahead, a
        // second offer can come in the same month. The lower bound of 1 prevents a modulo by zero.
        if (club.GetItemIndex() == 0 && Packed_Day(today) == job_offer_day) {
            Job_Offer();
            job_offer_day = User_Day_Draw() % static_cast<uint32_t>(std::max(Get_Days_In_Month(&today), 1)) + 1;
        }
    }
    // Done after the firings check above, so a bit 2 already set on the first day of a month is
    // still reported before it is cleared.
    if ((clock.flags & KT_CLOCK_NEW_MONTH) != 0) flags &= ~FLAGS_AT_PERIOD;
    Update();
    return BPC_Error().GetCurrent();
}

// Has a 1 in 183 chance a day, about twice a year. The second draw is made only if some player
// qualifies.
void cKT_User::Shortlist_Interest() {
    const cKT_Club* own = KT_Find_Club(club);
    if (own == nullptr || User_Day_Draw() % INTEREST_DRAW != 0) return;
    std::vector<cKT_Player*> wanted;
    for (cID entry : shortlist) {
        cKT_Player* player = KT_Find_Player(entry);
        // With a club rating of 70, players rated up to 80 qualify.
        if (player != nullptr && player->Get_Rating() <= own->rating + INTEREST_RATING_MARGIN) wanted.push_back(player);
    }
    if (wanted.empty()) return;
    cKT_Player* chosen = wanted[User_Day_Draw() % wanted.size()];
    // Both bits are cleared before the new value goes in; otherwise an old value of 1 would
    // combine with 2 to give 3. The rest of the word is kept.
    const uint32_t word = chosen->Get_Status_Word() & ~(3u << INTEREST_SHIFT);
    chosen->Set_Status_Word(word | (INTEREST_SHORTLISTED << INTEREST_SHIFT));
}

void cKT_User::Transfer_Window_Notices() {
    cKT_Club* own = KT_Find_Club(club);
    if (own == nullptr) {
        // Forgetting the status means that a user who later joins a club with status 1 gets the
        // open message afresh.
        window_status = 0;
        return;
    }
    // The coach signs the notice if the club has one; otherwise the chairman does.
    const cID coach = own->staff.coach;
    const cID source = coach.GetTypeIndex() == KTCORE_TYPEID_Coach && coach.GetItemIndex() != 0
                           ? coach
                           : cID(KTCORE_TYPEID_Chairman, club.GetItemIndex());
    const uint32_t status = static_cast<uint32_t>(KT_Club_Services().Get_Transfer_Window_Status(*own, 1, nullptr));
    int32_t message = 0;
    // Messages depend on the change since the last call: 1 to 2 reports the closing, but 0 to 2
    // stays silent, so a user new to a club is not told of a closing he never saw.
    if ((status == 2 || status == 3) && window_status == 1)
        message = MESSAGE_WINDOW_CLOSED;
    else if (status == 1 && window_status != 1)
        message = MESSAGE_WINDOW_OPEN;
    else if (status == 4 && window_status != status)
        message = MESSAGE_WINDOW_MONTH;
    else if (status == 5 && window_status != status)
        message = MESSAGE_WINDOW_WEEK;
    if (message != 0) KT_Informer_Queries().Add_Message(source, message, nullptr, 0);
    // Stored even when no message went out, as the next call compares against it.
    window_status = status;
}

// The draws are bounded: a world where no listed competition runs, or one whose table is too small to
// name a club among its four lowest, makes no offer.
void cKT_User::Job_Offer() {
    cKT_User_Services& services = KT_User_Services();
    cKT_Job_Offer_Table table;
    bool found = false;
    // Makes at most 51 draws and stops at the first competition that yields a table.
    for (int32_t draw = 0; draw <= JOB_REDRAWS && !found; ++draw)
        found = services.Get_Job_Offer_Table(JOB_DEFINITIONS[User_Day_Draw() % JOB_DEFINITION_COUNT], &table);
    // The two lists are read by the same index, so their sizes must agree. Fewer than four clubs
    // would let the pick below run under index 0.
    if (!found || table.clubs.size() != table.played.size() || table.clubs.size() < JOB_LOWEST_PLACES) return;
    std::vector<size_t> order(table.clubs.size());
    // Positions are sorted instead of clubs, so that `pick` still fits both table.clubs and
    // table.played.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return cKT_Club::Compare_By_Status_Rating(table.clubs[a].GetItemIndex(), table.clubs[b].GetItemIndex());
    });
    // Takes one of the last four in the sorted order: with 20 clubs, position 19 less 0 to 3, so
    // 16 to 19.
    const size_t pick = order[order.size() - 1 - User_Day_Draw() % JOB_LOWEST_PLACES];
    cKT_Club* offering = KT_Find_Club(table.clubs[pick]);
    if (offering == nullptr || (offering->flags2 & cKT_Club::FLAG2_NOT_IN_LEAGUE) != 0) return;
    // A club that has played all its matches makes no offer. A played value of -1 means no table
    // entry and passes this test.
    if (table.played[pick] >= 0 && table.played[pick] == table.play_amount) return;
    // The manager must have been in place for more than 270 days; exactly 270 is still too short.
    // The 64-bit difference cannot wrap.
    if (static_cast<int64_t>(KT_Game_Core->clock.now) - static_cast<int64_t>(offering->staff.manager_since) <=
        static_cast<int64_t>(JOB_MANAGER_MINUTES))
        return;
    const cID boss = offering->staff.manager;
    if (boss.GetTypeIndex() == KTCORE_TYPEID_Manager && boss.GetItemIndex() != 0) {
        if (cKT_NG_Manager* manager = KT_Game_Core->managers.Item_At(boss.GetItemIndex())) manager->Sack();
    }
    if (Club_List_Contains(offering->id)) return;
    offering->job_offer_to = id;
    Club_List_Add(offering->id, 1);
    KT_Informer_Queries().Add_Message(offering->id, MESSAGE_JOB_OFFER, &offering->id, 1);
}
