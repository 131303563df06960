/** @file cKTME_Ball.cpp The ball: links and sides, the step's reset, the eased display path, lofted heights, nearest players and restarts. */
#include "cKTME_Ball.h"

#include <algorithm>
#include <cmath>

#include "BPC_Random.h"
#include "KTME_Pitch.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

// Plays in which a player carries the ball at his feet.
bool Is_Carrying_Play(int32_t play) { return play == 44 || play == 49 || play == 54 || play == 62 || play == 63; }

}  // namespace

ZVec3f operator+(const ZVec3f& a, const ZVec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
ZVec3f operator-(const ZVec3f& a, const ZVec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
ZVec3f operator*(const ZVec3f& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
ZVec3f operator/(const ZVec3f& a, float f) { return {a.x / f, a.y / f, a.z / f}; }

float KTME_Flat_Distance(const ZVec3f& a, const ZVec3f& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Turns x and z by an angle in radians: at a quarter turn (0, 0, 1) becomes (1, 0, 0). The y row
// and column stay as a default KTME_Matrix3 has them.
KTME_Matrix3 KTME_Matrix3::Rotation_Y(float angle) {
    KTME_Matrix3 r;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

ZVec3f KTME_Matrix3::operator*(const ZVec3f& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

cKTME_Ball::cKTME_Ball() { Reset(); }

// Without an owner the restarts, the scatter and the zone tests return early, so the ball needs
// its owner set again before it is of use.
void cKTME_Ball::Reset() {
    owner = nullptr;
    out_of_play = KTME_BALL_IN_PLAY;
    Clear_Cache();
}

void cKTME_Ball::Clear_Cache() { cache.Clear(); }

int32_t cKTME_Ball::Side_Of(const cKTME_Player* player) {
    if (player == nullptr || player->side == nullptr) return KTME_BallState::NO_SIDE;
    return player->side->Is_Team_A() ? 0 : 1;
}

// Link and side change together. Null clears the link but leaves the side as it was; the three
// setters below keep the same rule.
void cKTME_Ball::Set_Holder(cKTME_Player* player) {
    Live().holder = player;
    if (player != nullptr) Live().side = Side_Of(player);
}

void cKTME_Ball::Set_Receiver(cKTME_Player* player) {
    Live().receiver = player;
    if (player != nullptr) Live().side = Side_Of(player);
}

void cKTME_Ball::Set_Last_Touch(cKTME_Player* player) {
    Live().last_touch = player;
    if (player != nullptr) Live().side = Side_Of(player);
}

void cKTME_Ball::Set_Shooter(cKTME_Player* player) {
    Live().shooter = player;
    if (player != nullptr) Live().side = Side_Of(player);
}

// Starts a new step where the last one ended. The links and the aim survive; the flight values,
// the bounces and the lofted bit do not, so a kick has to set them after this call.
void cKTME_Ball::Step() {
    KTME_BallState& live = Live();
    live.flight_time = 1.0f;
    live.start = live.end;
    live.side = KTME_BallState::NO_SIDE;
    // The last link that is not null decides: with a holder of team A and a last touch by team B,
    // the side becomes 1.
    for (const cKTME_Player* p : {live.holder, live.receiver, live.shooter, live.last_touch})
        if (p != nullptr) live.side = Side_Of(p);
    peak_height = 0.0f;
    live.flags = static_cast<uint8_t>((live.flags & ~KTME_BallState::STEP_BITS) | 1u);
    live.arc_factor = STEP_ARC_FACTOR;
}

// Draws the ball along start to end with eased speed: it speeds up over the first tenth of the
// duration, cruises until seven tenths and slows down over the rest.
void cKTME_Ball::Display_Step() {
    if (owner == nullptr) {
        previous_display = display;
        display = ZVec3f();
        return;
    }
    const KTME_PlayState shown = owner->cache.Displayed();
    const KTME_BallState state = State();
    // A carried ball takes the position its holder is drawn at when this runs, not a path of its
    // own.
    if (Is_Carrying_Play(shown.current_play) && state.holder != nullptr) {
        previous_display = display;
        display = state.holder->drawn;
        return;
    }
    const float d = shown.duration;
    const float e = owner->match_time - shown.start_time;
    const float a = 0.1f * d;
    const float c = 0.7f * d;
    // The two ramps run at half the cruising speed on average, so they count half. With d = 100
    // this is 100 - (10 + 30) / 2 = 80; over 80 units v is 1, and the ball has covered 5 at e =
    // 10, 65 at e = 70 and 80 at the end.
    const float cruise = d - (a + (d - c)) / 2.0f;
    const ZVec3f& from = state.start;
    const ZVec3f& to = state.end;
    const ZVec3f v = cruise > 0.0f ? (to - from) / cruise : ZVec3f();
    ZVec3f position;
    if (e >= a && e <= c) {
        position = from + v * (e - a) + v * a / 2.0f;
    } else if (e < a) {
        if (e == 0.0f)
            position = from;
        else
            position = from + (a != 0.0f ? v / a : v) * e * e / 2.0f;
    } else {
        if (e == d)
            position = to;
        else
            position = to - (d - c > 0.0f ? v / (d - c) : v) * (d - e) * (d - e) / 2.0f;
    }
    // Has to follow the easing, as it replaces y altogether.
    Height(position);
    previous_display = display;
    display = position;
}

// Splits a lofted flight into n hops, each a parabola shorter and lower than the one before. The
// first peaks at a sixth of the flat distance, the others in proportion to their length.
void cKTME_Ball::Height(ZVec3f& position) {
    position.y = 0.0f;
    const KTME_BallState state = State();
    if (!state.Is_Lofted() || owner == nullptr) return;
    const float peak = KTME_Flat_Distance(state.start, state.end) / 6.0f;
    peak_height = peak;
    const KTME_PlayState shown = owner->cache.Displayed();
    if (!(shown.duration > 0.0f)) return;
    const float p = (owner->match_time - shown.start_time) / shown.duration;
    if (p == 0.0f) return;
    const int32_t n = state.Bounces();
    const float u = p * state.arc_factor;
    if (n == 0 || u >= 1.0f || u < 0.0f) return;
    // The share of the flight at which a hop ends, i counting the hops still to come. For n = 3
    // the ends are 1 - 4/18 = 0.78, 1 - 1/18 = 0.94 and 1, so the hops last 0.78, 0.17 and 0.06.
    auto boundary = [n](int32_t i) { return 1.0f - static_cast<float>(i * i) / static_cast<float>(2 * n * n); };
    const float first_end = boundary(n - 1);
    float lo = 0.0f;
    float hi = first_end;
    // Moves on hop by hop until u falls inside lo to hi; with one bounce the first hop already
    // spans the whole flight.
    for (int32_t i = n - 1; i >= 0 && u > hi; --i) {
        lo = boundary(i);
        hi = i > 0 ? boundary(i - 1) : 1.0f;
    }
    const float length = hi - lo;
    if (!(length > 0.0f)) return;
    // The place within the hop in hundredths of its half length: 0 is take-off, 100 the top. At k
    // = 50 the height is top - top * 2500 / 10000, three quarters of the top.
    int32_t k = KTME_Whole((u - lo) / (length / 2.0f) * 100.0f);
    k = k < 0 ? 0 : k > 199 ? 199 : k;
    const float top = length / first_end * peak;
    position.y = top - (top / 100.0f / 100.0f) * static_cast<float>((100 - k) * (100 - k));
}

// Needs the receiver and the move's end in place first, since a ball landing within 100 units of
// its receiver gets fewer bounces. The lofted bit is not touched here.
void cKTME_Ball::Set_Bounces(bool lofted) {
    KTME_BallState& live = Live();
    int32_t bounces = 0;
    if (lofted) {
        cKTME_Player* receiver = live.receiver;
        if (receiver != nullptr && KTME_Flat_Distance(live.end, receiver->State().end) < 100.0f)
            bounces = 1 + Random_Next_Seed(&Game_Random_Seed) % 3;
        else
            bounces = 3 + Random_Next_Seed(&Game_Random_Seed) % 4;
        // Comes after the draw, so the random sequence advances just the same in this play.
        if (owner != nullptr && owner->cache.Displayed().current_play == 58) bounces = 1;
    }
    live.flags = static_cast<uint8_t>((live.flags & ~KTME_BallState::BOUNCES) | (bounces & KTME_BallState::BOUNCES));
}

// Fills the slots nearest first and leaves -1 where a side has too few players, which callers must
// test before indexing. A count out of range returns with the arrays unwritten.
void cKTME_Ball::Nearest_Players(int32_t* team_a, int32_t* team_b, int32_t count) {
    if (count < 1 || count > cKTME_Team::ON_PITCH) return;
    int32_t* outs[2] = {team_a, team_b};
    const ZVec3f ball = State().end;
    for (int32_t side = 0; side < 2; ++side) {
        if (outs[side] == nullptr) continue;
        for (int32_t i = 0; i < count; ++i) outs[side][i] = -1;
        cKTME_Team* team = owner != nullptr ? owner->Get_Team(side) : nullptr;
        if (team == nullptr) continue;
        struct Near {
            float distance;
            int32_t slot;
        } found[cKTME_Team::ON_PITCH];
        int32_t n = 0;
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
            cKTME_Player& p = team->players[i];
            if (p.player.GetItemIndex() == 0 || p.Is_Unfit() || p.Get_Red_Cards() != 0 ||
                p.slot > cKTME_Player::LAST_PITCH_SLOT || p.Has_Flag(KTME_Stat::OUT_OF_MATCH))
                continue;
            found[n++] = {KTME_Flat_Distance(p.State().end, ball), p.slot};
        }
        // A stable insertion sort: std::stable_sort takes a heap buffer on every engine step.
        for (int32_t i = 1; i < n; ++i) {
            const Near held = found[i];
            int32_t j = i;
            // The strict comparison keeps players at equal distance in team order.
            for (; j > 0 && held.distance < found[j - 1].distance; --j) found[j] = found[j - 1];
            found[j] = held;
        }
        for (int32_t i = 0; i < count && i < n; ++i) outs[side][i] = found[i].slot;
    }
}

// Sets the displayed position as well, so the ball appears on the spot at once instead of
// travelling there. The aim is left alone.
void cKTME_Ball::Place(const ZVec3f& spot) {
    display = spot;
    Live().start = spot;
    Live().end = spot;
}

void cKTME_Ball::To_Centre_Spot() {
    if (owner == nullptr) return;
    Place({owner->pitch.Centre_X, 0.0f, owner->pitch.Centre_Z});
    Live().flight_time = 1.0f;
}

void cKTME_Ball::Set_Spot() { Place(Live().aim); }

// Picks the corner from the half the aim lies in. The aim is moved there too, because the corner
// plays read it to tell left from right and near from far.
void cKTME_Ball::To_Corner() {
    if (owner == nullptr) return;
    const KTME_Pitch& pitch = owner->pitch;
    const ZVec3f aim = Live().aim;
    const ZVec3f corner = {aim.x < pitch.Width / 2.0f ? 0.0f : pitch.Width, 0.0f,
                           aim.z < pitch.Length / 2.0f ? 0.0f : pitch.Length};
    Place(corner);
    Live().aim = corner;
}

void cKTME_Ball::To_Goal_Area() {
    if (owner == nullptr) return;
    const KTME_Pitch& pitch = owner->pitch;
    const ZVec3f aim = Live().aim;
    ZVec3f spot;
    // The two selectors are 1 for the lower half in x and in z, 0 for the upper.
    Goal_Kick_Spot(pitch, aim.x < pitch.Width / 2.0f ? 1 : 0, aim.z < pitch.Length / 2.0f ? 1 : 0, &spot);
    Place(spot);
    Live().aim = spot;
}

// Shifts only the move's end, so the target has to be set before the call, as Play_Corner_Kick
// does.
void cKTME_Ball::Scatter(float scale) {
    if (owner == nullptr) return;
    Scatter_Point(owner->pitch, Live().end, scale, 0.0f);
}

// Without a player or an owner the answer is true, unlike the other zone tests. A ball exactly on
// the centre line is in the attacking half of both sides.
bool cKTME_Ball::In_Attacking_Half(const cKTME_Player* player) {
    if (player == nullptr || owner == nullptr) return true;
    const float z = State().end.z;
    return player->Is_Attacking_Up() ? z >= owner->pitch.Centre_Z : z <= owner->pitch.Centre_Z;
}

// On a length of 9000 a side attacking up has its attacking third from z = 6000, the other side up
// to 3000.
bool cKTME_Ball::In_Attacking_Third(const cKTME_Player* player) {
    if (player == nullptr || owner == nullptr) return false;
    const float third = owner->pitch.Length / 3.0f;
    const float z = State().end.z;
    return player->Is_Attacking_Up() ? z >= 2.0f * third : z <= third;
}

bool cKTME_Ball::In_Defensive_Third(const cKTME_Player* player) {
    if (player == nullptr || owner == nullptr) return false;
    const float third = owner->pitch.Length / 3.0f;
    const float z = State().end.z;
    return player->Is_Attacking_Up() ? z <= third : z >= 2.0f * third;
}

// Tests the depth alone: a ball out by the touchline counts as well, as long as it is level with
// the box.
bool cKTME_Ball::Within_Own_Box_Depth(const cKTME_Player* player) {
    if (player == nullptr || owner == nullptr) return false;
    const KTME_Pitch& pitch = owner->pitch;
    const float z = State().end.z;
    return player->Is_Attacking_Up() ? z <= pitch.Box_Depth : z >= pitch.Length - pitch.Box_Depth;
}

bool cKTME_Ball::In_Attacked_Box(const cKTME_Player* player) {
    if (player == nullptr || owner == nullptr) return false;
    // The leading :: reaches the free function, which this member's own name would otherwise hide.
    return ::In_Attacked_Box(owner->pitch, player->Is_Attacking_Up(), State().end);
}

bool cKTME_Ball::In_Own_Box(const cKTME_Player* player) {
    if (player == nullptr || owner == nullptr) return false;
    return ::In_Own_Box(owner->pitch, player->Is_Attacking_Up(), State().end);
}
