/** @file cKTME_Ball.h The ball of the live match: who holds, receives and played it, its move over each step, its flight and restart spots. */
#pragma once

#include <cstdint>

#include "KTME_States.h"
#include "ZVec3f.h"
#include "cKTME_Cache.h"

class cKTME_Control;
class cKTME_Player;

// Where the ball went in a step.
enum : int32_t {
    KTME_BALL_IN_PLAY = 0,
    KTME_BALL_OVER_TOUCHLINE = 1,
    KTME_BALL_OVER_GOAL_LINE = 2,
    KTME_BALL_IN_GOAL = 3,
};

class cKTME_Ball {
public:
    static constexpr float STEP_ARC_FACTOR = 1.2f;

    cKTME_Ball();

    void Reset();
    // The cache and live state cleared; the owner and the out-of-play kind kept.
    void Clear_Cache();
    // The start of a computed step: the ball starts where it stopped, the links carry over.
    void Step();
    // The per-frame display position along the shown step at the match time.
    void Display_Step();
    // Sets the height of a display position along a lofted flight.
    void Height(ZVec3f& position);
    void Set_Bounces(bool lofted);
    // Up to `count` (1-11) available line-up slots of each side nearest the ball's move end, nearest first;
    // -1 after them. Nothing for another count.
    void Nearest_Players(int32_t* team_a, int32_t* team_b, int32_t count);

    // Restart placements.
    void To_Centre_Spot();
    void Set_Spot();
    void To_Corner();
    void To_Goal_Area();
    // Moves the move end by a random offset (three draws of the game's stream).
    void Scatter(float scale);

    // Where the move end lies for the player.
    bool In_Attacking_Half(const cKTME_Player* player);
    bool In_Attacking_Third(const cKTME_Player* player);
    bool In_Defensive_Third(const cKTME_Player* player);
    bool Within_Own_Box_Depth(const cKTME_Player* player);
    bool In_Attacked_Box(const cKTME_Player* player);
    bool In_Own_Box(const cKTME_Player* player);

    // The link setters also set the side from the player's team.
    void Set_Holder(cKTME_Player* player);
    void Set_Receiver(cKTME_Player* player);
    void Set_Last_Touch(cKTME_Player* player);
    void Set_Shooter(cKTME_Player* player);

    // The state the accessors read: the live one while the engine looks ahead.
    const KTME_BallState& State() { return cache.Displayed(); }
    KTME_BallState& Live() { return cache.Live(); }

    cKTME_Control* owner = nullptr;
    ZVec3f display;
    ZVec3f previous_display;
    int32_t out_of_play = KTME_BALL_IN_PLAY;
    float peak_height = 0.0f;
    cKTME_Cache<KTME_BallState> cache;

private:
    // 0 or 1 for a player of a side, else no side.
    static int32_t Side_Of(const cKTME_Player* player);
    void Place(const ZVec3f& spot);
};

// The three-float vector's arithmetic as the engine uses it.
ZVec3f operator+(const ZVec3f& a, const ZVec3f& b);
ZVec3f operator-(const ZVec3f& a, const ZVec3f& b);
ZVec3f operator*(const ZVec3f& a, float f);
ZVec3f operator/(const ZVec3f& a, float f);
// Distance in x and z only.
float KTME_Flat_Distance(const ZVec3f& a, const ZVec3f& b);

// A 3 x 3 matrix applied to vectors: the identity, or the turn by `angle` radians about the vertical axis.
struct KTME_Matrix3 {
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static KTME_Matrix3 Identity() { return KTME_Matrix3(); }
    static KTME_Matrix3 Rotation_Y(float angle);
    ZVec3f operator*(const ZVec3f& v) const;
};
