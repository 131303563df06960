/** @file cWB_Builder.cpp The data folder's files, each made by its format's writer, and the folder's atomic swap. */
#include "cWB_Builder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "KT_AssetWriters.h"
#include "KT_ClubFiles.h"
#include "KT_CompetitionFiles.h"
#include "KT_DiscloserFiles.h"
#include "KT_FormationFiles.h"
#include "KT_MessageFiles.h"
#include "KT_PlayerFiles.h"
#include "KT_ScriptFiles.h"
#include "KT_WorldFiles.h"
#include "cWB_Menus.h"
#include "cWB_Fault.h"
#include "cWB_Text.h"

namespace fs = std::filesystem;

namespace {

// The three parts of a table share one stem, so the name "cities" yields data/msa/cities.msa,
// cities.mss and cities.mso. Calling this again with the same name replaces all three entries.
void AddNameTable(cWB_Builder::Files& files, const std::string& name, const world_files::NameTable& table) {
    files["data/msa/" + name + ".msa"] = table.msa;
    files["data/msa/" + name + ".mss"] = table.strings;
    files["data/msa/" + name + ".mso"] = table.offsets;
}

// Walks the countries once and fills four lists side by side. Cities sit inside their country in
// the description but end up in one flat list, so their order is country by country, then as
// described within each.
void AddGeography(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<world_files::Country> countries;
    std::vector<world_files::CountryNames> country_names;
    std::vector<world_files::City> cities;
    std::vector<world_files::Name> city_names;
    for (const WB_Country& c : world.countries) {
        countries.push_back({c.index, c.first, c.second, c.third});
        country_names.push_back({static_cast<int32_t>(c.index), c.names[WB_NAME_ENGLISH], c.names[WB_NAME_SHORT],
                                 c.names[WB_NAME_FRENCH], c.names[WB_NAME_GERMAN], c.names[WB_NAME_ITALIAN],
                                 c.names[WB_NAME_SPANISH], c.names[WB_NAME_RUSSIAN]});
        for (const WB_City& city : c.cities) {
            // The owning country's index is copied into each city record, since the flat list no
            // longer shows the nesting. The cast keeps only the low 16 bits of value16: 65535 is
            // the highest value that survives, and 65536 would be stored as 0.
            cities.push_back({city.index, c.index, city.value24, static_cast<uint16_t>(city.value16)});
            city_names.push_back({static_cast<int32_t>(city.index), city.name});
        }
    }
    files["assets/countries.bin"] = world_files::CountriesFile(countries);
    files["assets/cities.bin"] = world_files::CitiesFile(cities);
    AddNameTable(files, "countries", world_files::CountryNameTable(country_names));
    AddNameTable(files, "cities", world_files::CityNameTable(city_names));
}

// The definitions, their name table and the structure file; with no competitions described, the world's own
// folder is the only one plugged in.
void AddCompetitions(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<std::string> records;
    // Records are written in the order of the description. AddPeople pairs definitions with names
    // by position, so the two lists have to stay in step.
    for (const kt_comps::DefinitionDef& d : world.competitions.definitions) records.push_back(kt_comps::DefinitionRecord(d));
    files["assets/competitions.bin"] = fixtures::AssetFile(records);
    files["assets/kestrel.cob"] = kt_comps::StructureFile(world.competitions.nodes);
    AddNameTable(files, "competitions", kt_comps::CompetitionNameTable(world.competitions.names));
}

// Stadiums, clubs, managers and players with their name tables. A league's clubs and their players go to its
// definition's folder (a cup's folder holds none); the other clubs, their players and the free agents to the
// assets folder, the world's own.
void AddPeople(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<world_files::Stadium> stadiums;
    std::vector<world_files::Name> stadium_names;
    for (const WB_Stadium& s : world.stadiums) {
        stadiums.push_back({s.index, s.capacity});
        stadium_names.push_back({static_cast<int32_t>(s.index), s.name});
    }
    files["assets/stadiums.bin"] = world_files::StadiumsFile(stadiums);
    AddNameTable(files, "stadiums", world_files::StadiumNameTable(stadium_names));

    // Folders by league; "" is the world's.
    std::map<uint32_t, std::string> league_folder;
    // Both maps are keyed by folder, and one file is written per key at the end. A key therefore
    // decides that a file exists, even when its list is empty.
    std::map<std::string, std::vector<std::string>> clubs;
    std::map<std::string, std::vector<players_test::DataRecord>> players;
    // Indexing a std::map creates the entry, so the world's own clubs.bin and players.bin are made
    // even when no club or player lands there. The loop below does the same for each definition's
    // folder, cups included.
    clubs[""], players[""];
    for (size_t i = 0; i < world.competitions.definitions.size(); ++i) {
        // Entry i of names describes entry i of definitions, so names needs at least as many
        // entries as definitions.
        const std::string& folder = world.competitions.names[i].folder;
        clubs[folder], players[folder];
        // Cups are left out of the lookup. A club whose league number is a cup's index finds no
        // folder here and is filed with the world's own clubs.
        if (!world.competitions.definitions[i].cup) league_folder[world.competitions.definitions[i].index] = folder;
    }
    // Filled by the club loop and read by the player loop, so the clubs have to be handled first.
    // Without that, players of league clubs would all fall into the world's folder.
    std::map<uint32_t, std::string> club_folder;
    std::vector<world_files::ClubNames> club_names;
    for (const WB_Club& c : world.clubs) {
        kt_clubs::ClubDef def;
        def.index = c.index;
        def.file_value = c.level;
        def.balance = c.balance;
        def.league = c.league;
        def.support = c.support;
        def.manager = c.manager;
        def.stadium = c.stadium;
        // Uses find rather than indexing so that an unknown league number is not added to the map.
        // Such a club falls back to the world's folder.
        const auto folder = league_folder.find(c.league);
        club_folder[c.index] = folder != league_folder.end() ? folder->second : "";
        clubs[club_folder[c.index]].push_back(kt_clubs::ClubRecord(def));
        world_files::ClubNames names;
        names.index = static_cast<int32_t>(c.index);
        names.name = c.name;
        names.country = c.country;
        names.city = c.city;
        for (int k = 0; k < 4; ++k) names.colours[k] = c.colours[k];
        names.badge = c.badge;
        for (int r = 0; r < 3; ++r) names.rivals[r] = c.rivals[r];
        club_names.push_back(names);
    }
    // A definition's folder adds one path level: folder "abc" gives assets/abc/clubs.bin, while
    // the world's own clubs go to assets/clubs.bin.
    for (const auto& [folder, records] : clubs)
        files["assets/" + (folder.empty() ? "" : folder + "/") + "clubs.bin"] = fixtures::AssetFile(records);
    // Club records are split by folder, but their names stay together in a single table that
    // covers every club. The players' names below are handled the same way.
    AddNameTable(files, "clubs", world_files::ClubNameTable(club_names));

    std::vector<std::string> managers;
    std::vector<world_files::PersonName> manager_names;
    for (const WB_Manager& m : world.managers) {
        managers.push_back(kt_clubs::ManagerRecord({m.index, m.tactic, m.dob, m.country, m.reputation}));
        manager_names.push_back({static_cast<int32_t>(m.index), m.first, m.last, 0});
    }
    files["assets/managers.bin"] = fixtures::AssetFile(managers);
    AddNameTable(files, "managers", world_files::PersonNameTable("Managers", manager_names));

    std::vector<world_files::PersonName> player_names;
    for (const WB_Player& p : world.players) {
        players_test::DataRecord r;
        r.index = p.index;
        r.dob = p.dob;
        r.free_agent = p.free_agent;
        r.club = p.club;
        r.country = p.country;
        // Both arrays use the same numbering, so the twenty values at 3 to 22 are copied without a
        // shift.
        for (int f = 3; f <= 22; ++f) r.skills[f] = p.skills[f];
        r.position = p.position;
        r.base_ability = p.base_ability;
        r.shirt = p.shirt;
        // The folder follows from the club number alone; free_agent is stored in the record but
        // plays no part here. Club 0 goes to the world's folder, and so does a number that no club
        // has, because indexing club_folder then creates an empty entry.
        players[p.club != 0 ? club_folder[p.club] : ""].push_back(r);
        player_names.push_back({static_cast<int32_t>(p.index), p.first, p.last, 0});
    }
    for (const auto& [folder, records] : players)
        files["assets/" + (folder.empty() ? "" : folder + "/") + "players.bin"] = players_test::Players_File(records);
    AddNameTable(files, "players", world_files::PersonNameTable("Players", player_names));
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
    for (const WB_Tactic& t : world.tactics) {
        kt_formations::Cell cells[10];
        for (int k = 0; k < 10; ++k) cells[k] = {t.cells[k][0], t.cells[k][1]};
        // The path depends only on the formation, so two tactics with the same formation would
        // share one .for file and the later one would be kept, though both would still have a
        // record in tactics.bin.
        files["assets/" + std::string(kt_formations::FormationFileName(t.formation)) + ".for"] =
            kt_formations::FormationFile(t.defenders, t.midfielders, t.forwards, cells);
    }
}

// characteristics.bin goes to every language's folder, beside the names it points at.
void AddCharacteristics(cWB_Builder::Files& files, const WB_World& world) {
    std::vector<std::string> records, blenders, types;
    for (const WB_Characteristic& c : world.characteristics) {
        records.push_back(kt_assets::CharacteristicRecord({c.index, c.name, 0}));
        // Element 0 means the characteristic has no blender. Its own record is already stored
        // above, so characteristics.bin can hold more records than char_blenders.bin.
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
    // Every language gets identical bytes, so the name a record refers to must mean the same entry
    // in each language's folder. With no languages described, this file is not made at all, unlike
    // the two below.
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
    // The description already holds each facility in the writer's own form, so no field-by-field
    // copy is needed, unlike the skills and characteristics.
    for (const WB_Facility& f : world.facilities) records.push_back(kt_clubs::FacilityRecord(f.def));
    for (const WB_Language& language : world.languages)
        files["assets/" + language.folder + "/ng_facilities.bin"] = fixtures::AssetFile(records);
}

// Each table's texts and offsets; the offsets go out under both names the readers use.
void AddStringTables(cWB_Builder::Files& files, const WB_World& world) {
    for (const WB_Language& language : world.languages) {
        for (const WB_StringTable& table : language.tables) {
            // One call returns both halves together, which keeps the offsets matched to the texts
            // they were computed from.
            const auto [text, offsets] = fixtures::StringTable(table.texts);
            const std::string stem = "assets/" + language.folder + "/" + table.name;
            files[stem + ".sin"] = text;
            files[stem + ".sof"] = offsets;
            files[stem + ".mso"] = offsets;
        }
        // Written after the tables, so a table called "messages" would have its .sin and .sof
        // replaced here, while its .mso would remain.
        const std::string messages = "assets/" + language.folder + "/messages";
        cWB_Messages::Files made = cWB_Messages::Write(language.messages);
        files[messages + ".bin"] = std::move(made.bin);
        files[messages + ".sof"] = std::move(made.sof);
        files[messages + ".sin"] = std::move(made.sin);
    }
}

// Each language's conversation scripts, one file a script in its folder's scripts/.
void AddConversations(cWB_Builder::Files& files, const WB_World& world) {
    for (const WB_Language& language : world.languages)
        for (const WB_Conversation& c : language.conversations)
            files["assets/" + language.folder + "/" + cWB_Conversations::File_Name(c.script, language.script_extension)] =
                kt_scripts::Script_File(c.nodes);
}

}  // namespace

// Builds the whole folder as a map from relative path to bytes, without writing it out; Build does
// that. Steps assign by path, so where two produce the same path, the later one wins.
cWB_Builder::Files cWB_Builder::Make(const WB_World& world) {
    Files files;
    files["paths.txt"] = world.paths_text;
    files["kt_euro.chr"] = cWB_Text::CharMapFile(1252);
    files["kt_russ.chr"] = cWB_Text::CharMapFile(1251);
    AddGeography(files, world);
    AddCompetitions(files, world);
    AddPeople(files, world);
    // With no facts the file is left out altogether, whereas the club and player files are made
    // even when empty.
    if (!world.facts.empty()) files["assets/disclosers.bin"] = kt_assets::DisclosersFile(world.facts);
    // These files and the ones on the next line are taken over byte for byte under their own
    // paths, counted from the top of the output folder and not from assets/. They replace a file
    // made above at the same path, but yield to one made below.
    for (const auto& [path, bytes] : world.scripts) files[path] = bytes;
    for (const auto& [path, bytes] : world.r2_files) files[path] = bytes;
    AddTactics(files, world);
    files["assets/posinfo.bin"] = kt_formations::PositionTableFile();
    AddCharacteristics(files, world);
    AddSkills(files, world);
    AddFacilities(files, world);
    AddStringTables(files, world);
    AddConversations(files, world);
    // The fonts and the scenes before the resource lists, which check that every listed file is made.
    cWB_Fonts::Add(files, world.fonts);
    cWB_Scenes::Add(files, world.scenes);
    cWB_Menus::Add(files, world.menus);
    cWB_Nds::Add(files, world.nds);
    cWB_UiContent::Add(files, world.ui);
    return files;
}

// Collects notes about a world that can still be built: first the tables with missing texts, by
// language, then the menus' wide texts. Nothing here stops a build or alters its files.
std::vector<std::string> cWB_Builder::Warnings(const WB_World& world) {
    std::vector<std::string> out;
    for (const WB_Language& language : world.languages) {
        for (const WB_StringTable& table : language.tables) {
            if (table.missing.empty()) continue;
            out.push_back(language.folder + "/" + table.name + ": no text for " + WB_Runs(table.missing));
        }
    }
    // The loop variable is a non-const reference so that each string can be moved out of the
    // returned list, which is not used afterwards.
    for (std::string& wide : cWB_Menus::Wide_Texts(world.menus, world.fonts)) out.push_back(std::move(wide));
    return out;
}

// Loads the description, makes all files in memory, writes them to a sibling ".partial" folder,
// and only then replaces the target. If loading or making throws, the existing folder has not been
// touched. The warnings are returned only after the replacement succeeded.
std::vector<std::string> cWB_Builder::Build(const std::string& world_file, const std::string& out, WB_Size size) {
    const WB_World world = cWB_Description::Load(world_file, size);
    const Files files = Make(world);
    const fs::path target = fs::path(out).lexically_normal();
    // A trailing slash leaves the path without a filename, so the name is taken from the parent.
    // Both "out/data" and "out/data/" give the name "data", the folder out/data and the partial
    // folder out/data.partial.
    const fs::path name = target.has_filename() ? target.filename() : target.parent_path().filename();
    const fs::path folder = target.has_filename() ? target : target.parent_path();
    const fs::path partial = folder.parent_path() / (name.string() + ".partial");
    std::error_code ec;
    // Clears what an interrupted run may have left, since stale files would otherwise be carried
    // into the new folder. A missing folder is not an error for remove_all.
    fs::remove_all(partial, ec);
    for (const auto& [path, bytes] : files) {
        const fs::path file = partial / path;
        // The result is not checked here: if the directory could not be made, the stream below
        // fails to open and the test after closing reports it.
        fs::create_directories(file.parent_path(), ec);
        // Binary mode keeps newline bytes as they are; text mode would expand them on Windows and
        // shift the offsets stored in the files.
        std::ofstream stream(file, std::ios::binary);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so it has to come before the test. A full disk may show up
        // only at this point.
        stream.close();
        if (!stream) {
            // The target has not been removed yet, so a failed write discards only the partial
            // folder and leaves the previous output in place.
            fs::remove_all(partial, ec);
            throw std::runtime_error(file.string() + ": cannot be written");
        }
    }
    // A directory cannot be renamed onto one that still has contents, so the old folder has to go
    // first.
    fs::remove_all(folder, ec);
    // The call resets ec, so the test below reflects the rename alone and not the removal before
    // it.
    fs::rename(partial, folder, ec);
    if (ec) {
        fs::remove_all(partial, ec);
        throw std::runtime_error(folder.string() + ": cannot be replaced");
    }
    return Warnings(world);
}
