/** @file KT_Match_Rating.cpp A player's match rating out of his side's goals and his match counters. */
#include "KT_Match_Rating.h"

#include <algorithm>

#include "BPC_TypeIDs.h"
#include "cKT_Player.h"

namespace {

// One formula: the base sum's weights, the clean-sheet bonus or the weight of each goal against, and the
// weights of counters C and D taken off at the end.
struct Formula {
    // Each weight multiplies the cKT_Rating_Input value of the same name, except that own_goals
    // goes with the player's own goals. The completion weight counts in full at 100 percent.
    float goals_for, completion, counter_j, own_goals, counter_h, counter_g;
    float clean_sheet, goal_against;
    float counter_c, counter_d;
};
constexpr Formula DEFENCE = {0.4f, 0.5f, 0.4f, 0.5f, 0.1f, 0.0f, 0.75f, 0.4f, 0.2f, 0.1f};
constexpr Formula GOALKEEPER = {0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 1.0f, 0.4f, 0.0f, 0.0f};
constexpr Formula ATTACK = {0.2f, 1.0f, 0.1f, 0.5f, 0.2f, 0.0f, 0.25f, 0.2f, 0.1f, 0.2f};
constexpr Formula MIDFIELD = {0.3f, 1.0f, 0.2f, 0.5f, 0.3f, 0.0f, 0.5f, 0.3f, 0.2f, 0.1f};

// The null for an unrated position is what lets the caller answer 0 instead of a clamped rating.
const Formula* Formula_Of(int32_t position) {
    switch (position) {
        case 1: case 2: case 3: case 4: case 7: case 8:
            return &DEFENCE;
        case 5:
            return &GOALKEEPER;
        case 6: case 15:
            return &ATTACK;
        case 9: case 11: case 12: case 13: case 14: case 16: case 17: case 18:
            return &MIDFIELD;
        default:
            return nullptr;  // 0, 10, 19 and above, negative
    }
}

}  // namespace

float Calc_Position_Match_Rating(int32_t position, const cKT_Rating_Input& input) {
    const Formula* f = Formula_Of(position);
    if (f == nullptr) return 0.0f;
    // A side other than 0 is treated as team B.
    const float goals_for = static_cast<float>(input.side == 0 ? input.goals_a : input.goals_b);
    const int32_t against = input.side == 0 ? input.goals_b : input.goals_a;
    // An attacker (position 6) of team A in a 2-1 win, with 80 percent completion, one goal and
    // the counters at 0, gets 6 + 0.4 + 0.8 + 0.5 = 7.7, less 0.2 for the goal against, so 7.5.
    float rating = 6.0f + f->goals_for * goals_for + f->completion * static_cast<float>(input.completion) / 100.0f +
                   f->counter_j * static_cast<float>(input.counter_j) + f->own_goals * static_cast<float>(input.goals) +
                   f->counter_h * static_cast<float>(input.counter_h) + f->counter_g * static_cast<float>(input.counter_g);
    rating += against == 0 ? f->clean_sheet : -f->goal_against * static_cast<float>(against);
    rating -= f->counter_c * static_cast<float>(input.counter_c) + f->counter_d * static_cast<float>(input.counter_d);
    return std::clamp(rating, KT_RATING_MIN, KT_RATING_MAX);
}

float Calc_Player_Match_Rating(const cKT_Rating_Input& input) {
    // The type is checked before the id is resolved as a player.
    if (input.player.GetTypeIndex() != KTCORE_TYPEID_Player) return 0.0f;
    const cKT_Player* player = cKT_Player::Resolve(input.player);
    if (player == nullptr || player->Is_Active() == 0) return 0.0f;
    return Calc_Position_Match_Rating(player->Get_Position(), input);
}

// The cast cuts off the fraction after 0.5 is added, so 7.5 gives 8 and 7.4 gives 7. The 0 of an
// unrated player comes out as 4, so test for it before rounding.
int32_t Round_Match_Rating(float rating) {
    const int32_t mark = static_cast<int32_t>(rating + 0.5f);
    if (mark > 10) return 10;
    if (mark <= 3) return 4;
    return mark;
}
