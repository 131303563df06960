/** @file cWB_UiContentTextures.cpp Textures drawn from layers of simple shapes, and the sprite page checked and drawn. */
#include "cWB_UiContentTextures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "WB_ImageWriters.h"
#include "cWB_Random.h"
#include "cWB_UiContentCommon.h"

namespace {

// Turns descriptions of layered shapes into PNG bytes in two phases. Read parses the description
// files into plain structs and checks them; Add then rasterises those structs into a map from
// built path to file content. An empty built path tells Add that a set has no such image. Draw
// measures the distance from each pixel to a layer's shape and blends the result onto a
// premultiplied Canvas, which Png converts back to straight colours. Noise layers consume the
// caller's random stream, so the order of images, sets, layers and pixels is part of the output.
constexpr int32_t MAX_SIZE = 1024;
constexpr int32_t PAGE_SIZE = 512;
// The flag page (the countries' flag cells) and its 17 rows of ten cells.
constexpr int32_t FLAG_PAGE = 3;
constexpr int64_t FLAG_CELLS = 170;

// Ties a kind's name in the description to its enum value and to the keys that kind takes. A new
// kind needs a row here, its keys in ReadLayer's probe, a mention in the error text there and a
// case in Draw if it is not a plain box.
struct LayerKind {
    const char* name;
    WB_UiLayerKind kind;
    std::initializer_list<const char*> keys;
};
const LayerKind LAYER_KINDS[] = {
    {"solid", WB_UiLayerKind::Solid, {"kind", "colour", "rect"}},
    {"gradient", WB_UiLayerKind::Gradient, {"kind", "colour", "to", "rect", "across"}},
    {"stripes", WB_UiLayerKind::Stripes, {"kind", "colour", "to", "rect", "width", "across"}},
    {"noise", WB_UiLayerKind::Noise, {"kind", "colour", "rect"}},
    {"rounded", WB_UiLayerKind::Rounded, {"kind", "colour", "rect", "radius"}},
    {"circle", WB_UiLayerKind::Circle, {"kind", "colour", "rect", "width"}},
    {"outline", WB_UiLayerKind::Outline, {"kind", "colour", "rect", "radius", "width"}},
};

// Alpha is set to 255 before the loop, so a three-value colour is opaque and a fourth value
// overwrites it. The range is checked before the cast, because 256 would otherwise wrap to 0 in a
// uint8_t.
void ReadColour(const WB_Value& v, const char* key, uint8_t out[4]) {
    if (!v.is_array() || (v.as_array().size() != 3 && v.as_array().size() != 4))
        WB_Fail(v, std::string("\"") + key + "\" is [red, green, blue] or [red, green, blue, alpha]");
    out[3] = 255;
    for (size_t i = 0; i < v.as_array().size(); ++i) {
        const WB_Value& c = v.as_array()[i];
        if (!c.is_integer() || c.as_integer() < 0 || c.as_integer() > 255)
            WB_Fail(c, std::string("\"") + key + "\" holds values 0-255");
        out[i] = static_cast<uint8_t>(c.as_integer());
    }
}

// Works in two passes over the same item: the probe takes the keys of all kinds together, just to
// get at "kind", and the second table is then built with the keys of the kind found. Optional keys
// that are absent leave the defaults of WB_UiLayer in place.
WB_UiLayer ReadLayer(const WB_Value& item) {
    const cWB_Table probe(item, "a layer",
                          {"kind", "colour", "to", "rect", "radius", "width", "across"});
    const WB_Value& kind = probe.At("kind");
    const LayerKind* found = nullptr;
    // The string test comes first, so a kind that is not a string leaves found null and gets the
    // same message as an unknown name.
    for (const LayerKind& k : LAYER_KINDS)
        if (kind.is_string() && kind.as_string().str == k.name) found = &k;
    if (found == nullptr) WB_Fail(kind, "a layer's kind is solid, gradient, stripes, noise, rounded, circle or outline");
    const std::string what = std::string("a ") + found->name + " layer";
    const cWB_Table t(item, what.c_str(), found->keys);
    WB_UiLayer layer;
    layer.kind = found->kind;
    ReadColour(t.At("colour"), "colour", layer.colour);
    if (t.Has("to")) ReadColour(t.At("to"), "to", layer.to);
    if (t.Has("rect")) {
        const auto& rect = t.Array("rect");
        if (rect.size() != 4) WB_Fail(t.At("rect"), "\"rect\" is [x, y, width, height]");
        // x and y may go down to -1024, so a shape can start left of or above its image and show
        // only in part; width and height start at 0.
        for (size_t i = 0; i < 4; ++i) layer.rect[i] = WB_Number(rect[i], "rect", i < 2 ? -MAX_SIZE : 0, MAX_SIZE);
        layer.has_rect = true;
    }
    if (t.Has("radius")) layer.radius = WB_Number(t.At("radius"), "radius", 0, MAX_SIZE);
    if (t.Has("width")) layer.width = WB_Number(t.At("width"), "width", 0, MAX_SIZE);
    // Stripes divide by the width in Draw, and an outline's width is the thickness of its line, so
    // neither can do with 0. A circle is left out of the test because 0 means a filled one.
    if ((layer.kind == WB_UiLayerKind::Outline || layer.kind == WB_UiLayerKind::Stripes) && !(layer.width > 0))
        WB_Fail(item, what + " needs a \"width\" above 0");
    if (t.Has("across")) {
        if (!t.At("across").is_boolean()) WB_Fail(t.At("across"), "\"across\" must be true or false");
        layer.across = t.At("across").as_boolean();
    }
    return layer;
}

// Keeps the order of the description, which is the drawing order: a later layer covers an earlier
// one.
std::vector<WB_UiLayer> ReadLayers(const cWB_Table& t) {
    std::vector<WB_UiLayer> layers;
    for (const WB_Value& item : t.Array("layers")) layers.push_back(ReadLayer(item));
    if (layers.empty()) WB_Fail(t.At("layers"), "no layers");
    return layers;
}

// The built files of a texture or page resource; a window into texture 10000 has none.
void BuiltFiles(const WB_UiResources& resources, const WB_UiResource& e, const WB_Where& where, std::string out[WB_SETS]) {
    if (e.has_subtex) WB_FailAt(where, "resource \"" + e.name + "\" is a window into texture 10000, not a file");
    // A set the resource is not in keeps its empty string, which Add takes as the sign to skip
    // that set.
    for (int32_t set = 0; set < WB_SETS; ++set)
        if (e.sets[set]) out[set] = cWB_UiContentResources::BuiltPath(resources, e, set);
}

// Premultiplied colours, so that layers compose by one rule.
struct Canvas {
    int32_t width, height;
    std::vector<double> px;
    Canvas(int32_t w, int32_t h) : width(w), height(h), px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0) {}
};

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Signed distance from a point to a rounded box (negative inside).
double BoxDistance(double x, double y, const double r[4], double radius) {
    const double hx = r[2] / 2, hy = r[3] / 2;
    // A radius above half the shorter side would make the inner box negative, so it is cut to that
    // half: a 20 x 10 box with radius 50 is drawn with radius 5.
    radius = std::min(radius, std::min(hx, hy));
    const double qx = std::fabs(x - (r[0] + hx)) - (hx - radius);
    const double qy = std::fabs(y - (r[1] + hy)) - (hy - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Draws a layer whose rectangle is `area` (already scaled) unless it gives its own, placed from `origin`.
void Draw(Canvas& canvas, const WB_UiLayer& layer, double scale, const double origin[2], const double area[4],
          cWB_Random& random) {
    double r[4];
    // Only the position is shifted by the origin, never the size. In the low set, a sprite whose
    // corner is at x = 20 has origin 10; its layer at x = 8 with width 8 is drawn from 10 + 4 = 14
    // and is 4 wide.
    for (int i = 0; i < 4; ++i) r[i] = layer.has_rect ? (i < 2 ? origin[i] : 0) + layer.rect[i] * scale : area[i];
    const double radius = layer.radius * scale, width = layer.width * scale;
    // Rounds outwards so that partly covered edge pixels are visited, then clips to the canvas,
    // which keeps the index into px in range. The clip is not to the sprite: a layer with its own
    // rectangle can reach beyond the sprite's area.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(r[0])));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(r[1])));
    const int32_t x1 = std::min(canvas.width, static_cast<int32_t>(std::ceil(r[0] + r[2])));
    const int32_t y1 = std::min(canvas.height, static_cast<int32_t>(std::ceil(r[1] + r[3])));
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            // Distances are taken from the pixel's centre, so an edge on a whole coordinate lies
            // half a pixel from the centres on both sides.
            const double cx = x + 0.5, cy = y + 0.5;
            double d = 0;
            switch (layer.kind) {
                case WB_UiLayerKind::Circle: {
                    const double rad = std::min(r[2], r[3]) / 2;
                    d = std::hypot(cx - (r[0] + r[2] / 2), cy - (r[1] + r[3] / 2)) - rad;
                    // Turns the filled disc into a ring just inside the rim. With width 4, the rim
                    // (d = 0) and the inner edge (d = -4) both become 0, the middle of the line (d
                    // = -2) becomes -2, and d = -6 becomes 2, outside. Outline uses the same step
                    // on its box.
                    if (width > 0) d = std::fabs(d + width / 2) - width / 2;
                    break;
                }
                case WB_UiLayerKind::Outline:
                    d = BoxDistance(cx, cy, r, radius);
                    d = std::fabs(d + width / 2) - width / 2;
                    break;
                case WB_UiLayerKind::Rounded: d = BoxDistance(cx, cy, r, radius); break;
                default: d = BoxDistance(cx, cy, r, 0); break;
            }
            double colour[4];
            for (int i = 0; i < 4; ++i) colour[i] = layer.colour[i] / 255.0;
            // Gives the position along the layer as a fraction from 0 to 1; the tiny lower limit
            // keeps a rectangle of zero extent from dividing by zero. Four pixels across give
            // 0.125, 0.375, 0.625 and 0.875, so the end colours themselves are approached but not
            // reached.
            const double along = layer.across ? (cx - r[0]) / std::max(r[2], 1e-9) : (cy - r[1]) / std::max(r[3], 1e-9);
            if (layer.kind == WB_UiLayerKind::Gradient) {
                // With a fractional rectangle, an edge pixel's centre can lie outside it, which
                // would run the blend past either end colour.
                const double t = Clamp01(along);
                for (int i = 0; i < 4; ++i) colour[i] += (layer.to[i] / 255.0 - colour[i]) * t;
            } else if (layer.kind == WB_UiLayerKind::Stripes) {
                const double offset = layer.across ? cx - r[0] : cy - r[1];
                // With width 3, offsets from 0 up to 3 take "colour", from 3 up to 6 take "to",
                // and so on. The test is against 0 and not 1 because an edge pixel's centre can
                // lie before the rectangle, where the band is -1 and its remainder is -1 too.
                if (static_cast<int64_t>(std::floor(offset / width)) % 2 != 0)
                    for (int i = 0; i < 4; ++i) colour[i] = layer.to[i] / 255.0;
            } else if (layer.kind == WB_UiLayerKind::Noise) {
                // Varies the alpha alone. One number is taken for each visited pixel, even one
                // that ends up with no coverage, so changing a noise layer's size shifts the
                // stream for all noise drawn after it.
                colour[3] *= random.Next() / 2147483647.0;
            }
            // The distance becomes coverage over one pixel's width: a centre half a pixel inside
            // gives 1, on the edge 0.5, and half a pixel outside 0. This smooths curves and also
            // edges that fall between pixels in the half-size set.
            const double a = colour[3] * Clamp01(0.5 - d);
            double* p = &canvas.px[(static_cast<size_t>(y) * static_cast<size_t>(canvas.width) + static_cast<size_t>(x)) * 4];
            // The colour is multiplied by alpha as it is added, and what lies below is weakened by
            // 1 - a. Alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, so the pixel stays
            // opaque.
            for (int i = 0; i < 3; ++i) p[i] = colour[i] * a + p[i] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

// Divides the alpha out again before rounding. Red at half coverage on an empty canvas is held as
// 0.5 with alpha 0.5 and is written as red 255, alpha 128; without the division it would come out
// dark. Pixels with zero alpha become black instead of dividing by zero.
std::string Png(const Canvas& canvas) {
    std::vector<uint8_t> bytes(canvas.px.size());
    for (size_t i = 0; i < canvas.px.size(); i += 4) {
        const double a = canvas.px[i + 3];
        for (size_t c = 0; c < 3; ++c)
            bytes[i + c] = static_cast<uint8_t>(std::lround(Clamp01(a > 0 ? canvas.px[i + c] / a : 0) * 255));
        bytes[i + 3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255));
    }
    const std::vector<uint8_t> png = WB_EncodePNG(bytes.data(), static_cast<uint32_t>(canvas.width),
                                                  static_cast<uint32_t>(canvas.height), 4);
    return std::string(png.begin(), png.end());
}

// Medium: the full size; low: half of it.
double SetScale(int32_t set) { return set == WB_SET_LOW ? 0.5 : 1.0; }
// Rounds down but never to nothing: at half scale 5 becomes 2, and 1 stays 1.
int32_t Scaled(int32_t size, int32_t set) { return std::max(1, static_cast<int32_t>(size * SetScale(set))); }

// Reads one sheet into a new page and then compares it with the rectangles fixed for that page
// number. The names made is shared with the other description files, so a resource can be
// described only once among them all.
void ReadPage(const std::string& file, const WB_UiResources& resources, WB_UiTextures& out,
              std::set<std::string>& made) {
    const WB_Value root = WB_Parse(file);
    const std::string sheet = std::filesystem::path(file).filename().string();
    const cWB_Table top(root, sheet.c_str(), {"resource", "size", "sprites"});
    const WB_Value& resource = top.At("resource");
    if (!resource.is_string()) WB_Fail(resource, "\"resource\" must be a string");
    const WB_UiResource& e = cWB_UiContentResources::Find(resources, resource.as_string().str, WB_WhereOf(resource),
                                                          "a texture page", {WB_KIND_PAGE});
    if (!made.insert(e.name).second) WB_Fail(resource, "resource \"" + e.name + "\" is made twice");
    WB_UiSpritePage& page = out.pages.emplace_back();
    page.number = e.number;
    BuiltFiles(resources, e, WB_WhereOf(resource), page.built);
    // Both limits are 512, so no other size is accepted; the fixed rectangles are given in texels
    // of a page that size.
    page.size = static_cast<int32_t>(top.Int("size", PAGE_SIZE, PAGE_SIZE));
    // Serves both to find duplicate names and to point a later error at the sprite's own
    // rectangle. The pointers are usable only while root lives.
    std::map<std::string, const WB_Value*> where;
    for (const WB_Value& item : top.Array("sprites")) {
        const cWB_Table t(item, "a sprite", {"name", "rect", "layers"});
        WB_UiSprite sprite;
        const WB_Value& name = t.At("name");
        if (!name.is_string() || name.as_string().str.empty()) WB_Fail(name, "\"name\" must be a non-empty string");
        sprite.name = name.as_string().str;
        const auto& rect = t.Array("rect");
        if (rect.size() != 4) WB_Fail(t.At("rect"), "\"rect\" is [x0, y0, x1, y1]");
        for (size_t i = 0; i < 4; ++i) {
            if (!rect[i].is_integer()) WB_Fail(rect[i], "\"rect\" holds integers");
            // The limit is the size itself and not the last texel, 511, because the fixed
            // rectangle of icon_blank ends at 512. Draw clips what goes beyond the canvas.
            if (rect[i].as_integer() < 0 || rect[i].as_integer() > page.size)
                WB_Fail(t.At("rect"), "sprite \"" + sprite.name + "\" is off the page");
            sprite.rect[i] = static_cast<int32_t>(rect[i].as_integer());
        }
        // Equal ends pass, since both ends are included: scroll_middle runs from y = 14 to y = 14
        // and is one texel high.
        if (sprite.rect[2] < sprite.rect[0] || sprite.rect[3] < sprite.rect[1])
            WB_Fail(t.At("rect"), "sprite \"" + sprite.name + "\" ends before it starts");
        if (!where.emplace(sprite.name, &t.At("rect")).second) WB_Fail(name, "sprite \"" + sprite.name + "\" twice");
        sprite.layers = ReadLayers(t);
        page.sprites.push_back(std::move(sprite));
    }
    static const std::vector<cWB_UiContentTextures::FixedSprite> none;
    const std::vector<cWB_UiContentTextures::FixedSprite>& read_by_game =
        page.number == 2 ? cWB_UiContentTextures::PanelSprites()
                         : page.number == 1 ? cWB_UiContentTextures::CellSprites() : none;
    // Every fixed sprite must be there by name with the same four numbers. Further sprites in the
    // sheet are accepted without a comparison, and pages other than 1 and 2 have an empty list.
    for (const cWB_UiContentTextures::FixedSprite& fixed : read_by_game) {
        const auto text = [](const int32_t* r) {
            return "(" + std::to_string(r[0]) + ", " + std::to_string(r[1]) + ")-(" + std::to_string(r[2]) + ", " +
                   std::to_string(r[3]) + ")";
        };
        const auto it = std::find_if(page.sprites.begin(), page.sprites.end(),
                                     [&](const WB_UiSprite& s) { return s.name == fixed.name; });
        if (it == page.sprites.end())
            WB_Fail(top.At("sprites"), std::string("no sprite \"") + fixed.name + "\"; the panels read it at " +
                                           text(fixed.rect));
        if (!std::equal(it->rect, it->rect + 4, fixed.rect))
            WB_Fail(*where[it->name], "sprite \"" + it->name + "\" is at " + text(it->rect) + "; the panels read it at " +
                                          text(fixed.rect));
    }
}

// flags.toml: the flag page, one flag for each country of the world in the cell the game reads it from.
void ReadFlags(const std::string& file, const WB_UiResources& resources, const std::vector<uint32_t>& countries,
               WB_UiTextures& out, std::set<std::string>& made) {
    const WB_Value root = WB_Parse(file);
    const cWB_Table top(root, "flags.toml", {"resource", "flags"});
    const WB_Value& resource = top.At("resource");
    if (!resource.is_string()) WB_Fail(resource, "\"resource\" must be a string");
    const WB_UiResource& e = cWB_UiContentResources::Find(resources, resource.as_string().str, WB_WhereOf(resource),
                                                          "a texture page", {WB_KIND_PAGE});
    if (e.number != FLAG_PAGE)
        WB_Fail(resource, "the flags are read from texture page " + std::to_string(FLAG_PAGE) + ", not " +
                              std::to_string(e.number));
    if (!made.insert(e.name).second) WB_Fail(resource, "resource \"" + e.name + "\" is made twice");
    WB_UiSpritePage& page = out.pages.emplace_back();
    page.number = e.number;
    BuiltFiles(resources, e, WB_WhereOf(resource), page.built);
    page.size = PAGE_SIZE;
    std::set<uint32_t> drawn;
    for (const WB_Value& item : top.Array("flags")) {
        const cWB_Table t(item, "a flag", {"country", "layers"});
        // Country 170 takes the cell that ends at y = 509; a country 171 would start at y = 510
        // and run off the 512-texel page.
        const uint32_t country = static_cast<uint32_t>(t.Int("country", 1, FLAG_CELLS));
        if (!drawn.insert(country).second) WB_Fail(t.At("country"), "country " + std::to_string(country) + " has two flags");
        if (std::find(countries.begin(), countries.end(), country) == countries.end())
            WB_Fail(t.At("country"), "the world has no country " + std::to_string(country));
        WB_UiSprite sprite;
        sprite.name = "flag_" + std::to_string(country);
        cWB_UiContentTextures::FlagCell(country, sprite.rect);
        sprite.layers = ReadLayers(t);
        page.sprites.push_back(std::move(sprite));
    }
    for (uint32_t country : countries)
        if (!drawn.count(country)) WB_Fail(top.At("flags"), "country " + std::to_string(country) + " has no flag");
}

}  // namespace

// Country 12 gives n = 11, so column 1 of row 1 and the rectangle (50, 30)-(99, 59). Country 0
// shares the cell of country 1, which avoids wrapping the unsigned value. There is no upper limit
// here; ReadFlags checks it before calling.
void cWB_UiContentTextures::FlagCell(uint32_t country, int32_t rect[4]) {
    const int32_t n = country > 0 ? static_cast<int32_t>(country) - 1 : 0;
    rect[0] = 50 * (n % 10);
    rect[1] = 30 * (n / 10);
    rect[2] = rect[0] + 49;
    rect[3] = rect[1] + 29;
}

// Files that do not exist are skipped, so an empty folder gives an empty result. Pages are added
// in the order of SheetFiles with the flags last, and Add draws in that order.
WB_UiTextures cWB_UiContentTextures::Read(const std::string& folder, const WB_UiResources& resources,
                                          const std::vector<uint32_t>& countries) {
    WB_UiTextures out;
    std::set<std::string> made;
    const std::filesystem::path textures = std::filesystem::path(folder) / "textures.toml";
    if (std::filesystem::exists(textures)) {
        const WB_Value root = WB_Parse(textures.string());
        const cWB_Table top(root, "textures.toml", {"textures"});
        for (const WB_Value& item : top.Array("textures")) {
            const cWB_Table t(item, "a texture", {"resource", "width", "height", "layers"});
            const WB_Value& resource = t.At("resource");
            if (!resource.is_string()) WB_Fail(resource, "\"resource\" must be a string");
            const WB_UiResource& e = cWB_UiContentResources::Find(resources, resource.as_string().str,
                                                                  WB_WhereOf(resource), "a texture", {WB_KIND_TEXTURE});
            if (!made.insert(e.name).second) WB_Fail(resource, "resource \"" + e.name + "\" is made twice");
            WB_UiTexture texture;
            BuiltFiles(resources, e, WB_WhereOf(resource), texture.built);
            texture.width = static_cast<int32_t>(t.Int("width", 1, MAX_SIZE));
            texture.height = static_cast<int32_t>(t.Int("height", 1, MAX_SIZE));
            texture.layers = ReadLayers(t);
            out.textures.push_back(std::move(texture));
        }
    }
    for (const char* sheet : SheetFiles()) {
        const std::filesystem::path sprites = std::filesystem::path(folder) / sheet;
        if (std::filesystem::exists(sprites)) ReadPage(sprites.string(), resources, out, made);
    }
    const std::filesystem::path flags = std::filesystem::path(folder) / "flags.toml";
    if (std::filesystem::exists(flags)) ReadFlags(flags.string(), resources, countries, out, made);
    return out;
}

void cWB_UiContentTextures::Add(std::map<std::string, std::string>& files, const WB_UiTextures& textures,
                                cWB_Random& random) {
    const double origin[2] = {0, 0};
    for (const WB_UiTexture& texture : textures.textures) {
        // Each set is drawn afresh from the shapes, not scaled from another, so noise differs
        // between sets. Sets are taken from the last down to the first; turning the loop round
        // would hand them different random numbers.
        for (int32_t set = WB_SETS - 1; set >= 0; --set) {
            if (texture.built[set].empty()) continue;
            Canvas canvas(Scaled(texture.width, set), Scaled(texture.height, set));
            // Uses the canvas's rounded size, so a layer without a rectangle fills the image
            // exactly: a width of 5 gives a low canvas of 2, not 2.5.
            const double area[4] = {0, 0, static_cast<double>(canvas.width), static_cast<double>(canvas.height)};
            for (const WB_UiLayer& layer : texture.layers) Draw(canvas, layer, SetScale(set), origin, area, random);
            files[texture.built[set]] = Png(canvas);
        }
    }
    for (const WB_UiSpritePage& page : textures.pages) {
        for (int32_t set = WB_SETS - 1; set >= 0; --set) {
            if (page.built[set].empty()) continue;
            const double s = SetScale(set);
            Canvas canvas(Scaled(page.size, set), Scaled(page.size, set));
            for (const WB_UiSprite& sprite : page.sprites) {
                // The corner serves as the origin of layers with their own rectangle and as the
                // start of the area for the others. button_middle, (189, 0)-(189, 22), is 1 x 23
                // texels at full size.
                const double corner[2] = {sprite.rect[0] * s, sprite.rect[1] * s};
                // Both ends are drawn: a rectangle of zero extent is one texel the panels stretch.
                const double area[4] = {corner[0], corner[1], (sprite.rect[2] - sprite.rect[0] + 1) * s,
                                        (sprite.rect[3] - sprite.rect[1] + 1) * s};
                for (const WB_UiLayer& layer : sprite.layers) Draw(canvas, layer, s, corner, area, random);
            }
            files[page.built[set]] = Png(canvas);
        }
    }
}

// The order here is the order in which the sheets are read and drawn, so it also affects the
// random stream.
const std::vector<const char*>& cWB_UiContentTextures::SheetFiles() {
    static const std::vector<const char*> sheets = {"sprites.toml", "sprites_1.toml"};
    return sheets;
}

// Texels of the 512-texel page 1 as the frequency-bonus cells' texture rectangles give them.
const std::vector<cWB_UiContentTextures::FixedSprite>& cWB_UiContentTextures::CellSprites() {
    // Icons are 30 x 31 texels in two columns, 34 texels apart both ways: number 6 starts at x =
    // 34, y = 272 + 2 * 34 = 340. The rectangles equal those of bonus_1 to bonus_8 on page 2.
    static const std::vector<FixedSprite> sprites = {
        {"cell_bonus_1", {0, 272, 29, 302}},  {"cell_bonus_2", {34, 272, 63, 302}},
        {"cell_bonus_3", {0, 306, 29, 336}},  {"cell_bonus_4", {34, 306, 63, 336}},
        {"cell_bonus_5", {0, 340, 29, 370}},  {"cell_bonus_6", {34, 340, 63, 370}},
        {"cell_bonus_7", {0, 374, 29, 404}},  {"cell_bonus_8", {34, 374, 63, 404}},
    };
    return sprites;
}

// Texels of the 512-texel page as the panels' texture rectangles give them (u or v times 512).
const std::vector<cWB_UiContentTextures::FixedSprite>& cWB_UiContentTextures::PanelSprites() {
    // ReadPage compares names and numbers exactly, so a change here must go together with the same
    // change in the sheet for page 2. Entries with equal ends in one direction, such as the middle
    // parts of buttons, are a single texel there.
    static const std::vector<FixedSprite> sprites = {
        {"progress_solid", {83, 407, 91, 415}},
        {"level_icon", {204, 119, 218, 132}},
        {"level_strip", {222, 119, 327, 132}},
        {"gauge_fill", {44, 48, 45, 56}},
        {"gauge_track", {69, 274, 169, 286}},
        {"drag_icon", {182, 286, 214, 318}},
        {"tick_box", {102, 289, 131, 318}},
        {"tick_box_focus", {69, 289, 97, 318}},
        {"tick", {135, 289, 164, 318}},
        {"scroll_top", {256, 0, 269, 11}},
        {"scroll_middle", {256, 14, 269, 14}},
        {"scroll_bottom", {256, 17, 269, 28}},
        {"scroll_thumb", {270, 9, 282, 9}},
        {"button_left", {178, 0, 187, 22}},
        {"button_middle", {189, 0, 189, 22}},
        {"button_right", {191, 0, 200, 22}},
        {"button_pressed_left", {204, 0, 213, 22}},
        {"button_pressed_middle", {215, 0, 215, 22}},
        {"button_pressed_right", {217, 0, 226, 22}},
        {"button_focus_left", {230, 0, 239, 22}},
        {"button_focus_middle", {241, 0, 241, 22}},
        {"button_focus_right", {243, 0, 254, 22}},
        {"button_icon_2", {99, 319, 137, 357}},
        {"button_icon_2_focus", {99, 359, 137, 397}},
        {"button_icon_2_pressed", {99, 399, 137, 437}},
        {"button_icon_3", {139, 319, 177, 357}},
        {"button_icon_3_focus", {139, 359, 177, 397}},
        {"button_icon_3_pressed", {139, 399, 177, 437}},
        {"button_icon_4", {179, 319, 217, 357}},
        {"button_icon_4_focus", {179, 359, 217, 397}},
        {"button_icon_4_pressed", {179, 399, 217, 437}},
        {"box_0", {0, 12, 7, 19}},
        {"box_1", {30, 0, 45, 15}},
        {"box_2", {113, 0, 174, 60}},
        {"box_3", {11, 0, 26, 15}},
        {"box_4", {49, 0, 110, 59}},
        {"select_left", {178, 38, 196, 60}},
        {"select_middle", {200, 38, 200, 60}},
        {"select_right", {204, 38, 222, 60}},
        {"select_focus_left", {226, 38, 244, 64}},
        {"select_focus_middle", {248, 38, 248, 64}},
        {"select_focus_right", {252, 38, 272, 64}},
        {"select_left_pressed", {276, 38, 299, 64}},
        {"select_right_pressed", {307, 38, 332, 64}},
        {"select_arrow_left", {438, 39, 457, 68}},
        {"select_arrow_right", {466, 39, 485, 68}},
        {"select_arrow_left_focus", {426, 0, 450, 35}},
        {"select_arrow_right_focus", {455, 0, 478, 35}},
        {"spinner_background", {0, 68, 64, 132}},
        {"spinner_ring", {80, 79, 118, 117}},
        {"spinner_glow", {136, 68, 200, 132}},
        {"spinner_band_1", {0, 136, 64, 200}},
        {"spinner_band_2", {68, 136, 132, 200}},
        {"spinner_band_3", {136, 136, 200, 200}},
        {"spinner_band_4", {204, 136, 268, 200}},
        {"spinner_band_5", {272, 136, 336, 200}},
        {"spinner_band_6", {0, 204, 64, 268}},
        {"spinner_band_7", {68, 204, 132, 268}},
        {"spinner_band_8", {136, 204, 200, 268}},
        {"bonus_1", {0, 272, 29, 302}},
        {"bonus_2", {34, 272, 63, 302}},
        {"bonus_3", {0, 306, 29, 336}},
        {"bonus_4", {34, 306, 63, 336}},
        {"bonus_5", {0, 340, 29, 370}},
        {"bonus_6", {34, 340, 63, 370}},
        {"bonus_7", {0, 374, 29, 404}},
        {"bonus_8", {34, 374, 63, 404}},
        {"icon_blank", {505, 505, 512, 512}},
    };
    return sprites;
}
