/** @file MenuPictures.h The window's picture of a menu, and the places its description names. */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PixelRegions.h"
#include "cWB_Description.h"

// Last: it brings in X11's headers.
#include "MenuHarness.h"

namespace menu_harness {

using pixel_regions::Rect;
using pixel_regions::Rgb;

// The window's pixels as the last frame left them, rows counted from the top.
class Picture : public pixel_regions::Pixels {
public:
    Picture() : Pixels(kWidth, kHeight, built3d::ReadFrame(kWidth, kHeight)) {}
};

// The menus as the world's description has them: where each element stands in the layout.
class MenuDescription {
public:
    explicit MenuDescription(const std::string& world_file) : world(Loaded(world_file)) {}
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

    const WB_World& world;

private:
    // Read once a process: every test of a suite reads the same description, and its parse was a tenth of a menu
    // suite's time under the sanitizers. The tests only read it.
    static const WB_World& Loaded(const std::string& world_file) {
        static std::map<std::string, WB_World> loaded;
        auto found = loaded.find(world_file);
        if (found == loaded.end()) found = loaded.emplace(world_file, cWB_Description::Load(world_file)).first;
        return found->second;
    }
};

}  // namespace menu_harness
