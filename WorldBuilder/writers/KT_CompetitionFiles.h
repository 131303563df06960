/** @file KT_CompetitionFiles.h Writers of the competition files: definitions, their name table and the structure file. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KT_AssetWriters.h"
#include "KT_WorldFiles.h"
#include "TextFixtures.h"

namespace kt_comps {

// One competitions.bin record (24 bytes); every field is cut to its width.
struct DefinitionDef {
    bool cup = false;
    uint32_t index = 0;    // 7 bits
    uint32_t country = 0;  // 7 bits
    uint32_t level = 0;    // 3 bits, 1 = top division
    uint32_t first_link = 0, second_link = 0;  // 7 bits each: the leagues clubs go up and down to
    uint32_t top = 0, bottom = 0;              // 3 bits each: promotion and relegation places
    uint32_t scene = 0;                        // 13 bits: the trophy's scene word, 0 none
};

inline std::string DefinitionRecord(const DefinitionDef& d) {
    using kt_assets::Bits;
    kt_assets::Record r(6);
    r.Set(Bits{3, 0, 13}, d.scene)
        .Set(Bits{3, 13, 7}, d.second_link)
        .Set(Bits{3, 20, 7}, d.country)
        .Set(Bits{4, 0, 2}, d.cup ? 2u : 0u)
        .Set(Bits{4, 2, 7}, d.index)
        .Set(Bits{4, 9, 7}, d.first_link)
        .Set(Bits{4, 27, 3}, d.level)
        .Set(Bits{5, 3, 3}, d.top)
        .Set(Bits{5, 6, 3}, d.bottom);
    return r.Bytes();
}

// The languages of the name table's columns, each a (short, full) pair.
enum { NAMES_ENGLISH, NAMES_FRENCH, NAMES_GERMAN, NAMES_ITALIAN, NAMES_SPANISH, NAMES_RUSSIAN, NAME_LANGUAGES };

struct DefinitionNames {
    int32_t index = 0;
    std::string folder;
    std::string short_name[NAME_LANGUAGES], full_name[NAME_LANGUAGES];
};

// 80-byte records of string indexes: the asset folder at byte 16, then (short, full) at 28/32 (English), 36/40
// (French), 44/48 (German), 52/56 (Italian), 60/64 (Russian, 0 for none: the game then reads Spanish's); Spanish
// keeps its full name at 68 and its short name at 72.
inline world_files::NameTable CompetitionNameTable(const std::vector<DefinitionNames>& rows) {
    std::vector<std::string> texts{"(none)"};
    std::vector<fixtures::Record> records;
    const auto add = [&texts](const std::string& text) {
        texts.push_back(text);
        return static_cast<uint32_t>(texts.size() - 1);
    };
    for (const DefinitionNames& row : rows) {
        std::vector<uint32_t> columns(18, 0u);  // bytes 4-75
        const auto at = [&columns](int byte) -> uint32_t& { return columns[static_cast<size_t>(byte / 4 - 1)]; };
        at(16) = add(row.folder);
        const int pairs[NAME_LANGUAGES][2] = {{28, 32}, {36, 40}, {44, 48}, {52, 56}, {72, 68}, {60, 64}};
        for (int l = 0; l < NAME_LANGUAGES; ++l) {
            if (l == NAMES_RUSSIAN && row.short_name[l].empty()) continue;
            at(pairs[l][0]) = add(row.short_name[l]);
            at(pairs[l][1]) = add(row.full_name[l]);
        }
        records.push_back({row.index, columns});
    }
    const auto [text, offsets] = fixtures::StringTable(texts);
    return {fixtures::MSA("Competitions", 80, records), text, offsets};
}

// A plug out of a competition node: table positions first..last go to the target competition node.
struct PlugDef {
    uint32_t first = 0, last = 0;
    uint32_t target = 0;  // node index, 16 bits
};

// Day-type bits of a calendar day.
enum : uint32_t { DAY_DRAW = 0x001, DAY_MATCH = 0x002, DAY_LAST_MATCH = 0x040, DAY_END = 0x080, DAY_START = 0x100 };

// One calendar day of a node: its cell (0-732) and day-type bits; `date` is the day in game minutes.
struct DayDef {
    uint32_t date = 0, cell = 0, type = 0;
};

// A competition node of kestrel.cob and its rules; every field is cut to its width.
struct NodeDef {
    uint32_t index = 0;       // 16 bits
    uint32_t class_code = 1;  // 1 league, 17 pool, any other a cup
    uint32_t format = 1;      // 5 bits
    uint32_t teams = 0;       // 8 bits
    uint32_t legs = 1;        // 3 bits
    uint32_t win = 3, draw = 1, bench = 7;  // 3 bits each
    uint32_t subs = 3;        // 2 bits
    bool extra_time = false;
    uint32_t penalties = 0;   // 2 bits
    uint32_t takers = 5;      // 4 bits
    uint32_t definition = 90; // 16 bits, 90 = none
    std::vector<uint16_t> first_year;  // club indexes, at most 99
    std::vector<PlugDef> plugs;
    std::vector<DayDef> days;
};

inline std::string NodeRecord(const NodeDef& n) {
    using kt_assets::Bits;
    kt_assets::Record rules(2);
    rules.Set(Bits{0, 0, 1}, 1)  // may play at home
        .Set(Bits{0, 1, 5}, n.format)
        .Set(Bits{0, 6, 8}, n.teams)
        .Set(Bits{0, 14, 3}, n.legs)
        .Set(Bits{0, 18, 3}, n.win)
        .Set(Bits{0, 21, 3}, n.draw)
        .Set(Bits{0, 24, 3}, n.bench)
        .Set(Bits{0, 28, 2}, n.subs)
        .Set(Bits{0, 31, 1}, n.extra_time ? 1u : 0u)
        .Set(Bits{1, 0, 2}, n.penalties)
        .Set(Bits{1, 4, 4}, n.takers)
        .Set(Bits{1, 10, 16}, n.definition);
    std::string out;
    fixtures::PutU32(out, (n.index & 0xFFFFu) | (1u << 24));
    fixtures::PutU32(out, n.class_code);
    out += rules.Bytes();
    out.append(20, '\0');  // unread words and the two node words
    fixtures::PutU16(out, static_cast<uint32_t>(n.plugs.size()));
    fixtures::PutU8(out, static_cast<uint32_t>(n.first_year.size()));
    fixtures::PutU8(out, 0);
    for (uint16_t club : n.first_year) fixtures::PutU16(out, club);
    if (n.first_year.size() % 2 != 0) fixtures::PutU16(out, 0);
    for (const PlugDef& p : n.plugs) {
        fixtures::PutU32(out, (p.first & 0xFFu) | ((p.last & 0xFFu) << 8));
        fixtures::PutU32(out, (p.target & 0xFFFFu) | (1u << 24));
    }
    fixtures::PutU32(out, static_cast<uint32_t>(n.days.size()));
    for (const DayDef& d : n.days) {
        const uint32_t words[10] = {0, d.date, d.cell, d.type, 0, 0, 0, 0, 0, 0};
        for (uint32_t w : words) fixtures::PutU32(out, w);
    }
    return out;
}

// kestrel.cob: "CMP", the node count and the highest node index, then the nodes.
inline std::string StructureFile(const std::vector<NodeDef>& nodes) {
    std::string out("CMP\0", 4);
    uint32_t highest = 0;
    for (const NodeDef& n : nodes) highest = n.index > highest ? n.index : highest;
    fixtures::PutU32(out, static_cast<uint32_t>(nodes.size()));
    fixtures::PutU32(out, highest);
    for (const NodeDef& n : nodes) out += NodeRecord(n);
    return out;
}

}  // namespace kt_comps
