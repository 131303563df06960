/** @file TextFixtures.h Writers of small string-table, character-map, MSA and overlay files for tests. */
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

inline void PutU8(std::string& out, uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
inline void PutU16(std::string& out, uint32_t v) {
    PutU8(out, v);
    PutU8(out, v >> 8);
}
inline void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v);
    PutU16(out, v >> 16);
}
inline void PutF32(std::string& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
inline uint32_t GetU32(const std::string& in, size_t at) {
    return static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8) |
           (static_cast<uint8_t>(in[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(in[at + 3])) << 24);
}

// A text file of NUL-terminated texts and its offset file.
inline std::pair<std::string, std::string> StringTable(const std::vector<std::string>& texts) {
    std::string text, offsets;
    for (const std::string& t : texts) {
        PutU32(offsets, static_cast<uint32_t>(text.size()));
        text += t;
        text.push_back('\0');
    }
    return {text, offsets};
}

struct Pair {
    uint16_t code;
    uint8_t byte;
};

// A character map file; the case maps are written when the version is above 1.
inline std::string CharMap(uint32_t version, const std::vector<uint16_t>& codes, const std::vector<Pair>& pairs,
                           const std::vector<uint8_t>& upper = {}, const std::vector<uint8_t>& lower = {},
                           uint32_t header_word = 0) {
    std::string out;
    PutU32(out, version);
    PutU32(out, static_cast<uint32_t>(codes.size()));
    PutU32(out, static_cast<uint32_t>(pairs.size()));
    PutU32(out, header_word);
    out.append(256, '\0');
    for (uint16_t c : codes) PutU16(out, c);
    for (const Pair& p : pairs) {
        PutU16(out, p.code);
        PutU8(out, p.byte);
        PutU8(out, 0xEE);
    }
    if (version > 1) {
        for (uint8_t b : upper) PutU8(out, b);
        for (uint8_t b : lower) PutU8(out, b);
    }
    return out;
}

// A 256-character map of code page 1252's shape: codes = byte values, ASCII and Latin-1 case pairs.
inline std::string WesternMap(uint32_t version = 2) {
    std::vector<uint16_t> codes(256);
    std::vector<uint8_t> upper(256), lower(256);
    for (int i = 0; i < 256; ++i) {
        codes[i] = static_cast<uint16_t>(i);
        upper[i] = lower[i] = static_cast<uint8_t>(i);
    }
    codes[0x80] = 0x20AC;  // euro sign
    for (int i = 'a'; i <= 'z'; ++i) upper[i] = static_cast<uint8_t>(i - 32), lower[i - 32] = static_cast<uint8_t>(i);
    for (int i = 0xE0; i <= 0xFE; ++i) {
        if (i == 0xF7) continue;
        upper[i] = static_cast<uint8_t>(i - 32);
        lower[i - 32] = static_cast<uint8_t>(i);
    }
    return CharMap(version, codes, {{0x2019, '\''}, {0x201C, '"'}}, upper, lower);
}

// A 256-character map of code page 1251's shape: Cyrillic capitals at 0xC0-0xDF, small at 0xE0-0xFF.
inline std::string CyrillicMap() {
    std::vector<uint16_t> codes(256);
    std::vector<uint8_t> upper(256), lower(256);
    for (int i = 0; i < 256; ++i) {
        codes[i] = static_cast<uint16_t>(i < 0xC0 ? i : 0x0410 + (i - 0xC0));
        upper[i] = lower[i] = static_cast<uint8_t>(i);
    }
    for (int i = 'a'; i <= 'z'; ++i) upper[i] = static_cast<uint8_t>(i - 32), lower[i - 32] = static_cast<uint8_t>(i);
    for (int i = 0xE0; i <= 0xFF; ++i) upper[i] = static_cast<uint8_t>(i - 32), lower[i - 32] = static_cast<uint8_t>(i);
    return CharMap(2, codes, {{0x2116, 0xB9}}, upper, lower);
}

// An MSA record: its ID, then 32-bit columns (the rest of the record zero).
struct Record {
    int32_t id;
    std::vector<uint32_t> columns;
};

inline std::string MSA(const std::string& name, uint32_t record_size, const std::vector<Record>& records,
                       const char* magic = "MSA") {
    std::string out;
    const uint32_t first = static_cast<uint32_t>(16 + name.size() + 1);
    PutU32(out, first);
    out.append(magic, 3);
    out.push_back('\0');
    PutU32(out, 0xDEADBEEF);
    PutU32(out, static_cast<uint32_t>(records.size()));
    out += name;
    out.push_back('\0');
    for (const Record& r : records) {
        std::string rec;
        PutU32(rec, static_cast<uint32_t>(r.id));
        for (uint32_t c : r.columns) PutU32(rec, c);
        rec.resize(record_size, '\0');
        out += rec;
    }
    return out;
}

struct Entry {
    uint32_t id;
    uint32_t kind;
    std::string text;
};

inline std::string OverlayEntry(const Entry& e) {
    std::string out;
    PutU32(out, e.id);
    PutU32(out, e.kind);
    std::string text = e.text;
    text.resize(256, '\0');
    return out + text;
}

inline std::string Overlay(const std::vector<Entry>& entries, float version = 0.01f, const char* magic = "CDB",
                           int64_t count = -1) {
    std::string out(magic, 3);
    out.push_back('\0');
    PutF32(out, version);
    PutU32(out, count < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count));
    for (const Entry& e : entries) out += OverlayEntry(e);
    return out;
}

// A file of the shared data layout: 16-byte header (count at byte 8, the other words filled so that a loader
// reading them would show), then the records as given; `count` overrides the header's count.
inline std::string AssetFile(const std::vector<std::string>& records, int64_t count = -1) {
    std::string out;
    PutU32(out, 0xA55E7F11u);
    PutU32(out, 0x00C0FFEEu);
    PutU32(out, count < 0 ? static_cast<uint32_t>(records.size()) : static_cast<uint32_t>(count));
    PutU32(out, 0xFEEDFACEu);
    for (const std::string& r : records) out += r;
    return out;
}

// One seeded mutation of a valid file: flipped bytes, a cut, an extension, or an extreme 32-bit word.
inline std::string Mutate(const std::string& valid, std::mt19937& rng) {
    std::string out = valid;
    const uint32_t extremes[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFu, 0x10000u, 255u, 256u, 257u};
    const int steps = 1 + static_cast<int>(rng() % 3);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 4) {
            case 0:
                if (!out.empty()) out[rng() % out.size()] = static_cast<char>(rng());
                break;
            case 1:
                out.resize(out.empty() ? 0 : rng() % out.size());
                break;
            case 2:
                out.append(rng() % 40, static_cast<char>(rng()));
                break;
            default:
                if (out.size() >= 4) {
                    // Header words are the likeliest to matter: favour the first 16 bytes.
                    const size_t at = (rng() % 2) ? (rng() % 4) * 4 : rng() % (out.size() - 3);
                    const uint32_t v = extremes[rng() % (sizeof extremes / sizeof extremes[0])];
                    for (int b = 0; b < 4 && at + b < out.size(); ++b) out[at + b] = static_cast<char>(v >> (8 * b));
                }
                break;
        }
    }
    return out;
}

inline const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace fixtures
