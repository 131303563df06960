/** @file cWB_Fonts.h The game's bitmap fonts: rasterised from outline faces into the atlas, MET files and fonts.txt. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct WB_Language;

// A font of ui/fonts.toml: the same name and size in both code pages' font folders.
struct WB_FontDef {
    std::string name;    // as fonts.txt lists it ("KT_ARIAL_18.MET"); its files go by the lower-cased name
    int32_t size = 0;    // pixels per em, also the size fonts.txt gives
    std::string face;    // the outline face's file in the faces folder
    double shear = 0.0;  // x += shear * y on the outline: an oblique drawn from an upright face
    bool atlas = true;   // packed into texture 10000; otherwise a PNG of its own beside its MET files
    std::string file;    // where the font is described, for faults found while it is made
    int64_t line = 0;
};

struct WB_Fonts {
    std::filesystem::path faces;  // folder of the face files
    std::string bitmap_folder;    // <BITMAPFONT> of paths.txt below the data folder ("fonts/bitmap/")
    std::vector<WB_FontDef> fonts;  // in fonts.txt order
};

class cWB_Fonts {
public:
    // The atlas texture (resource 10000) below the data folder; the resource lists name it from data/.
    static constexpr const char* ATLAS_FILE = "textures/atlas.png";
    static constexpr int32_t ATLAS_SIZE = 4096;
    // The font the game takes as its default: fonts.txt's fifth line.
    static constexpr const char* DEFAULT_NAME = "KT_ARIAL_18.MET";
    static constexpr int32_t DEFAULT_SIZE = 18;
    // Each code page's fonts: 1252 in the bitmap-font folder, 1251 in its subfolder.
    struct CodePage {
        int32_t code_page;
        const char* subfolder;
    };
    static constexpr CodePage CODE_PAGES[2] = {{1252, ""}, {1251, "1251/"}};

    // Reads and checks ui/fonts.toml: every face opens and has a glyph for each byte the languages' texts use.
    // No file gives no fonts. A fault throws cWB_Fault naming the file and line.
    static WB_Fonts Read(const std::filesystem::path& file, const std::string& paths_text,
                         const std::vector<WB_Language>& languages);
    // The atlas, both folders' fonts.txt and MET files, and the PNGs of the fonts outside the atlas.
    static void Add(std::map<std::string, std::string>& files, const WB_Fonts& fonts);

    // Solid white rectangles of the atlas, in texels [x0, x1) x [y0, y1): the underline strips and the text
    // highlight sample them.
    struct Rect {
        int32_t x0, y0, x1, y1;
    };
    static std::vector<Rect> WhiteRects();
};
