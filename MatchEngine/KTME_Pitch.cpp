/** @file KTME_Pitch.cpp The pitch's measures, grid conversions, fixed points, random spots, zones and radar. */
#include "KTME_Pitch.h"

#include "BPC_Random.h"

namespace {

// Position codes by coarse cell in a side's own orientation: [column][row], row 0 on its own goal line.
constexpr uint8_t ZONES[11][17] = {
    {1, 1, 1, 1, 1, 2, 2, 2, 16, 16, 12, 12, 12, 12, 15, 15, 15},
    {1, 1, 1, 1, 1, 2, 2, 2, 16, 16, 12, 12, 15, 15, 15, 15, 15},
    {1, 1, 1, 1, 1, 2, 11, 11, 18, 18, 12, 12, 15, 15, 15, 15, 15},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {5, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {7, 7, 7, 7, 8, 8, 11, 11, 18, 18, 14, 15, 6, 6, 6, 6, 6},
    {3, 3, 3, 3, 3, 4, 11, 11, 18, 18, 13, 13, 15, 15, 15, 15, 15},
    {3, 3, 3, 3, 3, 4, 4, 4, 17, 17, 13, 13, 15, 15, 15, 15, 15},
    {3, 3, 3, 3, 3, 4, 4, 4, 17, 17, 13, 13, 13, 13, 15, 15, 15},
};

// Negative values become 0 and values above hi become hi, so the result can index a grid whose
// last index is hi.
int16_t Clamp16(int32_t v, int32_t hi) { return static_cast<int16_t>(v < 0 ? 0 : v > hi ? hi : v); }

// Saturates rather than wraps: 65,540 cast straight to 16 bits would come out as 4, a believable
// column, whereas here it becomes 32,767 and stays off the grid.
int16_t Narrow(int32_t v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int32_t KTME_Whole(float v) {
    // The negated test also catches a value that is not a number, since every comparison with one
    // is false; it then fails v < 0 as well and becomes 0.
    if (!(v > -1.0e9f)) return v < 0.0f ? -1000000000 : 0;
    if (v > 1.0e9f) return 1000000000;
    return static_cast<int32_t>(v);
}

// The measures and influence_time have no initialisers of their own, so both calls are needed, the
// second with true so that the time is set too.
KTME_Pitch::KTME_Pitch() {
    Set_Measures();
    Clear_Influence(true);
}

// Each coarse cell is 1,000 units square and holds 3 x 3 fine cells of about 333.3. The box spans
// x from about 1,833.3 to 9,166.7, the goal area from about 3,833.3 to 7,166.7.
void KTME_Pitch::Set_Measures() {
    Width = 11000.0f;
    Length = 17000.0f;
    Columns = 11;
    Rows = 17;
    Cell_Width = 1000.0f;
    Cell_Length = 1000.0f;
    Centre_X = 5500.0f;
    Centre_Z = 8500.0f;
    Small_Margin = static_cast<float>(500.0 / 3.0);
    Goal_Half_Width = static_cast<float>(2000.0 / 3.0);
    Goal_Area_Half_Width = static_cast<float>(5000.0 / 3.0);
    Box_Half_Width = static_cast<float>(11000.0 / 3.0);
    Box_Depth = 3000.0f;
    Goal_Area_Depth = 1000.0f;
}

// With reset_time false the cells go back to strength -1 and slot 255 but the stamp of the last
// build stays, so a caller can clear and rebuild without losing it.
void KTME_Pitch::Clear_Influence(bool reset_time) {
    for (KTME_InfluenceCell& cell : influence) cell = KTME_InfluenceCell();
    if (reset_time) influence_time = 0.0f;
}

// Truncation goes towards zero: x = -400 still gives column 0, x = -1,200 gives -1, and the
// touchline at 11,000 gives 11, one past the last column. Check the cell before indexing with it.
KTME_GridCell Coarse_Cell(const KTME_Pitch& pitch, float x, float z) {
    KTME_GridCell cell;
    cell.x = Narrow(KTME_Whole(x / pitch.Cell_Width));
    cell.y = Narrow(KTME_Whole(z / pitch.Cell_Length));
    return cell;
}

// The clamp matters at the far edges, where x = Width divides out to about 33 in a grid whose
// columns end at 32. The centre spot, 16.5 by 25.5 cells in, lands in cell (16, 25).
KTME_GridCell Fine_Cell(const KTME_Pitch& pitch, float x, float z) {
    KTME_GridCell cell;
    cell.x = Clamp16(KTME_Whole(x / (pitch.Width / 33.0f)), KTME_GridCell::FINE_LAST_COLUMN);
    cell.y = Clamp16(KTME_Whole(z / (pitch.Length / 51.0f)), KTME_GridCell::FINE_LAST_ROW);
    cell.fine = 1;
    return cell;
}

// Either pointer may be null when only one coordinate is wanted. The cell is not checked; (16, 25)
// gives the centre spot, about (5,500, 8,500).
void Fine_Cell_Centre(const KTME_Pitch& pitch, const KTME_GridCell& cell, float* x, float* z) {
    const float w = pitch.Width / 33.0f;
    const float l = pitch.Length / 51.0f;
    if (x) *x = static_cast<float>(cell.x) * w + w * 0.5f;
    if (z) *z = static_cast<float>(cell.y) * l + l * 0.5f;
}

void Cell_Centre(const KTME_Pitch& pitch, const KTME_GridCell& cell, float* x, float* z) {
    if (!Is_Valid_Cell(cell)) return;
    if (x) *x = pitch.Cell_Width * static_cast<float>(cell.x) + pitch.Cell_Width * 0.5f;
    if (z) *z = static_cast<float>(cell.y) * pitch.Cell_Length + pitch.Cell_Length * 0.5f;
}

// Counted from z = 0 whichever way a side attacks. The limits are about 5,666.7 and 11,333.3; a
// point on a limit belongs to the higher third, and points off either end fall in 0 or 2.
int32_t Pitch_Third(const KTME_Pitch& pitch, const ZVec3f& position) {
    const float third = pitch.Length / 3.0f;
    if (position.z < third) return 0;
    return position.z < 2.0f * third ? 1 : 2;
}

// Zero picks the far edge and any other value the near one: a = 0, b = 1 gives (11,000, 0, 0).
ZVec3f Corner_Point(const KTME_Pitch& pitch, int32_t a, int32_t b) {
    return {a == 0 ? pitch.Width : 0.0f, 0.0f, b == 0 ? pitch.Length : 0.0f};
}

ZVec3f Penalty_Spot(const KTME_Pitch& pitch, int32_t low) {
    return {pitch.Centre_X, 0.0f, low != 0 ? 2.0f * pitch.Goal_Area_Depth : pitch.Length - 2.0f * pitch.Goal_Area_Depth};
}

// Here a nonzero a picks the post with the greater x, the reverse of Corner_Point, while b keeps
// the same sense. The distance is measured outwards from the post: 500 with a = 1 gives x of about
// 6,666.7.
ZVec3f Beside_Goal_Point(const KTME_Pitch& pitch, int32_t a, int32_t b, float distance) {
    const float x = a != 0 ? pitch.Centre_X + pitch.Goal_Half_Width + distance
                           : pitch.Centre_X - pitch.Goal_Half_Width - distance;
    return {x, 0.0f, b == 0 ? pitch.Length : 0.0f};
}

ZVec3f Beside_Goal_Point_Mirror(const KTME_Pitch& pitch, int32_t a, int32_t b, float distance) {
    return Beside_Goal_Point(pitch, a == 0 ? 1 : 0, b, distance);
}

void Goal_Posts(const KTME_Pitch& pitch, bool attacks_up, ZVec3f posts[2]) {
    const float z = attacks_up ? pitch.Length : 0.0f;
    posts[0] = {pitch.Centre_X + pitch.Goal_Half_Width, 0.0f, z};
    posts[1] = {pitch.Centre_X - pitch.Goal_Half_Width, 0.0f, z};
}

void Own_Goal_Posts(const KTME_Pitch& pitch, bool attacks_up, ZVec3f posts[2]) { Goal_Posts(pitch, !attacks_up, posts); }

ZVec3f Own_Goal_Centre(const KTME_Pitch& pitch, bool attacks_up) {
    return {pitch.Centre_X, 0.0f, attacks_up ? 0.0f : pitch.Length};
}

// One draw serves twice: its remainder places the ball and its quotient is the answer. With a
// margin of 166, a draw of 1,000 gives 4 units along and answers 6. The draw is taken even when
// spot is null, so the random stream advances the same either way.
int32_t Goal_Kick_Spot(const KTME_Pitch& pitch, int32_t a, int32_t b, ZVec3f* spot) {
    const int32_t r = Random_Next();
    const int32_t m = KTME_Whole(pitch.Small_Margin);
    const float along = static_cast<float>(r % m);
    if (spot) {
        spot->x = a != 0 ? pitch.Centre_X - pitch.Goal_Area_Half_Width + along
                         : pitch.Centre_X + pitch.Goal_Area_Half_Width - along;
        spot->y = 0.0f;
        spot->z = b != 0 ? pitch.Goal_Area_Depth : pitch.Length - pitch.Goal_Area_Depth;
    }
    return r / m;
}

// The span is 6,666 for both values of inner; only the starting x differs. A draw of 1,000 gives x
// of about 2,833.3 from the box's edge, or 4,833.3 from the goal area's.
ZVec3f Random_Box_Front_Point(const KTME_Pitch& pitch, int32_t inner, int32_t low) {
    const int32_t r = Random_Next();
    const int32_t span = KTME_Whole(pitch.Box_Depth + pitch.Box_Half_Width);
    const float half = inner != 0 ? pitch.Goal_Area_Half_Width : pitch.Box_Half_Width;
    return {pitch.Centre_X - half + static_cast<float>(r % span), 0.0f,
            low != 0 ? pitch.Box_Depth : pitch.Length - pitch.Box_Depth};
}

bool In_Attacked_Box(const KTME_Pitch& pitch, bool attacks_up, const ZVec3f& position) {
    if (position.x < pitch.Centre_X - pitch.Box_Half_Width || position.x > pitch.Centre_X + pitch.Box_Half_Width)
        return false;
    // The box's edges count as inside, and depth is tested on one side only, so a point past the
    // goal line still counts.
    return attacks_up ? position.z >= pitch.Length - pitch.Box_Depth : position.z <= pitch.Box_Depth;
}

bool In_Own_Box(const KTME_Pitch& pitch, bool attacks_up, const ZVec3f& position) {
    return In_Attacked_Box(pitch, !attacks_up, position);
}

void Shift_Z(ZVec3f& position, float amount, int32_t flag) { position.z += flag != 0 ? -amount : amount; }

void Shift_Z_Mirror(ZVec3f& position, float amount, int32_t flag) { Shift_Z(position, amount, flag == 0 ? 1 : 0); }

// low is read only when half is nonzero; it then picks z from 0 to 8,500 or from 8,500 to 17,000.
// Height is left alone.
void Clamp_To_Pitch(const KTME_Pitch& pitch, ZVec3f& position, int32_t half, int32_t low) {
    position.x = Clamp(position.x, 0.0f, pitch.Width);
    if (half == 0)
        position.z = Clamp(position.z, 0.0f, pitch.Length);
    else if (low != 0)
        position.z = Clamp(position.z, 0.0f, pitch.Length * 0.5f);
    else
        position.z = Clamp(position.z, pitch.Length * 0.5f, pitch.Length);
}

void Scatter_Point(const KTME_Pitch& pitch, ZVec3f& position, float scale, float offset) {
    const int32_t c = KTME_Whole(pitch.Cell_Width * scale);
    const int32_t d = KTME_Whole(pitch.Cell_Length * scale);
    // A scale too small to leave one whole unit would make the remainders below divide by zero.
    // Leaving here takes no draws at all.
    if (c == 0 || d == 0) return;
    // The draws are separate statements to fix their order: quadrant, x, z. Quadrant 0 adds both
    // amounts, 1 subtracts only x, 2 subtracts only z and 3 subtracts both. The result is not held
    // on the pitch.
    const int32_t q = Random_Next() % 4;
    const int32_t r1 = Random_Next();
    const int32_t r2 = Random_Next();
    const float dx = static_cast<float>(r1 % c) + offset;
    const float dz = static_cast<float>(r2 % d) + offset;
    position.x += (q == 0 || q == 2) ? dx : -dx;
    position.z += (q == 0 || q == 1) ? dz : -dz;
}

// The axes swap: length along the pitch runs across the radar. The centre spot maps to (377,
// 301.5).
ZVec3f Radar_Point(const KTME_Pitch& pitch, const ZVec3f& position) {
    return {(position.z / pitch.Length) * 376.0f + 189.0f, (position.x / pitch.Width) * 243.0f + 180.0f, -0.1f};
}

int32_t Zone_Position(const KTME_GridCell& cell) {
    // A fine cell is refused because its indices are on another scale and could run past the 11 x
    // 17 table.
    if (cell.fine != 0 || !Is_Valid_Cell(cell)) return 0;
    return ZONES[cell.x][cell.y];
}
