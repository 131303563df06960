/** @file KT_SampleWorld_test.cpp The sample world in World/, built by the world builder and read back by the core. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "BPC_TypeIDs.h"
#include "KT_WorldTest.h"
#include "cBPC_MSA.h"
#include "cBPC_StringTable.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Cities.h"
#include "cKT_Countries.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_Skill_System.h"
#include "cKT_TacticSystem.h"
#include "cWB_Builder.h"

namespace {

class SampleWorld : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world = cWB_Description::Load(KT_WORLD_FILE);
        cWB_Builder::Build(KT_WORLD_FILE, folder.Path("Data"));
    }
    std::string File(const std::string& name) const { return folder.Path("Data/" + name); }

    WB_World world;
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
        for (int32_t language = 1; language <= 5; ++language) {
            BPC_System().SetLanguage(language);
            EXPECT_STREQ(country->Get_Name(), c.names[names[language]].c_str()) << c.index << " " << language;
        }
        EXPECT_STREQ(country->Get_Short_Name(), c.names[WB_NAME_SHORT].c_str()) << c.index;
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
        const auto* name = BPC_MSA_Tactics().GetRecord(static_cast<int32_t>(t.formation));
        ASSERT_NE(name, nullptr) << t.formation;
        EXPECT_STREQ(BPC_MSA_Tactics().GetString(name->U32At(12)), t.name.c_str());
    }
    BPC_MSA_Tactics().Clear();
}

// Characteristics with their blends and names, and the character-type rows, through the core's loaders.
TEST_F(SampleWorld, CharacteristicsReadBackAsDescribed) {
    cKT_Characteristics_System system;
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
        EXPECT_EQ(item->primary, c.index <= 5 ? 1 : 0) << c.index;
        EXPECT_STRNE(names.GetString(item->name), ("#" + std::to_string(c.name)).c_str()) << c.index;
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(item->weights[i], static_cast<float>(c.weights[i]) / 100.0f) << c.index << " " << i;
            EXPECT_EQ((item->invert >> i) & 1, c.invert[i] ? 1 : 0) << c.index << " " << i;
        }
    }
    ASSERT_EQ(world.character_types.size(), 12u);
    for (const WB_CharacterType& t : world.character_types) {
        const KT_Character_Type_Row& row = system.Get_Row(static_cast<KT_Character_Type>(t.row));
        EXPECT_EQ(row.row, static_cast<int32_t>(t.row));
        for (int i = 0; i < 5; ++i) {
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
    std::map<uint16_t, int> per_type;
    for (const WB_Skill& s : world.skills) {
        const cKT_Skill* skill = skills.Get_Skill(static_cast<int32_t>(s.key));
        ASSERT_NE(skill, nullptr) << s.key;
        EXPECT_EQ(skill->person_type, Get_Character_Type_Person_Type(static_cast<int32_t>(s.type))) << s.key;
        EXPECT_EQ(skill->characteristic_a, static_cast<int32_t>(s.characteristics[0])) << s.key;
        EXPECT_EQ(skill->characteristic_b, static_cast<int32_t>(s.characteristics[1])) << s.key;
        EXPECT_EQ(skill->name, s.name) << s.key;
        EXPECT_EQ(skill->description, s.description) << s.key;
        EXPECT_EQ(skill->flags, s.flags) << s.key;
        EXPECT_STRNE(names.GetString(skill->name), ("#" + std::to_string(s.name)).c_str()) << s.key;
        EXPECT_STRNE(names.GetString(skill->description), ("#" + std::to_string(s.description)).c_str()) << s.key;
        ++per_type[skill->person_type];
    }
    for (uint16_t type : {KTCORE_TYPEID_Manager, KTCORE_TYPEID_Coach, KTCORE_TYPEID_Scout, KTCORE_TYPEID_Physio,
                          KTCORE_TYPEID_ComManager, KTCORE_TYPEID_Chairman, KTCORE_TYPEID_Press})
        EXPECT_GE(per_type[type], 1) << type;
    EXPECT_EQ(skills.Get_Skill(34)->person_type, KTCORE_TYPEID_Physio);
    EXPECT_EQ(skills.Get_Skill(46)->person_type, KTCORE_TYPEID_Physio);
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
        if (d.kind == 4) {
            ++items;
            EXPECT_GT(entry->raw_rate, 0u) << d.index;
        } else {
            ++kind_levels[{d.kind, d.level}];
        }
    }
    for (uint32_t kind = 1; kind <= 3; ++kind)
        for (uint32_t level = 1; level <= 8; ++level) EXPECT_EQ((kind_levels[{kind, level}]), 1) << kind << "/" << level;
    EXPECT_GE(items, 1);
}

}  // namespace
