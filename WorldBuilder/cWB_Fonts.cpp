/** @file cWB_Fonts.cpp Reading ui/fonts.toml: names, sizes and faces checked, and every byte the texts use drawable. */
#include "cWB_Fonts.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

#include "cWB_Description.h"
#include "cWB_FontFace.h"
#include "cWB_Table.h"
#include "cWB_Text.h"

namespace fs = std::filesystem;

namespace {

// The game gives an atlas font the underline strip of the first of these its name holds; outside the atlas
// such a font would underline with the whole atlas.
bool TakesUnderlineStrip(const std::string& name) {
    static const char* const NAMES[] = {"kt_arial_12",  "kt_arial_14",  "kt_arial_18",   "kt_arial_24",
                                        "kt_arial_b_23", "kt_arial_bi_20", "kt_bisque_24", "kt_arial_50",
                                        "kt_bisque_45", "kt_bisque_100", "kt_bisque_198", "kt_arial_43"};
    // The search is for a part of the name, not the whole: "KT_ARIAL_18.MET" matches kt_arial_18,
    // and so would "KT_ARIAL_180.MET".
    const std::string lower = cWB_Text::Lower(name);
    for (const char* n : NAMES)
        if (lower.find(n) != std::string::npos) return true;
    return false;
}

// fonts.txt is read word by word: a name is one word, and its file goes by the lower-cased name.
bool IsFontName(const std::string& name) {
    // Five characters are the ending and at least one more. The length test comes first so that
    // size() - 4 cannot wrap below zero.
    if (name.size() < 5 || name.size() > 64 || cWB_Text::Lower(name.substr(name.size() - 4)) != ".met") return false;
    // isalnum is undefined for negative values, which a plain char above 0x7F can be, hence the
    // cast.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

// The bitmap-font folder below the data folder, from paths.txt's "[FONT] <BITMAPFONT> /fonts/bitmap/".
std::string BitmapFolder(const std::string& paths_text, const WB_Value& where) {
    std::istringstream lines(paths_text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string section, token, path;
        // Lines of fewer than three words are passed over. The section word is read only to reach
        // the token and is not compared.
        if (!(words >> section >> token >> path) || token != "<BITMAPFONT>") continue;
        while (!path.empty() && path.front() == '/') path.erase(0, 1);
        // The first <BITMAPFONT> line decides: if its path is empty or holds "..", the search ends
        // in the fault instead of trying later lines. "/fonts/bitmap" comes back as
        // "fonts/bitmap/", ready to be put before a file name.
        if (path.empty() || path.find("..") != std::string::npos) break;
        if (path.back() != '/') path += '/';
        return path;
    }
    WB_Fail(where, "paths.txt names no <BITMAPFONT> folder below the data folder");
}

// Each byte of a code page's texts (controls aside) and the first table that uses it.
using ByteUsers = std::map<uint8_t, std::string>;
// Languages that share a code page share one set of bytes, so a font is checked once per byte
// however many texts use it.
std::map<int32_t, ByteUsers> UsedBytes(const std::vector<WB_Language>& languages) {
    std::map<int32_t, ByteUsers> used;
    const auto note = [&used](int32_t code_page, const std::string& text, const std::string& user) {
        for (const char c : text) {
            // Without the cast, bytes from 0x80 up could be negative and drop out as if they were
            // controls.
            const auto byte = static_cast<uint8_t>(c);
            // emplace leaves an existing entry alone, which is what keeps the first user's name
            // for the fault message.
            if (byte >= 0x20) used[code_page].emplace(byte, user);
        }
    };
    for (const WB_Language& language : languages) {
        for (const WB_StringTable& table : language.tables)
            for (const std::string& text : table.texts) note(language.code_page, text, language.folder + "/" + table.name);
        for (const WB_MessageLine& line : language.messages)
            for (const std::string* text : {&line.text, &line.short_text, &line.extra})
                note(language.code_page, *text, language.folder + "/messages");
        for (const WB_Conversation& c : language.conversations)
            for (const kt_scripts::Script_Node& node : c.nodes)
                note(language.code_page, node.text, language.folder + "/conversations");
    }
    return used;
}

// A byte means nothing without its code page: 0xC0 is U+00C0 in 1252 but U+0410 in 1251. Each is
// turned into its character before the face is asked, and a byte that gives character 0 counts as
// having no glyph. The maps are ordered, so the fault names the lowest code page and byte that
// fail.
void CheckCoverage(const cWB_FontFace& face, const std::string& face_name, const std::map<int32_t, ByteUsers>& used,
                   const WB_Value& where) {
    for (const auto& [code_page, bytes] : used) {
        for (const auto& [byte, user] : bytes) {
            const uint32_t code = cWB_Text::CodeOf(byte, code_page);
            if (code != 0 && face.Has(code)) continue;
            char what[96];
            std::snprintf(what, sizeof what, "U+%04X (byte 0x%02X of code page %d)", code, byte, code_page);
            WB_Fail(where, "\"" + face_name + "\" has no glyph for " + what + ", which " + user + " uses");
        }
    }
}

}  // namespace

WB_Fonts cWB_Fonts::Read(const fs::path& file, const std::string& paths_text,
                         const std::vector<WB_Language>& languages) {
    WB_Fonts out;
    // With an empty font list Add writes no files at all, so a world without fonts.toml passes
    // through both steps.
    if (!fs::exists(file)) return out;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "fonts.toml", {"faces", "fonts"});
    const WB_Value& faces = top.At("faces");
    if (!faces.is_string() || faces.as_string().str.empty()) WB_Fail(faces, "\"faces\" must be a folder's name");
    out.faces = fs::path(faces.as_string().str);
    // A relative folder is taken from where fonts.toml lies, not from the working directory; an
    // absolute one stays as written.
    if (out.faces.is_relative()) out.faces = file.parent_path() / out.faces;
    out.bitmap_folder = BitmapFolder(paths_text, root);
    // Gathered once before the loop, because each font is held to the same set: the bytes of all
    // languages in all their code pages.
    const std::map<int32_t, ByteUsers> used = UsedBytes(languages);

    std::set<std::string> names;
    for (const WB_Value& item : top.Array("fonts")) {
        const cWB_Table t(item, "a font", {"name", "size", "face", "shear", "atlas"});
        WB_FontDef def;
        const WB_Value& name = t.At("name");
        if (!name.is_string() || !IsFontName(name.as_string().str))
            WB_Fail(name, "\"name\" must be one word of letters, digits, '_', '-' and '.' ending in .MET");
        def.name = name.as_string().str;
        // The game opens a font by its lower-cased name: two names that differ in case are one file.
        if (!names.insert(cWB_Text::Lower(def.name)).second) WB_Fail(name, "font \"" + def.name + "\" twice");
        def.size = static_cast<int32_t>(t.Int("size", 6, 200));
        const WB_Value& face = t.At("face");
        // Separators are refused so that the name joined to the faces folder stays a plain file in
        // it.
        if (!face.is_string() || face.as_string().str.empty() ||
            face.as_string().str.find_first_of("/\\") != std::string::npos)
            WB_Fail(face, "\"face\" must be a file name in the faces folder");
        def.face = face.as_string().str;
        if (t.Has("shear")) {
            const WB_Value& shear = t.At("shear");
            if (!shear.is_floating() && !shear.is_integer()) WB_Fail(shear, "\"shear\" must be a number");
            // TOML keeps 1 and 1.0 as different types, so both are accepted and brought to double.
            def.shear = shear.is_floating() ? shear.as_floating() : static_cast<double>(shear.as_integer());
            // Written as a negated range so that TOML's nan, which fails both comparisons, is
            // refused too.
            if (!(def.shear >= 0.0 && def.shear <= 1.0)) WB_Fail(shear, "\"shear\" is outside 0-1");
        }
        if (t.Has("atlas")) {
            const WB_Value& atlas = t.At("atlas");
            if (!atlas.is_boolean()) WB_Fail(atlas, "\"atlas\" must be true or false");
            def.atlas = atlas.as_boolean();
            // Only an explicit false can break this rule, since a font without the key is in the
            // atlas by default.
            if (!def.atlas && TakesUnderlineStrip(def.name))
                WB_Fail(atlas, "font \"" + def.name + "\" takes an underline strip of the atlas: it must be in the atlas");
        }
        // The place is kept because Add runs after the parsed description is gone and still has to
        // name the line, for instance when the atlas has no room.
        def.file = item.location().file_name();
        def.line = static_cast<int64_t>(item.location().line());
        std::string error;
        // Opened only for checking and closed at the end of this pass; the maker opens the face
        // again with the same size and shear.
        const auto opened = cWB_FontFace::Open((out.faces / def.face).string(), def.size, def.shear, error);
        if (!opened) WB_Fail(face, "\"" + def.face + "\" " + error);
        CheckCoverage(*opened, def.face, used, face);
        // The order of the description is kept: fonts.txt is written in it, and the default font
        // is found by its position.
        out.fonts.push_back(def);
    }
    // The game's default font is the fifth it lists.
    if (out.fonts.size() < 5 || out.fonts[4].name != DEFAULT_NAME || out.fonts[4].size != DEFAULT_SIZE)
        WB_Fail(top.At("fonts"), std::string("the fifth font must be ") + DEFAULT_NAME + " at " +
                                     std::to_string(DEFAULT_SIZE) + ", the game's default");
    return out;
}
