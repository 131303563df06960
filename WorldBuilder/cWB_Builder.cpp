/** @file cWB_Builder.cpp The data folder's files, each made by its format's writer, and the folder's atomic swap. */
#include "cWB_Builder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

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

}  // namespace

cWB_Builder::Files cWB_Builder::Make(const WB_World& world) {
    Files files;
    files["paths.txt"] = world.paths_text;
    files["kt_euro.chr"] = cWB_Text::CharMapFile(1252);
    files["kt_russ.chr"] = cWB_Text::CharMapFile(1251);
    AddGeography(files, world);
    return files;
}

void cWB_Builder::Build(const std::string& world_file, const std::string& out) {
    const Files files = Make(cWB_Description::Load(world_file));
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
}
