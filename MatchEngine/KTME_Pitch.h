/** @file KTME_Pitch.h The pitch in engine units: its measures, grids, conversions, fixed points, zones and radar. */
#pragma once

#include <cstdint>

#include "KTME_GridCell.h"
#include "ZVec3f.h"

// x runs across the pitch (0-11,000), z along it (goal lines at 0 and 17,000), y is height.
struct KTME_InfluenceCell {
    int16_t with_ball = -1;   // strength of the side with the ball
    int16_t other = -1;
    uint8_t with_ball_slot = 255;  // the covering player's slot
    uint8_t other_slot = 255;
};

// Which fine cells around a player's own (the centre, 16, 16) he reaches; kept for one odd size at a time.
struct KTME_ReachMask {
    static constexpr int32_t SIDE = 33;
    static constexpr int32_t CENTRE = 16;
    int32_t size = 0;  // none built yet
    uint8_t cells[SIDE][SIDE] = {};  // [column][row]
};

struct KTME_Pitch {
    static constexpr int32_t FINE_COLUMNS = 33;
    static constexpr int32_t FINE_ROWS = 51;

    float Width;
    float Length;
    uint8_t Columns;
    uint8_t Rows;
    float Cell_Width;
    float Cell_Length;
    float Centre_X;
    float Centre_Z;
    float Small_Margin;
    float Goal_Half_Width;
    float Goal_Area_Half_Width;
    float Box_Half_Width;
    float Box_Depth;
    float Goal_Area_Depth;
    KTME_InfluenceCell influence[FINE_COLUMNS * FINE_ROWS];  // cell (c, r) at c x 51 + r
    float influence_time;
    KTME_ReachMask reach;

    // The measures, a cleared influence grid and influence time 0.
    KTME_Pitch();
    // The measures only.
    void Set_Measures();
    void Clear_Influence(bool reset_time);
};

// Truncated to whole units; far beyond the pitch (or not a number) held inside the int range, so no
// conversion is undefined.
int32_t KTME_Whole(float v);

// Conversions.
KTME_GridCell Coarse_Cell(const KTME_Pitch& pitch, float x, float z);  // unclamped; fine flag left 0
KTME_GridCell Fine_Cell(const KTME_Pitch& pitch, float x, float z);    // clamped into the fine grid
void Fine_Cell_Centre(const KTME_Pitch& pitch, const KTME_GridCell& cell, float* x, float* z);
// The centre of a valid cell measured in coarse cells whatever its kind; nothing written for an invalid cell.
void Cell_Centre(const KTME_Pitch& pitch, const KTME_GridCell& cell, float* x, float* z);
int32_t Pitch_Third(const KTME_Pitch& pitch, const ZVec3f& position);

// Fixed points (y = 0). A side's ends are given by whether it attacks up (towards z = Length).
ZVec3f Corner_Point(const KTME_Pitch& pitch, int32_t a, int32_t b);
ZVec3f Penalty_Spot(const KTME_Pitch& pitch, int32_t low);
ZVec3f Beside_Goal_Point(const KTME_Pitch& pitch, int32_t a, int32_t b, float distance);
ZVec3f Beside_Goal_Point_Mirror(const KTME_Pitch& pitch, int32_t a, int32_t b, float distance);
// The posts of the goal attacked (Goal_Posts) or defended (Own_Goal_Posts): first at Centre_X + Goal_Half_Width.
void Goal_Posts(const KTME_Pitch& pitch, bool attacks_up, ZVec3f posts[2]);
void Own_Goal_Posts(const KTME_Pitch& pitch, bool attacks_up, ZVec3f posts[2]);
ZVec3f Own_Goal_Centre(const KTME_Pitch& pitch, bool attacks_up);
// Draws one value of the game's stream; answers the draw divided by the margin.
int32_t Goal_Kick_Spot(const KTME_Pitch& pitch, int32_t a, int32_t b, ZVec3f* spot);
ZVec3f Random_Box_Front_Point(const KTME_Pitch& pitch, int32_t inner, int32_t low);
bool In_Attacked_Box(const KTME_Pitch& pitch, bool attacks_up, const ZVec3f& position);
bool In_Own_Box(const KTME_Pitch& pitch, bool attacks_up, const ZVec3f& position);
void Shift_Z(ZVec3f& position, float amount, int32_t flag);
void Shift_Z_Mirror(ZVec3f& position, float amount, int32_t flag);
void Clamp_To_Pitch(const KTME_Pitch& pitch, ZVec3f& position, int32_t half, int32_t low);
// Moves the point by a random amount up to a scaled cell in a random diagonal direction (three draws).
void Scatter_Point(const KTME_Pitch& pitch, ZVec3f& position, float scale, float offset);
// The point on the match screen's 376 x 243 radar (top left at 189, 180), depth -0.1.
ZVec3f Radar_Point(const KTME_Pitch& pitch, const ZVec3f& position);

// The position code (numbering of Get_Position_Group) of a formation's coarse cell in the side's own
// orientation; 0 outside the coarse grid.
int32_t Zone_Position(const KTME_GridCell& cell);
