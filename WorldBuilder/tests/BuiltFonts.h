/** @file BuiltFonts.h The sample world's fonts, built once per test program into a temporary folder. */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TestFolder.h"
#include "cWB_Builder.h"
#include "cWB_Fonts.h"

struct BuiltFonts {
    // Rasterising the atlas is the slow part of the build: the tests share one.
    static const BuiltFonts& Get() {
        static const std::unique_ptr<BuiltFonts> built(new BuiltFonts());
        return *built;
    }
    static std::filesystem::path WorldFolder() { return std::filesystem::path(KT_WORLD_FILE).parent_path(); }
    static std::string PathsText() {
        std::ifstream in(WorldFolder() / ".." / "Data" / "paths.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Bitmap(const std::string& subfolder = "") const { return folder.Path() + "/" + fonts.bitmap_folder + subfolder; }
    std::string Atlas() const { return folder.Path() + "/" + cWB_Fonts::ATLAS_FILE; }

    static constexpr const char* OUTSIDE = "KT_OUTSIDE_30.MET";

    TestFolder folder;
    WB_Fonts fonts;
    cWB_Builder::Files files;

private:
    BuiltFonts() {
        // The sample world's fonts and one more outside the atlas, whose own PNG the tests read too.
        std::ifstream in(WorldFolder() / "ui" / "fonts.toml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text += "\n[[fonts]]\nname = \"" + std::string(OUTSIDE) + "\"\nsize = 30\nface = \"DejaVuSans.ttf\"\natlas = false\n";
        fonts = cWB_Fonts::Read(folder.Write("fonts.toml", text), PathsText(), {});
        cWB_Fonts::Add(files, fonts);
        for (const auto& [path, bytes] : files) folder.Write(path, bytes);
    }
};
