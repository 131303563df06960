/** @file cKT_Player_Injury.cpp A player's injuries: taking one in, the injury day, healing, absences, training knocks. */
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_Skill_System.h"

namespace {

// Takes a player into and out of injury; absences use the same record as injuries. Set_Injury is
// the way in for both absences and training knocks, and Heal_Injury clears the record. The daily
// step counts the remaining time down and ends either in healing or, when the clearance roll
// fails, in Regenerate.
constexpr int32_t MSG_LONG_INJURY_OVER = 199;
constexpr int32_t MSG_TRAINING_INJURY = 1744;
constexpr float TRAINING_INJURY_DRAW = 0.9995f;
constexpr int32_t INJURED_PLAYERS_LIMIT = 2;

}  // namespace

void cKT_Player::Set_Injury(const cKT_Injury& injury) {
    Note_Injury_Change();
    // A draw of 0.5 gives 60 + 17 = 77; kind 0 leaves the field alone.
    if (injury.kind != 0) Set_Skill_Field_1(60 + static_cast<int32_t>(35.0f * Random_Float(&KT_Attribute_Seed)));
    attributes.injury = injury;
}

void cKT_Player::Heal_Injury(int32_t fitness) {
    Note_Injury_Change();
    cKT_Injury& injury = attributes.injury;
    // The injury is read here and on the next line, so both must come before the kind and the
    // times are zeroed. A fitness of -1 asks the injury itself for the figure.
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
    // An injured player returns before the draw, so he uses up no random number.
    if (Is_Injured() || Random_Next() % ABSENCE_ODDS != ABSENCE_DRAWN) return;
    Take_Absence();
}

void cKT_Player::Take_Absence() {
    cID club_id;
    cKT_Club_Player_Facts facts;
    // The club must have 17 or more available; at 16 nobody goes absent.
    if (!Get_Club_Facts_Counted(&club_id, &facts) || facts.available_players <= 16) return;
    cKT_Injury absence;
    absence.Create(cKT_Injury::FIRST_ABSENCE_KIND + Random_Next() % 4);
    Set_Injury(absence);
}

void cKT_Player::Process_Injury_Day() {
    cID club_id;
    cKT_Club_Player_Facts facts;
    const bool has_club = Get_Club_Facts(&club_id, &facts);
    // With a physio at a user's club this step leaves the injury untouched, countdown included.
    if (has_club && facts.user_club && KT_Club_Queries().Get_Club_Physio(club_id) != nullptr) return;

    cKT_Injury& injury = attributes.injury;
    injury.Heal(static_cast<float>(KT_MINUTES_PER_DAY));
    Note_Injury_Change();
    if (injury.kind == 0 || injury.remaining > 0.0f) return;

    const float u = Random_Float(&Game_Random_Seed);
    // Clearance is a percentage: at 90, a draw of 0.95 ends in Regenerate and a draw of 0.5 goes
    // on to healing.
    if (static_cast<float>(cKT_Injury::Get_Kind(injury.kind).clearance) / 100.0f < u) {
        Regenerate();  // he never plays again
        return;
    }
    const KT_GameTime now = KT_Now();
    // A start after now (a damaged record) counts as no time at all.
    const KT_GameTime lasted = now > injury.start ? now - injury.start : 0;
    // Whole weeks are counted, so 83 days (11 weeks) posts nothing and 84 days (12 weeks) does.
    if (lasted > 14 * KT_MINUTES_PER_DAY && lasted / KT_MINUTES_PER_WEEK >= 12)
        KT_Informer_Queries().Post_Message(MSG_LONG_INJURY_OVER, cID(KTCORE_TYPEID_News, 1), id, cID());
    Heal_Injury(injury.Get_Fitness_Percent(this));
}

float cKT_Player::Add_Skill_Experience(int32_t skill, float amount) {
    const float gain = cKT_Person::Add_Skill_Experience(skill, amount);
    if (Is_Bot() || Is_Injured()) return gain;
    const float w = skill != 0 && KT_Skills != nullptr ? KT_Skills->Get_Skill_Weighting(skill, this) : 0.0f;
    const float u1 = Random_Float(&Game_Random_Seed);
    const float u2 = Random_Float(&Game_Random_Seed);
    // A higher skill weighting makes a knock less likely. Both draws are taken before this test,
    // so the seed advances equally either way.
    if (w > u1 || u2 < TRAINING_INJURY_DRAW) return gain;

    cID club_id;
    cKT_Club_Player_Facts facts;
    if (!Get_Club_Facts_Counted(&club_id, &facts) || facts.injured_players >= INJURED_PLAYERS_LIMIT) return gain;

    cKT_Injury injury;
    injury.Reset();
    injury.kind = cKT_Injury::Pick_Random_Injury(Is_Goalkeeper());
    injury.Roll_Duration();
    injury.start = KT_Now();
    injury.Roll_Duration();  // the second roll stands
    Set_Injury(injury);

    if (facts.user_club) {
        // The club itself is the sender when it has no physio.
        cID from = club_id;
        if (cKT_Character* physio = KT_Club_Queries().Get_Club_Physio(club_id)) physio->Get_ID(&from);
        KT_Informer_Queries().Post_Message(MSG_TRAINING_INJURY, from, id, cID());
    }
    return gain;
}
