/** @file cKT_Stadiums_test.cpp Stadiums: stadiums.bin, names with the overlay, the STADIUM block, the daily step. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_WorldTest.h"
#include "cDBSystem.h"
#include "cKT_Cities.h"
#include "cKT_Stadiums.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using world_files::StadiumsFile;

namespace {

// Fixture with an empty test folder's worth of state per test: each test writes its own
// stadiums.bin through LoadStadiums and reads the result from the one collection below. Names are
// held outside that collection, in the overlay of DB_System(), so they need a clean-up of their
// own.
class Stadiums : public world_test::WorldTest {
protected:
    void TearDown() override {
        // The overlay is reached through a global accessor and does not go away with the fixture.
        // Entries left here would still be there for the next test, so they are removed before the
        // base class takes the world down.
        DB_System().RemoveAll();
        world_test::WorldTest::TearDown();
    }
    // Hands back the loader's own error code instead of asserting on it, so the same helper serves
    // good files and files that must be refused.
    int32_t LoadStadiums(const std::string& bytes) {
        return stadiums.Load_File(folder.Write("stadiums.bin", bytes).c_str());
    }

    cKT_Stadiums stadiums;
};

TEST_F(Stadiums, FileFieldsAreReadAtTheirLimits) {
    // Four records go in and three stadiums come out: index 0 is passed over without failing the
    // load. 2047 is 2^11 - 1 and 131071 is 2^17 - 1, while 1024 and 65536 set just the top bit of
    // those widths, so a field read one bit too narrow would show.
    ASSERT_EQ(LoadStadiums(StadiumsFile({{2047, 131071}, {0, 500}, {1, 0}, {1024, 65536}})), BPC_ERR_OK);
    EXPECT_STREQ(stadiums.GetName(), "Stadiums");
    // The capacity is a fixed number of lines and does not follow the number of records in the
    // file.
    EXPECT_EQ(stadiums.GetCapacity(), 60002);
    EXPECT_EQ(stadiums.GetCount(), 3);
    const struct {
        int32_t index;
        uint32_t capacity;
    } rows[] = {{2047, 131071}, {1, 0}, {1024, 65536}};
    for (const auto& row : rows) {
        const cKT_Stadium* stadium = stadiums.Get(row.index);
        ASSERT_NE(stadium, nullptr) << row.index;
        EXPECT_EQ(stadium->id, cID(KTCORE_TYPEID_Stadium, static_cast<uint16_t>(row.index)));
        EXPECT_EQ(stadium->capacity, row.capacity) << row.index;
        // The file gives only an index and a capacity here; these values are the ones the load
        // itself leaves on a new stadium.
        EXPECT_EQ(stadium->plugged_in, 1);
        EXPECT_EQ(stadium->flag_e, 1);
        EXPECT_EQ(stadium->flag_c, 0);
        EXPECT_EQ(stadium->Get_Club_ID(), cID());
        EXPECT_EQ(stadium->name.GetOverlayIndex(), -1);
    }
}

TEST_F(Stadiums, DamagedOrMissingFilesLeaveNoStadiums) {
    // A well-formed two-record file, cut short in two of the cases: after 8 bytes for the header,
    // and 5 bytes before the end for the last record.
    const std::string good = StadiumsFile({{3}, {4}});
    const struct {
        const char* what;
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"short header", good.substr(0, 8), BPC_ERR_FILE},
        {"count beyond the bytes", StadiumsFile({{3}}, 0x80000000u), BPC_ERR_FILE},
        {"truncated record", good.substr(0, good.size() - 5), BPC_ERR_FILE},
        {"same index twice", StadiumsFile({{3}, {4}, {4}}), BPC_ERR_GENERIC},
    };
    // One good stadium is loaded before each damaged file, so a count of 0 proves that a refused
    // file also empties what was there. A saved block behaves the other way and keeps the old
    // stadiums when it is refused.
    for (const auto& c : cases) {
        // The previous case left its error set; without the reset the good load below would start
        // from it.
        BPC_Error().ResetForTests();
        ASSERT_EQ(LoadStadiums(StadiumsFile({{9}})), BPC_ERR_OK);
        EXPECT_EQ(LoadStadiums(c.bytes), c.error) << c.what;
        EXPECT_EQ(stadiums.GetCount(), 0) << c.what;
    }
    // Cleared so that the last check speaks of the missing file alone: it is reported and returned
    // as an error, but it is not fatal.
    BPC_Error().ResetForTests();
    DebugCapture log;
    EXPECT_EQ(stadiums.Load_File(folder.Path("none.bin").c_str()), BPC_ERR_FILE_NOT_OPEN);
    EXPECT_TRUE(log.Has("cKT_Stadiums::PnP_Initialise - unable to get file [" + folder.Path("none.bin") + "]"));
    EXPECT_FALSE(BPC_ISFATAL());
}

TEST_F(Stadiums, TheOverlayRenamesAStadium) {
    ASSERT_EQ(LoadStadiums(StadiumsFile({{5}, {6}})), BPC_ERR_OK);
    // These are the stored names. The overlay entry made next lies over them and does not change
    // them.
    LoadNames(BPC_MSA_Stadiums(), "stadiums", world_files::StadiumNameTable({{5, "Old Ground"}, {6, "New Park"}}));
    const int32_t entry = DB_System().SetOverlayEntry(cID(KTCORE_TYPEID_Stadium, 6), DB_KIND_STADIUM_NAME, "Renamed");
    ASSERT_GE(entry, 0);
    // The link is a plain index kept in the stadium's name. Get_Name follows it to the overlay,
    // while Get_Stored_Name passes it by and still gives the name from the table.
    stadiums.Get(6)->name.SetOverlayIndex(entry);
    stadiums.Get(5)->name.SetOverlayIndex(entry + 7);  // an index the overlay does not hold
    EXPECT_STREQ(stadiums.Get(6)->Get_Name(), "Renamed");
    EXPECT_STREQ(stadiums.Get(6)->Get_Stored_Name(), "New Park");
    EXPECT_STREQ(stadiums.Get(5)->Get_Name(), "Old Ground");
    // Only the link is dropped, so the stored name shows again.
    stadiums.Get(6)->Clear_Name_Link();
    EXPECT_STREQ(stadiums.Get(6)->Get_Name(), "New Park");
    EXPECT_EQ(stadiums.Get(6)->Get_DB_Name(), &stadiums.Get(6)->name);
}

TEST_F(Stadiums, SavedStadiumsKeepOwnerFlagsAndOverlay) {
    // Cities are never saved: after a load they are still those of their file.
    cKT_Cities cities;
    ASSERT_EQ(cities.Load_File(folder.Write("cities.bin", world_files::CitiesFile({{12, 29, 7, 8}})).c_str()),
              BPC_ERR_OK);
    ASSERT_EQ(LoadStadiums(StadiumsFile({{2047, 131071}, {3, 100}})), BPC_ERR_OK);
    cKT_Stadium* big = stadiums.Get(2047);
    big->club = cID(KTCORE_TYPEID_Club, 77);
    big->flag_c = 0xC1;
    big->flag_d = 0xD2;
    // No overlay entry is made for 4 and no name table is loaded; the two indexes are only numbers
    // that must come back from the save unchanged.
    big->name.SetOverlayIndex(4);
    big->name.SetStringIndex(12);
    ASSERT_EQ(Save([this] { return stadiums.Save_Block(); }), BPC_ERR_OK);

    // A different stadium is put in between saving and loading. It must be gone afterwards, which
    // shows that the block replaces the collection and is not merged into it.
    ASSERT_EQ(LoadStadiums(StadiumsFile({{8}})), BPC_ERR_OK);
    EXPECT_EQ(Load([this] { return stadiums.Load_Block(); }), BPC_ERR_OK);
    EXPECT_EQ(stadiums.GetCapacity(), 60002);
    EXPECT_EQ(stadiums.GetCount(), 2);
    EXPECT_EQ(stadiums.Get(8), nullptr);
    const cKT_Stadium* back = stadiums.Get(2047);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, cID(KTCORE_TYPEID_Stadium, 2047));
    EXPECT_EQ(back->capacity, 131071u);
    EXPECT_EQ(back->Get_Club_ID(), cID(KTCORE_TYPEID_Club, 77));
    EXPECT_EQ(back->plugged_in, 1);
    EXPECT_EQ(back->flag_c, 0xC1);
    EXPECT_EQ(back->flag_d, 0xD2);
    EXPECT_EQ(back->flag_e, 1);
    EXPECT_EQ(back->name.GetOverlayIndex(), 4);
    EXPECT_EQ(back->name.GetStringIndex(), 12);
    EXPECT_EQ(stadiums.Get(3)->capacity, 100u);
    EXPECT_EQ(cities.GetCount(), 1);
    ASSERT_NE(cities.Get(12), nullptr);
    EXPECT_EQ(cities.Get(12)->value24, 7u);
}

// A 32-byte record with every byte the loader must ignore set.
std::string SavedStadium(uint32_t id, uint32_t capacity, uint32_t club) {
    // Layout by offset: ID at 0, plugged_in at 4, capacity at 8, club at 12, flag_c, flag_d and
    // flag_e at 16 to 18, string index at 20, overlay index at 24, marker at 28. The bytes 0xAA,
    // 0xBB, 0xCC and 0xDD are filler.
    std::string out;
    fixtures::PutU32(out, id);
    out += std::string("\x01\xAA\xBB\xCC", 4);
    fixtures::PutU32(out, capacity);
    fixtures::PutU32(out, club);
    out += std::string("\x02\x03\x04\xDD", 4);
    fixtures::PutU32(out, 9);   // string index
    fixtures::PutU32(out, 0xFFFFFFFF);  // no overlay
    fixtures::PutU32(out, 0x12345678);  // not the marker: not read
    return out;
}

TEST_F(Stadiums, BadSavedRecordsAreDroppedAndTheRestLoad) {
    // A saved ID has the type in its upper 16 bits and the index in the lower 16, so an index can
    // be or-ed in.
    const uint32_t stadium = static_cast<uint32_t>(KTCORE_TYPEID_Stadium) << 16;
    // Only the first and last records survive. Index 0 is not used, 60002 is one past the last
    // line, the fourth record has a club's type, and the second 7 finds its line taken. The first
    // 7 wins, so its capacity stays 70 and not 99. In stadiums.bin a repeated index refuses the
    // whole file instead.
    const std::string block = SavedStadium(stadium | 7, 70, 1) + SavedStadium(stadium | 0, 1, 1) +
                              SavedStadium(stadium | 60002, 1, 1) + SavedStadium((KTCORE_TYPEID_Club << 16) | 8, 1, 1) +
                              SavedStadium(stadium | 7, 99, 1) + SavedStadium(stadium | 60001, 61, 2);
    ASSERT_EQ(SaveBlock("STADIUM", 32, 6, block), BPC_ERR_OK);
    EXPECT_EQ(Load([this] { return stadiums.Load_Block(); }), BPC_ERR_OK);
    EXPECT_EQ(stadiums.GetCount(), 2);
    const cKT_Stadium* seven = stadiums.Get(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->capacity, 70u);
    EXPECT_EQ(seven->plugged_in, 1);
    EXPECT_EQ(seven->flag_c, 2);
    EXPECT_EQ(seven->flag_d, 3);
    EXPECT_EQ(seven->flag_e, 4);
    EXPECT_EQ(seven->name.GetStringIndex(), 9);
    EXPECT_EQ(seven->name.GetOverlayIndex(), -1);
    ASSERT_NE(stadiums.Get(60001), nullptr);
    EXPECT_EQ(stadiums.Get(60001)->capacity, 61u);
}

TEST_F(Stadiums, AnEmptyOrShortBlockKeepsTheLoadedStadiums) {
    const uint32_t stadium = static_cast<uint32_t>(KTCORE_TYPEID_Stadium) << 16;
    const struct {
        const char* what;
        int32_t count;
        std::string bytes;
        int32_t record_size;
    } cases[] = {
        {"no records", 0, "", 32},
        {"fewer records than counted", 2, SavedStadium(stadium | 8, 1, 1), 32},
        {"another record size", 1, SavedStadium(stadium | 8, 1, 1), 28},
        {"count above the collection", 60002, "", 32},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // Two stadiums are in place before each block, and both must still be there after it: the
        // block has to be checked before the old collection is given up.
        ASSERT_EQ(LoadStadiums(StadiumsFile({{4}, {5}})), BPC_ERR_OK);
        ASSERT_EQ(SaveBlock("STADIUM", c.record_size, c.count, c.bytes), BPC_ERR_OK) << c.what;
        const int32_t result = Load([this] { return stadiums.Load_Block(); });
        // A count of zero has its own result, which callers can tell from damage; the other cases
        // must raise a fatal error.
        if (c.count == 0) {
            EXPECT_EQ(result, BPC_ERR_SS_NO_DATA);
        } else {
            EXPECT_TRUE(BPC_ISFATAL()) << c.what;
        }
        EXPECT_EQ(stadiums.GetCount(), 2) << c.what;
        EXPECT_NE(stadiums.Get(4), nullptr) << c.what;
    }
}

// A stadium that counts its updates, to show the daily step reaches each one.
class cCountingStadium : public cKT_Stadium {
public:
    // Counts first and then passes the call on, so the stadium's normal update still runs.
    int32_t Update(int32_t argument) override {
        ++updates;
        last_argument = argument;
        return cKT_Stadium::Update(argument);
    }
    // Static because the test keeps no pointer to the stadiums it inserts. The totals are shared
    // by all of them and outlive the test, hence the reset before the first step.
    static inline int32_t updates = 0;
    static inline int32_t last_argument = -1;
};

TEST_F(Stadiums, TheDailyStepUpdatesEveryStadiumOnANewDay) {
    ASSERT_EQ(stadiums.Create(), BPC_ERR_OK);
    for (int32_t line : {2, 9}) ASSERT_EQ(stadiums.Insert_At(new cCountingStadium, line), line);
    cCountingStadium::updates = 0;
    // The second argument is a set of flags, and without bit 0x2 no stadium is updated. The first
    // argument is handed on to Update, as last_argument shows.
    EXPECT_EQ(stadiums.Process_Day(0, 0x0), BPC_ERR_OK);
    EXPECT_EQ(cCountingStadium::updates, 0);
    EXPECT_EQ(stadiums.Process_Day(0, 0x2), BPC_ERR_OK);
    EXPECT_EQ(cCountingStadium::updates, 2);
    EXPECT_EQ(cCountingStadium::last_argument, 0);
    // The counter runs on: two stadiums on two days make 4.
    EXPECT_EQ(stadiums.Process_Day(1, 0x2), BPC_ERR_OK);
    EXPECT_EQ(cCountingStadium::updates, 4);
    EXPECT_EQ(cCountingStadium::last_argument, 1);
}

TEST_F(Stadiums, ResetEmptiesAStadium) {
    cKT_Stadium stadium;
    stadium.id = cID(KTCORE_TYPEID_Stadium, 4);
    stadium.capacity = 9;
    stadium.club = cID(KTCORE_TYPEID_Club, 3);
    // Every field starts away from its empty value, so a field that Reset missed would show below.
    stadium.plugged_in = stadium.flag_c = stadium.flag_d = stadium.flag_e = 1;
    EXPECT_EQ(stadium.Reset(), 0);
    EXPECT_EQ(stadium.id, cID());
    EXPECT_EQ(stadium.capacity, 0u);
    EXPECT_EQ(stadium.club, cID());
    EXPECT_EQ(stadium.plugged_in + stadium.flag_c + stadium.flag_d + stadium.flag_e, 0);
    EXPECT_EQ(stadium.Skip_Update(), 0);
    EXPECT_EQ(stadium.FS_Search(nullptr), 1);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
