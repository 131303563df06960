/** @file KTME_Spatial.cpp Line geometry of the match engine. */
#include "KTME_Spatial.h"

#include <algorithm>

#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Team.h"

namespace {

// The line through two points as z = m * x + k. While vertical is true, m and k carry no meaning
// and x has to come from one of the points.
struct Line {
    bool vertical = true;
    float m = 0.0f;
    float k = 0.0f;
};

Line Line_Of(const ZVec3f& p1, const ZVec3f& p2) {
    Line l;
    // The exact comparison keeps the division off zero; two coinciding points also end up
    // vertical.
    if (p1.x != p2.x) {
        l.vertical = false;
        l.m = (p2.z - p1.z) / (p2.x - p1.x);
        l.k = p2.z - p2.x * l.m;
    }
    return l;
}

// Written so that a value that is not a number is never within.
bool Within(float v, float a, float b) { return v >= std::min(a, b) - 1.0f && v <= std::max(a, b) + 1.0f; }

// Plays in which a ball between the posts does not score.
bool Cannot_Score(int32_t play) { return play == 52 || play == 57 || play == 58 || play == 59 || play == 60; }

}  // namespace

// Crosses the two endless lines first, then keeps the point only if it lies within both segments.
// For (0, 0)-(10, 10) and (0, 10)-(10, 0), m is 1 and -1 and k is 0 and 10, so x = 10 / 2 = 5 and
// z = 5.
bool KTME_Segment_Intersection(const ZVec3f& a1, const ZVec3f& a2, const ZVec3f& b1, const ZVec3f& b2, ZVec3f* out) {
    const Line a = Line_Of(a1, a2);
    const Line b = Line_Of(b1, b2);
    float x = 0.0f;
    float z = 0.0f;
    if (a.vertical && b.vertical) return false;
    if (a.vertical) {
        x = a2.x;
        z = x * b.m + b.k;
    } else if (b.vertical) {
        x = b1.x;
        z = x * a.m + a.k;
    } else {
        // Parallel lines would divide by zero; segments lying on one and the same line also answer
        // false.
        if (a.m == b.m) return false;
        x = (b.k - a.k) / (a.m - b.m);
        z = a.m * x + a.k;
    }
    if (!Within(x, a1.x, a2.x) || !Within(x, b1.x, b2.x) || !Within(z, a1.z, a2.z) || !Within(z, b1.z, b2.z))
        return false;
    if (out != nullptr) *out = ZVec3f{x, 0.0f, z};
    return true;
}

// Treats a player as a sphere of radius r, a fifth of a cell, and puts the line start + t * d into
// its equation: a discriminant of zero or more means that the line touches him.
int32_t KTME_Count_Blockers(cKTME_Control& control, const ZVec3f& start, const ZVec3f& end) {
    const ZVec3f d = end - start;
    const float r = control.pitch.Cell_Width / 5.0f;
    const float a = d.x * d.x + d.y * d.y + d.z * d.z;
    int32_t count = 0;
    bool keeper = false;
    for (int32_t s = 0; s < 2; ++s) {
        cKTME_Team* team = control.Get_Team(s);
        if (team == nullptr) continue;
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
            cKTME_Player& p = team->players[i];
            if (!p.Is_Active()) continue;
            const ZVec3f position = p.State().end;
            if (position == end) continue;
            const ZVec3f f = position - start;
            const float b = 2.0f * (f.x * d.x + f.y * d.y + f.z * d.z);
            const float c = f.x * f.x + f.y * f.y + f.z * f.z - r * r;
            const float disc = b * b - 4.0f * a * c;
            // The negated comparisons also skip values that are not numbers; a is zero when start
            // and end coincide, which leaves no line to test.
            if (!(a > 0.0f) || !(disc >= 0.0f)) continue;
            // Both roots of opposite signs: the start lies inside his reach, so he is the passer himself.
            if (c < 0.0f) continue;
            ++count;
            if (p.slot == 0) keeper = true;
        }
    }
    if (keeper && count == 1) return -1;
    if (keeper && count > 1) return count - 1;
    return count;
}

KTME_OutCheck KTME_Ball_Out_Check(const KTME_Pitch& pitch, const ZVec3f& ball, const ZVec3f& previous, bool lofted,
                                  int32_t shown_play) {
    KTME_OutCheck answer;
    if (ball.x >= 0.0f && ball.x <= pitch.Width && ball.z >= 0.0f && ball.z <= pitch.Length) return answer;
    const ZVec3f low_left{0.0f, 0.0f, 0.0f};
    const ZVec3f high_left{0.0f, 0.0f, pitch.Length};
    const ZVec3f low_right{pitch.Width, 0.0f, 0.0f};
    const ZVec3f high_right{pitch.Width, 0.0f, pitch.Length};
    ZVec3f x;
    // The touchlines are tried first, so a path that meets both lines near a corner counts as over
    // the touchline.
    if (KTME_Segment_Intersection(ball, previous, low_left, high_left, &x) ||
        KTME_Segment_Intersection(ball, previous, low_right, high_right, &x)) {
        answer = {KTME_BALL_OVER_TOUCHLINE, true, true, x};
        return answer;
    }
    // A failed test leaves x alone, so afterwards it holds the point on the goal line that was
    // met. Without a crossing, as when previous was already outside, the ball's position alone
    // gives the kind and no point is reported.
    if (!KTME_Segment_Intersection(ball, previous, high_left, high_right, &x) &&
        !KTME_Segment_Intersection(ball, previous, low_left, low_right, &x)) {
        answer.kind = ball.z < 0.0f || ball.z > pitch.Length ? KTME_BALL_OVER_GOAL_LINE : KTME_BALL_OVER_TOUCHLINE;
        return answer;
    }
    const bool between_posts = pitch.Centre_X - pitch.Goal_Half_Width < x.x && x.x < pitch.Centre_X + pitch.Goal_Half_Width;
    if (between_posts && !lofted && !Cannot_Score(shown_play)) {
        answer = {KTME_BALL_IN_GOAL, true, false, x};
        return answer;
    }
    answer = {KTME_BALL_OVER_GOAL_LINE, true, true, x};
    return answer;
}
