/** @file cKT_Tactic_Squad_test.cpp Line-ups: a player taken out of the starters before the bench, a club's default line-up copied in. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_Debug.h"
#include "KT_PeopleWorld.h"
#include "cKT_Club.h"
#include "cKT_Tactic.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// The function set as debug output captures nothing, so the text has to gather in a place it can
// reach without the fixture. That place is shared by the tests, and SetUp empties it.
std::string& Printed() {
    static std::string printed;
    return printed;
}

// Fixture with one club, number 4, whose starters are players 100 to 110 and whose bench starts at
// 200. Every club slot has position 3 while the tactic's slots have 1 to 11, so after a copy it is
// plain whose positions were kept.
class TacticSquad : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        Printed().clear();
        BPC_DebugOutput = [](const char* text) { Printed() += text; };
        club.id = Club_ID(4);
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) {
            club.selection.starters[k].player = Player_ID(static_cast<uint16_t>(100 + k));
            club.selection.starters[k].position = 3;
        }
        for (int32_t s = 0; s < cKT_Team_Selection::BENCH_PICKED; ++s)
            club.selection.bench[s].player = Player_ID(static_cast<uint16_t>(200 + s));
        // Makes the club's ID resolve to this object; Copy_From_Club is given only the ID.
        Enter(&club, club.id);
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) tactic.slots[k].position = static_cast<uint8_t>(k + 1);
    }
    void TearDown() override {
        // Puts the default output back, so that later tests do not print into this file's text.
        BPC_DebugOutput = BPC_DefaultDebugOutput;
        PeopleWorld::TearDown();
    }

    cKT_Club club;
    cKT_Tactic tactic;
};

TEST_F(TacticSquad, APlayerStartingAndOnTheBenchLeavesTheStartersFirst) {
    const cID player = Player_ID(7);
    tactic.slots[4].player = player;
    tactic.slots[9].player = player;
    tactic.substitutes[2] = player;
    tactic.substitutes[0] = Player_ID(8);

    // Each call clears one place and returns 1: first slot 4, then slot 9, and the bench only when
    // no starter matches. A caller who wants the player gone entirely must repeat the call until
    // it returns 0.
    EXPECT_EQ(tactic.Remove_Player(player), 1);
    EXPECT_EQ(tactic.slots[4].player, cID());
    EXPECT_EQ(tactic.slots[4].position, 5);  // the slot keeps its place
    EXPECT_EQ(tactic.slots[9].player, player);
    EXPECT_EQ(tactic.Remove_Player(player), 1);
    EXPECT_EQ(tactic.slots[9].player, cID());
    EXPECT_EQ(tactic.substitutes[2], player);
    EXPECT_EQ(tactic.Remove_Player(player), 1);
    EXPECT_EQ(tactic.substitutes[2], cID());
    EXPECT_EQ(tactic.substitutes[0], Player_ID(8));
    EXPECT_EQ(tactic.Remove_Player(player), 0);
    // Only the exact ID matches: the same index of another type is not the player.
    tactic.slots[0].player = player;
    EXPECT_EQ(tactic.Remove_Player(cID(KTCORE_TYPEID_Club, 7)), 0);
    EXPECT_EQ(tactic.slots[0].player, player);
}

TEST_F(TacticSquad, CopyFromClubTakesItsPlayersAndKeepsTheSlotPositions) {
    ASSERT_EQ(tactic.Copy_From_Club(club.id), 1);
    for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) {
        EXPECT_EQ(tactic.slots[k].player, Player_ID(static_cast<uint16_t>(100 + k))) << k;
        EXPECT_EQ(tactic.slots[k].position, k + 1) << k;
    }
    for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s)
        EXPECT_EQ(tactic.substitutes[s], Player_ID(static_cast<uint16_t>(200 + s))) << s;
    // Nothing printed means that no starter was asked for outside 0 to 10.
    EXPECT_EQ(Printed(), "");
}

TEST_F(TacticSquad, CopyFromClubRefusesWhatIsNoClub) {
    // In order: an empty ID, an ID of another type, a club with index 0, and a club that was never
    // entered.
    const cID refused[] = {cID(), Player_ID(4), Club_ID(0), Club_ID(5) /* resolves to nothing */};
    for (cID id : refused) {
        SCOPED_TRACE(id.GetValue());
        // Put in place first, so that a copy which cleared the slots before checking the club
        // would be noticed.
        tactic.slots[3].player = Player_ID(1);
        EXPECT_EQ(tactic.Copy_From_Club(id), 0);
        EXPECT_EQ(tactic.slots[3].player, Player_ID(1));
        EXPECT_EQ(tactic.substitutes[0], cID());
    }
}

TEST_F(TacticSquad, TheClubsStartingSlotsAreZeroToTen) {
    // Starts at a value that neither outcome gives, so both the 3 of a good slot and the 0 of a
    // bad one must have been written by the call.
    uint8_t position = 9;
    EXPECT_EQ(club.Get_Starter(10, &position), Player_ID(110));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(Printed(), "");
    for (int32_t bad : {-1, 11}) {
        // Emptied each round, because the comparison below expects exactly one message.
        Printed().clear();
        EXPECT_EQ(club.Get_Starter(bad, &position), cID());
        EXPECT_EQ(position, 0);
        EXPECT_EQ(Printed(), "Bad Squad Index " + std::to_string(bad) + "\n");
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
