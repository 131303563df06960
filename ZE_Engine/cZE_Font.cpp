/** @file cZE_Font.cpp Measuring text, alignment offsets and laying out lines and wrapped blocks as quads. */
#include "cZE_Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cBPC_Error.h"
#include "cZE_FontManager.h"

namespace {
// Measures strings and turns them into textured quads, which Emit hands to the current font
// manager's sink. Measuring and drawing share the whole-number glyph steps from Step. SubmitString
// draws one line, with highlight and underline quads before the glyphs; SubmitTextBlock first
// splits the text into lines and then draws them. Both rely on state set beforehand: the glyph
// table, the layout box for wrapping and ellipsis, and the strip for the underline.
constexpr uint32_t HIGHLIGHT_COLOUR = 1u | 94u << 8 | 172u << 16 | 178u << 24;
constexpr float HIGHLIGHT_RECT[4] = {0.987060546875f, 0.21044921875f, 0.98876953125f, 0.212158203125f};
constexpr uint32_t WHITE = 0xFFFFFFFFu;

float Whole(float v) { return std::trunc(v); }
// Adding 0.5 before the cut rounds to the nearest whole step: an advance of 9 at scale 0.5 gives
// 4.5, then 5.
float Step(float advance, float scale) { return std::trunc(advance * scale + 0.5f); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

cZE_Texture* Atlas() {
    const cZE_FontManager* manager = cZE_FontManager::GetCurrent();
    return manager ? manager->GetAtlas() : nullptr;
}
}  // namespace

cZE_Font::cZE_Font() : table(std::make_unique<cZE_FontTable>()) {}

cZE_Font::~cZE_Font() { cZE_Font::Reset(); }

void cZE_Font::Reset() {
    size = 0;
    name.clear();
    lower_name.clear();
    handle = 0;
    SetBox(0.0f, 0.0f, 0.0f, 0.0f);
    box_alignment = 0;
    SetUnderlineStrip(0.0f, 0.0f, 1.0f, 1.0f);
}

int32_t cZE_Font::Load(const char*, int32_t, bool) { return BPC_Error().GetCurrent(); }

int32_t cZE_Font::LoadTable(const char*) {
    BPC_SETERROR(BPC_ERR_FONT_FILE);
    return BPC_Error().GetCurrent();
}

bool cZE_Font::TakeName(const char* text, int32_t point_size, int32_t) {
    if (text == nullptr || text[0] == '\0') {
        BPC_SETERROR(BPC_ERR_BAD_PARAMS);
        return false;
    }
    name = text;
    // The clamp keeps the value inside uint16_t: -3 is stored as 0 and 70000 as 65535. A stored 0
    // is why the scale calculations test size before dividing.
    size = static_cast<uint16_t>(std::clamp(point_size, 0, 65535));
    lower_name = name;
    for (char& c : lower_name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

// A point_size of -1 means the natural size, and only poly fonts scale here. Rounding is per
// glyph: three glyphs of advance 9 in a size 24 font measured at 12 give 15, not 13.5.
float cZE_Font::GetTextWidth(const char* text, float point_size, uint32_t flags) const {
    if (text == nullptr) return 0.0f;
    float scale = 1.0f;
    if (point_size != -1.0f && IsPolyFont() && size != 0) scale = point_size / static_cast<float>(size);
    const bool ellipsis = (flags & TEXT_ELLIPSIS) != 0;
    const float room = box[2] - box[0];
    const cZE_Glyph& dot = table->glyphs[uint8_t{'.'}];
    const float limit = ellipsis ? room - 2.0f * dot.advance : room;
    float width = 0.0f;
    int32_t dots = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const cZE_Glyph* g = ellipsis ? EllipsisGlyph(*p, width, room, limit, dots) : &table->glyphs[uint8_t(*p)];
        if (g == nullptr) break;
        width += Step(g->advance, scale);
    }
    return width;
}

// Below the limit the character itself is used; from there each call trades one character for a
// point. With room 100 and a point advance of 5 the limit is 90: points go at 90 and 95, and at
// 100 the null ends the text. The caller keeps dots for the whole string, starting at 0.
const cZE_Glyph* cZE_Font::EllipsisGlyph(char c, float pen, float room, float limit, int32_t& dots) const {
    if (pen >= room) return nullptr;
    if (pen < limit) return &table->glyphs[static_cast<uint8_t>(c)];
    if (dots == 3) return nullptr;
    ++dots;
    return &table->glyphs[uint8_t{'.'}];
}

// The offset is the text width minus the available width, so it is negative when the text fits:
// text of 80 in a width of 200 gives -120 for alignment 2 and -60 for other non-zero values. Those
// cases also read out[1], so the caller must have filled it.
void cZE_Font::AlignOffset(int32_t alignment, float* out, const char* text, float width, float point_size,
                           uint32_t flags) const {
    if (alignment == 0) {
        out[0] = out[1] = 0.0f;
        return;
    }
    const float scale = point_size == -1.0f || size == 0 ? 1.0f : point_size / static_cast<float>(size);
    const float w = GetTextWidth(text, -1.0f, flags) * scale;
    out[0] = Whole(alignment == 2 ? w - width : (w - width) / 2.0f);
    out[1] = Whole(out[1]);
}

void cZE_Font::AlignOffsetInBox(float* out, const char* text, float point_size) const {
    if (box_alignment == 0) {
        out[0] = out[1] = 0.0f;
        return;
    }
    float scale = 1.0f;
    if (point_size != -1.0f && IsPolyFont() && size != 0) scale = point_size / static_cast<float>(size);
    const float w = GetTextWidth(text, -1.0f, 0) * scale;
    const float room = box[2] - box[0];
    out[0] = Whole(box_alignment == 2 ? w - room : (w - room) / 2.0f);
    out[1] = Whole(out[1]);
}

void cZE_Font::Emit(const cZE_TextQuad& quad, cZE_ZPlane_Texture* static_batch, cZE_ZPlane_Texture* dynamic_batch,
                    bool dynamic) const {
    cZE_FontManager* manager = cZE_FontManager::GetCurrent();
    cZE_TextQuadSink* sink = manager ? manager->GetQuadSink() : nullptr;
    if (sink == nullptr) return;
    if (dynamic && dynamic_batch != nullptr)
        sink->SubmitDynamic(quad, dynamic_batch);
    else
        sink->SubmitStatic(quad, static_batch);
}

// With y_offset 9.2, height 12 and y 50, the first edge is 9 + 50 = 59 and the second 59 - 12 - 1
// = 46. The first edge takes v1 and the second v0, so swapping the positions means swapping these
// too.
void cZE_Font::GlyphQuad(cZE_TextQuad& quad, const cZE_Glyph& g, float pen, float x, float y) const {
    const float x0 = Whole(g.x_offset + pen) + x;
    const float y0 = Whole(g.y_offset + 0.5f) + y;
    quad.position[0] = x0;
    quad.position[1] = y0;
    quad.position[2] = x0 + g.width;
    quad.position[3] = y0 - g.height - 1.0f;
    quad.tex[0] = g.u0;
    quad.tex[1] = g.v1;
    quad.tex[2] = g.u1;
    quad.tex[3] = g.v0;
    quad.texture = GetTexture();
}

namespace {
cZE_TextQuad BaseQuad(uint32_t colour, const float* clip) {
    cZE_TextQuad quad;
    quad.colour = colour;
    quad.quad_flags = cZE_TextQuad::FLAG_TOP_LEFT | cZE_TextQuad::FLAG_CORNERS;
    if (clip != nullptr) {
        std::copy(clip, clip + 4, quad.param_a);
        quad.quad_flags |= cZE_TextQuad::FLAG_PARAM_A;
    }
    return quad;
}
}  // namespace

void cZE_Font::SubmitString(const char* text, float x, float y, cZE_ZPlane_Texture* static_batch,
                            cZE_ZPlane_Texture* dynamic_batch, const uint32_t* user_words, bool dynamic,
                            uint32_t flags, uint32_t colour, const float* clip) const {
    // A lone space is dropped before the highlight and underline are made; longer runs of spaces
    // still get those quads.
    if (text == nullptr || text[0] == '\0' || (text[0] == ' ' && text[1] == '\0')) return;
    const float line_height = table->line_height;
    const bool highlight = (flags & TEXT_HIGHLIGHT) != 0;
    if (highlight) {
        cZE_TextQuad quad = BaseQuad(HIGHLIGHT_COLOUR, clip);
        quad.position[0] = x;
        quad.position[1] = y - line_height;
        quad.position[2] = GetTextWidth(text, -1.0f, 0);
        quad.position[3] = 0.375f * line_height;
        std::copy(HIGHLIGHT_RECT, HIGHLIGHT_RECT + 4, quad.tex);
        quad.texture = Atlas();
        Emit(quad, static_batch, dynamic_batch, dynamic);
    }
    const uint32_t ink = highlight ? WHITE : colour;
    if ((flags & TEXT_UNDERLINE) != 0) {
        cZE_TextQuad quad = BaseQuad(ink, clip);
        quad.quad_flags &= ~static_cast<uint32_t>(cZE_TextQuad::FLAG_CORNERS);
        quad.position[0] = x;
        quad.position[1] = y;
        quad.position[2] = GetTextWidth(text, -1.0f, 0);
        // Undoes the division by 4096: strip rows 751 to 753 give a height of 2.
        quad.position[3] = Whole((strip[3] - strip[1]) * 4096.0f + 0.5f);
        std::copy(strip, strip + 4, quad.tex);
        quad.texture = Atlas();
        Emit(quad, static_batch, dynamic_batch, dynamic);
    }
    const bool ellipsis = (flags & TEXT_ELLIPSIS) != 0;
    const cZE_Glyph& dot = table->glyphs[uint8_t{'.'}];
    const float room = box[2];
    const float limit = Whole(room - 2.0f * dot.advance);
    float pen = 0.0f;
    int32_t dots = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const cZE_Glyph* g = ellipsis ? EllipsisGlyph(*p, pen, room, limit, dots) : &table->glyphs[uint8_t(*p)];
        if (g == nullptr) break;
        if (g->code != ' ') {
            cZE_TextQuad quad = BaseQuad(ink, clip);
            GlyphQuad(quad, *g, pen, x, y);
            // Two words are consumed per drawn glyph, not per character: "ab c" needs six, since
            // the space draws nothing.
            if (user_words != nullptr) {
                quad.user[0] = *user_words++;
                quad.user[1] = *user_words++;
            }
            Emit(quad, static_batch, dynamic_batch, dynamic);
        }
        pen += Step(g->advance, 1.0f);
    }
}

// Works in two passes: the first records where each line starts and how wide it is, the second
// draws from these records. Measuring returns between them, so it sees the same wrapping as
// drawing.
float cZE_Font::SubmitTextBlock(const char* text, cZE_ZPlane_Texture* static_batch, uint32_t colour,
                                int32_t alignment, const float* clip, cZE_ZPlane_Texture* dynamic_batch,
                                const uint32_t* user_words, bool dynamic, bool measure_only) const {
    if (text == nullptr) return 0.0f;
    struct Line {
        int32_t start = 0;
        float width = 0.0f;
    };
    Line lines[MAX_LINES];
    int32_t count = 1;
    // The line dropped for the box's height still marks where the last kept line ends.
    bool dropped = false;
    const int32_t length = static_cast<int32_t>(std::char_traits<char>::length(text));
    const float font_size = static_cast<float>(size);
    const cZE_Glyph& space = table->glyphs[uint8_t{' '}];
    const auto glyph_of = [&](char c) -> const cZE_Glyph& {
        const cZE_Glyph& g = table->glyphs[static_cast<uint8_t>(c)];
        return g.code != 0 ? g : space;
    };
    // Index of the last blank on the current line, or -1 for none; break_width is the line's width
    // before that blank, so a blank at the wrap point does not count.
    int32_t break_at = -1;
    float break_width = 0.0f;
    int32_t i = 0;
    // Starts line `count` at `start`; false once the block holds its most lines.
    const auto new_line = [&](int32_t start) {
        if (count >= MAX_LINES) return false;
        lines[count].start = start;
        lines[count].width = 0.0f;
        ++count;
        break_at = -1;
        return true;
    };
    while (i < length) {
        // Rows past the box height are cut, but the first always stays: with size 20 and height 50
        // a third row would need 60, so two are kept.
        if (count > 1 && static_cast<float>(count) * font_size > box[3]) {
            --count;
            dropped = true;
            break;
        }
        const char c = text[i];
        if (IsBreak(c)) {
            // A run of breaks and blanks makes one new line, so empty lines vanish, and a run at
            // the end of the text adds none.
            int32_t j = i + 1;
            while (j < length && (IsBreak(text[j]) || IsBlank(text[j]))) ++j;
            if (j < length && !new_line(j)) break;
            i = j;
            continue;
        }
        Line& line = lines[count - 1];
        if (IsBlank(c) && i > 0) {
            break_at = i;
            break_width = line.width;
        }
        const float step = Step(glyph_of(c).advance, 1.0f);
        line.width += step;
        if (line.width >= box[2]) {
            // The line falls back to its last blank and the characters after it are measured
            // again. In a box 100 wide with steps of 10, "hello world" reaches 100 at its tenth
            // character: the first line keeps width 50 and the second starts at index 6.
            if (break_at >= 0) {
                line.width = break_width;
                const int32_t resume = break_at + 1;
                if (!new_line(resume)) break;
                i = resume;
                continue;
            }
            // A word wider than the box: cut before the glyph that no longer fits.
            if (i > line.start) {
                // The glyph's step is taken back off and, with i unchanged, it is measured again
                // as the first of the next line.
                line.width -= step;
                if (!new_line(i)) break;
                continue;
            }
            // A single glyph as wide as the box stays alone on its line; moving it down would
            // repeat forever.
            if (i + 1 < length && !new_line(i + 1)) break;
        }
        ++i;
    }
    const float height = static_cast<float>(count) * table->line_height;
    if (measure_only) return height;

    // Lines go out from last to first, so user_words must be ordered that way, with the last
    // line's glyphs at the front.
    for (int32_t n = count - 1; n >= 0; --n) {
        const int32_t start = lines[n].start;
        const int32_t end = n + 1 < count || dropped ? lines[n + 1].start : std::min(length, start + MAX_LINES);
        std::string chars;
        for (int32_t k = start; k < end; ++k)
            if (!IsBreak(text[k])) chars.push_back(text[k]);
        const size_t first = chars.find_first_not_of(" \t");
        chars.erase(0, first == std::string::npos ? chars.size() : first);
        float x = box[0];
        if (alignment == 1) x = box[0] + box[2] * 0.5f - lines[n].width * 0.5f;
        if (alignment == 2) x = box[2] - lines[n].width;
        x = Whole(x);
        // Rows step by the font size: with size 20, box y 100 and box height 60, the first three
        // rows lie at 60, 80 and 100.
        const float y = Whole(font_size * static_cast<float>(n + 1) - box[3] + box[1]);
        float pen = 0.0f;
        for (const char c : chars) {
            const cZE_Glyph& g = glyph_of(c);
            if (g.code != ' ') {
                cZE_TextQuad quad = BaseQuad(colour, clip);
                GlyphQuad(quad, g, pen, x, y);
                if (user_words != nullptr) {
                    quad.user[0] = *user_words++;
                    quad.user[1] = *user_words++;
                }
                Emit(quad, static_batch, dynamic_batch, dynamic);
            }
            pen += Step(g.advance, 1.0f);
        }
    }
    return height;
}
