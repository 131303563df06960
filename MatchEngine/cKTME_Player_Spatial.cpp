/** @file cKTME_Player_Spatial.cpp The players nearest to a match player: opponents, team-mates and team-mates further forward. */
#include "KTME_Pitch.h"
#include "cKT_Player.h"
#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

struct Near {
    float distance;
    int32_t slot;
};

// Insertion into a list sorted by distance; equal distances keep the order found.
void Insert(Near* list, int32_t& n, Near item) {
    // There is no bounds check: the list must have room for one more entry than n.
    int32_t i = n++;
    while (i > 0 && list[i - 1].distance > item.distance) {
        list[i] = list[i - 1];
        --i;
    }
    list[i] = item;
}

// The active players of `team` other than the record in slot `skip` (none for -1) that `keep` accepts, by
// distance from `from`, nearest first.
template <typename Keep>
int32_t Collect(cKTME_Team& team, int32_t skip, const ZVec3f& from, Near* out, Keep keep) {
    // Adds at most one entry per line-up slot, so an array of ON_PITCH entries is enough for
    // `out`.
    int32_t n = 0;
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
        if (i == skip) continue;
        cKTME_Player& p = team.players[i];
        if (!p.Is_Active()) continue;
        // Distances run to where each player's move ends, not to where it starts.
        const ZVec3f at = p.State().end;
        if (!keep(at)) continue;
        Insert(out, n, {KTME_Flat_Distance(at, from), p.slot});
    }
    return n;
}

int32_t Write(const Near* found, int32_t n, int32_t* slots, float* distances) {
    for (int32_t i = 0; i < n; ++i) {
        slots[i] = found[i].slot;
        if (distances != nullptr) distances[i] = found[i].distance;
    }
    return n;
}

}  // namespace

// How many cells, each a 33rd of the pitch width, he can run across in the displayed step. With a
// width of 660 a cell is 20, so a speed of 10 over a duration of 6 gives 60 / 20 = 3.
int32_t cKTME_Player::Get_Reach_Cells() {
    cKTME_Control* control = Get_Control();
    if (control == nullptr || Get_Player() == nullptr) return 0;
    const float duration = static_cast<float>(KTME_Whole(control->cache.Displayed().duration));
    return KTME_Whole(Get_Speed() * duration / static_cast<float>(control->pitch.Width / 33.0f));
}

// Answers at most three, so both arrays need three places. A missing array or opponent gives -1,
// which differs from 0 for no active opponent.
int32_t cKTME_Player::Nearest_Opponents(int32_t* slots, float* distances) {
    if (slots == nullptr || distances == nullptr || side == nullptr || Get_Control() == nullptr) return -1;
    cKTME_Team* other = side->Get_Opponent();
    if (other == nullptr) return -1;
    Near found[cKTME_Team::ON_PITCH];
    // Nobody is skipped, because this player's slot number belongs to a different man in the other
    // team.
    const int32_t n = Collect(*other, -1, State().end, found, [](const ZVec3f&) { return true; });
    return Write(found, n < 3 ? n : 3, slots, distances);
}

// Unlike the opponents' query, this one accepts a null `distances`; `slots` must hold `max`
// entries.
int32_t cKTME_Player::Nearest_Team_Mates(int32_t* slots, float* distances, int32_t max) {
    if (slots == nullptr || side == nullptr) return -1;
    if (max <= 0) return 0;
    Near found[cKTME_Team::ON_PITCH];
    const int32_t n = Collect(*side, slot, State().end, found, [](const ZVec3f&) { return true; });
    return Write(found, n < max ? n : max, slots, distances);
}

// Bad input answers 0 here, not -1, and the negated test also turns away a margin that is not a
// number. The result has no limit of its own, so the arrays need room for ON_PITCH entries.
int32_t cKTME_Player::Team_Mates_Ahead(int32_t* slots, float* distances, float margin) {
    if (slots == nullptr || !(margin >= 0.0f) || side == nullptr) return 0;
    const ZVec3f own = State().end;
    const bool up = Is_Attacking_Up();
    Near found[cKTME_Team::ON_PITCH];
    const int32_t n = Collect(*side, slot, own, found, [&](const ZVec3f& at) {
        // The margin is inclusive: attacking up from z 500 with a margin of 50, a team-mate at 550
        // counts and one at 549 does not.
        return up ? at.z - margin >= own.z : at.z + margin <= own.z;
    });
    return Write(found, n, slots, distances);
}
