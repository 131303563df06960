/** @file cKT_PlayerStats_test.cpp Season statistics: packed fields, kinds and combinations, moves, quick and played results. */
#include "cKT_PlayerStats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_PeopleFakes.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using people_test::Club;
using people_test::Cup;
using people_test::League;

// Names players and fixtures by index for the tests that need the fake world. A competition or
// fixture can be looked up once its facts are entered in `comps`, a club once they are in `clubs`.
// The tests on plain `TEST` read their statistics with an empty competition ID, so the kind they
// pass decides and nothing has to be entered.
class PlayerStatsTest : public people_test::PeopleTest {
protected:
    cID Player(uint16_t index) const { return cID(KTCORE_TYPEID_Player, index); }
    cID Fixture(uint16_t index) const { return cID(KTCORE_TYPEID_Fixture, index); }
};

// The league flag is tested first, so a competition with both flags is a league even at index 31.
// Indices 31 and 32 get their own kinds only with the European flag; without it 31 is an ordinary
// cup. The special cups are single indices, not a range: 64 and 66 belong to them, 65 between them
// does not.
TEST(PlayerStatsKinds, KindOfACompetition) {
    const struct {
        uint32_t flags;
        uint16_t index;
        int32_t kind;
    } cases[] = {{KT_PNP_FLAG_LEAGUE | KT_PNP_FLAG_EUROPEAN, 31, KT_STATS_LEAGUE},
                 {KT_PNP_FLAG_LEAGUE, 30, KT_STATS_LEAGUE},
                 {KT_PNP_FLAG_EUROPEAN, 31, KT_STATS_EUROPE_31},
                 {KT_PNP_FLAG_EUROPEAN, 32, KT_STATS_EUROPE_32},
                 {KT_PNP_FLAG_EUROPEAN, 30, KT_STATS_EUROPEAN},
                 {0, 30, KT_STATS_CUP_SPECIAL},
                 {0, 64, KT_STATS_CUP_SPECIAL},
                 {0, 66, KT_STATS_CUP_SPECIAL},
                 {0, 65, KT_STATS_CUP},
                 {0, 31, KT_STATS_CUP}};
    for (const auto& c : cases) EXPECT_EQ(KT_Stats_Kind_Of(c.flags, c.index), c.kind) << c.flags << "/" << c.index;
}

// Several counters share each 32-bit word, so an overflow must be cut off at the field's own width
// instead of carrying into the next counter.
TEST(PlayerStatsFields, AFieldAtItsMaximumWrapsAloneAndKeepsItsNeighbours) {
    const cKT_PlayerStats::Field fields[] = {
        cKT_PlayerStats::POINTS,     cKT_PlayerStats::APPEARANCES, cKT_PlayerStats::RED_CARDS,
        cKT_PlayerStats::YELLOW_CARDS, cKT_PlayerStats::RATING_SUM, cKT_PlayerStats::GOALS,
        cKT_PlayerStats::SHOTS_ON_TARGET, cKT_PlayerStats::SHOTS_OFF_TARGET};
    for (const auto& field : fields) {
        cKT_PlayerStats stats;
        // With all bits set, every field of every kind stands at its maximum. Adding 1 then
        // overflows the chosen field, and a carry that escaped would turn its neighbours' ones
        // into zeros.
        for (auto& entry : stats.entries) entry.words[0] = entry.words[1] = 0xFFFFFFFFu;
        stats.Add(KT_STATS_CUP, field, 1);
        // A field six bits wide starting at bit 4 would give the mask 0x3F0, and the word expected
        // after the wrap would be 0xFFFFFC0F. The shift needs a width below 32.
        const uint32_t mask = ((1u << field.width) - 1u) << field.first;
        for (int32_t k = 0; k < cKT_PlayerStats::KIND_COUNT; ++k) {
            for (int32_t w = 0; w < 2; ++w) {
                // Only the one word of the cup entry that holds the field may differ; the other
                // word and the other kinds must still be all ones.
                const uint32_t expected = k == KT_STATS_CUP && w == field.word ? ~mask : 0xFFFFFFFFu;
                EXPECT_EQ(stats.entries[k].words[w], expected) << "field at " << field.word << ":" << field.first;
            }
        }
    }
}

// Goals take six bits, so 63 + 1 = 64 is stored as 0. The shots and the rating sum are filled with
// large values that still fit, so that a stray carry or a mask that is too wide would change them.
TEST(PlayerStatsFields, AGoalPastSixtyThreeWrapsAndLeavesShots) {
    cKT_PlayerStats stats;
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 63);
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::SHOTS_ON_TARGET, 200);
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::RATING_SUM, 1000);
    stats.Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 1);
    EXPECT_EQ(stats.Get_Goals(KT_STATS_LEAGUE, cID()), 0u);
    EXPECT_EQ(stats.Get_Shots_On_Target(KT_STATS_LEAGUE, cID()), 200u);
    EXPECT_EQ(stats.Get_Rating_Sum(KT_STATS_LEAGUE, cID()), 1000u);
}

// Kinds 0 to 5 are stored entries, while 6 to 9 are sums worked out on reading. A competition ID
// that resolves replaces the kind passed with it, even when that kind is a sum.
TEST_F(PlayerStatsTest, CombinationsSumTheirKindsAndACompetitionPicksItsOwn) {
    cKT_PlayerStats stats;
    for (int32_t k = 0; k < cKT_PlayerStats::KIND_COUNT; ++k) {
        // Each kind gets its own power of two, so a total shows exactly which entries went into
        // it: 48 is 16 + 32, kinds 4 and 5, and nothing else can produce it.
        stats.Add(k, cKT_PlayerStats::APPEARANCES, 1u << k);
        stats.entries[k].performance = static_cast<float>(1u << k);
    }
    // Read as bits, 12 is kinds 2 and 3, 14 adds the league, and 62 is every kind but 0. The
    // general European entry, kind 0, is therefore not part of the "all" total.
    const uint32_t expected[] = {1, 2, 4, 8, 16, 32, 48, 12, 14, 62};
    for (int32_t kind = 0; kind <= KT_STATS_ALL; ++kind) {
        EXPECT_EQ(stats.Get_Appearances(kind, cID()), expected[kind]) << kind;
        EXPECT_FLOAT_EQ(stats.Get_Performance_Total(kind, cID()), static_cast<float>(expected[kind])) << kind;
    }
    // A kind beyond either end reads as 0 and must not index the entries.
    EXPECT_EQ(stats.Get_Appearances(10, cID()), 0u);
    EXPECT_EQ(stats.Get_Appearances(-1, cID()), 0u);
    EXPECT_EQ(stats.Get_All_Appearances(), 62u);

    comps.pnp_flags[7] = KT_PNP_FLAG_LEAGUE;
    comps.pnp_flags[31] = KT_PNP_FLAG_EUROPEAN;
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_CUP, League(7)), 2u);  // the league's own kind wins
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_ALL, Cup(31)), 16u);
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_CUP, League(8)), 4u);  // resolves to nothing: the kind given
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_CUP, Club(7)), 4u);    // not a competition ID
}

// Any 72 random bytes form a valid record, so Decode has to rebuild the appearances total itself.
// The total, a fresh sum and the ordinary read of all kinds must agree for each of them.
TEST(PlayerStatsFields, AllAppearancesAreTheAllKindsSumOfAnyRecord) {
    std::mt19937 random(2012);
    for (int32_t round = 0; round < 500; ++round) {
        uint8_t bytes[cKT_PlayerStats::RECORD_SIZE];
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        cKT_PlayerStats stats;
        stats.Decode(bytes);
        ASSERT_EQ(stats.Get_All_Appearances(), stats.Get_Appearances(KT_STATS_ALL, cID())) << round;
        ASSERT_EQ(stats.Sum_All_Appearances(), stats.Get_Appearances(KT_STATS_ALL, cID())) << round;
    }
}

// The kept total against the sum after every kind of write, wrapping fields and copies included.
TEST_F(PlayerStatsTest, EveryWriterKeepsTheAppearancesTotal) {
    const cKT_PlayerStats::Field fields[] = {
        cKT_PlayerStats::POINTS,     cKT_PlayerStats::APPEARANCES, cKT_PlayerStats::RED_CARDS,
        cKT_PlayerStats::YELLOW_CARDS, cKT_PlayerStats::RATING_SUM, cKT_PlayerStats::GOALS,
        cKT_PlayerStats::SHOTS_ON_TARGET, cKT_PlayerStats::SHOTS_OFF_TARGET};
    comps.pnp_flags[7] = KT_PNP_FLAG_LEAGUE;
    comps.pnp_flags[31] = KT_PNP_FLAG_EUROPEAN;
    std::mt19937 random(186);
    cKT_PlayerStats stats;
    // The seed is fixed, so a failing step comes back at the same number on each run. The check
    // follows every single write, which makes the first writer to break the total the one
    // reported.
    for (int32_t step = 0; step < 4000; ++step) {
        // Half the steps are plain adds, 30 in 100 are quick results and 12 are clears; a move, a
        // full clear, a decode and a copy get 2 each. The steps that replace or empty the whole
        // record are rare, so counts can build up between them.
        const uint32_t op = random() % 100;
        // The range is -1 to 10: the six stored kinds, the four sums and one invalid value at each
        // end. A write to a kind that is no single entry must leave total and entries in agreement
        // too.
        const int32_t kind = static_cast<int32_t>(random() % 12) - 1;
        if (op < 50) {
            // A quarter of the amounts go up to 2047, enough to wrap a six-bit field many times
            // over; the rest are 0, 1 or 2, as in ordinary play.
            const uint32_t amount = random() % 4 == 0 ? random() % 2048 : random() % 3;
            stats.Add(kind, fields[random() % 8], amount);
        } else if (op < 80) {
            KT_Quick_Result_Entry entry;
            for (uint32_t& word : entry.words) word = random();
            // The low byte of word 1 says whether he played. Random bits leave it zero only once
            // in 256 entries, so a quarter are cleared on purpose.
            if (random() % 4 == 0) entry.words[1] &= ~0xFFu;  // did not play
            stats.Add_Quick_Result(cKT_PlayerStats::Quick_Fixture{kind, Club(1)}, Player(3), Club(2), &entry);
        } else if (op < 92) {
            // Half the clears go by the kind alone, a quarter by the league and a quarter by the
            // European competition, where the ID decides which entry is emptied.
            stats.Clear(kind, random() % 2 == 0 ? cID() : random() % 2 == 0 ? League(7) : Cup(31));
        } else if (op < 94) {
            stats.Reset_For_Move(Club(1), cID());
        } else if (op < 96) {
            stats.Clear_All();
        } else if (op < 98) {
            uint8_t bytes[cKT_PlayerStats::RECORD_SIZE];
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            stats.Decode(bytes);
        } else {
            // The target starts with 5 appearances of its own, so an assignment that copied the
            // entries but not the total would leave a stale 5 behind and bring it back into
            // `stats`.
            cKT_PlayerStats other;
            other.Add(KT_STATS_CUP, cKT_PlayerStats::APPEARANCES, 5);
            other = stats;
            stats = other;
        }
        ASSERT_EQ(stats.Get_All_Appearances(), stats.Get_Appearances(KT_STATS_ALL, cID())) << step << " op " << op;
    }
}

TEST_F(PlayerStatsTest, AveragesAndRegularPlayers) {
    cKT_PlayerStats stats;
    stats.Add(KT_STATS_CUP, cKT_PlayerStats::APPEARANCES, 3);
    stats.Add(KT_STATS_CUP, cKT_PlayerStats::RATING_SUM, 20);
    stats.entries[KT_STATS_CUP].performance = 7.5f;
    stats.entries[KT_STATS_LEAGUE].performance = 4.0f;
    // The average is in tenths and multiplies before it divides: 20 * 10 / 3 = 66, the fraction
    // dropped. Dividing first would give 60.
    EXPECT_EQ(stats.Get_Average_Rating(KT_STATS_CUP, cID()), 66u);
    EXPECT_FLOAT_EQ(stats.Get_Average_Performance(KT_STATS_CUP, cID()), 2.5f);
    EXPECT_EQ(stats.Get_Average_Rating(KT_STATS_LEAGUE, cID()), 0u);
    // Without appearances there is nothing to divide by: the average rating is 0, but the
    // performance total comes back undivided.
    EXPECT_FLOAT_EQ(stats.Get_Average_Performance(KT_STATS_LEAGUE, cID()), 4.0f);

    comps.pnp_flags[7] = KT_PNP_FLAG_LEAGUE;
    // A zero entry still makes competition 40 known, as a cup without flags. Competition 41 is
    // never entered and so does not resolve.
    comps.pnp_flags[40] = 0;
    // He is a regular from 16 appearances in a league and from 7 in a cup; each pair of rows sits
    // on both sides of its limit. An ID that does not resolve to a competition gives 0 even with
    // 30 appearances.
    const struct {
        cID competition;
        int32_t kind;
        uint32_t appearances;
        int32_t regular;
    } cases[] = {{League(7), KT_STATS_LEAGUE, 15, 0}, {League(7), KT_STATS_LEAGUE, 16, 1},
                 {Cup(40), KT_STATS_CUP, 6, 0},      {Cup(40), KT_STATS_CUP, 7, 1},
                 {Cup(41), KT_STATS_CUP, 30, 0},     {Club(7), KT_STATS_LEAGUE, 30, 0}};
    for (const auto& c : cases) {
        cKT_PlayerStats s;
        s.Add(c.kind, cKT_PlayerStats::APPEARANCES, c.appearances);
        EXPECT_EQ(s.Is_Regular(c.competition), c.regular) << c.appearances;
    }
}

// The old and the new club's facts are compared one by one, and a kind survives only if its
// competition is the same at both clubs.
TEST_F(PlayerStatsTest, AMoveClearsTheKindsThatNoLongerApply) {
    cKT_Club_Player_Facts base;
    base.league = 7;
    base.cup_1 = 40;
    base.cup_2 = 30;
    base.competition = 31;
    clubs.clubs[1].player_facts = base;
    const struct {
        const char* name;
        void (*change)(cKT_Club_Player_Facts&);
        bool to_no_club;
        // Bit k stands for kind k. 0x3D is 111101 in binary, so only kind 1, the league, is lost;
        // 0x0F loses kinds 4 and 5 together, because both European entries hang on the one
        // `competition` value. Kind 0 is kept in every row, even on a move to no club.
        uint32_t kept;  // entries (one bit per kind) still holding their appearance
    } cases[] = {
        {"same competitions", [](cKT_Club_Player_Facts&) {}, false, 0x3F},
        {"other league", [](cKT_Club_Player_Facts& f) { f.league = 8; }, false, 0x3D},
        {"other first cup", [](cKT_Club_Player_Facts& f) { f.cup_1 = 41; }, false, 0x3B},
        {"other second cup", [](cKT_Club_Player_Facts& f) { f.cup_2 = 64; }, false, 0x37},
        {"other competition", [](cKT_Club_Player_Facts& f) { f.competition = 32; }, false, 0x0F},
        {"to no club", [](cKT_Club_Player_Facts&) {}, true, 0x01},
    };
    for (const auto& c : cases) {
        cKT_Club_Player_Facts other = base;
        c.change(other);
        clubs.clubs[2].player_facts = other;
        cKT_PlayerStats stats;
        for (int32_t k = 0; k < cKT_PlayerStats::KIND_COUNT; ++k) stats.Add(k, cKT_PlayerStats::APPEARANCES, 1);
        stats.Reset_For_Move(Club(1), c.to_no_club ? cID() : Club(2));
        for (int32_t k = 0; k < cKT_PlayerStats::KIND_COUNT; ++k)
            EXPECT_EQ(stats.Get_Appearances(k, cID()), (c.kept >> k) & 1u) << c.name << " kind " << k;
    }
    // An old club that does not resolve gives nothing to compare with, so the league entry is
    // cleared although the new club has a league.
    cKT_PlayerStats from_nowhere;
    from_nowhere.Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 3);
    from_nowhere.Reset_For_Move(Club(9), Club(1));  // a club ID that does not resolve
    EXPECT_EQ(from_nowhere.Get_Goals(KT_STATS_LEAGUE, cID()), 0u);
}

// Walks one packed entry from its bits to the totals, for a player of the away side. Each value
// differs from those it could easily be mixed up with, such as 6 shots, 4 on target and 2 off.
TEST_F(PlayerStatsTest, QuickResultsAddTheirEntry) {
    comps.pnp_flags[7] = KT_PNP_FLAG_LEAGUE;
    cKT_Fixture_Facts fixture;
    fixture.competition = League(7);
    fixture.home = Club(1);
    fixture.away = Club(2);
    comps.fixtures[Fixture(5).GetValue()] = fixture;
    match.has_context = true;
    // The two sides differ so that the total shows which side's value was taken.
    match.home_performance = 6.5f;
    match.away_performance = 3.0f;

    KT_Quick_Result_Entry entry;
    // The rating is stored in tenths and cut to a whole number before it is added: 75 / 10 = 7.
    entry.words[0] = BPC_PutBits(0, 14, 7, 75);                  // rating 7.5 -> 7
    // From the low end: the played byte 1, the stat points 3 at bit 8, all shots 6 at bit 22 and
    // those on target 4 at bit 27. Shots off target are not stored but derived, 6 - 4 = 2.
    entry.words[1] = BPC_PutBits(BPC_PutBits(BPC_PutBits(BPC_PutBits(0, 0, 8, 1), 8, 7, 3), 22, 5, 6), 27, 5, 4);
    entry.words[2] = BPC_PutBits(BPC_PutBits(0, 29, 2, 1), 22, 4, 2);  // a yellow card, two goals
    entry.words[3] = BPC_PutBits(0, 3, 3, 1);                     // a red card

    cKT_PlayerStats stats;
    EXPECT_EQ(stats.Add_Quick_Result(Fixture(5), Player(3), Club(2), &entry), 1);
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_LEAGUE, cID()), 1u);
    EXPECT_EQ(stats.Get_Stat_Total(KT_STATS_LEAGUE, cID()), 3u);
    EXPECT_EQ(stats.Get_Rating_Sum(KT_STATS_LEAGUE, cID()), 7u);
    EXPECT_FLOAT_EQ(stats.Get_Performance_Total(KT_STATS_LEAGUE, cID()), 3.0f);  // the away side's value
    EXPECT_EQ(stats.Get_Red_Cards(KT_STATS_LEAGUE, cID()), 1u);
    EXPECT_EQ(stats.Get_Yellow_Cards(KT_STATS_LEAGUE, cID()), 1u);
    EXPECT_EQ(stats.Get_Goals(KT_STATS_LEAGUE, cID()), 2u);
    EXPECT_EQ(stats.Get_Shots_On_Target(KT_STATS_LEAGUE, cID()), 4u);
    EXPECT_EQ(stats.Get_Shots_Off_Target(KT_STATS_LEAGUE, cID()), 2u);
    ASSERT_EQ(match.asked.size(), 1u);
    // The engine is asked once, and the 0 beside the request stands for the away side.
    EXPECT_EQ(match.asked[0].second, 0);

    // The second result is for the home club, whose 6.5 would raise the total to 9.5 if it were
    // read. The appearance is counted all the same.
    match.has_context = false;  // without the engine's context the performance stays
    EXPECT_EQ(stats.Add_Quick_Result(Fixture(5), Player(3), Club(1), &entry), 1);
    EXPECT_FLOAT_EQ(stats.Get_Performance_Total(KT_STATS_LEAGUE, cID()), 3.0f);
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_LEAGUE, cID()), 2u);
}

// The return value tells a handled entry from bad input: a player who did not play gives 1 with
// nothing added, while a missing entry, player or fixture gives 0.
TEST_F(PlayerStatsTest, QuickResultsThatChangeNothing) {
    comps.pnp_flags[7] = KT_PNP_FLAG_LEAGUE;
    cKT_Fixture_Facts fixture;
    fixture.competition = League(7);
    comps.fixtures[Fixture(5).GetValue()] = fixture;
    KT_Quick_Result_Entry unplayed;
    // The other fields are filled so that any counter added without a look at the played byte
    // would show up.
    unplayed.words[1] = 0xFFFFFF00u;  // everything but the played byte
    unplayed.words[2] = 0xFFFFFFFFu;
    const struct {
        cID fixture, player;
        const KT_Quick_Result_Entry* entry;
        int32_t result;
    } cases[] = {{Fixture(5), Player(3), &unplayed, 1},
                 {Fixture(5), Player(3), nullptr, 0},
                 {Fixture(5), cID(), &unplayed, 0},
                 {Fixture(6), Player(3), &unplayed, 0}};
    for (const auto& c : cases) {
        cKT_PlayerStats stats;
        EXPECT_EQ(stats.Add_Quick_Result(c.fixture, c.player, Club(1), c.entry), c.result);
        uint8_t bytes[cKT_PlayerStats::RECORD_SIZE];
        stats.Encode(bytes);
        // A fresh record encodes to zeros, so checking each byte covers all counters and the
        // performance values at once.
        for (uint8_t b : bytes) ASSERT_EQ(b, 0);
    }
    // A fixture looked up beforehand whose kind is no single entry's (a sum's, none, or beyond) adds nothing.
    match.has_context = true;
    match.home_performance = 6.5f;
    KT_Quick_Result_Entry played;
    played.words[1] = 0xFFFFFFFFu;
    // A looked-up fixture brings its kind along without a competition to check it against, so the
    // kind has to be tested before it is used as an index into the entries.
    const int32_t kinds[] = {-1, KT_STATS_EUROPE_BOTH, KT_STATS_ALL, cKT_PlayerStats::KIND_COUNT, 1000};
    for (const int32_t kind : kinds) {
        cKT_PlayerStats stats;
        cKT_PlayerStats::Quick_Fixture looked_up;
        looked_up.kind = kind;
        looked_up.home = Club(1);
        EXPECT_EQ(stats.Add_Quick_Result(looked_up, Player(3), Club(1), &played), 0) << kind;
        uint8_t bytes[cKT_PlayerStats::RECORD_SIZE];
        stats.Encode(bytes);
        for (uint8_t b : bytes) ASSERT_EQ(b, 0) << kind;
    }
}

// A played match draws on three sources: the fixture for the kind and the side, the saved entry
// for most values, and the match library for the shots.
TEST_F(PlayerStatsTest, PlayedMatchesAddTheSavedResult) {
    comps.pnp_flags[40] = 0;
    cKT_Fixture_Facts fixture;
    fixture.competition = Cup(40);
    fixture.home = Club(1);
    fixture.away = Club(2);
    fixture.result_flags = 0x8001;
    comps.fixtures[Fixture(5).GetValue()] = fixture;
    cKT_Saved_Player_Entry entry;
    // Bits 17 to 27 hold the index of the shot record, not a number of shots.
    entry.words[0] = BPC_PutBits(0, 17, 11, 12);  // shot record 12
    // The low five bits are the stat points, 4 here. The seven bits at 21 must not be zero for him
    // to count as having played.
    entry.words[1] = BPC_PutBits(BPC_PutBits(0, 21, 7, 90), 0, 5, 4);
    entry.words[2] = 68;  // rating 6.8 -> 6
    // The rating is kept twice: the 68 above adds a whole 6 to the rating sum, while this float
    // goes into the performance total with its fraction.
    entry.rating = 6.8f;
    entry.goals = 1;
    entry.yellow_cards = 1;
    entry.red_cards = 0;
    // The middle part of the key is the side: 1 for the away club, 0 for the home club.
    comps.saved_entries[{Fixture(5).GetValue(), 1, Player(3).GetValue()}] = entry;
    // The low four bits are all shots and the next ones those on target, so the record is 0x35 and
    // the shots off target are 5 - 3 = 2.
    match.shot_records[12] = 5u | (3u << 4);  // five shots, three on target

    cKT_PlayerStats stats;
    EXPECT_EQ(stats.Add_Match_Result(Player(3), Club(2), Fixture(5)), 1);
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_CUP, cID()), 1u);
    EXPECT_EQ(stats.Get_Stat_Total(KT_STATS_CUP, cID()), 4u);
    EXPECT_EQ(stats.Get_Rating_Sum(KT_STATS_CUP, cID()), 6u);
    EXPECT_FLOAT_EQ(stats.Get_Performance_Total(KT_STATS_CUP, cID()), 6.8f);
    EXPECT_EQ(stats.Get_Goals(KT_STATS_CUP, cID()), 1u);
    EXPECT_EQ(stats.Get_Yellow_Cards(KT_STATS_CUP, cID()), 1u);
    EXPECT_EQ(stats.Get_Shots_On_Target(KT_STATS_CUP, cID()), 3u);
    EXPECT_EQ(stats.Get_Shots_Off_Target(KT_STATS_CUP, cID()), 2u);
    EXPECT_EQ(stats.Get_Shots(KT_STATS_CUP, cID()), 5u);

    // An index past the library's end reads as no shots and the library is never asked.
    entry.words[0] = BPC_PutBits(0, 17, 11, 2047);
    comps.saved_entries[{Fixture(5).GetValue(), 1, Player(3).GetValue()}] = entry;
    // The counter is taken before the call, since the first result has already read the library.
    // 2047 is the largest index eleven bits can hold.
    const int32_t reads = match.shot_reads;
    EXPECT_EQ(stats.Add_Match_Result(Player(3), Club(2), Fixture(5)), 1);
    EXPECT_EQ(match.shot_reads, reads);
    EXPECT_EQ(stats.Get_Appearances(KT_STATS_CUP, cID()), 2u);
    EXPECT_EQ(stats.Get_Shots(KT_STATS_CUP, cID()), 5u);
}

TEST_F(PlayerStatsTest, PlayedMatchesThatChangeNothing) {
    comps.pnp_flags[40] = 0;
    cKT_Fixture_Facts fixture;
    fixture.competition = Cup(40);
    fixture.home = Club(1);
    fixture.away = Club(2);
    fixture.result_flags = 0x8000;
    comps.fixtures[Fixture(5).GetValue()] = fixture;
    // The top one of the sixteen bits alone marks a saved result: 0x8000 is enough, and 0x7FFF
    // with all the others set is not.
    fixture.result_flags = 0x7FFF;
    comps.fixtures[Fixture(6).GetValue()] = fixture;
    cKT_Saved_Player_Entry bench;  // named in the line-up but did not play
    // All bits are set but the seven from 21 to 27, the ones that say he played. The three goals
    // below must not be counted.
    bench.words[1] = 0xF01FFFFFu;
    bench.goals = 3;
    comps.saved_entries[{Fixture(5).GetValue(), 0, Player(3).GetValue()}] = bench;
    // A fixture with a result in which he had no part returns 1 and adds nothing. The call returns
    // 0 when the result, the side, the fixture or the player cannot be found.
    const struct {
        cID player, club, fixture;
        int32_t result;
    } cases[] = {{Player(3), Club(1), Fixture(5), 1},  // did not play
                 {Player(4), Club(1), Fixture(5), 1},  // not in the line-up
                 {Player(3), Club(1), Fixture(6), 0},  // no saved result
                 {Player(3), Club(3), Fixture(5), 0},  // his club played neither side
                 {Player(3), Club(1), Fixture(7), 0},  // no such fixture
                 {cID(), Club(1), Fixture(5), 0}};
    for (const auto& c : cases) {
        cKT_PlayerStats stats;
        EXPECT_EQ(stats.Add_Match_Result(c.player, c.club, c.fixture), c.result);
        EXPECT_EQ(stats.Get_Appearances(KT_STATS_ALL, cID()) + stats.Get_Goals(KT_STATS_ALL, cID()), 0u);
    }
}

TEST(PlayerStatsRecord, ClearsAndTheSavedBytes) {
    cKT_PlayerStats stats;
    for (int32_t k = 0; k < cKT_PlayerStats::KIND_COUNT; ++k) stats.Add(k, cKT_PlayerStats::GOALS, 1);
    // Clearing a sum empties each entry it is made of, here the cup and the special cup. Of six
    // goals three remain in the "all" total, and the general European one is added because that
    // total leaves it out.
    stats.Clear(KT_STATS_CUPS, cID());
    EXPECT_EQ(stats.Get_Goals(KT_STATS_ALL, cID()) + stats.Get_Goals(KT_STATS_EUROPEAN, cID()), 4u);
    stats.Clear_All();
    EXPECT_EQ(stats.Get_Goals(KT_STATS_ALL, cID()) + stats.Get_Goals(KT_STATS_EUROPEAN, cID()), 0u);

    stats.entries[2].words[0] = 0x11223344u;
    stats.entries[5].words[1] = 0xA0B0C0D0u;
    stats.entries[5].performance = -2.25f;
    uint8_t bytes[cKT_PlayerStats::RECORD_SIZE];
    stats.Encode(bytes);
    // An entry takes 12 bytes: two words, then the performance as a float. Entry 2 therefore
    // starts at byte 24, and its lowest byte comes first.
    EXPECT_EQ(bytes[24], 0x44);
    EXPECT_EQ(BPC_GetU32(bytes + 5 * 12 + 4), 0xA0B0C0D0u);
    EXPECT_FLOAT_EQ(BPC_GetF32(bytes + 5 * 12 + 8), -2.25f);
}

TEST(PlayerStatsRecord, SeededMutationsDecodeAndReadWithinTheirFields) {
    std::mt19937 random(2207);
    for (int32_t round = 0; round < 2000; ++round) {
        uint8_t bytes[cKT_PlayerStats::RECORD_SIZE];
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        cKT_PlayerStats stats;
        stats.Decode(bytes);
        uint8_t again[cKT_PlayerStats::RECORD_SIZE];
        stats.Encode(again);
        // Comparing bytes instead of values also covers random performance bits that form a NaN,
        // which would not equal itself.
        ASSERT_EQ(std::memcmp(bytes, again, sizeof(bytes)), 0) << "round " << round;
        // The total adds five kinds of at most 63 goals, so 315 is the most it can reach.
        ASSERT_LT(stats.Get_Goals(KT_STATS_ALL, cID()), 5u * 64u);
        // The worst case is five full ten-bit rating sums over a single appearance, times 10 for
        // the tenths.
        ASSERT_LE(stats.Get_Average_Rating(KT_STATS_ALL, cID()), 5u * 1023u * 10u);
        stats.Add(round % 6, cKT_PlayerStats::YELLOW_CARDS, 1);
        ASSERT_LT(stats.Read(round % 6, cKT_PlayerStats::YELLOW_CARDS), 64u);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
