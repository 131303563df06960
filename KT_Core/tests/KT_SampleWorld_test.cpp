/** @file KT_SampleWorld_test.cpp The sample world in World/, built by the world builder and read back by the core. */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_CoreWorld.h"
#include "KT_Positions.h"
#include "KT_BuiltWorld.h"
#include "KT_WorldTest.h"
#include "cBPC_MSA.h"
#include "cBPC_StringTable.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Cities.h"
#include "cKT_Competition.h"
#include "cKT_Countries.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_Skill_System.h"
#include "cKT_TacticSystem.h"
#include "cKT_TypeInfo.h"
#include "KT_Money_Steps.h"
#include "KT_Script_Functions.h"
#include "cLuaVM.h"
#include "cR2_Key.h"
#include "cR2_Section.h"
#include "cR2_System.h"
#include "cWB_Builder.h"
#include "cBPC_Paths.h"
#include "cWB_Population.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The world is built once for all tests of the suite; each test reads it back.
class SampleWorld : public world_test::DescribedWorld {
protected:
    // Runs main.lua in the VM the way the game does: from its data folder, the path tokens below it.
    static bool Run_Main_Script(cLuaVM& vm) {
        // The path file is opened by its bare name, so the process has to stand in the data folder
        // for that call. The old folder is put back before the result is looked at, so a failed
        // load does not leave later tests in another directory.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(built->Path("Data"));
        const int32_t paths = BPC_Paths().Initialise("paths.txt");
        std::filesystem::current_path(previous);
        // The && chain stops at the first failure, so the VM starts only once the path tokens are
        // known, and the script runs only in a started VM. Callers close the VM and clear the
        // paths themselves when they are done.
        return paths == BPC_ERR_OK && vm.Initialise() == BPC_ERR_OK &&
               vm.RunFile(File("lua/main.lua").c_str()) == BPC_ERR_OK;
    }
};

TEST_F(SampleWorld, CountriesAndCitiesReadBackAsDescribed) {
    cKT_Countries countries;
    cKT_Cities cities;
    ASSERT_EQ(countries.Load_File(File("assets/countries.bin").c_str()), BPC_ERR_OK);
    ASSERT_EQ(cities.Load_File(File("assets/cities.bin").c_str()), BPC_ERR_OK);
    ASSERT_EQ(BPC_MSA_Countries().Load(File("data/msa/countries.msa").c_str()), BPC_ERR_OK);
    ASSERT_EQ(BPC_MSA_Cities().Load(File("data/msa/cities.msa").c_str()), BPC_ERR_OK);

    // The six main countries and the others of the display priority lists.
    for (int32_t index : {29, 34, 36, 45, 76, 82, 94, 71, 64, 26, 83, 65, 61, 9, 69, 73}) {
        // Looks the country up in the description, not in the loaded file. Together with the
        // comparison further down, which finds every described country in the core, this proves
        // that the listed ones were built and loaded.
        bool described = false;
        for (const WB_Country& c : world.countries) described = described || c.index == static_cast<uint32_t>(index);
        EXPECT_TRUE(described) << index;
    }
    size_t city_count = 0;
    EXPECT_EQ(countries.GetCount(), static_cast<int32_t>(world.countries.size()));
    for (const WB_Country& c : world.countries) {
        const cKT_Country* country = countries.Get(static_cast<int32_t>(c.index));
        ASSERT_NE(country, nullptr) << c.index;
        EXPECT_EQ(country->first_attribute, c.first) << c.index;
        EXPECT_EQ(country->second_attribute, c.second) << c.index;
        EXPECT_EQ(country->third_attribute, c.third) << c.index;
        // Languages 1-5 read the default, French, German, Italian and Spanish columns.
        const int names[] = {WB_NAME_ENGLISH, WB_NAME_ENGLISH, WB_NAME_FRENCH, WB_NAME_GERMAN, WB_NAME_ITALIAN,
                             WB_NAME_SPANISH};
        // Entry 0 of `names` is padding, so that the language number can index the array directly:
        // language 2 picks the French column. The short name is read after the loop, with language
        // 5 still set, and is compared with one text for all languages.
        for (int32_t language = 1; language <= 5; ++language) {
            BPC_System().SetLanguage(language);
            EXPECT_STREQ(country->Get_Name(), c.names[names[language]].c_str()) << c.index << " " << language;
        }
        EXPECT_STREQ(country->Get_Short_Name(), c.names[WB_NAME_SHORT].c_str()) << c.index;
        // Every country has between 3 and 10 cities.
        EXPECT_GE(c.cities.size(), 3u);
        EXPECT_LE(c.cities.size(), 10u);
        for (const WB_City& described : c.cities) {
            const cKT_City* city = cities.Get(static_cast<int32_t>(described.index));
            ASSERT_NE(city, nullptr) << described.name;
            EXPECT_EQ(city->country, cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(c.index))) << described.name;
            EXPECT_EQ(city->value24, described.value24) << described.name;
            EXPECT_EQ(city->value16, described.value16) << described.name;
            EXPECT_STREQ(city->Get_Name(), described.name.c_str());
            ++city_count;
        }
    }
    // The total is counted while walking the countries, so a loaded city that no country describes
    // makes the counts differ.
    EXPECT_EQ(cities.GetCount(), static_cast<int32_t>(city_count));
}

// The 25 templates: each formation's slots as described, and its name in the tactics table.
TEST_F(SampleWorld, TacticsReadBackAsDescribed) {
    const std::string bytes = TestFolder::Read(File("assets/tactics.bin"));
    cKT_TacticSystem tactics;
    ASSERT_EQ(tactics.Load_Tactics(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "tactics.bin"),
              BPC_ERR_OK);
    ASSERT_EQ(BPC_MSA_Tactics().Load(File("data/msa/tactics.msa").c_str()), BPC_ERR_OK);
    ASSERT_EQ(world.tactics.size(), 25u);
    // The formations are looked up by number below, so the count is what excludes a 26th tactic.
    EXPECT_EQ(tactics.GetCount(), 25);
    for (const WB_Tactic& t : world.tactics) {
        const cKT_Tactic* tactic = tactics.Get_Tactic(static_cast<int32_t>(t.formation));
        ASSERT_NE(tactic, nullptr) << t.formation;
        EXPECT_EQ(tactic->defined, 1) << t.formation;
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(tactic->slots[k].position, t.positions[k]) << t.formation << " slot " << k;
            EXPECT_EQ(tactic->slots[k].setting_1, t.settings_1[k]) << t.formation << " slot " << k;
            EXPECT_EQ(tactic->slots[k].setting_2, t.settings_2[k]) << t.formation << " slot " << k;
        }
        // The name is not part of tactics.bin. It sits in the row of the tactics table with the
        // formation's number, where the word at offset 12 is a reference that the same table turns
        // into text.
        const auto* name = BPC_MSA_Tactics().GetRecord(static_cast<int32_t>(t.formation));
        ASSERT_NE(name, nullptr) << t.formation;
        EXPECT_STREQ(BPC_MSA_Tactics().GetString(name->U32At(12)), t.name.c_str());
    }
    // The table is global and would otherwise stay loaded for the tests that follow.
    BPC_MSA_Tactics().Clear();
}

// Characteristics with their blends and names, and the character-type rows, through the core's loaders.
TEST_F(SampleWorld, CharacteristicsReadBackAsDescribed) {
    cKT_Characteristics_System system;
    // Takes the loader as a pointer to a member function, so that one helper serves the three
    // files. The bytes are local to the helper and are gone once it returns.
    const auto load = [&](const std::string& file, auto step) {
        const std::string bytes = TestFolder::Read(File(file));
        return (system.*step)(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file.c_str());
    };
    ASSERT_EQ(load("assets/english/characteristics.bin", &cKT_Characteristics_System::Load_Characteristics),
              BPC_ERR_OK);
    ASSERT_EQ(load("assets/char_blenders.bin", &cKT_Characteristics_System::Load_Blenders), BPC_ERR_OK);
    ASSERT_EQ(load("assets/character_types.bin", &cKT_Characteristics_System::Load_Character_Types), BPC_ERR_OK);
    cBPC_StringTable names;
    ASSERT_EQ(names.Initialise(File("assets/english/characteristics.sin").c_str(), "characteristics", "sin", "sof"),
              BPC_ERR_OK);
    ASSERT_EQ(world.characteristics.size(), 13u);
    for (const WB_Characteristic& c : world.characteristics) {
        const cKT_Characteristic* item = system.Get_Characteristic(static_cast<int32_t>(c.index));
        ASSERT_NE(item, nullptr) << c.index;
        EXPECT_EQ(item->name, c.name) << c.index;
        // Characteristics 1 to 5 are the primary ones, and the other eight are not.
        EXPECT_EQ(item->primary, c.index <= 5 ? 1 : 0) << c.index;
        // "#" followed by the text's own number is a placeholder. Anything else shows that the
        // index points at a real text in the table.
        EXPECT_STRNE(names.GetString(item->name), ("#" + std::to_string(c.name)).c_str()) << c.index;
        for (int i = 0; i < 5; ++i) {
            // Weights are described as whole percentages and loaded as fractions, so 25 becomes
            // 0.25. The float comparison allows for rounding in the division.
            EXPECT_FLOAT_EQ(item->weights[i], static_cast<float>(c.weights[i]) / 100.0f) << c.index << " " << i;
            // The five inversions are packed into one mask, with bit i belonging to weight i.
            EXPECT_EQ((item->invert >> i) & 1, c.invert[i] ? 1 : 0) << c.index << " " << i;
        }
    }
    ASSERT_EQ(world.character_types.size(), 12u);
    for (const WB_CharacterType& t : world.character_types) {
        const KT_Character_Type_Row& row = system.Get_Row(static_cast<KT_Character_Type>(t.row));
        EXPECT_EQ(row.row, static_cast<int32_t>(t.row));
        for (int i = 0; i < 5; ++i) {
            // Scales are percentages and are divided by 100, while the minimums on the next line
            // are compared as plain numbers.
            EXPECT_FLOAT_EQ(row.scales[i], static_cast<float>(t.scales[i]) / 100.0f) << t.row << " " << i;
            EXPECT_FLOAT_EQ(row.minimums[i], static_cast<float>(t.minimums[i])) << t.row << " " << i;
        }
        for (int b = 0; b < 8; ++b) EXPECT_EQ(row.salaries[b], t.salaries[b]) << t.row << " band " << b;
    }
}

// Skills 1-62 through the core's loader: each kind of staff has one or more, the physios 34 and 46.
TEST_F(SampleWorld, SkillsReadBackAsDescribed) {
    cKT_Characteristics_System characteristics;  // the rows' kinds of person
    cKT_Skill_System skills;
    const std::string bytes = TestFolder::Read(File("assets/english/character_skills.bin"));
    ASSERT_EQ(skills.Load_Skills(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "character_skills"),
              BPC_ERR_OK);
    cBPC_StringTable names;
    ASSERT_EQ(names.Initialise(File("assets/english/character_skills.sin").c_str(), "skills", "sin", "sof"),
              BPC_ERR_OK);
    ASSERT_EQ(world.skills.size(), 62u);
    // Counts the skills loaded for each kind of staff. A kind without any reads as 0 from the map
    // and fails the check that follows the loop.
    std::map<uint16_t, int> per_type;
    for (const WB_Skill& s : world.skills) {
        const cKT_Skill* skill = skills.Get_Skill(static_cast<int32_t>(s.key));
        ASSERT_NE(skill, nullptr) << s.key;
        // The description gives a row of the character-type table, and the loaded skill holds the
        // kind of person which that row stands for, so the expected value goes through the same
        // mapping.
        EXPECT_EQ(skill->person_type, Get_Character_Type_Person_Type(static_cast<int32_t>(s.type))) << s.key;
        EXPECT_EQ(skill->characteristic_a, static_cast<int32_t>(s.characteristics[0])) << s.key;
        EXPECT_EQ(skill->characteristic_b, static_cast<int32_t>(s.characteristics[1])) << s.key;
        EXPECT_EQ(skill->name, s.name) << s.key;
        EXPECT_EQ(skill->description, s.description) << s.key;
        EXPECT_EQ(skill->flags, s.flags) << s.key;
        // Name and description are each compared with their own numbered placeholder, because an
        // index can be read back correctly and still have no text behind it.
        EXPECT_STRNE(names.GetString(skill->name), ("#" + std::to_string(s.name)).c_str()) << s.key;
        EXPECT_STRNE(names.GetString(skill->description), ("#" + std::to_string(s.description)).c_str()) << s.key;
        ++per_type[skill->person_type];
    }
    for (uint16_t type : {KTCORE_TYPEID_Manager, KTCORE_TYPEID_Coach, KTCORE_TYPEID_Scout, KTCORE_TYPEID_Physio,
                          KTCORE_TYPEID_ComManager, KTCORE_TYPEID_Chairman, KTCORE_TYPEID_Press})
        EXPECT_GE(per_type[type], 1) << type;
    EXPECT_EQ(skills.Get_Skill(34)->person_type, KTCORE_TYPEID_Physio);
    EXPECT_EQ(skills.Get_Skill(46)->person_type, KTCORE_TYPEID_Physio);

    // Who holds each skill in his career history: the skills the game's rules read by their keys.
    const uint16_t HOLDERS[] = {KTCORE_TYPEID_Player, KTCORE_TYPEID_Coach,   KTCORE_TYPEID_Physio,
                                KTCORE_TYPEID_Scout,  KTCORE_TYPEID_Manager, KTCORE_TYPEID_ComManager};
    // The runs cover keys 1 to 62 without a gap or an overlap, so each skill is checked once
    // against each kind of holder.
    const struct {
        int32_t first, last;
        std::set<uint16_t> holders;
    } runs[] = {
        {1, 17, {KTCORE_TYPEID_Player, KTCORE_TYPEID_Coach}},  // trained: each gives a player's field its bonus
        {18, 28, {KTCORE_TYPEID_Manager}},
        {29, 33, {KTCORE_TYPEID_ComManager}},
        {34, 42, {KTCORE_TYPEID_Physio}},  // the injuries' treatments
        {43, 43, {KTCORE_TYPEID_ComManager}},
        {44, 49, {KTCORE_TYPEID_Physio}},  // his routines
        {50, 60, {KTCORE_TYPEID_Scout}},
        {61, 62, {}},  // chairman and press officer: no career history
    };
    // count() on a set gives 0 or 1, the same values Applies_To_Type answers with. The kinds that
    // must not hold a skill are therefore checked too: key 29 has to answer 1 for the commercial
    // manager's type and 0 for the other five.
    for (const auto& run : runs)
        for (int32_t key = run.first; key <= run.last; ++key)
            for (uint16_t type : HOLDERS)
                EXPECT_EQ(skills.Get_Skill(key)->Applies_To_Type(type), static_cast<int32_t>(run.holders.count(type)))
                    << key << " " << type;
    // Every trained skill has a category on the coach's screen and a training group; every group has skills.
    constexpr uint32_t GROUPS[] = {0x8000u, 0x10000u, 0x20000u, 0x40000u};
    // One counter for each of the four training group bits. A skill that has several of the bits
    // is counted in each of those groups.
    int group_skills[4] = {};
    for (int32_t key = 1; key <= 17; ++key) {
        const uint32_t flags = skills.Get_Skill(key)->flags;
        // Mask 0x1F0 is bits 4 to 8, and at least one of them must be set. The group bits of the
        // next check are bits 15 to 18.
        EXPECT_NE(flags & 0x1F0u, 0u) << key;
        for (int g = 0; g < 4; ++g) group_skills[g] += (flags & GROUPS[g]) != 0 ? 1 : 0;
    }
    for (int g = 0; g < 4; ++g) EXPECT_GE(group_skills[g], 3) << "group " << g + 1;
}

// The facility catalogue: kinds 1-3 at levels 1-8 and the kind-4 items, through the core's loader.
TEST_F(SampleWorld, FacilitiesReadBackAsDescribed) {
    cKT_NG_Fac_Sys catalogue;
    const std::string bytes = TestFolder::Read(File("assets/english/ng_facilities.bin"));
    ASSERT_EQ(catalogue.Load_Catalogue(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "ng_facilities"),
              BPC_ERR_OK);
    cBPC_StringTable names;
    ASSERT_EQ(names.Initialise(File("assets/english/ng_facilities.sin").c_str(), "facilities", "sin", "sof"),
              BPC_ERR_OK);
    // Counts the entries for each pair of kind and level, so that a missing level shows as 0 and a
    // duplicate as 2.
    std::map<std::pair<uint32_t, uint32_t>, int> kind_levels;
    int items = 0;
    for (const WB_Facility& f : world.facilities) {
        const kt_clubs::FacilityDef& d = f.def;
        const cKT_NG_Cat_Facility* entry = catalogue.Get(static_cast<int32_t>(d.index));
        ASSERT_NE(entry, nullptr) << d.index;
        EXPECT_EQ(entry->kind, d.kind) << d.index;
        EXPECT_EQ(entry->level, d.level) << d.index;
        EXPECT_EQ(entry->cost, d.cost) << d.index;
        EXPECT_EQ(entry->capacity, d.capacity) << d.index;
        EXPECT_EQ(entry->raw_rate, d.raw_rate) << d.index;
        EXPECT_EQ(entry->name, d.name) << d.index;
        EXPECT_EQ(entry->description, d.description) << d.index;
        for (int c = 0; c < 5; ++c)
            EXPECT_FLOAT_EQ(entry->percentages[c], static_cast<float>(d.percentages[c]) / 100.0f) << d.index;
        EXPECT_STRNE(names.GetString(entry->name), ("#" + std::to_string(d.name)).c_str()) << d.index;
        // Kind 4 has no ladder of levels, so its entries are counted apart and must have a rate
        // above 0.
        if (d.kind == 4) {
            ++items;
            EXPECT_GT(entry->raw_rate, 0u) << d.index;
        } else {
            ++kind_levels[{d.kind, d.level}];
        }
    }
    // Three kinds at eight levels give 24 pairs, each with exactly one entry. The inner
    // parentheses are needed because the preprocessor would otherwise split the macro's argument
    // at the comma inside the braces.
    for (uint32_t kind = 1; kind <= 3; ++kind)
        for (uint32_t level = 1; level <= 8; ++level) EXPECT_EQ((kind_levels[{kind, level}]), 1) << kind << "/" << level;
    EXPECT_GE(items, 1);
}

TEST_F(SampleWorld, EveryLanguageHasTheInboxTemplateFiles) {
    ASSERT_FALSE(world.languages.empty());
    for (const WB_Language& language : world.languages) {
        // Every language gets a new system, so that templates loaded for one language cannot hide
        // a file that is absent from the next.
        cKT_InformerSystem informer;
        EXPECT_EQ(informer.Load_Templates_From(File("assets/" + language.folder).c_str()), BPC_ERR_OK)
            << language.folder;
    }
}

// In every language a job offer reaches a user without a club, in each of its wordings, and every wording of
// a type the user accepts or rejects carries the accept button.
TEST_F(SampleWorld, EveryLanguageOffersJobsToAUserWithoutAClub) {
    // Without this check an empty language list would let the test pass without looking at a
    // single template.
    ASSERT_FALSE(world.languages.empty());
    for (const WB_Language& language : world.languages) {
        // Adds the language's folder to each failure in the loop, as the messages below give just
        // the line number.
        SCOPED_TRACE(language.folder);
        cKT_InformerSystem informer;
        ASSERT_EQ(informer.Create(), BPC_ERR_OK);
        ASSERT_EQ(informer.Load_Templates_From(File("assets/" + language.folder).c_str()), BPC_ERR_OK);
        for (int32_t line : {25, 26, 27, 28, 29, 30, 248, 249, 250}) {
            const cKT_ISMessageTemplate* t = informer.Get_Template(line);
            ASSERT_NE(t, nullptr) << line;
            EXPECT_NE(t->Flags & KT_TEMPLATE_NO_USER_CLUB, 0u) << line;
            EXPECT_EQ(t->Get_Kind(), KT_MESSAGE_ACCEPT_REJECT) << line;
        }
        // For these lines just the kind matters, so their filters are left open.
        for (int32_t line : {19, 20, 21, 245, 246, 247, 266, 270, 402, 406, 1714, 1718, 3107, 3112, 3134, 3135}) {
            const cKT_ISMessageTemplate* t = informer.Get_Template(line);
            ASSERT_NE(t, nullptr) << line;
            EXPECT_EQ(t->Get_Kind(), KT_MESSAGE_ACCEPT_REJECT) << line;
        }
    }
}

// Every line 1-3294 holds a template: the described ones with their wording, kind, delay and filters, the
// others a placeholder wanted whenever the user has a club.
TEST_F(SampleWorld, InboxTemplatesCoverEveryLine) {
    cKT_InformerSystem informer;
    ASSERT_EQ(informer.Create(), BPC_ERR_OK);
    ASSERT_EQ(informer.Load_Templates_From(File("assets/english").c_str()), BPC_ERR_OK);
    int32_t count = 0;
    // Counts the lines that have a template. The expected number is written out rather than taken
    // from TYPE_COUNT, so a change of that constant is noticed as well.
    for (int32_t line = 1; line <= cKT_InformerSystem::TYPE_COUNT; ++line) count += informer.Get_Template(line) ? 1 : 0;
    EXPECT_EQ(count, 3294);
    constexpr uint32_t FILTERS = 0x1FFC0000u;  // flag bits 18-28
    struct Row {
        // One expected template. `filters` must equal all the filter bits together, so a filter
        // too many fails just like one that is missing.
        int32_t line, kind, delay;
        uint32_t filters;
        const char *text, *short_text;
    };
    const Row rows[] = {
        {34, KT_MESSAGE_TEXT, 1, KT_TEMPLATE_SAME_LEAGUE | KT_TEMPLATE_SHORTLIST,
         "%pf %ps picked up a knock against %c2 and will miss the next %b1 days.", "%pf %ps injured"},
        {25, KT_MESSAGE_ACCEPT_REJECT, 0, KT_TEMPLATE_NO_USER_CLUB | KT_TEMPLATE_ANY_USER_CLUB,
         "The board of %c1 would like you to take charge of the first team. Do you accept?", "Job offer from %c1"},
        {55, KT_MESSAGE_NEWS, 0, KT_TEMPLATE_SAME_LEAGUE | KT_TEMPLATE_SAME_COUNTRY,
         "%c1 lead %c2 by %b2 points with %b1 matches left: the %ln title is theirs.", "%c1 are champions"},
        {1670, KT_MESSAGE_ALERT, 2, KT_TEMPLATE_USER_CLUB,
         "Today we play %c1 at %s in the %ln. The team sheet is waiting for you.", "Match day: %c1"},
        {19, KT_MESSAGE_ACCEPT_REJECT, 0, KT_TEMPLATE_ANY_USER_CLUB, "#19", "#19"},
        {21, KT_MESSAGE_ACCEPT_REJECT, 0, KT_TEMPLATE_ANY_USER_CLUB, "#21", "#21"},  // a wording of type 19
        {250, KT_MESSAGE_ACCEPT_REJECT, 0, KT_TEMPLATE_NO_USER_CLUB,
         "%c1 need a manager at once and believe you are the right choice.", "%c1 need you"},
        {1, KT_MESSAGE_TEXT, 0, KT_TEMPLATE_ANY_USER_CLUB, "#1", "#1"},
        {3294, KT_MESSAGE_TEXT, 0, KT_TEMPLATE_ANY_USER_CLUB, "#3294", "#3294"},
    };
    // The rows mix lines with real wording and placeholder lines, whose text and short text are
    // both "#" and the line number.
    for (const Row& r : rows) {
        const cKT_ISMessageTemplate* t = informer.Get_Template(r.line);
        ASSERT_NE(t, nullptr) << r.line;
        EXPECT_EQ(t->Index, r.line);
        EXPECT_EQ(t->Get_Kind(), r.kind) << r.line;
        EXPECT_EQ(t->Delay_Days, r.delay) << r.line;
        // The mask leaves out the flag bits outside 18-28, which are not part of the filters and
        // would spoil an exact comparison.
        EXPECT_EQ(t->Flags & FILTERS, r.filters) << r.line;
        EXPECT_STREQ(t->Text, r.text);
        EXPECT_STREQ(t->Short_Text, r.short_text);
        EXPECT_EQ(t->Extra_Text, nullptr) << r.line;
    }
    // Whatever the handlers give an accept action is a message the user accepts or rejects.
    informer.Register_Message_Handlers();
    // Counted after the handlers are registered, since the loop looks for the accept actions they
    // attach to the templates.
    int32_t accepted = 0;
    for (int32_t line = 1; line <= cKT_InformerSystem::TYPE_COUNT; ++line) {
        const cKT_ISMessageTemplate* t = informer.Get_Template(line);
        if (t == nullptr || t->Accept_Action == nullptr) continue;
        ++accepted;
        EXPECT_EQ(t->Get_Kind(), KT_MESSAGE_ACCEPT_REJECT) << line;
    }
    // The loop skips templates without an accept action, so it would also pass if there were none
    // at all; this lower bound rules that out.
    EXPECT_GE(accepted, 20);
}

// The messages a new game posts as the user takes a club reach the inbox in words, in every wording a handler
// may draw, never as a placeholder.
TEST_F(SampleWorld, TheMessagesOfTheFirstDayAreWorded) {
    cKT_InformerSystem informer;
    ASSERT_EQ(informer.Create(), BPC_ERR_OK);
    ASSERT_EQ(informer.Load_Templates_From(File("assets/english").c_str()), BPC_ERR_OK);
    // All three wordings are checked, so the result does not depend on which one a handler draws.
    for (int32_t line : {1197, 1198, 1199}) {
        const cKT_ISMessageTemplate* t = informer.Get_Template(line);
        ASSERT_NE(t, nullptr) << line;
        // Both texts must exist before their first characters are read below, so these checks stop
        // the test instead of letting it go on to a null pointer.
        ASSERT_NE(t->Text, nullptr) << line;
        ASSERT_NE(t->Short_Text, nullptr) << line;
        EXPECT_NE(t->Text[0], '#') << line << ": " << t->Text;
        EXPECT_NE(t->Short_Text[0], '#') << line << ": " << t->Short_Text;
        // The message must be wanted for the user's own club, the filter that applies once he has
        // taken one.
        EXPECT_NE(t->Flags & KT_TEMPLATE_USER_CLUB, 0u) << line;
    }
}

TEST_F(SampleWorld, ScoutingFactsReadBackAsDescribed) {
    cKT_NG_Disclosers disclosers;
    ASSERT_EQ(disclosers.Initialise_From(File("assets/disclosers.bin").c_str()), BPC_ERR_OK);
    ASSERT_EQ(world.facts.size(), static_cast<size_t>(cKT_NG_Disclosers::FACT_COUNT));
    int active = 0;
    for (int32_t n = 1; n <= cKT_NG_Disclosers::FACT_COUNT; ++n) {
        // Facts count from 1 and the described ones from 0, so fact 1 is compared with entry 0.
        const kt_assets::DiscloserDef& d = world.facts[static_cast<size_t>(n - 1)];
        const cKT_NG_Disclosers::Fact* read = disclosers.Get_Fact(n);
        ASSERT_NE(read, nullptr) << n;
        EXPECT_EQ(read->maximum, d.maximum) << n;
        EXPECT_EQ(read->active, d.active) << n;
        // Kinds run from 1 to 3 and groups from 1 to 4. Entry 0 of these arrays stands for neither
        // and is not compared.
        for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(read->report_kind[kind], d.report_kind[kind]) << n;
        for (int group = 1; group <= 4; ++group) {
            EXPECT_EQ(read->needed[group], d.needed[group]) << n << " group " << group;
            EXPECT_EQ(read->relevant[group], d.relevant[group]) << n << " group " << group;
        }
        // Counted so that a set of facts which are all inactive fails, even if it matches the
        // description.
        active += read->active ? 1 : 0;
    }
    EXPECT_GT(active, 0);
}

// The world's people through the core's own loaders: stadiums, managers, then the clubs and players of the
// world's folder as a new game reads them, and the name generator over them.
class SampleWorldPeople : public SampleWorld {
protected:
    // Loads everything up to the clubs and leaves the players to the test that needs them. The
    // order follows a new game: resolvers, name tables, stadiums, managers, and then the clubs.
    void SetUp() override {
        SampleWorld::SetUp();
        // Players find their clubs through the type resolvers, as after start-up part 1.
        KT_TypeInfo();
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        ASSERT_EQ(BPC_MSA_Clubs().Load(File("data/msa/clubs.msa").c_str()), BPC_ERR_OK);
        ASSERT_EQ(BPC_MSA_Players().Load(File("data/msa/players.msa").c_str()), BPC_ERR_OK);
        ASSERT_EQ(BPC_MSA_Managers().Load(File("data/msa/managers.msa").c_str()), BPC_ERR_OK);
        ASSERT_EQ(BPC_MSA_Stadiums().Load(File("data/msa/stadiums.msa").c_str()), BPC_ERR_OK);
        ASSERT_EQ(core.stadiums.Load_File(File("assets/stadiums.bin").c_str()), BPC_ERR_OK);
        const std::string managers = TestFolder::Read(File("assets/managers.bin"));
        ASSERT_EQ(core.managers.Load_Managers(fixtures::Bytes(managers), managers.size(), "managers.bin"), BPC_ERR_OK);
        // The collection is created once, and each folder then adds its clubs to it. After the
        // last folder it should hold every club of the world.
        ASSERT_EQ(core.clubs.Create_Collection(), BPC_ERR_OK);
        for (const std::string& f : Folders()) ASSERT_EQ(core.clubs.PnP_Initialise(f.c_str()), BPC_ERR_OK) << f;
    }
    // Every competition's folder, then the world's own, as plugging in reads them.
    std::vector<std::string> Folders() const {
        // The cup's folder is included along with those of the leagues. The assets folder itself
        // comes last and brings the clubs and players that no played league holds.
        std::vector<std::string> out;
        for (const kt_comps::DefinitionNames& names : world.competitions.names) out.push_back(File("assets/" + names.folder));
        out.push_back(File("assets"));
        return out;
    }
    void TearDown() override {
        BPC_MSA_Clubs().Clear();
        BPC_MSA_Players().Clear();
        BPC_MSA_Managers().Clear();
        SampleWorld::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so the loaded people are not carried
    // over from one test to the next.
    cKT_Core core{core_test::Recording_Steps()};
};

TEST_F(SampleWorldPeople, ClubsStadiumsAndManagersReadBackAsDescribed) {
    ASSERT_GE(world.clubs.size(), 60u);
    EXPECT_EQ(core.clubs.GetCount(), static_cast<int32_t>(world.clubs.size()));
    EXPECT_EQ(core.stadiums.GetCount(), static_cast<int32_t>(world.stadiums.size()));
    // Each club has one manager and three more are without a club; these three are counted one by
    // one at the end of the test.
    EXPECT_EQ(core.managers.GetCount(), static_cast<int32_t>(world.clubs.size()) + 3);
    std::set<std::string> club_names;
    for (const WB_Club& c : world.clubs) {
        const uint16_t index = static_cast<uint16_t>(c.index);
        const cKT_Club* club = core.clubs.Get(index);
        ASSERT_NE(club, nullptr) << c.name;
        EXPECT_EQ(club->competition, cID(KTCORE_TYPEID_League, static_cast<uint16_t>(c.league))) << c.name;
        EXPECT_EQ(club->support, c.support) << c.name;
        // The loader lifts low balances to 250000. A described 100000 is read back as 250000,
        // while 400000 stays as it is.
        EXPECT_EQ(club->opening_balance, std::max<int32_t>(static_cast<int32_t>(c.balance), 250000)) << c.name;
        EXPECT_EQ(club->Get_Country_ID(), cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(c.country))) << c.name;
        EXPECT_EQ(club->Get_City_ID(), cID(KTCORE_TYPEID_City, static_cast<uint16_t>(c.city))) << c.name;
        EXPECT_STREQ(BPC_MSA_Clubs().GetString(club->name_ref), c.name.c_str());
        // insert reports false for a name already in the set, so two clubs with the same name fail
        // here.
        EXPECT_TRUE(club_names.insert(c.name).second) << c.name;
        // Kit colours: home shirt bits 0-5, home shorts 6-11, away shirt 15-20, away shorts 23-28.
        const int bits[4] = {0, 6, 15, 23};
        // Each colour has six bits at its own start: the away shirt, for example, is (flags >> 15)
        // & 63. Six bits could hold up to 63, but the colours used end at 28.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(BPC_Bits(club->flags, bits[k], 6), c.colours[k]) << c.name << " colour " << k;
            EXPECT_LE(c.colours[k], 28u) << c.name;
        }
        // The home and away shirts must differ in colour.
        EXPECT_NE(c.colours[0], c.colours[2]) << c.name;
        const auto* row = BPC_MSA_Clubs().GetRecord(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->U32At(44), c.index) << c.name;  // badge cell
        EXPECT_NE(row->U16At(48), 0) << c.name;       // a rival at least
        // Up to three rivals lie as 16-bit indices at offsets 48, 52 and 56 of the row, with 0 for
        // an empty place. The first has to be filled. A rival must be another loaded club of the
        // same country.
        for (int r = 0; r < 3; ++r) {
            const uint16_t rival = row->U16At(48 + 4 * r);
            if (rival == 0) continue;
            EXPECT_NE(rival, index) << c.name;
            ASSERT_NE(core.clubs.Get(rival), nullptr) << c.name;
            EXPECT_EQ(core.clubs.Get(rival)->Get_Country_ID(), club->Get_Country_ID()) << c.name;
        }
        // The stadium, owned by its club.
        const cKT_Stadium* stadium = core.stadiums.Get(static_cast<int32_t>(c.stadium));
        ASSERT_NE(stadium, nullptr) << c.name;
        EXPECT_EQ(club->stadium, cID(KTCORE_TYPEID_Stadium, static_cast<uint16_t>(c.stadium))) << c.name;
        EXPECT_EQ(stadium->Get_Club_ID(), club->id) << c.name;
        // Stadium indices count from 1 and the described stadiums from 0, hence the `- 1`.
        EXPECT_EQ(stadium->capacity, world.stadiums[c.stadium - 1].capacity) << c.name;
        EXPECT_STREQ(stadium->Get_Name(), world.stadiums[c.stadium - 1].name.c_str());
        // The manager, linked both ways, his tactic the club's.
        EXPECT_EQ(club->staff.manager, cID(KTCORE_TYPEID_Manager, static_cast<uint16_t>(c.manager))) << c.name;
        const cKT_NG_Manager* manager = core.managers.Item_At(static_cast<int32_t>(c.manager));
        ASSERT_NE(manager, nullptr) << c.name;
        // The link is checked from both ends: the club names its manager above, and here that
        // manager names the club.
        EXPECT_EQ(manager->Get_Club_ID(nullptr), club->id) << c.name;
        EXPECT_EQ(club->tactic, manager->Get_Tactic_ID()) << c.name;
    }
    int free_managers = 0;
    // Goes over the managers themselves, because the loop over the clubs does not reach those
    // without one.
    for (const WB_Manager& m : world.managers) {
        const cKT_NG_Manager* manager = core.managers.Item_At(static_cast<int32_t>(m.index));
        ASSERT_NE(manager, nullptr) << m.index;
        EXPECT_EQ(manager->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, static_cast<uint16_t>(m.tactic))) << m.index;
        // The range matches the 25 formations of the tactics file, so every manager's tactic
        // exists.
        EXPECT_GE(m.tactic, 1u);
        EXPECT_LE(m.tactic, 25u);
        EXPECT_EQ(manager->Get_DOB(), m.dob) << m.index;
        EXPECT_EQ(manager->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(m.country)));
        EXPECT_EQ(manager->Get_Reputation_At_Check(), static_cast<int32_t>(m.reputation)) << m.index;
        EXPECT_STREQ(manager->Get_Stored_Lastname_Text(), m.last.c_str()) << m.index;
        // Club 0 in the description means that he has none, and the core must then answer with
        // item index 0.
        if (m.club == 0) {
            ++free_managers;
            EXPECT_EQ(manager->Get_Club_ID(nullptr).GetItemIndex(), 0) << m.index;
        }
    }
    EXPECT_EQ(free_managers, 3);
}

TEST_F(SampleWorldPeople, PlayersReadBackAsDescribed) {
    // The clubs are already in place from SetUp, so the players are read in after them, folder by
    // folder in the same order.
    ASSERT_EQ(core.players.Create(), BPC_ERR_OK);
    for (const std::string& f : Folders()) ASSERT_EQ(core.players.PnP_Initialise(f.c_str()), BPC_ERR_OK) << f;
    EXPECT_EQ(core.players.GetCount(), static_cast<int32_t>(world.players.size()));
    // The earliest and latest dates of birth allowed, both included.
    const KT_GameTime oldest = cWB_Population::Game_Minutes(1975, 6, 21);
    const KT_GameTime youngest = cWB_Population::Game_Minutes(1994, 6, 20);
    std::map<uint32_t, std::map<int, int>> groups;  // club -> position group -> players
    int free_agents = 0;
    for (const WB_Player& p : world.players) {
        const cKT_Player* player = core.players.Item_At(static_cast<int32_t>(p.index));
        ASSERT_NE(player, nullptr) << p.index;
        EXPECT_EQ(player->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(p.country)));
        EXPECT_EQ(player->Get_DOB(), p.dob) << p.index;
        EXPECT_GE(p.dob, oldest) << p.index;
        EXPECT_LE(p.dob, youngest) << p.index;
        EXPECT_EQ(player->Get_Position(), p.position) << p.index;  // codes the loader keeps
        // The loader raises a base ability under 30, so a described 22 is expected to be read back
        // as 30.
        EXPECT_EQ(player->Get_Base_Ability(), static_cast<int32_t>(std::max(p.base_ability, 30u))) << p.index;
        EXPECT_STREQ(player->Get_Firstname_Text(), p.first.c_str()) << p.index;
        EXPECT_STREQ(player->Get_Stored_Lastname_Text(), p.last.c_str()) << p.index;
        // Fields 3 to 21 are the skills, with the same numbers in the description and in the core.
        // The effective value may differ by 1 either way: a described 5 is raised to 10 and may be
        // read as 9, 10 or 11.
        for (int32_t f = 3; f <= 21; ++f) {
            EXPECT_GE(p.skills[f], 1u);
            EXPECT_LE(p.skills[f], 99u);
            // The loader raises skills under 10; read through the player's age.
            EXPECT_NEAR(player->Get_Effective_Skill(f), std::max<int32_t>(static_cast<int32_t>(p.skills[f]), 10), 1)
                << p.index << " field " << f;
        }
        // Players without a club have transfer status 8. The `continue` keeps them out of the club
        // checks and out of `groups`, which would otherwise have an entry for club 0.
        if (p.club == 0) {
            ++free_agents;
            EXPECT_TRUE(p.free_agent);
            EXPECT_EQ(player->Get_Transfer_Status(), 8) << p.index;
            continue;
        }
        EXPECT_EQ(player->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(p.club))) << p.index;
        EXPECT_EQ(player->Get_Contract_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(p.club)));
        EXPECT_EQ(player->Get_Attributes().shirt, p.shirt) << p.index;
        // Sorts the players of each club into the groups that the core derives from a position
        // code, for the squad checks after the loop.
        ++groups[p.club][Get_Position_Group(static_cast<uint8_t>(p.position))];
    }
    EXPECT_GE(free_agents, 50);
    // As many squads as clubs means that no club is without players.
    EXPECT_EQ(groups.size(), world.clubs.size());
    for (const auto& [club, counts] : groups) {
        // Group 4 is the goalkeepers. at() throws when a club has none, and that fails the test as
        // well.
        EXPECT_GE(counts.at(4), 2) << club;  // goalkeepers
        for (int group = 1; group <= 3; ++group) EXPECT_GE(counts.count(group) ? counts.at(group) : 0, 1) << club;
        int squad = 0;
        for (const auto& [group, n] : counts) squad += n;
        // Every squad has exactly 20 players, whatever its spread over the groups.
        EXPECT_EQ(squad, 20) << club;
    }

    // Each main country's players carry 60 or more distinct names of 1-10 characters, in unmarked rows, and the
    // name generator pools them.
    ASSERT_EQ(core.countries.Load_File(File("assets/countries.bin").c_str()), BPC_ERR_OK);
    // The generator is started after the countries and players are loaded, since its pools are
    // made from them.
    core.name_generator.Initialise();
    for (uint16_t country : {29, 34, 36, 45, 76, 82}) {
        std::set<std::string> first, last;
        for (const WB_Player& p : world.players) {
            if (p.country != country) continue;
            // Reads the raw row of the table: the first name's reference at offset 12, the last
            // name's at 16, and at 20 the mark that must be 0.
            const auto* row = BPC_MSA_Players().GetRecord(static_cast<int32_t>(p.index));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->U32At(20), 0u) << p.index;
            const std::string f = BPC_MSA_Players().GetString(row->U32At(12));
            const std::string l = BPC_MSA_Players().GetString(row->U32At(16));
            // size() counts bytes, so a letter that takes two bytes in the table's encoding counts
            // twice towards the limit of 10.
            EXPECT_TRUE(f.size() >= 1 && f.size() <= 10) << f;
            EXPECT_TRUE(l.size() >= 1 && l.size() <= 10) << l;
            first.insert(f);
            last.insert(l);
        }
        // The sets drop repeated names, so these are numbers of different names and not of
        // players.
        EXPECT_GE(first.size(), 60u) << country;
        EXPECT_GE(last.size(), 60u) << country;
        EXPECT_TRUE(core.name_generator.Country_Has_Pools(cID(KTCORE_TYPEID_Country, country))) << country;
    }
}

// main.lua runs in the game's Lua VM and defines every name the core reads or calls.
TEST_F(SampleWorld, MainScriptDefinesTheNamesTheCoreReads) {
    cLuaVM vm;
    ASSERT_TRUE(Run_Main_Script(vm));
    // Found without the VM's "Misspelled or did you forget scope?" warning; kinds are 0 until registered.
    for (const char* name :
         {"gMemoryTable.person.OP_Contract_Salary", "gMemoryTable.person.OP_BiggerClub",
          "gMemoryTable.player.OP_BiggerClub", "gMemoryTable.player.OP_MatchInv",
          "gMemoryTable.coach.OP_unity_positional", "gScoreTable.match.win", "gScoreTable.match.draw",
          "gScoreTable.match.win_league", "gScoreTable.match.win_promotion", "gScoreTable.match.win_eurocup1",
          "gScoreTable.match.win_eurocup2", "gScoreTable.match.win_domcup1", "gScoreTable.staff.levelup",
          "gScoreTable.staff.mom", "gScoreTable.staff.moy", "gScoreTable.facility.buildcomp"}) {
        // Starts at 1 so that a call which succeeds without writing its result is noticed, as the
        // expected value is 0.
        uint32_t kind = 1;
        EXPECT_EQ(vm.GetData_Zu32(name, kind), 1) << name;
        EXPECT_EQ(kind, 0u) << name;
    }
    for (const char* name :
         {"gAdjusters.morale.player.BiggerClub", "gAdjusters.morale.player.Contract_Salary",
          "gAdjusters.morale.player.MatchInv", "gAdjusters.morale.coach.unity_positional",
          "gAdjusters.tolerance.player.BiggerClub", "gAdjusters.tolerance.player.Contract_Salary",
          "gAdjusters.tolerance.coach.unity_positional"}) {
        // Here the start value is 0 and the expected value is anything else, so an output that was
        // not written fails as well.
        float value = 0.0f;
        EXPECT_EQ(vm.GetData_Float(name, value), 1) << name;
        EXPECT_NE(value, 0.0f) << name;
    }
    // Starts outside the accepted range of 0 to 1, so it passes only if the script's value was
    // written.
    float adjuster = -1.0f;
    EXPECT_EQ(vm.GetData_Float("core.unity.gUnityPlayerOverallAdjuster", adjuster), 1);
    EXPECT_GE(adjuster, 0.0f);
    EXPECT_LE(adjuster, 1.0f);
    // Without the game's person functions the description is empty, and the call succeeds.
    char text[64] = "unset";
    // In the signature "i>s" the arguments stand before the ">" and the results after it: one
    // integer goes in and one string comes out, into a buffer passed along with its size. The
    // buffer starts as "unset", so an empty text proves that it was written.
    EXPECT_EQ(cLuaVM::Call(&vm, "core.person.cKT_Person_AgeDescription", "i>s", 5, text,
                           static_cast<int32_t>(sizeof text)),
              1);
    EXPECT_STREQ(text, "");
    // Undoes what Run_Main_Script set up. The path tokens are global and would otherwise reach the
    // next test.
    vm.Close();
    BPC_Paths().Clear();
}

// Every memory kind and adjuster the core reads by name is there; the salary demands the staff's contracts ask
// for are on the money steps, fixed for a person, and higher for a coach than for a scout.
TEST_F(SampleWorld, MainScriptAnswersTheCoresCalls) {
    cLuaVM vm;
    ASSERT_TRUE(Run_Main_Script(vm));
    // The table of functions ends with an entry whose name is null. Registering them after
    // main.lua has run is in time for the calls below, because Lua looks up a global when the code
    // that uses it executes.
    for (const luaL_Reg* f = KT_Money_Step_Script_Functions(); f->name != nullptr; ++f)
        lua_register(vm.GetState(), f->name, f->func);
    for (const char* deal : {"Contract_Apps", "Contract_BiggerClub", "Contract_Free", "Contract_Listed",
                             "Contract_Normal", "Contract_Renew", "Club_Buy_Apps", "Club_Buy_BiggerClub",
                             "Club_Buy_Listed", "Club_Buy_Normal", "Club_LoanIn_Listed", "Club_LoanIn_Normal"})
        for (const char* outcome : {"_Rej_Cancelled", "_Rej_Insulting_Offer"}) {
            // Twelve deals with two outcomes each give 24 names, such as
            // gMemoryTable.player.Contract_Apps_Rej_Cancelled. Here the name just has to exist;
            // its value is not compared.
            const std::string name = std::string("gMemoryTable.player.") + deal + outcome;
            uint32_t kind = 1;
            EXPECT_EQ(vm.GetData_Zu32(name.c_str(), kind), 1) << name;
        }
    // Memory kinds are 0 until the game registers them; adjusters are weights, never 0.
    for (const char* name :
         {"gMemoryTable.player.Contract_Renew_Rej_Just_Signed", "gMemoryTable.player.Contract_Renew_Rej_Leave_At_End",
          "gMemoryTable.person.OP_Usage", "gMemoryTable.person.OP_Facility_Repair",
          "gMemoryTable.coach.OP_unity_styleofplay", "gMemoryTable.coach.OP_unity_tactic",
          "gMemoryTable.coach.OP_unity_timeatclub", "gMemoryTable.chairman.OP_MatchPerf_League",
          "gMemoryTable.chairman.OP_MatchPerf_Cup", "gMemoryTable.chairman.OP_MatchPerf_Europe",
          "gMemoryTable.chairman.OP_Finance", "gMemoryTable.chairman.OP_PlayerQuality",
          "gAdjusters.morale.player.Contract_Renew_Rej_Just_Signed", "gAdjusters.morale.person.Usage",
          "gAdjusters.morale.person.Facility_Repair", "gAdjusters.tolerance.person.Facility_Repair",
          "gAdjusters.morale.coach.unity_styleofplay", "gAdjusters.morale.coach.unity_tactic",
          "gAdjusters.morale.coach.unity_timeatclub", "gAdjusters.tolerance.coach.unity_styleofplay",
          "gAdjusters.tolerance.coach.unity_tactic", "gAdjusters.tolerance.coach.unity_timeatclub",
          "gAdjusters.morale.chairman.matchperf_league", "gAdjusters.morale.chairman.matchperf_cup",
          "gAdjusters.morale.chairman.matchperf_europe", "gAdjusters.morale.chairman.matchperf_ha_scaler",
          "gAdjusters.morale.chairman.finance", "gAdjusters.morale.chairman.player_quality"}) {
        float value = 0.0f;
        EXPECT_EQ(vm.GetData_Float(name, value), 1) << name;
        // One comparison covers both kinds of name: those starting with "gAdjusters." must not be
        // 0, and the memory kinds must be exactly 0.
        EXPECT_EQ(value != 0.0f, std::string(name).starts_with("gAdjusters.")) << name;
    }
    // An empty signature passes no arguments and expects no results, so the return value is all
    // there is to check.
    EXPECT_EQ(cLuaVM::Call(&vm, "core.user.Initialise", ""), 1);

    struct Row {
        const char* function;
        int32_t lowest, highest;  // the role's base and half again
    };
    // The highest demand is one and a half times the base, so 1500 gives 2250. The scout's range
    // ends below the coach's lowest 3000, which makes every coach dearer than every scout.
    const Row rows[] = {{"core.scout.cKT_Scout_GetSalaryDemand", 1500, 2250},
                        {"core.physio.cKT_Physio_GetSalaryDemand", 2000, 3000},
                        {"core.coach.cKT_Coach_GetSalaryDemand", 3000, 4500}};
    for (const Row& r : rows) {
        std::set<int32_t> seen;
        // The IDs share their upper half and differ in the lower one, from 1 up to the largest
        // 16-bit number.
        for (const int32_t id : {0x00100001, 0x00100030, 0x00100060, 0x0010FFFF}) {
            // The two start values differ, so a pair of calls that write nothing cannot pass as
            // equal.
            int32_t demand = -1, again = -2;
            ASSERT_EQ(cLuaVM::Call(&vm, r.function, "ii>i", id, 0x00050003, &demand), 1) << r.function;
            // Repeats the call with another second argument. The demand must stay the same, as it
            // depends on the person alone.
            ASSERT_EQ(cLuaVM::Call(&vm, r.function, "ii>i", id, 0, &again), 1) << r.function;
            EXPECT_EQ(demand, again) << r.function << " " << id;
            EXPECT_GE(demand, r.lowest) << r.function << " " << id;
            EXPECT_LE(demand, r.highest) << r.function << " " << id;
            // Rounding an amount that is already on a money step leaves it unchanged, so equality
            // proves that the demand is on one.
            EXPECT_EQ(demand, static_cast<int32_t>(Round_To_Step(0, static_cast<uint32_t>(demand))))
                << r.function << " " << id;
            seen.insert(demand);
        }
        // At least two of the four people must ask for different amounts, which a script that
        // returns the same sum for everybody would fail.
        EXPECT_GE(seen.size(), 2u) << r.function;
    }
    vm.Close();
    BPC_Paths().Clear();
}

// The front end's questions: "info" counts them, each has its results.
TEST_F(SampleWorld, QuestionsFileReadsBack) {
    const std::string bytes = TestFolder::Read(File("ui/quest.r2"));
    cR2_System r2;
    r2.Create(349525);
    ASSERT_TRUE(r2.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), "quest.r2"));
    cR2_Section root(&r2), info(&r2);
    // Both sections belong to the same system. The root is set first, and the named sections are
    // then searched for below it.
    root.SetToRoot();
    root.FindSection(info, "info");
    ASSERT_FALSE(info.IsNotFound());
    cR2_Key key(&r2);
    ASSERT_TRUE(info.FindKey("amount", key));
    const int32_t amount = key.GetInt(0, nullptr);
    EXPECT_GE(amount, 1);
    for (int32_t q = 1; q <= amount; ++q) {
        cR2_Section question(&r2), results(&r2);
        // Question sections are numbered from 1 without gaps: q_1, q_2 and so on up to the amount.
        // The "id" inside must repeat the number in the section's name.
        root.FindSection(question, ("q_" + std::to_string(q)).c_str());
        ASSERT_FALSE(question.IsNotFound()) << q;
        ASSERT_TRUE(question.FindKey("id", key));
        EXPECT_EQ(key.GetInt(0, nullptr), q);
        ASSERT_TRUE(question.FindKey("r_amount", key));
        // Kept in a variable because `key` is used again for the result names below, which
        // replaces what it points at.
        const int32_t count = key.GetInt(0, nullptr);
        question.FindSection(results, "results");
        ASSERT_FALSE(results.IsNotFound()) << q;
        // Each result has its text under r1_name, r2_name and so on, in the "results" section
        // nested inside the question.
        for (int32_t r = 1; r <= count; ++r) {
            cBPC_String name;
            ASSERT_TRUE(results.FindKey(("r" + std::to_string(r) + "_name").c_str(), key)) << q << " " << r;
            EXPECT_STRNE(key.GetString(name), "") << q << " " << r;
        }
    }
}

// The English core texts the core's own tables point at: weekdays, months, suffixes, positions, injuries,
// experience, units, type names and transfer states.
TEST_F(SampleWorld, CoreTextsNameWhatTheCorePointsAt) {
    cBPC_StringTable texts;
    ASSERT_EQ(texts.Initialise(File("assets/english/p_string.sin").c_str(), "p_string", "sin", "sof"), BPC_ERR_OK);
    // The number of texts is fixed, as the core refers to them by their index.
    ASSERT_EQ(texts.GetCount(), 560);
    // Fixed points that would expose a shifted table. With seven weekdays from index 1 and the
    // months after them, June as the sixth month is at 7 + 6 = 13.
    EXPECT_STREQ(texts.GetString(1), "Monday");
    EXPECT_STREQ(texts.GetString(13), "June");
    EXPECT_STREQ(texts.GetString(39), "th");
    EXPECT_STREQ(texts.GetString(143), "Goalkeeper");
    // Collects every index to be checked. An index may be listed twice, as 196 is here and in a
    // later range; it is then just checked twice.
    std::vector<uint32_t> used = {0, 38, 39, 40, 76, 77, 136, 137, 138, 140, 141, 414, 159, 196, 299, 300};
    for (uint32_t i = 1; i <= 37; ++i) used.push_back(i);
    used.push_back(344);
    for (uint32_t i = 143; i <= 146; ++i) used.push_back(i);
    for (uint32_t i = 151; i <= 154; ++i) used.push_back(i);
    for (uint32_t i = 160; i <= 174; ++i) used.push_back(i);
    for (uint32_t i = 180; i <= 196; ++i) used.push_back(i);
    for (uint32_t i = 257; i <= 262; ++i) used.push_back(i);
    for (uint32_t i = 346; i <= 357; ++i) used.push_back(i);
    for (uint32_t i = 387; i <= 400; ++i) used.push_back(i);
    for (uint32_t i : {41, 42, 43, 47, 48, 50, 53, 54, 55, 57, 63, 68, 71, 72, 75}) used.push_back(i);
    for (uint32_t i : {176, 288, 316, 417, 422, 423, 425, 428, 458, 459, 460, 461, 462, 463, 464, 509, 510})
        used.push_back(i);
    // Injury names of kinds 0-37.
    for (uint32_t i = 77; i <= 119; ++i)
        if (i != 84 && i != 86 && i != 97 && i != 101 && i != 113) used.push_back(i);
    // A text starting with "#" is a placeholder. For the injuries, 77 to 119 gives 43 indices, and
    // leaving out five makes 38, one for each kind from 0 to 37.
    for (uint32_t i : used) EXPECT_NE(texts.GetString(i)[0], '#') << i;
}

// Each stage format is named by its own English text, not by a screen's title that shares its number.
TEST_F(SampleWorld, StageFormatsAreNamedByTheirEnglishTexts) {
    cBPC_StringTable texts;
    ASSERT_EQ(texts.Initialise(File("assets/english/p_string.sin").c_str(), "p_string", "sin", "sof"), BPC_ERR_OK);
    // Static, because the observer is a lambda without captures and can reach a variable of this
    // function only if it has static storage.
    static int32_t asked = -1;
    KT_Set_Core_String_Observer([](int32_t index) { asked = index; });
    const std::pair<uint32_t, const char*> names[] = {
        {1, "League"},        {2, "Play-offs"},      {4, "Play-offs"},     {5, "First round"},
        {6, "Second round"},  {7, "Third round"},    {8, "Fourth round"},  {9, "Fifth round"},
        {10, "Sixth round"},  {11, "Seventh round"}, {12, "Eighth round"}, {13, "Last sixteen"},
        {14, "Quarter-final"}, {15, "Semi-final"},   {16, "Final"},        {17, "Group stage"},
        {0, "Unknown"},
    };
    for (const auto& [format, name] : names) {
        // Reset for every format, so that one which asks for no text fails the check below instead
        // of passing with the previous index.
        asked = -1;
        // The returned name is ignored. What counts is the index that the observer noted, which is
        // then looked up in the English table of the built world.
        cKT_Competition::Get_Format_Name(format);
        ASSERT_GE(asked, 0) << format;
        EXPECT_STREQ(texts.GetString(static_cast<uint32_t>(asked)), name) << "format " << format;
    }
    // The observer is set for the whole process, so it is taken off again before other tests ask
    // for core strings.
    KT_Set_Core_String_Observer(nullptr);
}

// A build takes as long as the rest of the read-back: a suite of its own.
class SampleWorldBuilds : public SampleWorld {};

// The world's description gives the same bytes every time: a build here is the build's own (ktworld, another
// process) file for file; and no file names a folder of this machine.
TEST_F(SampleWorldBuilds, BuildsAreByteIdenticalAndHoldNoAbsolutePath) {
    // Builds the world a second time, in memory, as a map from the path below the data folder to
    // the file's bytes.
    const cWB_Builder::Files files = cWB_Builder::Make(world);
    // Climbs from the world file to the folder above the one that holds it, to get an absolute
    // path of the source tree to search for.
    const std::string source = std::filesystem::path(KT_WORLD_FILE).parent_path().parent_path().string();
    for (const auto& [path, bytes] : files) {
        EXPECT_EQ(bytes, TestFolder::Read(File(path))) << path;
        // Searches the raw bytes, so a path is found in binary files as well as in text. The next
        // check does the same for the folder the world was built into.
        EXPECT_EQ(bytes.find(source), std::string::npos) << path;
        EXPECT_EQ(bytes.find(built->Path()), std::string::npos) << path;
    }
    // Nor does the build's folder hold a file this build left out.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built->Path("Data"))) {
        // The recursive walk also returns directories, which have no entry in the map.
        if (!entry.is_regular_file()) continue;
        // generic_string() writes the relative path with forward slashes on every platform, as the
        // keys of the map have them.
        EXPECT_TRUE(files.contains(std::filesystem::relative(entry.path(), built->Path("Data")).generic_string()))
            << entry.path();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
