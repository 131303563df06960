/** @file cWB_MenusElements.cpp One menu's description read into elements, and compiled into a menu file's content. */
#include <algorithm>
#include <set>

#include "FR_Menu_Names.h"
#include "cWB_Menus.h"
#include "cWB_MenusEvents.h"
#include "cWB_MenusSheet.h"
#include "cWB_UiContentCommon.h"

namespace {

// Layer numbers 0 to 20 fix the range of plane keys: Compile makes a key as 1000 x (layer + 1) +
// batch, so layer 0 with batch 1 gives 1001 and layer 20 with batch 998 gives 21998. Changing this
// limit means changing the 21998 tested in MenusElements_Plane_Key_Or_None and quoted in the
// messages beside it.
constexpr int32_t MAX_LAYER = 20;

// The element kinds' type indexes, as the UI's kind table numbers them.
enum : uint16_t { MENUSELEMENTS_KIND_MENU = 6005, MENUSELEMENTS_KIND_TEXTURE = 6008, KIND_TEXT = 6012, KIND_POLY = 6050, KIND_VIEWPORT = 6060,
                  KIND_SCENE_CONTROL = 6061, KIND_ICON3D = 6103, KIND_SPINNER3D = 6104, KIND_GRAPH3D = 6105,
                  KIND_PENT3D = 6106, KIND_PIE3D = 6108, KIND_LEVEL = 6059, KIND_BOX = 6054 };
// The tick box and the slider.
enum : uint16_t { MENUSELEMENTS_KIND_TICKBOX = 6052, MENUSELEMENTS_KIND_SCALER = 6049 };
// The tab list: at most 20 tabs, each caption zero-terminated in 64 bytes.
enum : uint16_t { MENUSELEMENTS_KIND_TABLIST = 6048 };
constexpr size_t MENUSELEMENTS_MAX_TABS = 20;
// The skill badge (the panel spinner) and the frequency-bonus badge.
enum : uint16_t { MENUSELEMENTS_KIND_PANEL_SPINNER = 6058, MENUSELEMENTS_KIND_FREQBONUS = 6057 };
// The button.
enum : uint16_t { MENUSELEMENTS_KIND_BUTTON = 6053 };
// The select box.
enum : uint16_t { MENUSELEMENTS_KIND_SELECTBOX = 6047 };
// The stand-alone scroll bar.
enum : uint16_t { MENUSELEMENTS_KIND_SCROLLBAR = 6055 };
// The line graph: drawn in lines, from no texture.
enum : uint16_t { MENUSELEMENTS_KIND_LINE_GRAPH = 6056 };
// The spreadsheet: its own quads are plain; its cells and scroll bar are counted with its record.
enum : uint16_t { MENUSELEMENTS_KIND_SHEET = 6046 };
// A tick box's caption is held in its record, zero-terminated in 64 bytes.
constexpr size_t MENUSELEMENTS_MAX_CAPTION = 63;
constexpr size_t MAX_SCRIPT = 127;  // the menu block holds the script's name zero-terminated in 128 bytes

// Picks both the reader that ReadMenu runs on an element and the builder that Body calls for it,
// so a new value needs a case in each of those switches and a row in Kinds. Several values share a
// reader but differ in the builder, as the viewport kinds do.
enum class Menu_Block { None, Menu, Texture, Text, Viewport, Icon, Spinner, Pent, Pie, Graph, Level, TickBox, Scaler, Box, TabList, PanelSpinner, FreqBonus, Button,
                        SelectBox,
                        ScrollBar,
                        LineGraph,
                        Sheet };

// What an element without a batch of its own is drawn from: its texture resource, its font's page, or (viewports
// and 3D widgets) a picture of its own; empty for solid quads and menus.
std::string TextureSource(const WB_MenuElement& e, size_t index) {
    // The string returned is a label, compared for equality and nothing else. Compile gathers the
    // labels of a layer in a set and reserves one free batch for each distinct one. Two textures
    // with the same resource share a label and so a batch, while viewports at element indexes 3
    // and 5 give "picture 3" and "picture 5" and need two.
    switch (e.kind) {
    case MENUSELEMENTS_KIND_MENU:
    case KIND_POLY:
    case KIND_SCENE_CONTROL:
    case MENUSELEMENTS_KIND_LINE_GRAPH:
    case MENUSELEMENTS_KIND_SHEET: return {};
    case MENUSELEMENTS_KIND_TEXTURE: return "texture " + std::to_string(e.node.resource_id);
    case KIND_TEXT: return "font " + std::to_string(e.text.font_id);
    case KIND_LEVEL: return "page 2";
    case MENUSELEMENTS_KIND_TICKBOX:
    case MENUSELEMENTS_KIND_SCALER:
    case KIND_BOX:
    case MENUSELEMENTS_KIND_SCROLLBAR: return "page 2";
    // Its bars and captions are drawn from the font atlas.
    case MENUSELEMENTS_KIND_TABLIST: return "texture 10000";
    case MENUSELEMENTS_KIND_PANEL_SPINNER:
    case MENUSELEMENTS_KIND_FREQBONUS: return "page 2";
    case MENUSELEMENTS_KIND_BUTTON: return "page 2";
    case MENUSELEMENTS_KIND_SELECTBOX: return "page 2";
    // Reached by the viewport, the icon and the other 3D kinds. A kind added to the table without
    // a case above lands here too and reserves a batch for each of its elements.
    default: return "picture " + std::to_string(index);
    }
}

// One row of the kind table: the name written in the menu file, the type index that goes into IDs,
// the block that selects reader and builder, and the keys accepted on top of COMMON_KEYS.
struct KindDef {
    const char* name;
    uint16_t type;
    Menu_Block block;
    std::vector<const char*> keys;  // besides the common ones
};

// Copied into the table the first time Kinds() runs, so that first call must come after this
// namespace-scope vector has been constructed. The icon and the graph spell these keys out again
// because they add keys of their own; a change here has to be repeated in those two rows.
const std::vector<const char*> VIEWPORT_KEYS = {"scene", "fov", "camera", "state", "view_options", "line_width"};
// Every panel's frame block, and the caption some panels draw beside themselves.
#define MENUSELEMENTS_FRAME_KEYS "smooth_scroll", "frame_option", "columns", "rows", "column_limit"
// Expands to bare string literals separated by commas, so it can stand only inside a braced list.
// It is used both in the rows of Kinds and in the full key list of ReadMenu, which keeps the two
// in step.
#define MENUSELEMENTS_TITLE_KEYS                                                                                  \
    "title", "title_colour", "title_offset", "title_scale", "title_shadow", "title_align", "title_option",         \
        "title_batch"

// The tick box's and the slider's own keys.
#define MENUSELEMENTS_TICK_SLIDER_KEYS                                                                           \
    "caption", "caption_place", "caption_colour", "caption_font", "number_colour", "number_place", "bands",       \
        "from_right", "range"

// The button's own keys.
#define MENUSELEMENTS_BUTTON_KEYS "popup_anchor", "button_style", "caption_align", "min_width"
// The select box's own keys.
#define MENUSELEMENTS_SELECT_KEYS                                                                                 \
    "select_align", "linked_list", "arrows", "upper_case", "counter", "no_wrap", "item_context", "item_field",    \
        "text_colour", "text_font", "font_size", "text_offset"
// The line graph's own keys.
#define MENUSELEMENTS_LINE_GRAPH_KEYS                                                                             \
    "grid", "auto_scale", "shadow", "league_marks", "draw_mode", "line_thickness", "marker_size", "marker_colour", \
        "grid_spacing", "marker_kind"

// Looked up by name in ReadMenu and by type index in BlockOf, so both must stay unique: BlockOf
// takes the first row with a type, while ReadMenu keeps the last row with a name. A key given to a
// kind here also belongs in the list ReadMenu passes to cWB_Table, since an element's keys are
// held against both lists.
const std::vector<KindDef>& Kinds() {
    // Built once and kept for the life of the program, which is why ReadMenu may hold a plain
    // pointer to a row.
    static const std::vector<KindDef> table = {
        {"menu", MENUSELEMENTS_KIND_MENU, Menu_Block::Menu, {"script", "condition", "menu_flags", "insets"}},
        {"texture", MENUSELEMENTS_KIND_TEXTURE, Menu_Block::Texture, {"texture", "uv", "texture_options"}},
        {"text", KIND_TEXT, Menu_Block::Text, {"font", "text", "max_length", "align", "mode", "line_height", "editable"}},
        {"poly", KIND_POLY, Menu_Block::None, {}},
        {"viewport", KIND_VIEWPORT, Menu_Block::Viewport, VIEWPORT_KEYS},
        {"icon3d", KIND_ICON3D, Menu_Block::Icon,
         {"scene", "fov", "camera", "state", "view_options", "line_width", "icon_options"}},
        {"spinner3d", KIND_SPINNER3D, Menu_Block::Spinner, VIEWPORT_KEYS},
        {"pent3d", KIND_PENT3D, Menu_Block::Pent, VIEWPORT_KEYS},
        {"pie3d", KIND_PIE3D, Menu_Block::Pie, VIEWPORT_KEYS},
        {"graph3d", KIND_GRAPH3D, Menu_Block::Graph,
         {"scene", "fov", "camera", "state", "view_options", "line_width", "popup", "popup_text", "label_planes",
          "bar_colour", "graph_options"}},
        {"scene_control", KIND_SCENE_CONTROL, Menu_Block::None, {}},
        {"level", KIND_LEVEL, Menu_Block::Level, {MENUSELEMENTS_FRAME_KEYS, MENUSELEMENTS_TITLE_KEYS, "strip"}},
        {"tick_box", MENUSELEMENTS_KIND_TICKBOX, Menu_Block::TickBox,
         {MENUSELEMENTS_FRAME_KEYS, "caption", "caption_place", "caption_colour", "caption_font"}},
        {"slider", MENUSELEMENTS_KIND_SCALER, Menu_Block::Scaler,
         {MENUSELEMENTS_FRAME_KEYS, MENUSELEMENTS_TITLE_KEYS, "number_colour", "number_place", "bands", "from_right",
          "range"}},
        {"box", KIND_BOX, Menu_Block::Box,
         {MENUSELEMENTS_FRAME_KEYS, "plain", "pieces", "band", "outlined", "outline_plane"}},
        {"tab_list", MENUSELEMENTS_KIND_TABLIST, Menu_Block::TabList, {MENUSELEMENTS_FRAME_KEYS, "tabs"}},
        {"spinner", MENUSELEMENTS_KIND_PANEL_SPINNER, Menu_Block::PanelSpinner, {MENUSELEMENTS_FRAME_KEYS}},
        {"freq_bonus", MENUSELEMENTS_KIND_FREQBONUS, Menu_Block::FreqBonus, {MENUSELEMENTS_TITLE_KEYS}},
        {"button", MENUSELEMENTS_KIND_BUTTON, Menu_Block::Button,
         {MENUSELEMENTS_FRAME_KEYS, "caption", MENUSELEMENTS_BUTTON_KEYS}},
        {"select_box", MENUSELEMENTS_KIND_SELECTBOX, Menu_Block::SelectBox,
         {MENUSELEMENTS_FRAME_KEYS, MENUSELEMENTS_SELECT_KEYS}},
        {"scroll_bar", MENUSELEMENTS_KIND_SCROLLBAR, Menu_Block::ScrollBar, {MENUSELEMENTS_FRAME_KEYS}},
        {"line_graph", MENUSELEMENTS_KIND_LINE_GRAPH, Menu_Block::LineGraph,
         {MENUSELEMENTS_FRAME_KEYS, MENUSELEMENTS_LINE_GRAPH_KEYS}},
        {"spread_sheet", MENUSELEMENTS_KIND_SHEET, Menu_Block::Sheet, {MENUSELEMENTS_FRAME_KEYS, WB_MENU_SHEET_KEYS}},
    };
    return table;
}

// ReadMenu joins these with the keys of the element's kind and rejects a key found in neither, so
// a key listed here is accepted on elements of every kind, whether or not the kind makes use of
// it.
const char* const COMMON_KEYS[] = {"name",  "kind",  "parent",       "position",  "size",   "layer",
                                   "batch", "colour", "scale",       "rotation",  "focus",  "second_order",
                                   "alignment", "anchor", "inherit", "focusable", "binding", "events",
                                   "handler"};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Returns a reference into the parsed file, so a caller that needs the name after parsing has to
// copy it. An empty string is refused here, which leaves the empty string free to mean "not given"
// in fields such as text_key and handler.
const std::string& Str(const cWB_Table& t, const char* key) {
    const WB_Value& v = t.At(key);
    if (!v.is_string() || v.as_string().str.empty()) WB_Fail(v, Quoted(key) + " must be a name");
    return v.as_string().str;
}

// A menu element's condition: the flow-if table's index, or the condition's name as the table gives it.
int32_t ReadCondition(const cWB_Table& t) {
    // A value that is not a string is read as a number and taken as it stands, without a look in
    // the condition table. The range leaves out -2147483648, so an accepted number can be negated
    // without overflow. A name is resolved through FR_Condition_Index, whose negative result is
    // reported as an unknown condition.
    const WB_Value& value = t.At("condition");
    if (!value.is_string()) return static_cast<int32_t>(t.Int("condition", -2147483647, 2147483647));
    const std::string& name = value.as_string().str;
    const int32_t index = FR_Condition_Index(name);
    if (index < 0) WB_Fail(value, "no flow-if condition \"" + name + "\"");
    return index;
}

// Requires exactly n numbers, neither fewer nor more, each within lo to hi, and writes them to
// out, which must have room for n. Values are written as they are checked, so a fault at the third
// number leaves the first two already stored; the fault ends the reading of the menu, so they are
// not used.
void Floats(const cWB_Table& t, const char* key, float* out, size_t n, double lo, double hi) {
    const WB_Value& v = t.At(key);
    if (!v.is_array() || v.as_array().size() != n)
        WB_Fail(v, Quoted(key) + " must hold " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(WB_Number(v.as_array()[i], key, lo, hi));
}

// Takes a true boolean and refuses 0 and 1. Callers test Has first, so an absent key leaves
// whatever the block starts with.
bool Flag(const cWB_Table& t, const char* key) {
    const WB_Value& v = t.At(key);
    if (!v.is_boolean()) WB_Fail(v, Quoted(key) + " must be true or false");
    return v.as_boolean();
}

// Finds the named resource among those of one kind and packs kind and number into one ID, the kind
// in the upper 16 bits. A kind of 6 and a number of 12, for instance, would give 6 x 65536 + 12 =
// 393228. The number is joined with OR and not masked, so it has to fit in the lower 16 bits.
uint32_t ResourceId(const WB_MenuContext& c, const cWB_Table& t, const char* key, const char* what, int32_t kind) {
    const WB_Value& v = t.At(key);
    const WB_UiResource& e = cWB_UiContentResources::Find(c.resources, Str(t, key), WB_WhereOf(v), what, {kind});
    return (static_cast<uint32_t>(kind) << 16) | static_cast<uint32_t>(e.number);
}

// 0, or a plane key 1000 x (layer + 1) + batch of layers 0-20.
bool MenusElements_Plane_Key_Or_None(const WB_Value& v) {
    // The ends are those of layer 0, batch 1 (1000 + 1) and layer 20, batch 998 (21000 + 998). The
    // integer test comes first because as_integer is meant for a value already known to hold one.
    return v.is_integer() && (v.as_integer() == 0 || (v.as_integer() >= 1001 && v.as_integer() <= 21998));
}

// Shared by the six kinds that show a scene. A key that is absent leaves the field as the block's
// type initialises it, the pattern most of the readers below follow, so defaults are to be changed
// in the block types and not here.
void ReadViewport(const cWB_Table& t, WB_MenuViewportBlock& viewport) {
    if (t.Has("fov")) viewport.field_of_view = static_cast<float>(WB_Number(t.At("fov"), "fov", 1, 179));
    if (t.Has("camera")) viewport.camera_id = static_cast<uint32_t>(t.Int("camera", 0, 0xFFFFFFFF));
    if (t.Has("state")) viewport.state_index = static_cast<int32_t>(t.Int("state", -1, 0x7FFFFFFF));
    if (t.Has("view_options")) viewport.options = static_cast<uint32_t>(t.Int("view_options", 0, 7));
    if (t.Has("line_width")) viewport.line_width = static_cast<float>(WB_Number(t.At("line_width"), "line_width", 0, 64));
}

// The graph's own fields; its pop-up elements must be of the kinds the graph looks them up as.
void ReadGraph(const cWB_Table& t, WB_MenuElement& e, const WB_MenuFind& find) {
    // Stores the element index and the place in the file, not the ID. The pop-up may stand further
    // down the file, where its kind has not been read yet, so ReadMenu checks the kinds after its
    // main loop and uses the stored place for the message. Without the key the index stays -1,
    // which Body turns into ID 0.
    if (t.Has("popup")) {
        e.popup_where = WB_WhereOf(t.At("popup"));
        e.popup = find(Str(t, "popup"), e.popup_where);
    }
    if (t.Has("popup_text")) {
        e.popup_text_where = WB_WhereOf(t.At("popup_text"));
        e.popup_text = find(Str(t, "popup_text"), e.popup_text_where);
    }
    if (t.Has("label_planes")) {
        const WB_Value& v = t.At("label_planes");
        if (!v.is_array() || v.as_array().size() != 4)
            WB_Fail(v, "\"label_planes\" must hold the x-max, y-max, x-min and y-min labels' plane keys");
        for (size_t i = 0; i < 4; ++i) {
            const WB_Value& x = v.as_array()[i];
            // 0 draws the label in the layer above the graph; otherwise a batch of layers 0-20.
            if (!MenusElements_Plane_Key_Or_None(x))
                WB_Fail(x, "\"label_planes\" holds a value that is neither 0 nor a plane key 1001-21998");
            // The position in the array decides the label: x-max, y-max, x-min, y-min. The cast
            // loses nothing, as the check above has limited the value to 0 or 1001-21998.
            e.graph.plane_keys[i] = static_cast<uint32_t>(x.as_integer());
        }
    }
    if (t.Has("bar_colour")) {
        // WB_ReadMenuCorners fills four corners of four bytes each, but the field holds a single
        // colour, so the first corner is copied and the other three are dropped. The other
        // one-colour keys in the readers below work in the same way.
        uint8_t corners[4][4];
        WB_ReadMenuCorners(t.At("bar_colour"), "bar_colour", corners);
        std::copy(corners[0], corners[0] + 4, e.graph.fixed_colour);
    }
    if (t.Has("graph_options")) e.graph.options = static_cast<uint32_t>(t.Int("graph_options", 0, 7));
}

// The two flags can only add their bits: true for both gives 1 + 2 = 3, and false leaves the
// options as they were and does not clear a bit. The counts stop at 32767, the largest value their
// 16-bit fields hold.
void ReadFrame(const cWB_Table& t, WB_MenuFrameBlock& frame) {
    if (t.Has("smooth_scroll") && Flag(t, "smooth_scroll")) frame.options |= 1u;
    if (t.Has("frame_option") && Flag(t, "frame_option")) frame.options |= 2u;
    if (t.Has("columns")) frame.columns = static_cast<int16_t>(t.Int("columns", 0, 32767));
    if (t.Has("rows")) frame.rows = static_cast<int16_t>(t.Int("rows", 0, 32767));
    if (t.Has("column_limit")) frame.column_limit = static_cast<int16_t>(t.Int("column_limit", 0, 32767));
}

// A box: its frame block, piece kinds 0-4 of its corners (top-left, top-right, bottom-left, bottom-right) and
// edges, and the plane its outline draws in.
void ReadBox(const cWB_Table& t, WB_MenuElement& e) {
    // The frame block is read first and on its own, since most panel kinds share it; what follows
    // goes to the box's own record.
    ReadFrame(t, e.frame);
    if (t.Has("plain")) e.box.plain = Flag(t, "plain");
    if (t.Has("band")) e.box.band = Flag(t, "band");
    if (t.Has("outlined")) e.box.outlined = Flag(t, "outlined");
    if (t.Has("outline_plane")) {
        const WB_Value& v = t.At("outline_plane");
        if (!MenusElements_Plane_Key_Or_None(v))
            WB_Fail(v, "\"outline_plane\" is neither 0 nor a plane key 1001-21998");
        e.box.outline_plane_key = static_cast<uint32_t>(v.as_integer());
    }
    if (t.Has("pieces")) {
        // The pieces go through Floats to share its count and range checks, so fractions have to
        // be caught afterwards. A value of 2.5 becomes 2 as an integer, which differs from 2.5
        // when turned back, and is refused. The range 0-4 was checked before, so the conversion
        // cannot overflow.
        float kinds[5];
        Floats(t, "pieces", kinds, 5, 0, 4);
        for (size_t i = 0; i < 5; ++i) {
            if (kinds[i] != static_cast<float>(static_cast<int32_t>(kinds[i]))) WB_Fail(t.At("pieces"), "\"pieces\" must hold whole numbers 0-4");
            e.box.pieces[i] = static_cast<int32_t>(kinds[i]);
        }
    }
}

// The text key must be in every language's menus.toml.
std::string TextKey(const cWB_Table& t, const char* key, const WB_MenuContext& context) {
    // Checking every language at this point is what lets Compile, and the length checks in the
    // readers, call texts.at without a test of their own. A key missing from a single language
    // therefore stops the whole menu, with the folder of that language in the message.
    const std::string& name = Str(t, key);
    for (const WB_MenuLanguage& language : context.languages)
        if (!language.texts.count(name))
            WB_Fail(t.At(key), "no text \"" + name + "\" in " + language.folder + "/menus.toml");
    return name;
}

// A tab list: its frame block and 1-20 tabs, each a caption (a text of at most 63 bytes) and its page element.
void ReadTabList(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context, const WB_MenuFind& find) {
    ReadFrame(t, e.frame);
    // A tab list without the key is accepted and simply has no tabs; an empty array, on the other
    // hand, is a fault.
    if (!t.Has("tabs")) return;
    const WB_Value& v = t.At("tabs");
    if (!v.is_array() || v.as_array().empty() || v.as_array().size() > MENUSELEMENTS_MAX_TABS)
        WB_Fail(v, "\"tabs\" must hold 1-" + std::to_string(MENUSELEMENTS_MAX_TABS) + " tables of a caption and a page");
    for (const WB_Value& item : v.as_array()) {
        // Each tab is a table of its own with just these two keys. Neither is guarded by Has, so a
        // tab is expected to give both its caption and its page.
        const cWB_Table tab(item, "a tab", {"caption", "page"});
        WB_MenuElement::Tab made;
        made.caption_key = TextKey(tab, "caption", context);
        for (const WB_MenuLanguage& language : context.languages)
            if (language.texts.at(made.caption_key).size() > MENUSELEMENTS_MAX_CAPTION)
                WB_Fail(tab.At("caption"), "caption \"" + made.caption_key + "\" in " + language.folder + " is longer than " +
                                               std::to_string(MENUSELEMENTS_MAX_CAPTION) + " bytes");
        // The page may be named before it is defined, as find knows all names by now. Only its
        // index is kept; Body asks for its ID when the menu is compiled, because IDs depend on the
        // menu's first element number.
        made.page = find(Str(tab, "page"), WB_WhereOf(tab.At("page")));
        e.tabs.push_back(made);
    }
}

// Serves the level bar, the slider and the frequency-bonus badge. Colours, offset and the rest are
// stored even when no title is given, but Compile adds a string and counts a quad list only if
// title_key is set.
void ReadTitle(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context) {
    WB_MenuTitle& title = e.title;
    if (t.Has("title")) {
        e.title_key = TextKey(t, "title", context);
        e.title_where = WB_WhereOf(t.At("title"));
    }
    uint8_t corners[4][4];
    if (t.Has("title_colour")) {
        WB_ReadMenuCorners(t.At("title_colour"), "title_colour", corners);
        std::copy(corners[0], corners[0] + 4, title.colour);
    }
    if (t.Has("title_shadow")) {
        WB_ReadMenuCorners(t.At("title_shadow"), "title_shadow", corners);
        std::copy(corners[0], corners[0] + 4, title.shadow);
    }
    if (t.Has("title_offset")) Floats(t, "title_offset", title.offset, 2, -32768, 32767);
    if (t.Has("title_scale")) Floats(t, "title_scale", title.scale, 2, -1000, 1000);
    if (t.Has("title_align")) title.alignment = static_cast<uint16_t>(t.Int("title_align", 0, 3));
    if (t.Has("title_option")) title.option = Flag(t, "title_option");
    // Batch 0 cannot be written, because a title_batch of 0 is how Compile recognises a caption
    // without a batch of its own. The upper end of 998 keeps the batch within the thousand that
    // belongs to the layer.
    if (t.Has("title_batch")) e.title_batch = static_cast<uint32_t>(t.Int("title_batch", 1, 998));
}

// The tick box's caption (a text of every language, short enough for its record), its place, colour and font.
void ReadTickBox(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context) {
    WB_MenuTickBoxBlock& box = e.tick_box;
    if (t.Has("caption")) {
        // The length is tested for each language, since the same key may be short in one and too
        // long in another. It is the size in bytes that counts: 63 bytes and the closing zero fill
        // the 64-byte field.
        e.caption_key = TextKey(t, "caption", context);
        for (const WB_MenuLanguage& language : context.languages)
            if (language.texts.at(e.caption_key).size() > MENUSELEMENTS_MAX_CAPTION)
                WB_Fail(t.At("caption"), "caption \"" + e.caption_key + "\" in " + language.folder + " is longer than " +
                                             std::to_string(MENUSELEMENTS_MAX_CAPTION) + " bytes");
    }
    if (t.Has("caption_place")) box.caption_place = static_cast<int32_t>(t.Int("caption_place", 0, 3));
    if (t.Has("caption_colour")) {
        uint8_t corners[4][4];
        WB_ReadMenuCorners(t.At("caption_colour"), "caption_colour", corners);
        std::copy(corners[0], corners[0] + 4, box.caption_colour);
    }
    // Font numbers start at 1: the first font of the list gives 1, the third gives 3. The order of
    // context.fonts is therefore part of the compiled result, and rearranging it changes the font
    // of every element that names one.
    if (t.Has("caption_font")) {
        const std::string& font = Str(t, "caption_font");
        const auto at = std::find(context.fonts.begin(), context.fonts.end(), font);
        if (at == context.fonts.end()) WB_Fail(t.At("caption_font"), "no font \"" + font + "\" in fonts.toml");
        box.font_id = static_cast<uint32_t>(at - context.fonts.begin() + 1);
    }
}

// The button's caption (a text of every language), pop-up anchor 0-3, style 0-7 (1 info, 2-4 icons), caption
// alignment (0 left, 1 centre, 2 right) and the middle's smallest width (-1 none).
void ReadButton(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context) {
    // No length is checked for this caption, unlike that of a tick box or a tab: Compile puts it
    // among the menu's strings and stores its index, so it does not have to fit a fixed field.
    ReadFrame(t, e.frame);
    WB_MenuButtonBlock& button = e.button;
    if (t.Has("caption")) e.caption_key = TextKey(t, "caption", context);
    if (t.Has("popup_anchor")) button.anchor = static_cast<uint32_t>(t.Int("popup_anchor", 0, 3));
    if (t.Has("button_style")) button.style = static_cast<uint32_t>(t.Int("button_style", 0, 7));
    if (t.Has("caption_align")) button.alignment = static_cast<uint32_t>(t.Int("caption_align", 0, 2));
    if (t.Has("min_width")) button.min_width = static_cast<int32_t>(t.Int("min_width", -1, 32767));
}

// The select box's text alignment (0 left, 1 centre, 2 right), linked-list mode, arrow look, upper case, counter
// text and no wrap; its item binding (a context 0-45 and a field 0-1277 of the primer table), text colour, font,
// font size and the text's vertical offset.
void ReadSelectBox(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context) {
    ReadFrame(t, e.frame);
    WB_MenuSelectBoxBlock& box = e.select_box;
    // The low three bits are cleared before the alignment is put in, so that a default alignment
    // in the block cannot mix with the new one. With 1 as the default, an OR alone would turn a
    // wanted 2 into 3.
    if (t.Has("select_align")) box.bits = (box.bits & ~7u) | static_cast<uint32_t>(t.Int("select_align", 0, 2));
    // Pairs each switch with its bit; bit 5 has no key. The switches add to the alignment in the
    // same word, so centred text with arrows and a counter sets 1 + 16 + 128 = 145. A switch given
    // as false leaves its bit as it was.
    const struct {
        const char* key;
        uint32_t bit;
    } switches[] = {{"linked_list", 1u << 3}, {"arrows", 1u << 4}, {"upper_case", 1u << 6}, {"counter", 1u << 7},
                    {"no_wrap", 1u << 8}};
    for (const auto& s : switches)
        if (t.Has(s.key) && Flag(t, s.key)) box.bits |= s.bit;
    if (t.Has("item_context")) box.item_context = static_cast<int32_t>(t.Int("item_context", 0, 45));
    if (t.Has("item_field")) box.item_field = static_cast<int32_t>(t.Int("item_field", 0, 1277));
    if (t.Has("text_colour")) {
        uint8_t corners[4][4];
        WB_ReadMenuCorners(t.At("text_colour"), "text_colour", corners);
        std::copy(corners[0], corners[0] + 4, box.colours[0]);
    }
    // The second half of font_ref is set to 1 together with the font number. Compile treats a
    // first half of 0 as "no font named" and then counts the text against the default font, so the
    // number written here must start at 1.
    if (t.Has("text_font")) {
        const std::string& font = Str(t, "text_font");
        const auto at = std::find(context.fonts.begin(), context.fonts.end(), font);
        if (at == context.fonts.end()) WB_Fail(t.At("text_font"), "no font \"" + font + "\" in fonts.toml");
        box.font_ref[0] = static_cast<uint16_t>(at - context.fonts.begin() + 1);
        box.font_ref[1] = 1;
    }
    if (t.Has("font_size")) box.font_size = static_cast<float>(WB_Number(t.At("font_size"), "font_size", 1, 1000));
    if (t.Has("text_offset")) box.text_y = static_cast<float>(WB_Number(t.At("text_offset"), "text_offset", -1000, 1000));
}

// The slider's number colour and place (0 none, 1 left, 2 right, 3 centred), value bands, fill side and range.
void ReadScaler(const cWB_Table& t, WB_MenuElement& e) {
    // Place, bands and fill side share one word: the place takes bits 0-1, the bands bit 3 and the
    // fill side bit 6. A number on the right (2) with bands (8) and filling from the right (64)
    // gives 74. All are joined with OR, so they add to what the block already holds.
    WB_MenuScalerBlock& gauge = e.scaler;
    if (t.Has("number_colour")) {
        uint8_t corners[4][4];
        WB_ReadMenuCorners(t.At("number_colour"), "number_colour", corners);
        std::copy(corners[0], corners[0] + 4, gauge.number_colour);
    }
    if (t.Has("number_place")) gauge.gauge_flags |= static_cast<uint32_t>(t.Int("number_place", 0, 3));
    if (t.Has("bands") && Flag(t, "bands")) gauge.gauge_flags |= 1u << 3;
    if (t.Has("from_right") && Flag(t, "from_right")) gauge.gauge_flags |= 1u << 6;
    // The range starts at 1, so a slider cannot be given an empty or a negative range.
    if (t.Has("range")) gauge.range = static_cast<int32_t>(t.Int("range", 1, 0x7FFFFFFF));
}

// The line graph's flag bits (grid and axes, auto-scale, shadow, league marks), draw mode (-1 nothing, 1 the series,
// 2 the grid alone), line and marker sizes, marker colour and kind (0 none, 1 square, 3 cross, 4 badge), and the
// grid's spacing (0: no grid).
void ReadLineGraph(const cWB_Table& t, WB_MenuElement& e) {
    WB_MenuLineGraphBlock& graph = e.line_graph;
    // The position in this array is the bit number, so the order must not change: grid is bit 0
    // and league_marks bit 3.
    const char* const bits[] = {"grid", "auto_scale", "shadow", "league_marks"};
    for (uint32_t bit = 0; bit < 4; ++bit) {
        if (!t.Has(bits[bit])) continue;
        // Here false has an effect, unlike in ReadFrame: it clears the bit. For shadow, true sets
        // 4 and false removes 4, while an absent key keeps the block's default, so a menu can
        // switch off what is on by default.
        graph.flags = Flag(t, bits[bit]) ? graph.flags | 1u << bit : graph.flags & ~(1u << bit);
    }
    const auto num = [&](const char* key, int64_t lo, int64_t hi, int32_t& out) {
        if (t.Has(key)) out = static_cast<int32_t>(t.Int(key, lo, hi));
    };
    num("draw_mode", -1, 2, graph.draw_mode);
    num("line_thickness", 1, 64, graph.line_thickness);
    num("marker_size", 0, 64, graph.marker_size);
    num("grid_spacing", 0, 4096, graph.grid_spacing);
    num("marker_kind", 0, 4, graph.marker_kind);
    if (t.Has("marker_colour")) {
        uint8_t corners[4][4];
        WB_ReadMenuCorners(t.At("marker_colour"), "marker_colour", corners);
        std::copy(corners[0], corners[0] + 4, graph.marker_colour);
    }
}

// Reads the binding's values into the node and the elements it names into the element record as
// indexes, which Compile later turns into IDs. The exit word holds the plug in its low seven bits
// and "back" in bit 7, so plug 5 with back gives 5 + 128 = 133; that is why plugs end at 127.
void ReadBinding(const cWB_Table& element, WB_MenuElement& e, const WB_MenuFind& find) {
    const cWB_Table t(element.At("binding"), "a binding",
                      {"context", "field", "offset", "context_slot", "refresh", "watch", "write", "flow_if", "linked",
                       "second", "target", "exit", "back"});
    // The key packs three numbers: the context in bits 0-5, the field from bit 6 and the offset
    // from bit 17. Context 3, field 10 and offset 1 give 3 + 640 + 131072 = 131715. The limits on
    // the three values keep them from running into each other: 45 fits in 6 bits, 1277 in 11 and
    // 1023 in 10.
    WB_MenuBinding& b = e.node.binding;
    // Works in 64 bits so that the shifts for the key cannot overflow before the result is
    // narrowed. The last argument is used when the key is absent and is not range-checked, which
    // is how plug 0 gets through although a written exit must be at least 1.
    const auto num = [&](const char* key, int64_t lo, int64_t hi, int64_t otherwise) {
        return t.Has(key) ? t.Int(key, lo, hi) : otherwise;
    };
    // The primer table holds contexts 0-45 and fields 0-1277; the key has room for more.
    b.key = static_cast<uint32_t>(num("context", 0, 45, 0) | num("field", 0, 1277, 0) << 6 | num("offset", 0, 1023, 0) << 17);
    b.context_slot = static_cast<int32_t>(num("context_slot", -1, 99, -1));
    b.refresh_period = static_cast<int32_t>(num("refresh", 0, 0x7FFFFFFF, 0));
    b.flow_if = static_cast<int32_t>(num("flow_if", 0, 1, 0));
    // The flow output (by plug) the element leaves its menu through when accepted; plug 0 leaves by none.
    b.exit_word = static_cast<uint32_t>(num("exit", 1, 127, 0));
    // Back: accepted, the element closes its menu and the menu below it shows again (the exception path).
    if (t.Has("back") && Flag(t, "back")) b.exit_word |= 1u << 7;
    // Both keys follow one rule with a gap in it, so the range 0-255 is checked first and the
    // values 100-254 are refused after that. The second letter tells the keys apart when the slot
    // is stored.
    for (const char* key : {"watch", "write"}) {
        if (!t.Has(key)) continue;
        const int64_t slot = t.Int(key, 0, 255);
        if (slot > 99 && slot != 255) WB_Fail(t.At(key), Quoted(key) + " is a context slot 0-99 or 255");
        (key[0] == 'w' && key[1] == 'a' ? b.watch_context : b.write_context) = static_cast<uint8_t>(slot);
    }
    // An absent key leaves the index at -1, which Compile writes as ID 0.
    const auto element_of = [&](const char* key, int32_t& out) {
        if (t.Has(key)) out = find(Str(t, key), WB_WhereOf(t.At(key)));
    };
    element_of("linked", e.linked);
    element_of("second", e.second);
    element_of("target", e.target);
}

// The element's kind block, then its event blocks.
std::vector<uint8_t> Body(const WB_MenuElement& e, Menu_Block block, const WB_MenuIds& ids) {
    // Expects the copy of the element that Compile has prepared, with string indexes and captions
    // already filled in, and not the element as it was read. The kind's block must come first and
    // the event blocks after it in their listed order; their number is stored separately in the
    // node's event_blocks, so the two have to agree.
    std::vector<uint8_t> body;
    switch (block) {
    case Menu_Block::None: break;
    case Menu_Block::Menu: body = WB_BuildMenuMenuBlock(e.menu); break;
    case Menu_Block::Texture: body = WB_BuildMenuTextureBlock(e.uv, e.texture_options); break;
    case Menu_Block::Text: body = WB_BuildMenuTextBlock(e.text); break;
    case Menu_Block::Viewport: body = WB_BuildMenuViewportBlock(e.viewport); break;
    case Menu_Block::Icon: body = WB_BuildMenuIconBlock(e.viewport, e.icon_options); break;
    case Menu_Block::Spinner: body = WB_BuildMenuSpinnerBlock(e.viewport); break;
    case Menu_Block::Pent: body = WB_BuildMenuPentBlock(e.viewport); break;
    case Menu_Block::Pie: body = WB_BuildMenuPieBlock(e.viewport); break;
    case Menu_Block::Graph: {
        // A copy is completed because the element is constant here. The two IDs are left as 0 when
        // the graph names no pop-up or text; asking ids for element -1 would index outside the
        // menu.
        WB_MenuGraphBlock graph = e.graph;
        graph.popup_menu_id = e.popup < 0 ? 0u : ids(e.popup);
        graph.text_id = e.popup_text < 0 ? 0u : ids(e.popup_text);
        body = WB_BuildMenuGraphBlock(e.viewport, graph);
        break;
    }
    case Menu_Block::Level: body = WB_BuildMenuLevelBlock(e.frame, e.strip, e.title); break;
    case Menu_Block::TickBox: body = WB_BuildMenuTickBoxBlock(e.frame, e.tick_box); break;
    case Menu_Block::Scaler: body = WB_BuildMenuScalerBlock(e.frame, e.scaler, e.title); break;
    case Menu_Block::Box: body = WB_BuildMenuBoxBlock(e.frame, e.box); break;
    case Menu_Block::PanelSpinner: {
        // Its layers sit on the planes of its own layer.
        const uint32_t keys[4] = {0, 0, 0, 0};
        body = WB_BuildMenuPanelSpinnerBlock(e.frame, keys);
        break;
    }
    case Menu_Block::FreqBonus: body = WB_BuildMenuFreqBonusBlock(0, e.title); break;
    case Menu_Block::TabList: {
        std::vector<WB_MenuTab> tabs;
        // By now caption_key holds the caption itself and not its key, as Compile has replaced it
        // on its copy.
        for (const WB_MenuElement::Tab& tab : e.tabs) tabs.push_back({tab.caption_key, ids(tab.page)});
        body = WB_BuildMenuTabListBlock(e.frame, tabs);
        break;
    }
    case Menu_Block::Button: body = WB_BuildMenuButtonBlock(e.frame, e.button); break;
    case Menu_Block::SelectBox: body = WB_BuildMenuSelectBoxBlock(e.frame, e.select_box); break;
    case Menu_Block::ScrollBar: body = WB_BuildMenuScrollBarBlock(e.frame); break;
    case Menu_Block::LineGraph: body = WB_BuildMenuLineGraphBlock(e.frame, e.line_graph); break;
    case Menu_Block::Sheet: body = WB_BuildMenuSheetBlock(e.frame, e.sheet); break;
    }
    for (const WB_MenuEvents& events : e.events) {
        std::vector<uint8_t> made;
        // An event is either a script or a sequence, told apart by the name being empty. The
        // script's name is laid into a field of 128 zero bytes without a check of its length here,
        // so it must have been limited before; up to 127 bytes leave a closing zero. The 1 or 0
        // passed as the second argument goes with the form of the data.
        if (!events.lua.empty()) {
            std::vector<uint8_t> name(128, 0);
            std::copy(events.lua.begin(), events.lua.end(), name.begin());
            made = WB_BuildMenuEventBlock(events.id, 1, name);
        } else {
            // The payloads are made only now because they may contain the IDs of other elements,
            // which depend on the number the menu starts from. Each command must have its payload
            // function set, since calling an empty std::function throws.
            std::vector<std::vector<uint8_t>> commands;
            for (const WB_MenuCommand& c : events.commands)
                commands.push_back(WB_BuildAniCommand(c.start, c.end, c.channel, c.code, c.payload(ids)));
            made = WB_BuildMenuEventBlock(events.id, 0, WB_BuildAniStream(commands));
        }
        body.insert(body.end(), made.begin(), made.end());
    }
    return body;
}

// A type that is not in the table yields None, and Body then writes the element's event blocks
// alone. Elements read by ReadMenu get their type from the same table, so they are found.
Menu_Block BlockOf(uint16_t type) {
    for (const KindDef& k : Kinds())
        if (k.type == type) return k.block;
    return Menu_Block::None;
}

}  // namespace

// For "AB" the first step gives k = 1 and h = 65, the second k = 2 and h = (65 + 66) x 2 = 262.
// The arithmetic is unsigned so that large sums wrap around, where signed overflow would be
// undefined. Bytes count as signed whatever the platform's char is: 0xE9 adds -23. The factor
// reaches 1024 and then starts again at 1, and an empty name gives 0.
int32_t WB_MenuNameHash(const std::string& name) {
    uint32_t h = 0, k = 0;
    for (const char c : name) {
        k = (k & 0x3FFu) + 1;
        h = (h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * k;
    }
    return static_cast<int32_t>(h);
}

std::map<std::string, std::string> cWB_Menus::ReadTexts(const std::filesystem::path& file, int32_t code_page) {
    std::map<std::string, std::string> texts;
    // A missing file is no fault in itself: the language just has no texts, and the first menu
    // that names a text key is then refused by TextKey.
    if (!std::filesystem::exists(file)) return texts;
    const WB_Value root = WB_Parse(file.string());
    // The texts are kept in the form they have in the language's code page, so the lengths checked
    // later are bytes of that form and not of the source file.
    for (const auto& [key, value] : root.as_table()) texts[key] = cWB_Table::Encoded(value, key, code_page);
    return texts;
}

// Works in three passes: first all names, so that references can point forwards; then each element
// in full; last the checks that need the kinds or parents of other elements. The menu's first
// number is left at 0, and the caller has to set it before Compile, because it is part of each ID.
// References are kept as element indexes, so the order of the elements must not change afterwards.
WB_MenuDef cWB_Menus::ReadMenu(const std::filesystem::path& file, const WB_MenuContext& context) {
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "a menu", {"resource", "elements"});
    WB_MenuDef menu;
    menu.where = {file.string(), 1};
    std::string stem = file.stem().string();
    // The cast to unsigned char is required: std::tolower is undefined for a negative value, which
    // a char above 127 may be.
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    menu.name = stem;
    menu.resource = Str(top, "resource");
    const WB_UiResource& listed = cWB_UiContentResources::Find(context.resources, menu.resource,
                                                               WB_WhereOf(top.At("resource")), "a menu", {WB_KIND_MENU});
    // Only the file name is compared, without its folder and in lower case on both sides. A
    // resource listed as UI/Main.MNB thus fits main.toml. The check keeps a menu from being tied
    // to the entry of another one.
    std::string listed_file = std::filesystem::path(listed.file).filename().string();
    for (char& c : listed_file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (listed_file != stem + ".mnb")
        WB_Fail(top.At("resource"), "resource \"" + menu.resource + "\" lists " + listed_file + ", not " + stem + ".mnb");

    const auto& items = top.Array("elements");
    // Names first, so that parents, bindings and commands may name elements further down.
    std::map<int32_t, size_t> hashes;
    // The full size is set at once, so the vector does not grow while elements are being read.
    // Both the indexes handed out by find and the reference e in the main loop rely on that.
    menu.elements.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_table()) WB_Fail(items[i], "an element must be a table");
        // The name is fetched from the raw table because the element's keys have not been checked
        // yet; that happens in the second pass.
        const auto it = items[i].as_table().find("name");
        if (it == items[i].as_table().end()) WB_Fail(items[i], "missing key \"name\"");
        if (!it->second.is_string() || it->second.as_string().str.empty()) WB_Fail(it->second, "\"name\" must be a name");
        const std::string& name = it->second.as_string().str;
        const int32_t hash = WB_MenuNameHash(name);
        // Since the hash stands for the name, 0 has to stay free to mean "no element".
        if (hash == 0) WB_Fail(it->second, "element \"" + name + "\" hashes to 0, which is never found");
        // emplace does not replace an entry, so on a clash "at" leads to the earlier element,
        // whose name goes into the message. This catches a name used twice as well as two
        // different names that happen to share a hash.
        const auto [at, fresh] = hashes.emplace(hash, i);
        if (!fresh)
            WB_Fail(it->second, "element \"" + name + "\" has the name hash of element \"" +
                                    menu.elements[at->second].name + "\"");
        menu.elements[i].name = name;
        menu.elements[i].node.name_hash = hash;
    }
    // Gives the index of a named element or throws; it does not return -1, so callers need no
    // test. It refers to local variables of this method and must not be kept by anything that
    // outlives the call, such as a command's payload: names have to be resolved while reading.
    const WB_MenuFind find = [&](const std::string& name, const WB_Where& where) -> int32_t {
        // The game finds elements by hash, but a misspelt name that shares one must not stand for another element.
        const auto at = hashes.find(WB_MenuNameHash(name));
        if (at == hashes.end() || menu.elements[at->second].name != name)
            WB_FailAt(where, "no element \"" + name + "\" in this menu");
        return static_cast<int32_t>(at->second);
    };

    // Remembers where each parent was named, for the check on circular parents after the loop,
    // when the parsed value is no longer at hand. Entries of elements without a parent stay empty
    // and are not used.
    std::vector<WB_Where> parent_where(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const WB_Value& item = items[i];
        // This list joins the keys of all kinds; whether a key suits this element's kind is
        // decided further down, once the kind is known.
        const cWB_Table t(item, "an element",
                          {"name", "kind", "parent", "position", "size", "layer", "batch", "colour", "scale",
                           "rotation", "focus", "second_order", "alignment", "anchor", "inherit", "focusable",
                           "binding", "events", "handler", "script", "condition", "menu_flags", "insets", "texture", "uv",
                           "texture_options", "font", "text", "max_length", "align", "mode", "line_height", "editable", "scene",
                           "fov", "camera", "state", "view_options", "line_width", "icon_options", "popup", "popup_text",
                           "label_planes", "bar_colour", "graph_options", MENUSELEMENTS_FRAME_KEYS,
                           MENUSELEMENTS_TITLE_KEYS, "strip", MENUSELEMENTS_TICK_SLIDER_KEYS,
                           "plain", "pieces", "band", "outlined", "outline_plane", "tabs", MENUSELEMENTS_BUTTON_KEYS,
                           MENUSELEMENTS_SELECT_KEYS, MENUSELEMENTS_LINE_GRAPH_KEYS, WB_MENU_SHEET_KEYS});
        WB_MenuElement& e = menu.elements[i];
        e.where = WB_WhereOf(item);
        const std::string& kind = Str(t, "kind");
        const KindDef* def = nullptr;
        for (const KindDef& k : Kinds())
            if (kind == k.name) def = &k;
        if (def == nullptr) WB_Fail(t.At("kind"), "unknown kind \"" + kind + "\"");
        // Holds strings and not the table's char pointers, so that keys are compared by their
        // text. Because of this check the code below can test for a key without asking about the
        // kind again.
        std::set<std::string> own(std::begin(COMMON_KEYS), std::end(COMMON_KEYS));
        own.insert(def->keys.begin(), def->keys.end());
        for (const auto& [key, value] : item.as_table())
            if (!own.count(key)) WB_Fail(value, "key \"" + key + "\" is not one of a " + kind + " element");
        e.kind = def->type;

        WB_MenuNode& n = e.node;
        if (t.Has("parent")) {
            // An element that is its own parent is caught here at once. Longer circles can be seen
            // only when all parents are known and are left to the walk at the end.
            e.parent = find(Str(t, "parent"), WB_WhereOf(t.At("parent")));
            parent_where[i] = WB_WhereOf(t.At("parent"));
            if (e.parent == static_cast<int32_t>(i)) WB_Fail(t.At("parent"), "element \"" + e.name + "\" is its own parent");
        }
        if (t.Has("position")) {
            float p[2];
            Floats(t, "position", p, 2, -32768, 32767);
            n.x = p[0];
            n.y = p[1];
        }
        if (t.Has("size")) {
            float s[2];
            Floats(t, "size", s, 2, 0, 32767);
            // Fractions of a size are cut off and not rounded: 10.7 becomes 10. The range checked
            // above keeps the conversion to 16 bits within bounds.
            n.width = static_cast<uint16_t>(s[0]);
            n.height = static_cast<uint16_t>(s[1]);
        }
        if (t.Has("layer")) n.layer = static_cast<int32_t>(t.Int("layer", 0, MAX_LAYER));
        // Starts at 1 because 0 is the mark for "no batch of its own" that Compile tests. Batches
        // up to 998 stay below the next layer's keys, which begin 1000 higher.
        if (t.Has("batch")) e.batch = static_cast<uint32_t>(t.Int("batch", 1, 998));
        if (t.Has("colour")) WB_ReadMenuCorners(t.At("colour"), "colour", n.colours);
        if (t.Has("scale")) Floats(t, "scale", n.scale, 3, -1000, 1000);
        if (t.Has("rotation")) Floats(t, "rotation", n.rotation, 3, -360, 360);
        if (t.Has("focus")) n.focus_order = static_cast<int16_t>(t.Int("focus", -1, 999));
        if (t.Has("second_order")) n.second_order = static_cast<int16_t>(t.Int("second_order", -1, 32767));
        // The parts have fixed places: alignment in bits 0-3, anchor in bits 4-8, inherit in bits
        // 10-14 and focusable in bit 20. Alignment 5 with anchor 2 and focusable gives 5 + 32 +
        // 1048576 = 1048613. The word starts from 0 and replaces the node's, so an absent key
        // means zero bits here and not the node's own default.
        uint32_t flags = 0;
        if (t.Has("alignment")) flags |= static_cast<uint32_t>(t.Int("alignment", 0, 15));
        if (t.Has("anchor")) flags |= static_cast<uint32_t>(t.Int("anchor", 0, 31)) << 4;
        if (t.Has("inherit")) flags |= static_cast<uint32_t>(t.Int("inherit", 0, 31)) << 10;
        if (t.Has("focusable") && Flag(t, "focusable")) flags |= 1u << 20;
        n.flags = flags;
        if (t.Has("binding")) ReadBinding(t, e, find);
        if (t.Has("handler")) {
            // Kept as a name and not as the screen's index; the lookup serves just to refuse an
            // unknown one. Compile writes the name into the menu's strings.
            e.handler = Str(t, "handler");
            if (FR_Screen_Index(e.handler) < 0)
                WB_Fail(t.At("handler"), "handler \"" + e.handler + "\" is not one of the game's twelve screens");
        }

        switch (def->block) {
        case Menu_Block::Menu:
            if (t.Has("script")) {
                e.menu.script = Str(t, "script");
                if (e.menu.script.size() > MAX_SCRIPT)
                    WB_Fail(t.At("script"), "script name of " + std::to_string(e.menu.script.size()) +
                                                " bytes, more than 127");
            }
            if (t.Has("condition")) e.menu.condition = ReadCondition(t);
            if (t.Has("menu_flags")) e.menu.flags = static_cast<uint32_t>(t.Int("menu_flags", 0, 31));
            if (t.Has("insets")) {
                // The four numbers stand for left, right, top and bottom, in that order.
                float in[4];
                Floats(t, "insets", in, 4, 0, 32767);
                e.menu.inset_left = in[0];
                e.menu.inset_right = in[1];
                e.menu.inset_top = in[2];
                e.menu.inset_bottom = in[3];
            }
            break;
        case Menu_Block::Texture:
            // Not guarded by Has: an element of this kind is expected to name its texture, while
            // the keys after it may be left out.
            n.resource_id = ResourceId(context, t, "texture", "a texture", WB_KIND_TEXTURE);
            if (t.Has("uv")) Floats(t, "uv", e.uv, 4, 0, 1);
            if (t.Has("texture_options")) e.texture_options = static_cast<uint32_t>(t.Int("texture_options", 0, 3));
            break;
        case Menu_Block::Text:
            if (t.Has("font")) {
                const std::string& font = Str(t, "font");
                const auto at = std::find(context.fonts.begin(), context.fonts.end(), font);
                if (at == context.fonts.end()) WB_Fail(t.At("font"), "no font \"" + font + "\" in fonts.toml");
                // The text element takes the font manager's index, fonts.txt's line.
                e.text.font_id = static_cast<uint32_t>(at - context.fonts.begin() + 1);
            }
            if (t.Has("text")) {
                e.text_key = TextKey(t, "text", context);
                e.text_where = WB_WhereOf(t.At("text"));
            }
            // Has to come before the length check that follows, which compares each language's
            // text with the limit as it now stands, given here or left at the block's default.
            if (t.Has("max_length")) e.text.max_length = static_cast<uint16_t>(t.Int("max_length", 1, 1023));
            // The element keeps no more of its text than that.
            for (const WB_MenuLanguage& language : context.languages)
                if (!e.text_key.empty() && language.texts.at(e.text_key).size() > e.text.max_length)
                    WB_FailAt(e.text_where, "text \"" + e.text_key + "\" in " + language.folder + " is " +
                                                std::to_string(language.texts.at(e.text_key).size()) +
                                                " bytes, more than its element's " + std::to_string(e.text.max_length));
            // The alignment goes to bits 8-9 and the mode to bits 10-12; without a key they are 0
            // and 3. Alignment 2 with mode 3 gives 512 + 3072 = 3584, and an editable text adds
            // 32768. This is an assignment, so the editable bit must be added after it or it would
            // be lost.
            e.text.flags = static_cast<uint32_t>(t.Has("align") ? t.Int("align", 0, 3) : 0) << 8 |
                           static_cast<uint32_t>(t.Has("mode") ? t.Int("mode", 0, 7) : 3) << 10;
            // A field the user types into (bit 15 of the text's flags).
            if (t.Has("editable") && Flag(t, "editable")) e.text.flags |= 1u << 15;
            if (t.Has("line_height"))
                e.text.line_height = static_cast<float>(WB_Number(t.At("line_height"), "line_height", 1, 1000));
            break;
        case Menu_Block::Viewport:
        case Menu_Block::Icon:
        case Menu_Block::Spinner:
        case Menu_Block::Pent:
        case Menu_Block::Pie:
        case Menu_Block::Graph:
            n.resource_id = ResourceId(context, t, "scene", "a scene", WB_KIND_SCENE);
            ReadViewport(t, e.viewport);
            // No test for the icon kind is needed: on the other five kinds of this group the key
            // has already been refused as foreign to the kind.
            if (t.Has("icon_options")) e.icon_options = static_cast<uint32_t>(t.Int("icon_options", 0, 3));
            if (def->block == Menu_Block::Graph) ReadGraph(t, e, find);
            break;
        case Menu_Block::Level:
            ReadFrame(t, e.frame);
            ReadTitle(t, e, context);
            if (t.Has("strip")) e.strip = Flag(t, "strip");
            break;
        case Menu_Block::TickBox:
            ReadFrame(t, e.frame);
            ReadTickBox(t, e, context);
            break;
        case Menu_Block::Scaler:
            ReadFrame(t, e.frame);
            ReadTitle(t, e, context);
            ReadScaler(t, e);
            break;
        case Menu_Block::Box: ReadBox(t, e); break;
        case Menu_Block::TabList: ReadTabList(t, e, context, find); break;
        case Menu_Block::PanelSpinner: ReadFrame(t, e.frame); break;
        case Menu_Block::FreqBonus: ReadTitle(t, e, context); break;
        case Menu_Block::Button: ReadButton(t, e, context); break;
        case Menu_Block::SelectBox: ReadSelectBox(t, e, context); break;
        case Menu_Block::ScrollBar: ReadFrame(t, e.frame); break;
        case Menu_Block::LineGraph:
            ReadFrame(t, e.frame);
            ReadLineGraph(t, e);
            break;
        case Menu_Block::Sheet:
            ReadFrame(t, e.frame);
            WB_ReadMenuSheet(t, e, context, find);
            break;
        case Menu_Block::None: break;
        }
        // Read for elements of any kind, with the same find as the rest, so commands too may name
        // elements further down.
        e.events = WB_ReadMenuEvents(t, context, find);
    }
    // The graph finds its pop-up only as a menu and its text only as a text.
    for (const WB_MenuElement& e : menu.elements) {
        if (e.popup >= 0 && menu.elements[static_cast<size_t>(e.popup)].kind != MENUSELEMENTS_KIND_MENU)
            WB_FailAt(e.popup_where, "the pop-up \"" + menu.elements[static_cast<size_t>(e.popup)].name + "\" is not a menu");
        if (e.popup_text >= 0 && menu.elements[static_cast<size_t>(e.popup_text)].kind != KIND_TEXT)
            WB_FailAt(e.popup_text_where,
                      "the pop-up text \"" + menu.elements[static_cast<size_t>(e.popup_text)].name + "\" is not a text");
    }
    // Gets the whole menu, so it runs after the loop, when all elements have their kinds and
    // fields.
    for (const WB_MenuElement& e : menu.elements) WB_CheckMenuSheet(e, menu);
    // A parent chain that comes back to where it started would hang the tree walks.
    for (size_t i = 0; i < menu.elements.size(); ++i) {
        // Walks up the parents from each element until it reaches one without a parent or comes
        // back to the start. The limit on the steps is needed because the walk can enter a circle
        // that does not contain its start: with A under B, B under C and C under B, the walk from
        // A would go round for good. The circle is then reported when the walk starts from B.
        int32_t at = menu.elements[i].parent;
        for (size_t steps = 0; at >= 0 && steps <= menu.elements.size(); ++steps) {
            if (at == static_cast<int32_t>(i))
                WB_FailAt(parent_where[i], "element \"" + menu.elements[i].name + "\" is its own ancestor");
            at = menu.elements[static_cast<size_t>(at)].parent;
        }
    }
    return menu;
}

// Turns the elements into nodes in the same order, adding up on the way how much each layer has to
// draw, and makes the layer records from these sums at the end. The menu is not changed, since all
// filling in is done on copies, so the same definition can be compiled for one language after
// another. The language must be one of those the menu was checked against.
WB_Menu cWB_Menus::Compile(const WB_MenuDef& menu, const WB_MenuLanguage& language) {
    WB_Menu out;
    // String 0 is the empty string and has to be the first: a string index of 0 stands for "no
    // text", so real texts start at 1.
    out.strings.push_back("");
    std::map<std::string, uint16_t> index;
    // An ID is the kind in the upper half and the element's number across all menus in the lower.
    // The fourth element (index 3) of a menu that starts at 100, if it is a text, gets 6012 x
    // 65536 + 103 = 394002535. The number must not pass 65535, or it would spill into the kind.
    // Only the definition is consulted, so the ID of an element not yet compiled can be asked for.
    const WB_MenuIds ids = [&](int32_t element) {
        const WB_MenuElement& e = menu.elements[static_cast<size_t>(element)];
        return static_cast<uint32_t>(e.kind) << 16 | (menu.first + static_cast<uint32_t>(element));
    };
    // The running count for one layer: quads of the default batch, quads for each batch chosen by
    // key, and the demand for free batches. An element without a batch but with a texture is
    // counted both as plain and as textured.
    struct Use {
        uint32_t plain = 0;
        std::map<uint32_t, uint32_t> batches;
        // Elements drawn from a texture without a batch of their own, and the textures they may bring.
        uint32_t textured = 0;
        std::set<std::string> textures;
    };
    std::map<int32_t, Use> layers;
    for (size_t i = 0; i < menu.elements.size(); ++i) {
        const WB_MenuElement& e = menu.elements[i];
        // A copy, so that IDs and the plane key of this compilation do not end up in the
        // definition.
        WB_MenuNode n = e.node;
        const auto id_of = [&](int32_t element) { return element < 0 ? 0u : ids(element); };
        n.id = ids(static_cast<int32_t>(i));
        n.parent_id = id_of(e.parent);
        n.binding.linked_id = id_of(e.linked);
        n.binding.second_id = id_of(e.second);
        n.binding.target_id = id_of(e.target);
        // Must equal the number of event blocks that Body appends, as both are taken from the same
        // list.
        n.event_blocks = static_cast<int16_t>(e.events.size());
        // The entry is made when a layer is first met, so the file gets a record for each layer
        // that has an element and for no other. The reference stays good while further layers are
        // added, because a std::map does not move its entries.
        Use& use = layers[n.layer];
        if (e.batch != 0) {
            // Layer 2 with batch 5 gives 1000 x 3 + 5 = 3005. Elements that name the same layer
            // and batch share the key, and their count becomes the batch's capacity.
            n.plane_key = 1000u * static_cast<uint32_t>(n.layer + 1) + e.batch;
            ++use.batches[n.plane_key];
        } else {
            ++use.plain;
            const std::string texture = TextureSource(e, i);
            if (!texture.empty()) {
                use.textured += 1;
                use.textures.insert(texture);
                // A box's outline draws its corner and its two edges each from a picture of its own.
                if (e.kind == KIND_BOX) {
                    // These come on top of the one use counted above, so a box asks for four in
                    // all. The names are the same for each box: two boxes in a layer raise the
                    // uses to 8 but still need just four batches.
                    use.textured += 3;
                    use.textures.insert({"box outline corner", "box outline across", "box outline down"});
                }
                // A skill badge's four layers: three from the page, the icon from a picture of its own.
                if (e.kind == MENUSELEMENTS_KIND_PANEL_SPINNER) {
                    // With the use already counted this makes five, but the only new source is the
                    // icon, as the other layers draw from the page that TextureSource named.
                    use.textured += 4;
                    use.textures.insert("spinner icon");
                }
            }
        }
        // The texts and string indexes of this language are filled in on this copy, which is then
        // handed to Body.
        WB_MenuElement element = e;
        // Gives the index of a text and adds the text on its first use. The index offered to
        // emplace is the current number of strings, which is exactly where push_back puts the new
        // one, so the two steps must stay together. A key used by several elements is stored once;
        // two keys with equal texts are stored twice.
        const auto string_of = [&](const std::string& key) {
            auto [at, fresh] = index.emplace(key, static_cast<uint16_t>(out.strings.size()));
            if (fresh) out.strings.push_back(language.texts.at(key));
            return at->second;
        };
        if (!e.text_key.empty()) element.text.string_index = string_of(e.text_key);
        if (!e.handler.empty()) {
            // A handler is the name itself in every language, kept apart from the texts' keys.
            auto [at, fresh] = index.emplace("\x01" + e.handler, static_cast<uint16_t>(out.strings.size()));
            if (fresh) out.strings.push_back(e.handler);
            n.callback_name = at->second;
        }
        if (!e.title_key.empty()) {
            element.title.string = string_of(e.title_key);
            // The caption is a quad list of its own, drawn from the default font's page.
            if (e.title_batch != 0) {
                // The caption takes the layer of its element but a batch of its own. If that is
                // also the batch of the element, both add to the same count: batch 7 for both in
                // layer 0 gives key 1007 a capacity of 2.
                element.title.plane_key = 1000u * static_cast<uint32_t>(n.layer + 1) + e.title_batch;
                ++use.batches[element.title.plane_key];
            } else {
                ++use.textured;
                use.textures.insert("default font");
            }
        }
        // A tick box's caption and a slider's number are quad lists of their own, from their font's page.
        if (e.kind == MENUSELEMENTS_KIND_TICKBOX || e.kind == MENUSELEMENTS_KIND_SCALER) {
            // The caption is copied as text and not as an index, because a tick box's record holds
            // the characters themselves. A slider has no caption key, so for it just the count
            // below matters.
            if (!e.caption_key.empty()) element.tick_box.caption = language.texts.at(e.caption_key);
            // Counted even when there is no caption, so an element of these kinds reserves room
            // for its text in any case.
            ++use.textured;
            use.textures.insert(e.kind == MENUSELEMENTS_KIND_SCALER ? std::string("number font")
                                                                    : "font " + std::to_string(e.tick_box.font_id));
        }
        // The compiled tab list carries each caption's text in place of its key.
        for (WB_MenuElement::Tab& tab : element.tabs) tab.caption_key = language.texts.at(tab.caption_key);
        // A button's caption is a string of the menu, drawn as a quad list of its own from the default font's page.
        if (e.kind == MENUSELEMENTS_KIND_BUTTON) {
            if (!e.caption_key.empty()) element.button.caption = string_of(e.caption_key);
            ++use.textured;
            use.textures.insert("default font");
        }
        // A select box's icon joins the batch beside it; its text is a quad list of its own from its font's page.
        if (e.kind == MENUSELEMENTS_KIND_SELECTBOX) {
            // The box itself was counted above if it has no batch of its own; these two are its
            // icon and its text. Only the text brings a new source, the named font's page or, with
            // a font number of 0, the default font's.
            use.textured += 2;
            use.textures.insert(e.select_box.font_ref[0] != 0 ? "font " + std::to_string(e.select_box.font_ref[0])
                                                              : std::string("default font"));
        }
        // A sheet's pages name their texts; its headers and cells draw from their fonts' pages and the panels' page.
        if (e.kind == MENUSELEMENTS_KIND_SHEET) {
            element.sheet = WB_CompileMenuSheet(e, string_of, ids);
            // Picks the count that the sheet's own quads belong to: that of its batch or the
            // layer's plain one. The reference remains valid even if the callback adds new batch
            // keys to the same map.
            uint32_t& own = e.batch != 0 ? use.batches[n.plane_key] : use.plain;
            WB_CountMenuSheetUses(e, own, use.textured, use.textures, [&use](uint32_t key) { ++use.batches[key]; });
        }
        // Comes last because the body is built from the texts, indexes and the sheet record filled
        // in above; anything set on the copy after this line would not reach the file.
        n.body = Body(element, BlockOf(e.kind), ids);
        out.nodes.push_back(std::move(n));
    }
    // The map is ordered, so the records come out with rising layer numbers, whatever the order of
    // the elements.
    for (const auto& [layer, use] : layers) {
        WB_MenuLayer record;
        record.layer = static_cast<uint32_t>(layer);
        // The dynamic and the static capacity get the same number, here and in each batch, since
        // the count does not tell the two uses apart.
        record.dynamic_capacity = use.plain;
        record.static_capacity = use.plain;
        for (const auto& [key, count] : use.batches) record.batches.push_back({key, count, count});
        // A textured quad joins the layer's batch bound to its texture, or binds a free one: one free batch per
        // texture the layer may show, each with room for all of them.
        uint32_t n = 1;
        // Here t counts the textures served and n is the batch number tried, which skips those
        // already named in the menu. In layer 0 with batch 1 taken and two textures, the first try
        // at 1001 fails, so the free batches become 1002 and 1003.
        for (size_t t = 0; t < use.textures.size(); ++t, ++n) {
            while (use.batches.count(1000u * static_cast<uint32_t>(layer + 1) + n) != 0) ++n;
            record.batches.push_back({1000u * static_cast<uint32_t>(layer + 1) + n, use.textured, use.textured});
        }
        // Needed because the free batches were appended after the named ones and may have lower
        // keys: a named 1005 would otherwise stand before a free 1001.
        std::sort(record.batches.begin(), record.batches.end(),
                  [](const WB_MenuBatch& a, const WB_MenuBatch& b) { return a.key < b.key; });
        out.layers.push_back(std::move(record));
    }
    return out;
}

#undef MENUSELEMENTS_FRAME_KEYS
#undef MENUSELEMENTS_TITLE_KEYS
#undef MENUSELEMENTS_TICK_SLIDER_KEYS
#undef MENUSELEMENTS_BUTTON_KEYS
#undef MENUSELEMENTS_SELECT_KEYS
#undef MENUSELEMENTS_LINE_GRAPH_KEYS
