/** @file KTME_Staged.h A set-up match with everybody out of the way along the touchlines, for staging plays on chosen positions. */
#pragma once

#include "BPC_Random.h"
#include "KTME_Play_Mechanics.h"
#include "KTME_MatchWorld.h"
#include "KT_PeopleWorld.h"

namespace ktme_test {

// A seed whose next draw mod `mod` is r.
inline int32_t Seed_For(int32_t r, int32_t mod = 100) {
    for (int32_t seed = 1;; ++seed) {
        int32_t s = seed;
        if (Random_Next_Seed(&s) % mod == r) return seed;
    }
}

// The n-th of a spread of seeds (1-based), so that first draws cover their whole range.
inline int32_t Spread_Seed(int32_t n) {
    int32_t s = 777;
    for (int32_t i = 0; i < n; ++i) Random_Next_Seed(&s);
    return s;
}

class Staged : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        ASSERT_TRUE(Set_Up());
        KTME_Look_Ahead = 1;
        // Team A along the left touchline, team B along the right one.
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i)
                Place(match.teams[s].players[i], At(s == 0 ? 100.0f : 10900.0f, 1400.0f * static_cast<float>(i + 1)));
        holder = &home().players[9];
        match.ball.Live().holder = holder;
        match.ball.Live().side = 0;
        up = holder->Is_Attacking_Up();
        goal_z = up ? control->pitch.Length : 0.0f;
    }
    static void Place(cKTME_Player& p, const ZVec3f& at) {
        p.cache.Live().start = at;
        p.cache.Live().end = at;
    }
    // The holder and the ball at the point; no other links.
    void Hold_At(const ZVec3f& at) {
        Place(*holder, at);
        KTME_BallState& ball = match.ball.Live();
        KTME_Clear_Ball_Links(ball);
        ball.start = ball.end = ball.aim = at;
        ball.holder = holder;
        ball.side = 0;
    }
    // A point at x, `d` from the goal line the holder attacks.
    ZVec3f Before_Goal(float d, float x = 5500.0f) const { return At(x, up ? goal_z - d : goal_z + d); }
    int32_t& Play() { return control->cache.Live().current_play; }

    cKTME_Player* holder = nullptr;
    bool up = true;
    float goal_z = 0.0f;
};

}  // namespace ktme_test
