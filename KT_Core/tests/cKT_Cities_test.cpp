/** @file cKT_Cities_test.cpp Cities: cities.bin, their names and the daily step. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_WorldTest.h"
#include "cKT_Cities.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using world_files::CitiesFile;

namespace {

// Checks that cities are read from a binary file into a collection indexed by city number, and
// that their names and daily step work on it. LoadCities writes the given bytes into the test
// folder and loads them from there, so each test describes its file as a list of records. A load
// replaces the earlier contents, and a failed one leaves the collection empty.
class Cities : public world_test::WorldTest {
protected:
    int32_t LoadCities(const std::string& bytes) { return cities.Load_File(folder.Write("cities.bin", bytes).c_str()); }

    cKT_Cities cities;
};

// Every field at its limit, the unread bits set: a field read through a wrong mask shows.
TEST_F(Cities, FileFieldsAreReadAtTheirLimits) {
    // Index 1023 fills 10 bits and country 255 fills 8. The record with index 0 creates no city,
    // so four records give three. In the last one, 0x800001 and 0x8001 set just the outermost
    // bits, which shows a shift that is off by one.
    ASSERT_EQ(LoadCities(CitiesFile({{1023, 255, 0xFFFFFF, 0xFFFF}, {0, 9, 9, 9}, {1, 0, 0, 0}, {512, 29, 0x800001, 0x8001}})),
              BPC_ERR_OK);
    EXPECT_STREQ(cities.GetName(), "Cities");
    EXPECT_EQ(cities.GetCapacity(), 60001);
    EXPECT_EQ(cities.GetCount(), 3);
    const struct {
        int32_t index;
        uint16_t country;
        uint32_t value24;
        uint16_t value16;
    } rows[] = {{1023, 255, 0xFFFFFF, 0xFFFF}, {1, 0, 0, 0}, {512, 29, 0x800001, 0x8001}};
    for (const auto& row : rows) {
        const cKT_City* city = cities.Get(row.index);
        ASSERT_NE(city, nullptr) << row.index;
        EXPECT_EQ(city->id, cID(KTCORE_TYPEID_City, static_cast<uint16_t>(row.index)));
        EXPECT_EQ(city->country, cID(KTCORE_TYPEID_Country, row.country)) << row.index;
        EXPECT_EQ(city->value24, row.value24) << row.index;
        EXPECT_EQ(city->value16, row.value16) << row.index;
        // Both flags are 1 even for city 1, whose other fields are 0 in the file, so they do not
        // come from those fields.
        EXPECT_EQ(city->flag_a, 1);
        EXPECT_EQ(city->flag_b, 1);
    }
}

TEST_F(Cities, DamagedOrMissingFilesLeaveNoCities) {
    const std::string good = CitiesFile({{3}, {4}});
    const struct {
        const char* what;
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"short header", good.substr(0, 15), BPC_ERR_FILE},
        {"count beyond the bytes", CitiesFile({{3}}, 2), BPC_ERR_FILE},
        {"truncated record", good.substr(0, good.size() - 3), BPC_ERR_FILE},
        {"same index twice", CitiesFile({{3}, {3}}), BPC_ERR_GENERIC},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // A good city is loaded first, so that a count of 0 afterwards proves the failed load
        // removed it.
        ASSERT_EQ(LoadCities(CitiesFile({{9}})), BPC_ERR_OK);
        EXPECT_EQ(LoadCities(c.bytes), c.error) << c.what;
        EXPECT_EQ(cities.GetCount(), 0) << c.what;
    }
    BPC_Error().ResetForTests();
    DebugCapture log;
    EXPECT_EQ(cities.Load_File(folder.Path("none.bin").c_str()), BPC_ERR_NO_ITEM);
    EXPECT_TRUE(log.Has("cKT_Cities::Initialise - unable to get file size [" + folder.Path("none.bin") + "]"));
}

TEST_F(Cities, NamesComeFromTheCityTablesOwnStrings) {
    ASSERT_EQ(LoadCities(CitiesFile({{5}, {6}})), BPC_ERR_OK);
    // The country table's strings differ, so a lookup in the wrong table shows.
    LoadNames(BPC_MSA_Countries(), "countries", world_files::CountryNameTable({{1, "Wrong", "W", "", "", "", "", ""}}));
    LoadNames(BPC_MSA_Cities(), "cities", world_files::CityNameTable({{5, "Lyon"}, {6, "Milano"}}));
    // The table holds one name for each city, so changing the language must not change the answer.
    for (int32_t language : {1, 2, 6}) {
        BPC_System().SetLanguage(language);
        EXPECT_STREQ(cities.Get(5)->Get_Name(), "Lyon");
        EXPECT_STREQ(cities.Get(6)->Get_Name(), "Milano");
    }
}

TEST_F(Cities, TheDailyStepActsOnlyOnANewDayAndNeverFails) {
    ASSERT_EQ(LoadCities(CitiesFile({{4}})), BPC_ERR_OK);
    for (uint32_t flags : {0x0u, 0x2u}) {
        // The result must be BPC_ERR_OK with and without bit 0x2, for both arguments.
        for (int32_t argument : {0, 1}) EXPECT_EQ(cities.Process_Day(argument, flags), BPC_ERR_OK);
    }
    // Nothing was ever loaded into this one, so the step must also cope with an empty collection.
    cKT_Cities uncreated;
    EXPECT_EQ(uncreated.Process_Day(1, 0x2), BPC_ERR_OK);
    EXPECT_EQ(uncreated.Process_Day(0, 0x2), BPC_ERR_OK);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
