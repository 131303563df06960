/** @file KT_PlayerValues.h The market-value, wage and scouting tables and the arithmetic that prices a player. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cKT_Locale.h"

constexpr int32_t KT_GRADE_COUNT = 100;
constexpr KT_Money KT_VALUE_FLOOR = 1000;
constexpr KT_GameTime KT_MINUTES_PER_MONTH = 43200;  // a contract month is 30 days
constexpr float KT_PLAYERS_PER_SCOUT_REFERENCE = 1095.0f;

// Transfer-status flags the pricing reads.
constexpr uint32_t KT_TRANSFER_NO_MARKUP_A = 8;
constexpr uint32_t KT_TRANSFER_NO_MARKUP_B = 32;
constexpr uint32_t KT_TRANSFER_INTEREST_256 = 256;
constexpr uint32_t KT_TRANSFER_INTEREST_512 = 512;

// Table readers; a grade, age or level outside its table reads the nearest row (grades) or the stated default.
float KT_Value_Grade_Factor(int32_t grade);
float KT_Age_Value_Factor(int32_t age);
// By average match rating (0-12 scale); 1.0 below 10 appearances.
float KT_Form_Factor(float average, int32_t appearances);
float KT_Position_Value_Factor(uint8_t position);
float KT_League_Factor(int32_t league_level);
KT_Money KT_Wage_Table(int32_t grade);

// The step of a value (the first threshold below it) and a value rounded to it; 0 counts as 500. Negative values
// count as 0 and results beyond the money range are clamped.
KT_Money KT_Value_Step(int64_t value);
KT_Money KT_Snap_To_Value_Step(int64_t value);
// Clamps a 64-bit amount into KT_Money.
KT_Money KT_Clamp_Money(int64_t amount);

// What the base value is computed from.
struct KT_Value_Inputs {
    int32_t rating = 0;
    int32_t potential = 0;
    int32_t age = 0;
    int32_t decline_age = 0;
    uint8_t position = 0;
    int32_t league_level = 0;  // of the player's club
    int32_t appearances = 0;   // in all competitions
    int32_t average_rating_tenths = 0;  // 0..120
};
// Value before any buyer's mark-up: floored at 1,000 and snapped to the value step.
KT_Money KT_Calc_Base_Value(const KT_Value_Inputs& in);
// The grade g = (3 R + 2 h) / 5 the value table is read at.
int32_t KT_Value_Grade(int32_t rating, int32_t potential, int32_t age, int32_t decline_age);

// A buyer's view of a base value.
struct KT_Markup_Inputs {
    KT_Money base = 0;
    int32_t squad_role = 3;
    uint32_t transfer_status = 0;
    uint32_t markup_seed = 0;  // core ID + context + player ID
    KT_GameTime contract_end = 0;
    KT_GameTime now = 0;
    bool on_free_list = false;
};
KT_Money KT_Calc_Modified_Value(const KT_Markup_Inputs& in);
// The fixed 0-25 % mark-up of one (context, player) pair, as a whole percentage.
int32_t KT_Markup_Percent(uint32_t seed);
// An asking price between base V and modified M from one game-stream draw n.
KT_Money KT_Asking_Price(KT_Money base, KT_Money modified, int32_t draw);

// Weekly wage a player is worth.
KT_Money KT_Calc_Salary(int32_t rating, int32_t potential, int32_t age, int32_t decline_age, uint8_t position);
// Half the wages left on a contract; `month` is the current month, 1..12.
KT_Money KT_Calc_Release_Cost(KT_GameTime contract_end, KT_GameTime now, int32_t month, KT_Money weekly_wage);

struct KT_Interest_Inputs {
    int32_t rating = 0;
    bool at_user_club = false;
    uint32_t transfer_status = 0;
    bool transfer_listed = false;
    bool on_free_list = false;
    bool contract_listed = false;
    int32_t age = 0;
    int32_t peak_age = 0;
    int32_t decline_age = 0;
};
float KT_Calc_Transfer_Interest(const KT_Interest_Inputs& in);

// Scouting: T from the count of non-bot players; the level 0..5 of a progress; one spend of a budget.
inline float KT_Scout_Reference(int32_t real_players) {
    return static_cast<float>(real_players > 0 ? real_players : 0) / KT_PLAYERS_PER_SCOUT_REFERENCE;
}
int32_t KT_Scout_Knowledge_Level(float progress, float reference);
// Moves progress towards the next level out of the budget; returns 1 when the player is then fully known.
int32_t KT_Spend_Scout_Budget(float* progress, float* budget, float reference);
