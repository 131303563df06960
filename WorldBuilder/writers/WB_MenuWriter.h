/** @file WB_MenuWriter.h Menu files ("mnb"): strings and offsets, the 2D layer block, node headers and their kinds' data. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 48-byte data binding at the start of each node header.
struct WB_MenuBinding {
    uint32_t key = 0;         // bits 0-5 context, 6-16 field, 17-26 data offset
    uint32_t exit_word = 0;   // bits 0-6 exit plug, 7 exception path, 8-12 further flags
    uint32_t linked_value = 0;
    uint32_t linked_id = 0;
    uint32_t second_id = 0;
    uint32_t target_id = 0;
    uint32_t selection_slot = 0;
    int32_t context_slot = -1;  // 0-99, -1 none
    int32_t refresh_period = 0;
    int32_t extra_offset = -1;
    uint8_t watch_context = 255;
    uint8_t write_context = 255;
    int32_t flow_if = 0;
};

struct WB_MenuNode {
    static constexpr size_t HEADER_SIZE = 176;

    WB_MenuBinding binding;
    uint32_t plane_key = 0;
    uint32_t id = 0;         // kind in the upper half, item number in the lower
    uint32_t parent_id = 0;  // 0: top level
    uint32_t data_parameter = 0;
    float x = 0, y = 0;
    int32_t layer = 10;
    uint32_t update_mode = 0;
    float scale[3] = {1, 1, 1};
    float rotation[3] = {0, 0, 0};
    float frame_offset[2] = {4, 4};
    float frame_factor = 1;
    uint16_t width = 0, height = 0;
    uint8_t colours[4][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    uint32_t blend = 0x1C0605;  // source 5, destination 6, bits 18-20
    int16_t focus_order = -1;
    int16_t second_order = -1;
    uint16_t callback_name = 0;  // string index, 0 none
    uint32_t resource_id = 0;
    int16_t event_blocks = 0;
    int32_t name_hash = 0;
    uint32_t flags = 0;
    // Everything after the header, written as given: the kind's extra block, its variable data, the event blocks.
    std::vector<uint8_t> body;
};

struct WB_MenuBatch {
    uint32_t key = 0;
    uint32_t static_capacity = 0;
    uint32_t dynamic_capacity = 0;
};

struct WB_MenuLayer {
    uint32_t layer = 0;
    uint32_t dynamic_capacity = 0;  // both 0: no default batch
    uint32_t static_capacity = 0;
    std::vector<WB_MenuBatch> batches;
};

struct WB_Menu {
    // String i starts at offset entry i; index 0 is "no string" for the names that refer to it.
    std::vector<std::string> strings;
    std::vector<WB_MenuLayer> layers;
    std::vector<WB_MenuNode> nodes;
};

// One 176-byte node header.
std::vector<uint8_t> WB_BuildMenuNodeHeader(const WB_MenuNode& node);
// The 8-byte header of one event block (id, kind: 0 sequence, other Lua) followed by its body.
std::vector<uint8_t> WB_BuildMenuEventBlock(uint32_t id, uint32_t kind, const std::vector<uint8_t>& body);
// One animation command record: the 8-byte header (start and end time, channel in bits 0-3 and type code in bits
// 4-9 of the flag word) and the payload of its code.
std::vector<uint8_t> WB_BuildAniCommand(int16_t start, int16_t end, uint32_t channel, uint32_t code,
                                        const std::vector<uint8_t>& payload);
// A sequence block's body: the command count and the command records.
std::vector<uint8_t> WB_BuildAniStream(const std::vector<std::vector<uint8_t>>& commands);
// The picture element's 20-byte block: the texture rectangle (left u, top v, right u, bottom v), two option bits.
std::vector<uint8_t> WB_BuildMenuTextureBlock(const float uv[4], uint32_t options);
// The text element's 68-byte block: its title (none while the title's string index is 0); string index and maximum
// length; the flag word (bits 8-9 alignment, 10-12 mode, 13-18 options); font, key target and line height.
struct WB_MenuTextBlock {
    uint8_t title_colour[4] = {255, 255, 255, 255};
    float title_layout[4] = {-200, 15, 1, 1};
    uint8_t title_options[4] = {255, 0, 0, 0};
    uint32_t title_plane_key = 0;
    uint16_t title_string = 0;
    uint16_t title_flags = 0;  // bits 0-2
    uint16_t string_index = 0;
    uint16_t max_length = 255;
    uint32_t flags = 3u << 10;
    uint32_t font_id = 0;
    uint32_t linked_text_id = 0;
    float line_height = 23;
    float scroll_speed = 1;
};
std::vector<uint8_t> WB_BuildMenuTextBlock(const WB_MenuTextBlock& text);

// The 20 bytes every panel's block starts with: options (bit 0 smooth scroll, bit 1 the second option), then the
// grid's columns, rows and column limit at 12, 14 and 16.
struct WB_MenuFrameBlock {
    uint32_t options = 0;
    int16_t columns = 0, rows = 0, column_limit = 0;
};
void WB_PutMenuFrameBlock(uint8_t* out, const WB_MenuFrameBlock& frame);
// A panel's 32-byte caption record: colour, offset, scale, shadow colour, plane key (0: by layer), the caption's
// string index (0: none) and alignment 0-3 with the option bit.
struct WB_MenuTitle {
    uint8_t colour[4] = {255, 255, 255, 255};
    float offset[2] = {-200, 15};
    float scale[2] = {1, 1};
    uint8_t shadow[4] = {255, 0, 0, 0};
    uint32_t plane_key = 0;
    uint16_t string = 0;
    uint16_t alignment = 0;
    bool option = false;
};
void WB_PutMenuTitle(uint8_t* out, const WB_MenuTitle& title);
// The level bar's 56-byte block: the frame block, the strip bit and the caption record.
std::vector<uint8_t> WB_BuildMenuLevelBlock(const WB_MenuFrameBlock& frame, bool strip, const WB_MenuTitle& title);
// The box's 56-byte block: the frame block, plain, the piece kinds of the four corners and of the edges, the title
// band and always-outlined bits, and the outline's plane key (0: by layer).
struct WB_MenuBox {
    bool plain = false;
    int32_t pieces[5] = {};
    bool band = false;
    bool outlined = false;
    uint32_t outline_plane_key = 0;
};
std::vector<uint8_t> WB_BuildMenuBoxBlock(const WB_MenuFrameBlock& frame, const WB_MenuBox& box);
// A list cell's field record: the base (flag word with the kind in bits 2-6, place, size, binding), then the
// options word of the progress and bonus kinds, or the text part of the text kind (string, options in bits
// 16-19, shadow and text colours, display kind, font). Icons and levels have the base alone.
struct WB_MenuField {
    uint32_t kind = 1;
    uint32_t flag_bits = 0;  // beside the kind: 0 selection, 1 bands, 7 keep colours, 8 colour from data
    float x = 0, y = 0, width = 100, height = 20;
    uint32_t nds_field = 0, nds_context = 0;
    uint32_t options = 0;
    uint16_t string = 0;
    uint8_t shadow[4] = {255, 0, 0, 0};
    uint8_t colour[4] = {255, 255, 255, 255};
    int32_t display_kind = 0;
    uint32_t font = 0;
};
std::vector<uint8_t> WB_BuildMenuFieldRecord(const WB_MenuField& field);
// A column: its 16-byte record (option bits 0-6, page index, sheet index and gap packed in the first word, the
// width, the template's kind, the ID), the header's text record and the template's record (none for a kind
// outside 1-5).
struct WB_MenuColumn {
    uint32_t options = 0;
    uint32_t page_index = 0, sheet_index = 0, gap = 0;
    uint32_t width = 100;
    uint32_t id = 0;
    WB_MenuField header;
    WB_MenuField cell;  // the template; its kind is the column's
};
// A page: its 12-byte record (column count, name string, highlight key, page ID) and its columns.
struct WB_MenuPage {
    uint16_t name = 0;
    uint32_t highlight_key = 0;
    uint32_t id = 0;
    std::vector<WB_MenuColumn> columns;
};
std::vector<uint8_t> WB_BuildMenuPageRecords(const WB_MenuPage& page);
// The spreadsheet's 56-byte block and its pages: the frame block, the first highlighted column (bits 0-7) and the
// sheet's flags 1-3 and 5-8 (bits 8-14), the page count, header and row heights, the plane keys of the scroll bar, header
// band, cursor and held-row marker, and the empty-list notice's ID; then each page's records.
struct WB_MenuSheet {
    uint32_t highlight = 0;
    uint32_t flags = (1u << 7) | (1u << 8);  // the scroll bar and the header band
    int32_t header_height = 28, row_height = 20;
    uint32_t plane_keys[4] = {};
    uint32_t empty_notice = 0;
    uint32_t cursor_alpha = 0;  // 1-255: the focused cursor bar's opacity; 0 keeps it opaque
    std::vector<WB_MenuPage> pages;
};
std::vector<uint8_t> WB_BuildMenuSheetBlock(const WB_MenuFrameBlock& frame, const WB_MenuSheet& sheet);
// The stand-alone scroll bar's 20-byte block: the frame block alone.
std::vector<uint8_t> WB_BuildMenuScrollBarBlock(const WB_MenuFrameBlock& frame);
// The menu element's 152-byte block: condition, flag word (bits 0-3, bit 4 clip), insets left, right, top, bottom,
// and the script name cut to 127 bytes and zero-terminated. A poly has no block.
struct WB_MenuMenuBlock {
    int32_t condition = 0;
    uint32_t flags = 0;
    float inset_left = 0, inset_right = 0, inset_top = 0, inset_bottom = 0;
    std::string script;
};
std::vector<uint8_t> WB_BuildMenuMenuBlock(const WB_MenuMenuBlock& menu);
// The viewport's 28-byte record: a word not read, the spare value, line width, field of view (degrees), camera ID,
// state index (-1 none) and the option bits (0 own frame buffer, 1 clear transparent, 2 interface override).
struct WB_MenuViewportBlock {
    float spare_value = 1;
    float line_width = 1;
    float field_of_view = 45;
    uint32_t camera_id = 0;
    int32_t state_index = -1;
    uint32_t options = 1;
};
std::vector<uint8_t> WB_BuildMenuViewportBlock(const WB_MenuViewportBlock& viewport);
// The 3D icon's 32 bytes: the viewport record, then its option word (bit 0 takes the accept key, bit 1 renders every
// frame).
std::vector<uint8_t> WB_BuildMenuIconBlock(const WB_MenuViewportBlock& viewport, uint32_t options);
// The 3D spinner's 32 bytes: the viewport record and a word it does not read.
std::vector<uint8_t> WB_BuildMenuSpinnerBlock(const WB_MenuViewportBlock& viewport);
// The 3D pentagram's and the 3D pie chart's 28 bytes: the viewport record alone.
std::vector<uint8_t> WB_BuildMenuPentBlock(const WB_MenuViewportBlock& viewport);
std::vector<uint8_t> WB_BuildMenuPieBlock(const WB_MenuViewportBlock& viewport);
// The 3D graph's 60 bytes: the viewport record, then the pop-up menu and text IDs, the plane keys of the x-max,
// y-max, x-min and y-min labels, the fixed bar colour (alpha, red, green, blue) and the option bits (0 scale to the
// largest item, 1 league zones, 2 the fixed colour).
struct WB_MenuGraphBlock {
    uint32_t popup_menu_id = 0;
    uint32_t text_id = 0;
    uint32_t plane_keys[4] = {0, 0, 0, 0};
    uint8_t fixed_colour[4] = {255, 255, 0, 0};
    uint32_t options = 0;
};
std::vector<uint8_t> WB_BuildMenuGraphBlock(const WB_MenuViewportBlock& viewport, const WB_MenuGraphBlock& graph);
// The tick box's 100-byte block: the frame block, the caption's place (0 left, 1 below, 2 right, 3 above), the
// caption cut to 63 bytes and zero-terminated, the caption colour (alpha, red, green, blue) and the font ID (0: the
// default font).
struct WB_MenuTickBoxBlock {
    int32_t caption_place = 1;
    std::string caption;
    uint8_t caption_colour[4] = {255, 0, 0, 0};
    uint32_t font_id = 0;
};
std::vector<uint8_t> WB_BuildMenuTickBoxBlock(const WB_MenuFrameBlock& frame, const WB_MenuTickBoxBlock& box);
// The slider's 64-byte block: the frame block, the number colour, the gauge bits (0-2 number place, 3 value bands,
// 6 fill from the right), the range and the caption record.
struct WB_MenuScalerBlock {
    uint8_t number_colour[4] = {255, 255, 255, 255};
    uint32_t gauge_flags = 0;
    int32_t range = 100;
};
std::vector<uint8_t> WB_BuildMenuScalerBlock(const WB_MenuFrameBlock& frame, const WB_MenuScalerBlock& gauge,
                                             const WB_MenuTitle& title);
// The tab list's block: the frame block and the tab count (24 bytes), then a 68-byte record per tab, its caption
// in 64 bytes (a caption of 64 bytes or more fills them without a terminator) and its page's element ID.
struct WB_MenuTab {
    std::string caption;
    uint32_t target_id = 0;
};
std::vector<uint8_t> WB_BuildMenuTabListBlock(const WB_MenuFrameBlock& frame, const std::vector<WB_MenuTab>& tabs);
// The panel spinner's 36-byte block: the frame block and the plane keys (0: by layer) of its glow, band, ring and
// icon.
std::vector<uint8_t> WB_BuildMenuPanelSpinnerBlock(const WB_MenuFrameBlock& frame, const uint32_t plane_keys[4]);
// The frequency-bonus badge's 36-byte block: its record word and its caption record (none while its string is 0).
std::vector<uint8_t> WB_BuildMenuFreqBonusBlock(uint32_t record_word, const WB_MenuTitle& title);
// The line graph's 48-byte block: the frame block, flag bits 0-3 (grid and axes, auto-scale, shadow, league
// marks), draw mode, line thickness, marker size, marker colour (alpha, red, green, blue), grid spacing, marker kind.
struct WB_MenuLineGraphBlock {
    uint32_t flags = 5;
    int32_t draw_mode = 2;
    int32_t line_thickness = 2;
    int32_t marker_size = 1;
    uint8_t marker_colour[4] = {255, 255, 255, 255};
    int32_t grid_spacing = 20;
    int32_t marker_kind = 0;
};
std::vector<uint8_t> WB_BuildMenuLineGraphBlock(const WB_MenuFrameBlock& frame, const WB_MenuLineGraphBlock& graph);
// The button's 28-byte block: the frame block, then a word of the caption's string index (bits 0-15), pop-up anchor
// (16-17), style (18-20) and caption alignment (21-22), then the middle's smallest width (-1 none).
struct WB_MenuButtonBlock {
    uint16_t caption = 0;
    uint32_t anchor = 1;
    uint32_t style = 0;
    uint32_t alignment = 1;
    int32_t min_width = 100;
};
std::vector<uint8_t> WB_BuildMenuButtonBlock(const WB_MenuFrameBlock& frame, const WB_MenuButtonBlock& button);
// The select box's 52-byte block: the frame block, its bits (0-2 alignment, 3 linked-list mode, 4-5 style, 6 upper
// case, 7 counter text, 8 no wrap), the item binding's field and context, two text colours, the font reference
// (index, use), the font size and the text's vertical offset.
struct WB_MenuSelectBoxBlock {
    uint32_t bits = 1;
    int32_t item_field = 0;
    int32_t item_context = 0;
    uint8_t colours[2][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}};
    uint16_t font_ref[2] = {0, 0};
    float font_size = 60.0f;
    float text_y = 0.0f;
};
std::vector<uint8_t> WB_BuildMenuSelectBoxBlock(const WB_MenuFrameBlock& frame, const WB_MenuSelectBoxBlock& box);
// The whole file image.
std::vector<uint8_t> WB_BuildMenuFile(const WB_Menu& menu);
// Writes the file through the platform's file layer; false on failure.
bool WB_WriteMenuFile(const char* path, const WB_Menu& menu);
