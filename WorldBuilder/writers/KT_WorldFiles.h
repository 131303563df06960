/** @file KT_WorldFiles.h Writers of the world's data files (countries, cities, stadiums and their name tables). */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TextFixtures.h"

namespace world_files {

// Bits a loader must not read are set to ones in every record, so a field read through a wrong mask shows.
struct Country {
    uint32_t index = 0;   // 8 bits
    uint32_t first = 0;   // 5 bits
    uint32_t second = 0;  // 7 bits
    uint32_t third = 0;   // 16 bits
};

inline std::string CountryRecord(const Country& c) {
    uint32_t word0 = 0xFFFFFFFFu;
    word0 = BPC_PutBits(word0, 0, 5, c.first);
    word0 = BPC_PutBits(word0, 21, 8, c.index);
    uint32_t word1 = 0xFFFFFFFFu;
    word1 = BPC_PutBits(word1, 0, 7, c.second);
    word1 = BPC_PutBits(word1, 7, 16, c.third);
    std::string out;
    fixtures::PutU32(out, word0);
    fixtures::PutU32(out, word1);
    return out;
}

struct City {
    uint32_t index = 0;    // 10 bits
    uint32_t country = 0;  // 8 bits
    uint32_t value24 = 0;
    uint16_t value16 = 0;
};

inline std::string CityRecord(const City& c) {
    std::string out;
    fixtures::PutU32(out, (c.value24 << 8) | (c.country & 0xFFu));
    fixtures::PutU16(out, c.value16);
    fixtures::PutU16(out, BPC_PutBits(0xFFFFu, 0, 10, c.index));
    return out;
}

struct Stadium {
    uint32_t index = 0;     // 11 bits
    uint32_t capacity = 0;  // 17 bits
};

inline std::string StadiumRecord(const Stadium& s) {
    std::string out;
    fixtures::PutU32(out, BPC_PutBits(0xFFFFFFFFu, 10, 17, s.capacity));
    fixtures::PutU32(out, BPC_PutBits(0xFFFFFFFFu, 0, 11, s.index));
    return out;
}

// A data file of these records; `count` overrides the header's record count.
template <typename T, typename F>
std::string File(const std::vector<T>& items, F record, int64_t count = -1) {
    std::vector<std::string> records;
    for (const T& item : items) records.push_back(record(item));
    return fixtures::AssetFile(records, count);
}
inline std::string CountriesFile(const std::vector<Country>& items, int64_t count = -1) {
    return File(items, CountryRecord, count);
}
inline std::string CitiesFile(const std::vector<City>& items, int64_t count = -1) {
    return File(items, CityRecord, count);
}
inline std::string StadiumsFile(const std::vector<Stadium>& items, int64_t count = -1) {
    return File(items, StadiumRecord, count);
}

// Name tables: each record's name columns index the table's own strings file.
struct NameTable {
    std::string msa;
    std::string strings;  // the "mss" file
    std::string offsets;  // the "mso" file
};

struct CountryNames {
    int32_t index = 0;
    std::string english, short_name, french, german, italian, spanish;
    std::string russian;  // code page 1251; empty for none, which the game reads as the Spanish name
};

inline NameTable CountryNameTable(const std::vector<CountryNames>& rows) {
    std::vector<std::string> texts{"(none)"};
    std::vector<fixtures::Record> records;
    auto add = [&texts](const std::string& text) {
        texts.push_back(text);
        return static_cast<uint32_t>(texts.size() - 1);
    };
    for (const CountryNames& row : rows) {
        const uint32_t english = add(row.english), short_name = add(row.short_name), french = add(row.french),
                       german = add(row.german), italian = add(row.italian), spanish = add(row.spanish);
        // Byte 8 holds the Russian name (string 0 for none).
        const uint32_t russian = row.russian.empty() ? 0u : add(row.russian);
        records.push_back({row.index, {0, russian, english, short_name, french, german, italian, spanish}});
    }
    const auto [text, offsets] = fixtures::StringTable(texts);
    return {fixtures::MSA("Countries", 36, records), text, offsets};
}

struct Name {
    int32_t index = 0;
    std::string text;
};

// Cities keep the name's string index in bytes 8-11 of a 20-byte record, stadiums in bytes 12-15.
inline NameTable SimpleNameTable(const char* title, int32_t name_offset, const std::vector<Name>& rows,
                                 uint32_t record_size = 20) {
    std::vector<std::string> texts{"(none)"};
    std::vector<fixtures::Record> records;
    for (const Name& row : rows) {
        texts.push_back(row.text);
        std::vector<uint32_t> columns(static_cast<size_t>(name_offset / 4), 0u);
        columns.back() = static_cast<uint32_t>(texts.size() - 1);
        records.push_back({row.index, columns});
    }
    const auto [text, offsets] = fixtures::StringTable(texts);
    return {fixtures::MSA(title, record_size, records), text, offsets};
}
inline NameTable CityNameTable(const std::vector<Name>& rows) { return SimpleNameTable("Cities", 8, rows); }
inline NameTable StadiumNameTable(const std::vector<Name>& rows) { return SimpleNameTable("Stadiums", 12, rows); }
// Tactics: 16-byte records, the name at bytes 12-15.
inline NameTable TacticNameTable(const std::vector<Name>& rows) { return SimpleNameTable("Tactics", 12, rows, 16); }

// Players and managers: 24-byte records, the first name at bytes 12-15, the last name at 16-19 and the marker
// word at 20-23; texts are numbered in row order after text 0 (`none`).
struct PersonName {
    int32_t row = 0;
    std::string first, last;
    uint32_t marker = 0;
};
inline NameTable PersonNameTable(const char* title, const std::vector<PersonName>& rows, const char* none = "(none)") {
    std::vector<std::string> texts{none};
    std::vector<fixtures::Record> records;
    for (const PersonName& r : rows) {
        const uint32_t first = static_cast<uint32_t>(texts.size());
        texts.push_back(r.first);
        texts.push_back(r.last);
        records.push_back({r.row, {0, 0, first, first + 1, r.marker}});
    }
    const auto [text, offsets] = fixtures::StringTable(texts);
    return {fixtures::MSA(title, 24, records), text, offsets};
}

// The kit palette's names as the clubs table holds them, by palette id 2-28 (0 and 1 have none).
inline const char* KitColourName(uint32_t id) {
    static const char* const NAMES[] = {
        "(none)", "(none)", "Blue", "Cyan", "Red", "Magenta", "Orange", "Yellow", "White", "Black",
        "Green", "Purple", "Grey", "Claret (Dark Red)", "Dark Blue", "Dark Green", "Brown", "Gold",
        "Dark Purple", "Pink", "Blue/Green", "Bright Green", "Bright Yellow", "Bright Pink", "Dark Cerise Pink",
        "Blue grey", "Metallic Gold", "Dark Orange", "Off White"};
    return id < sizeof NAMES / sizeof NAMES[0] ? NAMES[id] : "(none)";
}

// Clubs: 60-byte records; bytes 12-15 and 16-19 the name, 20-23 the country, 24-27 the city, 28-43 the four
// kit colours as string indexes of their palette names (home shirt, home shorts, away shirt, away shorts),
// 44-47 the badge cell, 48-59 three rival clubs.
struct ClubNames {
    int32_t index = 0;
    std::string name;
    uint32_t country = 0, city = 0;
    uint32_t colours[4] = {};
    uint32_t badge = 0;
    uint32_t rivals[3] = {};
};
inline NameTable ClubNameTable(const std::vector<ClubNames>& rows) {
    std::vector<std::string> texts{"(none)"};
    std::vector<uint32_t> colour_text(64, 0);
    std::vector<fixtures::Record> records;
    const auto colour = [&](uint32_t id) {
        id &= 63u;
        if (colour_text[id] == 0) {
            texts.push_back(KitColourName(id));
            colour_text[id] = static_cast<uint32_t>(texts.size() - 1);
        }
        return colour_text[id];
    };
    for (const ClubNames& row : rows) {
        texts.push_back(row.name);
        const uint32_t name = static_cast<uint32_t>(texts.size() - 1);
        records.push_back({row.index,
                           {0, 0, name, name, row.country, row.city, colour(row.colours[0]), colour(row.colours[1]),
                            colour(row.colours[2]), colour(row.colours[3]), row.badge, row.rivals[0], row.rivals[1],
                            row.rivals[2]}});
    }
    const auto [text, offsets] = fixtures::StringTable(texts);
    return {fixtures::MSA("Clubs", 60, records), text, offsets};
}

}  // namespace world_files
