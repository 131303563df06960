/** @file KT_PlayerValues.cpp The market-value, wage and scouting tables and the arithmetic that prices a player. */
#include "KT_PlayerValues.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "BPC_Random.h"
#include "KT_Positions.h"

namespace {

// Prices players and tracks scouting with tables and plain arithmetic, keeping no state between
// calls. A base value is the grade to the fourth power times several factors; the modified value
// adds a buyer's mark-up and the contract's remaining time; the asking price lies between the two.
// Float results pass through Trunc64 and are then rounded to a step and clamped into KT_Money.
constexpr float VALUE_TABLE_FROM_65[] = {0.016f, 0.02f,  0.025f,  0.03f, 0.035f,  0.036f, 0.037f, 0.038f, 0.039f,
                                         0.04f,  0.0425f, 0.045f, 0.0475f, 0.05f, 0.055f, 0.06f,  0.075f, 0.09f,
                                         0.12f,  0.16f,  0.2f,    0.25f,  0.3f,   0.325f, 0.35f,  0.375f, 0.4f,
                                         0.425f, 0.45f,  0.475f,  0.5f,   0.52f,  0.54f,  0.56f,  0.58f};
static_assert(sizeof(VALUE_TABLE_FROM_65) / sizeof(float) == 35, "grades 65..99");

constexpr float AGE_TABLE[] = {1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.1f, 0.05f, 0.05f, 0.05f};  // ages 28..37

struct Form_Row {
    float bound;
    float factor;
};
constexpr Form_Row FORM_TABLE[] = {{5.0f, 0.35f},  {5.25f, 0.40f}, {5.5f, 0.45f},  {5.75f, 0.50f}, {6.0f, 0.55f},
                                   {6.25f, 0.60f}, {6.5f, 0.70f},  {6.75f, 0.80f}, {7.0f, 0.90f},  {7.25f, 1.0f},
                                   {7.5f, 1.1f},   {7.75f, 1.2f},  {8.0f, 1.3f},   {8.25f, 1.4f},  {8.5f, 1.45f},
                                   {8.75f, 1.5f},  {9.0f, 1.55f},  {9.25f, 1.6f},  {9.5f, 1.65f},  {9.75f, 1.7f}};
constexpr float FORM_TOP = 1.75f;

struct Step_Row {
    int64_t threshold;
    int64_t step;
};
// Thresholds must descend, and the comparison is strict: exactly 20,000,000 still uses the 250,000
// step.
constexpr Step_Row VALUE_STEPS[] = {{20000000, 500000}, {10000000, 250000}, {1000000, 100000}, {500000, 25000},
                                    {100000, 10000},    {20000, 5000},      {10000, 1000},     {0, 500}};

// Wage table as runs of grades sharing a wage: the last grade of each run and its wage.
struct Wage_Run {
    int32_t last_grade;
    KT_Money wage;
};
// Runs must ascend by last grade and end at 99. Grades 10 to 25 all earn 150.
constexpr Wage_Run WAGE_RUNS[] = {
    {9, 100},     {25, 150},    {35, 200},    {39, 250},    {50, 500},    {52, 600},    {54, 700},    {56, 800},
    {58, 850},    {60, 900},    {62, 1000},   {63, 1250},   {64, 1500},   {65, 1750},   {66, 2000},   {67, 2250},
    {68, 2500},   {69, 3000},   {70, 3500},   {71, 4000},   {72, 4750},   {73, 5500},   {74, 6500},   {75, 7000},
    {76, 8000},   {77, 10000},  {78, 15000},  {79, 17500},  {80, 20000},  {81, 22000},  {82, 25000},  {83, 30000},
    {84, 35000},  {85, 45000},  {86, 50000},  {87, 55000},  {88, 60000},  {89, 65000},  {90, 70000},  {91, 75000},
    {92, 80000},  {93, 90000},  {94, 95000},  {95, 100000}, {96, 115000}, {97, 120000}, {98, 125000}, {99, 130000}};

int32_t Clamp_Grade(int32_t grade) { return std::clamp(grade, 0, KT_GRADE_COUNT - 1); }

// The negated comparison also catches NaN, which becomes 0. The range tests must precede the cast,
// because converting a float that doesn't fit is undefined in C++.
int64_t Trunc64(float value) {
    // Values beyond the 64-bit range only come from damaged inputs; they clamp rather than overflow.
    if (!(value > -9.0e18f)) return value != value ? 0 : std::numeric_limits<int64_t>::min();
    if (value >= 9.0e18f) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}

}  // namespace

float KT_Value_Grade_Factor(int32_t grade) {
    const int32_t g = Clamp_Grade(grade);
    // The table starts at grade 65, so grade 74 reads entry 9, which is 0.04.
    return g < 65 ? 0.015f : VALUE_TABLE_FROM_65[g - 65];
}

// Ages up to 28 share the first entry and ages from 37 the last; age 30 reads 0.8.
float KT_Age_Value_Factor(int32_t age) { return AGE_TABLE[std::clamp(age, 28, 37) - 28]; }

float KT_Form_Factor(float average, int32_t appearances) {
    if (appearances < 10) return 1.0f;
    for (const Form_Row& row : FORM_TABLE)
        if (average <= row.bound) return row.factor;
    return FORM_TOP;
}

float KT_Position_Value_Factor(uint8_t position) {
    switch (Get_Position_Group(position)) {
    case KT_POSITION_GROUP_DEFENCE: return 0.9f;
    case KT_POSITION_GROUP_ATTACK: return 1.1f;
    case KT_POSITION_GROUP_GOALKEEPER: return 0.8f;
    default: return 1.0f;
    }
}

float KT_League_Factor(int32_t league_level) {
    switch (league_level) {
    case 2: return 0.8f;
    case 3: return 0.6f;
    case 4: return 0.4f;
    case 5: return 0.2f;
    default: return 1.0f;
    }
}

KT_Money KT_Wage_Table(int32_t grade) {
    const int32_t g = Clamp_Grade(grade);
    for (const Wage_Run& run : WAGE_RUNS)
        if (g <= run.last_grade) return run.wage;
    return WAGE_RUNS[std::size(WAGE_RUNS) - 1].wage;
}

KT_Money KT_Clamp_Money(int64_t amount) {
    return static_cast<KT_Money>(std::clamp<int64_t>(amount, std::numeric_limits<KT_Money>::min(),
                                                     std::numeric_limits<KT_Money>::max()));
}

KT_Money KT_Value_Step(int64_t value) {
    for (const Step_Row& row : VALUE_STEPS)
        if (row.threshold < value) return static_cast<KT_Money>(row.step);
    // Reached for zero or negative values, which are above no threshold.
    return static_cast<KT_Money>(VALUE_STEPS[std::size(VALUE_STEPS) - 1].step);
}

KT_Money KT_Snap_To_Value_Step(int64_t value) {
    if (value <= 0) value = 500;
    const int64_t step = KT_Value_Step(value);
    // Rounds to the nearest step, with halves going up: 12,380,000 has step 250,000 and becomes
    // 12,500,000.
    return KT_Clamp_Money((value + step / 2) / step * step);
}

int32_t KT_Value_Grade(int32_t rating, int32_t potential, int32_t age, int32_t decline_age) {
    // Potential counts until the decline age, then rating replaces it. Rating 70 and potential 80
    // give (210 + 160) / 5 = 74 before that age and 70 from it on.
    const int32_t h = age >= decline_age ? rating : potential;
    return Clamp_Grade((3 * rating + 2 * h) / 5);
}

KT_Money KT_Calc_Base_Value(const KT_Value_Inputs& in) {
    const uint32_t g = static_cast<uint32_t>(KT_Value_Grade(in.rating, in.potential, in.age, in.decline_age));
    // The fourth power fits 32 bits because the grade is at most 99 (96,059,601). Grade 74 gives
    // 29,986,576 x 0.04, about 1.2 million before the other factors.
    float v = static_cast<float>(g * g * g * g) * KT_Value_Grade_Factor(static_cast<int32_t>(g));
    v *= KT_Position_Value_Factor(in.position);
    // Goalkeepers are priced as if two years younger: at 31 a keeper reads the factor for 29 (1.0)
    // instead of 0.6. The grade above still uses the real age.
    const int32_t age = Get_Position_Group(in.position) == KT_POSITION_GROUP_GOALKEEPER ? in.age - 2 : in.age;
    v *= KT_Age_Value_Factor(age);
    v *= KT_Form_Factor(static_cast<float>(in.average_rating_tenths) / 10.0f, in.appearances);
    v *= KT_League_Factor(in.league_level);
    return std::max(KT_Snap_To_Value_Step(Trunc64(v)), KT_VALUE_FLOOR);
}

int32_t KT_Markup_Percent(uint32_t seed) {
    // The generator advances a local copy, so the same seed gives the same percentage each time.
    int32_t s = static_cast<int32_t>(seed);
    return Random_Next_Seed(&s) % 26;
}

KT_Money KT_Calc_Modified_Value(const KT_Markup_Inputs& in) {
    if (in.base <= 0) return 0;
    float v = static_cast<float>(in.base);
    // Either flag switches off both the squad-role factor and the percentage.
    if ((in.transfer_status & (KT_TRANSFER_NO_MARKUP_A | KT_TRANSFER_NO_MARKUP_B)) == 0) {
        if (in.squad_role == 0)
            v *= 1.2f;
        else if (in.squad_role == 1)
            v *= 1.05f;
        v *= 1.0f + static_cast<float>(KT_Markup_Percent(in.markup_seed)) / 100.0f;
    }
    const KT_GameTime left = in.contract_end > in.now ? in.contract_end - in.now : 0;
    const uint32_t months = left / KT_MINUTES_PER_MONTH;
    // Whole months count: 6 leave the value unchanged, 3 give 0.75, and 0 or an expired contract
    // gives 0.5.
    if (months < 7) v *= static_cast<float>(months) / 6.0f * 0.5f + 0.5f;
    // The snap below turns this 0 into 500.
    if (in.on_free_list) v = 0.0f;
    return KT_Snap_To_Value_Step(Trunc64(v));
}

KT_Money KT_Asking_Price(KT_Money base, KT_Money modified, int32_t draw) {
    // A modified value below the base is returned as it is, which also keeps the unsigned
    // subtraction below from wrapping.
    if (modified < base) return modified;
    // The unsigned remainder stays within 0-10 even for a negative draw. Base 1,000,000, modified
    // 1,200,000 and draw 25 give share 3 and tenth 20,000, so 1,060,000, which snaps to 1,100,000.
    const uint32_t share = static_cast<uint32_t>(draw) % 11u;
    const uint32_t tenth = (static_cast<uint32_t>(modified) - static_cast<uint32_t>(base)) / 10u;
    return KT_Snap_To_Value_Step(static_cast<int64_t>(base) + static_cast<int64_t>(share) * tenth);
}

KT_Money KT_Calc_Salary(int32_t rating, int32_t potential, int32_t age, int32_t decline_age, uint8_t position) {
    const int32_t b = age < decline_age ? potential : rating;
    // Rating weighs four fifths. Rating 70 with potential 80 before the decline age reads grade
    // 72, a wage of 4,750.
    const float base = static_cast<float>(KT_Wage_Table((b + 4 * rating) / 5));
    const float age_factor = age <= 20 ? 0.8f : (age <= 23 ? 0.9f : 1.0f);
    const float w = age_factor * base * KT_Wage_Position_Mod(position);
    if (w < 150.0f) return 100;
    const float step = w <= 1000.0f ? 250.0f : (w <= 10000.0f ? 500.0f : (w <= 20000.0f ? 1000.0f : 5000.0f));
    const float q = w / step;
    const int64_t whole = Trunc64(q);
    // Exactly half a step rounds down here, unlike KT_Snap_To_Value_Step. A wage of 3,800 with
    // step 500 is 7.6 steps, so 8 steps and 4,000.
    const int64_t units = whole + (q - static_cast<float>(whole) > 0.5f ? 1 : 0);
    return KT_Clamp_Money(units * static_cast<int64_t>(step));
}

KT_Money KT_Calc_Release_Cost(KT_GameTime contract_end, KT_GameTime now, int32_t month, KT_Money weekly_wage) {
    // A contract already past its end has nothing left to pay (no wrap to a huge remainder).
    const KT_GameTime left = contract_end > now ? contract_end - now : 0;
    int64_t years = left / KT_MINUTES_PER_YEAR;
    // From June on, a further year is charged. With a year and a half left, the cost is 26 weekly
    // wages in March and 52 in June.
    if (month >= 6) ++years;
    const int64_t cost = years != 0 ? years * weekly_wage * 52
                                    : static_cast<int64_t>(left / KT_MINUTES_PER_MONTH) * weekly_wage * 4;
    return KT_Clamp_Money(cost / 2);
}

float KT_Calc_Transfer_Interest(const KT_Interest_Inputs& in) {
    float f = static_cast<float>(in.rating) / 100.0f;
    if (!in.at_user_club) f *= 0.9f;
    if ((in.transfer_status & KT_TRANSFER_INTEREST_512) == 0) f *= 0.9f;
    if (!in.transfer_listed) f *= 0.9f;
    if (!in.on_free_list) f *= 0.6f;
    if (!in.contract_listed) f *= 0.95f;
    // The comparison is strict, so a player exactly at his decline age doesn't get the 0.8 yet,
    // whereas KT_Value_Grade already treats him as declining.
    if (in.age > in.decline_age)
        f *= 0.8f;
    else if (in.age >= in.peak_age)
        f *= 0.9f;
    if ((in.transfer_status & KT_TRANSFER_INTEREST_256) == 0) f *= 0.8f;
    return f;
}

int32_t KT_Scout_Knowledge_Level(float progress, float reference) {
    // Without real players there is nothing to divide by: nobody is known.
    if (!(reference > 0.0f)) return 0;
    // The small addition keeps float error from dropping a progress that sits on a level boundary
    // to the level below.
    const float level = 5.0f * progress / reference + 0.0005f;
    if (!(level > 0.0f)) return 0;
    return level >= 5.0f ? 5 : static_cast<int32_t>(level);
}

int32_t KT_Spend_Scout_Budget(float* progress, float* budget, float reference) {
    if (progress == nullptr || budget == nullptr || !(*budget > 0.0f)) return 0;
    // A damaged progress from a save starts again from nothing.
    if (!(*progress >= 0.0f)) *progress = 0.0f;
    // A full progress costs no budget. A zero or negative reference also ends here, so `step` is
    // positive in the division below.
    if (*progress >= reference) return 1;
    const float step = reference / 5.0f;
    const float o = *progress / step + 0.0005f;
    const float k = static_cast<float>(static_cast<int32_t>(o));
    // `rest` is what is missing to the next level: reference 10 and progress 3 give step 2, k = 1
    // and a rest of about 1.
    const float rest = step - step * (o - k);
    // A tiny remainder is granted free of budget, so progress can't stall just short of a level.
    if (rest <= 0.01f) {
        *progress = std::min(step * (k + 1.0f), reference);
    } else if (rest <= *budget) {
        *progress += rest;
        *budget -= rest;
    } else {
        *progress += *budget;
        *budget = 0.0f;
    }
    // Setting progress to exactly the reference makes the early test above succeed on the next
    // call.
    if (KT_Scout_Knowledge_Level(*progress, reference) == 5) {
        *progress = reference;
        return 1;
    }
    // One call gains at most one level; unspent budget stays in `*budget` for a further call.
    return 0;
}
