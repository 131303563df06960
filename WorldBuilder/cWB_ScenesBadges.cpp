/** @file cWB_ScenesBadges.cpp The clubs' badges: one scene per crest the clubs wear, drawn in their kit colours. */
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "KT_Badge_Scenes.h"
#include "KT_Kit_Palette.h"
#include "cWB_Description.h"
#include "cWB_Scenes.h"
#include "cWB_UiContent.h"
#include "cWB_UiContentCommon.h"
#include "cWB_UiContentMaterials.h"

namespace {

// Resource numbers stop here (the lists' reader).
constexpr int64_t BADGES_MAX_NUMBER = 20001;
// The upper 16 bits of a kit material record's ID, with the resource number in the lower 16:
// number 5000 gives 8 * 65536 + 5000 = 529288.
constexpr uint32_t BADGES_MATERIAL_TYPE = 8;

// The colours one crest is drawn in, as palette indices. `club` is the first club met with that
// crest; it is kept to name that club in a fault and takes no part in the colour comparison.
struct Colours {
    uint32_t shield, band, club;
};

// Replaces every occurrence. Each search starts at the front of the text again, so `with` must not
// contain `what` or the loop never ends; the decimal crest numbers put in for "{crest}" cannot.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at; (at = text.find(what)) != std::string::npos;) text.replace(at, what.size(), with);
    return text;
}

// A lit kit colour: the palette's as diffuse and ambient, so the shield shows it turned from the light too.
WB_Material KitMaterial(uint32_t number, uint32_t colour) {
    // Indexed without a check: `colour` must be below KT_KIT_COLOUR_COUNT, which
    // WB_ReadCrestBadges tests for each club whose crest it collects.
    const KT_Kit_Palette_Colour& c = KT_KIT_PALETTE[colour];
    WB_Material m;
    m.id = BADGES_MATERIAL_TYPE << 16 | number;
    m.shininess = 40.0f;
    const uint8_t argb[4] = {255, c.red, c.green, c.blue};
    for (int i = 0; i < 4; ++i) m.colour_a[i] = m.colour_d[i] = argb[i];
    // Starts at 1 because element 0 is the alpha, which keeps the record's default here.
    for (int i = 1; i < 4; ++i) m.colour_b[i] = 60;
    return m;
}

}  // namespace

// Works in three passes: collect one colour pair per crest from the clubs, make a scene resource
// and badge for each crest, then make one material for each colour those badges use. The clubs are
// all checked before anything is added to `out`.
void WB_ReadCrestBadges(const cWB_Table& table, const WB_World& world, WB_UiScenes& out) {
    const WB_UiResources& resources = world.ui.resources;
    const WB_Value& file = table.At("crest_file");
    if (!file.is_string() || file.as_string().str.find("{crest}") == std::string::npos)
        WB_Fail(file, "\"crest_file\" is a file name holding \"{crest}\"");
    const std::string& pattern = file.as_string().str;
    // The crest names the file, not a folder: every badge stays beside the others, where the list says.
    if (pattern.find('/', pattern.find("{crest}")) != std::string::npos)
        WB_Fail(file, "\"crest_file\" holds \"{crest}\" in its last part, not in a folder");
    // The upper limit leaves room for the whole palette, so that even the last colour's number,
    // `first` + KT_KIT_COLOUR_COUNT - 1, stays within BADGES_MAX_NUMBER.
    const int64_t first = table.Int("kit_materials", 1, BADGES_MAX_NUMBER - (KT_KIT_COLOUR_COUNT - 1));
    const WB_Where file_where = WB_WhereOf(file), materials_where = WB_WhereOf(table.At("kit_materials"));
    const WB_UiResource& none = cWB_UiContentResources::Find(resources, table.At("no_club").as_string().str,
                                                             WB_WhereOf(table.At("no_club")), "a scene", {WB_KIND_SCENE});

    // Keyed by crest and ordered, which is what puts out.crests and the scene resources in crest
    // order.
    std::map<uint32_t, Colours> crests;
    for (const WB_Club& club : world.clubs) {
        // Crest 0 gets no scene, and such a club's colours are not checked either.
        if (club.badge == 0) continue;
        if (club.badge > KT_BADGE_LAST_CREST)
            WB_FailAt(file_where, "club " + std::to_string(club.index) + " wears crest " + std::to_string(club.badge) +
                                      ": crests stop at " + std::to_string(KT_BADGE_LAST_CREST) + ", scene " +
                                      std::to_string(KT_BADGE_SCENE_BASE + static_cast<int32_t>(KT_BADGE_LAST_CREST)) +
                                      " (scene " + std::to_string(KT_BADGE_SCENE_NO_CLUB) + " is the badge of no club)");
        for (const uint32_t colour : club.colours)
            if (colour >= KT_KIT_COLOUR_COUNT)
                WB_FailAt(file_where, "club " + std::to_string(club.index) + " wears colour " + std::to_string(colour) +
                                          ", outside the kit palette");
        // Colours {3, 5, 7} give shield 3 and band 5; {3, 3, 7} give shield 3 and band 7. When all
        // three are equal the band has the shield's colour.
        const Colours colours{club.colours[0], club.colours[1] != club.colours[0] ? club.colours[1] : club.colours[2],
                              club.index};
        // emplace keeps an existing entry, so `at` is then the earlier club's. Only the resulting
        // pair has to agree: {3, 3, 7} and {3, 7, 1} both come to shield 3, band 7 and may share a
        // crest.
        const auto [at, added] = crests.emplace(club.badge, colours);
        if (!added && (at->second.shield != colours.shield || at->second.band != colours.band))
            WB_FailAt(file_where, "clubs " + std::to_string(at->second.club) + " and " + std::to_string(club.index) +
                                      " wear crest " + std::to_string(club.badge) + " in different colours");
    }

    // Must use the same `first` + colour numbering as the material loop below, or a badge would
    // refer to a material that has no record.
    const auto material_id = [&](uint32_t colour) {
        return static_cast<uint32_t>(WB_KIND_MATERIAL) << 16 | static_cast<uint32_t>(first + colour);
    };
    // A set, so a colour shared by several badges gets a single material number and record.
    std::set<uint32_t> used;
    for (const auto& [crest, colours] : crests) {
        WB_UiResource e;
        e.name = "badge_scene_" + std::to_string(crest);
        e.number = KT_BADGE_SCENE_BASE + static_cast<int32_t>(crest);
        e.keyword = "mesh";
        e.kind = WB_KIND_SCENE;
        e.file = Replaced(pattern, "{crest}", std::to_string(crest));
        // A name written other than its plain form ("..", "./", "//") could reach a file the builder has made.
        cWB_UiContentResources::CheckFile(e.file, e.kind, file_where);
        // Works on the text alone, without touching the disk: "a/../b" becomes "b" and so differs
        // from what was written.
        const std::filesystem::path plain = std::filesystem::path(e.file).lexically_normal();
        if (plain.generic_string() != e.file)
            WB_FailAt(file_where, "\"" + e.file + "\" is not written in its plain form");
        // A leading ".." is already in normal form and passes the comparison above, so it needs
        // this test of its own.
        if (*plain.begin() == "..") WB_FailAt(file_where, "\"" + e.file + "\" leaves the data folder");
        // The badge belongs to the same sets as the no-club scene. They are filled in before
        // BuiltPaths is given the entry.
        std::copy(std::begin(none.sets), std::end(none.sets), std::begin(e.sets));
        e.where = e.number_where = e.file_where = file_where;
        WB_CrestBadge badge;
        badge.crest = crest;
        badge.shield = colours.shield;
        badge.band = colours.band;
        badge.shield_material = material_id(colours.shield);
        badge.band_material = material_id(colours.band);
        badge.out.where = file_where;
        badge.out.built = cWB_UiContentResources::BuiltPaths(resources, e);
        if (badge.out.built.empty()) WB_FailAt(file_where, "\"" + e.file + "\" has no file in the data folder");
        out.crests.push_back(badge);
        // Moved last, since the path lookup and the faults above still read the entry.
        out.badge_resources.push_back(std::move(e));
        used.insert(colours.shield);
        used.insert(colours.band);
    }
    for (const uint32_t colour : used) {
        const uint32_t number = static_cast<uint32_t>(first) + colour;
        // A number the game draws with a program of its own would show the colour as a flag or a pin.
        const uint8_t no_switches[6] = {};
        const std::string special = cWB_UiContentMaterials::SpecialProgram(number, no_switches);
        if (!special.empty())
            WB_FailAt(materials_where, "kit colour " + std::to_string(colour) + " would be material " +
                                           std::to_string(number) + ", which the game draws as a " + special);
        // The resource entry and the record from KitMaterial are added as a pair under one number;
        // Register later puts them into the content's two lists.
        WB_UiResource e;
        e.name = "kit_colour_" + std::to_string(colour);
        e.number = static_cast<int32_t>(number);
        e.keyword = "material";
        e.kind = WB_KIND_MATERIAL;
        e.file = e.name;
        std::copy(std::begin(none.sets), std::end(none.sets), std::begin(e.sets));
        e.where = e.number_where = e.file_where = materials_where;
        out.badge_resources.push_back(std::move(e));
        out.kit_materials.push_back(KitMaterial(number, colour));
    }
}

// Needs the scenes already filled by WB_ReadCrestBadges. Without badges the content is left
// untouched, including its `present` flag; with them there is at least one kit material too, as
// each crest adds its shield colour.
void cWB_Scenes::Register(const WB_UiScenes& scenes, WB_UiContent& ui) {
    if (scenes.badge_resources.empty()) return;
    cWB_UiContentResources::Append(ui.resources, scenes.badge_resources);
    ui.materials.present = true;
    ui.materials.records.insert(ui.materials.records.end(), scenes.kit_materials.begin(), scenes.kit_materials.end());
}
