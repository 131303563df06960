/** @file cKT_MoverSys_test.cpp The mover registry: creating and finding movers, the scripts' access and the MOVERSYS block. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_ScriptedTest.h"
#include "KT_Script_Functions.h"
#include "cKT_MoverSys.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Drives the mover registry from three sides: direct C++ calls, the Lua functions and the MOVERSYS
// save block. The registry is one shared object, so the fixture empties it before and after each
// test; a mover left behind would shift the indices the tests expect. Add fills a mover by writing
// its raw words, and Find or GetByID then reads it back. Block builds save data by hand, with ids
// of the test's choosing, for the loads that must be refused. Where a load is expected to fail,
// the error state is reset before the next load.
cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }
cID Club(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }

class MoverTest : public kt_test::ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        KT_MoverSys().Clear();
    }
    void TearDown() override {
        KT_MoverSys().Clear();
        ScriptedTest::TearDown();
    }
    static cKT_MoverSys& Movers() { return KT_MoverSys(); }
    // Passing an unset id lets the registry pick the lowest free index, so three calls on an empty
    // registry give movers 1, 2 and 3. The result of Create is used unchecked.
    static cKT_Mover* Add(cID player, cID from, cID to) {
        cKT_Mover* mover = Movers().Create(cID());
        mover->words[cKT_Mover::PLAYER_ID] = player.GetValue();
        mover->words[cKT_Mover::CLUB_FROM_ID] = from.GetValue();
        mover->words[cKT_Mover::CLUB_TO_ID] = to.GetValue();
        return mover;
    }
    void Register_Functions() {
        // The function table has no count; an entry with a null name ends it.
        for (const luaL_Reg* f = KT_Mover_Script_Functions(); f->name != nullptr; ++f)
            lua_register(LUA_MainState(), f->name, f->func);
    }
    // A MOVERSYS block of records, each the own id then ten words from `first`.
    static std::string Block(const std::vector<uint32_t>& ids, uint32_t first = 100) {
        std::vector<uint8_t> bytes;
        for (uint32_t id : ids) {
            kt_test::AppendU32(bytes, id);
            // Starts at word 1 because the id already fills the first place of the record. With
            // the default `first` the words are 101, 102 and so on.
            for (uint32_t word = 1; word < cKT_Mover::WORDS; ++word) kt_test::AppendU32(bytes, first + word);
        }
        // The count is taken from the ids, so the block's header and its bytes agree and only the
        // ids can be at fault.
        return kt_test::StreamOf({{"MOVERSYS", cKT_Mover::RECORD_SIZE, static_cast<int32_t>(ids.size()), bytes}});
    }
    int32_t Load_Movers() { return Load([] { return KT_MoverSys().Load(); }); }
};

TEST_F(MoverTest, ANewMoverHasOnePaymentAndNothingElse) {
    const cKT_Mover* mover = Movers().Create(cID());
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->id, cID(KTCORE_TYPEID_Mover, 1));
    for (int32_t word = 1; word < cKT_Mover::WORDS; ++word)
        EXPECT_EQ(mover->words[word], word == cKT_Mover::PAYMENTS ? 1u : 0u) << word;
    EXPECT_EQ(Movers().Create(cID(KTCORE_TYPEID_Mover, 40))->id.GetItemIndex(), 40);
    EXPECT_EQ(Movers().Create(cID(KTCORE_TYPEID_Mover, 40)), nullptr) << "an index in use is refused";
    // Drops any error left by the refused Create before the test goes on.
    BPC_Error().ResetForTests();
    // Indices 1 and 40; the refused call added nothing.
    EXPECT_EQ(Movers().Get_Count(), 2);
}

TEST_F(MoverTest, FindTakesTheLowestIndexAndAnUnsetClubMatchesAny) {
    Add(Player(5), Club(1), Club(2));
    Add(Player(5), Club(3), Club(4));
    Add(Player(6), Club(1), Club(2));
    // The movers made above have indices 1, 2 and 3. Player 5 alone fits 1 and 2, so the lower one
    // is returned. From club 1 to club 4 finds none, because both clubs must match on the same
    // mover: 1 leaves club 1, but it is 2 that joins club 4.
    const struct {
        cID player, from, to;
        uint16_t found;  // mover index, 0 for none
    } cases[] = {
        {Player(5), cID(), cID(), 1},
        {Player(5), Club(3), cID(), 2},
        {Player(5), cID(), Club(4), 2},
        {Player(5), Club(9), Club(2), 0},          // the player matches, the club he leaves does not
        {Player(5), Club(1), Club(4), 0},
        {Player(6), cID(KTCORE_TYPEID_Club, 0), Club(2), 3},  // a club id without index matches any
        {cID(0, 5), cID(), cID(), 0},              // a player id without type finds nothing
        {cID(KTCORE_TYPEID_Player, 0), cID(), cID(), 0},
    };
    for (const auto& c : cases) {
        const cKT_Mover* mover = Movers().Find(c.player, c.from, c.to);
        EXPECT_EQ(mover != nullptr ? mover->id.GetItemIndex() : 0, c.found)
            << c.player.GetValue() << " " << c.from.GetValue() << " " << c.to.GetValue();
    }
    // Movers 1 and 3 go to club 2.
    EXPECT_EQ(Movers().Count_Moves_To_Club(Club(2)), 2);
    // An unset club is no wildcard here, unlike in Find: it counts 0, not all three.
    EXPECT_EQ(Movers().Count_Moves_To_Club(cID()), 0);
}

TEST_F(MoverTest, ScriptsCreateFillAndFindAMover) {
    Register_Functions();
    // A club passed as 0 matches any, so gFound needs only the player and the club he joins.
    // gMissing names a club he does not leave, and 12345 is the id of no mover.
    RunScript("movers.lua", R"(
        local m = cKT_Mover_Create()
        cKT_Mover_SetPlayerID(m, 458757)        -- a player id
        cKT_Mover_SetClubFromID(m, 917505)
        cKT_Mover_SetClubToID(m, 917506)
        cKT_Mover_SetFee(m, -250000.7)
        cKT_Mover_SetPayments(m, 3)
        cKT_Mover_SetLoanEndTime(m, 1440)
        gMover = m
        gFound = cKT_Mover_Find(458757, 0, 917506)
        gMissing = cKT_Mover_Find(458757, 917509, 0)
        gFee = cKT_Mover_GetFee(m)
        gPayments = cKT_Mover_GetPayments(m)
        gEnd = cKT_Mover_GetLoanEndTime(m)
        gNone = cKT_Mover_GetFee(12345)
    )");
    EXPECT_EQ(Global("gMover"), static_cast<double>(cID(KTCORE_TYPEID_Mover, 1).GetValue()));
    EXPECT_EQ(Global("gFound"), Global("gMover"));
    EXPECT_EQ(Global("gMissing"), 0.0);
    // The fraction is cut towards zero: -250000.7 becomes -250000, where rounding down would give
    // -250001.
    EXPECT_EQ(Global("gFee"), -250000.0);
    EXPECT_EQ(Global("gPayments"), 3.0);
    EXPECT_EQ(Global("gEnd"), 1440.0) << "minutes from now (no game running: from 0)";
    // A getter given an unknown mover answers 0 and lets the script run on.
    EXPECT_EQ(Global("gNone"), 0.0);
}

TEST_F(MoverTest, MoversSurviveASaveAndLoadWithTheirIds) {
    cKT_Mover* first = Movers().Create(cID(KTCORE_TYPEID_Mover, 7));
    // Each word gets its own value, 1001 upwards, so two words swapped in the block would show.
    for (int32_t word = 1; word < cKT_Mover::WORDS; ++word) first->words[word] = 1000u + static_cast<uint32_t>(word);
    Add(Player(3), Club(1), Club(2));
    ASSERT_EQ(Save([] { return KT_MoverSys().Save(); }), BPC_ERR_OK);
    Movers().Clear();
    // This mover takes index 1, which the saved mover of player 3 also has, so the load has to
    // empty the registry before it places its records.
    Add(Player(99), Club(9), Club(9));  // the running game's mover must not survive the load
    ASSERT_EQ(Load_Movers(), BPC_ERR_OK);
    EXPECT_EQ(Movers().Get_Count(), 2);
    const cKT_Mover* loaded = Movers().GetByID(7);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->id, cID(KTCORE_TYPEID_Mover, 7));
    for (int32_t word = 1; word < cKT_Mover::WORDS; ++word) EXPECT_EQ(loaded->words[word], 1000u + word) << word;
    EXPECT_EQ(Movers().Find(Player(3), cID(), cID())->id, cID(KTCORE_TYPEID_Mover, 1));
    EXPECT_EQ(Movers().Find(Player(99), cID(), cID()), nullptr);
    // Movers 1 and 7 came from the block, so 2 is the lowest free index.
    EXPECT_EQ(Movers().Create(cID())->id.GetItemIndex(), 2) << "the loaded ids are taken";
}

TEST_F(MoverTest, AnEmptyBlockWarnsAndLeavesNoMover) {
    // Saved while the registry is empty, so the block holds no records.
    ASSERT_EQ(Save([] { return KT_MoverSys().Save(); }), BPC_ERR_OK);
    Add(Player(1), Club(1), Club(2));
    // The result is only a warning, but the mover added after the save is gone all the same.
    EXPECT_EQ(Load_Movers(), BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(Movers().Get_Count(), 0);
}

TEST_F(MoverTest, ARecordWithoutAFreeMoverIdEmptiesTheRegistry) {
    const uint32_t mover_5 = cID(KTCORE_TYPEID_Mover, 5).GetValue();
    // Two of the cases start with a valid mover 5, so they also show that records already read are
    // dropped when a later one is refused.
    const struct {
        const char* why;
        std::vector<uint32_t> ids;
    } cases[] = {
        {"another type", {mover_5, cID(KTCORE_TYPEID_Player, 6).GetValue()}},
        {"index 0", {cID(KTCORE_TYPEID_Mover, 0).GetValue()}},
        {"index out of range", {cID(KTCORE_TYPEID_Mover, 60000).GetValue()}},
        {"taken twice", {mover_5, mover_5}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SaveStream(Block(c.ids)), BPC_ERR_OK);
        // A mover of the running game, which a refused load must remove as well.
        Add(Player(1), Club(1), Club(2));
        EXPECT_EQ(Load_Movers(), BPC_ERR_SS_CORRUPT_LOAD) << c.why;
        EXPECT_EQ(Movers().Get_Count(), 0) << c.why;
        BPC_Error().ResetForTests();
    }
}

TEST_F(MoverTest, SeededMutationsOfTheBlockAreRefusedOrReadWhole) {
    const std::string good =
        Block({cID(KTCORE_TYPEID_Mover, 2).GetValue(), cID(KTCORE_TYPEID_Mover, 9).GetValue()});
    // The fixed seed makes a failing round repeatable by its number.
    std::mt19937 random(4401);
    // Values that put the id checks to work: mover 2 is already the first record's id, so writing
    // it into the second would take it twice.
    const std::vector<uint32_t> words = {0, 1, 44, 0xFFFFFFFFu, cID(KTCORE_TYPEID_Mover, 2).GetValue(),
                                         cID(KTCORE_TYPEID_Mover, 59999).GetValue()};
    for (int round = 0; round < 400; ++round) {
        ASSERT_EQ(SaveStream(kt_test::DamageStream(good, random, round, words)), BPC_ERR_OK);
        const int32_t result = Load_Movers();
        if (result == BPC_ERR_OK) {
            // Whatever was read is whole: every mover sits at its own Mover index.
            const auto highest = static_cast<int32_t>(Movers().GetIDSystem()->GetHighest());
            for (int32_t index = 1; index <= highest; ++index) {
                const cKT_Mover* mover = Movers().GetByID(index);
                // Free indices below the highest one are normal, since the ids come from the
                // block.
                if (mover == nullptr) continue;
                EXPECT_EQ(mover->id, cID(KTCORE_TYPEID_Mover, static_cast<uint16_t>(index))) << round;
            }
        } else {
            EXPECT_EQ(Movers().Get_Count(), 0) << "round " << round << ": a refused block leaves no mover";
        }
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
