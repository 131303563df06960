/** @file cKT_Team_Selection_tactic_test.cpp The selection written into a tactic, whole or not at all. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Tactic.h"
#include "cKT_Team_Selection.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
cID SelectionPlayer(int32_t n) { return cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(n)); }

// Starters 1-11 in slots 0-10, substitutes 21-27, a tactic holding others with its own positions.
struct SelectionTacticPair {
    SelectionTacticPair() {
        // The player and club type numbers come from the type system.
        if (!BPC_System().GetTypes().IsInitialised()) BPC_System().GetTypes().Initialise();
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) {
            selection.starters[k].player = SelectionPlayer(1 + k);
            selection.starters[k].position = 1;
            tactic.slots[k].player = SelectionPlayer(50 + k);
            tactic.slots[k].position = static_cast<uint8_t>(2 + k);
        }
        for (int32_t k = 0; k < cKT_Team_Selection::BENCH_PICKED; ++k) {
            selection.bench[k].player = SelectionPlayer(21 + k);
            tactic.substitutes[k] = SelectionPlayer(70 + k);
        }
        // The places past the seven picked are not the tactic's.
        selection.bench[7].player = SelectionPlayer(99);
    }
    cKT_Team_Selection selection;
    cKT_Tactic tactic;
};
}  // namespace

TEST(SelectionToTactic, StartersAndSubstitutesReplaceTheTacticsPlayersAndItKeepsItsPositions) {
    SelectionTacticPair pair;
    pair.selection.starters[4].player = cID();  // an empty slot stays empty in the tactic
    ASSERT_TRUE(pair.selection.Copy_To_Tactic(&pair.tactic));
    for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) {
        EXPECT_EQ(pair.tactic.slots[k].player, k == 4 ? cID() : SelectionPlayer(1 + k)) << k;
        EXPECT_EQ(pair.tactic.slots[k].position, 2 + k) << k;
    }
    for (int32_t k = 0; k < cKT_Tactic::SUBSTITUTE_COUNT; ++k) EXPECT_EQ(pair.tactic.substitutes[k], SelectionPlayer(21 + k));
    EXPECT_EQ(LineUp_Find_Starter(SelectionPlayer(3), &pair.tactic), 2);
    EXPECT_EQ(LineUp_Find_Substitute(SelectionPlayer(27), &pair.tactic), 6);
    EXPECT_FALSE(pair.selection.Copy_To_Tactic(nullptr));
}

TEST(SelectionToTactic, ASlotHoldingNoPlayerIsReportedAndTheTacticKeptWhole) {
    const struct Case {
        const char* what;
        bool bench;
        int32_t slot;
        std::string line;
    } cases[] = {
        {"a club in the goalkeeper's slot", false, 0, "Bad Squad Index 0\n"},
        {"a club in the last slot", false, 10, "Bad Squad Index 10\n"},
        {"a club on the bench", true, 6, "Bad Bench Index 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionTacticPair pair;
        const cID club(KTCORE_TYPEID_Club, 3);
        (c.bench ? pair.selection.bench[c.slot] : pair.selection.starters[c.slot]).player = club;
        DebugCapture capture;
        EXPECT_FALSE(pair.selection.Copy_To_Tactic(&pair.tactic));
        EXPECT_TRUE(capture.Has(c.line));
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) EXPECT_EQ(pair.tactic.slots[k].player, SelectionPlayer(50 + k));
        for (int32_t k = 0; k < cKT_Tactic::SUBSTITUTE_COUNT; ++k) EXPECT_EQ(pair.tactic.substitutes[k], SelectionPlayer(70 + k));
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
