/** @file cKT_Player_Age.cpp A player's age curve: peak and decline ages, potential, ability factor, retirement. */
#include "cKT_Player.h"

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "KT_Core_Helpers.h"

namespace {

constexpr uint32_t PLAYER_AGE_YOUNGEST = 16;
// Caps the drawn decline age only; a recorded age of 31 or more still pushes it higher.
constexpr uint32_t OLDEST_DECLINE = 31;
constexpr uint32_t LAST_YEAR = 42;  // the decline runs towards this age
constexpr KT_GameTime EIGHTEEN_YEARS = 18 * KT_MINUTES_PER_YEAR;
// Players whose retirement year lies before the first season retire at its end.
constexpr int32_t FIRST_SEASON_END_YEAR = 2012;

// A season is taken to end on 20 June.
KT_GameTime Season_End_Of(int32_t year) {
    const BPC_PackedTime date = Make_Packed_Time(20, 6, static_cast<uint32_t>(year));
    return Recompose_Time(&date);
}

// The retirement check asks this of every older player every day: the years that occur are worked out once.
constexpr int32_t SEASON_END_FIRST_YEAR = 1900;
// Covers 1900 to 2155; years outside are worked out on each call.
constexpr int32_t SEASON_END_YEARS = 256;
// `lasting` (when given) is cleared when the answer may not be kept.
KT_GameTime Season_End(int32_t year, bool* lasting) {
    static KT_GameTime ends[SEASON_END_YEARS] = {};
    static bool known[SEASON_END_YEARS] = {};
    const int32_t slot = year - SEASON_END_FIRST_YEAR;
    if (slot < 0 || slot >= SEASON_END_YEARS) {
        // The flag is only ever cleared, never set, so the caller must start it at true; one flag
        // can then gather the outcome of several calls.
        if (lasting != nullptr) *lasting = false;
        return Season_End_Of(year);
    }
    // The kept answers are shared by all players, since they depend on the year alone.
    if (known[slot]) return ends[slot];
    // Only a tabled year's answer is kept: without the calendar, or past its end, the answer (and its warning)
    // belongs to this call alone, and a calendar made later has the year.
    const KT_GameTime end = Season_End_Of(year);
    if (Get_Year_Table() == nullptr || end == 0 || end == BPC_TIME_OUT_OF_RANGE) {
        if (lasting != nullptr) *lasting = false;
        return end;
    }
    ends[slot] = end;
    known[slot] = true;
    return end;
}

int32_t Birth_Year(KT_GameTime dob) {
    BPC_PackedTime packed = 0;
    Decompose_Time(dob, &packed);
    return static_cast<int32_t>(Packed_Year(packed));
}

}  // namespace

// The points lost to age: 20 at 16 falling to 0 from 21 to 31, then rising to 20 again at 36. From
// 37 it is 3 x age - 93, so 18 at 37 and 27 at 40. The cap on age keeps the product within
// int32_t.
int32_t Age_Ability_Points(uint32_t age) {
    switch (age) {
        case 16: case 36: return 20;
        case 17: case 35: return 16;
        case 18: case 34: return 12;
        case 19: case 33: return 8;
        case 20: case 32: return 4;
        default: break;
    }
    if (age >= 37) return static_cast<int32_t>(3 * (age > 100000 ? 100000 : age)) - 93;
    return 0;
}

// A date of 0 means unknown and makes him exactly 18 now.
void cKT_Player::Set_DOB(KT_GameTime date) { dob = date != 0 ? date : KT_Now() - EIGHTEEN_YEARS; }

// Counts years of a fixed length, not calendar birthdays.
uint32_t cKT_Player::Get_Age() const { return (KT_Now() - dob) / KT_MINUTES_PER_YEAR; }

// Drawn from a local copy of the personal seed, so the same player gets the same peak on every
// call. A draw of 0 gives 24 for an outfield player and 27 for a goalkeeper; a draw of -1 gives
// 20.9, cut to 20 and raised to 21.
uint32_t cKT_Player::Get_Peak_Age() const {
    int32_t seed = Get_Personal_Seed() + 100;
    const double s = Random_Signed_Unit(&seed);
    const bool keeper = Is_Goalkeeper();
    const int32_t age = Trunc_To_I32(s * 3.0 * 1.2 + (keeper ? 27.5 : 24.5));
    const int32_t low = keeper ? 24 : 21;
    const int32_t high = keeper ? 31 : 28;
    return static_cast<uint32_t>(age < low ? low : (age > high ? high : age));
}

uint32_t cKT_Player::Get_Decline_Age() const {
    int32_t seed = Get_Personal_Seed() + 10;
    const uint32_t x = static_cast<uint32_t>(Random_Next_Seed(&seed));
    // One to eleven years after the peak. The seed is made unsigned so that the remainder cannot
    // be negative.
    uint32_t d = Get_Peak_Age() + 1 + x % 11;
    if (d > OLDEST_DECLINE) d = OLDEST_DECLINE;
    const uint32_t recorded = static_cast<uint32_t>(Get_Recorded_Age());
    // Keeps the decline ahead of the age last recorded. Peak 25 with a remainder of 7 gives 33,
    // capped to 31; a recorded age of 31 then makes it 32.
    if (d <= recorded) d = recorded + 1;
    return d;
}

float cKT_Player::Get_Development_Rate() const {
    const float peak = static_cast<float>(Get_Peak_Age());
    const float potential = static_cast<float>(Get_Potential());
    // Works out to potential / peak: for 80 and 25, (80 - 51.2) / 9 = 3.2 points a year. The peak
    // is at least 21, so the divisor is never below 5.
    return (potential - potential * 16.0f / peak) / (peak - 16.0f);
}

float cKT_Player::Get_Decline_Rate() const {
    uint32_t decline = Get_Decline_Age();
    // Leaves at least one year up to LAST_YEAR, so the last division cannot be by zero.
    if (decline > LAST_YEAR - 1) decline = LAST_YEAR - 1;
    const uint32_t recorded = static_cast<uint32_t>(Get_Recorded_Age());
    const float potential = static_cast<float>(Get_Potential());
    const float base = static_cast<float>(Get_Base_Ability());
    // Get_Decline_Age is above the recorded age, so only the cap to 41 can lead here: a recorded
    // 41 takes the whole difference, a recorded 45 spreads it over 4 years.
    if (recorded != 0 && recorded >= decline) {
        if (recorded == decline) return potential - base;
        return (potential - base) / static_cast<float>(recorded - decline);
    }
    const float peak = static_cast<float>(Get_Peak_Age());
    return (potential - potential * 16.0f / peak) / static_cast<float>(LAST_YEAR - decline);
}

int32_t cKT_Player::Calc_Potential() {
    const uint32_t a = Get_Age();
    // Must come before Get_Decline_Age, which stays above the recorded age. A player just recorded
    // is therefore not in decline below, except past 63, where the span is negative and his base
    // stands.
    if (!Is_Bot()) attributes.Set_Field(cKT_Player_Attributes::RECORDED_AGE, static_cast<int32_t>(a > 63 ? 63 : a));
    const int64_t peak = Get_Peak_Age();
    const int64_t decline = Get_Decline_Age();
    const int64_t base = Get_Base_Ability();
    const int64_t age = a;
    int64_t potential = base;
    if (age < peak) {
        // Adds a share of the room left, larger the further he is from his peak. Base 60, age 18,
        // peak 25: (100 - 12 - 60) x 7 / 9 = 21, so 81.
        potential = base + (100 - Age_Ability_Points(a) - base) * (peak - age) / (peak - PLAYER_AGE_YOUNGEST);
    } else if (age >= decline) {
        // The decline age of a bot (no recorded age) is at most 31, so the divisor stays positive.
        const int64_t span = static_cast<int64_t>(LAST_YEAR) - decline;
        if (span > 0) potential = base + (100 - base - Age_Ability_Points(a)) * (age - decline + 1) / span;
    }
    // The upper limit is applied last, so a base of 100 or more still gives 99. The result is
    // returned, not stored here.
    if (potential < base) potential = base;
    if (potential >= 100) potential = 99;
    return static_cast<int32_t>(potential);
}

// Works out which share of his potential the player shows now, as a byte where 255 is all of it.
// Between peak and decline the full 255 stands.
void cKT_Player::Calc_Ability_Factor() {
    const uint32_t a = Get_Age();
    const uint32_t peak = Get_Peak_Age();
    const uint32_t decline = Get_Decline_Age();
    const uint32_t recorded = static_cast<uint32_t>(Get_Recorded_Age());
    const double base = Get_Base_Ability();
    // A potential of 0 (never set) would divide by zero: count it as 1.
    const double potential = Get_Potential() > 0 ? Get_Potential() : 1;
    double factor = 255.0;
    if (a < peak) {
        if (recorded != 0 && recorded < peak) {
            // Grows in a straight line from base at the recorded age to potential at the peak.
            // Base 60, potential 80, recorded 18, peak 25, now 21: 20 x 3 / 7 = 8.57, giving a
            // factor of 218.6. The age is made a double before the subtraction, as unsigned values
            // would wrap if it were below the recorded one.
            const double grown = (potential - base) * (static_cast<double>(a) - recorded) / (peak - recorded);
            factor = 255.0 * (base + grown) / potential;
        } else {
            // Without a usable recorded age he is counted back from the peak. Potential 80, peak
            // 25, age 21: 3.2 x 4 = 12.8, cut to 12, giving 216.75.
            const double d = Trunc_To_I32(static_cast<double>(Get_Development_Rate()) * (peak - a));
            factor = 255.0 * (1.0 - d / potential);
        }
    } else if (a >= decline) {
        const double rate = Get_Decline_Rate();
        if (recorded != 0 && recorded >= decline) {
            factor = 255.0 * (potential - (recorded - decline) * rate) / potential;
        } else {
            // The first year of decline already counts as one. At a rate of 2.618 and two years
            // past the decline age, 7.85 is cut to 7.
            const double d = Trunc_To_I32(rate * (static_cast<double>(a) - decline + 1));
            double q = d / potential;
            if (q > 1.0) q = 1.0;
            factor = 255.0 * (1.0 - q);
        }
    }
    // Held to the byte rather than wrapped: a base above the potential must not read as a tiny factor.
    int32_t stored = Trunc_To_I32(factor);
    stored = stored < 0 ? 0 : (stored > 255 ? 255 : stored);
    float fraction = static_cast<float>(stored) / 255.0f;
    // The floor of a tenth means the stored factor is never below 25.
    fraction = fraction < 0.1f ? 0.1f : (fraction > 1.0f ? 1.0f : fraction);
    Set_Ability_Factor(Trunc_To_I32(255.0 * static_cast<double>(fraction)));
}

void cKT_Player::Rescale_Attributes() {
    const int32_t base = Get_Base_Ability();
    const int32_t potential = Get_Potential();
    // Without a base ability there is nothing to scale from.
    if (base == potential || base == 0) return;
    const float x = static_cast<float>(potential) / static_cast<float>(base);
    // Lifts each skill by potential over base: 60 to 75 is 1.25, so a skill of 72 becomes 90. The
    // scaled values replace the old ones, so a second run with the same ratio would scale them
    // again.
    for (int32_t field = cKT_Player_Attributes::FIRST_SKILL; field <= cKT_Player_Attributes::LAST_SKILL; ++field)
        attributes.Set_Field(field, Trunc_To_I32(static_cast<double>(x) * attributes.Get_Field(field)));
    // Starts at FITNESS, not FIRST_SKILL, and holds values to 1..99; the potential lies in this
    // range but must keep its value.
    for (int32_t field = cKT_Player_Attributes::FITNESS; field <= cKT_Player_Attributes::LAST_SKILL; ++field) {
        if (field == cKT_Player_Attributes::POTENTIAL) continue;
        const int32_t value = attributes.Get_Field(field);
        if (value == 0) attributes.Set_Field(field, 1);
        if (value >= 100) attributes.Set_Field(field, 99);
    }
}

int32_t cKT_Player::Get_Retirement_Age() const { return Retirement_Age_Born(Birth_Year(dob)); }

int32_t cKT_Player::Retirement_Age_Born(int32_t born, bool* lasting) const {
    // Drawn from the personal seed, so his retirement age does not change from call to call.
    const int32_t r = ((Get_Personal_Seed() + 123) * 16807) % 100;
    int32_t age = 0;
    if (Is_Goalkeeper()) {
        age = r < 33 ? 36 : (r < 66 ? 37 : 38);
    } else {
        age = r < 5 ? 34 : (r < 20 ? 35 : (r < 50 ? 36 : (r < 75 ? 37 : 38)));
    }
    // A player due before the first season's end gets the whole years from his birth year's season
    // end to that one instead. If the dates are not in order, the age is 0 rather than a wrapped
    // difference.
    if (born + age < FIRST_SEASON_END_YEAR) {
        const KT_GameTime from = Season_End(born, lasting);
        const KT_GameTime to = Season_End(FIRST_SEASON_END_YEAR, lasting);
        age = to > from ? static_cast<int32_t>((to - from) / KT_MINUTES_PER_YEAR) : 0;
    }
    return age;
}

KT_GameTime cKT_Player::Get_Retirement_Date(bool* lasting) const {
    const int32_t born = Birth_Year(dob);
    const int32_t year = born + Retirement_Age_Born(born, lasting);
    // The floor is needed here too: the replaced age is rounded down to whole years and may still
    // point to the year before. The flag passes through both steps, and either can clear it.
    return Season_End(year < FIRST_SEASON_END_YEAR ? FIRST_SEASON_END_YEAR : year, lasting);
}

int32_t cKT_Player::Get_Days_To_Retire() const {
    const KT_GameTime target = Get_Retirement_Date(nullptr);
    const KT_GameTime now = KT_Now();
    // Ruling this out first keeps the subtraction below from wrapping. Part days are dropped, so 0
    // is also the answer during the last 24 hours.
    if (target <= now) return 0;
    const KT_GameTime days = (target - now) / KT_MINUTES_PER_DAY;
    return days > INT32_MAX ? INT32_MAX : static_cast<int32_t>(days);
}
