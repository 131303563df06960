/** @file PixelRegions.h A picture read back from the window, probed by region: how many pixels of a rectangle match. */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pixel_regions {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    std::string Text() const { return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b); }
};

// A rectangle of layout pixels: left, top, width, height.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    Rect Inset(int by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

// RGBA pixels as GL reads them (rows from the bottom), addressed with rows counted from the top; outside the
// picture every pixel is black.
class Pixels {
public:
    Pixels(int width, int height, std::vector<uint8_t> rgba) : width(width), height(height), rgba(std::move(rgba)) {}
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const size_t at = (static_cast<size_t>(height - 1 - y) * width + static_cast<size_t>(x)) * 4;
        if (at + 2 >= rgba.size()) return {};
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
    int Differences(const Pixels& other, const Rect& r, int tolerance) const {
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
        out << "P6\n" << width << " " << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb p = At(x, y);
                out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
            }
    }

private:
    int width, height;
    std::vector<uint8_t> rgba;
};

}  // namespace pixel_regions
