/** @file cWB_Text.cpp Code page conversion through iconv, and the character maps made from it. */
#include "cWB_Text.h"

#include <cctype>

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <vector>

#include "TextFixtures.h"

namespace {

const char* NameOf(int32_t code_page) { return code_page == 1251 ? "CP1251" : "CP1252"; }

// Runs one conversion; false when any input byte cannot be converted.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string source = in;
    char* src = source.data();
    size_t left = source.size();
    std::vector<char> buffer(4 * in.size() + 16);
    char* dst = buffer.data();
    size_t room = buffer.size();
    const size_t done = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || left != 0) return false;
    out.assign(buffer.data(), static_cast<size_t>(dst - buffer.data()));
    return true;
}

}  // namespace

std::optional<std::string> cWB_Text::Encode(const std::string& utf8, int32_t code_page) {
    std::string out;
    if (!Convert(NameOf(code_page), "UTF-8", utf8, out)) return std::nullopt;
    // A NUL would end the text early in the string tables.
    if (out.find('\0') != std::string::npos) return std::nullopt;
    return out;
}

uint32_t cWB_Text::CodeOf(uint8_t byte, int32_t code_page) {
    std::string out;
    if (!Convert("UTF-32LE", NameOf(code_page), std::string(1, static_cast<char>(byte)), out) || out.size() != 4)
        return 0;
    return fixtures::GetU32(out, 0);
}

std::string cWB_Text::CharMapFile(int32_t code_page) {
    std::vector<uint16_t> codes(256);
    std::vector<uint8_t> upper(256), lower(256);
    for (int b = 0; b < 256; ++b) {
        codes[static_cast<size_t>(b)] = static_cast<uint16_t>(CodeOf(static_cast<uint8_t>(b), code_page));
        upper[static_cast<size_t>(b)] = lower[static_cast<size_t>(b)] = static_cast<uint8_t>(b);
    }
    // Case pairs are the bytes whose characters are each other's case in Unicode (C.UTF-8 holds its case rules).
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    for (int b = 0; b < 256 && unicode; ++b) {
        const uint32_t code = codes[static_cast<size_t>(b)];
        if (code == 0) continue;
        const uint32_t up = static_cast<uint32_t>(towupper_l(static_cast<wint_t>(code), unicode));
        if (up == code) continue;
        for (int u = 0; u < 256; ++u) {
            if (codes[static_cast<size_t>(u)] == up) {
                upper[static_cast<size_t>(b)] = static_cast<uint8_t>(u);
                lower[static_cast<size_t>(u)] = static_cast<uint8_t>(b);
                break;
            }
        }
    }
    if (unicode) freelocale(unicode);
    return fixtures::CharMap(2, codes, {}, upper, lower);
}

std::string cWB_Text::Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
