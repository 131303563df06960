/** @file cWB_UiContentTextures.h Procedural textures (textures.toml) and the UI's sprite pages (sprites.toml, sprites_1.toml). */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cWB_UiContentResources.h"

class cWB_Random;

enum class WB_UiLayerKind { Solid, Gradient, Stripes, Noise, Rounded, Circle, Outline };

// One drawing step: a shape or fill in `rect` (pixels of the full-size image; the whole image or sprite when
// not given), drawn over what is below. Colours are red, green, blue, alpha.
struct WB_UiLayer {
    WB_UiLayerKind kind = WB_UiLayerKind::Solid;
    uint8_t colour[4] = {255, 255, 255, 255};
    uint8_t to[4] = {0, 0, 0, 255};  // gradient's end, stripes' second colour
    bool has_rect = false;
    double rect[4] = {};  // x, y, width, height
    double radius = 0;    // rounded, outline
    double width = 0;     // outline and circle: the line's width (0: a filled circle); stripes: a band's width
    bool across = false;  // gradient and stripes run left to right instead of top to bottom
};

// A texture made for the resource it names: full size in the medium set, half in the low set.
struct WB_UiTexture {
    std::string built[WB_SETS];  // empty where the resource is not in the set
    int32_t width = 0, height = 0;
    std::vector<WB_UiLayer> layers;
};

// A named rectangle of the sprite page, in texels of the full-size page, both ends included.
struct WB_UiSprite {
    std::string name;
    int32_t rect[4] = {};  // x0, y0, x1, y1
    std::vector<WB_UiLayer> layers;  // positioned from the sprite's corner
};

struct WB_UiSpritePage {
    int32_t number = 0;  // the texture page's resource number
    std::string built[WB_SETS];
    int32_t size = 0;
    std::vector<WB_UiSprite> sprites;
};

struct WB_UiTextures {
    std::vector<WB_UiTexture> textures;
    std::vector<WB_UiSpritePage> pages;
};

class cWB_UiContentTextures {
public:
    // Reads textures.toml, the sprite sheets and the flag sheet beside resources.toml (each may be absent); a
    // page's sprites must sit where the game's panels and cells read them. The flag sheet holds a flag for each of
    // the world's countries (their indexes), each in the cell the game cuts it from.
    static WB_UiTextures Read(const std::string& folder, const WB_UiResources& resources,
                              const std::vector<uint32_t>& countries = {});
    // The PNG files, drawn in description order with the world's random stream.
    static void Add(std::map<std::string, std::string>& files, const WB_UiTextures& textures, cWB_Random& random);
    // The rectangles the game's panels read from texture page 2, in texels of a 512-texel page.
    struct FixedSprite {
        const char* name;
        int32_t rect[4];
    };
    static const std::vector<FixedSprite>& PanelSprites();
    // The rectangles the list cells read from texture page 1 (the frequency-bonus icons).
    static const std::vector<FixedSprite>& CellSprites();
    // The sprite sheets, by file name beside resources.toml.
    static const std::vector<const char*>& SheetFiles();
    // A country's flag cell on the flag page in texels of a 512-texel page, both ends drawn: ten 50 x 30 cells a
    // row, the country of index 1 first.
    static void FlagCell(uint32_t country, int32_t rect[4]);
};
