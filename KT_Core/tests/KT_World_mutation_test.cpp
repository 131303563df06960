/** @file KT_World_mutation_test.cpp Seeded damage to the world's files and save blocks: refused or well-formed, never a fault. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_WorldTest.h"
#include "cKT_Cities.h"
#include "cKT_Countries.h"
#include "cKT_Stadiums.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace world_files;

namespace {

// Damages valid world files and save blocks with seeded mutations and loads each result, holding
// the loaders to two outcomes: the input is refused, or the items read sit at their own lines. Run
// does this for files, with a new collection in each round; RunBlock does it for save blocks,
// loaded over a collection that was filled first. The tests build the valid bytes and hand over
// the seed, the loader and the type. The error system is shared by all rounds, so each round
// resets it before loading.
class WorldMutations : public world_test::WorldTest {
protected:
    // Loads every mutation of a valid file; a refused file leaves an empty collection, an accepted one only items
    // at their own lines within the file's index range.
    template <typename Collection, typename Item>
    void Run(const char* file, const std::string& valid, uint32_t seed, int32_t max_index,
             int32_t (Collection::*load)(const char*), uint16_t type) {
        // The fixed seed gives the same draws on each run, so the round number in a failure
        // message leads back to the same case.
        std::mt19937 rng(seed);
        int32_t refused = 0, accepted = 0;
        for (int32_t round = 0; round < 500; ++round) {
            const std::string bytes = fixtures::Mutate(valid, rng);
            // Clears what an earlier refused round left behind, which the BPC_ISFATAL check below
            // could otherwise count against this round.
            BPC_Error().ResetForTests();
            Collection collection;
            const int32_t result = (collection.*load)(folder.Write(file, bytes).c_str());
            if (BPC_ISFATAL() || result != BPC_ERR_OK) {
                EXPECT_EQ(collection.GetCount(), 0) << file << " round " << round;
                ++refused;
                continue;
            }
            ++accepted;
            // The bound takes 16 bytes of header and 8 bytes for each record: a file of 56 bytes
            // may give at most (56 - 16) / 8 = 5 items.
            EXPECT_LE(collection.GetCount(), static_cast<int32_t>((bytes.size() - 16) / 8)) << round;
            // Lines count from 1, and gaps between items are allowed.
            for (int32_t line = 1; line <= collection.GetHighest(); ++line) {
                const Item* item = collection.Get(line);
                if (item == nullptr) continue;
                EXPECT_LE(line, max_index) << file << " round " << round;
                EXPECT_EQ(item->id, cID(type, static_cast<uint16_t>(line))) << file << " round " << round;
            }
        }
        // Both outcomes must be common among the 500 rounds; without these two checks a loader
        // that refused everything would pass.
        EXPECT_GT(refused, 50) << file;
        EXPECT_GT(accepted, 50) << file;
    }

    // Saves a block whose header and records are a mutation of a valid one and loads it over a known collection:
    // refused (the collection as it was) or loaded with every item at its own line.
    template <typename Collection, typename Item>
    void RunBlock(const char* tag, int32_t record_size, const std::string& records, int32_t count, uint32_t seed,
                  Collection& collection, const std::function<void()>& fill, uint16_t type) {
        std::mt19937 rng(seed);
        const uint32_t extremes[] = {0u, 1u, 2u, 3u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 60001u, 60002u};
        int32_t refused = 0, loaded = 0;
        for (int32_t round = 0; round < 100; ++round) {
            const std::string bytes = fixtures::Mutate(records, rng);
            // About one round in three claims a count unrelated to the records. As signed values,
            // 0x80000000 is the lowest negative number and 0xFFFFFFFF is -1, so negative, zero and
            // far too large counts all occur.
            const int32_t claimed = rng() % 3 == 0 ? static_cast<int32_t>(extremes[rng() % std::size(extremes)]) : count;
            // About one round in eight states a record size four bytes too large, such as 24
            // instead of 20 for a country.
            const int32_t size = rng() % 8 == 0 ? record_size + 4 : record_size;
            BPC_Error().ResetForTests();
            // Must run before the count is taken: an earlier round may have loaded its own items,
            // and a refused load is measured against the known collection.
            fill();
            const int32_t before = collection.GetCount();
            ASSERT_EQ(SaveBlock(tag, size, claimed, bytes), BPC_ERR_OK);
            const int32_t result = Load([&collection] { return collection.Load_Block(); });
            if (BPC_ISFATAL() || result != BPC_ERR_OK) {
                EXPECT_EQ(collection.GetCount(), before) << tag << " round " << round;
                ++refused;
                continue;
            }
            ++loaded;
            for (int32_t line = 1; line <= collection.GetHighest(); ++line) {
                const Item* item = collection.Get(line);
                if (item == nullptr) continue;
                EXPECT_EQ(item->id, cID(type, static_cast<uint16_t>(line))) << tag << " round " << round;
            }
        }
        EXPECT_GT(refused, 15) << tag;
        EXPECT_GT(loaded, 15) << tag;
    }
};

TEST_F(WorldMutations, CountriesFile) {
    // The first number of each row is the item's index. The rows are out of order and include
    // index 0.
    const std::string valid = CountriesFile({{255, 31, 127, 65535}, {1, 2, 3, 4}, {0}, {29, 5, 6, 7}, {34}, {128, 1}});
    Run<cKT_Countries, cKT_Country>("countries.bin", valid, 20121, cKT_Country::MAX_INDEX, &cKT_Countries::Load_File,
                                    KTCORE_TYPEID_Country);
}

TEST_F(WorldMutations, CitiesFile) {
    const std::string valid = CitiesFile({{1023, 255, 0xFFFFFF, 0xFFFF}, {1, 29}, {0, 3}, {512, 34, 7, 9}, {44, 1}});
    Run<cKT_Cities, cKT_City>("cities.bin", valid, 20122, cKT_City::MAX_INDEX, &cKT_Cities::Load_File,
                              KTCORE_TYPEID_City);
}

TEST_F(WorldMutations, StadiumsFile) {
    const std::string valid = StadiumsFile({{2047, 131071}, {1, 5}, {0, 7}, {1024, 65536}, {300, 40000}});
    Run<cKT_Stadiums, cKT_Stadium>("stadiums.bin", valid, 20123, cKT_Stadium::MAX_INDEX, &cKT_Stadiums::Load_File,
                                   KTCORE_TYPEID_Stadium);
}

TEST_F(WorldMutations, CountryBlock) {
    cKT_Countries countries;
    const std::string file = folder.Write("countries.bin", CountriesFile({{9}, {10}}));
    auto fill = [&] { ASSERT_EQ(countries.Load_File(file.c_str()), BPC_ERR_OK); };
    // Items 9 and 10 must exist before the next line, which uses what Get returns without a null
    // check.
    fill();
    for (int32_t index : {9, 10}) countries.Get(index)->Set_Active(true);
    std::string records;
    const uint32_t country = static_cast<uint32_t>(KTCORE_TYPEID_Country) << 16;
    // Four records of five words make 20 bytes each, the record size passed below. The first word
    // is an id with the type in its top 16 bits; index 300 is more than eight bits can hold.
    for (uint32_t index : {1u, 29u, 255u, 300u}) {
        for (uint32_t word : {country | index, 31u, 127u, 65535u, 7u}) fixtures::PutU32(records, word);
    }
    RunBlock<cKT_Countries, cKT_Country>("COUNTRY", 20, records, 4, 30121, countries, fill, KTCORE_TYPEID_Country);
}

TEST_F(WorldMutations, StadiumBlock) {
    cKT_Stadiums stadiums;
    const std::string file = folder.Write("stadiums.bin", StadiumsFile({{9, 10}, {10, 12}}));
    auto fill = [&] { ASSERT_EQ(stadiums.Load_File(file.c_str()), BPC_ERR_OK); };
    std::string records;
    const uint32_t stadium = static_cast<uint32_t>(KTCORE_TYPEID_Stadium) << 16;
    // Eight words make the 32 bytes of one record. Index 2047 is the largest that fits 11 bits,
    // and 3000 lies beyond it.
    for (uint32_t index : {1u, 2047u, 3000u}) {
        fixtures::PutU32(records, stadium | index);
        fixtures::PutU32(records, 1);
        fixtures::PutU32(records, 131071);
        fixtures::PutU32(records, (static_cast<uint32_t>(KTCORE_TYPEID_Club) << 16) | 4);
        fixtures::PutU32(records, 0x00010101);
        fixtures::PutU32(records, 3);
        fixtures::PutU32(records, 0xFFFFFFFF);
        fixtures::PutU32(records, 223);
    }
    RunBlock<cKT_Stadiums, cKT_Stadium>("STADIUM", 32, records, 3, 30122, stadiums, fill, KTCORE_TYPEID_Stadium);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
