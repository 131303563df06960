/** @file cKTME_Match_Next_Play.cpp The play of each open-play step: restarts, offside, the set-play chains, fouls and cards, the goalkeeper's pick-up and the holder's choice. */
#include <algorithm>

#include "BPC_Random.h"
#include "KTME_Choice.h"
#include "cKTME_Control.h"
#include "cKTME_Match.h"

namespace {

// A challenge ends in a foul only for draws within this band short of a dispossession, and then outside the
// holder's attacking third one time in this many: at 0.1 and one in six a game saw two fouls, where real leagues
// see about twenty. In the attacking third, where a foul in the box is a penalty, one in fifteen keeps penalties
// near a quarter a game.
constexpr float NEXT_PLAY_FOUL_BAND = 0.5f;
constexpr int32_t NEXT_PLAY_FOUL_CHANCE = 2;
constexpr int32_t NEXT_PLAY_ATTACKING_THIRD_FOUL_CHANCE = 15;
// Of the fouls the offender's foul rating lets through, one in this many gives a first booking (one in five
// booked a tenth of the fouls) ...
constexpr int32_t NEXT_PLAY_FIRST_BOOKING = 2;
constexpr int32_t NEXT_PLAY_SECOND_BOOKING = 15;
// ... and one card in this many is a straight red: one in twenty-five, set for a booking every six games, would
// now send a player off every five.
constexpr int32_t NEXT_PLAY_STRAIGHT_RED = 60;
// A foul, or the card after it, leaves the fouled player injured one time in this many: one in thirty was set for
// two fouls a game; with ten times the fouls a squad of twenty ran short of fit players within a season. One in
// 250 then gave 0.08 injuries a game against the quick results' 0.33, so that an injury hung on whether the
// match was watched; one in 70 gives 0.30.
constexpr int32_t NEXT_PLAY_INJURY_CHANCE = 70;
// The home side's edge in a challenge: its holder keeps the ball this much more often, the away holder this much
// less. Nothing else in the play favours the home side, and equal sides won as often away as at home.
constexpr float NEXT_PLAY_HOME_EDGE = 0.08f;

bool Is_Restart_Play(int32_t p) { return p >= KTME_PLAY_GOAL_KICK_SETUP && p <= KTME_PLAY_CORNER_KICK; }

bool Is_Pass_Or_Set_Kick(int32_t p) {
    return p == KTME_PLAY_DIRECT_FREE_KICK || p == KTME_PLAY_FREE_KICK || p == KTME_PLAY_OWN_HALF_FREE_KICK ||
           p == KTME_PLAY_WIDE_FREE_KICK || (p >= KTME_PLAY_SHORT_PASS && p <= KTME_PLAY_LONG_PASS);
}

// The steps of a set play that lead on to the next one.
bool Is_Set_Play_Step(int32_t p) {
    if (p == KTME_PLAY_KICK_OFF_LINE_UP || p == KTME_PLAY_KICK_OFF_WAIT) return true;
    if (p == KTME_PLAY_THROW_IN_SETUP || p == KTME_PLAY_THROW_IN_PAUSE) return true;
    if (p >= KTME_PLAY_GOAL_KICK_SETUP && p < KTME_PLAY_GOAL_KICK) return true;
    if (p >= KTME_PLAY_CORNER_SETUP && p < KTME_PLAY_CORNER_KICK) return true;
    // Free kicks and the penalty: chains of five from 19 to 43, the fifth being the kick.
    return p >= KTME_PLAY_DIRECT_FREE_KICK_SETUP && p <= KTME_PLAY_PENALTY_KICK &&
           (p - KTME_PLAY_DIRECT_FREE_KICK_SETUP) % 5 != 4;
}

bool Is_Stoppage_Period(int32_t period) { return period == 5 || period == 11 || period == 19 || period == 25; }

int32_t Count_Cards(const cKTME_Team& side) {
    return static_cast<int32_t>(
        std::count_if(std::begin(side.cards), std::end(side.cards), [](uint32_t c) { return cKTME_Team::Entry_Player(c) != 0; }));
}

}  // namespace

void cKTME_Match::Choose_Next_Play(cKTME_Control& control) {
    int32_t& p = control.cache.Live().current_play;
    KTME_BallState& state = ball.Live();
    if (ball.out_of_play != KTME_BALL_IN_PLAY && !Is_Restart_Play(p) && p != KTME_PLAY_GOAL) {
        Restart_Out_Of_Play(control);
        return;
    }
    if (Is_Pass_Or_Set_Kick(p) && (state.side == 0 || state.side == 1)) {
        cKTME_Team& passers = teams[state.side];
        if (cKTME_Player* offside = passers.Find_Offside_Player(control.pitch)) {
            state.holder = state.receiver = state.last_touch = nullptr;
            const ZVec3f at = offside->State().start;
            state.aim = state.start = state.end = at;
            state.flight_time = 1.0f;
            offside->Add_Offside();
            state.flags |= 1u;
            p = KTME_PLAY_OWN_HALF_FREE_KICK_SETUP;
            control.initiative_side = state.side == 0 ? 1 : 0;
            return;
        }
    }
    if (state.holder == nullptr) {
        Choose_Without_Holder(control);
        return;
    }
    if (Is_Set_Play_Step(p)) {
        ++p;
        return;
    }
    switch (p) {
        case KTME_PLAY_FOUL_TACKLE: Choose_After_Foul(control); return;
        case KTME_PLAY_SHOT_SAVED: p = KTME_PLAY_KEEPER_SAVES_BALL; return;
        case KTME_PLAY_KEEPER_SAVES_BALL:
        case KTME_PLAY_KEEPER_HOLDS_BALL: p = KTME_PLAY_LONG_BALL; return;
        case KTME_PLAY_BOOKING:
        case KTME_PLAY_SENDING_OFF:
            if (cKTME_Player* tackled = state.tackled) {
                Random_Next_Seed(&Game_Random_Seed);
                if (Random_Next_Seed(&Game_Random_Seed) % NEXT_PLAY_INJURY_CHANCE == 0 && tackled->side != nullptr &&
                    tackled->side->Count_Injuries() < cKTME_Team::INJURIES)
                    p = KTME_PLAY_INJURY;
            }
            if (p != KTME_PLAY_INJURY) Free_Kick_After_Foul(control);
            return;
        case KTME_PLAY_INJURY: Free_Kick_After_Foul(control); return;
        default: Choose_Open_Play(control); return;
    }
}

void cKTME_Match::Restart_Out_Of_Play(cKTME_Control& control) {
    int32_t& p = control.cache.Live().current_play;
    KTME_BallState& state = ball.Live();
    if (ball.out_of_play == KTME_BALL_OVER_TOUCHLINE) {
        p = KTME_PLAY_THROW_IN_SETUP;
        ball.Set_Spot();
        return;
    }
    if (ball.out_of_play == KTME_BALL_IN_GOAL) {
        p = KTME_PLAY_GOAL;
        return;
    }
    if (Random_Next_Seed(&Game_Random_Seed) % 2 == 0) {
        p = KTME_PLAY_GOAL_KICK_SETUP;
        ball.To_Goal_Area();
        return;
    }
    p = KTME_PLAY_CORNER_SETUP;
    // The corner goes to the side defending the goal line of the half where the ball went.
    const bool far_half = state.end.z >= control.pitch.Length / 2.0f;
    const bool a_up = teams[0].Is_Attacking_Up();
    state.side = far_half == a_up ? 1 : 0;
    ball.To_Corner();
}

void cKTME_Match::Choose_Without_Holder(cKTME_Control& control) {
    int32_t& p = control.cache.Live().current_play;
    KTME_BallState& state = ball.Live();
    if (p != KTME_PLAY_GOAL) {
        cKTME_Player* keeper = &teams[0].players[0];
        if (!ball.In_Own_Box(keeper)) keeper = ball.In_Own_Box(&teams[1].players[0]) ? &teams[1].players[0] : nullptr;
        if (keeper != nullptr && state.end == keeper->State().end) {
            state.receiver = state.last_touch = state.shooter = state.tackled = state.tackler = nullptr;
            ball.Set_Holder(keeper);
            p = KTME_PLAY_KEEPER_HOLDS_BALL;
            return;
        }
    }
    switch (p) {
        case KTME_PLAY_SHOT: p = KTME_PLAY_GOAL; return;
        case KTME_PLAY_SHOT_SAVED: p = KTME_PLAY_LOOSE_BALL; return;
        case KTME_PLAY_SHOT_WIDE:
        case KTME_PLAY_SHOT_OVER:
        case KTME_PLAY_SHOT_OUTCOME_59:
        case KTME_PLAY_SHOT_OUTCOME_60:
            ball.To_Goal_Area();
            p = KTME_PLAY_GOAL_KICK_SETUP;
            return;
        case KTME_PLAY_GOAL: p = KTME_PLAY_KICK_OFF_LINE_UP; return;
        default: p = KTME_PLAY_LOOSE_BALL; return;
    }
}

void cKTME_Match::Choose_After_Foul(cKTME_Control& control) {
    int32_t& p = control.cache.Live().current_play;
    const KTME_BallState& state = ball.Live();
    const int32_t r = Random_Next_Seed(&Game_Random_Seed) % 100;
    cKTME_Player* tackler = state.tackler;
    cKTME_Player* tackled = state.tackled;
    if (tackler != nullptr && tackled != nullptr && tackler->side != nullptr) {
        const int32_t cards = Count_Cards(*tackler->side);
        if ((cards >= cKTME_Team::CARDS ? 100 : r) < tackler->Foul_Rating()) {
            const int32_t yellows = tackler->Get_Yellow_Cards();
            const int32_t booking = yellows == 0 ? NEXT_PLAY_FIRST_BOOKING : NEXT_PLAY_SECOND_BOOKING;
            if (Random_Next_Seed(&Game_Random_Seed) % booking == 0) {
                if (Random_Next_Seed(&Game_Random_Seed) % NEXT_PLAY_STRAIGHT_RED == 0)
                    p = KTME_PLAY_SENDING_OFF;
                else if (yellows != 1 || cards < cKTME_Team::CARDS - 1)
                    // A second yellow needs room for the red card that follows it.
                    p = KTME_PLAY_BOOKING;
            }
        }
        if (p != KTME_PLAY_BOOKING && p != KTME_PLAY_SENDING_OFF &&
            Random_Next_Seed(&Game_Random_Seed) % NEXT_PLAY_INJURY_CHANCE == 0 && tackled->side != nullptr &&
            tackled->side->Count_Injuries() < cKTME_Team::INJURIES)
            p = KTME_PLAY_INJURY;
    }
    if (p == KTME_PLAY_FOUL_TACKLE) Free_Kick_After_Foul(control);
}

void cKTME_Match::Free_Kick_After_Foul(cKTME_Control& control) {
    Restart_After_Foul(control);
    KTME_BallState& state = ball.Live();
    state.holder = state.receiver = state.last_touch = nullptr;
    state.start = state.end = state.aim;
    state.flight_time = 1.0f;
}

void cKTME_Match::Choose_Open_Play(cKTME_Control& control) {
    int32_t& p = control.cache.Live().current_play;
    cKTME_Player* holder = ball.Live().holder;
    if (holder->side == nullptr) return;
    if (holder->Is_Goalkeeper_Slot() && !Can_Pause_Now(control)) {
        p = KTME_PLAY_KEEPER_HOLDS_BALL;
        return;
    }
    int32_t slots[3];
    float distances[3];
    const int32_t near = holder->Nearest_Opponents(slots, distances);
    cKTME_Team* other = holder->side->Get_Opponent();
    float space = 1.0e9f;
    if (near > 0 && other != nullptr) {
        space = distances[0];
        cKTME_Player& opponent = other->players[slots[0]];
        if (space < control.pitch.Cell_Width / 4.0f) {
            const int32_t h = opponent.Challenge_A_Rating() + 100 - opponent.Challenge_B_Rating();
            const float m = static_cast<float>(KTME_Success(std::clamp(h, 0, KTME_SUCCESS_ENTRIES - 1))) / 25.0f +
                            (holder->side->Is_Team_A() ? NEXT_PLAY_HOME_EDGE : -NEXT_PLAY_HOME_EDGE);
            const float u = Random_Float(&Game_Random_Seed);
            if (u > m) {
                p = KTME_PLAY_DISPOSSESSED;
                return;
            }
            if (u + NEXT_PLAY_FOUL_BAND > m) {
                const int32_t chance =
                    ball.In_Attacking_Third(holder) ? NEXT_PLAY_ATTACKING_THIRD_FOUL_CHANCE : NEXT_PLAY_FOUL_CHANCE;
                if (Random_Next_Seed(&Game_Random_Seed) % chance == 0 &&
                    !Is_Stoppage_Period(control.cache.Live().period)) {
                    p = KTME_PLAY_FOUL_TACKLE;
                    return;
                }
            }
            opponent.Set_Flag(KTME_Stat::DONE, true);
        }
    }
    if (Should_Shoot(control)) {
        p = KTME_PLAY_SHOT;
        return;
    }
    switch (holder->side->instructions.style) {
        case 1: Choose_Open_Play_Style1(control, space); return;
        case 2: Choose_Open_Play_Style2(control, space); return;
        default: Choose_Open_Play_Style3(control, space); return;
    }
}
