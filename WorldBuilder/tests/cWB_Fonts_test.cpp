/** @file cWB_Fonts_test.cpp The built fonts read back by the engine's font manager; the atlas; description faults. */
#include "cWB_Fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "BuiltFonts.h"
#include "RecordingGL.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cWB_Description.h"
#include "cWB_Fault.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"
#include "lodepng.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

struct DecodedAtlas {
    std::vector<uint8_t> rgba;
    unsigned width = 0, height = 0;
    uint8_t Alpha(int32_t x, int32_t y) const {
        return rgba[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4 + 3];
    }
    bool White(int32_t x, int32_t y) const {
        const size_t at = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4;
        return rgba[at] == 255 && rgba[at + 1] == 255 && rgba[at + 2] == 255 && rgba[at + 3] == 255;
    }
    static const DecodedAtlas& Get() {
        static const DecodedAtlas atlas = [] {
            DecodedAtlas a;
            const std::string& png = BuiltFonts::Get().files.at(cWB_Fonts::ATLAS_FILE);
            unsigned char* out = nullptr;
            if (lodepng_decode32(&out, &a.width, &a.height, reinterpret_cast<const unsigned char*>(png.data()),
                                 png.size()) == 0)
                a.rgba.assign(out, out + static_cast<size_t>(a.width) * a.height * 4);
            std::free(out);
            return a;
        }();
        return atlas;
    }
};

int32_t Texel(float uv) { return static_cast<int32_t>(std::lround(uv * 4096.0f)); }

class BuiltFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        BPC_System();
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        atlas.AdoptGLName(77, 4096, 4096);
        manager.SetAtlasSource([this] { return &atlas; });
    }
    void TearDown() override {
        BPC_System().SetLanguage(language);
        ZE_GL().ResetCache();
    }
    // The set the game reads for a code page's language.
    void LoadSet(int32_t code_page) {
        BPC_System().SetLanguage(code_page == 1251 ? cBPC_CharMap::LANGUAGE_RUSSIAN : 0);
        const std::string folder = BuiltFonts::Get().Bitmap();
        ASSERT_EQ(manager.LoadFonts(folder.c_str(), folder.c_str()), BPC_ERR_OK) << code_page;
    }
    cZE_Font& Font(const WB_FontDef& def) {
        cZE_Font* font = manager.GetFont(manager.FindFont(def.name.c_str(), def.size, ZE_TYPEID_Font_Bitmap));
        if (font == nullptr) throw std::runtime_error(def.name + " did not load");
        return *font;
    }

    const int32_t language = BPC_System().GetLanguage();
    cBPC_TypeID_System types;
    RecordingGL gl;
    cZE_Texture atlas;
    cZE_FontManager manager;
};

TEST_F(BuiltFontsTest, BothSetsLoadEveryFontWithTheDefaultAtIndexFive) {
    const WB_Fonts& fonts = BuiltFonts::Get().fonts;
    ASSERT_GE(fonts.fonts.size(), 6u);
    float latin_a[2][4] = {}, byte_c0[2][4] = {};
    for (int set = 0; set < 2; ++set) {
        const int32_t code_page = cWB_Fonts::CODE_PAGES[set].code_page;
        LoadSet(code_page);
        EXPECT_EQ(manager.GetBitmapFolder(), BuiltFonts::Get().Bitmap(cWB_Fonts::CODE_PAGES[set].subfolder));
        cZE_Font* fallback = manager.GetDefaultFont();
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback, manager.GetFont(5));
        EXPECT_EQ(fallback->GetName(), "KT_ARIAL_18.MET");
        EXPECT_EQ(fallback->GetSize(), 18);
        EXPECT_NE(manager.FindFont("KT_ARIAL_14.MET", 14, ZE_TYPEID_Font_Bitmap), 0u);
        for (const WB_FontDef& def : fonts.fonts) {
            const cZE_Font& font = Font(def);
            ASSERT_NE(font.GetTexture(), nullptr) << def.name;
            EXPECT_EQ(font.GetTexture()->GetGLName() == 77u, def.atlas) << def.name;
            for (int b = 0x21; b < 0x7F; ++b) EXPECT_NE(font.GetTable().glyphs[static_cast<size_t>(b)].code, 0) << b;
            EXPECT_GT(font.GetTable().glyphs[0x20].advance, 0.0f) << def.name;
            EXPECT_NE(font.GetTable().glyphs[0xC0].code, 0) << def.name;
        }
        const cZE_Font& fallback_font = *fallback;
        const cZE_Glyph& a = fallback_font.GetTable().glyphs[uint8_t{'A'}];
        const cZE_Glyph& c0 = fallback_font.GetTable().glyphs[0xC0];
        const float a_rect[4] = {a.u0, a.v0, a.u1, a.v1}, c0_rect[4] = {c0.u0, c0.v0, c0.u1, c0.v1};
        std::copy(a_rect, a_rect + 4, latin_a[set]);
        std::copy(c0_rect, c0_rect + 4, byte_c0[set]);
        // The 18-point font takes the first row's underline strip.
        const float* strip = fallback_font.GetUnderlineStrip();
        EXPECT_EQ(Texel(strip[0]), 104);
        EXPECT_EQ(Texel(strip[1]), 751);
    }
    // Both sets draw from one block of the atlas: 'A' is the same glyph, byte 0xC0 is 'À' in one and 'А' in
    // the other.
    EXPECT_TRUE(std::equal(latin_a[0], latin_a[0] + 4, latin_a[1]));
    EXPECT_FALSE(std::equal(byte_c0[0], byte_c0[0] + 4, byte_c0[1]));
}

// Every drawn glyph covers texels of its rectangle, and the texels around it (with the row below that the
// quad samples) are clear; flat-bottomed letters stand on the pen's baseline, descenders reach below it.
TEST_F(BuiltFontsTest, GlyphRectanglesHoldTheirGlyphsOnTheBaseline) {
    const DecodedAtlas& texels = DecodedAtlas::Get();
    ASSERT_EQ(texels.width, 4096u);
    ASSERT_EQ(texels.height, 4096u);
    for (const int32_t code_page : {1252, 1251}) {
        LoadSet(code_page);
        for (const WB_FontDef& def : BuiltFonts::Get().fonts.fonts) {
            if (!def.atlas) continue;
            const cZE_FontTable& table = Font(def).GetTable();
            int32_t checked = 0;
            for (const cZE_Glyph& g : table.glyphs) {
                if (g.code == 0 || g.width == 0.0f) continue;
                const int32_t x0 = Texel(g.u0), y0 = Texel(g.v0), x1 = Texel(g.u1), y1 = Texel(g.v1) - 1;
                ASSERT_EQ(x1 - x0, static_cast<int32_t>(g.width)) << def.name << " " << int{g.code};
                ASSERT_EQ(y1 - y0, static_cast<int32_t>(g.height)) << def.name << " " << int{g.code};
                int32_t covered = 0, stray = 0;
                for (int32_t y = y0 - 1; y <= y1; ++y)
                    for (int32_t x = x0 - 1; x <= x1; ++x) {
                        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                        (inside ? covered : stray) += texels.Alpha(x, y) != 0;
                    }
                EXPECT_GT(covered, 0) << def.name << " " << int{g.code};
                EXPECT_EQ(stray, 0) << def.name << " " << int{g.code};
                ++checked;
            }
            EXPECT_GT(checked, 150) << def.name;
            // The game draws the quad from y0 = trunc(y offset + 0.5) + pen y up to y0 - height - 1, the
            // bitmap's top texel row landing on the top edge; with y offset = rows + 1 - bitmap_top - 0.5 that
            // edge is bitmap_top above the baseline, and the glyph's last row sits just above the bottom edge
            // (the row below is the block's clear padding). Truncation runs towards zero, hence the 0.5 taken
            // off for marks above the baseline.
            const auto bottom = [&table](uint8_t c) {
                const cZE_Glyph& g = table.glyphs[c];
                return static_cast<int32_t>(std::trunc(g.y_offset + 0.5f)) - 1;
            };
            for (const uint8_t flat : {'H', 'E', 'x', '1'}) EXPECT_EQ(bottom(flat), 0) << def.name << " " << flat;
            EXPECT_GT(bottom('g'), 0) << def.name;
            EXPECT_LT(bottom('\''), -def.size / 3) << def.name;
            EXPECT_NEAR(table.glyphs[uint8_t{'M'}].advance, 0.86f * static_cast<float>(def.size), 0.15f * def.size);
        }
    }
}

TEST_F(BuiltFontsTest, AtlasIsWhiteAtTheUnderlineStripsAndTheHighlightRectangle) {
    const DecodedAtlas& texels = DecodedAtlas::Get();
    ASSERT_EQ(texels.width, 4096u);
    // u0, u1, v0, v1 in texels.
    const int32_t rects[][4] = {{104, 105, 751, 753},  {138, 139, 874, 876},    {912, 913, 644, 647},
                                {833, 834, 1949, 1955}, {583, 585, 236, 238},
                                {Texel(0.987060546875f), Texel(0.98876953125f), Texel(0.21044921875f),
                                 Texel(0.212158203125f)}};
    for (const auto& r : rects) {
        int32_t white = 0;
        for (int32_t y = r[2]; y < r[3]; ++y)
            for (int32_t x = r[0]; x < r[1]; ++x) white += texels.White(x, y);
        EXPECT_EQ(white, (r[1] - r[0]) * (r[3] - r[2])) << r[0] << "," << r[2];
    }
    // Each listed font's strip is one of them; every font of the sample world is one the game underlines from
    // the atlas. The test font outside the atlas keeps the whole texture.
    LoadSet(1252);
    for (const WB_FontDef& def : BuiltFonts::Get().fonts.fonts) {
        const float* s = Font(def).GetUnderlineStrip();
        if (def.name == BuiltFonts::OUTSIDE) {
            EXPECT_FALSE(def.atlas);
            EXPECT_EQ(s[2], 1.0f);
            continue;
        }
        ASSERT_NE(s[2], 1.0f) << def.name << " has no underline strip";
        EXPECT_LE(s[3] - s[1], 8.0f / 4096.0f) << def.name;
        EXPECT_TRUE(texels.White(Texel(s[0]), Texel(s[1]))) << def.name;
    }
}

TEST(FontBuild, TwoBuildsAreTheSameBytesWithNoAbsolutePath) {
    const BuiltFonts& built = BuiltFonts::Get();
    cWB_Builder::Files again;
    cWB_Fonts::Add(again, built.fonts);
    ASSERT_EQ(again.size(), built.files.size());
    for (const auto& [path, bytes] : built.files) {
        EXPECT_TRUE(again.at(path) == bytes) << path;
        EXPECT_EQ(bytes.find(built.fonts.faces.string()), std::string::npos) << path;
        EXPECT_EQ(bytes.find("/usr/"), std::string::npos) << path;
    }
    EXPECT_EQ(built.files.count(built.fonts.bitmap_folder + "fonts.txt"), 1u);
    EXPECT_EQ(built.files.count(built.fonts.bitmap_folder + "1251/fonts.txt"), 1u);
}

// Five fonts, the fifth the default; each case edits one thing.
std::string BaseDescription(const std::string& faces) {
    std::string text = "faces = \"" + faces + "\"\n";
    const char* const fonts[][3] = {{"KT_ARIAL_12.MET", "12", "DejaVuSans.ttf"},
                                    {"KT_ARIAL_14.MET", "14", "DejaVuSans.ttf"},
                                    {"KT_ARIAL_B_23.MET", "23", "DejaVuSans-Bold.ttf"},
                                    {"KT_ARIAL_24.MET", "24", "DejaVuSans.ttf"},
                                    {"KT_ARIAL_18.MET", "18", "DejaVuSans.ttf"}};
    for (const auto& f : fonts)
        text += std::string("\n[[fonts]]\nname = \"") + f[0] + "\"\nsize = " + f[1] + "\nface = \"" + f[2] + "\"\n";
    return text;
}

TEST(FontBuild, DescriptionFaultsNameTheirLine) {
    const std::string faces = BuiltFonts::Get().fonts.faces.string();
    const std::string paths = BuiltFonts::PathsText();
    // One Russian text with a Cyrillic letter: 'Ж' is byte 0xC6 of code page 1251.
    WB_Language russian;
    russian.folder = "russian";
    russian.code_page = 1251;
    russian.tables.push_back({"p_string", {"#0", "\xC6"}, {}});
    struct Case {
        const char* from;
        const char* to;
        int64_t line;
        const char* message;
    };
    const Case cases[] = {
        {"size = 14", "size = 14\ncolour = 1", 11, "unknown key \"colour\" in a font"},
        {"size = 23", "size = 2", 15, "\"size\" is 2, outside 6-200"},
        {"KT_ARIAL_12.MET", "KT_ARIAL_12.FNT", 4, "\"name\" must be one word"},
        {"KT_ARIAL_24.MET", "kt_arial_14.met", 19, "font \"kt_arial_14.met\" twice"},
        {"face = \"DejaVuSans-Bold.ttf\"", "face = \"Missing.ttf\"", 16, "\"Missing.ttf\" cannot be opened"},
        {"face = \"DejaVuSans-Bold.ttf\"", "face = \"../DejaVuSans-Bold.ttf\"", 16, "\"face\" must be a file name"},
        {"size = 23", "size = 23\nshear = 1.5", 16, "\"shear\" is outside 0-1"},
        {"size = 23", "size = 23\natlas = \"yes\"", 16, "\"atlas\" must be true or false"},
        {"size = 23", "size = 23\natlas = false", 16,
         "font \"KT_ARIAL_B_23.MET\" takes an underline strip of the atlas: it must be in the atlas"},
        {"size = 18", "size = 19", 3, "the fifth font must be KT_ARIAL_18.MET at 18"},
        {"face = \"DejaVuSans-Bold.ttf\"", "face = \"DejaVuMathTeXGyre.ttf\"", 16,
         "\"DejaVuMathTeXGyre.ttf\" has no glyph for U+0416 (byte 0xC6 of code page 1251), which "
         "russian/p_string uses"},
        {"size = 12", "size = = 12", 5, ""},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        std::string text = BaseDescription(faces);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string file = folder.Write("fonts.toml", text);
        try {
            cWB_Fonts::Read(file, paths, {russian});
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), c.line) << c.to << ": " << fault.what();
            EXPECT_NE(fault.Message().find(c.message), std::string::npos) << c.to << ": " << fault.what();
            EXPECT_EQ(std::string(fault.what()).rfind(file + ":", 0), 0u) << fault.what();
        }
    }
    // The base is sound, with the Russian text too; a paths.txt without the bitmap-font folder is not.
    const std::string file = folder.Write("fonts.toml", BaseDescription(faces));
    EXPECT_EQ(cWB_Fonts::Read(file, paths, {russian}).fonts.size(), 5u);
    try {
        cWB_Fonts::Read(file, "[ROOT] <ROOT> /\n", {});
        ADD_FAILURE() << "accepted without <BITMAPFONT>";
    } catch (const cWB_Fault& fault) {
        EXPECT_NE(fault.Message().find("<BITMAPFONT>"), std::string::npos) << fault.what();
    }
}

// Damaged descriptions are refused with a located fault or read as sound fonts: nothing else escapes.
TEST(FontBuild, SeededMutationsAreRefusedOrSound) {
    const std::string faces = BuiltFonts::Get().fonts.faces.string();
    const std::string paths = BuiltFonts::PathsText();
    const std::string base = BaseDescription(faces);
    const std::string alphabet = "=\"[]\n .#0123456789aefnstKTM_-\xC3\xA9\xFF";
    std::mt19937 random(8224);
    TestFolder folder;
    int32_t refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = base;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                case 1: text.erase(at, 1 + random() % 8); break;
                default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            }
        }
        const std::string file = folder.Write("fonts.toml", text);
        try {
            const WB_Fonts fonts = cWB_Fonts::Read(file, paths, {});
            ASSERT_GE(fonts.fonts.size(), 5u) << text;
            EXPECT_EQ(fonts.fonts[4].name, cWB_Fonts::DEFAULT_NAME) << text;
            for (const WB_FontDef& def : fonts.fonts) {
                EXPECT_GE(def.size, 6) << text;
                EXPECT_LE(def.size, 200) << text;
            }
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(std::string(fault.what()).rfind(file + ":", 0), 0u) << fault.what();
            ++refused;
        }
    }
    EXPECT_GT(refused, 100);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
