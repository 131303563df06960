/** @file cWB_MenusSheet.cpp A spreadsheet element read from its menu's description and compiled into its record. */
#include "cWB_MenusSheet.h"

#include <algorithm>
#include <map>

#include "cWB_UiContentCommon.h"

namespace {

// The kinds' numbers in the UI's tables: the menu element, the list column and the font.
constexpr uint16_t kSheetMenuKind = 6005;
constexpr uint32_t kSheetColumnKind = 6044;
constexpr uint32_t kSheetFontKind = 6016;
constexpr int32_t kSheetMaxColumns = 50;
// The header's ink the UI gives a column of its own.
constexpr uint8_t kSheetHeaderInk[4] = {255, 44, 48, 53};

// The cell kinds a column may show, as the UI's field kinds number them.
struct Sheet_CellKind {
    const char* name;
    uint32_t kind;
};
constexpr Sheet_CellKind kSheetCellKinds[] = {{"text", 1}, {"progress", 2}, {"icon", 3}, {"level", 5}};

// The sheet flags of the record, by key.
struct Sheet_FlagKey {
    const char* key;
    uint32_t flag;
};
constexpr Sheet_FlagKey kSheetFlagKeys[] = {{"pick_rows", 1u << 1}, {"swap_rows", 1u << 2}, {"row_cursor", 1u << 3},
                                            {"page_keys", 1u << 5}, {"hide_cursor", 1u << 6}, {"scroll_bar", 1u << 7},
                                            {"header_band", 1u << 8}};

std::string Sheet_Quoted(const char* key) { return std::string("\"") + key + "\""; }

const std::string& Sheet_Name(const cWB_Table& t, const char* key) {
    const WB_Value& v = t.At(key);
    if (!v.is_string() || v.as_string().str.empty()) WB_Fail(v, Sheet_Quoted(key) + " must be a name");
    return v.as_string().str;
}

bool Sheet_Flag(const cWB_Table& t, const char* key) {
    const WB_Value& v = t.At(key);
    if (!v.is_boolean()) WB_Fail(v, Sheet_Quoted(key) + " must be true or false");
    return v.as_boolean();
}

// A text of every language, by its key.
std::string Sheet_TextKey(const cWB_Table& t, const char* key, const WB_MenuContext& context) {
    const std::string& name = Sheet_Name(t, key);
    for (const WB_MenuLanguage& language : context.languages)
        if (!language.texts.count(name)) WB_Fail(t.At(key), "no text \"" + name + "\" in " + language.folder + "/menus.toml");
    return name;
}

uint32_t Sheet_Font(const cWB_Table& t, const char* key, const WB_MenuContext& context) {
    const std::string& font = Sheet_Name(t, key);
    const auto at = std::find(context.fonts.begin(), context.fonts.end(), font);
    if (at == context.fonts.end()) WB_Fail(t.At(key), "no font \"" + font + "\" in fonts.toml");
    return kSheetFontKind << 16 | static_cast<uint32_t>(at - context.fonts.begin() + 1);
}

void Sheet_Colour(const cWB_Table& t, const char* key, uint8_t out[4]) {
    uint8_t corners[4][4];
    WB_ReadMenuCorners(t.At(key), key, corners);
    std::copy(corners[0], corners[0] + 4, out);
}

// How many cells a column builds: whole rows below the header in the sheet's height.
uint32_t Sheet_CellsPerColumn(const WB_MenuElement& e) {
    const int32_t available = static_cast<int32_t>(e.node.height) - e.sheet.header_height;
    if (available <= 0 || e.sheet.row_height <= 0) return 0;
    return static_cast<uint32_t>(std::min(available / e.sheet.row_height, 1000));
}

// One column: its kind, width and gap, header caption and look, the cells' binding and look.
WB_MenuColumn Sheet_ReadColumn(const WB_Value& item, const WB_MenuContext& context, std::string& header_key,
                               std::string& name, const WB_MenuElement& e) {
    const cWB_Table t(item, "a column",
                      {"name", "kind", "width", "gap", "header", "header_colour", "header_font", "field", "context",
                       "selection", "bands", "colour_from_data", "text_colour", "font", "align", "upper_case",
                       "options"});
    WB_MenuColumn column;
    if (t.Has("name")) name = Sheet_Name(t, "name");
    const std::string& kind = Sheet_Name(t, "kind");
    const Sheet_CellKind* cell_kind = nullptr;
    for (const Sheet_CellKind& k : kSheetCellKinds)
        if (kind == k.name) cell_kind = &k;
    if (cell_kind == nullptr)
        WB_Fail(t.At("kind"), "column kind \"" + kind + "\" is not one of text, progress, icon, level");
    column.cell.kind = cell_kind->kind;
    if (t.Has("width")) column.width = static_cast<uint32_t>(t.Int("width", 1, 4096));
    if (t.Has("gap")) column.gap = static_cast<uint32_t>(t.Int("gap", 0, 255));
    if (t.Has("options")) column.options = static_cast<uint32_t>(t.Int("options", 0, 127));
    if (t.Has("header")) header_key = Sheet_TextKey(t, "header", context);

    WB_MenuField& header = column.header;
    header.width = static_cast<float>(column.width);
    header.height = static_cast<float>(e.sheet.header_height);
    std::copy(kSheetHeaderInk, kSheetHeaderInk + 4, header.colour);
    if (t.Has("header_colour")) Sheet_Colour(t, "header_colour", header.colour);
    if (t.Has("header_font")) header.font = Sheet_Font(t, "header_font", context);
    // Headers are centred, as the UI's own columns are.
    header.options = 1u << 1;

    WB_MenuField& cell = column.cell;
    cell.width = static_cast<float>(column.width);
    cell.height = static_cast<float>(e.sheet.row_height);
    if (t.Has("field")) cell.nds_field = static_cast<uint32_t>(t.Int("field", 0, 1277));
    if (t.Has("context")) cell.nds_context = static_cast<uint32_t>(t.Int("context", 0, 45));
    const Sheet_FlagKey bits[] = {{"selection", 1u << 0}, {"bands", 1u << 1}, {"colour_from_data", 1u << 8}};
    for (const Sheet_FlagKey& b : bits)
        if (t.Has(b.key) && Sheet_Flag(t, b.key)) cell.flag_bits |= b.flag;
    // The text's own keys are refused for cells of other kinds.
    for (const char* key : {"text_colour", "font", "align", "upper_case"})
        if (t.Has(key) && cell.kind != 1) WB_Fail(t.At(key), "key \"" + std::string(key) + "\" is not one of a " + kind + " column");
    if (t.Has("text_colour")) Sheet_Colour(t, "text_colour", cell.colour);
    if (t.Has("font")) cell.font = Sheet_Font(t, "font", context);
    if (t.Has("align")) cell.options |= static_cast<uint32_t>(t.Int("align", 0, 2)) << 1;
    if (t.Has("upper_case") && Sheet_Flag(t, "upper_case")) cell.options |= 1u << 3;
    return column;
}

}  // namespace

void WB_ReadMenuSheet(const cWB_Table& t, WB_MenuElement& e, const WB_MenuContext& context, const WB_MenuFind& find) {
    WB_MenuSheet& sheet = e.sheet;
    // A header of 0 is a sheet without a header strip.
    if (t.Has("header_height")) sheet.header_height = static_cast<int32_t>(t.Int("header_height", 0, 1000));
    if (t.Has("row_height")) sheet.row_height = static_cast<int32_t>(t.Int("row_height", 1, 1000));
    // A see-through cursor bar, for rows whose text is the bar's white.
    if (t.Has("cursor_alpha")) sheet.cursor_alpha = static_cast<uint32_t>(t.Int("cursor_alpha", 1, 255));
    for (const Sheet_FlagKey& f : kSheetFlagKeys) {
        if (!t.Has(f.key)) continue;
        sheet.flags = Sheet_Flag(t, f.key) ? sheet.flags | f.flag : sheet.flags & ~f.flag;
    }
    // Batches of the element's layer for the scroll bar, header band, cursor and held-row marker; 0 by layer.
    if (t.Has("planes")) {
        const WB_Value& v = t.At("planes");
        if (!v.is_array() || v.as_array().size() != 4) WB_Fail(v, "\"planes\" must hold 4 batch numbers");
        for (size_t i = 0; i < 4; ++i) {
            const double n = WB_Number(v.as_array()[i], "planes", 0, 998);
            if (n != static_cast<double>(static_cast<uint32_t>(n))) WB_Fail(v.as_array()[i], "\"planes\" holds whole numbers");
            sheet.plane_keys[i] = static_cast<uint32_t>(n);
        }
    }
    if (t.Has("empty_notice")) {
        e.empty_notice = find(Sheet_Name(t, "empty_notice"), WB_WhereOf(t.At("empty_notice")));
        e.empty_notice_where = WB_WhereOf(t.At("empty_notice"));
    }
    if (!t.Has("pages")) return;
    for (const WB_Value& item : t.Array("pages")) {
        const cWB_Table page(item, "a page", {"name", "highlight", "columns"});
        WB_MenuPage made;
        e.page_keys.push_back(page.Has("name") ? Sheet_TextKey(page, "name", context) : std::string());
        const auto& columns = page.Array("columns");
        if (columns.empty() || columns.size() > static_cast<size_t>(kSheetMaxColumns))
            WB_Fail(page.At("columns"), "a page holds 1-50 columns, not " + std::to_string(columns.size()));
        std::map<std::string, uint32_t> named;
        std::vector<std::string> headers;
        for (const WB_Value& c : columns) {
            std::string header_key, name;
            WB_MenuColumn column = Sheet_ReadColumn(c, context, header_key, name, e);
            // Column IDs number the sheet's columns from 1 in the sheet's own pool.
            uint32_t number = 1;
            for (const WB_MenuPage& p : sheet.pages) number += static_cast<uint32_t>(p.columns.size());
            number += static_cast<uint32_t>(made.columns.size());
            column.id = kSheetColumnKind << 16 | number;
            column.page_index = static_cast<uint32_t>(made.columns.size());
            if (!name.empty() && !named.emplace(name, column.id).second)
                WB_Fail(c.as_table().at("name"), "column \"" + name + "\" is named twice in its page");
            headers.push_back(header_key);
            made.columns.push_back(std::move(column));
        }
        if (page.Has("highlight")) {
            const std::string& name = Sheet_Name(page, "highlight");
            const auto at = named.find(name);
            if (at == named.end()) WB_Fail(page.At("highlight"), "no column \"" + name + "\" in this page");
            made.highlight_key = at->second;
        }
        e.header_keys.push_back(std::move(headers));
        sheet.pages.push_back(std::move(made));
    }
}

void WB_CheckMenuSheet(const WB_MenuElement& e, const WB_MenuDef& menu) {
    if (e.empty_notice < 0) return;
    const WB_MenuElement& notice = menu.elements[static_cast<size_t>(e.empty_notice)];
    if (notice.kind != kSheetMenuKind) WB_FailAt(e.empty_notice_where, "the empty-list notice \"" + notice.name + "\" is not a menu");
}

WB_MenuSheet WB_CompileMenuSheet(const WB_MenuElement& e, const std::function<uint16_t(const std::string&)>& string_of,
                                 const WB_MenuIds& ids) {
    WB_MenuSheet sheet = e.sheet;
    for (size_t p = 0; p < sheet.pages.size(); ++p) {
        if (!e.page_keys[p].empty()) sheet.pages[p].name = string_of(e.page_keys[p]);
        for (size_t c = 0; c < sheet.pages[p].columns.size(); ++c)
            if (!e.header_keys[p][c].empty()) sheet.pages[p].columns[c].header.string = string_of(e.header_keys[p][c]);
    }
    sheet.empty_notice = e.empty_notice < 0 ? 0u : ids(e.empty_notice);
    for (uint32_t& key : sheet.plane_keys)
        if (key != 0) key += 1000u * static_cast<uint32_t>(e.node.layer + 1);
    return sheet;
}

void WB_CountMenuSheetUses(const WB_MenuElement& e, uint32_t& own, uint32_t& textured, std::set<std::string>& textures,
                           const std::function<void(uint32_t key)>& batch_use) {
    const uint32_t layer_base = 1000u * static_cast<uint32_t>(e.node.layer + 1);
    // The cursor, held-row marker and header band draw through the sheet's own batch; a batch the record names
    // for them is made too, as the UI finds them by it.
    own += 3;
    for (int32_t i = 1; i < 4; ++i)
        if (e.sheet.plane_keys[i] != 0) batch_use(layer_base + e.sheet.plane_keys[i]);
    // The scroll bar draws from the panels' page, or through the batch named for it.
    if (e.sheet.plane_keys[0] != 0) {
        batch_use(layer_base + e.sheet.plane_keys[0]);
    } else {
        ++textured;
        textures.insert("page 2");
    }
    const uint32_t cells = Sheet_CellsPerColumn(e);
    for (const WB_MenuPage& page : e.sheet.pages) {
        for (const WB_MenuColumn& column : page.columns) {
            ++textured;
            textures.insert(column.header.font != 0 ? "font " + std::to_string(column.header.font & 0xFFFFu)
                                                    : std::string("default font"));
            textured += cells;
            if (column.cell.kind != 1)
                textures.insert("page 2");
            else
                textures.insert(column.cell.font != 0 ? "font " + std::to_string(column.cell.font & 0xFFFFu)
                                                      : std::string("default font"));
        }
    }
}
