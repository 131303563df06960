/** @file cUIP_Line_Graph.h A line chart of its store's whole numbers over a grid, drawn each frame as single lines. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cNDS_Store.h"
#include "cUIP_Frame.h"

class cBPC_Reader;

class cUIP_Line_Graph : public cUIP_Frame {
public:
    static constexpr uint32_t EXTRA_SIZE = 48;
    static constexpr int32_t MAX_POINTS = 500;
    static constexpr int32_t MAX_MARKERS = 151;
    static constexpr int32_t INT_STORE = 4;
    enum : uint32_t { LG_GRID = 1u << 0, LG_AUTO_SCALE = 1u << 1, LG_SHADOW = 1u << 2, LG_LEAGUE_MARKS = 1u << 3, LG_RECORD_BITS = 0xFu };
    enum : int32_t { MODE_SERIES = 1, MODE_GRID_ONLY = 2 };
    enum : int32_t { MARKER_NONE = 0, MARKER_SQUARE = 1, MARKER_CROSS = 3, MARKER_BADGE = 4 };
    static constexpr float SHADOW_OFFSET = 4.0f;
    struct Point {
        float x, y;
    };

    cUIP_Line_Graph();
    ~cUIP_Line_Graph() override;

    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    // Draws the graph (frame -1: nothing); the redraw requests cleared, a re-layout kept. 1.
    int32_t Tick(int32_t frame) override;
    // The base's refresh; 0 without an INT list; auto-scale takes the largest item and marks the data changed.
    int32_t RefreshNDS() override;
    cNDS_Store* GetStore() override { return &store; }
    int32_t Invalidate() override;
    int32_t RefreshLook() override;
    // The looks, not the points, the store or the clubs.
    void CopyFrom(const cUI_Base& source) override;
    cUIP_Line_Graph& operator=(const cUIP_Line_Graph& source);

    int32_t Relayout();
    void DrawGrid();
    void DrawSeries();
    void DrawGridOnly();
    // 0 with no marker kind; else markers on the first `count` points (at most 151). 1.
    int32_t DrawMarkers(const Point* points, int32_t count);
    void DrawSquareMarker(float x, float y);
    void DrawCrossMarker(float x, float y);
    // The points of the last series draw (shared by every line graph).
    static const Point* GetPoints() { return points; }
    // The demonstration series' stream; a test fixes it.
    static void SetRandomSeed(int32_t seed) { random_seed = seed; }

    uint32_t GetGraphFlags() const { return graph_flags; }
    void SetGraphFlags(uint32_t value) { graph_flags = value; }
    int32_t GetDrawMode() const { return draw_mode; }
    void SetDrawMode(int32_t value) { draw_mode = value; }
    int32_t GetGridSpacing() const { return grid_spacing; }
    void SetGridSpacing(int32_t value) { grid_spacing = value; }
    int32_t GetLineThickness() const { return line_thickness; }
    int32_t GetPointCount() const { return point_count; }
    int32_t GetMaxValue() const { return max_value; }
    void SetMaxValue(int32_t value) { max_value = value; }
    const uint8_t* GetGridColour() const { return grid_colour; }
    const uint8_t* GetMarkerColour() const { return marker_colour; }
    int32_t GetMarkerSize() const { return marker_size; }
    int32_t GetMarkerKind() const { return marker_kind; }
    void SetMarkerKind(int32_t value) { marker_kind = value; }
    cBPC_Filter<cID>& GetClubList() { return club_list; }

    static cUI_Base* Create() { return new cUIP_Line_Graph(); }
    // The node header and frame block, the graph's fields, the event blocks. 1 unless the blocks fail.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    // The series checks: an INT store with items and no re-prime pending; its list, else null.
    cBPC_Filter<int32_t>* Series();
    // The largest item read unsigned; 0 for none.
    static uint32_t Largest(const cBPC_Filter<int32_t>& list);
    void Line(float x0, float y0, float x1, float y1, float width, const uint8_t colour[4]);
    void FillDemonstration();

    static Point points[MAX_POINTS];
    static int32_t random_seed;

    uint32_t graph_flags = LG_GRID | LG_SHADOW;
    int32_t draw_mode = MODE_GRID_ONLY;
    int32_t grid_spacing = 20;
    int32_t line_thickness = 2;
    int32_t point_count = 0;
    int32_t max_value = 100;
    uint8_t grid_colour[4] = {255, 255, 255, 255};
    uint8_t marker_colour[4] = {255, 255, 255, 255};
    int32_t marker_size = 1;
    int32_t marker_kind = MARKER_NONE;
    cNDS_Store store;
    cBPC_Filter<cID> club_list;
    bool warned_long = false;
};
