/** @file cBPC_CharMap.cpp Loading the character maps and the code, byte and case look-ups of the current one. */
#include "BPC_Bytes.h"
#include "cBPC_CharMap.h"

#include <cstdlib>
#include <string>

#include "BPC_Debug.h"
#include "cBPC_File.h"
#include "cBPC_Error.h"
#include "cBPC_String.h"
#include "cBPC_System.h"

namespace {
// Holds three character maps and uses them to convert bytes to character codes, to UTF-8 and
// between cases. Load reads a map file and hands its bytes to LoadFromMemory, which fills the slot
// of that code page and registers UpperChar and LowerChar with cBPC_String. The look-ups take no
// code page: they ask CurrentSlot, which follows the system language, so the map in use changes
// with the language and not with the last load. While that slot is empty, case and UTF-8
// conversions fall back to ASCII case rules and equal numbering.
cBPC_CharMap* Slots() {
    // Built on first use, so the string class and start-up can reach the maps in any order.
    static cBPC_CharMap slots[cBPC_CharMap::SLOT_COUNT];
    return slots;
}

char CharMap_AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char CharMap_AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A map entry of 0 would cut the text short; such a byte keeps its value.
char Mapped(char c, uint8_t to) { return (to == 0 && c != 0) ? c : static_cast<char>(to); }

}  // namespace

void cBPC_CharMap::Reset() {
    codes.clear();
    codes.shrink_to_fit();
    count = 0;
    pairs.clear();
    pairs.shrink_to_fit();
    header_word = 0;
    upper.clear();
    upper.shrink_to_fit();
    lower.clear();
    lower.shrink_to_fit();
}

int32_t cBPC_CharMap::SlotOf(int32_t code_page) {
    if (code_page == 1251) return 2;
    if (code_page == 1252) return 1;
    return 0;
}

const char* cBPC_CharMap::FileOf(int32_t code_page) { return code_page == 1251 ? "kt_russ.chr" : "kt_euro.chr"; }

// Answers 1 or 2 only, so a map loaded into slot 0 can be read through GetSlot but does not serve
// the look-ups.
int32_t cBPC_CharMap::CurrentSlot() { return BPC_System().GetLanguage() == LANGUAGE_RUSSIAN ? 2 : 1; }

const cBPC_CharMap& cBPC_CharMap::GetSlot(int32_t slot) {
    if (slot < 0 || slot >= SLOT_COUNT) slot = 0;
    return Slots()[slot];
}

void cBPC_CharMap::Free() {
    for (int32_t i = 0; i < SLOT_COUNT; ++i) Slots()[i].Reset();
    cBPC_String::SetCaseMaps(nullptr, nullptr);
}

// Needs count to be set beforehand: both case tables get that size and each byte maps to itself,
// so 200 gives 200. With at most 256 characters the index fits in a byte.
bool cBPC_CharMap::InitIdentity(int32_t code_page) {
    cBPC_CharMap& map = Slots()[SlotOf(code_page)];
    if (map.count < 0) return false;
    map.upper.resize(static_cast<size_t>(map.count));
    map.lower.resize(static_cast<size_t>(map.count));
    for (int32_t i = 0; i < map.count; ++i) map.upper[i] = map.lower[i] = static_cast<uint8_t>(i);
    return true;
}

bool cBPC_CharMap::Load(int32_t code_page) {
    cBPC_String path(BPC_System().GetPaths().GetRoot());
    if (path.IsNotEmpty() && path.GetAt(path.Length() - 1) != '/') path.Append("/");
    path.Append(FileOf(code_page));
    std::vector<uint8_t> bytes;
    // Ends before LoadFromMemory resets the slot, so a map loaded earlier stays in use when the
    // file cannot be read.
    if (!BPC_LoadFileBytes(path.c_str(), bytes)) return false;
    if (!LoadFromMemory(code_page, bytes.data(), bytes.size())) {
        BPC_WarningPrintf("Character map file [%s] is damaged", path.c_str());
        return false;
    }
    return true;
}

bool cBPC_CharMap::LoadFromMemory(int32_t code_page, const uint8_t* data, size_t size) {
    cBPC_CharMap& map = Slots()[SlotOf(code_page)];
    map.Reset();
    if (data == nullptr || size < static_cast<size_t>(HEADER_SIZE)) {
        BPC_SETERROR(BPC_ERR_FILE_LOAD);
        return false;
    }
    const uint32_t version = BPC_GetU32(data);
    const uint32_t n = BPC_GetU32(data + 4);
    const uint32_t p = BPC_GetU32(data + 8);
    // A byte value indexes the maps, so more than 256 characters cannot be meant.
    const uint64_t needed = HEADER_SIZE + 2ull * n + 4ull * p + (version > 1 ? 2ull * n : 0ull);
    // The sum is 64-bit, so a huge pair count cannot wrap round and pass. A version 2 file with
    // 256 characters and 10 pairs needs 272 + 512 + 40 + 512 = 1336 bytes, a version 1 file 824.
    // Bytes beyond that are ignored.
    if (n > static_cast<uint32_t>(MAX_CHARACTERS) || needed > size) {
        BPC_SETERROR(BPC_ERR_FILE_LOAD);
        return false;
    }

    const uint8_t* at = data + HEADER_SIZE;
    map.header_word = BPC_GetU32(data + 12);
    map.codes.resize(n);
    for (uint32_t i = 0; i < n; ++i, at += 2) map.codes[i] = BPC_GetU16(at);
    map.pairs.resize(p);
    for (uint32_t i = 0; i < p; ++i, at += 4) {
        map.pairs[i].code = BPC_GetU16(at);
        map.pairs[i].byte = at[2];
        map.pairs[i].unused = at[3];
    }
    map.count = static_cast<int32_t>(n);
    // Must follow the setting of count, which gives the table sizes. Files of version 0 or 1 carry
    // no case tables and keep this identity.
    InitIdentity(code_page);
    if (version > 1) {
        map.upper.assign(at, at + n);
        map.lower.assign(at + n, at + 2 * n);
    }
    cBPC_String::SetCaseMaps(UpperChar, LowerChar);
    return true;
}

// Scans from the lowest index, so a code listed twice gives its first position, and that position
// is the byte value.
int32_t cBPC_CharMap::FindCode(uint16_t code) {
    const cBPC_CharMap& map = Slots()[CurrentSlot()];
    for (int32_t i = 0; i < map.count; ++i) {
        if (map.codes[i] == code) return i;
    }
    return -1;
}

const cBPC_CharPair* cBPC_CharMap::FindPair(uint16_t code) {
    for (const cBPC_CharPair& pair : Slots()[CurrentSlot()].pairs) {
        if (pair.code == code) return &pair;
    }
    return nullptr;
}

uint8_t cBPC_CharMap::CodeToByte(uint16_t code) {
    const int32_t index = FindCode(code);
    // Pairs serve only codes absent from the map itself. The index is below 256, so the cast loses
    // nothing.
    if (index != -1) return static_cast<uint8_t>(index);
    const cBPC_CharPair* pair = FindPair(code);
    return pair ? pair->byte : static_cast<uint8_t>('?');
}

uint8_t cBPC_CharMap::CodeToByteLow(int32_t value) { return CodeToByte(static_cast<uint16_t>(value & 0xFF)); }

// Bytes the current map does not cover (or every byte while none is loaded) keep ASCII case rules.
char cBPC_CharMap::UpperChar(char c) {
    const cBPC_CharMap& map = Slots()[CurrentSlot()];
    // Where char is signed, byte 0xE9 would be index -23; the cast makes it 233.
    const uint8_t b = static_cast<uint8_t>(c);
    return b < map.upper.size() ? Mapped(c, map.upper[b]) : CharMap_AsciiUpper(c);
}

char cBPC_CharMap::LowerChar(char c) {
    const cBPC_CharMap& map = Slots()[CurrentSlot()];
    const uint8_t b = static_cast<uint8_t>(c);
    return b < map.lower.size() ? Mapped(c, map.lower[b]) : CharMap_AsciiLower(c);
}

cBPC_String cBPC_CharMap::ToUTF8(const char* text) {
    const cBPC_CharMap& map = Slots()[CurrentSlot()];
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        const uint8_t b = static_cast<uint8_t>(*p);
        // Without a map a byte is taken as the character of the same number.
        uint32_t code = b < map.codes.size() ? map.codes[b] : b;
        // A zero would end the text early at c_str below, and surrogates have no valid UTF-8 form.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) code = '?';
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            // Map codes are 16-bit, so three bytes are the longest form needed: 0x20AC becomes E2
            // 82 AC.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return cBPC_String(out.c_str());
}

cBPC_String cBPC_CharMap::FromUTF8(const char* utf8) {
    const bool mapped = Slots()[CurrentSlot()].count > 0;
    std::string out;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8);
    while (p && *p) {
        uint32_t code = *p;
        int extra = 0;
        uint32_t least = 0;
        // Keeps in least the smallest code that needs this length, to catch overlong forms later:
        // E0 80 AF decodes to 0x2F, below 0x800, and becomes one question mark.
        if (code >= 0xF0 && code <= 0xF4) extra = 3, code &= 0x07, least = 0x10000;
        else if (code >= 0xE0 && code <= 0xEF) extra = 2, code &= 0x0F, least = 0x800;
        else if (code >= 0xC2 && code <= 0xDF) extra = 1, code &= 0x1F, least = 0x80;
        else if (code >= 0x80) extra = -1;  // a stray continuation byte or an invalid lead byte
        ++p;
        bool valid = extra >= 0;
        for (int i = 0; i < extra && valid; ++i) {
            // The terminating zero fails this test too, so a sequence cut off by the end of the
            // text is not read past it.
            if ((*p & 0xC0) != 0x80) {
                valid = false;  // cut short: the byte is not consumed, it starts the next character
                break;
            }
            code = (code << 6) | (*p & 0x3F);
            ++p;
        }
        // Maps hold 16-bit codes, so a well-formed four-byte sequence is consumed whole and gives
        // a single question mark.
        valid = valid && code >= least && code <= 0xFFFF && !(code >= 0xD800 && code <= 0xDFFF);
        uint8_t byte = '?';
        if (valid) byte = mapped ? CodeToByte(static_cast<uint16_t>(code)) : (code < 0x100 ? static_cast<uint8_t>(code) : '?');
        out.push_back(static_cast<char>(byte == 0 ? '?' : byte));
    }
    return cBPC_String(out.c_str());
}

void cBPC_CharMap::MakeUpper(char* text) {
    for (char* p = text; p && *p; ++p) *p = UpperChar(*p);
}

void cBPC_CharMap::MakeLower(char* text) {
    for (char* p = text; p && *p; ++p) *p = LowerChar(*p);
}
