/** @file cWB_UiContent.cpp The engine content's descriptions read in order, its files made, the lists written last. */
#include "cWB_UiContent.h"

#include <sstream>

#include "cWB_Description.h"
#include "cWB_Fault.h"
#include "cWB_Random.h"

namespace {

// The root-relative folder paths.txt gives a section's entry ("[DATA] <DATA> /data/" gives "data/").
std::string Folder(const std::string& paths_text, const std::string& section, const std::string& entry,
                   const std::string& file) {
    // Each line is split at white space into section, entry and path, so a path ends at its first
    // space. Lines with fewer than three words are passed over, and the first match wins.
    std::istringstream lines(paths_text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string s, e, path;
        if (!(words >> s >> e >> path) || s != section || e != entry) continue;
        // Leading slashes go but a trailing one stays, because callers put a file name straight
        // after the folder. A path of slashes alone gives an empty folder.
        const size_t start = path.find_first_not_of("/\\");
        return start == std::string::npos ? "" : path.substr(start);
    }
    throw cWB_Fault(file, 1, "paths.txt has no " + entry + " in " + section);
}

}  // namespace

WB_UiContent cWB_UiContent::Load(const WB_World& world) {
    WB_UiContent ui;
    // With no ui folder, present stays false and Add then makes nothing.
    if (world.ui_folder.empty()) return ui;
    ui.present = true;
    const std::string resources = (world.ui_folder / "resources.toml").string();
    WB_UiFolders folders;
    folders.data = Folder(world.paths_text, "[DATA]", "<DATA>", resources);
    folders.system = Folder(world.paths_text, "[SYSTEM]", "<SYSTEM>", resources);
    folders.sound = Folder(world.paths_text, "[SOUND]", "<SOUND>", resources);
    std::vector<std::string> languages;
    for (const WB_Language& language : world.languages) languages.push_back(language.folder);
    ui.seed = world.seed;
    // The resources come first: textures, sounds and materials are all read against them.
    ui.resources = cWB_UiContentResources::Read(resources, folders, languages);
    std::vector<uint32_t> countries;
    for (const WB_Country& country : world.countries) countries.push_back(country.index);
    ui.textures = cWB_UiContentTextures::Read(world.ui_folder.string(), ui.resources, countries);
    ui.sounds = cWB_UiContentSounds::Read(world.ui_folder.string(), ui.resources);
    ui.materials = cWB_UiContentMaterials::Read(world.ui_folder.string(), ui.resources);
    return ui;
}

void cWB_UiContent::Add(std::map<std::string, std::string>& files, const WB_UiContent& ui) {
    if (!ui.present) return;
    // The generator starts from the world's seed on each call, so what other makers drew before
    // has no effect on these files.
    cWB_Random random(ui.seed);
    cWB_UiContentTextures::Add(files, ui.textures, random);
    cWB_UiContentSounds::Add(files, ui.sounds, random);
    cWB_UiContentMaterials::Add(files, ui.materials, ui.resources.folders);
    // The library from the materials step is already in the map here, so the lists can name it.
    cWB_UiContentResources::AddLists(files, ui.resources);
}
