/** @file cKT_UnityFactory_test.cpp Players' unity objects made on demand, released when they leave the user's club, emptied on reset and kept in the UNIFAC block. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KT_SaveHarness.h"
#include "KT_UnityWorld.h"
#include "cKT_Mover.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using unity_test::Club_ID;
using unity_test::Player_ID;

// Every test here works on the one factory that KT_UnityFactory() returns, so objects are counted
// and released there rather than in a local copy. Blocks reach it through the save harness: either
// Serialise_Out writes one or a test supplies hand-made bytes, and Serialise_In then reads it
// back.
class UnityFactoryTest : public unity_test::UnityWorld {
protected:
    static cKT_UnityFactory& Factory() { return KT_UnityFactory(); }
    // The loader's result is picked up from the global g_load_result, so it has to be read before
    // another load replaces it.
    int32_t Load() {
        save.Load([] { return KT_UnityFactory().Serialise_In(); });
        return kt_test::g_load_result;
    }
    // Puts a hand-built stream where a real save would be, so the next Load reads exactly these
    // bytes.
    int32_t Save_Bytes(const std::string& bytes) { return save.SaveStream(bytes); }
    kt_test::SaveHarness save;
};

TEST_F(UnityFactoryTest, AUserClubPlayerGetsHisUnityOnFirstUseAndLosesItWhenHeLeaves) {
    cKT_Player& player = Make(1, USER_CLUB);
    // The formation must be set before the first Update_Unity, because the tactic table is filled
    // from it when the object is made: formation 4 gives tactic[4] the value 1.
    team.team.formation = 4;
    EXPECT_EQ(player.Get_Unity_Object(), nullptr);
    player.Update_Unity();
    cKT_PlayerUnity* unity = player.Get_Unity_Object();
    ASSERT_NE(unity, nullptr);
    EXPECT_EQ(unity->owner, &player);
    EXPECT_EQ(Factory().GetCount(), 1);
    EXPECT_EQ(player.Get_Unity(), unity) << "the same object afterwards";
    EXPECT_EQ(unity->tactic[4], 1.0f) << "initialised from the user's formation";

    player.Set_Contract_Club_ID(Club_ID(AI_CLUB));
    player.Update_Unity();
    EXPECT_EQ(player.Get_Unity_Object(), nullptr);
    EXPECT_EQ(Factory().GetCount(), 0);
    // A second update finds no object to release and must not make one either.
    player.Update_Unity();
    EXPECT_EQ(player.Get_Unity_Object(), nullptr) << "no unity away from the user's club";
}

TEST_F(UnityFactoryTest, ResetLeavesNoPlayerHoldingAUnityObject) {
    cKT_Player& a = Make(1, USER_CLUB);
    cKT_Player& b = Make(2, USER_CLUB);
    ASSERT_NE(a.Get_Unity(), nullptr);
    ASSERT_NE(b.Get_Unity(), nullptr);
    ASSERT_EQ(Factory().GetCount(), 2);
    // Reset has to clear the players' own pointers as well as the factory's count, or a and b
    // would point at objects already given back.
    Factory().Reset();
    EXPECT_EQ(Factory().GetCount(), 0);
    EXPECT_EQ(a.Get_Unity_Object(), nullptr);
    EXPECT_EQ(b.Get_Unity_Object(), nullptr);
    // After a reset the next use makes a fresh object, so the count is 1 again before the player
    // is erased.
    ASSERT_NE(a.Get_Unity(), nullptr);
    players.erase(1);  // a player who goes away returns his object
    EXPECT_EQ(Factory().GetCount(), 0);
}

TEST_F(UnityFactoryTest, UnityObjectsSaveAndComeBackToTheirPlayers) {
    cKT_Player& a = Make(1, USER_CLUB);
    cKT_Player& b = Make(2, USER_CLUB);
    Make(3, USER_CLUB).Get_Unity();
    // The indices 18, 4 and 25 are the last slots of the 19, 5 and 26 value tables, so a copy that
    // stops short would show. The values are sums of powers of two, which a float holds exactly,
    // so plain equality is enough.
    a.Get_Unity()->positional[18] = 0.125f;
    a.Get_Unity()->style[4] = 0.375f;
    a.Get_Unity()->tactic[25] = 0.625f;
    a.Get_Unity()->overall = 1.5f;
    a.Get_Unity()->time_at_club = 0.25f;
    b.Get_Unity()->tactic[1] = 0.5f;
    ASSERT_EQ(save.Save([] { return KT_UnityFactory().Serialise_Out(); }), BPC_ERR_OK);

    players.erase(3);  // gone by the load: his record is passed over
    entities.erase(Player_ID(3).GetValue());
    // Changing the live value before the reset means that 0.125 can only come back from the saved
    // block.
    a.Get_Unity()->positional[18] = 0.0f;
    Factory().Reset();
    EXPECT_EQ(Load(), BPC_ERR_OK);
    // Three records were written, but the one for player 3 finds no owner, which leaves two
    // objects.
    EXPECT_EQ(Factory().GetCount(), 2);
    ASSERT_NE(a.Get_Unity_Object(), nullptr);
    EXPECT_EQ(a.Get_Unity_Object()->owner, &a);
    EXPECT_EQ(a.Get_Unity_Object()->positional[18], 0.125f);
    EXPECT_EQ(a.Get_Unity_Object()->style[4], 0.375f);
    EXPECT_EQ(a.Get_Unity_Object()->tactic[25], 0.625f);
    EXPECT_EQ(a.Get_Unity_Object()->overall, 1.5f);
    EXPECT_EQ(a.Get_Unity_Object()->time_at_club, 0.25f);
    ASSERT_NE(b.Get_Unity_Object(), nullptr);
    EXPECT_EQ(b.Get_Unity_Object()->tactic[1], 0.5f);
}

// Builds one record by hand: seven header words, with the overall at 1.0 and the time at club at
// 0.5, followed by the table values. The counts are written as given, even when they are
// impossible, so that a test can see them refused.
std::vector<uint8_t> Record(cID owner, uint32_t positions, uint32_t styles, uint32_t tactics) {
    std::vector<uint8_t> out;
    for (uint32_t word : {7u, owner.GetValue(), 0x3F800000u, 0x3F000000u, positions, styles, tactics})
        kt_test::AppendU32(out, word);
    // Values for the counts as given, at most a whole record's worth.
    const uint64_t values = static_cast<uint64_t>(positions) + styles + tactics;
    // The cap is 19 + 5 + 26 = 50 values, so a count of 0xFFFFFFFF still gives a small record. The
    // sum is held in 64 bits so that large counts cannot wrap round.
    for (uint64_t i = 0; i < values && i < 50; ++i) kt_test::AppendU32(out, 0x3E800000u);  // 0.25
    return out;
}

TEST_F(UnityFactoryTest, RecordsOfOtherOwnersAreSkippedAndShortCountsReadWhatTheyHold) {
    cKT_Player& a = Make(1, USER_CLUB);
    // The first record belongs to a club and carries all 50 values. The reader must step over its
    // full length, or it would look for the player's record in the wrong place.
    std::vector<uint8_t> bytes = Record(Club_ID(USER_CLUB), 19, 5, 26);
    const std::vector<uint8_t> mine = Record(Player_ID(1), 2, 0, 3);
    bytes.insert(bytes.end(), mine.begin(), mine.end());
    ASSERT_EQ(Save_Bytes(kt_test::StreamOf({{"UNIFAC", cKT_PlayerUnity::HEADER_SIZE, 2, bytes}})), BPC_ERR_OK);
    EXPECT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(Factory().GetCount(), 1);
    cKT_PlayerUnity* unity = a.Get_Unity_Object();
    ASSERT_NE(unity, nullptr);
    // With counts 2, 0 and 3, positional slots 0 and 1 and tactic slots 0 to 2 are read as 0.25,
    // while the slots after them stay at zero.
    EXPECT_EQ(unity->positional[1], 0.25f);
    EXPECT_EQ(unity->positional[2], 0.0f);
    EXPECT_EQ(unity->tactic[2], 0.25f);
    EXPECT_EQ(unity->tactic[3], 0.0f);
    EXPECT_EQ(unity->style[0], 0.0f);
    EXPECT_EQ(unity->time_at_club, 0.5f);
}

TEST_F(UnityFactoryTest, CountsBeyondTheTablesAreRefusedAsCorrupt) {
    Make(1, USER_CLUB);
    // The first three cases each exceed one table by a single value (20 over 19, 6 over 5, 27 over
    // 26), and the last is a huge count.
    for (const auto& counts : {std::vector<uint32_t>{20, 5, 26}, {19, 6, 26}, {19, 5, 27}, {0xFFFFFFFFu, 0, 0}}) {
        const std::vector<uint8_t> bytes = Record(Player_ID(1), counts[0], counts[1], counts[2]);
        ASSERT_EQ(Save_Bytes(kt_test::StreamOf({{"UNIFAC", cKT_PlayerUnity::HEADER_SIZE, 1, bytes}})), BPC_ERR_OK);
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD) << counts[0] << " " << counts[1] << " " << counts[2];
        EXPECT_EQ(Factory().GetCount(), 0);
        EXPECT_EQ(players[1]->Get_Unity_Object(), nullptr);
    }
}

TEST_F(UnityFactoryTest, ValuesThatAreNotNumbersOrOutsideZeroToOneAreRefused) {
    Make(1, USER_CLUB);
    // Word 2 is the overall, 3 the time at club, then the counts; values start at word 7.
    struct Case {
        size_t word;
        uint32_t bits;
        const char* what;
    };
    // Word 7 + 19 = 26 is the first style, and 7 + 19 + 5 + 25 = 56 is the last word of the
    // record. The overall is tried only with values that are not finite, as it has no upper limit
    // of one.
    const Case cases[] = {
        {3, 0x7FC00000u, "time at club NaN"},       {3, 0x7F800000u, "time at club +inf"},
        {3, 0xFF800000u, "time at club -inf"},      {3, 0x3FC00000u, "time at club 1.5"},
        {3, 0xBF800000u, "time at club -1"},        {2, 0x7FC00000u, "overall NaN"},
        {2, 0xFF800000u, "overall -inf"},           {7, 0x7F800000u, "positional +inf"},
        {7 + 19, 0x40000000u, "style 2"},           {7 + 19 + 5 + 25, 0xFFC00000u, "last tactic NaN"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Record(Player_ID(1), 19, 5, 26);
        // Words are four bytes wide, so word 3 is patched at byte 12.
        BPC_PutU32(bytes.data() + 4 * c.word, c.bits);
        ASSERT_EQ(Save_Bytes(kt_test::StreamOf({{"UNIFAC", cKT_PlayerUnity::HEADER_SIZE, 1, bytes}})), BPC_ERR_OK);
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD) << c.what;
        EXPECT_EQ(players[1]->Get_Unity_Object(), nullptr) << c.what;
        // Clears the error of the refused load before the next case starts.
        BPC_Error().ResetForTests();
    }
    // The edges of the range and a large overall load.
    std::vector<uint8_t> bytes = Record(Player_ID(1), 19, 5, 26);
    // Bytes 8, 12 and 28 are words 2, 3 and 7: the overall, the time at club and the first
    // positional value. Exactly 0 and exactly 1 both count as inside the range.
    BPC_PutU32(bytes.data() + 8, 0x47C35000u);  // overall 100000
    BPC_PutU32(bytes.data() + 12, 0x00000000u);
    BPC_PutU32(bytes.data() + 28, 0x3F800000u);
    ASSERT_EQ(Save_Bytes(kt_test::StreamOf({{"UNIFAC", cKT_PlayerUnity::HEADER_SIZE, 1, bytes}})), BPC_ERR_OK);
    EXPECT_EQ(Load(), BPC_ERR_OK);
    ASSERT_NE(players[1]->Get_Unity_Object(), nullptr);
    EXPECT_EQ(players[1]->Get_Unity_Object()->time_at_club, 0.0f);
    EXPECT_EQ(players[1]->Get_Unity_Object()->positional[0], 1.0f);
}

TEST_F(UnityFactoryTest, AnEmptyBlockWarnsAndLeavesNoUnityOfTheGameBefore) {
    cKT_Player& a = Make(1, USER_CLUB);
    // No unity has been asked for yet, so the saved block has no records. The object made
    // afterwards stands for the game before and must be gone after the load.
    ASSERT_EQ(save.Save([] { return KT_UnityFactory().Serialise_Out(); }), BPC_ERR_OK);
    ASSERT_NE(a.Get_Unity(), nullptr);
    EXPECT_EQ(Load(), BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(Factory().GetCount(), 0);
    EXPECT_EQ(a.Get_Unity_Object(), nullptr);
}

TEST_F(UnityFactoryTest, SeededMutationsOfTheBlockAreRefusedOrLoadOnlyPlayersObjects) {
    Make(1, USER_CLUB);
    Make(2, USER_CLUB);
    std::vector<uint8_t> bytes = Record(Player_ID(1), 19, 5, 26);
    const std::vector<uint8_t> second = Record(Player_ID(2), 19, 5, 26);
    bytes.insert(bytes.end(), second.begin(), second.end());
    const std::string good = kt_test::StreamOf({{"UNIFAC", cKT_PlayerUnity::HEADER_SIZE, 2, bytes}});
    // The fixed seed repeats the same damage on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(4114);
    for (int round = 0; round < 80; ++round) {
        const std::string damaged = kt_test::DamageStream(
            good, random, round, {0, 19, 26, 27, 0xFFFFFFFFu, Player_ID(2).GetValue(), Club_ID(3).GetValue()});
        ASSERT_EQ(Save_Bytes(damaged), BPC_ERR_OK);
        // The result is ignored because a damaged block may be refused or still load. What must
        // hold either way is that each object left has an owner, and that this owner points back
        // at the same object.
        Load();
        for (int32_t index = 0; index < cKT_UnityFactory::CAPACITY; ++index) {
            const cKT_PlayerUnity* unity = Factory().GetAt(index);
            if (unity == nullptr) continue;
            ASSERT_NE(unity->owner, nullptr) << "round " << round;
            EXPECT_EQ(unity->owner->Get_Unity_Object(), unity) << "round " << round;
        }
        Factory().Reset();
        BPC_Error().ResetForTests();
    }
}

TEST(Mover, EveryWordStartsAtItsValueAndALoadCopiesElevenWords) {
    cKT_Mover mover;
    for (int32_t i = 0; i < cKT_Mover::WORDS; ++i) EXPECT_EQ(mover.words[i], i == 6 ? 1u : 0u) << i;
    std::vector<uint8_t> record;
    // The values 100 to 110 all differ, so a word copied to the wrong place would be noticed.
    for (uint32_t i = 0; i < cKT_Mover::WORDS; ++i) kt_test::AppendU32(record, 100 + i);
    // A record one byte short is refused before anything is copied, so word 0 keeps its starting
    // value.
    EXPECT_FALSE(mover.Serialise_In(record.data(), record.size() - 1));
    EXPECT_EQ(mover.words[0], 0u);
    ASSERT_TRUE(mover.Serialise_In(record.data(), record.size()));
    for (int32_t i = 0; i < cKT_Mover::WORDS; ++i) EXPECT_EQ(mover.words[i], 100u + static_cast<uint32_t>(i));
    mover.Reset();
    EXPECT_EQ(mover.words[6], 1u);
    EXPECT_EQ(mover.words[10], 0u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
