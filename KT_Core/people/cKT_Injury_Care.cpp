/** @file cKT_Injury_Care.cpp Injuries and the medical staff: treatment, fitness while injured, the user's estimates. */
#include "cKT_Injury.h"

#include "BPC_Random.h"
#include "KT_Core_Helpers.h"
#include "cKT_CV.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"

namespace {

// Brings the physio's skills, the person's Rebound and the medical centre into an injury's
// duration and forecasts. Staff and club facts come from KT_Club_Queries, and Skill_Ratio turns a
// physio's skill entries into 0..1 factors. Apply_Physio_Treatment is the one step that changes
// the injury, and it trains the physio too; the other methods are const and work from the duration
// it leaves. When staff or facts are lacking, the forecasts fall back to the plain duration or
// fitness.
constexpr float INJURY_CARE_FULL_EXPERIENCE = 1000000.0f;

// How much of a skill entry's share a physio has earned, 0..1; `missing` when he has no entry.
float Skill_Ratio(const cKT_Character* physio, int32_t skill, float missing) {
    const cKT_CV_Entry* entry = physio != nullptr ? physio->Find_CV_Entry(skill) : nullptr;
    if (entry == nullptr) return missing;
    // Points are tested before the cap, so an entry with neither counts as 0, while points without
    // a cap count as fully earned.
    if (!(entry->points > 0.0f)) return 0.0f;
    if (!(entry->cap > 0.0f)) return 1.0f;
    const float ratio = entry->points / entry->cap;
    return ratio < 1.0f ? ratio : 1.0f;
}

// Dereferences the physio, so callers test for null first.
bool Has_Entry(const cKT_Character* physio, int32_t skill) { return physio->Find_CV_Entry(skill) != nullptr; }

cKT_Character* Physio_Of(cID club) { return KT_Club_Queries().Get_Club_Physio(club); }

// The medical centre of the current user's club, when he has a club with one.
bool User_Medical_Centre(float* effect) {
    cKT_User_Facts user;
    if (!KT_Club_Queries().Get_Current_User(&user)) return false;
    return KT_Club_Queries().Get_Medical_Centre_Effect(user.club, effect);
}

}  // namespace

int32_t cKT_Injury::Get_Fitness_Percent(const cKT_Character* person) const {
    return Get_Fitness_Percent_For(person != nullptr ? person->Get_Characteristic(REBOUND_CHARACTERISTIC) : 0.0f);
}

int32_t cKT_Injury::Apply_Physio_Treatment(cKT_Person* person) {
    if (person == nullptr) return 0;
    cKT_Character* physio = Physio_Of(person->Get_Club_ID(nullptr));
    if (physio == nullptr) return 0;
    flags |= FLAG_TREATED;

    // Read before the experience is added below, so this treatment's own training cannot change
    // its complication risk. A physio without the entry counts as 1, which makes the factor 0.
    const float complication_factor = 1.0f - Skill_Ratio(physio, PHYSIO_SKILL, 1.0f);
    const int32_t entries = physio->Get_CV() != nullptr ? physio->Get_CV()->Get_Entry_Count() : 0;
    // The gain is shared over the CV's entries: five entries give 2000 points. A missing or empty
    // CV counts as one entry, which avoids dividing by zero and gives 10000.
    physio->Add_Skill_Experience(PHYSIO_SKILL, INJURY_CARE_FULL_EXPERIENCE / static_cast<float>(entries > 0 ? entries : 1) / 100.0f);

    const int32_t r = Random_Next() % 100;
    if (r <= Trunc_To_I32(static_cast<double>(Row().complication) * complication_factor)) {
        flags |= FLAG_COMPLICATION;
        // The extra tenth is added before the Rebound reduction, so Rebound shortens the
        // lengthened time as well.
        duration = static_cast<uint32_t>(Trunc_To_I32(static_cast<double>(duration) * 1.1) & 0x7FFFFFFF);
    }
    const float rebound = person->Get_Characteristic(REBOUND_CHARACTERISTIC);
    // Rebound 1 takes off a quarter. For 20160 minutes and Rebound 0.5 this leaves 17640, and
    // rounding down to whole days below gives 17280, or 12 days.
    const float shortened = static_cast<float>(duration) - static_cast<float>(duration) * 0.25f * rebound;
    const int32_t minutes = Trunc_To_I32(shortened);
    const uint32_t whole = minutes > 0 ? static_cast<uint32_t>(minutes) : 0u;
    duration = whole - whole % KT_MINUTES_PER_DAY;
    // The expectation follows the treated duration, so Get_Time_Saved measures against the
    // diagnosis and not the first roll.
    expected_duration = duration;
    remaining = static_cast<float>(duration);
    return 1;
}

uint32_t cKT_Injury::Get_Recovery_Time(const cKT_Player* player) const {
    if (player == nullptr) return duration;
    const cID club = player->Get_Club_ID(nullptr);
    cKT_Club_Player_Facts facts;
    if (!KT_Club_Queries().Get_Player_Facts(club, &facts) || !facts.user_club || !player->Is_Under_Treatment())
        return duration;
    cKT_User_Facts user;
    if (!KT_Club_Queries().Get_Current_User(&user)) return duration;
    const cKT_Character* physio = Physio_Of(user.club);
    if (physio == nullptr) return duration;
    const float ratio = Skill_Ratio(physio, Row().physio_skill, 1.0f);
    // A ratio of 1 halves the time and 0 leaves it unchanged; 20160 minutes at 0.5 become 13440.
    return static_cast<uint32_t>(static_cast<double>(duration) / (1.0 + ratio));
}

int32_t cKT_Injury::Estimate_Fitness(const cKT_Player* player) const {
    const int32_t e = Get_Fitness_Percent(player);
    if (player == nullptr) return e;
    const cKT_Character* physio = Physio_Of(player->Get_Club_ID(nullptr));
    float m = 0.0f;
    // The null test must come first because Has_Entry dereferences the physio. A single missing
    // entry, or no medical centre, leaves the plain estimate.
    if (physio == nullptr || !Has_Entry(physio, Row().physio_skill) || !Has_Entry(physio, DIAGNOSIS_SKILL) ||
        !Has_Entry(physio, PHYSIO_SKILL) || !User_Medical_Centre(&m))
        return e;
    const float k = Skill_Ratio(physio, Row().physio_skill, 0.0f);
    const float q46 = Skill_Ratio(physio, DIAGNOSIS_SKILL, 0.0f);
    const float q34 = Skill_Ratio(physio, PHYSIO_SKILL, 0.0f);
    // The average of the four factors recovers up to half of the missing fitness: with e = 50 and
    // all four at 0.5, 12.5 is added and the result is cut to 62.
    const double result = e + static_cast<double>(k + q46 + q34 + m) * 0.25 * (100 - e) * 0.5;
    const int32_t percent = Trunc_To_I32(result);
    return percent > 100 ? 100 : percent;
}

KT_GameTime cKT_Injury::Estimate_Return(const cKT_Player* player) const {
    // This fallback keeps its time of day, whereas the staff's estimate is cut to the start of a
    // day.
    const KT_GameTime plain = start + duration;
    if (player == nullptr) return plain;
    const cKT_Character* physio = Physio_Of(player->Get_Club_ID(nullptr));
    float m = 0.0f;
    if (physio == nullptr || !Has_Entry(physio, Row().physio_skill) || !Has_Entry(physio, PHYSIO_SKILL) ||
        !User_Medical_Centre(&m))
        return plain;
    const float k = Skill_Ratio(physio, Row().physio_skill, 0.0f);
    const float q34 = Skill_Ratio(physio, PHYSIO_SKILL, 0.0f);
    // A medical centre's effect from outside the 0..1 range must not make the divisor vanish.
    const double divisor = static_cast<double>(k + q34 + m) / 3.0 + 1.0;
    const double shortened = divisor > 0.0 ? static_cast<double>(duration) / divisor : static_cast<double>(duration);
    // With all three factors at 0.5 the divisor is 1.5, so 20160 minutes become 13440; a start of
    // 1000 gives 14440, cut to 14400 below.
    const KT_GameTime back = static_cast<KT_GameTime>(shortened) + start;
    return back - back % KT_MINUTES_PER_DAY;
}
