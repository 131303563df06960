/** @file cKTME_Player_Display.cpp A match player's drawn position each frame: speeding up, cruising and slowing down along the shown move, then drifting on. */
#include <algorithm>
#include <cmath>

#include "BPC_Random.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"

namespace {

// The plays in which the holder stands still on the ball once he has arrived.
bool Holder_Waits(int32_t play) {
    switch (play) {
        case KTME_PLAY_DIRECT_FREE_KICK_SETUP:
        case KTME_PLAY_DIRECT_FREE_KICK_PAUSE:
        case KTME_PLAY_FREE_KICK_SETUP:
        case KTME_PLAY_FREE_KICK_PAUSE:
        case KTME_PLAY_OWN_HALF_FREE_KICK_SETUP:
        case KTME_PLAY_OWN_HALF_FREE_KICK_PAUSE:
        case KTME_PLAY_WIDE_FREE_KICK_SETUP:
        case KTME_PLAY_WIDE_FREE_KICK_PAUSE: return true;
        default: return false;
    }
}

// A facing component that came out 0 takes a small value from the player's own seed.
void Nudge(float& component, int32_t& seed) {
    if (component == 0.0f) component = static_cast<float>(Random_Next_Seed(&seed) % 5) / 10.0f + 0.1f;
}

// The vector scaled to length 1; a zero vector stays zero.
ZVec3f Unit(const ZVec3f& v) {
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (length == 0.0) return v;
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length), static_cast<float>(v.z / length)};
}

}  // namespace

void cKTME_Player::Begin_Display_Motion(float now, const KTME_PlayerState& shown, float duration) {
    KTME_DisplayMotion& m = motion;
    restart = 1;
    const ZVec3f d = shown.end - shown.start;
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    // Without pace the move simply takes the whole step.
    const float v = Get_Speed();
    m.move_time = v > 0.0f ? dist / v : duration;
    const float span = std::min(duration, m.move_time);
    m.phase_a = std::trunc(span * 0.6f);
    m.phase_b = std::trunc(span * 0.8f);
    const float cruise = span - (span - m.phase_b + m.phase_a) * 0.5f;
    m.move = (shown.end == shown.start || cruise == 0.0f) ? ZVec3f() : d / cruise;
    m.point_60 = m.move * 0.6f;
    m.acceleration = m.move - m.point_60;
    if (m.phase_a != 0.0f) m.acceleration = m.acceleration / m.phase_a;
    m.point_80 = m.move * 0.8f;
    m.deceleration = span - m.phase_b != 0.0f ? (m.move - m.point_80) / (span - m.phase_b) : ZVec3f();

    // The facing's nudges come from a seed of his own so the game's stream is left alone.
    const uint32_t sum = static_cast<uint32_t>(static_cast<int32_t>(now)) + player.GetValue();
    int32_t seed = sum == 0 ? 1 : static_cast<int32_t>(sum & 0x7FFFFFFFu);
    facing = Unit(d * (dist > 0.0f ? 250.0f / dist : 1.0f));
    Nudge(facing.x, seed);
    Nudge(facing.z, seed);
    facing.x *= 10.0f;
    facing.z *= 7.0f;
}

void cKTME_Player::Update_Display() {
    cKTME_Control* control = Get_Control();
    if (control == nullptr) return;
    if (control->frame_step > 0.0f) previous_drawn = drawn;
    const KTME_PlayState step = control->cache.Displayed();
    const KTME_PlayerState shown = State();
    const float now = control->match_time;
    if (now == step.start_time + 1.0f) Begin_Display_Motion(now, shown, step.duration);

    const KTME_DisplayMotion& m = motion;
    const float v = Get_Speed();
    const float tau = now - step.start_time;
    const float span = std::min(step.duration, m.move_time);
    if (tau >= m.phase_a && tau <= m.phase_b) {
        drawn = shown.start + m.move * (m.phase_a * 0.5f) + m.move * (tau - m.phase_a);
    } else if (tau < m.phase_a) {
        drawn = tau <= 0.0f ? shown.start
                            : shown.start + m.acceleration * (tau * tau * 0.5f) + m.point_60 * (tau * 0.5f);
    } else if (const float rem = span - tau; rem > 0.0f) {
        drawn = shown.end - (m.deceleration * (rem * rem * 0.5f) + m.point_80 * (rem * 0.5f));
    } else if (control->frame_step > 1.0f) {
        drawn = shown.end;
    } else {
        Drift(*control, shown.end, v);
    }
    Update_Card();
}

void cKTME_Player::Drift(cKTME_Control& control, const ZVec3f& end, float speed) {
    const cKTME_Player* holder = control.Parts().Get_Ball_Holder();
    if (slot == 0 || (holder == this && Holder_Waits(control.cache.Displayed().current_play))) {
        facing = ZVec3f();
    } else if (restart != 0) {
        restart = 0;
    } else {
        facing = facing + Unit(end - drawn);
    }
    const float length = std::sqrt(facing.x * facing.x + facing.y * facing.y + facing.z * facing.z);
    if (length > 0.0f && length > speed) facing = facing * (speed / length);
    drawn = drawn + facing;
    const int32_t index = cache.Get_Index();
    if (index > 1) cache.Get_At(index - 2).start = drawn;
}
