/** @file cKTME_Player_Move.cpp A match player's run speed and default movement, and the target shifts it uses. */
#include <algorithm>
#include <cmath>

#include "BPC_Random.h"
#include "KTME_Influence.h"
#include "KTME_Targets.h"
#include "cKT_Player.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

// In pitch units and compared strictly, so an opponent exactly this far off is left unmarked.
constexpr float MARKING_DISTANCE = 2000.0f;

float Flat_Length(const ZVec3f& d) { return std::sqrt(d.x * d.x + d.z * d.z); }

}  // namespace

// Worked out once and then kept in run_speed, so a later change of skill has no effect until that
// field is set back to 0. The 0 returned without a player or control is not stored, and the next
// call tries again. A skill value of 100 gives a pace factor of (0.2 + 0.2) * 1.094 = 0.4376, and
// a value of 0 gives half of that, 0.2188.
float cKTME_Player::Get_Speed() {
    if (run_speed > 0.0f) return run_speed;
    const cKT_Player* p = Get_Player();
    const cKTME_Control* control = Get_Control();
    if (p == nullptr || control == nullptr) return 0.0f;
    const float pace = static_cast<float>(p->Get_Effective_Skill(18)) / 100.0f;
    run_speed = static_cast<float>(control->pitch.Goal_Half_Width * 0.25f) *
                static_cast<float>((pace * 0.2f + 0.2f) * 1.094f) * 0.3f;
    return run_speed;
}

float cKTME_Player::Get_Run_Distance(int32_t n) {
    if (Get_Control() == nullptr || Get_Player() == nullptr) return 0.0f;
    return Get_Speed() * static_cast<float>(n);
}

// Distance and time shrink or grow by the same factor, so the pace stays as it was: with 0.5, a
// move of 20 units in 4 becomes one of 10 in 2.
void cKTME_Player::Scale_Move(float factor) {
    const KTME_PlayerState shown = State();
    cache.Live().end = shown.start + (shown.end - shown.start) * factor;
    cache.Live().move_time = shown.move_time * factor;
}

void KTME_Shift_Target(const KTME_Pitch& pitch, const KTME_Instructions& instructions, ZVec3f& target,
                       bool attacking_up, bool with_depth) {
    // A width of 0.5 changes nothing; 1 moves the target one cell away from the pitch's long axis
    // and 0 moves it one cell towards it. A target exactly on the axis is treated as lying on the
    // low side.
    const float dx = (instructions.width - 0.5f) * 2.0f * pitch.Cell_Width;
    target.x += target.x > pitch.Centre_X ? dx : -dx;
    target.x = std::clamp(target.x, 0.0f, 2.0f * pitch.Centre_X);
    if (!with_depth) return;
    // Depth only pushes forward, and only targets in the side's own half: 0.5 adds half a cell
    // length towards the opponents' goal, 0 adds nothing. Targets already in the other half keep
    // their z.
    const float dz = instructions.depth * pitch.Cell_Length;
    if (attacking_up && target.z <= pitch.Centre_Z) target.z += dz;
    if (!attacking_up && target.z > pitch.Centre_Z) target.z -= dz;
    target.z = std::clamp(target.z, 0.0f, 2.0f * pitch.Centre_Z);
}

void KTME_Mark_Nearby_Opponent(const KTME_Instructions& instructions, ZVec3f& target, cKTME_Player& player) {
    if (instructions.second != 2) return;
    cKTME_Control* control = player.Get_Control();
    cKTME_Team* other = player.Get_Opponent_Team();
    if (control == nullptr || other == nullptr) return;
    const int32_t slot =
        KTME_Covering_Player(*control, Fine_Cell(control->pitch, target.x, target.z), KTME_INFLUENCE_WITH_BALL);
    // The lookup can answer no player, and only the first ON_PITCH records may be used here,
    // although the array also holds the bench.
    if (slot < 0 || slot >= cKTME_Team::ON_PITCH) return;
    const ZVec3f at = other->players[slot].State().end;
    // Measured from where this player's own move ends, not from the target, so the target may jump
    // a long way to an opponent who is near him.
    const ZVec3f d = at - player.State().end;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < MARKING_DISTANCE) target = at;
}

// The shift comes first because marking replaces the whole target: an opponent's position is taken
// as it is, without width or depth. The ball holder marks nobody.
void cKTME_Player::Adjust_Target(const cKTME_Team& side_of, ZVec3f& target, bool attacking_up) {
    const cKTME_Control* control = Get_Control();
    if (control == nullptr) return;
    KTME_Shift_Target(control->pitch, side_of.instructions, target, attacking_up, true);
    if (!Is_Ball_Holder()) KTME_Mark_Nearby_Opponent(side_of.instructions, target, *this);
}

void cKTME_Player::Adjust_Target_Width(const cKTME_Team& side_of, ZVec3f& target) {
    const cKTME_Control* control = Get_Control();
    // The attacking direction passed here has no effect, since without depth the shift returns
    // before reading it.
    if (control != nullptr) KTME_Shift_Target(control->pitch, side_of.instructions, target, true, false);
}

// Sets the live move's end and time for a player with no special task: the goalkeeper guards his
// goal, the outfield takes formation places, and the nearest player of a side without the ball
// goes for it. The ball's receiver is left alone so that the move he already has survives.
void cKTME_Player::Move_Default() {
    cKTME_Control* control = Get_Control();
    if (control == nullptr || side == nullptr) return;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr || ball->State().receiver == this) return;
    const KTME_Pitch& pitch = control->pitch;
    const KTME_PlayState shown = control->cache.Displayed();
    const float duration = shown.duration;
    const float speed = Get_Speed();
    // A step of no duration still gets a reach of three time units; the move times below use the
    // duration itself.
    const float reach = (duration == 0.0f ? 3.0f : duration) * speed;
    KTME_PlayerState& live = cache.Live();
    ZVec3f start = State().start;
    ZVec3f target = State().end;
    const ZVec3f ball_at = ball->State().start;
    const bool up = Is_Attacking_Up();

    auto keep_goal = [&]() {
        const ZVec3f goal = Own_Goal_Centre(pitch, up);
        // The keeper stands on the line from his goal's centre to the ball, at a fixed fraction of
        // its length. With a box depth of 16, a pitch length of 100 and the ball 50 away, he
        // stands 8 out.
        const float k = std::min(1.0f, pitch.Box_Depth / pitch.Length);
        ZVec3f d = (goal + (ball_at - goal) * k) - start;
        if (!(speed > 0.0f)) {
            d = ZVec3f{};  // no pace, no move
        } else {
            const float t = Flat_Length(d) / speed;
            // A spot he cannot reach in the step is approached as far as his pace allows: needing
            // 8 time units with 4 available, he goes half the way.
            if (t > duration) d = d * (duration / t);
        }
        live.end = start + d;
        live.move_time = duration;
    };
    auto formation_target = [&](bool attacking) {
        KTME_GridCell own;
        Get_Formation_Cell(&own, true);
        const KTME_GridCell cell = Position_Table_Lookup(*control->formations, ball_at, own, attacking, !up);
        // Without a valid cell the target stays at the current move's end, which is then shifted
        // and scattered in the same way.
        if (Is_Valid_Cell(cell)) Cell_Centre(pitch, cell, &target.x, &target.z);
        Adjust_Target(*side, target, up);
        Scatter_Point(pitch, target, 0.5f, 0.0f);
    };

    if (side->Has_Ball()) {
        if (slot == 0) return keep_goal();
        formation_target(true);
    } else {
        // Only the own side's nearest decides, and every player of the side asks each step: the other side's
        // list is left uncounted.
        int32_t nearest = -1;
        ball->Nearest_Players(side->Is_Team_A() ? &nearest : nullptr, side->Is_Team_A() ? nullptr : &nearest, 1);
        bool chase = nearest == slot;
        // While the ball is being held up, the nearest player goes for it one time in four. Only
        // he draws the random number, as the others fail the first test.
        if (chase && shown.current_play == KTME_PLAY_HOLD_UP_BALL) chase = Random_Next() % 4 == 0;
        if (chase) {
            const ZVec3f d = ball_at - start;
            const float dist = Flat_Length(d);
            const float k = dist > 0.0f ? std::min(1.0f, reach / dist) : 1.0f;
            target = start + d * k;
            target.y = 0.0f;
            live.start = ZVec3f{start.x, 0.0f, start.z};
            start = live.start;
        } else if (slot == 0) {
            // Tested after the chase, so a goalkeeper who is nearest to the ball leaves his goal
            // for it.
            return keep_goal();
        } else {
            formation_target(false);
        }
    }

    // Limit the move to the step's reach; a target at the start is reached at once.
    const ZVec3f d = target - start;
    const float dist = Flat_Length(d);
    if (!(dist > 0.0f)) {
        live.end = start + d;
        live.move_time = 0.0f;
        return;
    }
    // With a reach of 30 and a target 10 away, r is 3 and the move ends after a third of the
    // duration; with the target 60 away, r is 0.5 and he covers half the way in the full duration.
    float r = reach / dist;
    if (r > 1.0f) {
        live.move_time = duration / r;
        r = 1.0f;
    } else {
        live.move_time = duration;
    }
    live.end = start + d * r;
}
