/** @file cKT_Club_Rules.cpp A club's wealth, transfer windows, recent targets, loan list and manager terms. */
#include <algorithm>
#include <cstdint>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Money_Steps.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_TransferList.h"
#include "cKT_User_Contract.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace {
// Game time is counted in minutes: a day is 1440 of them, MONTH is 30 days and YEAR is 365 days.
constexpr int64_t CLUB_RULES_DAY = 1440, WEEK = 10080, MONTH = 43200, YEAR = 525600;

// Wealth thresholds by row and column (division 1, 2, unused, any other).
constexpr int64_t WEALTH[6][4] = {{40000000, 4000000, 1500000, 750000}, {15000000, 2500000, 1000000, 500000},
                                  {5000000, 1500000, 750000, 300000},   {2500000, 750000, 500000, 150000},
                                  {1000000, 250000, 100000, 50000},     {0, 0, 0, 0}};
// Shares the row order of WEALTH, so the richest row gives 0 and the poorest 30 percent. A change
// to the rows of one table needs the same change in the other.
constexpr float SELLING_SHARE[6] = {0.0f, 0.05f, 0.10f, 0.15f, 0.20f, 0.30f};

// Manager salaries in thousands by rating class.
constexpr uint32_t SALARY_BASE[10] = {25, 30, 40, 50, 65, 80, 180, 250, 350, 500};
// Uses the same class index as SALARY_BASE, also in thousands.
constexpr uint32_t SALARY_CAP[10] = {35, 45, 60, 75, 90, 150, 500, 1000, 2000, 5000};
// This one is in whole units, not thousands, and lies above the caps of the two lowest classes
// (35,000 and 45,000).
constexpr uint32_t MIN_MANAGER_SALARY = 50000;

constexpr uint16_t CLUB_RULES_MAIN_COUNTRIES[] = {29, 34, 36, 45, 76, 82};
constexpr int32_t LOAN_LIMIT = 5, TOP_LEAGUE_LOAN_LIMIT = 2;
constexpr int32_t CLUB_RULES_FULL_SQUAD = 38;
constexpr float SUITABLE_ROLE = 0.95f;

// The lower bound of 1 matters because Calc_Manager_Salary divides by this result.
int32_t Clamped_Rating(uint8_t rating) { return std::clamp<int32_t>(rating, 1, cKT_Club::MAX_RATING); }
// Ten rating points make a class: 73 gives 7. A rating of 100 would give 10, so the result is held
// at 9, the last salary entry.
int32_t Rating_Class(uint8_t rating) { return std::min(Clamped_Rating(rating) / 10, 9); }

// How far offered exceeds demanded, in parts of the scale; a demand of 0 counts as 1, as when terms compare.
int64_t Ratio_Term(int64_t offered, int64_t demanded, int64_t scale) {
    // Multiplying before dividing keeps the fraction that integer division would drop. An offer of
    // 120 against 100 at scale 80 gives 9600 / 100 - 80 = 16; equal values give 0.
    return offered * scale / (demanded == 0 ? 1 : demanded) - scale;
}
}  // namespace

// Both ends belong to the window, and an inverted range counts as closed. The remaining time is
// tested from the shortest span up, so the order of the tests matters: with end 100000 and now
// 95000 the last day has not begun (98560) but the last week has (89920), which gives 5.
int32_t KT_Get_Window_Status(KT_GameTime now, int64_t start, int64_t end) {
    const int64_t t = now;
    if (start > end || t < start || t > end) return cKT_Club::WINDOW_CLOSED;
    if (t >= end - CLUB_RULES_DAY) return 6;
    if (t >= end - WEEK) return 5;
    if (t >= end - MONTH) return 4;
    return 3;
}

// Maps the balance to a score from 30 to 100. From 20 million the table decides; below it the
// score rises by 2 per full million, then by 2 per full 100,000. So 19.9 million gives 52 + 2 * 18
// = 88, 900,000 gives 34 + 2 * 8 = 50, and zero or an overdraft gives 30.
int32_t cKT_Club::Get_Bank_Balance_Rating() const {
    const int64_t b = balance;
    constexpr int64_t TOP[][2] = {{50000000, 100}, {40000000, 98}, {35000000, 96},
                                  {30000000, 94},  {25000000, 92}, {20000000, 90}};
    // The rows must stay in falling order, since the first threshold reached wins.
    for (const auto& row : TOP) {
        if (b >= row[0]) return static_cast<int32_t>(row[1]);
    }
    if (b >= 1000000) return static_cast<int32_t>(52 + 2 * (b / 1000000 - 1));
    if (b >= 100000) return static_cast<int32_t>(34 + 2 * (b / 100000 - 1));
    return b > 0 ? 32 : 30;
}

// Returns the wealth band, 5 for the richest row down to 0, and writes the matching share if the
// caller passed a pointer. A division 2 club with 3,000,000 misses 4,000,000 but reaches 2,500,000
// in row 1, so it gets band 4 and a share of 0.05.
float cKT_Club::Get_Selling_Share(float* share) const {
    const uint32_t division = Get_Level();
    const int32_t column = division == 1 ? 0 : division == 2 ? 1 : 3;
    // An overdraft is treated as 0, which the last row's zero thresholds still match.
    const int64_t b = std::max<int64_t>(balance, 0);
    for (int32_t row = 0; row < 6; ++row) {
        if (WEALTH[row][column] <= b) {
            if (share != nullptr) *share = SELLING_SHARE[row];
            return static_cast<float>(5 - row);
        }
    }
    if (share != nullptr) *share = SELLING_SHARE[5];
    return 0.0f;
}

int32_t cKT_Club::Get_Wealth_Band() const { return static_cast<int32_t>(Get_Selling_Share(nullptr)); }

// Gives the league's item index, or 0 when the club's competition is not a league or the
// competition system has no entry for it. Callers use 0 as their test for no league.
uint16_t cKT_Club::Get_League_Definition() const {
    if (competition.GetTypeIndex() != KTCORE_TYPEID_League) return 0;
    const uint16_t index = competition.GetItemIndex();
    if (index == 0 || KT_PnP_Comp_Sys == nullptr || KT_PnP_Comp_Sys->Get(index) == nullptr) return 0;
    return index;
}

// Without a league definition or a running game the answer is 3, an open window, and emergency is
// not written. It is also not written for definitions outside 2 to 5, so callers should set it
// beforehand.
int32_t cKT_Club::Get_Transfer_Window_Status(int32_t extend, int32_t* emergency) const {
    const uint16_t definition = Get_League_Definition();
    if (definition == 0 || KT_Game_Core == nullptr) return 3;
    const cKT_Clock& clock = KT_Game_Core->clock;
    // A nonzero extend moves the close of both windows back by one day.
    const int64_t shift = extend != 0 ? CLUB_RULES_DAY : 0;
    const int64_t first_end = clock.august_end + shift, second_end = clock.january_end + shift;
    // The clock's end times are exclusive while KT_Get_Window_Status takes an inclusive end, hence
    // the - 1.
    int32_t status = KT_Get_Window_Status(clock.now, clock.june_first, first_end - 1);
    if (status == WINDOW_CLOSED) status = KT_Get_Window_Status(clock.now, clock.january_start, second_end - 1);
    if (definition >= 2 && definition <= 5 && emergency != nullptr) {
        *emergency = 0;
        // This start is fixed and does not follow extend. Without the extension, the day after
        // august_end is therefore closed and not yet an emergency period.
        const int64_t september = static_cast<int64_t>(clock.august_end) + CLUB_RULES_DAY;
        if (status == WINDOW_CLOSED &&
            (KT_Get_Window_Status(clock.now, september, static_cast<int64_t>(clock.january_start) - 1) != WINDOW_CLOSED ||
             KT_Get_Window_Status(clock.now, second_end + 1, clock.march_deadline) != WINDOW_CLOSED)) {
            *emergency = 1;
        }
    }
    return status;
}

// Returns the current time while a window is open. Otherwise it gives the January start if that is
// still ahead, or else the June start moved on by 365 days.
KT_GameTime cKT_Club::Get_Next_Window_Opening() const {
    const KT_GameTime now = KT_Now();
    if (KT_Game_Core == nullptr || Get_Transfer_Window_Status(0, nullptr) != WINDOW_CLOSED) return now;
    const cKT_Clock& clock = KT_Game_Core->clock;
    if (now < clock.january_start) return clock.january_start;
    return Get_League_Definition() != 0 ? clock.june_first + static_cast<KT_GameTime>(YEAR) : now;
}

void cKT_Club::Get_Transfer_Window_Dates(KT_GameTime* first_start, KT_GameTime* first_end, KT_GameTime* second_start,
                                         KT_GameTime* second_end) const {
    // The first pair of pointers is required and nothing is written if either is null; the second
    // pair is optional. Countries outside the list get zeros.
    if (first_start == nullptr || first_end == nullptr) return;
    const uint16_t country = Get_Country_ID().GetItemIndex();
    const bool main = KT_Game_Core != nullptr &&
                      std::find(std::begin(CLUB_RULES_MAIN_COUNTRIES), std::end(CLUB_RULES_MAIN_COUNTRIES), country) != std::end(CLUB_RULES_MAIN_COUNTRIES);
    const cKT_Clock* clock = main ? &KT_Game_Core->clock : nullptr;
    *first_start = clock != nullptr ? clock->june_first : 0;
    *first_end = clock != nullptr ? clock->august_end : 0;
    if (second_start != nullptr) *second_start = clock != nullptr ? clock->january_start : 0;
    if (second_end != nullptr) *second_end = clock != nullptr ? clock->january_end : 0;
}

// Fills the first free entry and overwrites in turn only when none is free. With a full list and
// recent_next at 0, the new player replaces entry 0 and the next one will replace entry 1.
void cKT_Club::Add_Recent_Target(cID player) {
    if (Is_Recent_Target(player)) return;
    for (cID& entry : recent_targets) {
        if (entry.GetItemIndex() == 0) {
            entry = player;
            return;
        }
    }
    recent_targets[recent_next % RECENT_TARGETS] = player;
    recent_next = static_cast<uint16_t>((recent_next + 1) % RECENT_TARGETS);
}

bool cKT_Club::Is_Recent_Target(cID player) const {
    return std::find(std::begin(recent_targets), std::end(recent_targets), player) != std::end(recent_targets);
}

// Leaves a gap instead of closing up the list. Add_Recent_Target fills such gaps first, and
// recent_next stays where it was.
void cKT_Club::Remove_Recent_Target(cID player) {
    for (cID& entry : recent_targets) {
        if (entry == player) entry = cID();
    }
}

// The whole list is searched before anything is written, because the player may already stand
// behind a gap. With no free entry the list stays as it is.
void cKT_Club::Note_Loan_Player(cID player) {
    cID* empty = nullptr;
    for (cID& entry : loan_players) {
        if (entry == player) return;
        if (empty == nullptr && entry.GetTypeIndex() == 0 && entry.GetItemIndex() == 0) empty = &entry;
    }
    if (empty != nullptr) *empty = player;
}

void cKT_Club::Remove_Loan_Player(cID player) {
    for (cID& entry : loan_players) {
        if (entry == player) {
            entry = cID();
            return;
        }
    }
}

// Two checks in order: the number of running loans, then space in loan_players. The limit falls
// from 5 to 2 when borrower and owner both play in league definition 1.
int8_t cKT_Club::Check_Loan_Room(cID player) const {
    int32_t limit = LOAN_LIMIT;
    bool top_league = false;
    if (Get_League_Definition() == 1 && player.GetTypeIndex() == KTCORE_TYPEID_Player && player.GetItemIndex() != 0) {
        const cKT_Player* found = KT_Find_Player(player);
        const cKT_Club* owner = found != nullptr ? KT_Find_Club(found->Get_Club_ID(nullptr)) : nullptr;
        if (owner != nullptr && owner->Get_League_Definition() == 1) {
            limit = TOP_LEAGUE_LOAN_LIMIT;
            top_league = true;
        }
    }
    // Loans the club has taken, not given: the limit guards the borrower.
    if (KT_Club_Services().Count_Active_Loans(id, true, top_league) >= limit) return LOAN_LIMIT_REACHED;
    // A player already listed needs no new entry, since Note_Loan_Player does not add him twice,
    // so that counts as room too.
    for (const cID& entry : loan_players) {
        if (entry == player || entry.GetItemIndex() == 0 || entry.GetTypeIndex() != KTCORE_TYPEID_Player) return LOAN_ROOM;
    }
    return LOAN_LIST_FULL;
}

// Each test can end the matter with false, and the random draws come late, so a player refused
// earlier uses up no random numbers. Changing the order would change the random sequence of the
// game.
bool cKT_Club::Wants_Player(cID player) const {
    const cKT_Player* found = KT_Find_Player(player);
    if (found == nullptr || Is_User_Club()) return false;
    if (Calc_Player_Interest_In_Club(player, id, 0) < 50) return false;
    // Without a tactic there is no place to judge him for.
    const cKT_Tactic* chosen = Get_Tactic();
    if (chosen == nullptr || Get_Tactic_ID().GetItemIndex() == 0) return false;
    bool fits = false;
    for (const KT_Tactic_Slot& slot : chosen->slots) {
        if (Get_Role_Suitability(found->Get_Position(), slot.position) >= SUITABLE_ROLE) fits = true;
    }
    if (!fits) return false;
    // The player must be better than the club's own rating. Requiring a positive balance here also
    // keeps the unsigned cast of it below from turning an overdraft into a huge sum.
    if (found->Calc_Current_Rating() <= rating || balance <= 0) return false;
    const int32_t context = static_cast<int32_t>(id.GetValue());
    const int64_t value = found->Calc_Value(context, 1);
    const cKT_Club* owner = KT_Find_Club(found->Get_Club_ID(nullptr));
    if (owner != nullptr && owner->Is_User_Club()) {
        const float asked = static_cast<float>(found->Calc_Value(context, 0));
        // For a user's player the second valuation is shifted by a random fraction: 1,000,000 with
        // r at -0.2 becomes 800,000, and a value of 900,000 then ends in false.
        const float r = Random_Signed_Unit(&Game_Random_Seed) * 0.25f;
        if (static_cast<int64_t>(asked * r + asked) < value) return false;
    }
    if (static_cast<uint32_t>(balance) <= static_cast<uint32_t>(value)) return false;
    // One pass in three is dropped at random, even when the other conditions hold.
    if (Random_Next() % 3 == 0) return false;
    return staff.Count_Of_Kind(KTCORE_TYPEID_Player, true) < CLUB_RULES_FULL_SQUAD;
}

void cKT_Club::Schedule_Squad_Planning(int32_t days) {
    const int64_t ahead = static_cast<int64_t>(KT_Now()) + static_cast<int64_t>(days) * CLUB_RULES_DAY;
    // Rounds down to the start of the day. The club's index then picks one of 22 hours, so that
    // clubs do not all plan at the same minute: index 25 gives 3 * 60 + 60 = 240, four hours into
    // the day.
    const int64_t day_start = ahead - ahead % CLUB_RULES_DAY;
    next_planning = static_cast<KT_GameTime>(day_start + (id.GetItemIndex() % 22) * 60 + 60);
}

uint32_t cKT_Club::Get_Manager_Salary_Base() const { return SALARY_BASE[Rating_Class(rating)] * 1000u; }
uint32_t cKT_Club::Get_Manager_Salary_Cap() const { return SALARY_CAP[Rating_Class(rating)] * 1000u; }

// Scales the class base by the manager's reputation over the club's rating. A club rated 73 has a
// base of 250,000, so a reputation of 80 gives 273,972 before rounding. A missing manager or one
// without reputation starts from 250 and is lifted to the minimum.
uint32_t cKT_Club::Calc_Manager_Salary(cID manager) const {
    const cKT_NG_Manager* found = KT_Manager_Of(manager);
    const int64_t reputation = found != nullptr ? found->Get_Reputation() : 0;
    uint64_t d = reputation < 0 ? 0 : Get_Manager_Salary_Base() * static_cast<uint64_t>(reputation);
    d /= static_cast<uint64_t>(Clamped_Rating(rating));
    if (d == 0) d = 250;
    const uint32_t rounded = Round_To_Step(0, static_cast<uint32_t>(std::min<uint64_t>(d, UINT32_MAX)));
    // The cap is applied last and wins over the minimum: a club in class 0 pays 35,000, not
    // 50,000.
    return std::min(std::max(rounded, MIN_MANAGER_SALARY), Get_Manager_Salary_Cap());
}

// Compares a value with the club's rating, with band 3 for a gap of up to 15 either way. At rating
// 60, a value of 50 gives 3 and 106 gives 5.
int32_t cKT_Club::Get_Mood_Band(int32_t value) const {
    const int32_t d = value - Clamped_Rating(rating);
    if (d < -45) return 1;
    if (d <= -16) return 2;
    if (d <= 15) return 3;
    if (d <= 45) return 4;
    return 5;
}

bool Create_Manager_Contract_Offer(const cKT_Club& club, cKT_User_Contract* contract, cID user) {
    const cKT_NG_Manager* found = user.GetTypeIndex() == KTCORE_TYPEID_User ? KT_Manager_Of(user) : nullptr;
    if (contract == nullptr || found == nullptr) return false;
    // The mood band doubles as the contract length, so a manager level with the club is offered 3
    // years and one far above it 5.
    const int64_t years = club.Get_Mood_Band(found->Get_Reputation());
    contract->Construct_With_Terms(club.id, user, club.Calc_Manager_Salary(user),
                                   static_cast<KT_GameTime>(KT_Now() + years * YEAR));
    return true;
}

// Finds which term of the offer exceeds the demand most and returns a code for it: 2 for salary, 7
// for length, 3 to 6 and 8 for bonuses, 9 when the sum of the excesses reaches 200. Ties go to
// salary first, then length.
int32_t Evaluate_Manager_Contract_Offer(const cKT_User_Contract& offered, const cKT_User_Contract& demanded,
                                        const cKT_Club& club) {
    if (cKT_User_Contract::Compare_Terms(offered, demanded) <= 100) return 1;
    auto bonus_sum = [](const cKT_User_Contract& c) {
        return static_cast<int64_t>(c.bonuses[0]) + c.bonuses[1] + c.bonuses[2];
    };
    // Salary carries a scale of 80 against 10 for the others, so the same relative excess weighs
    // eight times as much: doubling gives 80 here and 10 there.
    const int64_t e = Ratio_Term(offered.salary, demanded.salary, 80);
    const int64_t t = Ratio_Term(offered.Get_Seasons_Left(), demanded.Get_Seasons_Left(), 10);
    const int64_t w = Ratio_Term(bonus_sum(offered), bonus_sum(demanded), 10);
    if (e + t + w >= 200) return 9;
    if (e >= t && e >= w) return 2;
    if (t >= w) return 7;
    // Bonuses totalling more than 70 percent of the demanded salary get their own answer. Against
    // a salary of 100,000 the line is 70,000.
    if (bonus_sum(offered) > static_cast<int64_t>(demanded.salary / 100) * 70) return 8;
    const int32_t bonus_1_answer = club.Get_Level() == 1 ? 3 : 4;
    const int32_t answers[3] = {bonus_1_answer, 5, 6};
    int64_t ratio[3] = {};
    for (int32_t n = 0; n < 3; ++n) {
        // A bonus that was not demanded has no ratio. Offering one anyway settles the answer at
        // once, before later bonuses are looked at.
        if (demanded.bonuses[n] == 0) {
            if (offered.bonuses[n] != 0) return answers[n];
            ratio[n] = 1;
        } else {
            ratio[n] = static_cast<int64_t>(offered.bonuses[n]) * 100 / demanded.bonuses[n];
        }
    }
    if (ratio[0] == 1 && ratio[1] == 1 && ratio[2] == 1) return 1;
    // On equal ratios the bonus with the lower index is named.
    if (ratio[0] >= ratio[1] && ratio[0] >= ratio[2]) return answers[0];
    if (ratio[1] > ratio[0] && ratio[1] >= ratio[2]) return answers[1];
    return answers[2];
}
