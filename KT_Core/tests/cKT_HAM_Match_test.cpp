/** @file cKT_HAM_Match_test.cpp The quick-result records: event order, copies, draws, substitutions, final line-ups and totals. */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_SelectionWorld.h"
#include "cKT_HAM_Match.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace selection_test;
using P = cKT_HAM_PlayerRec;
using S = cKT_HAM_SideRec;

namespace {

// A line-up of starters `first`..`first`+10 (the first in goal) and bench players after them.
std::unique_ptr<cKT_HAM_Lineup> Lineup(uint16_t first, int32_t bench = 7, uint8_t allowed = 3) {
    auto lineup = std::make_unique<cKT_HAM_Lineup>(7, allowed, 0);
    lineup->club = Club_ID(1);
    for (int32_t i = 0; i < cKT_HAM_Lineup::STARTERS; ++i) {
        lineup->starters[i].position = i == 0 ? 5 : SHAPE[i];
        lineup->starters[i].record.player = static_cast<uint16_t>(first + i);
    }
    for (int32_t i = 0; i < bench; ++i) lineup->bench[i].record.player = static_cast<uint16_t>(first + 11 + i);
    return lineup;
}

std::vector<int32_t> Minutes(const cKT_HAM_Match& match) {
    std::vector<int32_t> out;
    for (const cKT_HAM_Event& e : match.Events()) out.push_back(e.minute * 100 + e.extra);
    return out;
}

TEST(HAM_Match, EventsRunLatestFirstAndANewEventFollowsItsMinute) {
    cKT_HAM_Match match;
    // Minutes 10, 30, 20, 30: the extra tells the two at 30 apart.
    match.Add_Event(cKT_HAM_Event::INJURY, 10, Player_ID(1), 0, 1);
    match.Add_Event(cKT_HAM_Event::SENDING_OFF, 30, Player_ID(2), 1, 2);
    match.Add_Event(cKT_HAM_Event::SENDING_OFF, 20, Player_ID(3), 0, 3);
    match.Add_Event(cKT_HAM_Event::INJURY, 30, Player_ID(4), 1, 4);
    EXPECT_EQ(Minutes(match), (std::vector<int32_t>{3002, 3004, 2003, 1001}));

    const struct {
        int32_t after;
        int32_t minute;  // -1: none
    } cuts[] = {{15, 30}, {0, 30}, {29, 30}, {30, -1}};
    for (const auto& c : cuts) {
        const cKT_HAM_Event* cut = match.Find_Stretch_End(c.after);
        EXPECT_EQ(cut != nullptr ? cut->minute : -1, c.minute) << c.after;
        if (cut != nullptr) {
            EXPECT_EQ(cut->kind, cKT_HAM_Event::SENDING_OFF);
        }
    }
    EXPECT_EQ(match.Count_Injuries(0), 1);
    EXPECT_EQ(match.Count_Injuries(1), 1);
    ASSERT_NE(match.Find_Injury_Between(5, 12), nullptr);
    EXPECT_EQ(match.Find_Injury_Between(5, 12)->player, Player_ID(1));
    EXPECT_EQ(match.Find_Injury_Between(11, 29), nullptr);

    // An injurious foul cuts too, a plain injury does not.
    cKT_HAM_Match fouls;
    fouls.Add_Event(cKT_HAM_Event::INJURY, 60, Player_ID(5), 0, 4);
    fouls.Add_Event(cKT_HAM_Event::INJURIOUS_FOUL, 40, Player_ID(6), 1, 4);
    ASSERT_NE(fouls.Find_Stretch_End(0), nullptr);
    EXPECT_EQ(fouls.Find_Stretch_End(0)->minute, 40);
}

// The look-ups by slot give what the searches give: the slot when it alone names the player, else the first
// entry or record that does.
TEST(HAM_Match, LookUpsBySlotFindWhatTheSearchesFind) {
    std::unique_ptr<cKT_HAM_Lineup> lineup = Lineup(1, 5);
    const struct {
        const char* name;
        int32_t copy_from;  // starter slot whose player is named again in slot 7, -1 none
        uint16_t player;
        bool bench;
        int32_t slot;
    } cases[] = {
        {"own starter slot", -1, 8, false, 7},  {"own bench slot", -1, 13, true, 1},
        {"another slot", -1, 3, false, 7},      {"nobody", -1, 99, false, 7},
        {"empty bench slot", -1, 0, true, 6},   {"named twice, later slot", 2, 3, false, 7},
        {"named twice, first slot", 2, 3, false, 2}};
    for (const auto& c : cases) {
        cKT_HAM_Lineup team = *lineup;
        if (c.copy_from >= 0) team.starters[7].record.player = team.starters[c.copy_from].record.player;
        const bool unique = team.Names_Unique();
        EXPECT_EQ(unique, c.copy_from < 0) << c.name;
        const cKT_HAM_Entry& same = c.bench ? team.bench[c.slot] : team.starters[c.slot];
        EXPECT_EQ(team.Find_Entry_At(c.player, same, unique), team.Find_Entry(c.player)) << c.name;
    }

    cKT_HAM_Match match;
    match.Set_Lineup(0, Lineup(1));
    match.Set_Lineup(1, Lineup(30));
    match.Generate_Final_Lineup();
    ASSERT_EQ(match.Get_Player_Count(0), 18);
    const struct {
        const char* name;
        int32_t twice;  // a record of side 1 renamed to side 0's record 4, -1 none
        uint16_t player;
        int32_t side, n;
    } records[] = {{"own record", -1, 5, 0, 4},       {"other side", -1, 35, 0, 4}, {"past the count", -1, 5, 0, 30},
                   {"side 1", -1, 35, 1, 5},           {"nobody", -1, 99, 1, 5},     {"named on both sides", 5, 5, 1, 5},
                   {"both sides, first", 5, 5, 0, 4}};
    for (const auto& r : records) {
        cKT_HAM_Stats stats = match.stats;
        if (r.twice >= 0) stats.players[1][r.twice].player = stats.players[0][4].player;
        const bool unique = stats.Records_Unique();
        EXPECT_EQ(unique, r.twice < 0) << r.name;
        EXPECT_EQ(stats.Find_Player_At(r.player, r.side, r.n, unique), stats.Find_Player(r.player)) << r.name;
    }
}

// Players named once are told from a player named twice whatever their numbers: two players a multiple of
// 1024 apart share a mark of the quick check, and only a true repeat counts.
TEST(HAM_Match, PlayersNamedTwiceAreFoundWhateverTheirNumbers) {
    const struct {
        const char* name;
        uint16_t first, second;  // put into starter slot 3 of side 0 and bench slot 2 of side 1
        bool unique;
    } cases[] = {{"apart", 1200, 1300, true},           {"same mark", 1200, 1200 + 1024, true},
                 {"same mark, far", 700, 700 + 63 * 1024, true}, {"repeat", 1200, 1200, false},
                 {"repeat past the map", 65535, 65535, false}, {"nobody twice", 0, 0, true}};
    for (const auto& c : cases) {
        cKT_HAM_Lineup team = *Lineup(1, 5);
        team.starters[3].record.player = c.first;
        team.bench[2].record.player = c.second;
        EXPECT_EQ(team.Names_Unique(), c.unique) << c.name;

        cKT_HAM_Match match;
        match.Set_Lineup(0, Lineup(1));
        match.Set_Lineup(1, Lineup(30));
        match.Generate_Final_Lineup();
        cKT_HAM_Stats stats = match.stats;
        stats.players[0][3].player = c.first;
        stats.players[1][2].player = c.second;
        EXPECT_EQ(stats.Records_Unique(), c.unique) << c.name;
    }
}

TEST(HAM_Match, ACopyOwnsItsEventsAndOutlivesTheClearedSource) {
    auto source = std::make_unique<cKT_HAM_Match>();
    source->Set_Lineup(0, Lineup(1));
    source->Set_Lineup(1, Lineup(30));
    source->Add_Event(cKT_HAM_Event::SENDING_OFF, 44, Player_ID(3), 0, 1);
    source->flags = cKT_HAM_Match::FLAG_FULL_TIME;
    source->stats.team[1].Set(S::GOALS, 2);
    cKT_HAM_Match copy;
    cKT_HAM_Match::Assign(copy, *source);
    source->Clear();
    source.reset();
    ASSERT_EQ(copy.Events().size(), 1u);
    EXPECT_EQ(copy.Events()[0].minute, 44);
    EXPECT_EQ(copy.Get_Match_Length(), 120);
    EXPECT_EQ(copy.Team(1).Get(S::GOALS), 2u);
    ASSERT_NE(copy.Get_Lineup(1), nullptr);
    EXPECT_EQ(copy.Get_Lineup(1)->starters[0].record.player, 30);

    // Into itself: nothing changes, the events are not doubled.
    copy.Copy_To(copy);
    EXPECT_EQ(copy.Events().size(), 1u);

    // A source without both line-ups leaves the target without line-ups and final line-ups.
    copy.Generate_Final_Lineup();
    copy.Set_Lineup(0, Lineup(1));
    copy.Set_Lineup(1, Lineup(30));
    cKT_HAM_Match half;
    half.Set_Lineup(0, Lineup(60));
    half.Copy_To(copy);
    EXPECT_EQ(copy.Get_Lineup(0), nullptr);
    EXPECT_EQ(copy.Get_Lineup(1), nullptr);
    EXPECT_EQ(copy.Get_Final_Lineup(0), nullptr);
    EXPECT_EQ(copy.Get_Final_Count(0), 0);
}

TEST(HAM_Match, ARandomOutfieldPlayerIsDrawnFromSlotsOneToTen) {
    people_test::SeededGame seeded(777);
    cKT_HAM_Lineup lineup = *Lineup(1);
    for (int32_t slot = 1; slot < cKT_HAM_Lineup::STARTERS; ++slot)
        if (slot != 4) lineup.starters[slot].record.Set(P::SENT_OFF_MINUTE, 20);
    // Only slot 4 qualifies: the draws go on until one lands there, each one step of the game's generator.
    int32_t expected = Game_Random_Seed;
    int32_t steps = 0;
    do ++steps; while (1 + static_cast<int32_t>(9.0f * Random_Float(&expected)) != 4);
    EXPECT_EQ(lineup.Random_Outfield_Entry(), &lineup.starters[4]);
    EXPECT_EQ(Game_Random_Seed, expected) << steps << " draws";

    // Nobody left: null, and no draw is made.
    lineup.starters[4].record.Set(P::SENT_OFF_MINUTE, 70);
    const int32_t before = Game_Random_Seed;
    EXPECT_EQ(lineup.Random_Outfield_Entry(), nullptr);
    EXPECT_EQ(Game_Random_Seed, before);
}

TEST(HAM_Match, SubstitutionsSwapRecordsWithinTheAllowance) {
    const struct {
        const char* what;
        uint8_t allowed, made, unlimited;
        uint16_t off, on;
        bool done;
    } cases[] = {
        {"a starter for a substitute", 3, 0, 0, 7, 13, true},
        {"the allowance reached", 3, 3, 0, 7, 13, false},
        {"unlimited past the allowance", 3, 3, 1, 7, 13, true},
        {"unlimited, but the log is full", 3, 6, 1, 7, 13, false},
        {"a player not in the line-up", 3, 0, 0, 7, 99, false},
        {"nobody going off", 3, 0, 0, 0, 13, false},
    };
    for (const auto& c : cases) {
        cKT_HAM_Lineup lineup = *Lineup(1, 7, c.allowed);
        lineup.subs_made = c.made;
        lineup.unlimited = c.unlimited;
        lineup.starters[6].record.Set(P::PASSES, 40);
        const cKT_HAM_Lineup before = lineup;
        const cID off = c.off != 0 ? Player_ID(c.off) : cID();
        EXPECT_EQ(lineup.Substitute(off, Player_ID(c.on), 63), c.done) << c.what;
        if (!c.done) {
            EXPECT_EQ(lineup.starters[6].record.player, before.starters[6].record.player) << c.what;
            EXPECT_EQ(lineup.subs_made, c.made) << c.what;
            continue;
        }
        // Slot 6 now holds the incoming player; the leaving one sits in the bench slot with his record.
        EXPECT_EQ(lineup.starters[6].record.player, 13) << c.what;
        EXPECT_EQ(lineup.starters[6].position, SHAPE[6]) << c.what;
        const cKT_HAM_Entry& gone = lineup.bench[1];
        EXPECT_EQ(gone.record.player, 7) << c.what;
        EXPECT_EQ(gone.record.Get(P::PASSES), 40u) << c.what;
        EXPECT_EQ(gone.record.Get(P::SUB_MINUTE), 63u) << c.what;
        EXPECT_EQ(gone.record.Get(P::LINKED_PLAYER), 13u) << c.what;
        EXPECT_EQ(lineup.subs_made, c.made + 1) << c.what;
        EXPECT_EQ(lineup.log[lineup.subs_made].off, 7) << c.what;
        EXPECT_EQ(lineup.log[lineup.subs_made].on, 13) << c.what;
        EXPECT_EQ(lineup.log[0].off, 0) << c.what;
    }

    cKT_HAM_Lineup lineup = *Lineup(1);
    EXPECT_FALSE(lineup.Lose_Player(Player_ID(50)));
    for (int32_t n = 0; n < 3; ++n) EXPECT_TRUE(lineup.Lose_Player(Player_ID(2)));
    EXPECT_FALSE(lineup.Lose_Player(Player_ID(2)));
    EXPECT_EQ(lineup.players_lost, 3);
}

TEST(HAM_Match, FinalLineupsListStartersThenBenchAndFreeTheLineups) {
    cKT_HAM_Match match;
    match.Set_Lineup(0, Lineup(1, 3));
    match.Set_Lineup(1, Lineup(30, 7));
    match.Get_Lineup(0)->starters[2].record = P{};  // an empty starter slot
    match.Get_Lineup(0)->bench[1].record.Set(P::MINUTES, 17);
    match.Generate_Final_Lineup();
    EXPECT_EQ(match.Get_Lineup(0), nullptr);
    EXPECT_EQ(match.Get_Lineup(1), nullptr);
    ASSERT_EQ(match.Get_Final_Count(0), 13);
    ASSERT_EQ(match.Get_Final_Count(1), 18);
    EXPECT_EQ(match.Get_Player_Count(0), 13);
    const cKT_HAM_Final_Entry* a = match.Get_Final_Lineup(0);
    EXPECT_EQ(a[0].player, Player_ID(1));
    EXPECT_EQ(a[0].position, 5);
    EXPECT_EQ(a[2].player, Player_ID(4));  // slot 2 was empty
    EXPECT_EQ(a[11].player, Player_ID(13));
    EXPECT_EQ(match.Players(0)[11].Get(P::MINUTES), 17u);
    ASSERT_NE(match.stats.Find_Player(42), nullptr);
    EXPECT_EQ(match.stats.Find_Player(42), &match.Players(1)[12]);

    // Counts bound the search: a side-1 record past its count is not found.
    match.stats.player_count[1] = 12;
    EXPECT_EQ(match.stats.Find_Player(42), nullptr);

    DebugCapture debug;
    const std::string message = "Cant get the squad from result in Generate_Final_Lineup";
    cKT_HAM_Match no_home;
    no_home.Set_Lineup(1, Lineup(30));
    no_home.Generate_Final_Lineup();
    EXPECT_TRUE(debug.Has(message));
    EXPECT_EQ(no_home.Get_Final_Lineup(1), nullptr);
    EXPECT_NE(no_home.Get_Lineup(1), nullptr);
    debug.Clear();
    cKT_HAM_Match no_away;
    no_away.Set_Lineup(0, Lineup(1));
    no_away.Generate_Final_Lineup();
    EXPECT_TRUE(debug.Has(message));
    EXPECT_EQ(no_away.Get_Final_Count(0), 18);
    EXPECT_NE(no_away.Get_Lineup(0), nullptr);
}

TEST(HAM_Match, TeamTotalsAreRebuiltAndGoalsCountAsShotsOnTarget) {
    const struct {
        const char* what;
        uint32_t goals;
        uint16_t eleventh;  // 0: the eleventh starter slot is empty
        uint32_t on_target, shots, credited_on_target, credited_shots;
    } cases[] = {
        {"three goals, two on target: the eleventh entry gets one", 3, 11, 3, 5, 1, 1},
        {"two goals, two on target: nothing added", 2, 11, 2, 4, 0, 0},
        {"no eleventh starter: the entry before the bench gets it", 3, 0, 3, 5, 1, 1},
    };
    for (const auto& c : cases) {
        cKT_HAM_Match match;
        match.Set_Lineup(0, Lineup(1));
        match.Set_Lineup(1, Lineup(30));
        cKT_HAM_Lineup& home = *match.Get_Lineup(0);
        home.starters[10].record.player = c.eleventh;
        home.starters[3].record.Set(P::SHOTS, 3);
        home.starters[3].record.Set(P::SHOTS_ON_TARGET, 2);
        home.starters[5].record.Set(P::SHOTS, 1);
        home.starters[5].record.Set(P::PASSES, 30);
        home.bench[0].record.Set(P::POINTS, 4);
        match.Generate_Final_Lineup();
        S& team = match.Team(0);
        team.Set(S::GOALS, c.goals);
        team.Set(S::SHOTS, 99);  // rebuilt, not added to
        match.Recount_Team_Totals();
        EXPECT_EQ(team.Get(S::SHOTS_ON_TARGET), c.on_target) << c.what;
        EXPECT_EQ(team.Get(S::SHOTS), c.shots) << c.what;
        EXPECT_EQ(team.Get(S::PASSES), 30u) << c.what;
        EXPECT_EQ(team.Get(S::POINTS), 4u) << c.what;
        // The eleventh final entry is slot 10's player, or the first bench player when slot 10 is empty.
        const P& credited = match.Players(0)[10];
        EXPECT_EQ(credited.Get(P::SHOTS_ON_TARGET), c.credited_on_target) << c.what;
        EXPECT_EQ(credited.Get(P::SHOTS), c.credited_shots) << c.what;
    }
}

class HAM_Lineup_Players : public Selection {};

TEST_F(HAM_Lineup_Players, TheSubstituteIsTheBestFitByPositionAndRating) {
    // Bench: 12 a keeper (70), 13 a defender (60), 14 a midfielder (50), 15-16 attackers (55).
    Squad(SQUAD);
    cKT_HAM_Lineup lineup = *Lineup(1);
    const struct {
        const char* what;
        uint8_t position;
        std::vector<uint16_t> unusable;  // substituted or sent off
        uint16_t chosen;
    } cases[] = {
        {"a keeper for the keeper", 5, {}, 12},
        {"a defender for a defender", 1, {}, 13},
        {"the first of two equal attackers", 6, {}, 15},
        {"the second when the first has been used", 6, {15}, 16},
        {"nobody when every bench player is used", 1, {12, 13, 14, 15, 16, 17, 18}, 0},
    };
    for (const auto& c : cases) {
        cKT_HAM_Lineup trial = lineup;
        for (uint16_t used : c.unusable) trial.Find_Entry(used)->record.Set(P::SUB_MINUTE, 50);
        EXPECT_EQ(trial.Choose_Substitute(c.position).GetItemIndex(), c.chosen) << c.what;
    }
    // A bench place beyond the competition's bench size is not looked at.
    lineup.bench_size = 1;
    EXPECT_EQ(lineup.Choose_Substitute(1).GetItemIndex(), 12);
    P(12).Set_Active(0);
    EXPECT_EQ(lineup.Choose_Substitute(1).GetItemIndex(), 0);
}

TEST_F(HAM_Lineup_Players, TheRatingReadsTheRecordOfAnActivePlayer) {
    Squad(SQUAD);
    cKT_HAM_Match match;
    match.Set_Lineup(0, Lineup(1));
    match.Set_Lineup(1, Lineup(30));
    match.Get_Lineup(0)->starters[1].record.Set(P::MINUTES, 90);
    match.Generate_Final_Lineup();
    match.Team(1).Set(S::GOALS, 0);
    // A defender of a side that kept a clean sheet: 6 + 0.75.
    EXPECT_FLOAT_EQ(match.Get_Player_Rating(Player_ID(2), 0), 6.75f);
    EXPECT_FLOAT_EQ(match.Get_Player_Rating(Player_ID(77), 0), 0.0f);
    P(2).Set_Active(0);
    EXPECT_FLOAT_EQ(match.Get_Player_Rating(Player_ID(2), 0), 0.0f);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
