/** @file cWB_Description.cpp Reading world.toml: every key known, every value in its field's range, names unique. */
#include "cWB_Description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>

#include "cWB_Table.h"
#include "BPC_LuaStrings.h"
#include "KT_Used_Core_Strings.h"
#include "KT_FormationFiles.h"
#include "cWB_Competitions.h"
#include "cWB_Fault.h"
#include "cWB_Flow.h"
#include "cWB_Messages.h"
#include "cWB_Names.h"
#include "cWB_Population.h"
#include "cWB_R2.h"
#include "cWB_Random.h"
#include "cWB_Scouting.h"
#include "cWB_Text.h"
#include "cWB_Translations.h"

namespace {

using Value = WB_Value;
using Table = cWB_Table;

// Builds the whole WB_World from a folder of TOML files, with a helper for each section that
// checks values against the width of their fields. Load runs the helpers in an order that matters:
// countries and clubs come first, then the languages, then the fonts that take those languages.
// The population follows once the totals are checked, then the competitions, and the user
// interface closes the work. One random generator, seeded from the description, serves both the
// cities and the population. Most lists pass through a map keyed by index, which finds duplicates
// and gives ascending output; a fault ends the load at the value concerned.
constexpr uint32_t DESCRIPTION_MAX_COUNTRY = 144;
// Cities are numbered from 1 across all countries together, so this limits the world and not a
// single country.
constexpr uint32_t MAX_CITY = 1023;

[[noreturn]] void Fail(const Value& where, const std::string& message) { WB_Fail(where, message); }
std::string ReadFile(const std::filesystem::path& path, const Value& where) { return WB_ReadFile(path, where); }
Value Parse(const std::string& file) { return WB_Parse(file); }

// The languages in their folders' names, and the string tables each has with their text counts. Only the
// languages a player can start the game in: the options' Dutch slot names a folder nothing reads.
struct LanguageDef {
    const char* folder;
    int32_t code_page;
    const char* script_extension;
};
// The order here is the order of world.languages.
const LanguageDef LANGUAGES[] = {{"english", 1252, ".esc"}, {"french", 1252, ".fsc"},  {"german", 1252, ".gsc"},
                                 {"italian", 1252, ".isc"}, {"spanish", 1252, ".ssc"}, {"russian", 1251, ".rsc"}};
struct TableDef {
    const char* name;
    // Valid indexes run from 0 to count - 1.
    int32_t count;
    // Entries a key may also name (the scripts' LSTRING names for l_string); -1 for a name that is none.
    int32_t (*index_of)(const std::string& name) = nullptr;
    // Texts the scripts format: each percent sign starts a placeholder the game's formatter knows.
    bool formatted = false;
    // The entries the program shows, which the game's own language must word.
    std::span<const int32_t> used = {};
};
// Only the first table lists entries that must have a text, and only the second accepts names as
// keys and has its placeholders checked.
const TableDef STRING_TABLES[] = {{"p_string", 560, nullptr, false, KT_USED_CORE_STRINGS},
                                  {"l_string", BPC_LUA_STRING_COUNT, BPC_LuaString_Index, true},
                                  {"characteristics", 16},
                                  {"character_skills", 128},
                                  {"ng_facilities", 256}};

// text/<language>/<table>.toml: `index = "text"` for the indexes that have a text.
WB_StringTable ReadStrings(const std::filesystem::path& folder, const LanguageDef& language, const TableDef& def) {
    WB_StringTable table;
    table.name = def.name;
    // Sized in full from the start, so an index without a text still has its place to be filled in
    // below.
    table.texts.resize(static_cast<size_t>(def.count));
    std::vector<bool> given(static_cast<size_t>(def.count), false);
    const std::filesystem::path file = folder / "text" / language.folder / (std::string(def.name) + ".toml");
    if (std::filesystem::exists(file)) {
        const Value root = Parse(file.string());
        for (const auto& [key, text] : root.as_table()) {
            size_t used = 0;
            int64_t index = -1;
            try {
                // stoll stops at the first character that is no digit: "12ab" gives 12 with used =
                // 2, and the comparison with the key's length of 4 shows that the key is not a
                // plain number.
                index = std::stoll(key, &used);
            } catch (const std::exception&) {
                // Reached for a key that does not start with a number or is too large for one. An
                // empty key ends here as well: its length matches used = 0, but index is still -1
                // and is refused below.
                used = 0;
            }
            // Names are tried only when the key is not a number throughout, so a numeric key is
            // never looked up as a name.
            if (used != key.size() && def.index_of != nullptr) {
                index = def.index_of(key);
                if (index < 0)
                    Fail(text, "\"" + key + "\" is neither an index 0-" + std::to_string(def.count - 1) +
                                   " nor an entry's name");
                // Marks the key as fully understood, so that a name passes the same test as a
                // number below.
                used = key.size();
            }
            if (used != key.size() || index < 0 || index >= def.count)
                Fail(text, "\"" + key + "\" is not an index 0-" + std::to_string(def.count - 1));
            // A name and a number can stand for the same entry.
            if (given[static_cast<size_t>(index)])
                Fail(text, "\"" + key + "\" is entry " + std::to_string(index) + ", which has a text already");
            table.texts[static_cast<size_t>(index)] = Table::Encoded(text, key, language.code_page);
            // Checked on the encoded text, so this has to follow the assignment above.
            if (def.formatted) cWB_Messages::Check_Tokens(text, key, table.texts[static_cast<size_t>(index)], "placeholder");
            given[static_cast<size_t>(index)] = true;
        }
    }
    for (int32_t i = 0; i < def.count; ++i) {
        if (given[static_cast<size_t>(i)]) continue;
        // A gap shows its own number: entry 7 without a text reads "#7". The index is also noted
        // in missing, so such a filler can be told from a real text.
        table.texts[static_cast<size_t>(i)] = "#" + std::to_string(i);
        table.missing.push_back(i);
    }
    // English is the language the game is written in: a file of it words every entry the program shows, which would
    // read "#index" otherwise.
    if (std::string(language.folder) == "english" && std::filesystem::exists(file)) {
        // All gaps are gathered first, so one fault names them together. An English table with no
        // file at all skips this check and keeps its "#index" texts.
        std::vector<int32_t> bare;
        for (int32_t index : def.used)
            if (index >= 0 && index < def.count && !given[static_cast<size_t>(index)]) bare.push_back(index);
        if (!bare.empty())
            throw cWB_Fault(file.string(), 1, "the game shows entries that have no text here: " + WB_Runs(bare));
    }
    return table;
}

// Position groups of the codes 1-18: 1 defence, 2 midfield, 3 attack, 4 goalkeeper.
int GroupOf(uint32_t position) {
    // The groups are not contiguous: 6 and 15 are the attackers, 5 the goalkeeper, and 7 and 8 are
    // defenders again after them.
    static const int GROUPS[19] = {0, 1, 1, 1, 1, 4, 3, 1, 1, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2};
    // Code 0 and codes above 18 give group 0, which ReadTactics counts in order to refuse them.
    return position <= 18 ? GROUPS[position] : 0;
}

// The shape (defence, midfield, attack) of each formation id.
struct Shape {
    int defence, midfield, attack;
};
// Each test relies on the ones before it: formation 10 fails the first two and gives 3-5-2. The
// last line serves 23-25, as the caller admits no id above 25. Every shape adds up to the ten
// outfield players.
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
// The width sets the highest value: slot 0 has one bit here and takes 0 or 1, slot 5 has four and
// takes 0-15.
const int SETTING_2_BITS[11] = {1, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};

// An array of `count` integers, each within its own width in bits.
void ReadFields(const Table& t, const char* key, const int* bits, uint32_t* out, size_t count, bool required,
                const char* per = "slot") {
    // An optional key that is absent leaves out untouched, so the caller's initial values stand.
    if (!required && !t.Has(key)) return;
    const auto& values = t.Array(key);
    // The exact count protects both bits and out, which are plain pointers to count elements.
    if (values.size() != count)
        Fail(t.At(key), std::string("\"") + key + "\" needs " + std::to_string(count) + " values, one per " + per);
    for (size_t k = 0; k < count; ++k) {
        const Value& v = values[k];
        if (!v.is_integer()) Fail(v, std::string("\"") + key + "\" holds integers");
        const int64_t n = v.as_integer();
        // The highest value that fits: 4 bits give 16 - 1 = 15, so 15 passes and 16 is refused
        // instead of being cut off.
        const int64_t most = (int64_t{1} << bits[k]) - 1;
        if (n < 0 || n > most)
            Fail(v, std::string("\"") + key + "\" of " + per + " " + std::to_string(k) + " is " + std::to_string(n) +
                        ", outside 0-" + std::to_string(most));
        out[k] = static_cast<uint32_t>(n);
    }
}

// The coarse cells of slots 1-10: on the grid, apart from each other and the goalkeeper's (5, 0), and each in
// the zone that the engine reads back as its slot's position.
void ReadCells(const Table& t, WB_Tactic& tactic) {
    const auto& cells = t.Array("cells");
    if (cells.size() != 10) Fail(t.At("cells"), "\"cells\" needs 10 [column, row] pairs, one per slot 1-10");
    // The goalkeeper's cell is in the set from the start, so an outfield slot that asks for it is
    // refused as taken.
    std::set<std::pair<int64_t, int64_t>> taken{{5, 0}};
    for (size_t k = 0; k < cells.size(); ++k) {
        const Value& v = cells[k];
        const std::string slot = "slot " + std::to_string(k + 1);
        if (!v.is_array() || v.as_array().size() != 2 || !v.as_array()[0].is_integer() ||
            !v.as_array()[1].is_integer())
            Fail(v, "the cell of " + slot + " must be [column, row]");
        const int64_t column = v.as_array()[0].as_integer(), row = v.as_array()[1].as_integer();
        const std::string cell = "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
        // Has to come before the zone lookup below, which indexes the table directly with these
        // numbers.
        if (column < 0 || column >= kt_formations::COLUMNS || row < 0 || row >= kt_formations::ROWS)
            Fail(v, "the cell " + cell + " of " + slot + " is off the 11 x 17 grid");
        if (!taken.insert({column, row}).second) Fail(v, "the cell " + cell + " of " + slot + " is taken");
        // Entry k of "cells" belongs to slot k + 1, as slot 0 is the goalkeeper and has no entry.
        const uint32_t position = tactic.positions[k + 1];
        const uint32_t zone = kt_formations::ZONES[column][row];
        // The position goes through ZoneOf first, so zones are compared with zones. A cell in
        // another zone would make the engine read back a different position than the one
        // described.
        if (zone != kt_formations::ZoneOf(position))
            Fail(v, "the cell " + cell + " of " + slot + " is in the zone of position " + std::to_string(zone) +
                        ", not of " + std::to_string(position));
        tactic.cells[k][0] = static_cast<int32_t>(column);
        tactic.cells[k][1] = static_cast<int32_t>(row);
    }
}

std::vector<WB_Tactic> ReadTactics(const std::filesystem::path& file) {
    std::vector<WB_Tactic> tactics;
    if (!std::filesystem::exists(file)) return tactics;
    const Value root = Parse(file.string());
    const Table top(root, "tactics.toml", {"tactics"});
    // Looking up an id that is not there adds it as false, so the test below needs no separate
    // search.
    std::map<uint32_t, bool> seen;
    for (const Value& item : top.Array("tactics")) {
        const Table t(item, "a tactic", {"formation", "name", "positions", "cells", "settings_1", "settings_2"});
        WB_Tactic tactic;
        tactic.formation = static_cast<uint32_t>(t.Int("formation", 1, 25));
        if (seen[tactic.formation]) Fail(t.At("formation"), "formation " + std::to_string(tactic.formation) + " twice");
        seen[tactic.formation] = true;
        tactic.name = t.Text("name", 1252);
        // The widths also limit the codes by slot: 16-18 need five bits and fit slots 4-9 only,
        // and slot 0 holds up to 7, enough for the goalkeeper's 5.
        ReadFields(t, "positions", POSITION_BITS, tactic.positions, 11, true);
        ReadFields(t, "settings_1", SETTING_1_BITS, tactic.settings_1, 11, false);
        ReadFields(t, "settings_2", SETTING_2_BITS, tactic.settings_2, 11, false);
        // One counter per result of GroupOf, with counts[0] for the codes that belong to no group.
        int counts[5] = {};
        for (uint32_t p : tactic.positions) ++counts[GroupOf(p)];
        const Shape shape = ShapeOf(tactic.formation);
        // For formation 10 the positions 5, 1, 2, 3, 9, 10, 11, 12, 13, 6, 15 give one goalkeeper,
        // 3 defenders, 5 midfielders and 2 attackers, which matches 3-5-2. Testing counts[4] as
        // well as slot 0 refuses a second goalkeeper further on.
        if (tactic.positions[0] != 5 || counts[4] != 1 || counts[0] != 0 || counts[1] != shape.defence ||
            counts[2] != shape.midfield || counts[3] != shape.attack)
            Fail(t.At("positions"), "formation " + std::to_string(tactic.formation) +
                                        " needs a goalkeeper in slot 0, " + std::to_string(shape.defence) + "-" +
                                        std::to_string(shape.midfield) + "-" + std::to_string(shape.attack) +
                                        " and position codes 1-18");
        tactic.defenders = shape.defence;
        tactic.midfielders = shape.midfield;
        tactic.forwards = shape.attack;
        // Must follow the checks above, since each cell is compared with the zone of a position
        // already known to be valid.
        ReadCells(t, tactic);
        tactics.push_back(tactic);
    }
    // The file may list formations in any order; as the ids are unique, the sorted order is fully
    // determined.
    std::sort(tactics.begin(), tactics.end(),
              [](const WB_Tactic& a, const WB_Tactic& b) { return a.formation < b.formation; });
    return tactics;
}

// people.toml: the characteristics with their blends, and the character-type table.
void ReadPeople(const std::filesystem::path& file, WB_World& world) {
    if (!std::filesystem::exists(file)) return;
    const Value root = Parse(file.string());
    const Table top(root, "people.toml", {"characteristics", "character_types", "skills"});
    // Widths in bits for ReadFields: the percentages take 0-127, the flags 0 or 1 and the minimums
    // 0-63.
    static const int PERCENT[5] = {7, 7, 7, 7, 7}, FLAG[5] = {1, 1, 1, 1, 1}, MINIMUM[5] = {6, 6, 6, 6, 6};
    // The width grows by one bit per band, so the first salary may reach 65535 and the last
    // 8388607.
    static const int SALARY[8] = {16, 17, 18, 19, 20, 21, 22, 23};
    std::map<uint32_t, WB_Characteristic> characteristics;
    for (const Value& item : top.Array("characteristics")) {
        const Table t(item, "a characteristic", {"index", "name", "element", "weights", "invert"});
        WB_Characteristic c;
        c.index = static_cast<uint32_t>(t.Int("index", 1, 15));
        if (characteristics.count(c.index))
            Fail(t.At("index"), "characteristic " + std::to_string(c.index) + " twice");
        c.name = static_cast<uint32_t>(t.Int("name", 0, 15));
        // A characteristic is a blend only if it names an element. It then needs all five weights,
        // while "invert" may be left out.
        if (t.Has("element")) {
            c.element = static_cast<uint32_t>(t.Int("element", 1, 15));
            ReadFields(t, "weights", PERCENT, c.weights, 5, true, "trait");
            // ReadFields writes unsigned integers, so the flags are read here and turned into
            // booleans after it. The zeros mean that without the key no trait is inverted.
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
    // Skills may be left out, and the work on this file then ends here with the other two lists
    // already stored.
    if (!top.Has("skills")) return;
    // Three bits for each of the two characteristics, so 0-7; the key is optional.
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
            // The mask 0xE covers bits 1, 2 and 3. Flags 17 (binary 10001) pass, flags 6 (binary
            // 110) are refused.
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
                       "build_days", "value_b", "value_c", "rate_a", "raw_rate", "flag_f", "flag_g", "reference_a",
                       "reference_b", "percentages"});
        WB_Facility f;
        // d is a view into f, so f is complete only after the last field is set and is copied into
        // the map after that.
        kt_clubs::FacilityDef& d = f.def;
        d.index = static_cast<uint32_t>(t.Int("index", 1, 127));
        if (entries.count(d.index)) Fail(t.At("index"), "facility " + std::to_string(d.index) + " twice");
        d.kind = static_cast<uint32_t>(t.Int("kind", 1, 4));
        // The range depends on the kind, which must therefore be read first: kind 4 takes levels
        // 0-15, kinds 1-3 take 1-8.
        d.level = static_cast<uint32_t>(t.Int("level", d.kind == 4 ? 0 : 1, d.kind == 4 ? 15 : 8));
        d.name = static_cast<uint32_t>(t.Int("name", 0, 255));
        // Reads a key if it is there and leaves the field's default if not. The limit follows from
        // the width: 8 bits allow 0-255, 27 bits allow up to 134217727.
        const auto optional = [&t](const char* key, int bits, uint32_t& field) {
            if (t.Has(key)) field = static_cast<uint32_t>(t.Int(key, 0, (int64_t{1} << bits) - 1));
        };
        optional("description", 8, d.description);
        optional("text_3", 8, d.text_3);
        optional("text_4", 8, d.text_4);
        optional("cost", 27, d.cost);
        optional("capacity", 18, d.capacity);
        // Every build or change takes time: the catalogue shows it and the works last that many days.
        d.value_a = static_cast<uint32_t>(t.Int("build_days", 1, 1023));
        optional("value_b", 7, d.value_b);
        optional("value_c", 4, d.value_c);
        optional("rate_a", 7, d.rate_a);
        // A 0 gets past the width check here, but the test near the end of the entry refuses it.
        optional("raw_rate", 7, d.raw_rate);
        optional("flag_f", 1, d.flag_f);
        optional("flag_g", 1, d.flag_g);
        optional("reference_a", 13, d.reference_a);
        optional("reference_b", 13, d.reference_b);
        static const int PERCENT[5] = {7, 7, 7, 7, 7};
        ReadFields(t, "percentages", PERCENT, d.percentages, 5, false, "column");
        // The daily wear comes from the raw rate: a centre or item without one would never wear.
        if (d.raw_rate == 0) Fail(item, "a facility needs a raw_rate above 0");
        entries[d.index] = f;
    }
    // The map hands the facilities over in ascending index, whatever their order in the
    // description.
    for (const auto& [index, f] : entries) out.push_back(f);
    return out;
}

// "key = [lowest, highest]", both within lo-hi.
void ReadRange(const Table& t, const char* key, int64_t lo, int64_t hi, uint32_t out[2]) {
    const auto& values = t.Array(key);
    if (values.size() != 2) Fail(t.At(key), std::string("\"") + key + "\" needs 2 values, lowest and highest");
    for (size_t k = 0; k < 2; ++k) {
        const Value& v = values[k];
        if (!v.is_integer()) Fail(v, std::string("\"") + key + "\" holds integers");
        const int64_t n = v.as_integer();
        if (n < lo || n > hi)
            Fail(v, std::string("\"") + key + "\" holds " + std::to_string(n) + ", outside " + std::to_string(lo) +
                        "-" + std::to_string(hi));
        // The cast loses nothing, because the callers pass lower limits of 0 or 1 and n has been
        // held against them.
        out[k] = static_cast<uint32_t>(n);
    }
    // Equal ends are allowed: [40, 40] stands for the fixed value 40.
    if (out[0] > out[1]) Fail(t.At(key), std::string("\"") + key + "\" runs from its highest to its lowest");
}

constexpr uint32_t MAX_CLUB = 2047;     // clubs and their stadiums
constexpr uint32_t MAX_MANAGER = 4095;
// Load holds the totals of players and managers against these limits before the population is
// made.
constexpr uint32_t MAX_PLAYER = 32767;
constexpr uint32_t MAX_COLOUR = 28;     // the kit palette the clubs may wear

// A country's kit palette and its tiers of clubs; the counts so far are checked against the index fields.
void ReadClubs(const Table& t, WB_Country& country, std::map<uint32_t, bool>& leagues, uint32_t& clubs) {
    // Without tiers the country has no clubs: its names and colours are not read, and its pool
    // stays empty, which Load takes as the sign that there is nothing to name.
    if (!t.Has("tiers")) return;
    if (!t.Has("names")) Fail(t.At("tiers"), "a country with clubs needs its \"names\"");
    const Value& pool = t.At("names");
    if (!pool.is_string()) Fail(pool, "\"names\" must be a string");
    country.pool = pool.as_string().str;
    for (const Value& v : t.Array("colours")) {
        if (!v.is_integer() || v.as_integer() < 0 || v.as_integer() > MAX_COLOUR)
            Fail(v, "\"colours\" holds palette ids 0-" + std::to_string(MAX_COLOUR));
        country.colours.push_back(static_cast<uint32_t>(v.as_integer()));
    }
    // Away shirts differ from home shirts: the palette needs two different colours.
    if (std::set<uint32_t>(country.colours.begin(), country.colours.end()).size() < 2)
        Fail(t.At("colours"), "\"colours\" needs 2 or more different palette ids");
    for (const Value& item : t.Array("tiers")) {
        const Table tier_table(item, "a tier",
                               {"league", "clubs", "balance", "support", "capacity", "level", "ability", "reputation"});
        WB_Tier tier;
        tier.league = static_cast<uint32_t>(tier_table.Int("league", 1, 63));
        // The map comes from the caller and spans all countries, so a league number can be used
        // once in the whole world.
        if (leagues[tier.league]) Fail(tier_table.At("league"), "league " + std::to_string(tier.league) + " twice");
        leagues[tier.league] = true;
        tier.clubs = static_cast<uint32_t>(tier_table.Int("clubs", 1, MAX_CLUB));
        // Upper limits written as a shift are the largest values of fields with that many bits: 27
        // for the balance, 18 for the support and 17 for the capacity, whose lower limit is 1.
        ReadRange(tier_table, "balance", 0, (1 << 27) - 1, tier.balance);
        ReadRange(tier_table, "support", 0, (1 << 18) - 1, tier.support);
        ReadRange(tier_table, "capacity", 1, (1 << 17) - 1, tier.capacity);
        ReadRange(tier_table, "level", 0, 7, tier.level);
        ReadRange(tier_table, "ability", 1, 99, tier.ability);
        ReadRange(tier_table, "reputation", 0, 127, tier.reputation);
        // clubs is the running total of all countries. As it is checked after every tier, and a
        // tier adds at most 2047, the sum has no chance to overflow.
        clubs += tier.clubs;
        if (clubs > MAX_CLUB) Fail(tier_table.At("clubs"), "more than " + std::to_string(MAX_CLUB) + " clubs");
        country.tiers.push_back(tier);
    }
}

// The scripts of lua/ beside world.toml, and the R2 files the description lists.
void ReadFiles(const Table& top, const std::filesystem::path& folder, WB_World& world) {
    // With the error code, a missing lua folder gives an empty iteration and so no scripts, where
    // the plain constructor would throw.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "lua", ec)) {
        // Only the folder's own files are looked at, not those in folders below it.
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
        world.scripts["lua/" + entry.path().filename().string()] = ReadFile(entry.path(), top.value);
    }
    if (!top.Has("r2")) return;
    for (const Value& item : top.Array("r2")) {
        const Table t(item, "an R2 file", {"description", "file", "version"});
        const Value& file = t.At("file");
        if (!file.is_string()) Fail(file, "\"file\" must be a string");
        const std::string path = file.as_string().str;
        // The path becomes a key of r2_files and must stay relative to the data folder. Two dots
        // in a row are refused anywhere in it, even inside a file name such as "a..b.r2".
        if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos || !path.ends_with(".r2"))
            Fail(file, "\"file\" is a path below the data folder ending in .r2");
        if (world.r2_files.count(path)) Fail(file, "\"" + path + "\" twice");
        const Value& description = t.At("description");
        if (!description.is_string()) Fail(description, "\"description\" must be a string");
        const uint32_t version = static_cast<uint32_t>(t.Int("version", 1, 2));
        // The description's path is taken from the world's folder, while the result is stored
        // under the path it has in the data folder.
        world.r2_files[path] = cWB_R2::Make(folder / description.as_string().str, version, description);
    }
}

// The squad rules: the four groups add up to the squad, two goalkeepers or more, one or more of the others.
WB_Squad ReadSquad(const Table& top) {
    WB_Squad squad;
    // Without the table the defaults of WB_Squad stand, and the sum below is not checked.
    if (!top.Has("squad")) return squad;
    const Table t(top.At("squad"), "the squad",
                  {"players", "goalkeepers", "defenders", "midfielders", "attackers", "free_agents", "free_managers"});
    squad.players = static_cast<uint32_t>(t.Int("players", 16, 40));
    squad.goalkeepers = static_cast<uint32_t>(t.Int("goalkeepers", 2, 40));
    squad.defenders = static_cast<uint32_t>(t.Int("defenders", 1, 40));
    squad.midfielders = static_cast<uint32_t>(t.Int("midfielders", 1, 40));
    squad.attackers = static_cast<uint32_t>(t.Int("attackers", 1, 40));
    // For example 3 + 8 + 8 + 6 = 25 fits a squad of 25. With each group at 40 or less, the sum
    // cannot overflow.
    if (squad.goalkeepers + squad.defenders + squad.midfielders + squad.attackers != squad.players)
        Fail(t.At("players"), "a squad of " + std::to_string(squad.players) + " is not the sum of its groups");
    squad.free_agents = t.Has("free_agents") ? static_cast<uint32_t>(t.Int("free_agents", 0, MAX_PLAYER)) : 0;
    squad.free_managers = t.Has("free_managers") ? static_cast<uint32_t>(t.Int("free_managers", 0, MAX_MANAGER)) : 0;
    return squad;
}

}  // namespace

// The size changes two inputs, the world file and the competitions file. Both sizes share the
// tactics, people, scouting, names, texts and scripts of the one folder, so an edit to those
// affects both.
WB_World cWB_Description::Load(const std::string& sample_file, WB_Size size) {
    const bool large = size == WB_Size::Large;
    const std::string world_file =
        large ? (std::filesystem::path(sample_file).parent_path() / "world_large.toml").string() : sample_file;
    const Value root = Parse(world_file);
    const Table top(root, "world", {"seed", "paths", "squad", "countries", "facilities", "r2", "ui"});
    WB_World world;
    world.seed = static_cast<uint32_t>(top.Int("seed", 1, 2147483646));
    // The cities draw from this generator first and the population continues where they stop. An
    // added draw or a changed order of countries alters the values that come after it for the same
    // seed.
    cWB_Random random(world.seed);

    const Value& paths = top.At("paths");
    if (!paths.is_string()) Fail(paths, "\"paths\" must be a string");
    world.paths_text = ReadFile(std::filesystem::path(world_file).parent_path() / paths.as_string().str, paths);

    // The order must match the slots of country.names. The loop that reads them stops before the
    // Russian slot, which needs code page 1251 and is handled by itself.
    static const char* const NAME_KEYS[WB_NAMES] = {"english", "short",   "french", "german",
                                                    "italian", "spanish", "russian"};
    std::map<uint32_t, bool> country_seen;
    // Names are compared after encoding and across all countries, so two countries cannot share a
    // city name.
    std::map<std::string, bool> city_seen;
    uint32_t next_city = 1;
    std::map<uint32_t, bool> leagues;
    // These two carry on from one country to the next: the leagues to keep their numbers unique,
    // the clubs to add up the world's total.
    uint32_t clubs = 0;
    world.squad = ReadSquad(top);
    const std::filesystem::path folder = std::filesystem::path(world_file).parent_path();
    for (const Value& item : top.Array("countries")) {
        const Table t(item, "a country",
                      {"index", "first", "second", "third", "english", "short", "french", "german", "italian",
                       "spanish", "russian", "cities", "names", "colours", "tiers"});
        WB_Country country;
        country.index = static_cast<uint32_t>(t.Int("index", 1, DESCRIPTION_MAX_COUNTRY));
        if (country_seen[country.index]) Fail(t.At("index"), "country " + std::to_string(country.index) + " twice");
        country_seen[country.index] = true;
        country.first = static_cast<uint32_t>(t.Int("first", 0, 31));
        country.second = static_cast<uint32_t>(t.Int("second", 0, 127));
        country.third = static_cast<uint32_t>(t.Int("third", 0, 65535));
        for (int n = 0; n < WB_NAME_RUSSIAN; ++n) country.names[n] = t.Text(NAME_KEYS[n], 1252);
        // Optional: without it the Russian game shows the Spanish name.
        if (t.Has("russian")) country.names[WB_NAME_RUSSIAN] = t.Text("russian", 1251);
        const auto& cities = t.Array("cities");
        if (cities.size() < 3 || cities.size() > 10) Fail(t.At("cities"), "a country has 3-10 cities");
        for (const Value& name : cities) {
            WB_City city;
            city.name = Table::Encoded(name, "cities", 1252);
            if (city_seen[city.name]) Fail(name, "city \"" + name.as_string().str + "\" twice");
            city_seen[city.name] = true;
            // Tested before the number is given out, so city 1023 is the last one accepted.
            if (next_city > MAX_CITY) Fail(name, "more than " + std::to_string(MAX_CITY) + " cities");
            city.index = next_city++;
            // Each city takes two draws, the 24-bit value first and the 16-bit one second;
            // swapping the lines would change both.
            city.value24 = random.Next() & 0xFFFFFFu;
            city.value16 = random.Next() & 0xFFFFu;
            country.cities.push_back(city);
        }
        ReadClubs(t, country, leagues, clubs);
        if (!country.pool.empty()) {
            // Countries may share a pool of names, so its file is read for the first of them and
            // reused for the others.
            if (!world.pools.count(country.pool))
                world.pools[country.pool] = cWB_Names::Read(folder / "names" / (country.pool + ".toml"), t.At("names"));
            const WB_NamePool& pool = world.pools[country.pool];
            // Club k of a country plays in city k mod cities and takes pattern k / cities: names never repeat.
            const size_t names = country.cities.size() * std::min(pool.clubs.size(), pool.stadiums.size());
            // With 5 cities, 12 club patterns and 8 stadium patterns the limit is 5 x 8 = 40
            // clubs. Club 7 then plays in city 2 with pattern 1. The count is this country's own,
            // unlike clubs, which already includes earlier countries.
            uint32_t own = 0;
            for (const WB_Tier& tier : country.tiers) own += tier.clubs;
            if (own > names)
                Fail(t.At("tiers"), std::to_string(own) + " clubs, but cities and name patterns give " +
                                        std::to_string(names));
        }
        world.countries.push_back(std::move(country));
    }

    world.facilities = ReadFacilities(top);
    world.tactics = ReadTactics(folder / "tactics.toml");
    ReadPeople(folder / "people.toml", world);
    world.facts = cWB_Scouting::Read(folder / "scouting.toml");
    ReadFiles(top, folder, world);
    // Each language's folder words what English's does, with the same placeholders.
    std::vector<std::string> folders;
    for (const LanguageDef& def : LANGUAGES) folders.push_back(def.folder);
    // Checked before the texts are read: a language that falls short is refused without reading the others.
    cWB_Translations::Check(folder / "text", folders);
    for (const LanguageDef& def : LANGUAGES) {
        WB_Language language;
        language.folder = def.folder;
        language.code_page = def.code_page;
        // Every language gets all the tables in the same order, even if a file is missing, as
        // ReadStrings then fills in the "#index" texts.
        for (const TableDef& table : STRING_TABLES) language.tables.push_back(ReadStrings(folder, def, table));
        // English is the language the game is written in: its file words every line the game sends.
        language.messages = cWB_Messages::Read(folder / "text" / def.folder / "messages.toml", def.code_page,
                                               std::string(def.folder) == "english");
        language.script_extension = def.script_extension;
        language.conversations =
            cWB_Conversations::Read(folder / "text" / def.folder / "conversations.toml", def.code_page);
        world.languages.push_back(std::move(language));
    }
    // Takes the finished languages as input, so it has to stay behind the loop that fills them.
    world.fonts = cWB_Fonts::Read(folder / "ui" / "fonts.toml", world.paths_text, world.languages);

    // Where the faults below are reported: at the squad table, or at the world as a whole when
    // that table is left out.
    const Value& squad = top.Has("squad") ? top.At("squad") : top.value;
    // The product is taken in 64 bits. With squads of 25, 1300 clubs use 32500 of the 32767
    // players and leave room for 267 free agents.
    if (uint64_t{clubs} * world.squad.players + world.squad.free_agents > MAX_PLAYER)
        Fail(squad, "more than " + std::to_string(MAX_PLAYER) + " players");
    // Counts one manager per club: 2047 clubs leave room for 2048 free managers.
    if (clubs + world.squad.free_managers > MAX_MANAGER)
        Fail(squad, "more than " + std::to_string(MAX_MANAGER) + " managers");
    if (clubs == 0 && world.squad.free_agents + world.squad.free_managers > 0)
        Fail(squad, "free players and managers need a country with clubs");
    // Runs after the limits are checked, as it fills the world from these counts, and before the
    // competitions, which are checked against the world's clubs.
    cWB_Population::Populate(world, random);
    world.competitions =
        cWB_Competitions::Read(folder / (large ? "competitions_large.toml" : "competitions.toml"), world);
    // Without this key ui_folder stays empty, and the flow and nds steps further down are skipped.
    if (top.Has("ui")) {
        const Value& ui = top.At("ui");
        if (!ui.is_string() || ui.as_string().str.empty()) Fail(ui, "\"ui\" must be a folder's name");
        world.ui_folder = folder / ui.as_string().str;
    }
    // These steps build on one another: the scenes are read from a world that has its ui, then
    // registered with that ui, and the menus are read from a world that has both. A changed order
    // would hand a step members that are still empty.
    world.ui = cWB_UiContent::Load(world);
    world.scenes = cWB_Scenes::Read(world);
    cWB_Scenes::Register(world.scenes, world.ui);
    world.menus = cWB_Menus::Read(world);
    // The front end's flow names the menus, so it is checked against them.
    if (!world.ui_folder.empty() && std::filesystem::exists(world.ui_folder / "flow.toml"))
        world.r2_files[cWB_Flow::FILE_NAME] = cWB_Flow::Make(world.ui_folder / "flow.toml", world.menus,
                                                                       cWB_Flow::GameScreens());
    if (!world.ui_folder.empty()) world.nds = cWB_Nds::Read(world.ui_folder / "nds.toml", world.paths_text);
    return world;
}
