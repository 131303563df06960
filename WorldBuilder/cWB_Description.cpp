/** @file cWB_Description.cpp Reading world.toml: every key known, every value in its field's range, names unique. */
#include "cWB_Description.h"

#include <algorithm>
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
const TableDef STRING_TABLES[] = {
    {"p_string", 560}, {"characteristics", 16}, {"character_skills", 128}, {"ng_facilities", 256}};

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

// Position groups of the codes 1-18: 1 defence, 2 midfield, 3 attack, 4 goalkeeper.
int GroupOf(uint32_t position) {
    static const int GROUPS[19] = {0, 1, 1, 1, 1, 4, 3, 1, 1, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2};
    return position <= 18 ? GROUPS[position] : 0;
}

// The shape (defence, midfield, attack) of each formation id.
struct Shape {
    int defence, midfield, attack;
};
Shape ShapeOf(uint32_t formation) {
    if (formation <= 5) return {4, 4, 2};
    if (formation <= 8) return {4, 3, 3};
    if (formation <= 12) return {3, 5, 2};
    if (formation <= 16) return {5, 3, 2};
    if (formation <= 19) return {5, 4, 1};
    if (formation <= 22) return {4, 2, 4};
    return {4, 5, 1};
}

// Widths of each slot's fields in tactics.bin.
const int POSITION_BITS[11] = {3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 4};
const int SETTING_1_BITS[11] = {3, 4, 4, 3, 4, 4, 4, 4, 4, 3, 3};
const int SETTING_2_BITS[11] = {1, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};

// An array of `count` integers, each within its own width in bits.
void ReadFields(const Table& t, const char* key, const int* bits, uint32_t* out, size_t count, bool required,
                const char* per = "slot") {
    if (!required && !t.Has(key)) return;
    const auto& values = t.Array(key);
    if (values.size() != count)
        Fail(t.At(key), std::string("\"") + key + "\" needs " + std::to_string(count) + " values, one per " + per);
    for (size_t k = 0; k < count; ++k) {
        const Value& v = values[k];
        if (!v.is_integer()) Fail(v, std::string("\"") + key + "\" holds integers");
        const int64_t n = v.as_integer();
        const int64_t most = (int64_t{1} << bits[k]) - 1;
        if (n < 0 || n > most)
            Fail(v, std::string("\"") + key + "\" of " + per + " " + std::to_string(k) + " is " + std::to_string(n) +
                        ", outside 0-" + std::to_string(most));
        out[k] = static_cast<uint32_t>(n);
    }
}

std::vector<WB_Tactic> ReadTactics(const std::filesystem::path& file) {
    std::vector<WB_Tactic> tactics;
    if (!std::filesystem::exists(file)) return tactics;
    const Value root = Parse(file.string());
    const Table top(root, "tactics.toml", {"tactics"});
    std::map<uint32_t, bool> seen;
    for (const Value& item : top.Array("tactics")) {
        const Table t(item, "a tactic", {"formation", "name", "positions", "settings_1", "settings_2"});
        WB_Tactic tactic;
        tactic.formation = static_cast<uint32_t>(t.Int("formation", 1, 25));
        if (seen[tactic.formation]) Fail(t.At("formation"), "formation " + std::to_string(tactic.formation) + " twice");
        seen[tactic.formation] = true;
        tactic.name = t.Text("name", 1252);
        ReadFields(t, "positions", POSITION_BITS, tactic.positions, 11, true);
        ReadFields(t, "settings_1", SETTING_1_BITS, tactic.settings_1, 11, false);
        ReadFields(t, "settings_2", SETTING_2_BITS, tactic.settings_2, 11, false);
        int counts[5] = {};
        for (uint32_t p : tactic.positions) ++counts[GroupOf(p)];
        const Shape shape = ShapeOf(tactic.formation);
        if (tactic.positions[0] != 5 || counts[4] != 1 || counts[0] != 0 || counts[1] != shape.defence ||
            counts[2] != shape.midfield || counts[3] != shape.attack)
            Fail(t.At("positions"), "formation " + std::to_string(tactic.formation) +
                                        " needs a goalkeeper in slot 0, " + std::to_string(shape.defence) + "-" +
                                        std::to_string(shape.midfield) + "-" + std::to_string(shape.attack) +
                                        " and position codes 1-18");
        tactics.push_back(tactic);
    }
    std::sort(tactics.begin(), tactics.end(),
              [](const WB_Tactic& a, const WB_Tactic& b) { return a.formation < b.formation; });
    return tactics;
}

// people.toml: the characteristics with their blends, and the character-type table.
void ReadPeople(const std::filesystem::path& file, WB_World& world) {
    if (!std::filesystem::exists(file)) return;
    const Value root = Parse(file.string());
    const Table top(root, "people.toml", {"characteristics", "character_types", "skills"});
    static const int PERCENT[5] = {7, 7, 7, 7, 7}, FLAG[5] = {1, 1, 1, 1, 1}, MINIMUM[5] = {6, 6, 6, 6, 6};
    static const int SALARY[8] = {16, 17, 18, 19, 20, 21, 22, 23};
    std::map<uint32_t, WB_Characteristic> characteristics;
    for (const Value& item : top.Array("characteristics")) {
        const Table t(item, "a characteristic", {"index", "name", "element", "weights", "invert"});
        WB_Characteristic c;
        c.index = static_cast<uint32_t>(t.Int("index", 1, 15));
        if (characteristics.count(c.index))
            Fail(t.At("index"), "characteristic " + std::to_string(c.index) + " twice");
        c.name = static_cast<uint32_t>(t.Int("name", 0, 15));
        if (t.Has("element")) {
            c.element = static_cast<uint32_t>(t.Int("element", 1, 15));
            ReadFields(t, "weights", PERCENT, c.weights, 5, true, "trait");
            uint32_t invert[5] = {};
            ReadFields(t, "invert", FLAG, invert, 5, false, "trait");
            for (int i = 0; i < 5; ++i) c.invert[i] = invert[i] != 0;
        } else if (t.Has("weights") || t.Has("invert")) {
            Fail(t.At(t.Has("weights") ? "weights" : "invert"), "a blend needs its \"element\"");
        }
        characteristics[c.index] = c;
    }
    for (const auto& [index, c] : characteristics) world.characteristics.push_back(c);
    std::map<uint32_t, WB_CharacterType> rows;
    for (const Value& item : top.Array("character_types")) {
        const Table t(item, "a character type", {"row", "scales", "minimums", "salaries"});
        WB_CharacterType type;
        type.row = static_cast<uint32_t>(t.Int("row", 0, 11));
        if (rows.count(type.row)) Fail(t.At("row"), "character type " + std::to_string(type.row) + " twice");
        ReadFields(t, "scales", PERCENT, type.scales, 5, true, "trait");
        ReadFields(t, "minimums", MINIMUM, type.minimums, 5, true, "trait");
        ReadFields(t, "salaries", SALARY, type.salaries, 8, true, "band");
        rows[type.row] = type;
    }
    for (const auto& [row, type] : rows) world.character_types.push_back(type);
    if (!top.Has("skills")) return;
    static const int TRAIT[2] = {3, 3};
    std::map<uint32_t, WB_Skill> skills;
    for (const Value& item : top.Array("skills")) {
        const Table t(item, "a skill", {"key", "type", "name", "description", "characteristics", "flags"});
        WB_Skill skill;
        skill.key = static_cast<uint32_t>(t.Int("key", 1, 62));
        if (skills.count(skill.key)) Fail(t.At("key"), "skill " + std::to_string(skill.key) + " twice");
        skill.type = static_cast<uint32_t>(t.Int("type", 0, 11));
        skill.name = static_cast<uint32_t>(t.Int("name", 0, 127));
        skill.description = static_cast<uint32_t>(t.Int("description", 0, 127));
        ReadFields(t, "characteristics", TRAIT, skill.characteristics, 2, false, "characteristic");
        if (t.Has("flags")) {
            skill.flags = static_cast<uint32_t>(t.Int("flags", 0, (1 << 19) - 1));
            if (skill.flags & 0xEu) Fail(t.At("flags"), "skill flags 1-3 are not carried");
        }
        skills[skill.key] = skill;
    }
    for (const auto& [key, skill] : skills) world.skills.push_back(skill);
}

// The facility catalogue: every field within its width; index, kind and level checked, indexes unique.
std::vector<WB_Facility> ReadFacilities(const Table& top) {
    std::vector<WB_Facility> out;
    if (!top.Has("facilities")) return out;
    std::map<uint32_t, WB_Facility> entries;
    for (const Value& item : top.Array("facilities")) {
        const Table t(item, "a facility",
                      {"index", "kind", "level", "name", "description", "text_3", "text_4", "cost", "capacity",
                       "value_a", "value_b", "value_c", "rate_a", "raw_rate", "flag_f", "flag_g", "reference_a",
                       "reference_b", "percentages"});
        WB_Facility f;
        kt_clubs::FacilityDef& d = f.def;
        d.index = static_cast<uint32_t>(t.Int("index", 1, 127));
        if (entries.count(d.index)) Fail(t.At("index"), "facility " + std::to_string(d.index) + " twice");
        d.kind = static_cast<uint32_t>(t.Int("kind", 1, 4));
        d.level = static_cast<uint32_t>(t.Int("level", d.kind == 4 ? 0 : 1, d.kind == 4 ? 15 : 8));
        d.name = static_cast<uint32_t>(t.Int("name", 0, 255));
        const auto optional = [&t](const char* key, int bits, uint32_t& field) {
            if (t.Has(key)) field = static_cast<uint32_t>(t.Int(key, 0, (int64_t{1} << bits) - 1));
        };
        optional("description", 8, d.description);
        optional("text_3", 8, d.text_3);
        optional("text_4", 8, d.text_4);
        optional("cost", 27, d.cost);
        optional("capacity", 18, d.capacity);
        optional("value_a", 10, d.value_a);
        optional("value_b", 7, d.value_b);
        optional("value_c", 4, d.value_c);
        optional("rate_a", 7, d.rate_a);
        optional("raw_rate", 7, d.raw_rate);
        optional("flag_f", 1, d.flag_f);
        optional("flag_g", 1, d.flag_g);
        optional("reference_a", 13, d.reference_a);
        optional("reference_b", 13, d.reference_b);
        static const int PERCENT[5] = {7, 7, 7, 7, 7};
        ReadFields(t, "percentages", PERCENT, d.percentages, 5, false, "column");
        if (d.kind == 4 && d.raw_rate == 0) Fail(item, "an item (kind 4) needs a raw_rate above 0");
        entries[d.index] = f;
    }
    for (const auto& [index, f] : entries) out.push_back(f);
    return out;
}

}  // namespace

WB_World cWB_Description::Load(const std::string& world_file) {
    const Value root = Parse(world_file);
    const Table top(root, "world", {"seed", "paths", "countries", "facilities"});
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

    world.facilities = ReadFacilities(top);
    const std::filesystem::path folder = std::filesystem::path(world_file).parent_path();
    world.tactics = ReadTactics(folder / "tactics.toml");
    ReadPeople(folder / "people.toml", world);
    for (const LanguageDef& def : LANGUAGES) {
        WB_Language language;
        language.folder = def.folder;
        language.code_page = def.code_page;
        for (const TableDef& table : STRING_TABLES) language.tables.push_back(ReadStrings(folder, def, table));
        world.languages.push_back(std::move(language));
    }
    return world;
}
