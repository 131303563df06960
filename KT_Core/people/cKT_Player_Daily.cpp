/** @file cKT_Player_Daily.cpp A player's days: contract lengths, fitness recovery, monthly countdowns, season clears. */
#include <algorithm>
#include <cmath>

#include "BPC_Random.h"
#include "cKT_Club_Queries.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"

namespace {

constexpr KT_GameTime MINUTES_PER_30_DAYS = 43200;
constexpr uint32_t CAREER_BIT_1 = 1u << 1;
constexpr uint32_t STATUS_SEASON_MASK = 0x1Fu;  // bits 0-4

// One row per age 16..36: scores for contracts of 1..5 seasons; 10 marks the preferred length.
constexpr int8_t CONTRACT_SCORES[21][5] = {
    {-15, 5, 10, 5, 0},   {-15, 5, 10, 0, -10},  {-30, 5, 10, 5, 0},   {-50, 0, 5, 10, 5},  {-70, -10, 0, 5, 10},
    {-70, -10, 0, 5, 10}, {-80, -10, 0, 5, 10},  {-80, -10, 0, 10, 0}, {-80, -10, 0, 10, 0}, {-80, 0, 10, 0, -20},
    {-80, 0, 10, 0, -20}, {-80, 0, 10, 0, -10},  {-80, 0, 10, 5, 0},   {-80, -10, 0, 10, 9}, {-80, -20, 0, 10, 9},
    {-80, -20, 0, 10, 9}, {-60, 9, 10, 9, 9},    {-50, 10, 9, 9, 9},   {-10, 10, 9, 9, 9},  {0, 10, 9, 9, 9},
    {9, 10, 9, 9, 9},
};

}  // namespace

int32_t cKT_Player::Contract_Seasons_For_Age(uint32_t age) {
    if (age < 16) return 1;
    const int8_t* row = CONTRACT_SCORES[std::min<uint32_t>(age, 36) - 16];
    // The last of the two- to five-season columns that holds the preferred mark.
    for (int32_t seasons = 5; seasons >= 2; --seasons)
        if (row[seasons - 1] == 10) return seasons;
    return 1;
}

int32_t cKT_Player::Get_Contract_Months_Left() const {
    const KT_GameTime now = KT_Now();
    return contract_end > now ? static_cast<int32_t>((contract_end - now) / MINUTES_PER_30_DAYS) : 0;
}

void cKT_Player::Process_Fitness_Day() {
    cID club_id;
    Get_Club_ID(&club_id);
    cKT_Club_Player_Facts facts;
    if (club_id.GetItemIndex() == 0 || !KT_Club_Queries().Get_Player_Facts(club_id, &facts)) return;
    if (Is_Injured()) return;  // the physio or the injury's own day looks after him

    const double level = facts.rating / 100.0 * 8.0;
    double h = 0.0;
    if (facts.user_club) {
        h = level * 0.25 + (2.0 * Random_Float(&Game_Random_Seed) + 1.0);
    } else {
        h = level;
        if (h > 2.0) h -= h * Random_Float(&Game_Random_Seed) * 0.25;
    }
    // A busy season slows recovery.
    const double appearances = stats.Get_Appearances(KT_STATS_ALL, cID());
    h -= h * (appearances / 35.0 * 0.25);
    const int32_t fitness = std::clamp(attributes.Get_Field(cKT_Player_Attributes::FITNESS), 1, 100);
    Set_Skill_Field_1(fitness + static_cast<int32_t>(std::trunc(h + 0.5)));
}

void cKT_Player::Process_Month_Countdowns() {
    if (const int32_t monthly = Get_Monthly_Countdown(); monthly != 0) Set_Monthly_Countdown(monthly - 1);
    const int32_t listing = Get_Listing_Countdown();
    if (listing == 1) {
        Set_Listing_Countdown(0);
        Set_Transfer_Status(TS_NOT_LISTED);
    } else if (listing > 1) {
        Set_Listing_Countdown(listing - 1);
    }
    if (const int32_t months = Get_Months_Since_Move(); months != 0) Set_Months_Since_Move(months - 1);
}

void cKT_Player::Clear_Season_Flags() {
    status_word &= ~STATUS_SEASON_MASK;
    ban.Clear_Season_Counters();
    career_word &= ~CAREER_BIT_1;
}

void cKT_Player::Set_Injury(const cKT_Injury& injury) {
    if (injury.kind != 0) Set_Skill_Field_1(60 + static_cast<int32_t>(35.0f * Random_Float(&KT_Attribute_Seed)));
    attributes.injury = injury;
}

void cKT_Player::Heal_Injury(int32_t fitness) {
    cKT_Injury& injury = attributes.injury;
    Set_Skill_Field_1(fitness == -1 ? injury.Get_Fitness_Percent(this) : fitness);
    attributes.last_injury_kind = static_cast<int8_t>(injury.kind);
    injury.flags &= ~cKT_Injury::FLAG_TREATED;
    injury.kind = 0;
    injury.start = 0;
    injury.duration = 0;
    injury.remaining = 0.0f;
    cID club_id;
    Get_Club_ID(&club_id);
    if (club_id.GetItemIndex() != 0) KT_Club_Queries().Count_Available_By_Group(club_id);
}

void cKT_Player::Roll_Absence() {
    if (Is_Injured() || Random_Next() % 5000 != 999) return;
    cID club_id;
    Get_Club_ID(&club_id);
    cKT_Club_Player_Facts facts;
    if (club_id.GetItemIndex() == 0 || !KT_Club_Queries().Get_Player_Facts(club_id, &facts) ||
        facts.available_players <= 16)
        return;
    cKT_Injury absence;
    absence.Create(cKT_Injury::FIRST_ABSENCE_KIND + Random_Next() % 4);
    Set_Injury(absence);
}
