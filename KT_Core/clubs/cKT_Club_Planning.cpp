/** @file cKT_Club_Planning.cpp An AI club's squad review: its default line-up, what it buys, borrows and lists. */
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Deep_Reserves.h"
#include "KT_Positions.h"
#include "KT_Squad_Lookup.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Club_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

namespace {

constexpr int32_t CLUB_PLANNING_WINDOWS_CLOSED = 1;
constexpr int32_t CLUB_PLANNING_TOP_BAND = 5;
constexpr int32_t SALE_SQUAD = 20;       // band 0 lists beyond this
constexpr int32_t CLUB_PLANNING_FULL_SQUAD = 39;       // other bands list beyond this
// It is also the number of weakest places Plan_Purchase draws from. Because more starters than
// this must be held, each index drawn below it is a filled entry.
constexpr size_t SEARCH_ENTRIES = 3;     // a search needs more rated starters than this
constexpr float BUY_SUITABILITY = 0.98f;
constexpr float LOAN_SUITABILITY = 0.95f;
constexpr int32_t LOAN_ROLE = 2;
constexpr int32_t YOUNG_AGE = 20;
// Plan_Sale treats a player with one of these bits as already listed. The NOT_FOR_SALE bit is
// among them, so such a player counts as listed there too.
constexpr uint16_t LISTED_FLAGS = 0x08 | 0x10 | 0x20 | 0x40 | 0x80 | 0x2000;
constexpr uint16_t KEEPS_STRONGER_CLUB = 0x02 | 0x10;
constexpr uint16_t NOT_FOR_SALE = 0x2000;
constexpr uint16_t NOT_FOR_LOAN = 0x200;
constexpr uint16_t PERMIT_COUNTRIES[] = {45, 82, 36};
constexpr int32_t MSG_FANS_POOR_CLUB = 187, MSG_FANS = 184, MSG_FANS_BIG_SQUAD = 190;
constexpr int32_t BIG_SQUAD = 27;

// The value is unsigned, so a remainder taken from it is never negative and can serve as an index
// or be added to a number of days.
uint32_t Club_Planning_Draw() { return static_cast<uint32_t>(Random_Next()); }

// The best candidate of one search; a later candidate must score more to replace an earlier one.
struct Best {
    cID id;
    // Starting at 0 means that a candidate scoring 0 is never kept, and that an id still empty
    // after the walk tells that nobody qualified.
    float score = 0.0f;
    void Keep(cID player, float candidate) {
        if (candidate > score) {
            score = candidate;
            id = player;
        }
    }
};

struct Lineup_Entry {
    cID player;
    uint8_t position;
    int32_t score;
};

bool Is_Permit_Country(cID country) {
    const uint16_t index = country.GetItemIndex();
    return std::find(std::begin(PERMIT_COUNTRIES), std::end(PERMIT_COUNTRIES), index) != std::end(PERMIT_COUNTRIES) ||
           KT_Club_Services().Is_Home_Nation(country);
}

}  // namespace

// A slot out of range is reported and answered with an empty id and position 0 instead of reading
// past the array. The position pointer may be null when only the player is wanted.
cID cKT_Club::Get_Starter(int32_t slot, uint8_t* position) const {
    if (slot < 0 || slot >= cKT_Team_Selection::STARTERS) {
        BPC_Printf("Bad Squad Index %d\n", slot);
        if (position != nullptr) *position = 0;
        return cID();
    }
    if (position != nullptr) *position = selection.starters[slot].position;
    return selection.starters[slot].player;
}

// The wealth band decides whether this review runs Plan_Sale, Plan_Purchase or both, and how long
// it is until the next one. A paused market or a user's club ends it without scheduling another.
void cKT_Club::Plan_Squad_Changes() {
    cKT_Club_Services& services = KT_Club_Services();
    if (services.Transfers_Paused() || Is_User_Club()) return;
    int32_t loan_period = 0;
    // With the window closed and no loan period open nothing can be dealt, so the review is put
    // off by the smallest step, 1, rather than by the band's usual interval.
    if (services.Get_Transfer_Window_Status(*this, 0, &loan_period) == CLUB_PLANNING_WINDOWS_CLOSED && loan_period == 0) {
        services.Schedule_Squad_Planning(*this, 1);
        return;
    }
    if (KT_Now() < next_planning) return;

    // The squad's size decides; the full analysis, a walk over every player, only serves a sale.
    const int32_t squad_size = services.Get_Squad_Size(*this);
    auto plan_sale = [&] {
        cKT_Squad_Analysis analysis;
        services.Analyse_Squad(*this, &analysis);
        Plan_Sale(analysis);
    };
    // A band outside 0 to 5 is pulled to the nearest end, so the default case below stands for
    // bands 3, 4 and 5 only.
    const int32_t band = std::clamp(services.Get_Wealth_Band(*this), 0, CLUB_PLANNING_TOP_BAND);
    const bool full = squad_size > CLUB_PLANNING_FULL_SQUAD;
    int32_t days = 0;
    switch (band) {
        case 0:
            // Band 0 is the only one that may both list a player and look for one in the same
            // review; the others do one or the other.
            if (squad_size > SALE_SQUAD) plan_sale();
            // A loan period of 1 switches buying off and leaves a loan search alone. Any other
            // value allows buying, and Plan_Purchase then searches for a transfer and a loan.
            Plan_Purchase(loan_period, loan_period != 1 ? 1 : 0);
            // The remainder is 0 to 4, which gives 12 to 16 days; the random part spreads the
            // clubs' reviews over different days.
            days = 12 + static_cast<int32_t>(Club_Planning_Draw() % 5);
            break;
        case 1:
        case 2:
            // With allow_buy at 0 the loan period picks the search: any value but 0 leads to a
            // loan search, and 0 to a transfer search.
            if (full) plan_sale();
            else Plan_Purchase(loan_period, 0);
            // Band 1 waits 10 to 13 days and band 2 waits 9 to 11.
            days = band == 1 ? 10 + static_cast<int32_t>(Club_Planning_Draw() % 4) : 9 + static_cast<int32_t>(Club_Planning_Draw() % 3);
            break;
        default:
            // The richest clubs only deal while no loan period is open.
            if (loan_period == 0) {
                if (full) plan_sale();
                else Plan_Purchase(0, 0);
            }
            // Band 3 waits 7 to 9 days, band 4 waits 5 to 7 and band 5 waits 3 to 5. The next
            // review is scheduled even when an open loan period kept this one from dealing.
            days = (band == 3 ? 7 : band == 4 ? 5 : 3) + static_cast<int32_t>(Club_Planning_Draw() % 3);
            break;
    }
    services.Schedule_Squad_Planning(*this, days);
}

// Rates the starters in the positions they fill, draws one of the three weakest places and
// searches for a player rated from the line-up's average to two above its best. At most one search
// of each kind is run.
void cKT_Club::Plan_Purchase(int32_t allow_loan, int32_t allow_buy) {
    cKT_Club_Services& services = KT_Club_Services();
    // A line-up that fails validation is picked afresh first, since the weak places are read from
    // it; if that fails too, the club buys nobody this time.
    if (services.Validate_Selection(*this) != 0 && services.Auto_Select(*this, services.Get_Tactic_ID(*this)) == 0) return;

    // The rated starters, weakest first and equal scores in slot order, held without a list.
    std::array<Lineup_Entry, cKT_Team_Selection::STARTERS> entries;
    size_t held = 0;
    int32_t sum = 0, best = 0;
    const cKT_Squad_Lookup resolve;
    for (int32_t slot = 0; slot < cKT_Team_Selection::STARTERS; ++slot) {
        uint8_t position = 0;
        const cID id_of_player = Get_Starter(slot, &position);
        const cKT_Player* player = resolve(id_of_player);
        if (player == nullptr) continue;
        // The clamp keeps a starter's score between 0 and his own rating, whatever the suitability
        // table returns.
        const float fit = std::clamp(Get_Role_Suitability(player->Get_Position(), position), 0.0f, 1.0f);
        // Adding 0.5 before the cut rounds to the nearest whole number: a rating of 70 with a fit
        // of 0.75 is 52.5, which becomes 53.
        const int32_t score = static_cast<int32_t>(static_cast<float>(player->Calc_Current_Rating()) * fit + 0.5f);
        sum += score;
        best = std::max(best, score);
        // An insertion sort: larger scores move up one place until the new one fits. Scores of 60,
        // 55 and 60 end as 55, 60, 60, with the first 60 still ahead of the second.
        size_t at = held;
        for (; at > 0 && entries[at - 1].score > score; --at) entries[at] = entries[at - 1];
        entries[at] = {id_of_player, position, score};
        ++held;
    }
    // Too few rated starters to tell the weak places (and nothing to average).
    if (held <= SEARCH_ENTRIES) return;
    const int32_t average = sum / static_cast<int32_t>(held);
    // The entries are sorted by rising score, so indexes 0 to 2 are the three weakest. Drawing
    // among them keeps a club from chasing the same position at each review.
    const uint8_t wanted = entries[Club_Planning_Draw() % SEARCH_ENTRIES].position;
    if (allow_buy != 0) {
        // With an average of 64 and a best score of 75, the search takes ratings from 64 to 77.
        Search_Transfer_Target(wanted, average, best + 2);
        Search_Loan_Target(wanted, average, best + 2);
    } else if (allow_loan != 0) {
        Search_Loan_Target(wanted, average, best + 2);
    } else {
        // With both arguments at 0 a transfer is still sought: they choose the kind of search and
        // do not switch it off.
        Search_Transfer_Target(wanted, average, best + 2);
    }
}

void cKT_Club::Search_Transfer_Target(uint8_t wanted, int32_t low, int32_t high) {
    cKT_Club_Services& services = KT_Club_Services();
    if (services.Get_Transfer_Window_Status(*this, 0, nullptr) == CLUB_PLANNING_WINDOWS_CLOSED) return;
    // A club with an offer out looks no further. The walk only asks until a candidate's price is drawn, so the
    // offers are looked through then, or never when nobody gets that far.
    enum class Offer_Out : int8_t { UNKNOWN, NO, YES } offer_out = Offer_Out::UNKNOWN;
    Best best;
    // The tests below need low to be the smaller bound, so a reversed pair is put in order.
    if (low > high) std::swap(low, high);
    const cID home = KT_Club_Queries().Get_Club_Country(id);
    // An overdrawn club counts as having nothing to spend, not a negative sum.
    const int32_t spendable = std::max(balance, 0);
    const cKT_Squad_Lookup resolve;

    for (const cKT_Market_Entry& entry : services.Get_Market_List()) {
        // An entry whose whole range lies outside the wanted one is skipped without resolving its
        // players: a range of 50 to 60 cannot serve a search for 64 to 77.
        if (entry.club == id || entry.high < low || entry.low > high) continue;
        const cKT_Club* seller = cKT_TypeInfo::Core_Club(entry.club);
        if (seller == nullptr) continue;
        for (const cID candidate : entry.players) {
            const cKT_Player* player = resolve(candidate);
            if (player == nullptr) continue;
            // The cheap tests that turn most players away come first; none of them draws or changes anything.
            const int32_t his_rating = player->Get_Rating();
            if (his_rating < low || his_rating > high) continue;
            const float fit = Get_Role_Suitability(wanted, player->Get_Position());
            if (fit < BUY_SUITABILITY) continue;
            const cKT_Club* his_club = player->Get_Club();
            if (his_club != nullptr && his_club->Is_User_Club()) continue;
            if (services.Calc_Player_Interest_In_Club(candidate, *this, 0) == 0) continue;
            if (services.Is_Noted_Target(*this, candidate)) continue;
            if (offer_out == Offer_Out::UNKNOWN) offer_out = services.Has_Offer_By_Club(*this) ? Offer_Out::YES : Offer_Out::NO;
            // Returning from inside the walk loses nothing, because candidates are only noted in
            // best and the offer is made after the loops.
            if (offer_out == Offer_Out::YES) return;
            if (player->Calc_Value(static_cast<int32_t>(id.GetValue()), 1) > spendable) continue;

            const uint16_t status = player->Get_Transfer_Status();
            // A player not for sale scores 0, which Best::Keep never accepts, so he cannot win
            // whatever the factors below do.
            float score = (status & NOT_FOR_SALE) != 0 ? 0.0f : fit * player->Calc_Transfer_Interest();
            // A player with one of these status bits is passed over when his seller is rated at
            // least as high as this club.
            if ((status & KEEPS_STRONGER_CLUB) != 0 && seller->rating >= rating) continue;
            const cID nationality = player->Get_Nationality_ID();
            // Players from the club's own country get a slight edge: at equal fit and interest, a
            // score of 50 drops to 49 for a foreigner.
            if (nationality != home) score *= 0.98f;
            // A league level of 0 reads as the top level.
            if (Is_Permit_Country(nationality)) score *= 1.0f / static_cast<float>(std::max<uint32_t>(seller->Get_Level(), 1));
            best.Keep(candidate, score);
        }
    }
    if (best.id.GetItemIndex() != 0 && best.score > 0.0f) services.Make_Transfer_Offer(*this, best.id);
}

void cKT_Club::Search_Loan_Target(uint8_t wanted, int32_t low, int32_t high) {
    if (Is_User_Club()) return;
    cKT_Club_Services& services = KT_Club_Services();
    Best best;
    if (low > high) std::swap(low, high);
    const uint16_t league = competition.GetItemIndex();
    // In these leagues neither the club's own window nor the lender's is asked about, here or in
    // the walk below.
    const bool loans_open = league >= 2 && league <= 5;
    if (!loans_open && services.Get_Transfer_Window_Status(*this, 0, nullptr) == CLUB_PLANNING_WINDOWS_CLOSED) return;
    if (KT_Game_Core == nullptr) return;
    const cID home = KT_Club_Queries().Get_Club_Country(id);
    const cID manager_nationality = services.Get_Manager_Nationality(*this);

    cKT_Players& players = KT_Game_Core->players;
    const cKT_Player* chosen = nullptr;
    // Only deep reserves can be lent: the walk takes the noted lines, in line order as a walk of every player would.
    static_assert(LOAN_ROLE == cKT_Deep_Reserves::DEEP_ROLE);
    // The callback answers false for a line that holds nobody or a player below LOAN_ROLE, and
    // true for one who still has the role, even when he is turned down as a target. New tests on
    // suitability must therefore return true.
    cKT_Deep_Reserves::Walk(&players, players.GetCapacity(), [&](int32_t line) {
        cKT_Player* player = players.Item_At(line);
        if (player == nullptr || player->Get_Squad_Role() < LOAN_ROLE) return false;
        if (player->Is_Active() == 0) return true;
        // The cheap tests that turn most players away come first; none of them draws or changes anything.
        const int32_t his_rating = player->Get_Rating();
        if (his_rating < low || his_rating > high) return true;
        if ((player->Get_Transfer_Status() & NOT_FOR_LOAN) != 0) return true;
        if (Get_Role_Suitability(wanted, player->Get_Position()) < LOAN_SUITABILITY) return true;
        cID candidate;
        player->Get_ID(&candidate);
        // The lender is the club that holds the contract; a user's club is never asked to lend
        // through this search.
        cKT_Club* owner = cKT_TypeInfo::Core_Club(player->Get_Contract_Club_ID(nullptr));
        if (owner == nullptr || owner->Is_User_Club()) return true;
        if (!loans_open && services.Get_Transfer_Window_Status(*owner, 0, nullptr) == CLUB_PLANNING_WINDOWS_CLOSED) return true;
        if (player->Is_Bot() || player->Get_Club_ID(nullptr) == id) return true;
        if (player->Get_Second_Club() != 0) return true;
        if (services.Is_Loan_Listed(candidate) || services.Has_Transfer_Offer(candidate)) return true;
        const bool listed = player->Is_On_Free_List() || player->Is_Loan_Listed() || player->Is_Transfer_Listed();
        if (player->Get_Months_Since_Move() != 0 && !listed) return true;
        if (!services.Loan_Offer_Acceptable(*this, candidate)) return true;

        float score = static_cast<float>(his_rating);
        // The factors multiply, so a listed player of 60 from the home country scores 60 * 10 * 2
        // = 1200. The other three together reach only 6, so listing outweighs them at equal
        // ratings.
        if (player->Is_Loan_Listed()) score *= 10.0f;
        if (player->Get_Nationality_ID() == home) score *= 2.0f;
        if (player->Get_Nationality_ID() == manager_nationality) score *= 1.5f;
        const cKT_Club* present = player->Get_Club();
        if (present != nullptr && present->Is_User_Club()) score *= 2.0f;
        const cID before = best.id;
        best.Keep(candidate, score);
        // The pointer moves only when Keep has taken the candidate, so chosen and best.id refer to
        // the same player after the walk.
        if (best.id != before) chosen = player;
        return true;
    });
    // The walk admits a rating equal to low, but an offer needs more: with low at 64, a winner
    // rated 64 ends the search without an offer.
    if (chosen == nullptr || chosen->Get_Rating() <= low) return;
    const cKT_Club* lender = cKT_TypeInfo::Core_Club(chosen->Get_Contract_Club_ID(nullptr));
    if (lender != nullptr && (lender->flags & FLAG_PLUGGED_IN) != 0) services.Make_Loan_Offer(*this, best.id);
}

void cKT_Club::Plan_Sale(const cKT_Squad_Analysis& analysis) {
    // The size test is repeated here because callers use different limits and the analysis carries
    // its own count.
    if (analysis.flags != 0 || analysis.squad_size <= SALE_SQUAD) return;
    const cKT_Squad_Group* crowded = nullptr;
    // Starting below 0 lets a group with a ratio of 0 be taken as the first candidate.
    float most = -1.0f;
    for (const cKT_Squad_Group& group : analysis.groups) {
        // A group that needs nobody has no ratio.
        if (group.need <= 0) continue;
        // The division is done in whole numbers before the cast, so 7 players for a need of 2 give
        // 3, the same as 6 players. On such a tie the earlier group stays.
        const float ratio = static_cast<float>(static_cast<uint32_t>(group.players.size()) / static_cast<uint32_t>(group.need));
        if (ratio > most) {
            most = ratio;
            crowded = &group;
        }
    }
    // Below two players, count - 1 would be 0 as a divisor or count - 2 would wrap around, so this
    // test must stay ahead of the pick.
    if (crowded == nullptr || crowded->players.size() < 2) return;
    const uint32_t count = static_cast<uint32_t>(crowded->players.size());

    const int32_t band = KT_Club_Services().Get_Wealth_Band(*this);
    // The group's last player is never picked. With 5 players, bands 1 and 2 draw an index from 0
    // to 3, and the other bands take index 3.
    const uint32_t pick = band == 1 || band == 2 ? Club_Planning_Draw() % (count - 1) : count - 2;
    cKT_Player* player = cKT_Player::Resolve(crowded->players[pick]);
    if (player == nullptr) return;
    const bool listed = (player->Get_Transfer_Status() & LISTED_FLAGS) != 0;
    const bool young = player->Get_Age() <= YOUNG_AGE;
    if (band == 1) {
        if (!listed) player->Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
    } else if (band == 2 && young) {
        if (!listed) player->Set_Transfer_Status(cKT_Player::TS_LOAN_64);
    } else if (band == 2) {
        // Unlike the other branches this one does not consult listed: an older player in band 2 is
        // left alone only if he is a deep reserve already on a list, and is otherwise set to
        // transfer.
        const bool kept = player->Get_Squad_Role() >= LOAN_ROLE && (player->Is_Loan_Listed() || player->Is_Transfer_Listed());
        if (!kept) player->Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
    } else if (!listed) {
        player->Set_Transfer_Status(young ? cKT_Player::TS_LOAN_64 : cKT_Player::TS_TRANSFER_8);
    }

    // The status is read again because the branches above may have just changed it. One time in
    // ten the supporters comment, and only on a player who is up for transfer.
    if (Club_Planning_Draw() % 10 != 0 || (player->Get_Transfer_Status() & cKT_Player::TS_TRANSFER_8) == 0) return;
    int32_t message = MSG_FANS_POOR_CLUB;
    // Bands 0 and 1 keep the poor club's message. From band 2 up, a squad of 27 or more has one
    // chance in four of the message about its size.
    if (band >= 2) message = analysis.squad_size >= BIG_SQUAD && Club_Planning_Draw() % 4 == 0 ? MSG_FANS_BIG_SQUAD : MSG_FANS;
    cID listed_player;
    player->Get_ID(&listed_player);
    KT_Informer_Queries().Post_Message(message, cID(KTCORE_TYPEID_Supporters, id.GetItemIndex()), listed_player, cID());
}
