/** @file cUIP_Line_Graph.cpp The line graph: its record, the grid and axes, the series with its shadow, the markers. */
#include "cUIP_Line_Graph.h"

#include <algorithm>
#include <cmath>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "cBPC_Reader.h"
#include "cUI_ElementKinds.h"
#include "cUI_System.h"
#include "cZE_Interface.h"

namespace {
// Draws a series of whole numbers as a line chart over a grid, using immediate line calls instead
// of stored quads. Tick runs each frame and picks the drawing by mode: the series with grid,
// shadow and markers, or the grid alone. The numbers come from the graph's own store, which a
// reset fills with random demonstration values. All graphs share one point buffer, so the markers
// must be drawn straight after the series that filled it. Places are worked out from the scaled
// size and the centre of the element, with y growing downwards.
constexpr uint32_t kLineGraphDrawn = cUI_Base::CH_REDRAW | cUI_Base::CH_COLOUR;
constexpr uint32_t kLineGraphLowFlags = 0x7u;
// Alpha comes first, as in the other colours here, so this is opaque black.
constexpr uint8_t kLineGraphBlack[4] = {255, 0, 0, 0};

// A palette word 0xAARRGGBB as bytes alpha, red, green, blue.
void LineGraph_Bytes(uint32_t word, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>(word >> 24);
    out[1] = static_cast<uint8_t>(word >> 16);
    out[2] = static_cast<uint8_t>(word >> 8);
    out[3] = static_cast<uint8_t>(word);
}
}  // namespace

cUIP_Line_Graph::Point cUIP_Line_Graph::points[MAX_POINTS];
// Shared by all graphs, so each reset continues the random stream and graphs made one after
// another get different demonstration values.
int32_t cUIP_Line_Graph::random_seed = BPC_RANDOM_START_SEED;

cUIP_Line_Graph::cUIP_Line_Graph() { cUIP_Line_Graph::ReleaseMembers(); }

// Does not go through ReleaseMembers, because that would fill the store with a new demonstration
// series.
cUIP_Line_Graph::~cUIP_Line_Graph() {
    club_list.Clear();
    store.Delete_Store();
}

void cUIP_Line_Graph::ReleaseMembers() {
    cUIP_Frame::ReleaseMembers();
    grid_spacing = 20;
    SetWidth(400);
    SetHeight(130);
    line_thickness = 2;
    draw_mode = MODE_GRID_ONLY;
    max_value = 100;
    LineGraph_Bytes(UI_Palette[UI_PALETTE_LIGHT_GREY], grid_colour);
    point_count = 0;
    // Only the four record bits are reset: grid and shadow on, auto-scale and league marks off.
    // Higher bits survive.
    graph_flags = (graph_flags & ~LG_RECORD_BITS) | LG_GRID | LG_SHADOW;
    club_list.Clear();
    LineGraph_Bytes(UI_Palette[UI_PALETTE_WHITE], marker_colour);
    RefreshLook();
    marker_size = 1;
    marker_kind = MARKER_NONE;
    // Allows the warning about a series that is too long to be printed once more after a reset.
    warned_long = false;
    FillDemonstration();
}

// Gives a new or reset graph something to show before real data arrives. The list is cleared first
// so that values from an earlier fill do not stay in front of the new ones. Should the store yield
// no integer list, point_count is still set but no items are added.
void cUIP_Line_Graph::FillDemonstration() {
    point_count = Random_Range(0, &random_seed, 25);
    store.Create_Store(INT_STORE);
    cBPC_Filter<int32_t>* list = store.Get_INT_List();
    if (list == nullptr) return;
    list->Clear();
    if (point_count > 0) list->Resize(point_count);
    for (int32_t i = 0; i < point_count; ++i) list->Add(Random_Range(0, &random_seed, 100));
}

// The colour bytes are passed on in their stored order: alpha, red, green, blue. Without a current
// interface nothing is drawn.
void cUIP_Line_Graph::Line(float x0, float y0, float x1, float y1, float width, const uint8_t colour[4]) {
    if (cZE_Interface* gl = cZE_Interface::GetCurrent()) gl->DrawLineBytes(x0, y0, x1, y1, width, colour[0], colour[1], colour[2], colour[3]);
}

// Draws whether or not anything is marked, because the lines are not kept between frames. A mode
// other than the two tested draws nothing, but the marks are still cleared.
int32_t cUIP_Line_Graph::Tick(int32_t frame) {
    if (frame == -1) return 1;
    if (draw_mode == MODE_SERIES) DrawSeries();
    if (draw_mode == MODE_GRID_ONLY) DrawGridOnly();
    change_flags &= ~kLineGraphDrawn;
    flags &= ~kLineGraphLowFlags;
    return 1;
}

void cUIP_Line_Graph::DrawGrid() {
    // A spacing below 1 would divide by zero or give a negative line count. The axes are skipped
    // together with the grid lines in that case.
    if ((graph_flags & LG_GRID) == 0 || grid_spacing < 1) return;
    const float w = GetScaledWidth(), h = GetScaledHeight();
    const ZVec3f c = GetPositionEx(false);
    const float left = c.x - w / 2, bottom = c.y + h / 2;
    const float width = static_cast<float>(line_thickness);
    // No more lines than a screen could hold, whatever scale a menu gives.
    const int32_t n = static_cast<int32_t>(std::clamp(std::trunc(static_cast<double>(h) / grid_spacing), 0.0, 32767.0));
    for (int32_t k = 1; k <= n; ++k) {
        const float y = bottom - static_cast<float>(k) * static_cast<float>(grid_spacing);
        Line(left, y, left + w, y, width, grid_colour);
    }
    Line(left, bottom, left + w, bottom, width, grid_colour);
    Line(left, bottom, left, bottom - h, width, grid_colour);
    // League marks: the record may ask for them, but they show nothing yet.
}

// A negative item counts as a very large number: -1 reads as 4294967295. DrawSeries reads the
// items the same way, so the scale and the plotted values agree.
uint32_t cUIP_Line_Graph::Largest(const cBPC_Filter<int32_t>& list) {
    uint32_t most = 0;
    const int32_t* items = list.GetItems();
    for (int32_t i = 0; i < list.GetCount(); ++i) most = std::max(most, static_cast<uint32_t>(items[i]));
    return most;
}

cBPC_Filter<int32_t>* cUIP_Line_Graph::Series() {
    cBPC_Filter<int32_t>* list = store.Get_INT_List();
    if (list == nullptr || list->GetCount() <= 0 || (element_flags & EF_NEEDS_REFRESH) != 0) return nullptr;
    return list;
}

// Maps each item to a point and joins neighbours with lines. The grid is drawn before the series
// is checked, so an empty or waiting store still shows a grid. A single item gives no line, only a
// marker if a kind is set.
void cUIP_Line_Graph::DrawSeries() {
    DrawGrid();
    cBPC_Filter<int32_t>* list = Series();
    if (list == nullptr) return;
    point_count = list->GetCount();
    // A longer series would not fit the shared points: the first 500 are drawn.
    const int32_t shown = std::min(point_count, MAX_POINTS);
    if (point_count > MAX_POINTS && !warned_long) {
        warned_long = true;
        BPC_WarningPrintf("line graph %08x: %d points, the first %d drawn\n", static_cast<unsigned>(id.GetValue()), static_cast<int>(point_count), MAX_POINTS);
    }
    uint8_t main_colour[4];
    GetCornerColour(0, main_colour);
    double m = static_cast<double>(max_value);
    if ((graph_flags & LG_AUTO_SCALE) != 0) {
        const uint32_t most = Largest(*list);
        max_value = static_cast<int32_t>(most);
        // A series of zeros would otherwise give 0 / 0 for every point; dividing by 1 puts them
        // all on the bottom line.
        m = most > 0 ? static_cast<double>(most) : 1.0;
    }
    const float w = GetScaledWidth(), h = GetScaledHeight();
    const ZVec3f c = GetPositionEx(false);
    const float left = c.x - w / 2, bottom = c.y + h / 2;
    // A cursor of 1 or less would divide by zero or step backwards: it counts as not set.
    const int32_t cursor = list->GetPosition();
    // The points span the full width: 5 points over 400 are 100 apart. The full count is used, not
    // the drawn one, so 1000 points leave the 500 drawn ones in about the left half.
    float step = point_count > 1 ? w / static_cast<float>(point_count - 1) : w;
    // A cursor above 1 sets how many places the width is divided into. With a cursor of 11 and a
    // width of 400 the step is 40, so 5 points reach only 160.
    if (cursor > 1) step = w / static_cast<float>(cursor - 1);
    const int32_t* items = list->GetItems();
    // Pass 0 is the black shadow and pass 1 the series itself, so the series lies on top. Without
    // the shadow flag the loop starts at pass 1.
    for (int32_t pass = (graph_flags & LG_SHADOW) != 0 ? 0 : 1; pass < 2; ++pass) {
        const float o = pass == 0 ? SHADOW_OFFSET : 0.0f;
        const uint8_t* colour = pass == 0 ? kLineGraphBlack : main_colour;
        float pen_x = 0, pen_y = 0;
        for (int32_t i = 0; i < shown; ++i) {
            const double r = static_cast<double>(static_cast<uint32_t>(items[i])) / m;
            // With a maximum of 100 and a height of 130, an item of 50 lies 65 above the bottom.
            // Zero is placed one unit below the bottom so its line does not cover the axis
            // exactly.
            const float y = r <= 0.0 ? bottom + 1.0f : bottom - h * static_cast<float>(r);
            const float x = left + static_cast<float>(i) * step;
            // Stored without the shadow offset, so both passes write the same points and the
            // markers sit on the series.
            points[i] = Point{x, y};
            if (i > 0) Line(pen_x, pen_y, x + o, y - o, static_cast<float>(line_thickness), colour);
            pen_x = x + o;
            pen_y = y - o;
        }
    }
    DrawMarkers(points, shown);
}

void cUIP_Line_Graph::DrawGridOnly() {
    DrawGrid();
    // Keeps the point count current although no series is drawn in this mode.
    if (cBPC_Filter<int32_t>* list = Series()) point_count = list->GetCount();
}

int32_t cUIP_Line_Graph::DrawMarkers(const Point* at, int32_t count) {
    if (marker_kind == MARKER_NONE) return 0;
    // The limit of 151 is separate from the 500 drawn points, so a long series has markers on its
    // first part only.
    const int32_t n = std::min(count, MAX_MARKERS);
    for (int32_t i = 0; i < n; ++i) {
        if (marker_kind == MARKER_SQUARE) DrawSquareMarker(at[i].x, at[i].y);
        if (marker_kind == MARKER_CROSS) DrawCrossMarker(at[i].x, at[i].y);
        // Club badges: nothing fills the club list, and how a badge would show is not settled.
    }
    return 1;
}

void cUIP_Line_Graph::DrawSquareMarker(float x, float y) {
    // The size is added to a base of 4: size 1 gives a square of side 5, reaching 2.5 each way
    // from the point. The cross uses the same extent.
    const float s = static_cast<float>(marker_size) + 4.0f;
    const float x0 = x - s / 2, y0 = y - s / 2, x1 = x0 + s, y1 = y0 + s;
    Line(x0, y0, x1, y0, 2.0f, marker_colour);
    Line(x0, y1, x1, y1, 2.0f, marker_colour);
    Line(x0, y0, x0, y1, 2.0f, marker_colour);
    Line(x1, y0, x1, y1, 2.0f, marker_colour);
}

void cUIP_Line_Graph::DrawCrossMarker(float x, float y) {
    const float half = (static_cast<float>(marker_size) + 4.0f) * 0.5f;
    Line(x - half, y - half, x + half, y + half, 2.0f, marker_colour);
    Line(x + half, y - half, x - half, y + half, 2.0f, marker_colour);
}

int32_t cUIP_Line_Graph::RefreshNDS() {
    cUIP_Frame::RefreshNDS();
    cBPC_Filter<int32_t>* list = store.Get_INT_List();
    if (list == nullptr) return 0;
    // Updates max_value on a data refresh, so GetMaxValue is right before the next draw. An empty
    // list gives 0 here.
    if ((graph_flags & LG_AUTO_SCALE) != 0) {
        max_value = static_cast<int32_t>(Largest(*list));
        element_flags |= EF_PRIMED;
    }
    return 1;
}

int32_t cUIP_Line_Graph::Invalidate() {
    cUI_Base::Invalidate();
    return 1;
}

int32_t cUIP_Line_Graph::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

// Adds the matrix mark to a normal refresh. Tick does not clear that mark.
int32_t cUIP_Line_Graph::Relayout() {
    RefreshLook();
    change_flags |= CH_MATRIX;
    return 1;
}

cUI_Base* cUIP_Line_Graph::Clone() const {
    auto* copy = new cUIP_Line_Graph();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Line_Graph::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUIP_Frame::CopyFrom(source);
    // Set before the type check, so the graph is marked even if the source is another kind of
    // element.
    change_flags |= CH_REDRAW;
    const auto* other = dynamic_cast<const cUIP_Line_Graph*>(&source);
    if (other == nullptr) return;
    draw_mode = other->draw_mode;
    grid_spacing = other->grid_spacing;
    line_thickness = other->line_thickness;
    max_value = other->max_value;
    graph_flags = (graph_flags & ~LG_RECORD_BITS) | (other->graph_flags & LG_RECORD_BITS);
    std::copy(other->grid_colour, other->grid_colour + 4, grid_colour);
    std::copy(other->marker_colour, other->marker_colour + 4, marker_colour);
    marker_size = other->marker_size;
    marker_kind = other->marker_kind;
}

cUIP_Line_Graph& cUIP_Line_Graph::operator=(const cUIP_Line_Graph& source) {
    Assign(source);
    return *this;
}

// The element must be a cUIP_Line_Graph, since the cast is unchecked. The fields lie at offsets 20
// to 47 after the node header. Grid colour and maximum are not read, so they keep their reset
// values. Mode, spacing and marker kind are taken unchecked: the drawing code shows nothing for an
// unknown mode or kind and skips the grid for a spacing below 1.
int32_t cUIP_Line_Graph::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* e = static_cast<cUIP_Line_Graph*>(element);
    e->LoadFrame(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    e->graph_flags = (e->graph_flags & ~LG_RECORD_BITS) | (BPC_GetU32(block + 20) & LG_RECORD_BITS);
    e->draw_mode = BPC_GetI32(block + 24);
    e->line_thickness = BPC_GetI32(block + 28);
    e->marker_size = BPC_GetI32(block + 32);
    std::copy(block + 36, block + 40, e->marker_colour);
    e->grid_spacing = BPC_GetI32(block + 40);
    e->marker_kind = BPC_GetI32(block + 44);
    return UI_ReadEventBlocks(e, node, file);
}
