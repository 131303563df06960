/** @file cDBSystem_test.cpp The name overlay: file layout, load order, edits, safe saving and refusals. */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DebugCapture.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cDBSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using fixtures::Bytes;

namespace {
// An id has two 16-bit halves, and an entry loads only when both are non-zero, so each of these
// ids fills both.
constexpr cID kClubID(12, 7);
constexpr cID kPlayerID(20, 300);
// The raw 32-bit value, as an overlay file stores it; the tests mask it to make ids with one half
// missing.
constexpr uint32_t kClub = kClubID.GetValue();
constexpr uint32_t kPlayer = kPlayerID.GetValue();

// One call of the apply function, copied out of the record so that the checks do not depend on how
// long the record lives.
struct Applied {
    uint32_t id;
    uint32_t kind;
    std::string text;
    int32_t index;
};
// Global because an apply function is a plain function pointer with no context argument. Databases
// that use Record share this list, so a test that loads more than once clears it between loads
// when it counts calls.
std::vector<Applied> g_applied;

// Answers 1 for each entry, and the tests expect entries answered this way to be kept.
int32_t Record(const cDBEntryRecord* record, int32_t index) {
    g_applied.push_back({record->id.GetValue(), record->kind, record->text, index});
    return 1;
}

// Each test gets a new fixture object, hence an empty database and its own folder. The error state
// and the list of applied entries are global, so SetUp resets them by hand. The apply function is
// set here because a load without one keeps no entries.
class DBSystem : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_applied.clear();
        db.SetApplyFunction(Record);
    }
    // An error raised on purpose would otherwise stay current after the test and reach whatever
    // runs next in the same process.
    void TearDown() override { BPC_Error().ResetForTests(); }

    cDBSystem db;
    TestFolder folder;
};
}  // namespace

TEST_F(DBSystem, LoadsValidEntriesAndAppliesEach) {
    // Four of the seven records must be skipped without failing the load: kinds 0 and 8 lie just
    // outside the valid range 1 to 7, and two ids lack their low or high half. The records at file
    // positions 0, 5 and 6 remain.
    const std::string file = fixtures::Overlay({{kClub, 1, "Athletic"},
                                                {kClub, 8, "bad kind"},
                                                {kClub & 0xFFFF0000u, 1, "no item"},
                                                {kClub & 0xFFFFu, 1, "no type"},
                                                {kClub, 0, "kind 0"},
                                                {kPlayer, 7, "Short"},
                                                {kPlayer, 5, "Smith"}});
    const std::string path = folder.Write("ktdb.db", file);
    EXPECT_EQ(db.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    ASSERT_EQ(db.GetCount(), 3);
    EXPECT_STREQ(db.GetText(0), "Athletic");
    EXPECT_STREQ(db.GetText(1), "Short");
    EXPECT_STREQ(db.GetText(2), "Smith");
    EXPECT_EQ(db.GetText(3), nullptr);
    EXPECT_EQ(db.GetText(-1), nullptr);
    ASSERT_EQ(g_applied.size(), 3u);
    EXPECT_EQ(g_applied[1].kind, 7u);
    // The index counts kept entries, not file positions: "Short" is the sixth record in the file
    // but entry 1 in the database.
    EXPECT_EQ(g_applied[1].index, 1);
    EXPECT_EQ(g_applied[2].id, kPlayer);
    EXPECT_EQ(db.FindOverlayEntry(kPlayerID, 5), 2);
    EXPECT_EQ(db.FindOverlayEntry(kPlayerID, 4), -1);
    // Loading is not an edit. If it set the mark, the next SaveOverlayIfDirty would write a file
    // although the user changed nothing.
    EXPECT_FALSE(db.IsDirty());
}

TEST_F(DBSystem, BaseThenUserOverlayTheLaterWins) {
    const std::string base = folder.Write("base.db", fixtures::Overlay({{kClub, 1, "Base Name"}, {kPlayer, 4, "Ann"}}));
    const std::string user = folder.Write("db/ktdb.db", fixtures::Overlay({{kClub, 1, "User Name"}}));
    ASSERT_EQ(db.LoadOverlay(base.c_str(), true), BPC_ERR_OK);
    ASSERT_EQ(db.LoadOverlay(user.c_str(), false), BPC_ERR_OK);
    // Repeats are merged within one file but not across two loads: the base gives entries 0 and 1,
    // and the user's club name is appended as entry 2.
    ASSERT_EQ(db.GetCount(), 3);
    // The apply function sees both renames of the club in order; the last one it applies is the user's.
    int32_t club_index = -1;
    for (const Applied& a : g_applied) {
        if (a.id == kClub && a.kind == 1) club_index = a.index;
    }
    EXPECT_EQ(club_index, 2);
    EXPECT_STREQ(db.GetText(club_index), "User Name");

    // Loading the base again with clear first starts over.
    ASSERT_EQ(db.LoadOverlay(base.c_str(), true), BPC_ERR_OK);
    // Without the clearing, the three entries already held and the two from the file would make
    // five.
    EXPECT_EQ(db.GetCount(), 2);
}

TEST_F(DBSystem, ARepeatedEntryKeepsTheLastTextWhereTheEditorFindsIt) {
    // Three records share the club's id and kind, so the four records make two entries, with the
    // last text in the club's one.
    const std::string path = folder.Write("ktdb.db", fixtures::Overlay({{kClub, 1, "First"},
                                                                          {kPlayer, 5, "Smith"},
                                                                          {kClub, 1, "Second"},
                                                                          {kClub, 1, "Shown"}}));
    // Must exist before the load, since the messages it collects are printed during it.
    DebugCapture console;
    ASSERT_EQ(db.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    ASSERT_EQ(db.GetCount(), 2);
    const int32_t club = db.FindOverlayEntry(kClubID, 1);
    EXPECT_STREQ(db.GetText(club), "Shown");
    // Each repeat is applied at the one entry's index, so the game shows that entry's text.
    ASSERT_EQ(g_applied.size(), 4u);
    EXPECT_EQ(g_applied.back().index, club);
    // Counts the lines that name both the file and the outcome. "Second" and "Shown" each replace
    // an earlier text, so there are two; "First" repeats nothing.
    int32_t named = 0;
    for (const std::string& line : console.Get())
        named += line.find("ktdb.db") != std::string::npos && line.find("the last is kept") != std::string::npos;
    EXPECT_EQ(named, 2);
    // The editor's rename is the entry the game shows, and it is saved alone.
    db.SetOverlayEntry(kClubID, 1, "Renamed");
    EXPECT_STREQ(db.GetText(club), "Renamed");
    ASSERT_EQ(db.SaveOverlay(path.c_str()), BPC_ERR_OK);
    // A second database reads the file back, so the checks rest on what was saved rather than on
    // what db holds in memory.
    cDBSystem again;
    g_applied.clear();
    again.SetApplyFunction(Record);
    ASSERT_EQ(again.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    EXPECT_EQ(again.GetCount(), 2);
    EXPECT_STREQ(again.GetText(again.FindOverlayEntry(kClubID, 1)), "Renamed");
}

TEST_F(DBSystem, FilesThatLoadNothingWithoutError) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The NaN case matters because every ordered comparison with NaN is false: a test for a
    // version greater than VERSION would not catch it by itself. In the count 0 case a whole
    // record follows the header, yet the count decides. The cut header has 11 bytes, one less than
    // HEADER_SIZE.
    for (const Case& c : {Case{"newer version", fixtures::Overlay({{kClub, 1, "x"}}, 0.02f)},
                          Case{"NaN version", fixtures::Overlay({{kClub, 1, "x"}}, std::numeric_limits<float>::quiet_NaN())},
                          Case{"other magic", fixtures::Overlay({{kClub, 1, "x"}}, 0.01f, "CDA")},
                          Case{"count 0", fixtures::Overlay({{kClub, 1, "x"}}, 0.01f, "CDB", 0)},
                          Case{"header cut", fixtures::Overlay({}).substr(0, 11)}, Case{"empty", std::string()}}) {
        g_applied.clear();
        const std::string path = folder.Write("o.db", c.bytes);
        EXPECT_EQ(db.LoadOverlay(path.c_str(), true), BPC_ERR_OK) << c.name;
        EXPECT_EQ(db.GetCount(), 0) << c.name;
        EXPECT_TRUE(g_applied.empty()) << c.name;
    }
    // An older version loads.
    const std::string older = folder.Write("old.db", fixtures::Overlay({{kClub, 1, "x"}}, 0.005f));
    // The version is only an upper limit: 0.005 is below 0.01 and is accepted, while 0.02 above is
    // not.
    EXPECT_EQ(db.LoadOverlay(older.c_str(), true), BPC_ERR_OK);
    EXPECT_EQ(db.GetCount(), 1);
}

TEST_F(DBSystem, MissingFileIsOnlyAMessageAndNoApplyLoadsNothing) {
    EXPECT_EQ(db.LoadOverlay(folder.Path("none.db").c_str(), true), BPC_ERR_OK);
    EXPECT_EQ(db.GetCount(), 0);

    const std::string path = folder.Write("k.db", fixtures::Overlay({{kClub, 1, "x"}}));
    // Has no apply function, so even the valid record in the file is not kept, and the load still
    // reports success.
    cDBSystem bare;
    EXPECT_EQ(bare.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    EXPECT_EQ(bare.GetCount(), 0);
}

TEST_F(DBSystem, NullOrEmptyPathIsAFileError) {
    // The cast gives both list elements the type const char*; a bare nullptr has its own type, and
    // the list's element type could not be deduced.
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
        // Reset for each path, so that the file name checked below comes from this round's error
        // and not from the previous one.
        BPC_Error().ResetForTests();
        EXPECT_EQ(db.LoadOverlay(path, true), BPC_ERR_FILE);
        EXPECT_EQ(BPC_Error().GetFile(), "cDBSystem");
    }
}

TEST_F(DBSystem, TruncatedFileIsRefusedWhole) {
    const std::string full = fixtures::Overlay({{kClub, 1, "A"}, {kPlayer, 4, "B"}, {kPlayer, 5, "C"}});
    // The whole file has 12 + 3 * 264 = 804 bytes, and the cuts leave 803, 540 and 112. At 540 the
    // file ends exactly after its second record, so only the header's count of 3 shows that
    // something is missing. The complete records before a cut must not be loaded either.
    for (size_t cut : {full.size() - 1, full.size() - 264, size_t{12 + 100}}) {
        BPC_Error().ResetForTests();
        g_applied.clear();
        db.RemoveAll();
        const std::string path = folder.Write("t.db", full.substr(0, cut));
        // Loaded without clearing first, so the count of 0 below means that the load added
        // nothing.
        EXPECT_EQ(db.LoadOverlay(path.c_str(), false), BPC_ERR_FILE_LOAD) << cut;
        EXPECT_EQ(db.GetCount(), 0) << cut;
        EXPECT_TRUE(g_applied.empty()) << cut;
        EXPECT_FALSE(BPC_ISFATAL());
    }
}

TEST_F(DBSystem, TextsAreForcedToEndWithinTheirField) {
    std::string file = fixtures::Overlay({{kClub, 1, ""}});
    // The text starts at byte 20: 12 bytes of header, 4 of id and 4 of kind. Its 256 bytes run to
    // the end of this one-record file.
    for (size_t i = 20; i < file.size(); ++i) file[i] = 'Q';  // the whole text field, no terminator
    const std::string path = folder.Write("q.db", file);
    ASSERT_EQ(db.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    ASSERT_EQ(db.GetCount(), 1);
    // The field's last byte gives way to the terminator, which leaves 255 of the 256 characters.
    EXPECT_EQ(std::string(db.GetText(0)), std::string(255, 'Q'));
    ASSERT_EQ(g_applied.size(), 1u);
    // The record given to the apply function is cut too; Record copies its text as a C string and
    // would otherwise read past the field.
    EXPECT_EQ(g_applied[0].text.size(), 255u);
}

TEST_F(DBSystem, SaveWritesTheLayoutByteForByteAndReloads) {
    db.SetOverlayEntry(kClubID, 1, "Rovers");
    db.SetOverlayEntry(kPlayerID, 6, "Zed");
    db.SetOverlayEntry(kPlayerID, 4, std::string(300, 'n').c_str());  // cut to 255
    ASSERT_TRUE(db.IsDirty());
    const std::string path = folder.Path("ktdb.db");
    ASSERT_EQ(db.SaveOverlay(path.c_str()), BPC_ERR_OK);

    const std::string bytes = TestFolder::Read(path);
    // Entries are expected in the order they were set, not sorted by kind: the player's kind 6
    // comes before kind 4. The whole-file comparison also covers the bytes after each text's
    // terminator.
    const std::string expected =
        fixtures::Overlay({{kClub, 1, "Rovers"}, {kPlayer, 6, "Zed"}, {kPlayer, 4, std::string(255, 'n')}});
    ASSERT_EQ(bytes.size(), 804u);
    EXPECT_EQ(bytes, expected);
    // The explicit length keeps the fourth byte, the NUL, which a plain C string constructor would
    // drop.
    EXPECT_EQ(bytes.substr(0, 4), std::string("CDB\0", 4));
    // Compares the stored bits of the version at offset 4, so a float that is merely close would
    // fail.
    EXPECT_EQ(fixtures::GetU32(bytes, 4), 0x3C23D70Au);  // 0.01f

    cDBSystem again;
    again.SetApplyFunction(Record);
    ASSERT_EQ(again.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    ASSERT_EQ(again.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(again.GetText(i), db.GetText(i)) << i;
    EXPECT_EQ(again.BuildImage(), db.BuildImage());
}

TEST_F(DBSystem, FailedSaveKeepsTheOldFile) {
    db.SetOverlayEntry(kClubID, 1, "Old");
    const std::string path = folder.Path("ktdb.db");
    ASSERT_EQ(db.SaveOverlay(path.c_str()), BPC_ERR_OK);
    const std::string before = TestFolder::Read(path);

    // The rename cannot replace a folder: the save fails after writing its temporary file.
    db.SetOverlayEntry(kClubID, 1, "New");
    // The inner folder makes dir.db non-empty, so neither a rename nor a plain removal can put a
    // file in its place.
    std::filesystem::create_directories(folder.Path("dir.db/inner"));
    EXPECT_EQ(db.SaveOverlay(folder.Path("dir.db").c_str()), BPC_ERR_FILE_WRITE);
    // Clears the first failure, so the second save is judged with no earlier error current.
    BPC_Error().ResetForTests();
    // A folder that does not exist cannot take the temporary file.
    EXPECT_EQ(db.SaveOverlay(folder.Path("missing/ktdb.db").c_str()), BPC_ERR_FILE);
    // The database now holds "New", but both failed saves went to other paths and the file still
    // holds "Old".
    EXPECT_EQ(TestFolder::Read(path), before);
    // No temporary file is left behind.
    size_t files = 0;
    // Looks at this folder's own items only and adds 1 for each regular file. dir.db is a folder,
    // so ktdb.db alone counts, and a leftover temporary file would make it 2.
    for (const auto& item : std::filesystem::directory_iterator(folder.Path())) files += item.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(DBSystem, SaveIfDirtyWritesTheUsersDbFolder) {
    cBPC_Paths& paths = BPC_System().GetPaths();
    EXPECT_EQ(db.SaveOverlayIfDirty(), BPC_ERR_OK);  // nothing changed: nothing written

    // Without the user's folders the save fails and the changes stay marked.
    paths.Clear();
    db.SetOverlayEntry(kClubID, 1, "Edited");
    EXPECT_EQ(db.SaveOverlayIfDirty(), BPC_ERR_FILE);
    EXPECT_TRUE(db.IsDirty());
    EXPECT_TRUE(db.LastSaveFailed());
    BPC_Error().ResetForTests();

    const std::string paths_file = folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
    ASSERT_EQ(paths.Initialise(paths_file.c_str()), BPC_ERR_OK);
    // The folder and the file name are joined with nothing between them, so the folder must end
    // with a separator.
    const std::string target = std::string(paths.GetDbFolder().c_str()) + "ktdb.db";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // It is an ASSERT placed before the save, so that a wrong folder ends the test before anything
    // is written there.
    ASSERT_EQ(target.rfind(folder.Path(), 0), 0u);  // inside the test folder
    EXPECT_EQ(db.SaveOverlayIfDirty(), BPC_ERR_OK);
    EXPECT_FALSE(db.IsDirty());
    EXPECT_FALSE(db.LastSaveFailed());
    const std::vector<uint8_t> image = db.BuildImage();
    EXPECT_EQ(TestFolder::Read(target), std::string(image.begin(), image.end()));
    // Otherwise later tests would find a db folder inside this test's folder.
    paths.Clear();
}

// Throwing every rename away is itself a change: the next save writes the 12-byte header with a count of 0.
TEST_F(DBSystem, RemoveAllIsSavedAsAnEmptyOverlay) {
    cBPC_Paths& paths = BPC_System().GetPaths();
    const std::string paths_file = folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
    ASSERT_EQ(paths.Initialise(paths_file.c_str()), BPC_ERR_OK);
    const std::string target = std::string(paths.GetDbFolder().c_str()) + "ktdb.db";
    ASSERT_EQ(target.rfind(folder.Path(), 0), 0u);  // inside the test folder
    db.SetOverlayEntry(kClubID, 1, "Edited");
    ASSERT_EQ(db.SaveOverlayIfDirty(), BPC_ERR_OK);
    // Confirms that the edit's mark is gone, so the mark seen after RemoveAll can only come from
    // RemoveAll.
    ASSERT_FALSE(db.IsDirty());

    db.RemoveAll();
    EXPECT_EQ(db.GetCount(), 0);
    EXPECT_TRUE(db.IsDirty());
    EXPECT_EQ(db.SaveOverlayIfDirty(), BPC_ERR_OK);
    const std::string bytes = TestFolder::Read(target);
    // Checked with ASSERT because the next line reads the count at offset 8, which a shorter file
    // would not have.
    ASSERT_EQ(bytes.size(), cDBSystem::HEADER_SIZE);
    EXPECT_EQ(fixtures::GetU32(bytes, 8), 0u);
    paths.Clear();
}

TEST_F(DBSystem, AFailedSaveIsSeenEvenBehindAnEarlierError) {
    cBPC_Paths& paths = BPC_System().GetPaths();
    const std::string paths_file = folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
    ASSERT_EQ(paths.Initialise(paths_file.c_str()), BPC_ERR_OK);
    const std::string target = std::string(paths.GetDbFolder().c_str()) + "ktdb.db";
    ASSERT_EQ(target.rfind(folder.Path(), 0), 0u);  // inside the test folder
    std::filesystem::create_directories(target + "/inner");  // the rename cannot replace a folder

    // An earlier error of the same severity (a damaged overlay, say) is still current.
    BPC_SETERROR(BPC_ERR_FILE_LOAD);
    db.SetOverlayEntry(kClubID, 1, "Edited");
    // A failed direct save must leave the dirty mark set, or the call after it would find nothing
    // to write and return OK. LastSaveFailed reports on SaveOverlayIfDirty only, hence the second
    // attempt.
    EXPECT_NE(db.SaveOverlay(target.c_str()), BPC_ERR_OK);
    EXPECT_NE(db.SaveOverlayIfDirty(), BPC_ERR_OK);
    EXPECT_TRUE(db.IsDirty()) << "the edit was not written, so it stays marked";
    EXPECT_TRUE(db.LastSaveFailed()) << "the failure is seen without the error system, whose error was already set";
    EXPECT_TRUE(std::filesystem::is_directory(target));
    paths.Clear();
}

TEST_F(DBSystem, SetRemoveAndFindEntries) {
    EXPECT_EQ(db.SetOverlayEntry(kClubID, 1, "A"), 0);
    EXPECT_EQ(db.SetOverlayEntry(kClubID, 2, "B"), 1);
    EXPECT_EQ(db.SetOverlayEntry(kPlayerID, 5, "C"), 2);
    EXPECT_EQ(db.SetOverlayEntry(kClubID, 2, "B2"), 1);  // replaced in place
    EXPECT_STREQ(db.GetText(1), "B2");
    EXPECT_EQ(db.GetCount(), 3);

    // Entry 0 goes, so the entries at 1 and 2 become 0 and 1. An index held from before now points
    // to another entry or past the end, until ApplyAll passes the new ones.
    EXPECT_EQ(db.SetOverlayEntry(kClubID, 1, ""), -1);  // removes, the rest move down
    EXPECT_EQ(db.GetCount(), 2);
    EXPECT_EQ(db.FindOverlayEntry(kClubID, 2), 0);
    EXPECT_EQ(db.FindOverlayEntry(kPlayerID, 5), 1);
    // Kind 9 is out of range and the text is null; the call returns -1, and the remaining entries
    // stay as they are.
    EXPECT_EQ(db.SetOverlayEntry(kClubID, 9, nullptr), -1);
    EXPECT_FALSE(db.RemoveOverlayEntry(kClubID, 9));
    EXPECT_TRUE(db.RemoveOverlayEntry(kPlayerID, 5));
    EXPECT_FALSE(db.IsValidIndex(1));
    EXPECT_TRUE(db.IsValidIndex(0));
    db.Clear();
    EXPECT_EQ(db.GetCount(), 0);
    // This is where Clear differs from RemoveAll, which marks the overlay as changed and so leads
    // to an empty file being saved.
    EXPECT_FALSE(db.IsDirty());
    // Clear also drops the apply function: nothing loads afterwards.
    const std::string path = folder.Write("k.db", fixtures::Overlay({{kClub, 1, "x"}}));
    EXPECT_EQ(db.LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    EXPECT_EQ(db.GetCount(), 0);
}

// After a removal moved the later entries down, every remaining entry is applied again with its new index.
TEST_F(DBSystem, ApplyAllPassesEveryEntryWithItsPresentIndex) {
    db.SetOverlayEntry(kClubID, 1, "A");
    db.SetOverlayEntry(kClubID, 2, "B");
    db.SetOverlayEntry(kPlayerID, 5, "C");
    db.SetOverlayEntry(kClubID, 1, "");
    ASSERT_EQ(db.ApplyAll(), BPC_ERR_OK);
    // The list was not cleared after the four edits, so a size of 2 also shows that
    // SetOverlayEntry does not call the apply function itself.
    ASSERT_EQ(g_applied.size(), 2u);
    EXPECT_EQ(g_applied[0].id, kClub);
    EXPECT_EQ(g_applied[0].kind, 2u);
    EXPECT_EQ(g_applied[0].text, "B");
    EXPECT_EQ(g_applied[0].index, 0);
    EXPECT_EQ(g_applied[1].id, kPlayer);
    EXPECT_EQ(g_applied[1].text, "C");
    EXPECT_EQ(g_applied[1].index, 1);
    db.SetApplyFunction(nullptr);
    g_applied.clear();
    EXPECT_EQ(db.ApplyAll(), BPC_ERR_OK);
    EXPECT_TRUE(g_applied.empty());
}

TEST_F(DBSystem, WorkerSaveAndEditsDoNotInterleave) {
    for (uint32_t i = 1; i <= 50; ++i) db.SetOverlayEntry(cID(1, static_cast<uint16_t>(i)), 1, "start");
    const std::string path = folder.Path("ktdb.db");
    // Atomic because the worker reads it while this thread sets it.
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) db.SaveOverlay(path.c_str());
    });
    for (int round = 0; round < 200; ++round) {
        const cID id(1, static_cast<uint16_t>(1 + round % 50));
        db.SetOverlayEntry(id, 1, round % 2 ? "odd" : "even round text");
        // Every third round adds this entry, the next removes it and the one after finds nothing
        // to remove. The count thus moves between 50 and 51 during the saves, and a save that
        // mixed two states could write a count that disagrees with its records.
        db.SetOverlayEntry(cID(2, 1), 2, round % 3 ? "" : "added");
    }
    // Must come before the join, as the worker loops until it sees the flag.
    stop = true;
    worker.join();
    // The worker's last save may be older than the last edits, so one more save is needed before
    // the file can be compared with the image.
    ASSERT_EQ(db.SaveOverlay(path.c_str()), BPC_ERR_OK);
    const std::string bytes = TestFolder::Read(path);
    ASSERT_GE(bytes.size(), 12u);
    // The size must follow from the file's own count: 50 entries give 12 + 264 * 50 = 13212 bytes.
    EXPECT_EQ(bytes.size(), 12 + 264 * static_cast<size_t>(fixtures::GetU32(bytes, 8)));
    const std::vector<uint8_t> image = db.BuildImage();
    EXPECT_EQ(bytes, std::string(image.begin(), image.end()));
}

TEST_F(DBSystem, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid =
        fixtures::Overlay({{kClub, 1, "Athletic"}, {kPlayer, 4, "Jo"}, {kPlayer, 5, "Bloggs"}, {kClub, 2, "Park"}});
    // A fixed seed makes the generator give the same numbers in each run, so a failing round can
    // be repeated.
    std::mt19937 rng(264);
    for (int i = 0; i < 1500; ++i) {
        BPC_Error().ResetForTests();
        g_applied.clear();
        // LoadImage takes no clear flag and adds to what is there, so the previous round's entries
        // must go first.
        db.RemoveAll();
        const std::string bytes = fixtures::Mutate(valid, rng);
        const int32_t result = db.LoadImage(Bytes(bytes), bytes.size());
        if (result != BPC_ERR_OK) {
            // A refusal is all or nothing: records read before the damage was found must not
            // remain.
            EXPECT_EQ(db.GetCount(), 0);
            continue;
        }
        // One call for each entry holds for images that do not repeat an id and kind; a repeat is
        // applied again at the index of an existing entry.
        ASSERT_EQ(static_cast<size_t>(db.GetCount()), g_applied.size());
        for (int32_t k = 0; k < db.GetCount(); ++k) {
            EXPECT_LE(std::strlen(db.GetText(k)), 255u);
            EXPECT_TRUE(cDBSystem::IsValidKind(g_applied[k].kind));
            // Whatever the damage, an accepted entry has both halves of its id, the same rule that
            // drops the "no item" and "no type" records in the first test.
            EXPECT_NE(g_applied[k].id & 0xFFFFu, 0u);
            EXPECT_NE(g_applied[k].id >> 16, 0u);
            EXPECT_EQ(g_applied[k].index, k);
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
