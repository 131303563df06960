/** @file cWB_Description.h The world's description read from its TOML files and checked, ready to be written. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KT_ClubFiles.h"
#include "KT_CompetitionFiles.h"
#include "KT_DiscloserFiles.h"
#include "cWB_Fonts.h"
#include "cWB_Menus.h"
#include "cWB_Conversations.h"
#include "cWB_Messages.h"
#include "cWB_Nds.h"
#include "cWB_Scenes.h"
#include "cWB_UiContent.h"

struct WB_City {
    uint32_t index = 0;    // 1-1023, numbered through the world in description order
    std::string name;      // code page 1252
    uint32_t value24 = 0;  // the two values carried for other subsystems
    uint32_t value16 = 0;
};

// Name columns of a country: the default language, the short name, then French, German, Italian, Spanish.
enum {
    WB_NAME_ENGLISH,
    WB_NAME_SHORT,
    WB_NAME_FRENCH,
    WB_NAME_GERMAN,
    WB_NAME_ITALIAN,
    WB_NAME_SPANISH,
    WB_NAME_RUSSIAN,  // code page 1251; empty when the description gives none
    WB_NAMES
};

// A division of a country's clubs: its league, how many clubs, and the ranges their values are drawn from.
struct WB_Tier {
    uint32_t league = 0;  // 1-63, unique through the world
    uint32_t clubs = 0;
    uint32_t balance[2] = {}, support[2] = {}, capacity[2] = {}, level[2] = {}, ability[2] = {}, reputation[2] = {};
};

struct WB_Country {
    uint32_t index = 0;  // 1-144
    uint32_t first = 0, second = 0, third = 0;
    std::string names[WB_NAMES];
    std::vector<WB_City> cities;
    std::string pool;              // names/<pool>.toml; empty for a country without clubs
    std::vector<uint32_t> colours;  // kit palette ids 0-28 its clubs wear
    std::vector<WB_Tier> tiers;
};

// A name pool: distinct first names and surnames of 1-10 characters (code page 1252), and the patterns of its
// clubs' and stadiums' names ("{city}" stands for the club's city).
struct WB_NamePool {
    std::vector<std::string> first, last;
    std::vector<std::string> clubs, stadiums;
};

// How a club's squad is made up, and the people without a club.
struct WB_Squad {
    uint32_t players = 20, goalkeepers = 2, defenders = 7, midfielders = 7, attackers = 4;
    uint32_t free_agents = 0, free_managers = 0;
};

struct WB_Stadium {
    uint32_t index = 0;  // 1-2047
    std::string name;
    uint32_t capacity = 0;  // 17 bits
};

struct WB_Club {
    uint32_t index = 0;  // 1-2047
    std::string name;
    uint32_t country = 0, city = 0, league = 0;
    uint32_t balance = 0, support = 0, level = 0;
    uint32_t colours[4] = {};  // home shirt, home shorts, away shirt, away shorts
    uint32_t badge = 0;
    uint32_t rivals[3] = {};  // club indexes, 0 = none
    uint32_t stadium = 0, manager = 0;
};

struct WB_Manager {
    uint32_t index = 0;  // 1-4095
    std::string first, last;
    uint32_t tactic = 1, dob = 0, country = 0, reputation = 0;
    uint32_t club = 0;  // 0 = free
};

struct WB_Player {
    uint32_t index = 0;  // 1-32767
    std::string first, last;
    uint32_t club = 0, country = 0, dob = 0;
    uint32_t position = 0;  // 1-18; 5 the goalkeeper
    uint32_t base_ability = 0, shirt = 0;
    uint32_t skills[23] = {};  // fields 3-22
    bool free_agent = false;
};


// A string table of one language: every index up to its count, "#index" where the description gives none.
struct WB_StringTable {
    std::string name;  // file name without extension
    std::vector<std::string> texts;
    std::vector<int32_t> missing;  // indexes left as "#index"
};

struct WB_Language {
    std::string folder;  // the language's folder below assets/
    int32_t code_page = 1252;
    std::vector<WB_StringTable> tables;
    std::vector<WB_MessageLine> messages;  // the inbox's template lines 1-3294
    const char* script_extension = ".esc";  // the conversation scripts' files end so in this language
    std::vector<WB_Conversation> conversations;  // in script order
};

// A tactic template: its formation id (1-25), the position code of each of its eleven slots and the coarse
// formation cell (column, row in the side's own orientation) of slots 1-10.
struct WB_Tactic {
    uint32_t formation = 0;
    std::string name;  // code page 1252
    uint32_t positions[11] = {};
    int32_t cells[10][2] = {};
    int32_t defenders = 0, midfielders = 0, forwards = 0;  // the formation's shape
    uint32_t settings_1[11] = {};
    uint32_t settings_2[11] = {};
};

// A characteristic (1-15; 1-5 the primary traits) and its blend of the five traits.
struct WB_Characteristic {
    uint32_t index = 0;
    uint32_t name = 0;     // text number in the characteristics string table
    uint32_t element = 0;  // 0: no blend record
    uint32_t weights[5] = {};  // percent
    bool invert[5] = {};
};

// A row of the character-type table (0-11): trait scales in percent, minimums, salaries of bands 1-8.
struct WB_CharacterType {
    uint32_t row = 0;
    uint32_t scales[5] = {};
    uint32_t minimums[5] = {};
    uint32_t salaries[8] = {};
};

// A skill of a kind of staff (1-62): its character-type row, names and the traits it draws on.
struct WB_Skill {
    uint32_t key = 0;
    uint32_t type = 0;  // character-type row 0-11
    uint32_t name = 0, description = 0;  // text numbers in the skills string table
    uint32_t characteristics[2] = {};  // 0-7
    uint32_t flags = 0;  // 19 bits; bits 1-3 are not carried
};

// An entry of the facility catalogue, as its record holds it (kinds 1-3 at levels 1-8; kind 4 the items).
struct WB_Facility {
    kt_clubs::FacilityDef def;
};

// The competitions: definitions with their names, and the nodes of the structure file with their first-year
// clubs, plugs and calendar days; both in index order.
struct WB_Competitions {
    std::vector<kt_comps::DefinitionDef> definitions;
    std::vector<kt_comps::DefinitionNames> names;  // one per definition, in the same order
    std::vector<kt_comps::NodeDef> nodes;
};

struct WB_World {
    uint32_t seed = 1;
    std::string paths_text;  // paths.txt as it is copied
    std::vector<WB_Country> countries;
    std::vector<WB_Language> languages;
    std::vector<WB_Tactic> tactics;  // from tactics.toml beside world.toml, in formation order
    // From people.toml beside world.toml, in index and row order.
    std::vector<WB_Characteristic> characteristics;
    std::vector<WB_CharacterType> character_types;
    std::vector<WB_Skill> skills;
    std::vector<WB_Facility> facilities;  // in index order
    std::vector<kt_assets::DiscloserDef> facts;
    // Files copied or made as they are: the scripts of lua/ and the R2 files, by their path in the data folder.
    std::map<std::string, std::string> scripts, r2_files;  // scouting facts 1-91 from scouting.toml, fact n at n - 1
    // The people and places made from the countries' tiers and name pools, in index order.
    WB_Squad squad;
    std::map<std::string, WB_NamePool> pools;
    std::vector<WB_Stadium> stadiums;
    std::vector<WB_Club> clubs;
    std::vector<WB_Manager> managers;
    std::vector<WB_Player> players;
    WB_Competitions competitions;  // from competitions.toml beside world.toml; none when it is absent
    std::filesystem::path ui_folder;  // the engine content's descriptions; empty: none
    WB_UiContent ui;
    WB_Fonts fonts;  // from ui/fonts.toml beside world.toml; none when it is absent
    WB_UiScenes scenes;
    WB_Menus menus;  // from ui/menus/ and ui/widgets.toml; none when both are absent
    WB_Nds nds;      // from ui/nds.toml; none when it is absent
};

// The sample world, or the large one that measures the game with a full database: world_large.toml and
// competitions_large.toml beside world.toml, the other descriptions shared with the sample.
enum class WB_Size { Sample, Large };

class cWB_Description {
public:
    // Reads and checks the description; a fault throws cWB_Fault naming the file and line.
    static WB_World Load(const std::string& world_file, WB_Size size = WB_Size::Sample);
};
