/** @file cWB_Description.cpp Reading world.toml: every key known, every value in its field's range, names unique. */
#include "cWB_Description.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <toml.hpp>

#include "cWB_Fault.h"
#include "cWB_Random.h"
#include "cWB_Text.h"

namespace {

using Value = toml::basic_value<toml::discard_comments, std::map, std::vector>;

constexpr uint32_t MAX_COUNTRY = 144;
constexpr uint32_t MAX_CITY = 1023;

[[noreturn]] void Fail(const Value& where, const std::string& message) {
    const toml::source_location loc = where.location();
    throw cWB_Fault(loc.file_name(), loc.line(), message);
}

// A table whose keys are all known; a missing required key is reported at the table.
class Table {
public:
    Table(const Value& v, const char* what, std::initializer_list<const char*> keys) : value(v) {
        if (!v.is_table()) Fail(v, std::string(what) + " must be a table");
        std::set<std::string> known(keys.begin(), keys.end());
        for (const auto& [key, item] : v.as_table())
            if (!known.count(key)) Fail(item, "unknown key \"" + key + "\" in " + what);
    }
    bool Has(const char* key) const { return value.as_table().count(key) != 0; }
    const Value& At(const char* key) const {
        auto it = value.as_table().find(key);
        if (it == value.as_table().end()) Fail(value, std::string("missing key \"") + key + "\"");
        return it->second;
    }
    int64_t Int(const char* key, int64_t lo, int64_t hi) const {
        const Value& v = At(key);
        if (!v.is_integer()) Fail(v, std::string("\"") + key + "\" must be an integer");
        const int64_t n = v.as_integer();
        if (n < lo || n > hi)
            Fail(v, std::string("\"") + key + "\" is " + std::to_string(n) + ", outside " + std::to_string(lo) + "-" +
                        std::to_string(hi));
        return n;
    }
    std::string Text(const char* key, int32_t code_page) const { return Encoded(At(key), key, code_page); }
    static std::string Encoded(const Value& v, const std::string& key, int32_t code_page) {
        if (!v.is_string()) Fail(v, "\"" + key + "\" must be a string");
        const std::string& utf8 = v.as_string().str;
        if (utf8.empty()) Fail(v, "\"" + key + "\" is empty");
        const auto text = cWB_Text::Encode(utf8, code_page);
        if (!text) Fail(v, "\"" + key + "\" has a character outside code page " + std::to_string(code_page));
        return *text;
    }
    const Value::array_type& Array(const char* key) const {
        const Value& v = At(key);
        if (!v.is_array()) Fail(v, std::string("\"") + key + "\" must be an array");
        return v.as_array();
    }

    const Value& value;
};

std::string ReadFile(const std::filesystem::path& path, const Value& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(where, "cannot read " + path.filename().string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Value Parse(const std::string& file) {
    try {
        return toml::parse<toml::discard_comments, std::map, std::vector>(file);
    } catch (const toml::syntax_error& e) {
        // toml11 puts its own location lines after the first; the first says what is wrong.
        std::string what = e.what();
        what = what.substr(0, what.find('\n'));
        if (what.rfind("[error] ", 0) == 0) what = what.substr(8);
        throw cWB_Fault(file, e.location().line(), what);
    } catch (const std::runtime_error& e) {
        throw cWB_Fault(file, 0, e.what());
    }
}

// The languages in their folders' names, and the string tables each has with their text counts.
struct LanguageDef {
    const char* folder;
    int32_t code_page;
};
const LanguageDef LANGUAGES[] = {{"english", 1252}, {"french", 1252},  {"german", 1252}, {"italian", 1252},
                                 {"spanish", 1252}, {"russian", 1251}, {"dutch", 1252}};
struct TableDef {
    const char* name;
    int32_t count;
};
const TableDef STRING_TABLES[] = {{"p_string", 560}};

// text/<language>/<table>.toml: `index = "text"` for the indexes that have a text.
WB_StringTable ReadStrings(const std::filesystem::path& folder, const LanguageDef& language, const TableDef& def) {
    WB_StringTable table;
    table.name = def.name;
    table.texts.resize(static_cast<size_t>(def.count));
    std::vector<bool> given(static_cast<size_t>(def.count), false);
    const std::filesystem::path file = folder / "text" / language.folder / (std::string(def.name) + ".toml");
    if (std::filesystem::exists(file)) {
        const Value root = Parse(file.string());
        for (const auto& [key, text] : root.as_table()) {
            size_t used = 0;
            int64_t index = -1;
            try {
                index = std::stoll(key, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != key.size() || index < 0 || index >= def.count)
                Fail(text, "\"" + key + "\" is not an index 0-" + std::to_string(def.count - 1));
            table.texts[static_cast<size_t>(index)] = Table::Encoded(text, key, language.code_page);
            given[static_cast<size_t>(index)] = true;
        }
    }
    for (int32_t i = 0; i < def.count; ++i) {
        if (given[static_cast<size_t>(i)]) continue;
        table.texts[static_cast<size_t>(i)] = "#" + std::to_string(i);
        table.missing.push_back(i);
    }
    return table;
}

}  // namespace

WB_World cWB_Description::Load(const std::string& world_file) {
    const Value root = Parse(world_file);
    const Table top(root, "world", {"seed", "paths", "countries"});
    WB_World world;
    world.seed = static_cast<uint32_t>(top.Int("seed", 1, 2147483646));
    cWB_Random random(world.seed);

    const Value& paths = top.At("paths");
    if (!paths.is_string()) Fail(paths, "\"paths\" must be a string");
    world.paths_text = ReadFile(std::filesystem::path(world_file).parent_path() / paths.as_string().str, paths);

    static const char* const NAME_KEYS[WB_NAMES] = {"english", "short", "french", "german", "italian", "spanish"};
    std::map<uint32_t, bool> country_seen;
    std::map<std::string, bool> city_seen;
    uint32_t next_city = 1;
    for (const Value& item : top.Array("countries")) {
        const Table t(item, "a country",
                      {"index", "first", "second", "third", "english", "short", "french", "german", "italian",
                       "spanish", "cities"});
        WB_Country country;
        country.index = static_cast<uint32_t>(t.Int("index", 1, MAX_COUNTRY));
        if (country_seen[country.index]) Fail(t.At("index"), "country " + std::to_string(country.index) + " twice");
        country_seen[country.index] = true;
        country.first = static_cast<uint32_t>(t.Int("first", 0, 31));
        country.second = static_cast<uint32_t>(t.Int("second", 0, 127));
        country.third = static_cast<uint32_t>(t.Int("third", 0, 65535));
        for (int n = 0; n < WB_NAMES; ++n) country.names[n] = t.Text(NAME_KEYS[n], 1252);
        const auto& cities = t.Array("cities");
        if (cities.size() < 3 || cities.size() > 10) Fail(t.At("cities"), "a country has 3-10 cities");
        for (const Value& name : cities) {
            WB_City city;
            city.name = Table::Encoded(name, "cities", 1252);
            if (city_seen[city.name]) Fail(name, "city \"" + name.as_string().str + "\" twice");
            city_seen[city.name] = true;
            if (next_city > MAX_CITY) Fail(name, "more than " + std::to_string(MAX_CITY) + " cities");
            city.index = next_city++;
            city.value24 = random.Next() & 0xFFFFFFu;
            city.value16 = random.Next() & 0xFFFFu;
            country.cities.push_back(city);
        }
        world.countries.push_back(std::move(country));
    }

    const std::filesystem::path folder = std::filesystem::path(world_file).parent_path();
    for (const LanguageDef& def : LANGUAGES) {
        WB_Language language;
        language.folder = def.folder;
        language.code_page = def.code_page;
        for (const TableDef& table : STRING_TABLES) language.tables.push_back(ReadStrings(folder, def, table));
        world.languages.push_back(std::move(language));
    }
    return world;
}
