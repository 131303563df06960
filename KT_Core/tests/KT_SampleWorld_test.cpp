/** @file KT_SampleWorld_test.cpp The sample world in World/, built by the world builder and read back by the core's loaders. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_TypeIDs.h"
#include "KT_WorldTest.h"
#include "cBPC_MSA.h"
#include "cKT_Cities.h"
#include "cKT_Countries.h"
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

}  // namespace
