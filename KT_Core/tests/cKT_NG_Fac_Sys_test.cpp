/** @file cKT_NG_Fac_Sys_test.cpp The facility catalogue: its file and texts, queries, and damaged files. */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_AssetWorld.h"
#include "KT_Asset_Files.h"
#include "KT_ClubFiles.h"
#include "TextFixtures.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Fac_Sys.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using kt_clubs::FacilityDef;
using kt_clubs::FacilityRecord;

namespace {

// The tests write a table of texts and a binary file of facility records, load them into a
// catalogue through PNP_Initialise, and check the unpacked fields, the texts and the queries by
// kind, level and capacity. Load does the writing and loading for most of them, while the mutation
// test hands its bytes straight to Load_Catalogue. The hook that tells which entries the user
// holds is a static member shared by all catalogues, so the fixture restores it after each test.
// Damaged files must leave the catalogue empty.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

cID Entry(int32_t index) { return cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(index)); }

// Sets only the fields the queries look at; the rest keep the defaults of FacilityDef.
std::string Facility(uint32_t index, uint32_t kind, uint32_t level, uint32_t capacity = 0) {
    FacilityDef d;
    d.index = index;
    d.kind = kind;
    d.level = level;
    d.capacity = capacity;
    return FacilityRecord(d);
}

class Catalogue : public kt_test::AssetWorld {
protected:
    void SetUp() override {
        AssetWorld::SetUp();
        // Records refer to these texts by position from 0, so name 0 is Gym and text_4 3 is
        // Fourth. Position 5 and above have no text.
        const auto [text, offsets] = fixtures::StringTable({"Gym", "Builds strength", "Third", "Fourth", "Stand"});
        WriteLanguageFile("ng_facilities.sin", text);
        WriteLanguageFile("ng_facilities.sof", offsets);
    }
    void TearDown() override {
        // One test replaces this static hook, and without the reset its held entries would stay in
        // force for the tests after it.
        cKT_NG_Fac_Sys::user_held_entries = KT_User_Held_Facilities;
        AssetWorld::TearDown();
    }
    // May be called again within a test: it overwrites the file and reloads the same catalogue.
    int32_t Load(const std::vector<std::string>& records, int64_t count = -1) {
        WriteLanguageFile("ng_facilities.bin", fixtures::AssetFile(records, count));
        return catalogue.PNP_Initialise();
    }

    cKT_NG_Fac_Sys catalogue;
};

TEST_F(Catalogue, EveryFieldIsReadAtItsLimits) {
    // Most values are the largest their field can hold, such as 127 in 7 bits, 1023 in 10, 262143
    // in 18 and 134217727 in 27. A field read one bit too narrow or out of place would show up.
    FacilityDef full;
    full.index = 127;
    full.name = 0;
    full.description = 1;
    full.text_3 = 2;
    full.text_4 = 3;
    full.value_a = 1023;
    full.level = 15;
    full.cost = 134217727;
    full.value_b = 127;
    full.flag_f = 1;
    full.kind = 7;
    full.value_c = 15;
    full.rate_a = 127;
    full.raw_rate = 50;
    full.flag_g = 1;
    full.capacity = 262143;
    full.reference_a = 8191;
    full.reference_b = 4097;
    const uint32_t percentages[5] = {1, 20, 40, 99, 127};
    for (int i = 0; i < 5; ++i) full.percentages[i] = percentages[i];
    FacilityDef small;
    small.index = 1;
    small.raw_rate = 100;
    small.level = 2;
    // The default record in the middle makes no entry, so three records give a count of 2 and the
    // one after it is still read.
    ASSERT_EQ(Load({FacilityRecord(full), FacilityRecord(FacilityDef{}), FacilityRecord(small)}), BPC_ERR_OK);
    EXPECT_EQ(KT_Fac_Sys, &catalogue);
    EXPECT_STREQ(catalogue.GetName(), "Facility_Sys");
    EXPECT_EQ(catalogue.GetCount(), 2);

    const cKT_NG_Cat_Facility* e = catalogue.Get(127);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->index, 127u);
    EXPECT_EQ(e->value_a, 1023u);
    EXPECT_EQ(e->level, 15u);
    EXPECT_EQ(e->cost, 134217727u);
    EXPECT_EQ(e->value_b, 127u);
    EXPECT_EQ(e->flag_f, 1u);
    EXPECT_EQ(e->kind, 7u);
    EXPECT_EQ(e->value_c, 15u);
    // The file holds hundredths: 127 becomes 1.27.
    EXPECT_FLOAT_EQ(e->rate_a, 1.27f);
    EXPECT_EQ(e->raw_rate, 50u);
    // The daily rate falls as the raw rate rises: 50 gives twice the constant, and the small
    // record's 100 gives it once.
    EXPECT_FLOAT_EQ(e->daily_rate, 2.0f * 0.001369863f);
    EXPECT_EQ(e->flag_g, 1u);
    EXPECT_EQ(e->capacity, 262143u);
    // The 13-bit number from the file stays in the low half, and a 1 or a 2 in the upper half
    // keeps the two references apart.
    EXPECT_EQ(e->reference_a, (1u << 16) | 8191u);
    EXPECT_EQ(e->reference_b, (2u << 16) | 4097u);
    EXPECT_EQ(e->spare, 0u);
    // Columns count from 1 and the array from 0, so column 1 is 0.01 and column 5 is 1.27.
    for (int column = 1; column <= 5; ++column)
        EXPECT_FLOAT_EQ(catalogue.Get_Percentage(127, column), percentages[column - 1] / 100.0f) << column;

    EXPECT_STREQ(catalogue.Get_Facility_Name(127), "Gym");
    EXPECT_STREQ(catalogue.Get_Description(127), "Builds strength");
    EXPECT_STREQ(catalogue.Get_Text_3(127), "Third");
    EXPECT_STREQ(catalogue.Get_Text_4(127), "Fourth");
    EXPECT_EQ(catalogue.Get_Level(1), 2u);
    EXPECT_FLOAT_EQ(catalogue.Get(1)->daily_rate, 0.001369863f);
}

TEST_F(Catalogue, BadIndexesGiveTheDefaults) {
    FacilityDef far;
    far.index = 5;
    far.name = 900;  // beyond the table
    far.level = 3;
    far.capacity = 40;
    far.rate_a = 10;
    ASSERT_EQ(Load({FacilityRecord(far)}), BPC_ERR_OK);
    // The entry exists but its text does not, which gives a different answer from an index without
    // an entry.
    EXPECT_STREQ(catalogue.Get_Facility_Name(5), "***NOT LOCALISED***");
    // Covers zero, a negative index, the gaps on both sides of entry 5 and the highest index.
    for (int32_t index : {0, 4, 6, 127, -1}) {
        EXPECT_STREQ(catalogue.Get_Facility_Name(index), "Unknown") << index;
        EXPECT_STREQ(catalogue.Get_Text_4(index), "Unknown") << index;
        EXPECT_EQ(catalogue.Get_Level(index), 0u) << index;
        EXPECT_EQ(catalogue.Get_Capacity(index), 0u) << index;
        EXPECT_EQ(catalogue.Get_Rate_A(index), 0.0f) << index;
    }
    // Columns run from 1 to 5, so 0 and 6 are the first ones outside.
    EXPECT_EQ(catalogue.Get_Percentage(5, 0), 0.0f);
    EXPECT_EQ(catalogue.Get_Percentage(5, 6), 0.0f);
    EXPECT_EQ(catalogue.Get_Capacity(5), 40u);
}

TEST_F(Catalogue, ARateOfZeroGivesADailyRateOfZeroWithAWarning) {
    FacilityDef free;
    free.index = 3;
    // The capture has to exist before the load, since the warning is written while the record is
    // read.
    DebugCapture log;
    ASSERT_EQ(Load({FacilityRecord(free)}), BPC_ERR_OK);
    // The raw rate acts as a divisor, so 0 needs a result of its own.
    EXPECT_EQ(catalogue.Get(3)->daily_rate, 0.0f);
    EXPECT_TRUE(log.Has("cKT_NG_Fac_Sys - facility with a rate of 0: its daily rate is 0"));
}

TEST_F(Catalogue, KindFourByNearestCapacity) {
    auto stand = [](uint32_t index, uint32_t kind, uint32_t capacity) { return Facility(index, kind, 0, capacity); };
    // Entry 3 has the right capacity for the large requests but is of kind 3, so entry 5 must be
    // found instead.
    ASSERT_EQ(Load({stand(2, 4, 1000), stand(3, 3, 5000), stand(4, 4, 3000), stand(5, 4, 5000)}), BPC_ERR_OK);
    const struct {
        // 2000 lies 1000 from both entry 2 and entry 4, and the earlier one wins. At 2001 the
        // distances are 1001 and 999, so entry 4 takes over.
        uint32_t capacity;
        int32_t index;
    } rows[] = {{0, 2}, {1999, 2}, {2000, 2}, {2001, 4}, {4999, 5}, {100000, 5}};
    for (const auto& row : rows) EXPECT_EQ(catalogue.Find_Nearest_Kind4(row.capacity), row.index) << row.capacity;
    cKT_NG_Fac_Sys empty_catalogue;
    EXPECT_EQ(empty_catalogue.Find_Nearest_Kind4(10), -1);
}

// Stands in for the user's club and reports entries 4 and 9 as held.
int32_t UserHolds(int32_t held[2]) {
    held[0] = 4;
    held[1] = 9;
    return 1;
}

TEST_F(Catalogue, AvailableEntriesByKindAndLevelLeaveOutTheUsersOwn) {
    auto entry = [](uint32_t index, uint32_t kind, uint32_t level) { return Facility(index, kind, level); };
    ASSERT_EQ(Load({entry(2, 1, 1), entry(4, 1, 2), entry(6, 1, 2), entry(7, 2, 2), entry(9, 1, 3), entry(11, 1, 3)}),
              BPC_ERR_OK);
    std::vector<cID> list;
    // A level of -1 accepts every level, so only entry 7, which is of kind 2, drops out.
    EXPECT_EQ(catalogue.List_Available(list, 1, -1), 5);
    EXPECT_EQ(catalogue.List_Available(list, 1, 2), 2);
    EXPECT_EQ(list, (std::vector<cID>{Entry(4), Entry(6)}));

    cKT_NG_Fac_Sys::user_held_entries = UserHolds;
    // Of the five entries of kind 1, the held 4 and 9 are left out, and 2, 6 and 11 remain in
    // index order.
    EXPECT_EQ(catalogue.List_Available(list, 1, -1), 3);
    EXPECT_EQ(list, (std::vector<cID>{Entry(2), Entry(6), Entry(11)}));
    EXPECT_EQ(catalogue.List_Available(list, 5, -1), 0);
    // With nothing to choose from, the pick is an empty id whatever the seed.
    EXPECT_EQ(catalogue.Pick_Random_Available(77, 5, -1), cID());

    // One Park-Miller step of the seed picks the entry; a seed of 0 counts as 1 (16807 % 3 = 1).
    EXPECT_EQ(catalogue.Pick_Random_Available(0, 1, -1), Entry(6));
    EXPECT_EQ(catalogue.Pick_Random_Available(1, 1, -1), Entry(6));

    // A level-field of 1 means level 2: the next level is 3; the facility's own entry is left out.
    EXPECT_EQ(catalogue.List_Next_Level(list, 9, 1), 1);
    EXPECT_EQ(list, (std::vector<cID>{Entry(11)}));
}

TEST_F(Catalogue, DamagedOrMissingFilesLeaveNoEntries) {
    FacilityDef a;
    a.index = 3;
    FacilityDef b;
    b.index = 4;
    const std::string good = fixtures::AssetFile({FacilityRecord(a), FacilityRecord(b)});
    // The first three break the file's size in different ways. The last is well formed in size but
    // names index 3 twice, and has its own error code.
    const struct {
        const char* what;
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"short header", good.substr(0, 8), BPC_ERR_FILE_LOAD},
        {"count beyond the bytes", fixtures::AssetFile({FacilityRecord(a)}, 0x80000000LL), BPC_ERR_FILE_LOAD},
        {"truncated record", good.substr(0, good.size() - 5), BPC_ERR_FILE_LOAD},
        {"same index twice", fixtures::AssetFile({FacilityRecord(a), FacilityRecord(a)}), BPC_ERR_GENERIC},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // A good load comes first, so a count of 0 afterwards shows that the failed load also
        // dropped the old entries.
        ASSERT_EQ(Load({FacilityRecord(b)}), BPC_ERR_OK);
        WriteLanguageFile("ng_facilities.bin", c.bytes);
        EXPECT_EQ(catalogue.PNP_Initialise(), c.error) << c.what;
        EXPECT_EQ(catalogue.GetCount(), 0) << c.what;
    }
    BPC_Error().ResetForTests();
    std::filesystem::remove(KT_Language_File("ng_facilities.bin"));
    cKT_NG_Fac_Sys other;
    DebugCapture log;
    // An absent file is told apart from a damaged one by its error code.
    EXPECT_EQ(other.PNP_Initialise(), BPC_ERR_NO_ITEM);
    EXPECT_TRUE(log.Has("cKT_NG_Fac_Sys::PNP_Initialise - unable to get file size " +
                        KT_Language_File("ng_facilities.bin")));
    EXPECT_EQ(other.GetCount(), 0);
}

TEST_F(Catalogue, SeededMutationsAreRefusedOrWellFormed) {
    std::vector<std::string> records;
    // Takes both ends of the range 1 to 127, two indexes between them, and 0, which makes no
    // entry.
    for (uint32_t index : {1u, 50u, 127u, 0u, 64u}) {
        FacilityDef d;
        d.index = index;
        d.kind = index % 8;
        d.raw_rate = index;
        d.capacity = index * 1000;
        records.push_back(FacilityRecord(d));
    }
    const std::string valid = fixtures::AssetFile(records);
    // The fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 rng(2512);
    for (int i = 0; i < 800; ++i) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        // A new catalogue each round keeps entries of an earlier round from being mistaken for
        // this one's.
        cKT_NG_Fac_Sys fresh;
        const int32_t result = fresh.Load_Catalogue(Bytes(bytes), bytes.size(), "mutated");
        if (result != BPC_ERR_OK) {
            EXPECT_TRUE(result == BPC_ERR_FILE_LOAD || result == BPC_ERR_GENERIC) << result;
            EXPECT_EQ(fresh.GetCount(), 0);
            continue;
        }
        for (int32_t index = 1; index <= fresh.GetHighest(); ++index) {
            const cKT_NG_Cat_Facility* e = fresh.Get(index);
            if (e == nullptr) continue;
            // Whatever a mutation did to a record's index, the entry must be stored under the
            // index it carries.
            EXPECT_EQ(e->index, static_cast<uint32_t>(index));
            EXPECT_LE(index, 127);
            EXPECT_LE(e->kind, 7u);
            // Load_Catalogue reads no texts, so each name falls back to this one, however the
            // name's position was changed.
            EXPECT_STREQ(fresh.Get_Facility_Name(index), "***NOT LOCALISED***");
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
