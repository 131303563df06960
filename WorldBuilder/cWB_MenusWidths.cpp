/** @file cWB_MenusWidths.cpp One-line texts measured against their boxes: a text the font draws wider than its box runs
 * past it on the screen. */
#include <map>
#include <memory>

#include "cWB_FontFace.h"
#include "cWB_Fonts.h"
#include "cWB_Menus.h"
#include "cWB_Text.h"

namespace {
constexpr uint32_t MENUS_WIDTHS_ONE_LINE = 3;

// A font's advances by character, its face opened on first use; null when the face does not open.
class MenusWidths_Font {
public:
    // A face that fails to open leaves the pointer null and the message in the local string is
    // dropped, so Opened() must be checked before Width(), which uses the face unchecked.
    MenusWidths_Font(const WB_Fonts& fonts, const WB_FontDef& def) {
        std::string error;
        face = cWB_FontFace::Open((fonts.faces / def.face).string(), def.size, def.shear, error);
    }
    bool Opened() const { return face != nullptr; }
    // Sums the advances byte by byte, each byte turned into a character code through the code
    // page; no kerning between pairs is added.
    double Width(const std::string& text, int32_t code_page) {
        double width = 0.0;
        for (const char c : text) {
            const uint32_t code = cWB_Text::CodeOf(static_cast<uint8_t>(c), code_page);
            auto at = advances.find(code);
            if (at == advances.end()) {
                WB_GlyphImage glyph;
                // A glyph that fails to render is stored with advance 0, so it adds nothing to the
                // width and is not tried again.
                at = advances.emplace(code, face->Render(code, glyph) ? glyph.advance : 0.0).first;
            }
            width += at->second;
        }
        return width;
    }

private:
    std::unique_ptr<cWB_FontFace> face;
    std::map<uint32_t, double> advances;
};
}  // namespace

// Returns one message per text that is too wide, and an empty list when there is nothing to
// measure. Only the first language is measured.
std::vector<std::string> cWB_Menus::Wide_Texts(const WB_Menus& menus, const WB_Fonts& fonts) {
    std::vector<std::string> out;
    if (!menus.present || menus.context.languages.empty() || fonts.fonts.empty()) return out;
    const WB_MenuLanguage& language = menus.context.languages.front();
    std::map<uint32_t, std::unique_ptr<MenusWidths_Font>> opened;
    for (const WB_MenuDef& menu : menus.menus) {
        for (const WB_MenuElement& e : menu.elements) {
            // The three bits from bit 10 of the flags must equal 3, so flags of 0xC00 pass; a box
            // of width 0 has no limit to measure against.
            if (e.text_key.empty() || ((e.text.flags >> 10) & 7u) != MENUS_WIDTHS_ONE_LINE || e.node.width == 0) continue;
            const auto text = language.texts.find(e.text_key);
            if (text == language.texts.end()) continue;
            // Font 0 is the game's default font.
            uint32_t id = e.text.font_id;
            // Font ids count from 1, so with 4 fonts an id of 5 falls back to the default just as
            // 0 does.
            if (id == 0 || id > fonts.fonts.size()) {
                id = 0;
                for (size_t i = 0; i < fonts.fonts.size(); ++i)
                    if (fonts.fonts[i].name == cWB_Fonts::DEFAULT_NAME) id = static_cast<uint32_t>(i + 1);
                if (id == 0) continue;
            }
            // A font that failed to open stays in the map as well, so later texts skip it without
            // opening it again.
            auto& font = opened[id];
            if (font == nullptr) font = std::make_unique<MenusWidths_Font>(fonts, fonts.fonts[id - 1]);
            if (!font->Opened()) continue;
            const double width = font->Width(text->second, language.code_page);
            if (width <= e.node.width) continue;
            out.push_back(e.text_where.file + ":" + std::to_string(e.text_where.line) + ": text \"" + e.text_key + "\" in " +
                          language.folder + " is " + std::to_string(static_cast<int32_t>(width + 0.5)) +
                          " pixels wide, more than its one-line box's " + std::to_string(e.node.width));
        }
    }
    return out;
}
