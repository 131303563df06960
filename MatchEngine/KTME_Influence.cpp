/** @file KTME_Influence.cpp The influence map of the fine grid and the interceptor search over it. */
#include "KTME_Influence.h"

#include <algorithm>

#include "cKTME_Ball.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace {

// Stamps the reach of each active player onto the fine grid, in separate layers for the side with
// the ball and the other side, and uses the layers to tell who covers a cell and who can cut out a
// ball between two points. The queries refresh the map first, so callers need no build call; the
// map and the reach mask are shared state in the control's pitch. A layer counts 10 for each
// player reaching a cell, with -1 read as nobody, while its slot names just the last player
// stamped.
constexpr uint8_t NO_SLOT = 255;

bool In_Fine_Grid(const KTME_GridCell& cell) {
    return cell.x >= 0 && cell.x <= KTME_GridCell::FINE_LAST_COLUMN && cell.y >= 0 &&
           cell.y <= KTME_GridCell::FINE_LAST_ROW;
}

KTME_InfluenceCell& Cell_At(KTME_Pitch& pitch, int32_t column, int32_t row) {
    return pitch.influence[column * KTME_Pitch::FINE_ROWS + row];
}

// The side with the ball: team A when it holds it, else team B (also when nobody does).
cKTME_Team* Side_Of_Kind(cKTME_Control& control, int32_t kind) {
    cKTME_Team* a = control.Get_Team(0);
    const bool a_has = a != nullptr && a->Has_Ball();
    const int32_t with_ball = a_has ? 0 : 1;
    if (kind == KTME_INFLUENCE_WITH_BALL) return control.Get_Team(with_ball);
    if (kind == KTME_INFLUENCE_OTHER) return control.Get_Team(1 - with_ball);
    return nullptr;
}

}  // namespace

int32_t KTME_Make_Reach_Mask(KTME_ReachMask& mask, int32_t size) {
    // Forces the width to an odd 1-31 so that the mask has a centre: 6 becomes 5, 32 becomes 31.
    int32_t a = size > 32 ? 31 : size < 1 ? 1 : size;
    if (a % 2 == 0) a -= 1;
    if (a == mask.size) return a;
    mask.size = a;
    const int32_t g = a / 2;
    for (int32_t c = 0; c < KTME_ReachMask::SIDE; ++c)
        for (int32_t r = 0; r < KTME_ReachMask::SIDE; ++r) {
            const int32_t dc = std::abs(c - KTME_ReachMask::CENTRE);
            const int32_t dr = std::abs(r - KTME_ReachMask::CENTRE);
            // The sum test trims the corners: at width 5, g is 2 and the four cells with dc + dr =
            // 4 drop out, leaving 21.
            mask.cells[c][r] = dc <= g && dr <= g && dc + dr <= g + 1 ? 1 : 0;
        }
    return a;
}

// Adds to what the layer already holds, so it must follow a clear; a repeated build would double
// the strengths.
void KTME_Build_Influence(cKTME_Control& control, int32_t kind) {
    cKTME_Team* team = Side_Of_Kind(control, kind);
    if (team == nullptr) return;
    KTME_Pitch& pitch = control.pitch;
    const bool with_ball = kind == KTME_INFLUENCE_WITH_BALL;
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
        cKTME_Player& p = team->players[i];
        if (!p.Is_Active()) continue;
        const int32_t a = KTME_Make_Reach_Mask(pitch.reach, p.Get_Reach_Cells());
        const int32_t g = a / 2;
        const ZVec3f at = p.State().end;
        const KTME_GridCell own = Fine_Cell(pitch, at.x, at.z);
        for (int32_t dc = -g; dc <= g; ++dc)
            for (int32_t dr = -g; dr <= g; ++dr) {
                const int32_t c = own.x + dc;
                const int32_t r = own.y + dr;
                if (c < 0 || c >= KTME_Pitch::FINE_COLUMNS || r < 0 || r >= KTME_Pitch::FINE_ROWS) continue;
                if (pitch.reach.cells[KTME_ReachMask::CENTRE + dc][KTME_ReachMask::CENTRE + dr] == 0) continue;
                KTME_InfluenceCell& cell = Cell_At(pitch, c, r);
                int16_t& strength = with_ball ? cell.with_ball : cell.other;
                (with_ball ? cell.with_ball_slot : cell.other_slot) = p.slot;
                // Takes the empty mark away first, so one player gives 10 and not 9.
                if (strength == -1) strength = 0;
                strength = static_cast<int16_t>(strength + 10);
            }
    }
}

void KTME_Refresh_Influence(cKTME_Control& control) {
    KTME_Pitch& pitch = control.pitch;
    // A match time equal to or earlier than the stored one keeps the map, so moves made within one
    // match time don't show up in it.
    if (!(control.match_time > pitch.influence_time)) return;
    pitch.Clear_Influence(false);
    KTME_Build_Influence(control, KTME_INFLUENCE_OTHER);
    KTME_Build_Influence(control, KTME_INFLUENCE_WITH_BALL);
    pitch.influence_time = control.match_time;
}

int32_t KTME_Covering_Player(cKTME_Control& control, const KTME_GridCell& cell, int32_t kind) {
    if (!In_Fine_Grid(cell) || (kind != KTME_INFLUENCE_OTHER && kind != KTME_INFLUENCE_WITH_BALL)) return -1;
    // Built once per match time: an uncovered cell is read as built, never built again on top.
    KTME_Refresh_Influence(control);
    const KTME_InfluenceCell& c = Cell_At(control.pitch, cell.x, cell.y);
    const uint8_t slot = kind == KTME_INFLUENCE_OTHER ? c.other_slot : c.with_ball_slot;
    return slot == NO_SLOT ? -1 : slot;
}

int32_t KTME_Influence_At(cKTME_Control& control, const KTME_GridCell& cell, int32_t kind) {
    if (!In_Fine_Grid(cell)) return 0;
    KTME_Refresh_Influence(control);
    const KTME_InfluenceCell& c = Cell_At(control.pitch, cell.x, cell.y);
    switch (kind) {
        // Negated, so an empty -1 reads as 1, one player as -10 and two as -20.
        case KTME_INFLUENCE_OTHER: return -c.other;
        case KTME_INFLUENCE_WITH_BALL: return c.with_ball;
        case KTME_INFLUENCE_BALANCE:
            // The empty mark must stay out of the subtraction: 20 against an empty layer gives 20,
            // not 21.
            if (c.with_ball == -1 && c.other == -1) return -1;
            if (c.with_ball == -1) return -c.other;
            if (c.other == -1) return c.with_ball;
            return c.with_ball - c.other;
        default: return 0;
    }
}

cKTME_Player* KTME_Find_Interceptor(cKTME_Control& control, const ZVec3f& start, const ZVec3f& end) {
    const KTME_Pitch& pitch = control.pitch;
    const KTME_GridCell a = Fine_Cell(pitch, start.x, start.z);
    const KTME_GridCell b = Fine_Cell(pitch, end.x, end.z);
    const int32_t c0 = std::min(a.x, b.x), c1 = std::max(a.x, b.x);
    const int32_t r0 = std::min(a.y, b.y), r1 = std::max(a.y, b.y);
    const float r = pitch.Width / 33.0f * 1.2f;
    const ZVec3f d = end - start;
    const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!(dd > 0.0f)) return nullptr;
    cKTME_Team* other = Side_Of_Kind(control, KTME_INFLUENCE_OTHER);
    if (other == nullptr) return nullptr;
    // The first match in this order wins, highest row first, which need not be the player nearest
    // to start.
    for (int32_t row = r1; row >= r0; --row)
        for (int32_t column = c0; column <= c1; ++column) {
            KTME_GridCell cell;
            cell.x = static_cast<int16_t>(column);
            cell.y = static_cast<int16_t>(row);
            cell.fine = 1;
            ZVec3f centre;
            Fine_Cell_Centre(pitch, cell, &centre.x, &centre.z);
            const ZVec3f f = centre - start;
            const float bq = 2.0f * (f.x * d.x + f.y * d.y + f.z * d.z);
            const float cq = f.x * f.x + f.y * f.y + f.z * f.z - r * r;
            // The discriminant is negative when the line misses the circle of radius r round the
            // cell's centre. With d = (10, 0) and f = (5, 2), r = 3 gives 10000 - 8000, a hit, and
            // r = 1 gives 10000 - 11200, a miss. The line itself is endless; the rectangle of
            // cells keeps the search near the pass.
            if (!(bq * bq - 4.0f * dd * cq >= 0.0f)) continue;
            // -1 or below: the other side reaches the cell.
            if (KTME_Influence_At(control, cell, KTME_INFLUENCE_OTHER) >= -1) continue;
            const int32_t slot = KTME_Covering_Player(control, cell, KTME_INFLUENCE_OTHER);
            if (slot < 0 || slot >= cKTME_Team::ON_PITCH) continue;
            // The slot is used as an index, so a player's slot must equal his place in the array.
            cKTME_Player& p = other->players[slot];
            if (p.Is_Active()) return &p;
        }
    return nullptr;
}
