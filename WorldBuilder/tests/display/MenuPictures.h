/** @file MenuPictures.h The window's picture of a menu, and the places its description names. */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cWB_Description.h"

// Last: it brings in X11's headers.
#include "MenuHarness.h"

namespace menu_harness {

struct Rgb {
    int r = 0, g = 0, b = 0;
    std::string Text() const { return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b); }
};

// A rectangle of layout pixels: left, top, width, height.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    Rect Inset(int by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

// The window's pixels as the last frame left them, rows counted from the top.
class Picture {
public:
    Picture() : rgba(built3d::ReadFrame(kWidth, kHeight)) {}
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return {};
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    // How many pixels of the rectangle match.
    int Count(const Rect& r, const std::function<bool(const Rgb&)>& match) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of the rectangle that differ from the other picture's by more than `tolerance` in a channel.
    int Differences(const Picture& other, const Rect& r, int tolerance) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Rgb a = At(x, y), b = other.At(x, y);
                n += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance;
            }
        return n;
    }
    // A binary PPM of the picture, for a developer's eye.
    void Save(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb p = At(x, y);
                out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
            }
    }

private:
    std::vector<uint8_t> rgba;
};

// The menus as the world's description has them: where each element stands in the layout.
class MenuDescription {
public:
    explicit MenuDescription(const std::string& world_file) : world(cWB_Description::Load(world_file)) {}
    const WB_MenuElement* Find(const std::string& menu, const std::string& element) const {
        for (const WB_MenuDef& m : world.menus.menus) {
            if (m.name != menu) continue;
            for (const WB_MenuElement& e : m.elements)
                if (e.name == element) return &e;
        }
        return nullptr;
    }
    // The element's rectangle in the layout: its position is its centre.
    Rect Of(const std::string& menu, const std::string& element) const {
        const WB_MenuElement* e = Find(menu, element);
        if (e == nullptr) return {};
        return {static_cast<int>(e->node.x) - e->node.width / 2, static_cast<int>(e->node.y) - e->node.height / 2,
                e->node.width, e->node.height};
    }

    WB_World world;
};

}  // namespace menu_harness
