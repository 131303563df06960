/** @file cWB_Menus.cpp The world's menus read and numbered, widget templates, and every menu file made per set and language. */
#include "cWB_Menus.h"

#include <algorithm>
#include <set>

#include "TextFixtures.h"
#include "cWB_Description.h"
#include "cWB_UiContentCommon.h"

namespace fs = std::filesystem;

namespace {

// Widget numbers start at 1, since number n is stored in record n - 1.
constexpr int64_t MAX_WIDGET = 31;
constexpr int32_t MAX_WIDGET_MENU = 0x3FFF;  // the record's 14-bit menu item

// Returns the key and not its text, because the text differs by language. Checking the key against
// every language here is what lets Add look it up later with at(), which would throw on a missing
// one.
std::string Key(const cWB_Table& t, const char* key, const WB_MenuContext& context) {
    const WB_Value& v = t.At(key);
    if (!v.is_string() || v.as_string().str.empty()) WB_Fail(v, "\"" + std::string(key) + "\" must be a text's key");
    const std::string& text = v.as_string().str;
    for (const WB_MenuLanguage& language : context.languages)
        if (!language.texts.count(text)) WB_Fail(v, "no text \"" + text + "\" in " + language.folder + "/menus.toml");
    return text;
}

// Needs the menus and the context already in place: a widget names a menu, and its texts are
// checked against the languages. has_widgets is set even when the file lists none, so Add still
// writes the widget files, with no records.
void ReadWidgets(const fs::path& file, WB_Menus& out) {
    out.has_widgets = true;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "the widgets", {"widgets"});
    if (!top.Has("widgets")) return;
    std::set<uint32_t> numbers;
    for (const WB_Value& item : top.Array("widgets")) {
        const cWB_Table t(item, "a widget", {"number", "menu", "name", "short", "first_group", "categories"});
        WB_WidgetDef w;
        w.where = WB_WhereOf(item);
        w.record.number = static_cast<uint32_t>(t.Int("number", 1, MAX_WIDGET));
        // Two widgets with one number would land in the same record, and the later would replace
        // the earlier.
        if (!numbers.insert(w.record.number).second)
            WB_Fail(t.At("number"), "widget " + std::to_string(w.record.number) + " twice");
        const WB_Value& menu = t.At("menu");
        if (!menu.is_string()) WB_Fail(menu, "\"menu\" must name a menu of menus/");
        w.menu = menu.as_string().str;
        const auto def = std::find_if(out.menus.begin(), out.menus.end(),
                                      [&](const WB_MenuDef& m) { return m.name == w.menu; });
        if (def == out.menus.end()) WB_Fail(menu, "no menu \"" + w.menu + "\" in menus/");
        // The widget names a menu, but its record needs a number, which comes from the resource
        // that the menu is built into.
        const WB_UiResource& entry = cWB_UiContentResources::Find(out.context.resources, def->resource, def->where,
                                                                  "a menu", {WB_KIND_MENU});
        // The largest number that fits 14 bits is 16383; 16384 would need a fifteenth.
        if (entry.number > MAX_WIDGET_MENU)
            WB_Fail(menu, "menu \"" + w.menu + "\" is resource " + std::to_string(entry.number) + ", more than " +
                              std::to_string(MAX_WIDGET_MENU) + " for a widget");
        w.record.menu_item = static_cast<uint32_t>(entry.number);
        w.name1 = Key(t, "name", out.context);
        // Without a short name name2 stays empty, which Add turns into string 0, the empty string.
        if (t.Has("short")) w.name2 = Key(t, "short", out.context);
        if (t.Has("first_group")) {
            const WB_Value& v = t.At("first_group");
            if (!v.is_boolean()) WB_Fail(v, "\"first_group\" must be true or false");
            w.record.first_group = v.as_boolean();
        }
        // Category bits 3-10 of the widget's flags.
        if (t.Has("categories")) w.record.categories = static_cast<uint32_t>(t.Int("categories", 0, 255)) << 3;
        out.widgets.push_back(std::move(w));
    }
}

}  // namespace

// The order matters: fonts, resources and texts go into the context first, ReadMenu works against
// it, and the widgets come last because they refer to the menus. A world with neither a menus
// folder nor widgets.toml leaves present false, and Add then writes nothing.
WB_Menus cWB_Menus::Read(const WB_World& world) {
    WB_Menus out;
    if (world.ui_folder.empty()) return out;
    const fs::path folder = world.ui_folder / "menus";
    const fs::path widgets = world.ui_folder / "widgets.toml";
    if (!fs::is_directory(folder) && !fs::exists(widgets)) return out;
    out.present = true;
    out.context.resources = world.ui.resources;
    for (const WB_FontDef& font : world.fonts.fonts) out.context.fonts.push_back(font.name);
    for (const WB_Language& language : world.languages) {
        WB_MenuLanguage texts;
        texts.folder = language.folder;
        texts.code_page = language.code_page;
        // A language without texts of its own shows the first language's.
        const fs::path text = world.ui_folder.parent_path() / "text";
        fs::path file = text / language.folder / "menus.toml";
        // The fallback takes the whole file, not single texts: a language with a menus.toml of its
        // own gets nothing from the first language.
        if (!fs::exists(file) && !world.languages.empty()) file = text / world.languages.front().folder / "menus.toml";
        // A borrowed file is still read with this language's code page, not that of the language
        // it comes from.
        texts.texts = ReadTexts(file, language.code_page);
        out.context.languages.push_back(std::move(texts));
    }
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".toml") files.push_back(entry.path());
    // directory_iterator gives no fixed order. Sorting makes the element numbers below the same on
    // every machine.
    std::sort(files.begin(), files.end());
    // Element numbers run on across the menus: the UI reserves every loaded element's number in one pool.
    uint32_t next = 1;
    std::set<std::string> names;
    for (const fs::path& file : files) {
        WB_MenuDef menu = ReadMenu(file, out.context);
        // Widgets find their menu by name alone, so a name must stand for one menu.
        if (!names.insert(menu.name).second) WB_FailAt(menu.where, "menu \"" + menu.name + "\" twice");
        // Menus of 10 and 5 elements get first numbers 1 and 11 and leave next at 16. The last
        // number in use is therefore next - 1, and that is what the limit is compared with.
        menu.first = next;
        next += static_cast<uint32_t>(menu.elements.size());
        if (next - 1 > MAX_ELEMENT)
            WB_FailAt(menu.where, "the world's menus have " + std::to_string(next - 1) + " elements, more than " +
                                      std::to_string(MAX_ELEMENT));
        out.menus.push_back(std::move(menu));
    }
    if (fs::exists(widgets)) ReadWidgets(widgets, out);
    return out;
}

// Menu files are made per language and set, widget files per language only. The references were
// checked while reading, but paths are first worked out here, so a fault is still possible.
void cWB_Menus::Add(std::map<std::string, std::string>& files, const WB_Menus& menus) {
    if (!menus.present) return;
    const WB_UiResources& resources = menus.context.resources;
    for (const WB_MenuDef& menu : menus.menus) {
        const WB_UiResource& entry =
            cWB_UiContentResources::Find(resources, menu.resource, menu.where, "a menu", {WB_KIND_MENU});
        for (const WB_MenuLanguage& language : menus.context.languages) {
            // Compiled once per language: the texts differ between languages, while every set the
            // resource has gets the same bytes.
            const std::vector<uint8_t> image = WB_BuildMenuFile(Compile(menu, language));
            for (int32_t set = 0; set < WB_SETS; ++set) {
                // A resource need not exist in every set; those without it get no file.
                if (!entry.sets[set]) continue;
                const std::string path = cWB_UiContentResources::BuiltPath(resources, entry, set, language.folder);
                if (path.empty()) WB_FailAt(entry.file_where, "\"" + entry.file + "\" leaves the data folder");
                files[path] = std::string(image.begin(), image.end());
            }
        }
    }
    if (!menus.has_widgets) return;
    // Empty records fill the numbers not used: a record's number may not exceed the record count.
    uint32_t count = 0;
    // The highest number sets the count: widgets 2 and 5 give five records, with 1, 3 and 4 left
    // empty. No widgets give a count of 0.
    for (const WB_WidgetDef& w : menus.widgets) count = std::max(count, w.record.number);
    for (const WB_MenuLanguage& language : menus.context.languages) {
        std::vector<WB_WidgetRecord> records(count);
        // Index 0 is taken by the empty string from the start, so a name that is not given can
        // point to it.
        std::vector<std::string> strings = {""};
        std::map<std::string, uint32_t> index;
        // Gives a key its place in this language's string list, adding its text on first use. The
        // first key gets 1, the next new one 2, and a repeat of the first gets 1 again. emplace is
        // handed the size before the text is added, which is exactly the index the text will have.
        const auto string_of = [&](const std::string& key) -> uint32_t {
            if (key.empty()) return 0;
            const auto [at, fresh] = index.emplace(key, static_cast<uint32_t>(strings.size()));
            if (fresh) strings.push_back(language.texts.at(key));
            return at->second;
        };
        for (const WB_WidgetDef& w : menus.widgets) {
            // A copy, since the menus are const and the string indexes are set afresh for each
            // language.
            WB_WidgetRecord r = w.record;
            r.name1 = string_of(w.name1);
            r.name2 = string_of(w.name2);
            // Reading kept numbers at 1 or more and unique, and count is the highest, so the index
            // is in range and no record is written twice.
            records[w.record.number - 1] = r;
        }
        // The three files of a language belong together: the records in .bin hold indexes into the
        // list that .sin and .sof are made from, so they must come from the same pass.
        const std::string stem = "assets/" + language.folder + "/widgets";
        const std::vector<uint8_t> bin = WB_BuildWidgetsFile(records);
        files[stem + ".bin"] = std::string(bin.begin(), bin.end());
        const auto [text, offsets] = fixtures::StringTable(strings);
        files[stem + ".sin"] = text;
        files[stem + ".sof"] = offsets;
    }
}
