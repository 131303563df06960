/** @file cWB_Builder.cpp The data folder's files, each made by its format's writer, and the folder's atomic swap. */
#include "cWB_Builder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "KT_AssetWriters.h"
#include "KT_WorldFiles.h"
#include "cWB_Text.h"

namespace fs = std::filesystem;

namespace {

void AddNameTable(cWB_Builder::Files& files, const std::string& name, const world_files::NameTable& table) {
    files["data/msa/" + name + ".msa"] = table.msa;
    files["data/msa/" + name + ".mss"] = table.strings;
    files["data/msa/" + name + ".mso"] = table.offsets;
}

void AddGeography(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<world_files::Country> countries;
    std::vector<world_files::CountryNames> country_names;
    std::vector<world_files::City> cities;
    std::vector<world_files::Name> city_names;
    for (const WB_Country& c : world.countries) {
        countries.push_back({c.index, c.first, c.second, c.third});
        country_names.push_back({static_cast<int32_t>(c.index), c.names[WB_NAME_ENGLISH], c.names[WB_NAME_SHORT],
                                 c.names[WB_NAME_FRENCH], c.names[WB_NAME_GERMAN], c.names[WB_NAME_ITALIAN],
                                 c.names[WB_NAME_SPANISH]});
        for (const WB_City& city : c.cities) {
            cities.push_back({city.index, c.index, city.value24, static_cast<uint16_t>(city.value16)});
            city_names.push_back({static_cast<int32_t>(city.index), city.name});
        }
    }
    files["assets/countries.bin"] = world_files::CountriesFile(countries);
    files["assets/cities.bin"] = world_files::CitiesFile(cities);
    AddNameTable(files, "countries", world_files::CountryNameTable(country_names));
    AddNameTable(files, "cities", world_files::CityNameTable(city_names));
}

// Name tables the description does not fill yet hold only the "(none)" text at 0.
void AddEmptyNameTables(cWB_Builder::Files& files) {
    struct Empty {
        const char* name;
        const char* title;
        uint32_t record_size;
    };
    const Empty tables[] = {{"clubs", "Clubs", 60},
                            {"players", "Players", 24},
                            {"managers", "Managers", 24},
                            {"stadiums", "Stadiums", 20},
                            {"competitions", "Competitions", 80}};
    for (const Empty& t : tables) {
        const auto [text, offsets] = fixtures::StringTable({"(none)"});
        AddNameTable(files, t.name, {fixtures::MSA(t.title, t.record_size, {}), text, offsets});
    }
}

void AddTactics(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<std::string> records;
    std::vector<world_files::Name> names;
    for (const WB_Tactic& t : world.tactics) {
        kt_assets::TacticDef def;
        def.formation = t.formation;
        for (int k = 0; k < 11; ++k) {
            def.position[k] = t.positions[k];
            def.setting_1[k] = t.settings_1[k];
            def.setting_2[k] = t.settings_2[k];
        }
        records.push_back(kt_assets::TacticRecord(def));
        names.push_back({static_cast<int32_t>(t.formation), t.name});
    }
    files["assets/tactics.bin"] = fixtures::AssetFile(records);
    AddNameTable(files, "tactics", world_files::TacticNameTable(names));
}

// characteristics.bin goes to every language's folder, beside the names it points at.
void AddCharacteristics(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<std::string> records, blenders, types;
    for (const WB_Characteristic& c : world.characteristics) {
        records.push_back(kt_assets::CharacteristicRecord({c.index, c.name, 0}));
        if (c.element == 0) continue;
        kt_assets::BlenderDef blend;
        blend.index = c.index;
        blend.element = c.element;
        for (int i = 0; i < 5; ++i) blend.weights[i] = c.weights[i], blend.invert[i] = c.invert[i];
        blenders.push_back(kt_assets::BlenderRecord(blend));
    }
    for (const WB_CharacterType& t : world.character_types) {
        kt_assets::CharacterTypeDef def;
        def.row = t.row;
        for (int i = 0; i < 5; ++i) def.scales[i] = t.scales[i], def.minimums[i] = t.minimums[i];
        for (int b = 0; b < 8; ++b) def.salaries[b] = t.salaries[b];
        types.push_back(kt_assets::CharacterTypeRecord(def));
    }
    for (const WB_Language& language : world.languages)
        files["assets/" + language.folder + "/characteristics.bin"] = fixtures::AssetFile(records);
    files["assets/char_blenders.bin"] = fixtures::AssetFile(blenders);
    files["assets/character_types.bin"] = fixtures::AssetFile(types);
}

// character_skills.bin goes to every language's folder, beside the names it points at.
void AddSkills(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<std::string> records;
    for (const WB_Skill& s : world.skills) {
        kt_assets::SkillDef def;
        def.key = s.key;
        def.character_type = s.type;
        def.characteristic_a = s.characteristics[0];
        def.characteristic_b = s.characteristics[1];
        def.name = s.name;
        def.description = s.description;
        def.flags = s.flags;
        records.push_back(kt_assets::SkillRecord(def));
    }
    for (const WB_Language& language : world.languages)
        files["assets/" + language.folder + "/character_skills.bin"] = fixtures::AssetFile(records);
}

// ng_facilities.bin goes to every language's folder, beside the names it points at.
void AddFacilities(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<std::string> records;
    for (const WB_Facility& f : world.facilities) records.push_back(kt_clubs::FacilityRecord(f.def));
    for (const WB_Language& language : world.languages)
        files["assets/" + language.folder + "/ng_facilities.bin"] = fixtures::AssetFile(records);
}

// Each table's texts and offsets; the offsets go out under both names the readers use.
void AddStringTables(cWB_Builder::Files& files, const WB_World& world) {
    for (const WB_Language& language : world.languages) {
        for (const WB_StringTable& table : language.tables) {
            const auto [text, offsets] = fixtures::StringTable(table.texts);
            const std::string stem = "assets/" + language.folder + "/" + table.name;
            files[stem + ".sin"] = text;
            files[stem + ".sof"] = offsets;
            files[stem + ".mso"] = offsets;
        }
    }
}

}  // namespace

cWB_Builder::Files cWB_Builder::Make(const WB_World& world) {
    Files files;
    files["paths.txt"] = world.paths_text;
    files["kt_euro.chr"] = cWB_Text::CharMapFile(1252);
    files["kt_russ.chr"] = cWB_Text::CharMapFile(1251);
    AddGeography(files, world);
    AddEmptyNameTables(files);
    AddTactics(files, world);
    AddCharacteristics(files, world);
    AddSkills(files, world);
    AddFacilities(files, world);
    AddStringTables(files, world);
    return files;
}

std::vector<std::string> cWB_Builder::Warnings(const WB_World& world) {
    std::vector<std::string> out;
    for (const WB_Language& language : world.languages) {
        for (const WB_StringTable& table : language.tables) {
            if (table.missing.empty()) continue;
            // Runs of indexes as "a-b".
            std::string list;
            for (size_t i = 0; i < table.missing.size();) {
                size_t j = i;
                while (j + 1 < table.missing.size() && table.missing[j + 1] == table.missing[j] + 1) ++j;
                if (!list.empty()) list += ", ";
                list += std::to_string(table.missing[i]);
                if (j > i) list += "-" + std::to_string(table.missing[j]);
                i = j + 1;
            }
            out.push_back(language.folder + "/" + table.name + ": no text for " + list);
        }
    }
    return out;
}

std::vector<std::string> cWB_Builder::Build(const std::string& world_file, const std::string& out) {
    const WB_World world = cWB_Description::Load(world_file);
    const Files files = Make(world);
    const fs::path target = fs::path(out).lexically_normal();
    const fs::path name = target.has_filename() ? target.filename() : target.parent_path().filename();
    const fs::path folder = target.has_filename() ? target : target.parent_path();
    const fs::path partial = folder.parent_path() / (name.string() + ".partial");
    std::error_code ec;
    fs::remove_all(partial, ec);
    for (const auto& [path, bytes] : files) {
        const fs::path file = partial / path;
        fs::create_directories(file.parent_path(), ec);
        std::ofstream stream(file, std::ios::binary);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        stream.close();
        if (!stream) {
            fs::remove_all(partial, ec);
            throw std::runtime_error(file.string() + ": cannot be written");
        }
    }
    fs::remove_all(folder, ec);
    fs::rename(partial, folder, ec);
    if (ec) {
        fs::remove_all(partial, ec);
        throw std::runtime_error(folder.string() + ": cannot be replaced");
    }
    return Warnings(world);
}
