/** @file cKTME_Player_test.cpp The match player: statistics words, copying, set-up, abilities, kick speed, remark minute and rating. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "KT_Match_Rating.h"
#include "cKTME_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Pairs a counter's bit field with the label that failure messages print, so a failing row of the
// table can be told from the others.
struct Counter {
    const char* name;
    KTME_StatField field;
};

// The tiling test needs this list complete: a counter added to the words but not here leaves a
// hole in its masks, and one entered twice shows up as an overlap.
const Counter COUNTERS[] = {
    {"passes attempted", KTME_Stat::PASSES_ATTEMPTED}, {"passes completed", KTME_Stat::PASSES_COMPLETED},
    {"fouls", KTME_Stat::FOULS},                       {"set plays", KTME_Stat::SET_PLAYS},
    {"offsides", KTME_Stat::OFFSIDES},                 {"shots", KTME_Stat::SHOTS},
    {"saves", KTME_Stat::SAVES},                       {"shots on target", KTME_Stat::SHOTS_ON_TARGET},
    {"woodwork", KTME_Stat::WOODWORK},                 {"play 50", KTME_Stat::PLAY_50},
    {"shoot-out kick", KTME_Stat::SHOOT_OUT_KICK},
};

class MatchPlayer : public MatchWorld {
protected:
    // Indexes the records directly, so starters sit at 0 to ON_PITCH - 1 and the bench follows
    // from record 11.
    cKTME_Player& Home(int32_t record) { return home().players[record]; }
    // Every record of the home side set up from the club's line-up, without the rest of the match.
    void Set_Up_Home() {
        // Bind has to come first, because Setup reads the side's links. The loop index serves as
        // both the record and the slot, so Home(i) is the player in slot i until something swaps
        // them.
        Bind();
        ASSERT_TRUE(club->selection.Auto_Select(tactic, club_test::League_ID(1)));
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i)
            Home(i).Setup(club->selection.starters[i].player, &home(), club->selection.starters[i].position,
                          static_cast<uint8_t>(i));
    }
};

}  // namespace

// Fills a field to its maximum and adds one, which must wrap to 0 without carrying into the next
// field. A field 4 bits wide would go from 15 to 0 and then to 1.
TEST(KTME_Player_Stats, EachCounterWrapsInsideItsWidthAndLeavesItsNeighboursAlone) {
    for (const Counter& c : COUNTERS) {
        SCOPED_TRACE(c.name);
        cKTME_Player p;
        // Alternating bits put both ones and zeros around the field under test, so a stray carry
        // and a stray clear both change a neighbour. Neighbours of plain zeros would hide the
        // clear.
        const uint32_t pattern[2] = {0xA5A5A5A5u, 0x5A5A5A5Au & ~KTME_Stat::DONE};
        p.stats[0] = pattern[0];
        p.stats[1] = pattern[1];
        // The shift is only defined for widths below 32, so a counter filling a whole word could
        // not be tested this way.
        const uint32_t top = (1u << c.field.width) - 1u;
        p.Set_Stat(c.field, top);
        const uint32_t mask = top << c.field.shift;
        const uint32_t before_other = p.stats[c.field.word] & ~mask;
        const uint32_t other_word = p.stats[1 - c.field.word];
        p.Add_Stat(c.field);
        EXPECT_EQ(p.Get_Stat(c.field), 0u);
        EXPECT_EQ(p.stats[c.field.word] & ~mask, before_other);
        EXPECT_EQ(p.stats[1 - c.field.word], other_word);
        p.Add_Stat(c.field);
        EXPECT_EQ(p.Get_Stat(c.field), 1u);
    }
}

// Proves the layout in two steps: no field overlaps an earlier one, and together they fill the
// bits meant for counters. Widening one field therefore means narrowing or moving others.
TEST(KTME_Player_Stats, TheCountersTileTheWordsBelowTheFlags) {
    uint32_t used[2] = {};
    for (const Counter& c : COUNTERS) {
        const uint32_t mask = ((1u << c.field.width) - 1u) << c.field.shift;
        EXPECT_EQ(used[c.field.word] & mask, 0u) << c.name;
        used[c.field.word] |= mask;
    }
    EXPECT_EQ(used[0], 0xFFFFFFFFu);
    // The mask covers the low 27 bits. Bits 27 to 31 belong to no counter, and a field that grew
    // into them would collide with the flags kept there.
    EXPECT_EQ(used[1], 0x07FFFFFFu);
}

// The draw is made even once the count has reached ten. Skipping it at the cap would shift the
// later random numbers of a seeded match, so the stream must advance the same way whatever the
// count.
TEST_F(MatchPlayer, OffsidesStopAtTenOverASeededRun) {
    people_test::SeededGame seed(777);
    Bind();
    cKTME_Player& p = Home(3);
    p.side = &home();
    int32_t steps = 0;
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t before = Game_Random_Seed;
        p.Add_Offside();
        EXPECT_NE(Game_Random_Seed, before);  // one draw each call
        ++steps;
        ASSERT_LE(p.Get_Stat(KTME_Stat::OFFSIDES), 10u);
    }
    EXPECT_EQ(p.Get_Stat(KTME_Stat::OFFSIDES), 10u);
    // A record without a side returns before the draw, so the stream stays where it was.
    cKTME_Player lone;
    const int32_t before = Game_Random_Seed;
    lone.Add_Offside();
    EXPECT_EQ(Game_Random_Seed, before);
}

// Gives the record a value in each group first, so that what a copy carries over can be told from
// what it starts afresh. A field added to the player needs a decision on which group it joins.
TEST_F(MatchPlayer, ACopyStartsItsSpeedsCellAndDoneFlagAfreshAndKeepsTheRest) {
    Set_Up_Home();
    cKTME_Player& p = Home(4);
    p.Set_Stat(KTME_Stat::SHOTS, 3);
    p.Set_Flag(KTME_Stat::DONE, true);
    p.Set_Flag(KTME_Stat::REMARK_MADE, true);
    p.run_speed = 4.0f;
    p.kick_speed = 50.0f;
    ZVec3f radar;
    p.radar_target = &radar;
    p.time_played = 300.0f;
    p.cache.Live().end = {1.0f, 2.0f, 3.0f};
    // Appending moves the index from 0 to 1, so the copy is checked for its history as well as for
    // its current state.
    p.cache.Append(p.cache.Live());
    int marker = 0;
    p.figure = &marker;

    const uint32_t words[2] = {p.stats[0], p.stats[1]};
    const KTME_GridCell cell = p.cell;
    // Copying onto itself must change nothing. Without that check the resets meant for the target
    // would wipe the source's own kick speed, radar link and DONE flag.
    p.Copy_To(&p);
    EXPECT_EQ(p.stats[1], words[1]);
    EXPECT_EQ(p.cell_dirty, 0);
    EXPECT_EQ(p.kick_speed, 50.0f);
    EXPECT_EQ(p.radar_target, &radar);

    // Clone hands over a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<cKTME_Player> copy(p.Clone());
    EXPECT_EQ(copy->player, p.player);
    EXPECT_EQ(copy->side, &home());
    EXPECT_EQ(copy->slot, 4);
    EXPECT_EQ(copy->stats[0], words[0]);
    EXPECT_EQ(copy->stats[1], words[1] & ~KTME_Stat::DONE);
    EXPECT_EQ(copy->cell, cell);
    EXPECT_EQ(copy->cell_dirty, 1);
    EXPECT_EQ(copy->run_speed, 0.0f);
    EXPECT_EQ(copy->kick_speed, 0.0f);
    EXPECT_EQ(copy->radar_target, nullptr);
    EXPECT_EQ(copy->copy_mark, 1u);
    EXPECT_EQ(copy->time_played, 300.0f);
    EXPECT_EQ(copy->figure, &marker);
    EXPECT_EQ(copy->cache.Get_Index(), 1);
    EXPECT_EQ(copy->cache.Get_At(0).end, (ZVec3f{1.0f, 2.0f, 3.0f}));

    cKTME_Player other;
    other.Set_Stat(KTME_Stat::FOULS, 9);
    // Assign overwrites what the target held, so the nine fouls set just before must not survive
    // or be added to.
    other.Assign(p);
    EXPECT_EQ(other.Get_Stat(KTME_Stat::FOULS), p.Get_Stat(KTME_Stat::FOULS));
    EXPECT_EQ(other.player, p.player);
    other.Reset();
    EXPECT_EQ(other.copy_mark, 0u);
    EXPECT_EQ(other.side, nullptr);
    EXPECT_EQ(other.cache.Get_Limit(), cKTME_Cache<KTME_PlayerState>::LIMIT);
}

// Setup's result tells whether the record was placed on the pitch. False does not mean that
// nothing was written: a substitute's record is filled in and still returns false.
TEST_F(MatchPlayer, SetupPlacesLineUpPlayersOnTheirCellsAndStopsForTheBench) {
    Bind();
    cKTME_Player& keeper = Home(0);
    ASSERT_TRUE(keeper.Setup(Player_ID(1), &home(), 5, 0));
    EXPECT_EQ(keeper.cell, (KTME_GridCell{5, 0, 0, 0}));
    EXPECT_EQ(keeper.position_played, 5);
    float x = 0.0f, z = 0.0f;
    Cell_Centre(control->pitch, keeper.cell, &x, &z);
    EXPECT_EQ(keeper.drawn.x, x);
    EXPECT_EQ(keeper.drawn.z, z);

    // Team B attacks down in the first half: its cells are mirrored, its positions read in its own orientation.
    cKTME_Player& striker = visitors().players[9];
    // The position passed in is 6, but position_played comes from the formation cell as it was
    // before mirroring. Reading it from the mirrored cell would give a player of the side
    // attacking down a position at the wrong end.
    ASSERT_TRUE(striker.Setup(Player_ID(110), &visitors(), 6, 9));
    KTME_GridCell own = {4, 13, 0, 0};
    KTME_GridCell mirrored = own;
    Mirror_Cell(mirrored);
    EXPECT_EQ(striker.cell, mirrored);
    EXPECT_EQ(striker.position_played, Zone_Position(own));

    cKTME_Player& sub = Home(11);
    // For a bench record Setup stores side, player and position and then stops, so the slot stays
    // 0 although 11 was passed, and the cell stays KTME_NO_CELL. Slot 0 alone therefore does not
    // identify the goalkeeper.
    EXPECT_FALSE(sub.Setup(Player_ID(12), &home(), 7, 11));
    EXPECT_EQ(sub.side, &home());
    EXPECT_EQ(sub.player, Player_ID(12));
    EXPECT_EQ(sub.position_played, 7);
    EXPECT_EQ(sub.slot, 0);
    EXPECT_EQ(sub.cell, KTME_NO_CELL);

    // An ID of another kind is refused and leaves the record without a player.
    EXPECT_FALSE(Home(2).Setup(club_test::Club_ID(1), &home(), 3, 2));
    EXPECT_EQ(Home(2).player.GetItemIndex(), 0);
    // A team that has not been bound to a match is refused before the side is stored, so the
    // record keeps a null side.
    cKTME_Team lone;
    EXPECT_FALSE(Home(3).Setup(Player_ID(4), &lone, 3, 3));
    EXPECT_EQ(Home(3).side, nullptr);
}

// The rows test both ends of each line: defenders start at slot 1 and end at 4, midfielders run
// from 5 to 8, forwards are 9 and 10. The goalkeeper in slot 0 belongs to none of them.
TEST_F(MatchPlayer, LinesFollowTheFormationsCountsBySlot) {
    Set_Up_Home();
    const struct {
        int32_t slot;
        bool defender, midfielder, forward;
    } rows[] = {{0, false, false, false}, {1, true, false, false}, {4, true, false, false},
                {5, false, true, false},  {8, false, true, false}, {9, false, false, true}, {10, false, false, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.slot);
        EXPECT_EQ(Home(r.slot).Is_Defender(), r.defender);
        EXPECT_EQ(Home(r.slot).Is_Midfielder(), r.midfielder);
        EXPECT_EQ(Home(r.slot).Is_Forward(), r.forward);
    }
}

// The expected values repeat the formulas with their truncation. For kind 4 the weighted sum is
// 16.5 + 19.5 + 27 + 7.5 = 70.5, cut to 70; 70 * 40 / 100 is 28, and 60 + 28 gives 88.
TEST_F(MatchPlayer, AbilitiesByKindScaledByFitnessAndFullAbility) {
    Set_Up_Home();
    cKT_Player& p = P(7);
    // Each pair is a skill field and its value. The values differ from one another, so a formula
    // reading the wrong field gives a different result in most cases.
    const int32_t skills[][2] = {{3, 40}, {4, 50}, {6, 60}, {8, 30}, {9, 70}, {10, 80}, {11, 20}, {12, 55},
                                 {13, 65}, {14, 75}, {15, 35}, {16, 45}, {17, 85}, {20, 25}, {21, 90}, {22, 10}};
    for (const auto& s : skills) p.Set_Skill_Field(s[0], s[1]);
    // Full fitness makes the factor 1, so the table below checks the formulas unscaled.
    p.Set_Skill_Field_1(100);
    // Auto_Select decides the slot, so the record is looked up by the player's ID. The test relies
    // on player 7 being in the chosen side.
    cKTME_Player& record = *home().Find_Player(Player_ID(7));
    const struct {
        int32_t kind, value;
    } rows[] = {
        {1, (90 + 65 + 25) / 3}, {2, (85 + 80) / 2}, {3, 75},
        {4, 60 + (static_cast<int32_t>(0.3f * 55 + 0.3f * 65 + 0.3f * 90 + 0.1f * 75) * 40) / 100},
        {5, static_cast<int32_t>(0.6f * 75 + 0.25f * 50 + 0.15f * 85)}, {6, (25 + 70 + 50) / 3},
        {7, static_cast<int32_t>(0.5f * 75 + 0.25f * 50 + 0.25f * 30)}, {8, static_cast<int32_t>(0.7f * 60 + 0.3f * 50)},
        {9, (40 + 20 + 45 + 35) / 4}, {10, (100 - 90 + 10) / 2}, {11, ((200 - 25 - 25 + 60) / 3) / 4}, {12, 0}, {0, 0},
    };
    for (const auto& r : rows) EXPECT_EQ(record.Get_Ability(r.kind), r.value) << "kind " << r.kind;
    // Kind 3 then yields 0.75 * 75 = 56.25, cut to 56.
    p.Set_Skill_Field_1(50);  // factor 0.75
    EXPECT_EQ(record.Get_Ability(3), static_cast<int32_t>(0.75f * 75));
    // The flag overrides skills and fitness alike: fitness is still 50 here, yet kinds 1 to 11
    // return 100.
    record.Set_Flag(KTME_Stat::FULL_ABILITY, true);
    for (int32_t kind = 1; kind <= 11; ++kind) EXPECT_EQ(record.Get_Ability(kind), 100);
    cKTME_Player empty;
    EXPECT_EQ(empty.Get_Ability(3), 0);
    EXPECT_EQ(empty.Get_Fitness_Factor(), 0.0f);
}

// The first call draws and stores the speed, and later calls return the stored value. A second
// draw would change the player's speed and the numbers that follow in the stream.
TEST_F(MatchPlayer, KickSpeedIsDrawnOnceFromTheGameStream) {
    people_test::SeededGame seed(4242);
    Set_Up_Home();
    cKT_Player& p = P(7);
    p.Set_Skill_Field(17, 60);
    p.Set_Skill_Field(14, 80);
    cKTME_Player& record = *home().Find_Player(Player_ID(7));
    // The expectation starts from the seed itself although the side is set up after seeding, so
    // selection and Setup must not draw from the game stream.
    int32_t expected_seed = 4242;
    const int32_t r = Random_Next_Seed(&expected_seed);
    const KTME_Pitch& pitch = control->pitch;
    const float low = pitch.Goal_Area_Half_Width / 25.0f;
    const float high = ((pitch.Goal_Area_Depth + 2.0f * pitch.Small_Margin) / 25.0f) * 0.7f + pitch.Box_Depth / 25.0f;
    // The span is cut to a whole number before the remainder is taken. With low 10 and high 14.6
    // the divisor is 5, so the sum runs from 10 to 14 and the halved speed from 5 to 7.
    const float expected = (static_cast<float>(r % static_cast<int32_t>(high - low + 1.0f)) + low) * 0.5f;
    EXPECT_FLOAT_EQ(record.Get_Kick_Speed(), expected);
    EXPECT_EQ(Game_Random_Seed, expected_seed);
    EXPECT_FLOAT_EQ(record.Get_Kick_Speed(), expected);
    EXPECT_EQ(Game_Random_Seed, expected_seed);
    cKTME_Player empty;
    EXPECT_EQ(empty.Get_Kick_Speed(), 0.0f);
    EXPECT_EQ(Game_Random_Seed, expected_seed);
}

TEST_F(MatchPlayer, RemarkMinutesComeFromALocalSeedAndLeaveTheGameStreamAlone) {
    people_test::SeededGame seed(99);
    core().clock.now = 5000000;
    core().seed = 1234;
    Set_Up_Home();
    for (uint16_t id : {uint16_t{3}, uint16_t{8}}) {
        cKTME_Player& record = *home().Find_Player(Player_ID(id));
        // Masking to 31 bits keeps the seed from going negative when the unsigned sum is large.
        // The player's ID is part of the sum, so two players asked at the same moment start from
        // different seeds.
        int32_t local = static_cast<int32_t>((5000000u + 1234u + Player_ID(id).GetValue()) & 0x7FFFFFFFu);
        // The remainder lies between 0 and 34, which gives minutes 55 to 89. A draw of 100 leaves
        // 30 and so minute 85.
        const int32_t expected = 55 + Random_Next_Seed(&local) % 35;
        EXPECT_EQ(record.Get_Remark_Minute(), expected) << id;
        EXPECT_GE(expected, 55);
        EXPECT_LE(expected, 89);
    }
    EXPECT_EQ(Game_Random_Seed, 99);
    // A sum of 0 seeds with 1.
    core().clock.now = 0;
    core().seed = 0;
    cKTME_Player empty;
    int32_t one = 1;
    EXPECT_EQ(empty.Get_Remark_Minute(), 55 + Random_Next_Seed(&one) % 35);
}

TEST_F(MatchPlayer, MatchRatingCreditsTheGoalsWhileHeWasOn) {
    Set_Up_Home();
    control->match_time = 70.0f * KTME_UNITS_PER_MINUTE;
    cKTME_Player& striker = Home(9);
    striker.Set_Stat(KTME_Stat::SHOTS, 4);
    striker.Set_Stat(KTME_Stat::SHOTS_ON_TARGET, 3);
    striker.Set_Stat(KTME_Stat::PASSES_ATTEMPTED, 10);
    striker.Set_Stat(KTME_Stat::PASSES_COMPLETED, 7);
    striker.Set_Stat(KTME_Stat::FOULS, 2);
    // Home goals at 10 and 80, away goal at 30; he went off at 60 for the bench's first player.
    home().goals[0] = striker.player.GetItemIndex() | (10u << 16);
    home().goals[1] = 5u | (80u << 16);
    visitors().goals[0] = 101u | (30u << 16);
    home().substitutions[0] = {60, striker.player.GetItemIndex(), 12};
    cKT_Rating_Input input;
    input.player = striker.player;
    input.side = 0;
    // Only goals up to his departure at 60 count: the home goal at 10 and the away goal at 30. The
    // home goal at 80 is left out.
    input.goals_a = 1;
    input.goals_b = 1;
    input.completion = 70;
    input.goals = 1;
    input.counter_h = 3;
    input.counter_c = 2;
    input.counter_d = 1;
    const float rating = Calc_Player_Match_Rating(input);
    // Keeps the comparison meaningful, since a rating of 0 on both sides would match without
    // proving anything.
    ASSERT_GT(rating, 0.0f);
    // The rating is kept in tenths and cut, not rounded: 6.57 would become 65.
    EXPECT_EQ(striker.Get_Match_Rating(), static_cast<int32_t>(rating * 10.0f));
    int32_t minute = -1;
    uint16_t on = 0;
    EXPECT_TRUE(striker.Get_Substitution(&minute, &on));
    EXPECT_EQ(minute, 60);
    EXPECT_EQ(on, 12);
    EXPECT_EQ(striker.Get_Goals(), 1);
    EXPECT_EQ(striker.Get_Completion_Percent(), 70);
    cKTME_Player lone;
    EXPECT_EQ(lone.Get_Match_Rating(), 0);
    // A record without a side answers true to both questions, while a player in a side with no
    // entry answers false. Both calls accept null for outputs the caller does not need.
    EXPECT_TRUE(lone.Get_Substitution(nullptr, nullptr));
    EXPECT_TRUE(lone.Get_Injury(nullptr, nullptr));
    EXPECT_FALSE(Home(3).Get_Substitution(nullptr, nullptr));
    EXPECT_FALSE(Home(3).Get_Injury(nullptr, nullptr));
}

TEST_F(MatchPlayer, ActivityFollowsInjuryCardsSlotAndTheOutFlag) {
    Set_Up_Home();
    cKTME_Player& p = Home(6);
    EXPECT_TRUE(p.Is_Active());
    p.Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    EXPECT_FALSE(p.Is_Active());
    EXPECT_TRUE(p.Is_Active_Ignoring_Out());
    p.Set_Flag(KTME_Stat::OUT_OF_MATCH, false);
    // The flag marks a card entry as red; the same index without it is a yellow. The two entries
    // are counted separately.
    home().cards[0] = p.player.GetItemIndex() | cKTME_Team::ENTRY_FLAG;
    home().cards[1] = p.player.GetItemIndex();
    EXPECT_EQ(p.Get_Red_Cards(), 1);
    EXPECT_EQ(p.Get_Yellow_Cards(), 1);
    EXPECT_FALSE(p.Is_Active());
    // Takes the red card away first, so that the injury is what the next checks see.
    home().cards[0] = 0;
    P(p.player.GetItemIndex()).Get_Injury().remaining = 100.0f;
    EXPECT_FALSE(p.Is_Active());
    EXPECT_TRUE(p.Is_Unfit());
    cKTME_Player empty;
    EXPECT_FALSE(empty.Is_Active());
    EXPECT_TRUE(empty.Is_Unfit());
}

TEST_F(MatchPlayer, CardWritesItsValuesOnlyWhenEveryLinkIsBound) {
    Set_Up_Home();
    cKTME_Player& p = Home(9);
    P(p.player.GetItemIndex()).Set_Skill_Field_1(77);
    p.Set_Stat(KTME_Stat::FOULS, 3);
    p.Set_Stat(KTME_Stat::SHOTS, 5);
    ZVec3f radar;
    char name[32] = "x";
    char values[cKTME_Player::CARD_VALUES][8] = {};
    // With only the radar linked, the first update must still move the radar point and leave the
    // text alone.
    p.radar_target = &radar;
    p.Update_Card();
    EXPECT_EQ(radar, Radar_Point(control->pitch, p.drawn));
    EXPECT_STREQ(name, "x");
    p.name_target = {name, sizeof name};
    // Each link carries its buffer's size along with the pointer, so the size has to be changed
    // together with the array.
    for (int32_t i = 0; i < cKTME_Player::CARD_VALUES; ++i) p.card_values[i] = {values[i], sizeof values[i]};
    p.Update_Card();
    EXPECT_STREQ(values[0], "77");
    EXPECT_STREQ(values[3], "3");
    EXPECT_STREQ(values[5], "5");
    EXPECT_STREQ(values[6], "0");
}

// The side is read from the game player at the time of the call, so changing his position there
// shows at once without setting the record up again.
TEST_F(MatchPlayer, LeftSidedByNaturalPosition) {
    Set_Up_Home();
    cKTME_Player& p = Home(5);
    cKT_Player& game = P(p.player.GetItemIndex());
    for (uint8_t position = 0; position <= 18; ++position) {
        game.Set_Position(position);
        const bool left = position == 1 || position == 2 || position == 9 || position == 12 || position == 16;
        EXPECT_EQ(p.Is_Left_Sided(), left) << static_cast<int>(position);
    }
    game.Set_Position(1);
    // Position 1 counts as left, but this record has the player and no side, so the answer is
    // false.
    cKTME_Player copy;
    copy.player = p.player;
    EXPECT_FALSE(copy.Is_Left_Sided());
}

}  // namespace KT_UNITY_FILE
}  // namespace
