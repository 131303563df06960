/** @file cKTME_Team_Spatial.cpp A side's offside line and offside player, and its players in the box it attacks. */
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Team.h"

namespace {

// Finds the offside line from the opponents' positions, the attacker beyond it near the ball's
// target, and the players in the attacked box. Distances to goal are measured along z, and each
// comparison is mirrored by the direction of attack. Only active players count.
constexpr float NO_LINE_UP = 99999.0f;
constexpr float NO_LINE_DOWN = -1.0f;

}  // namespace

// The line is the z of the opponent second nearest to his own goal line. If they attack up and
// stand at 2, 20 and 15, second goes from 20 to 15, and a side attacking down is beyond it below
// 15.
bool cKTME_Team::Offside_Line(float z, float* line) {
    cKTME_Team* other = Get_Opponent();
    const bool other_up = other != nullptr && other->Is_Attacking_Up();
    float first = other_up ? NO_LINE_UP : NO_LINE_DOWN;
    float second = first;
    if (other != nullptr) {
        for (int32_t i = 0; i < ON_PITCH; ++i) {
            cKTME_Player& p = other->players[i];
            if (!p.Is_Active()) continue;
            const float pz = p.State().end.z;
            // The two players nearest to the opponents' own goal line.
            const bool nearer_first = other_up ? pz < first : pz > first;
            const bool nearer_second = other_up ? pz < second : pz > second;
            if (nearer_first) {
                second = first;
                first = pz;
            } else if (nearer_second) {
                second = pz;
            }
        }
    }
    if (line != nullptr) *line = second;
    return Is_Attacking_Up() ? z > second : z < second;
}

cKTME_Player* cKTME_Team::Find_Offside_Player(const KTME_Pitch& pitch) {
    if (control == nullptr) return nullptr;
    cKTME_Ball* ball = control->Parts().Get_Ball();
    if (ball == nullptr) return nullptr;
    const KTME_BallState& step = ball->cache.Newest_Completed();
    const ZVec3f from = step.start;
    const ZVec3f to = step.end;
    const bool up = Is_Attacking_Up();
    // Only a ball moving towards the attacked goal can lead to offside.
    if (up ? !(from.z < to.z) : !(from.z > to.z)) return nullptr;
    float line = 0.0f;
    // Only the line is wanted here, so the z passed in doesn't matter.
    Offside_Line(0.0f, &line);
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        if (!p.Is_Active()) continue;
        const float z = p.cache.Live().start.z;
        const bool beyond = up ? z > pitch.Centre_Z && z > line : z < pitch.Centre_Z && z < line;
        if (beyond && KTME_Flat_Distance(p.cache.Live().start, to) < pitch.Box_Depth) return &p;
    }
    return nullptr;
}

// Returns how many slots were written; the caller's array needs room for ON_PITCH entries.
int32_t cKTME_Team::Players_In_Attacked_Box(int32_t* slots, const cKTME_Player* excluded) {
    if (slots == nullptr || control == nullptr) return 0;
    const bool up = Is_Attacking_Up();
    int32_t n = 0;
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        if (&p == excluded || !p.Is_Active()) continue;
        if (In_Attacked_Box(control->pitch, up, p.State().end)) slots[n++] = p.slot;
    }
    return n;
}
