/** @file KTME_Formations_test.cpp Loading posinfo.bin and the formation files; formation lookups and targets. */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KTME_FormationFiles.h"
#include "KTME_Formations.h"
#include "KTME_TestTypes.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Writes small formation and position table files into a test folder, loads them into a
// KTME_FormationTable and checks what the lookups then return. The files are built by the writers
// in KTME_FormationFiles.h, whose cells follow from their indexes, so a wrong offset shows as a
// wrong cell. Some tests go through Load_Formations and so need the paths the fixture sets up;
// others hand bytes straight to the two readers. Damaged input must be refused as a whole and
// leave cleared values behind.
cID Tactic(uint16_t formation) { return cID(KTCORE_TYPEID_Tactic, formation); }

// The sum of a formation file's three line counts (bytes 48-59), or -1 when one is outside 0-10.
int32_t Lines_At(const std::string& bytes) {
    // The caller must have checked that 60 bytes are there. The counts are little-endian and read
    // unsigned, so a negative one becomes huge and fails the same test as 11 does. With each count
    // held to 10, the sum cannot overflow.
    int32_t sum = 0;
    for (size_t at = 48; at < 60; at += 4) {
        uint32_t n = 0;
        // The cast to uint8_t comes first because char may be signed: a byte such as 0xFF would
        // otherwise widen to all ones and spoil the higher bytes.
        for (size_t b = 0; b < 4; ++b) n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + b])) << (8 * b);
        if (n > 10) return -1;
        sum += static_cast<int32_t>(n);
    }
    return sum;
}

// Each test gets its own folder and table, but the paths and the error state are reached through
// global accessors and outlive the test, so TearDown resets both for the next one.
class Formations : public ::testing::Test {
protected:
    void SetUp() override {
        ktme_test::RegisterTypes();
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        BPC_Paths().SetRoot((folder.Path() + "/").c_str());
        // A doubled separator, as paths.txt may give one: the loader makes it single.
        BPC_Paths().AddPath("[ASSETS]", "<ASSETS>", "assets//");
        // Every test starts from a table with no records and with KTME_NO_CELL in its positions;
        // FileIndexByFormation checks for a null record without loading anything.
        Free_Formations(*table);
    }
    void TearDown() override {
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    TestFolder folder;
    std::unique_ptr<KTME_FormationTable> table = std::make_unique<KTME_FormationTable>();
};

}  // namespace

TEST_F(Formations, LoadsTheTableAndTheFilesThatAreThereWhole) {
    folder.Write("assets/posinfo.bin", ktme_test::PositionFile());
    folder.Write("assets/442n.for", ktme_test::FormationFile(4, 4, 2));
    // A whole file is 16 + 32 + 12 + 10 * 6 = 120 bytes.
    folder.Write("assets/352a.for", ktme_test::FormationFile(3, 5, 2).substr(0, 119));  // one byte short
    // 433n is missing.
    DebugCapture capture;
    Load_Formations(*table);
    // The count is the number of formations, not of files read: it is 25 here with a single good
    // formation file, and also when no file exists.
    EXPECT_EQ(table->count, 25);
    // Only the truncated file is reported. Files that are missing, 433n among them, are passed
    // over silently.
    ASSERT_EQ(capture.Get().size(), 1u);
    EXPECT_NE(capture.Get()[0].find("352a.for refused: 119 bytes"), std::string::npos) << capture.Get()[0];
    EXPECT_EQ(capture.Get()[0].find("//"), std::string::npos);

    // Formation 1 is 442n.
    const KTME_FormationRecord* r = Formation_Record(*table, Tactic(1));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->defenders, 4);
    EXPECT_EQ(Formation_Midfielders(*table, Tactic(1)), 4);
    EXPECT_EQ(Formation_Forwards(*table, Tactic(1)), 2);
    EXPECT_EQ(Formation_Cell(3, r, false), (KTME_GridCell{3, 4, 0, 0}));
    // Slot 10 is written as the fine cell (10, 11). Fine cells mirror on a 33 by 51 grid: 32 - 10
    // = 22 and 50 - 11 = 39.
    EXPECT_EQ(Formation_Cell(10, r, true), (KTME_GridCell{22, 39, 1, 0}));
    // The goalkeeper is (5, 0) whatever the file says; mirrored (5, 16).
    EXPECT_EQ(Formation_Cell(0, r, false), (KTME_GridCell{5, 0, 0, 0}));
    // The goalkeeper's cell needs no record, so slot 0 works even with a null one.
    EXPECT_EQ(Formation_Cell(0, nullptr, true), (KTME_GridCell{5, 16, 0, 0}));
    for (int32_t slot : {-1, 11, 1000}) EXPECT_EQ(Formation_Cell(slot, r, false), KTME_NO_CELL);

    // The truncated 352a (formation 12) and the missing 433n (formation 6) keep cleared cells.
    EXPECT_EQ(Formation_Defenders(*table, Tactic(12)), 0);
    EXPECT_EQ(Formation_Cell(1, Formation_Record(*table, Tactic(12)), false), KTME_NO_CELL);
    EXPECT_EQ(Formation_Cell(4, Formation_Record(*table, Tactic(6)), false), KTME_NO_CELL);

    // This is the last cell of the file, so a wrong stride in any dimension would miss it. It is
    // the coarse cell (10, 13); the entry checked next is the fine cell (5, 13).
    EXPECT_EQ(table->positions[10][16][1][10][16], ktme_test::PositionEntry(10, 16, 1, 10, 16));
    EXPECT_EQ(table->positions[3][7][0][2][9], ktme_test::PositionEntry(3, 7, 0, 2, 9));

    Free_Formations(*table);
    EXPECT_EQ(Formation_Record(*table, Tactic(1)), nullptr);
    EXPECT_EQ(Formation_Defenders(*table, Tactic(1)), 0);
    EXPECT_EQ(table->positions[10][16][1][10][16], KTME_NO_CELL);
}

TEST_F(Formations, ShortOrMissingPositionTableLeavesEntriesCleared) {
    DebugCapture capture;
    Load_Formations(*table);  // no files at all
    EXPECT_TRUE(capture.Get().empty());
    EXPECT_EQ(table->positions[0][0][0][0][0], KTME_NO_CELL);
    EXPECT_EQ(table->count, 25);

    const std::string whole = ktme_test::PositionFile();
    // The full size is the 16-byte header and 11 * 17 * 2 * 11 * 17 = 69938 cells of 6 bytes,
    // 419644 in all.
    folder.Write("assets/posinfo.bin", whole.substr(0, whole.size() - 1));
    Load_Formations(*table);
    ASSERT_EQ(capture.Get().size(), 1u);
    EXPECT_NE(capture.Get()[0].find("posinfo.bin refused: 419643 bytes, needs 419644"), std::string::npos);
    EXPECT_EQ(table->positions[0][0][0][0][0], KTME_NO_CELL);
}

TEST_F(Formations, FileIndexByFormation) {
    struct Case {
        cID tactic;
        const char* file;
    };
    const Case cases[] = {
        {Tactic(1), "442n"},  {Tactic(5), "442c"},  {Tactic(8), "433a"},  {Tactic(10), "352s"},
        {Tactic(12), "352a"}, {Tactic(14), "532s"}, {Tactic(17), "541n"}, {Tactic(20), "424n"},
        {Tactic(25), "451a"}, {cID(), "352a"},      {cID(KTCORE_TYPEID_Player, 3), "352a"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(KTME_FORMATION_FILES[Formation_File_Index(c.tactic)], c.file) << c.tactic.GetItemIndex();
    DebugCapture capture;
    // 26 is one past the last formation: it falls back to index 0 with one message, while an id
    // that is no tactic gets 352a.
    EXPECT_EQ(Formation_File_Index(Tactic(26)), 0);
    EXPECT_EQ(capture.Get().size(), 1u);
    EXPECT_EQ(Formation_Record(*table, Tactic(3)), nullptr);  // nothing loaded
}

TEST_F(Formations, PositionLookupHoldsTheBallInsideTheGrid) {
    // The file's bytes are a temporary that is gone after this statement, so the lookups below
    // also rely on the table holding its own copy.
    ASSERT_EQ(Read_Position_Table(*table, reinterpret_cast<const uint8_t*>(ktme_test::PositionFile().data()),
                                  KTME_FormationTable::POSITIONS_FILE_SIZE),
              true);
    const KTME_GridCell gk{5, 0, 0, 0};
    struct Case {
        ZVec3f ball;
        bool mirror;
        int bc, br;  // the ball cell read, in the side's orientation
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A ball cell is 1000 units a side, so 10999 falls in column 10 and 11000 is held there. The
    // huge values do not fit an integer, so they must be limited before any conversion; NaN reads
    // as cell 0.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, 0, 0},           {{10999.0f, 0.0f, 16999.0f}, false, 10, 16},
        {{11000.0f, 0.0f, 17000.0f}, false, 10, 16}, {{-250.0f, 0.0f, 17500.0f}, false, 0, 16},
        {{3.0e38f, 0.0f, -3.0e38f}, false, 10, 0},   {{nan, 0.0f, nan}, false, 0, 0},
        {{11000.0f, 0.0f, 17000.0f}, true, 0, 0},    {{2500.0f, 0.0f, 4500.0f}, true, 8, 12},
    };
    for (const Case& c : cases) {
        for (int attacking = 0; attacking < 2; ++attacking) {
            KTME_GridCell want = ktme_test::PositionEntry(5, 0, attacking, c.bc, c.br);
            // A mirrored side turns the ball cell into its own orientation, reads the entry, then
            // turns the target back. For the ball at (2500, 4500), cell (2, 4) becomes (8, 12);
            // the entry when not attacking is (2, 12), which gives (8, 4).
            if (c.mirror) Mirror_Cell(want);
            EXPECT_EQ(Position_Table_Lookup(*table, c.ball, gk, attacking == 1, c.mirror), want)
                << c.ball.x << "," << c.ball.z << " mirror " << c.mirror;
        }
    }
    // No target for a formation cell that is none, fine or off the coarse grid.
    for (const KTME_GridCell& cell : {KTME_NO_CELL, KTME_GridCell{5, 5, 1, 0}, KTME_GridCell{11, 0, 0, 0},
                                      KTME_GridCell{0, 17, 0, 0}, KTME_GridCell{-3, 2, 0, 0}})
        EXPECT_EQ(Position_Table_Lookup(*table, {5500.0f, 0.0f, 8500.0f}, cell, true, false), KTME_NO_CELL);
}

TEST_F(Formations, SeededMutationsAreRefusedOrWellFormed) {
    const std::string formation = ktme_test::FormationFile(4, 4, 2);
    std::mt19937 rng(5207);
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = fixtures::Mutate(formation, rng);
        KTME_FormationRecord record;
        const bool read = Read_Formation_Record(record, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The size test must stay first, since Lines_At reads without a bounds check. Extra bytes
        // after the 120 are no reason to refuse.
        EXPECT_EQ(read, bytes.size() >= 120 && Lines_At(bytes) == 10) << bytes.size();
        // A refused read must leave the new record as constructed, with nothing half filled in.
        if (!read) {
            EXPECT_EQ(record.defenders, 0);
            EXPECT_EQ(record.cells[0], KTME_NO_CELL);
        }
        // Whatever a record holds, a cell lookup stays a plain value.
        for (int slot = 0; slot <= 10; ++slot) (void)Formation_Cell(slot, &record, true);
    }
    // The position table: truncations refused, other damage read as cells whose lookups stay inside the table.
    const std::string positions = ktme_test::PositionFile();
    for (int i = 0; i < 40; ++i) {
        const std::string bytes = fixtures::Mutate(positions, rng);
        // Clearing between rounds keeps cells of an earlier accepted file from showing up in the
        // check after a refusal.
        Free_Formations(*table);
        const bool read = Read_Position_Table(*table, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // Size is the only condition here: cells are taken with whatever values they hold, so the
        // mirrored lookup below has to cope with targets off the grid.
        EXPECT_EQ(read, bytes.size() >= KTME_FormationTable::POSITIONS_FILE_SIZE);
        if (!read) {
            EXPECT_EQ(table->positions[0][0][0][0][0], KTME_NO_CELL);
        }
        const KTME_GridCell target = Position_Table_Lookup(*table, {100.0f, 0.0f, 100.0f}, {0, 0, 0, 0}, false, true);
        (void)target;
    }
}

TEST_F(Formations, ARecordIsTakenOnlyWhenItsLinesShareTheTenOutfieldSlots) {
    // The sum alone does not decide: -1, 6 and 5 make ten but are refused for the negative count.
    // The extreme values would overflow a plain int32_t sum, so each count has to be checked
    // before adding.
    const struct {
        int32_t d, m, f;
        bool taken;
    } cases[] = {
        {4, 4, 2, true},   {10, 0, 0, true},   {0, 0, 10, true},   {11, 0, 0, false}, {-1, 6, 5, false},
        {3, 3, 3, false},  {4, 4, 3, false},   {2147483647, 1, 0, false},           {6, -2147483647 - 1, 4, false},
        {5, 5, 2147483647, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "-" << c.m << "-" << c.f);
        folder.Write("assets/442n.for", ktme_test::FormationFile(c.d, c.m, c.f));
        Free_Formations(*table);
        // A new capture for each case keeps the message count to this load. The absent position
        // table and other formation files add no messages.
        DebugCapture capture;
        Load_Formations(*table);
        const KTME_FormationRecord* r = Formation_Record(*table, Tactic(1));
        // A refused file still leaves a record to look up; it holds zero counts and no cells,
        // unlike a freed table, which gives null.
        ASSERT_NE(r, nullptr);
        if (c.taken) {
            EXPECT_TRUE(capture.Get().empty());
            EXPECT_EQ((std::vector<int32_t>{r->defenders, r->midfielders, r->forwards}),
                      (std::vector<int32_t>{c.d, c.m, c.f}));
            EXPECT_EQ(Formation_Cell(1, r, false), (KTME_GridCell{1, 2, 0, 0}));
        } else {
            // Nothing of the file is kept: the record stays as made.
            ASSERT_EQ(capture.Get().size(), 1u);
            const std::string want = "442n.for refused: lines " + std::to_string(c.d) + "-" + std::to_string(c.m) +
                                     "-" + std::to_string(c.f) + " do not make ten";
            EXPECT_NE(capture.Get()[0].find(want), std::string::npos) << capture.Get()[0];
            EXPECT_EQ((std::vector<int32_t>{r->defenders, r->midfielders, r->forwards}), (std::vector<int32_t>{0, 0, 0}));
            EXPECT_EQ(Formation_Cell(1, r, false), KTME_NO_CELL);
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
