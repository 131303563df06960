/** @file cWB_Formations_test.cpp The sample world's formation files read back through the match engine. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KTME_Formations.h"
#include "KTME_Pitch.h"
#include "KT_FormationFiles.h"
#include "cBPC_Error.h"
#include "cWB_Builder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

class SampleFormations : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new WB_World(cWB_Description::Load(KT_WORLD_FILE));
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void SetUp() override {
        BPC_Error().ResetForTests();
        table = std::make_unique<KTME_FormationTable>();
        Free_Formations(*table);
        // The formation files of the world the build made, only read.
        Load_Formations_From(*table, KT_BUILT_WORLD "/assets/");
    }
    void TearDown() override {
        Free_Formations(*table);
        BPC_Error().ResetForTests();
    }
    // The loaded record of a formation id.
    const KTME_FormationRecord* Record(uint32_t formation) const {
        const char* const name = kt_formations::FormationFileName(formation);
        for (int32_t i = 0; i < KTME_FormationTable::FORMATIONS; ++i)
            if (std::strcmp(KTME_FORMATION_FILES[i], name) == 0) return &table->records[i];
        return nullptr;
    }

    static inline WB_World* world = nullptr;
    std::unique_ptr<KTME_FormationTable> table;
};

// Every file is there: the counts of each shape, none left as constructed.
TEST_F(SampleFormations, EachFileHoldsItsShape) {
    ASSERT_EQ(table->count, 25);
    struct Row {
        const char* file;
        int32_t defenders, midfielders, forwards;
    };
    const Row rows[25] = {
        {"352a", 3, 5, 2}, {"352d", 3, 5, 2}, {"352n", 3, 5, 2}, {"352s", 3, 5, 2}, {"424a", 4, 2, 4},
        {"424d", 4, 2, 4}, {"424n", 4, 2, 4}, {"433a", 4, 3, 3}, {"433d", 4, 3, 3}, {"433n", 4, 3, 3},
        {"442a", 4, 4, 2}, {"442c", 4, 4, 2}, {"442d", 4, 4, 2}, {"442i", 4, 4, 2}, {"442n", 4, 4, 2},
        {"451a", 4, 5, 1}, {"451d", 4, 5, 1}, {"451n", 4, 5, 1}, {"532a", 5, 3, 2}, {"532d", 5, 3, 2},
        {"532n", 5, 3, 2}, {"532s", 5, 3, 2}, {"541a", 5, 4, 1}, {"541d", 5, 4, 1}, {"541n", 5, 4, 1},
    };
    for (int32_t i = 0; i < 25; ++i) {
        const KTME_FormationRecord& r = table->records[i];
        EXPECT_STREQ(KTME_FORMATION_FILES[i], rows[i].file);
        EXPECT_EQ(r.defenders, rows[i].defenders) << rows[i].file;
        EXPECT_EQ(r.midfielders, rows[i].midfielders) << rows[i].file;
        EXPECT_EQ(r.forwards, rows[i].forwards) << rows[i].file;
        EXPECT_EQ(r.defenders + r.midfielders + r.forwards, 10) << rows[i].file;
    }
}

// The builder checks cells against its own copy of the engine's zones: the two must not drift apart.
TEST(FormationZones, AreTheEngines) {
    for (int16_t column = 0; column < kt_formations::COLUMNS; ++column)
        for (int16_t row = 0; row < kt_formations::ROWS; ++row)
            EXPECT_EQ(kt_formations::ZONES[column][row], Zone_Position(KTME_GridCell{column, row, 0, 0}))
                << column << "," << row;
}

// Each tactic's slots stand where described, and the engine reads each cell back as the slot's position (the
// wide midfielders 9 and 10 as 16 and 17).
TEST_F(SampleFormations, CellsAreTheTacticsPositions) {
    ASSERT_EQ(world->tactics.size(), 25u);
    for (const WB_Tactic& t : world->tactics) {
        const KTME_FormationRecord* record = Record(t.formation);
        ASSERT_NE(record, nullptr) << t.formation;
        EXPECT_EQ(Formation_Cell(0, record, false), (KTME_GridCell{5, 0, 0, 0}));
        for (int32_t slot = 1; slot <= 10; ++slot) {
            const KTME_GridCell cell = Formation_Cell(slot, record, false);
            EXPECT_EQ(cell.x, t.cells[slot - 1][0]) << t.formation << " slot " << slot;
            EXPECT_EQ(cell.y, t.cells[slot - 1][1]) << t.formation << " slot " << slot;
            EXPECT_EQ(cell.fine, 0);
            const uint32_t position = t.positions[slot];
            const int32_t expected = position == 9 ? 16 : position == 10 ? 17 : static_cast<int32_t>(position);
            EXPECT_EQ(Zone_Position(cell), expected) << t.formation << " slot " << slot;
        }
    }
}

// Where a slot makes for, through the position table, from its formation cell.
TEST_F(SampleFormations, SlotsMakeForTheirTargets) {
    struct Row {
        uint32_t formation;
        int32_t slot;
        bool attacking, mirror;
        int32_t ball_column, ball_row;  // on the pitch
        int16_t to_column, to_row;      // on the pitch
    };
    const Row rows[] = {
        {1, 9, true, false, 5, 8, 5, 16},   // the striker at (5, 14): two rows up, held at the far end
        {1, 5, false, false, 10, 0, 4, 7},  // the wide midfielder at (1, 11) drawn across and back
        {2, 7, true, true, 9, 16, 9, 9},    // a code-9 midfielder at (1, 8) of a side attacking down
        {17, 1, false, false, 5, 8, 2, 2},  // the full back at (1, 3): a column in and a row back
    };
    for (const Row& r : rows) {
        const KTME_FormationRecord* record = Record(r.formation);
        ASSERT_NE(record, nullptr);
        const KTME_GridCell cell = Formation_Cell(r.slot, record, false);
        const ZVec3f ball{static_cast<float>(r.ball_column * 1000 + 500), 0.0f,
                          static_cast<float>(r.ball_row * 1000 + 500)};
        const KTME_GridCell target = Position_Table_Lookup(*table, ball, cell, r.attacking, r.mirror);
        EXPECT_EQ(target, (KTME_GridCell{r.to_column, r.to_row, 0, 0})) << r.formation << " slot " << r.slot;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
