/** @file KT_Match_Rating.h A player's match rating out of his side's goals and his match counters, for saved results and the live match. */
#pragma once

#include <cstdint>

#include "cID.h"

// What a rating is worked out from; the live match engine fills it from its running counters.
struct cKT_Rating_Input {
    cID player;
    int32_t side = 0;  // 0 team A, 1 team B
    int32_t goals_a = 0;
    int32_t goals_b = 0;
    int32_t counter_g = 0;
    int32_t completion = 0;  // percent
    int32_t counter_j = 0;
    int32_t goals = 0;  // his own
    int32_t counter_h = 0;
    int32_t counter_c = 0;
    int32_t counter_d = 0;  // counter F minus counter H
};

constexpr float KT_RATING_MIN = 4.0f;
constexpr float KT_RATING_MAX = 10.0f;

// 4-10 by the position code of an active player; 0 for any other id or a position that is not rated.
float Calc_Player_Match_Rating(const cKT_Rating_Input& input);
// The formula of a position code (1-18 but 10) clamped to 4-10; 0 for a position that is not rated.
float Calc_Position_Match_Rating(int32_t position, const cKT_Rating_Input& input);
// The rating as a whole mark: rounded half up, 10 at most, 4 for 3 or less.
int32_t Round_Match_Rating(float rating);
