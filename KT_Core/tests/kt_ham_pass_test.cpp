/** @file kt_ham_pass_test.cpp The quick-result engine's simulation pass, penalty shoot-out and after-match updates. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_HAMWorld.h"
#include "KT_Positions.h"
#include "cKT_Ban.h"
#include "cKT_Competition.h"
#include "cKT_Player.h"
#include "cKT_Save_Result.h"
#include "kt_ham.h"
#include "kt_ham_draws.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace ham_test;
using Rec = cKT_HAM_PlayerRec;
using S = cKT_HAM_SideRec;
using B = cKT_HAM_Balance;

namespace {

// The engine with its protected steps opened for the tests.
class cOpenHAM : public cKT_HAM {
public:
    using cKT_HAM::cKT_HAM;
    using cKT_HAM::Book_Discipline;
    using cKT_HAM::Match_Fatigue;
    using cKT_HAM::Pass;
    using cKT_HAM::Shootout;
};

constexpr uint16_t CUP = 3;
constexpr int32_t KEEPER_FIELDS[] = {15, 3, 16, 11};

class HAMPass : public HAMWorld {
public:
    void SetUp() override {
        HAMWorld::SetUp();
        core().ham = &engine;
    }
    // Both squads' finishing and goalkeeping, stored at the value they read at.
    void Skills(uint16_t first, int32_t finishing, int32_t keeping) {
        for (uint16_t index = first; index < first + 18; ++index) {
            P(index).Set_Skill_Field(17, finishing);
            P(index).Set_Skill_Field(10, finishing);
            for (const int32_t field : KEEPER_FIELDS) P(index).Set_Skill_Field(field, keeping);
        }
    }
    // Every skill of a squad at one value.
    void Level(uint16_t first, int32_t value) {
        for (uint16_t index = first; index < first + 18; ++index)
            for (int32_t field = 3; field <= 22; ++field) P(index).Set_Skill_Field(field, value);
    }
    // A cup node in the competition system whose rule gives the takers per side.
    void Cup_With_Takers(uint32_t takers) {
        if (core().comp_system.Get_Competition(CUP) == nullptr) {
            ASSERT_EQ(core().comp_system.Create(64), BPC_ERR_OK);
            ASSERT_NE(core().comp_system.Create_Node(7, cID(KTCORE_TYPEID_PDQCompetition, CUP)), nullptr);
        }
        core().comp_system.Get_Competition(CUP)->Set_Rule(cKT_Competition::NUM_PEN_TAKERS, takers);
        fixture.Set_Comp_Index(CUP);
    }
    cKT_HAM_Lineup& Lineup(int32_t side) { return *engine.Working().Get_Lineup(side); }
    cKT_HAM_Entry& Result_Starter(int32_t side, int32_t slot) { return engine.Result().Get_Lineup(side)->starters[slot]; }

    cOpenHAM engine{&world.core};
};

TEST_F(HAMPass, EqualLineUpsGiveTheHomeSideItsEdgeInEveryDuelAndOnlyTheMiddleThirdIsDrawn) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    for (const int32_t seed : {1, 99, 123456}) {
        people_test::SeededGame seeded(seed);
        engine.Set_Balance();
        const int8_t* v = engine.Working().balance.values;
        // Two and a half duel points to the home side in each duel, truncated to two, and so overall.
        for (const int32_t duel : {B::OVERALL_HOME, B::HOME_DEFENCE, B::HOME_MIDFIELD, B::HOME_ATTACK})
            EXPECT_EQ(v[duel], 52) << seed << " " << duel;
        for (const int32_t duel : {B::OVERALL_AWAY, B::AWAY_ATTACK, B::AWAY_MIDFIELD, B::AWAY_DEFENCE})
            EXPECT_EQ(v[duel], 48) << seed << " " << duel;
        int32_t check = seed;
        const int32_t middle = static_cast<int32_t>(10.0f * Random_Float(&check) + 45.0f);
        EXPECT_EQ(v[B::MIDDLE_THIRD], middle) << seed;
        // The rest is split evenly, the odd one to the front; the midfield duel of 52 pushes trunc(48 x 2 / 50)
        // = 1 of it forward.
        EXPECT_EQ(v[B::BACK_THIRD], (100 - middle) / 2 - 1) << seed;
        EXPECT_EQ(v[B::BACK_THIRD] + v[B::MIDDLE_THIRD] + v[B::FRONT_THIRD], 100) << seed;
    }
}

TEST_F(HAMPass, StepsWithoutLineUpsDoNothingAndDrawNothing) {
    cOpenHAM idle(&world.core);
    people_test::SeededGame seeded(17);
    idle.Pass();
    idle.Set_Balance();
    idle.Discipline(0);
    idle.Share_Passes(1);
    idle.Penalties();
    idle.Share_Shots(0);
    idle.Analyse_Goals();
    idle.Shootout();
    EXPECT_EQ(idle.Outfield_Quality(0), 0.0f);
    EXPECT_FALSE(idle.Is_Penalty_Scored(0, Player_ID(1)));
    EXPECT_EQ(Game_Random_Seed, 17);
    EXPECT_EQ(idle.Working().Team(0).words[0] + idle.Working().Team(1).words[2], 0u);
}

// A run of draws held in a register gives the global stream's values and leaves its seed, from any seed the
// stream may hold, those its clean-up changes included; a run that draws nothing leaves the seed alone.
TEST(HAMDrawRun, DrawsAsTheGameStreamDoesFromEverySeed) {
    const int32_t seeds[] = {0, 1, 2, 16807, 54321, 0x7FFFFFFE, 0x7FFFFFFF, -1, INT32_MIN, INT32_MIN + 1, -123456789};
    const int32_t saved = Game_Random_Seed;
    for (const int32_t seed : seeds) {
        for (const int32_t draws : {0, 1, 2, 7, 300}) {
            std::vector<float> expected_values;
            std::vector<uint32_t> expected_raw;
            Game_Random_Seed = seed;
            for (int32_t i = 0; i < draws; ++i)
                if (i % 3 == 2) expected_raw.push_back(kt_ham::Raw_Draw());
                else expected_values.push_back(kt_ham::Draw());
            const int32_t expected_seed = Game_Random_Seed;

            std::vector<float> values;
            std::vector<uint32_t> raw;
            Game_Random_Seed = seed;
            {
                kt_ham::cDraw_Run run;
                for (int32_t i = 0; i < draws; ++i)
                    if (i % 3 == 2) raw.push_back(run.Raw_Draw());
                    else values.push_back(run.Draw());
            }
            EXPECT_EQ(values, expected_values) << seed << " " << draws;
            EXPECT_EQ(raw, expected_raw) << seed << " " << draws;
            EXPECT_EQ(Game_Random_Seed, expected_seed) << seed << " " << draws;
        }
    }
    Game_Random_Seed = saved;
}

TEST(HAMGoalChance, RisesOneStepInFiveFromItsBaseUpToFiftyPerCent) {
    const struct {
        float attack, defence;
        int32_t chance;
    } cases[] = {
        {99, 1, 50}, {1, 99, 16}, {50, 50, 36}, {60, 50, 38}, {40, 50, 34}, {80, 20, 48}, {20, 80, 24}, {99, 99, 36},
        {90, 20, 50}, {54, 50, 37}, {53, 50, 36}, {46, 50, 35}, {45, 50, 35}, {41, 50, 34},
    };
    for (const auto& c : cases) EXPECT_EQ(cKT_HAM::Goal_Chance(c.attack, c.defence), c.chance) << c.attack << " v " << c.defence;
}

// Across every attack and defence value the skills give, and past them, the chance is the float formula's:
// 36 plus the floor of a fifth of the clamped gap's whole per cent plus one, at most 50.
TEST(HAMGoalChance, AgreesWithTheFloatFormulaEverywhere) {
    const auto by_floats = [](float attack, float defence) {
        const float d = std::clamp((attack - defence) / 100.0f, -0.99f, 0.99f);
        const int32_t magnitude = static_cast<int32_t>(std::fabs(d) * 100.0f);
        const int32_t k = d < 0.0f ? -magnitude : magnitude;
        return std::clamp(36 + static_cast<int32_t>(std::floor(static_cast<float>(k + 1) / 5.0f)), 10, 50);
    };
    for (float attack = -20.0f; attack <= 130.0f; attack += 0.25f)
        for (float defence = -20.0f; defence <= 130.0f; defence += 0.75f)
            ASSERT_EQ(cKT_HAM::Goal_Chance(attack, defence), by_floats(attack, defence)) << attack << " v " << defence;
}

TEST_F(HAMPass, PenaltiesStopAtThreePerSideAndFourPerPass) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    int32_t both_capped = 0;
    for (int32_t seed = 1; seed <= 40; ++seed) {
        cKT_HAM_Match& w = engine.Working();
        w.Clear();
        w.balance.values[B::HOME_DEFENCE] = 100;
        w.balance.values[B::AWAY_DEFENCE] = 100;
        w.Team(0).Set(S::FOULS, 127);
        w.Team(1).Set(S::FOULS, 127);
        people_test::SeededGame seeded(seed);
        engine.Penalties();
        const uint32_t home = w.Team(0).Get(S::PENALTIES_CONCEDED), away = w.Team(1).Get(S::PENALTIES_CONCEDED);
        EXPECT_LE(home, 3u) << seed;
        EXPECT_LE(away, 3u) << seed;
        EXPECT_LE(home + away, 4u) << seed;
        both_capped += home == 3 && away == 1 ? 1 : 0;
        // Each penalty conceded is one taken by the other side, at a minute in its part of the match.
        int32_t taken = 0;
        for (const S::Penalty& penalty : w.Team(1).penalties) taken += penalty.taker.GetItemIndex() != 0 ? 1 : 0;
        EXPECT_EQ(taken, static_cast<int32_t>(home)) << seed;
        // The conceding side's totals carry the penalty shots.
        EXPECT_EQ(w.Team(0).Get(S::SHOTS_ON_TARGET), home) << seed;
    }
    EXPECT_GT(both_capped, 0);
}

TEST_F(HAMPass, AClubNotLoadedFromTheClubsFileHandsOutNoFoulsOrCards) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    away->flags &= ~cKT_Club::FLAG_PLUGGED_IN;
    for (int32_t seed = 1; seed <= 10; ++seed) {
        engine.Working().Clear();
        people_test::SeededGame seeded(seed);
        engine.Pass();
        for (int32_t side = 0; side < 2; ++side) {
            const S& team = engine.Working().Team(side);
            EXPECT_EQ(team.Get(S::FOULS) + team.Get(S::YELLOW_CARDS) + team.Get(S::RED_CARDS) + team.Get(S::PENALTIES_CONCEDED), 0u)
                << seed;
            for (const cKT_HAM_Entry& entry : Lineup(side).starters) EXPECT_EQ(entry.record.Get(Rec::FOULS), 0u) << seed;
        }
        EXPECT_TRUE(engine.Working().Events().empty()) << seed;
    }
}

TEST_F(HAMPass, APassFillsBothSidesConsistentlyAndReplaysFromItsSeed) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    auto play = [&](int32_t seed, std::vector<uint32_t>* words, int32_t* seed_after) {
        ASSERT_EQ(engine.Setup(&fixture), 1);
        people_test::SeededGame seeded(seed);
        engine.Pass();
        const cKT_HAM_Match& w = engine.Working();
        for (int32_t side = 0; side < 2; ++side) {
            for (const uint32_t word : w.Team(side).words) words->push_back(word);
            for (const cKT_HAM_Entry& entry : w.Get_Lineup(side)->starters)
                for (const uint32_t word : entry.record.words) words->push_back(word);
        }
        *seed_after = Game_Random_Seed;
    };
    for (const int32_t seed : {7, 2024, 99991}) {
        std::vector<uint32_t> first, second;
        int32_t after_first = 0, after_second = 0;
        play(seed, &first, &after_first);
        play(seed, &second, &after_second);
        EXPECT_EQ(first, second) << seed;
        EXPECT_EQ(after_first, after_second) << seed;

        const cKT_HAM_Match& w = engine.Working();
        for (int32_t side = 0; side < 2; ++side) {
            const S& team = w.Team(side);
            uint32_t goals = 0, passes = 0;
            int32_t slots = 0;
            for (const cKT_HAM_Entry& entry : w.Get_Lineup(side)->starters) {
                goals += entry.record.Get(Rec::GOALS);
                passes += entry.record.Get(Rec::PASSES);
                EXPECT_LE(entry.record.Get(Rec::SPOILED_SHOTS), entry.record.Get(Rec::SHOTS)) << seed;
            }
            for (const S::Goal& goal : team.goals) slots += goal.scorer.GetItemIndex() != 0 && goal.kind == 0 ? 1 : 0;
            // Open-play goals are counted in the side, the scorer and a goal slot alike.
            EXPECT_EQ(team.Get(S::GOALS), goals) << seed;
            EXPECT_EQ(static_cast<int32_t>(goals), slots) << seed;
            EXPECT_LE(team.Get(S::SHOTS), 38u) << seed;
            EXPECT_GE(team.Get(S::FOULS), 12u) << seed;
            EXPECT_LE(team.Get(S::FOULS), 18u) << seed;
            EXPECT_LE(team.Get(S::YELLOW_CARDS), 5u) << seed;
            EXPECT_LE(team.Get(S::PRESSURE), 15u) << seed;
            // The shares lose only what truncation drops: at most a few passes per group.
            EXPECT_LE(passes, team.Get(S::PASSES)) << seed;
            EXPECT_GE(passes + 12u, team.Get(S::PASSES)) << seed;
        }
    }
}

TEST_F(HAMPass, ShootOutsFollowTheKickRuleTheEarlyFinishAndTheHomeSidesEdge) {
    const struct {
        const char* what;
        uint32_t takers;
        int32_t home_finishing, away_finishing;  // 99 beats a keeper of 1 every time; 1 never beats a keeper of 99
        bool away_first_scores;  // the away side's first taker (its best) has 99 against a home keeper of 50
        uint32_t home, away;
        int32_t home_kicks, away_kicks;
    } cases[] = {
        {"home scores, away misses: over after three turns", 5, 99, 1, false, 3, 0, 3, 3},
        {"all score: the fifth away kick fails and one away goal is voided", 5, 99, 99, false, 5, 3, 5, 5},
        {"all miss: the home side is given one goal", 5, 1, 1, false, 1, 0, 5, 5},
        {"three takers level after three: the away void", 3, 99, 99, false, 3, 2, 3, 3},
        {"one taker each, only the away side scores: the lead stands", 1, 1, 99, false, 0, 1, 1, 1},
        // 3-1 after three turns, two kicks left each: the away side can still level, so a fourth turn is taken.
        {"a lead equal to the kicks left plays on", 5, 99, 1, true, 4, 1, 4, 4},
    };
    for (const auto& c : cases) {
        Cup_With_Takers(c.takers);
        // A side's takers shoot against the other side's keeper.
        Skills(1, c.home_finishing, c.away_first_scores ? 50 : c.away_finishing == 99 ? 1 : 99);
        Skills(21, c.away_finishing, c.home_finishing == 99 ? 1 : 99);
        ASSERT_EQ(engine.Setup(&fixture), 1) << c.what;
        if (c.away_first_scores) {
            cKT_Player& best = P(Result_Starter(1, 9).Player_ID().GetItemIndex());
            best.Set_Skill_Field(17, 99);
            best.Set_Skill_Field(10, 99);
        }
        people_test::SeededGame seeded(31);
        engine.Shootout();
        EXPECT_EQ(engine.Result().Team(0).Get(S::SHOOTOUT_GOALS), c.home) << c.what;
        EXPECT_EQ(engine.Result().Team(1).Get(S::SHOOTOUT_GOALS), c.away) << c.what;
        for (int32_t side = 0; side < 2; ++side) {
            int32_t kicks = 0;
            uint32_t scored = 0;
            for (const cKT_HAM_Entry& entry : engine.Result().Get_Lineup(side)->starters) {
                kicks += static_cast<int32_t>(entry.record.Get(Rec::SHOOTOUT_TAKEN));
                scored += entry.record.Get(Rec::SHOOTOUT_SCORED);
            }
            EXPECT_EQ(kicks, side == 0 ? c.home_kicks : c.away_kicks) << c.what << " side " << side;
            EXPECT_EQ(scored, side == 0 ? c.home : c.away) << c.what << " side " << side;
        }
    }
}

TEST_F(HAMPass, AShootOutWithoutAKeeperIsNotPlayed) {
    Cup_With_Takers(5);
    for (const int32_t side : {0, 1}) {
        ASSERT_EQ(engine.Setup(&fixture), 1);
        for (cKT_HAM_Entry& entry : Lineup(side).starters)
            if (entry.position == cKT_HAM_Lineup::GOALKEEPER) entry.position = 1;
        DebugCapture debug;
        engine.Shootout();
        EXPECT_TRUE(debug.Has(side == 0 ? "Cant find a goalkeeper for team A" : "Cant find a goalkeeper for team B")) << side;
        EXPECT_EQ(engine.Result().Team(0).Get(S::SHOOTOUT_GOALS) + engine.Result().Team(1).Get(S::SHOOTOUT_GOALS), 0u);
    }
}

TEST_F(HAMPass, FatigueFallsOnlyOnTheUserClubsPlayersWhoPlayed) {
    club->flags |= cKT_Club::FLAG_USER_CLUB;
    ASSERT_EQ(engine.Setup(&fixture), 1);
    const struct {
        int32_t side, slot;
        bool bench;
        uint32_t minutes;
        int32_t fitness, low, high;
    } cases[] = {
        {0, 3, false, 90, 100, 85, 92},  // a full match costs 7.5 to 15
        {0, 4, false, 45, 80, 72, 76},
        {0, 5, false, 90, 5, 1, 1},      // never below 1
        {0, 0, true, 0, 70, 70, 70},     // stayed on the bench
        {1, 3, false, 90, 100, 100, 100},  // not a user's club
    };
    for (const auto& c : cases) {
        cKT_HAM_Lineup& lineup = *engine.Result().Get_Lineup(c.side);
        cKT_HAM_Entry& entry = c.bench ? lineup.bench[c.slot] : lineup.starters[c.slot];
        entry.record.Set(Rec::MINUTES, c.minutes);
        P(entry.record.player).Set_Skill_Field_1(c.fitness);
    }
    people_test::SeededGame seeded(5);
    engine.Match_Fatigue();
    for (const auto& c : cases) {
        cKT_HAM_Lineup& lineup = *engine.Result().Get_Lineup(c.side);
        const uint16_t index = (c.bench ? lineup.bench[c.slot] : lineup.starters[c.slot]).record.player;
        EXPECT_GE(P(index).Get_Skill_Field_1(), c.low) << index;
        EXPECT_LE(P(index).Get_Skill_Field_1(), c.high) << index;
    }
}

TEST_F(HAMPass, DisciplineReachesTheRecordsButAFriendlysBookingReachesNoBan) {
    for (const bool friendly : {false, true}) {
        fixture.Set_Friendly(friendly);
        ASSERT_EQ(engine.Setup(&fixture), 1);
        cKT_HAM_Entry& booked = Result_Starter(0, 4);
        cKT_HAM_Entry& sent = Result_Starter(1, 6);
        booked.record.Set(Rec::BOOKINGS, 1);
        booked.record.Set(Rec::FOULS, 3);
        sent.record.Set(Rec::SENT_OFF_MINUTE, 50);
        const cKT_Ban before_booked = P(booked.record.player).Get_Ban();
        const cKT_Ban before_sent = P(sent.record.player).Get_Ban();
        engine.Book_Discipline();
        const cKT_Ban& b = P(booked.record.player).Get_Ban();
        EXPECT_EQ(b.Read(cKT_Ban::LOCAL_POINTS), before_booked.Read(cKT_Ban::LOCAL_POINTS) + 3) << friendly;
        EXPECT_EQ(b.Read(cKT_Ban::LOCAL_YELLOW_CARDS), before_booked.Read(cKT_Ban::LOCAL_YELLOW_CARDS) + (friendly ? 0 : 1)) << friendly;
        EXPECT_EQ(b.Read(cKT_Ban::EXTERNAL_YELLOW_CARDS), 0u);
        const cKT_Ban& s = P(sent.record.player).Get_Ban();
        EXPECT_EQ(s.Read(cKT_Ban::LOCAL_RED_CARDS), before_sent.Read(cKT_Ban::LOCAL_RED_CARDS) + 1) << friendly;
    }
    // A line-up whose club is not a loaded club is reported; the other side is still booked.
    fixture.Set_Friendly(false);
    ASSERT_EQ(engine.Setup(&fixture), 1);
    engine.Result().Get_Lineup(1)->club = cID(KTCORE_TYPEID_Player, 2);
    Result_Starter(0, 2).record.Set(Rec::FOULS, 2);
    const uint32_t fouls = P(Result_Starter(0, 2).record.player).Get_Ban().Read(cKT_Ban::LOCAL_POINTS);
    DebugCapture debug;
    engine.Book_Discipline();
    EXPECT_TRUE(debug.Has("Bad Club in squad"));
    EXPECT_EQ(P(Result_Starter(0, 2).record.player).Get_Ban().Read(cKT_Ban::LOCAL_POINTS), fouls + 2);
}

TEST_F(HAMPass, TheCupFavouriteNeitherScoresNorIsGivenAPenalty) {
    Level(1, 85);
    Level(21, 45);
    club->Set_Division(0);
    away->Set_Division(1);
    fix_test::cFakeFixComps comps;
    KT_Set_Comp_Queries(&comps);
    const struct {
        const char* what;
        uint32_t format, flags_a;
        bool favoured;
    } cases[] = {
        {"domestic cup, only the home club in the top division", 5, 0, true},
        {"league fixture", 1, 0, false},
        {"European tie", 16, 0x4000, false},
    };
    for (const auto& c : cases) {
        comps.competitions.clear();
        comps.definitions.clear();
        comps.Add_Competition(4, 20, c.format);
        comps.Definition_Of(4).flags_a = c.flags_a;
        fixture.Set_Comp_Index(4);
        uint32_t goals = 0, penalties = 0, saves = 0;
        for (int32_t seed = 1; seed <= 8; ++seed) {
            ASSERT_EQ(engine.Setup(&fixture), 1) << c.what;
            people_test::SeededGame seeded(seed * 7919 + 3);
            engine.Pass();
            const cKT_HAM_Match& w = engine.Working();
            for (const S::Goal& goal : w.Team(0).goals) goals += goal.scorer.GetItemIndex() != 0 ? 1 : 0;
            for (const S::Penalty& taken : w.Team(0).penalties) penalties += taken.taker.GetItemIndex() != 0 ? 1 : 0;
            saves += w.Get_Lineup(1)->Find_Goalkeeper()->record.Get(Rec::SAVES);
        }
        if (c.favoured) {
            EXPECT_EQ(goals, 0u) << c.what;
            EXPECT_EQ(penalties, 0u) << c.what;
        } else {
            EXPECT_GT(goals, 0u) << c.what;
        }
        // Every attempt is still made: a favourite's chances all end as saves.
        EXPECT_GT(saves, 0u) << c.what;
    }
    KT_Set_Comp_Queries(nullptr);
}

// Goals and cards of the saved result as side, player, minute and flag in one number each.
std::vector<uint32_t> Goals_And_Cards(const cKT_Save_Result& r) {
    std::vector<uint32_t> out;
    cKT_Result_Event event;
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t g = 0; g < r.Count_Goals(side); ++g) {
            r.Get_Goal(side, g, &event);
            out.push_back(static_cast<uint32_t>(side) * 1000000u + event.player * 1000u + event.minute * 10u + event.flag);
        }
        for (int32_t k = 0; k < cKT_Save_Result::BOOKINGS; ++k)
            if (r.Get_Booking(side, k, &event) && event.player != 0)
                out.push_back(5000000u + static_cast<uint32_t>(side) * 1000000u + event.player * 1000u + event.minute * 10u + event.flag);
    }
    return out;
}

// The zones worked out in one walk are those worked out group by group, whoever is missing.
TEST_F(HAMPass, TheZonesOfOneWalkAreTheZonesOfEachGroup) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    for (int32_t variant = 0; variant < 3; ++variant) {
        cKT_HAM_Lineup lineup = Lineup(variant % 2);
        if (variant == 1) lineup.starters[4].record.player = 0;
        if (variant == 2) P(lineup.starters[6].record.player).Set_Active(0);
        float zones[3] = {};
        cKT_HAM::Zone_Strengths(lineup, &zones[0], &zones[1], &zones[2]);
        const uint8_t groups[3] = {KT_POSITION_GROUP_DEFENCE, KT_POSITION_GROUP_MIDFIELD, KT_POSITION_GROUP_ATTACK};
        for (int32_t zone = 0; zone < 3; ++zone) {
            EXPECT_EQ(zones[zone], cKT_HAM::Zone_Strength(lineup, groups[zone])) << variant << " " << zone;
            EXPECT_GT(zones[zone], 0.0f) << variant << " " << zone;
        }
        if (variant == 2) P(lineup.starters[6].record.player).Set_Active(1);
    }
}

// A pass reads each entry in place only while every player is named once: a player named twice is taken, as
// the look-up by id takes him, from his first entry, here one that was substituted.
TEST_F(HAMPass, APlayerNamedTwiceIsReadFromHisFirstEntry) {
    Level(1, 75);
    Level(21, 75);
    for (const bool twice : {false, true}) {
        ASSERT_EQ(engine.Setup(&fixture), 1);
        cKT_HAM_Lineup& home = Lineup(0);
        std::vector<int32_t> outfield;
        for (int32_t slot = 0; slot < cKT_HAM_Lineup::STARTERS; ++slot)
            if (home.starters[slot].position != cKT_HAM_Lineup::GOALKEEPER && home.starters[slot].Has_Player()) outfield.push_back(slot);
        ASSERT_GE(outfield.size(), 2u);
        cKT_HAM_Entry& first = home.starters[outfield[0]];
        cKT_HAM_Entry& later = home.starters[outfield[1]];
        first.record.Set(Rec::SUB_MINUTE, 30);
        if (twice) later.record.player = first.record.player;
        people_test::SeededGame seeded(77);
        engine.Pass();
        EXPECT_EQ(later.record.Get(Rec::POINTS) == 0, twice);
        EXPECT_EQ(later.record.Get(Rec::COMPLETION) == 0, twice);
        EXPECT_EQ(first.record.Get(Rec::POINTS), 0u);
    }
}

// Between the passes of a match a player may be hurt: the next pass finds him unfit, though his skills are
// still those the first pass read. Unfit, he keeps the completion the first stretch gave him; fit, the second
// pass sets it anew.
TEST_F(HAMPass, APlayerHurtBetweenPassesIsUnfitInTheNext) {
    class cHurtingHAM : public cKT_HAM {
    public:
        using cKT_HAM::cKT_HAM;
        uint16_t player = 0;
        bool hurt = false;
        int32_t passes = 0;
        uint32_t before = 0, after = 0;  // his completion around the second pass

    protected:
        void Pass() override {
            const cKT_HAM_Entry* entry = nullptr;
            for (const cKT_HAM_Entry& e : Working().Get_Lineup(0)->starters)
                if (e.record.player == player) entry = &e;
            if (++passes == 2 && entry != nullptr) before = entry->record.Get(Rec::COMPLETION);
            cKT_HAM::Pass();
            if (passes == 2 && entry != nullptr) after = entry->record.Get(Rec::COMPLETION);
            if (passes != 1) return;
            Working().Add_Event(cKT_HAM_Event::STRETCH_END, 45, cID(), 0, 0);
            if (hurt) cKT_Player::Resolve(Player_ID(player))->Get_Injury().remaining = 5.0f;
        }
    };
    Level(1, 75);
    Level(21, 75);
    for (const bool hurt : {false, true}) {
        cHurtingHAM engine_hurting(&world.core);
        engine_hurting.hurt = hurt;
        core().ham = &engine_hurting;
        ASSERT_EQ(engine_hurting.Setup(&fixture), 1);
        for (const cKT_HAM_Entry& e : engine_hurting.Working().Get_Lineup(0)->starters)
            if (e.position != cKT_HAM_Lineup::GOALKEEPER && e.Has_Player()) engine_hurting.player = e.record.player;
        ASSERT_NE(engine_hurting.player, 0);
        people_test::SeededGame seeded(4711);
        ASSERT_EQ(engine_hurting.Play_Match(), 1);
        EXPECT_GE(engine_hurting.passes, 2) << hurt;
        EXPECT_GT(engine_hurting.before, 0u) << hurt;
        EXPECT_EQ(engine_hurting.after == engine_hurting.before, hurt) << engine_hurting.after;
        P(engine_hurting.player).Get_Injury().remaining = 0.0f;
        core().ham = &engine;
    }
}

TEST_F(HAMPass, ASeededMatchGivesItsRecordedResult) {
    Level(1, 75);
    Level(21, 60);
    ASSERT_EQ(engine.Setup(&fixture), 1);
    people_test::SeededGame seeded(4711);
    ASSERT_EQ(engine.Play_Match(), 1);
    // Recorded from this seed with the home edge, the booking and penalty shares and the shot, on-target and
    // goal-chance rules: 1-0; three home bookings; three away bookings, two of them followed by a second
    // (players 22 and 29 sent off at 19 and 22, each a cut and a new pass).
    const std::vector<uint32_t> expected = {6690, 5004130, 5007190, 5008110, 6022110, 6022191, 6028060, 6029160, 6029221};
    EXPECT_EQ(Goals_And_Cards(fixture.result), expected);
    EXPECT_EQ(Game_Random_Seed, 447426425);
    int32_t side = -1, n = -1;
    ASSERT_TRUE(fixture.result.Find_Player_Entry(Player_ID(8), &side, &n));
    EXPECT_EQ(fixture.result.Get_Entry(side, n).minutes, 90u);
}

// Many seeded matches between the two squads: both repeat one pattern of skills, the home squad's moved up by
// half the gap and the away squad's down by as much (a negative gap makes the away side the stronger).
class HAMSeason : public HAMPass {
public:
    // The engine keeping each finished match's shots, which the saved result does not hold.
    class cCountingHAM : public cKT_HAM {
    public:
        using cKT_HAM::cKT_HAM;
        uint32_t shots[2] = {}, on_target[2] = {};

    protected:
        void Player_Statistics() override {
            cKT_HAM::Player_Statistics();
            // As the result keeps them: recounted from the players' records.
            Result().Recount_Team_Totals();
            for (int32_t side = 0; side < 2; ++side) {
                shots[side] = Result().Team(side).Get(S::SHOTS);
                on_target[side] = Result().Team(side).Get(S::SHOTS_ON_TARGET);
            }
        }
    };
    void SetUp() override {
        HAMPass::SetUp();
        core().ham = &counting;
    }
    struct Figures {
        double home = 0, draw = 0, away = 0;  // per cent of the matches
        double goals = 0, shots[2] = {}, on_target = 0, bookings = 0, sendings_off = 0, penalty_goals = 0,
               injuries = 0;  // per game
        double Shots() const { return shots[0] + shots[1]; }
    };
    // Under the sanitizers fewer matches run; the optimised build plays the full set.
#ifdef NDEBUG
    static constexpr int32_t MATCHES = 3000;
#else
    static constexpr int32_t MATCHES = 1000;
#endif

    void Squads(int32_t gap) {
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t level = 60 + (side == 0 ? gap / 2 : -(gap / 2));
            const uint16_t first = side == 0 ? 1 : 21;
            for (int32_t n = 0; n < 18; ++n)
                for (int32_t field = 3; field <= 22; ++field)
                    P(static_cast<uint16_t>(first + n)).Set_Skill_Field(field, std::clamp(level - 10 + (7 * n + 11 * field) % 21, 1, 99));
        }
    }
    // The injuries and bans of one match would thin the squads of the next.
    void Heal() {
        for (const uint16_t first : {uint16_t{1}, uint16_t{21}})
            for (uint16_t index = first; index < first + 18; ++index) {
                if (P(index).Is_Injured()) P(index).Heal_Injury(90);
                P(index).Get_Ban() = cKT_Ban{};
            }
    }
    Figures Play(int32_t gap, int32_t matches = MATCHES) {
        Squads(gap);
        Figures f;
        int32_t played = 0;
        for (int32_t m = 0; m < matches; ++m) {
            Heal();
            Game_Random_Seed = 1 + m;
            if (counting.Setup(&fixture) != 1 || counting.Play_Match() != 1) {
                ADD_FAILURE() << "match " << m << " at gap " << gap << " was not played";
                return f;
            }
            const cKT_Save_Result& r = fixture.result;
            const int32_t home = r.Count_Goals(0), away = r.Count_Goals(1);
            (home > away ? f.home : home == away ? f.draw : f.away) += 1;
            f.goals += home + away;
            cKT_Result_Event goal;
            for (int32_t side = 0; side < 2; ++side) {
                f.shots[side] += counting.shots[side];
                f.on_target += counting.on_target[side];
                cKT_Result_Injury injury;
                for (int32_t n = 0; n < cKT_Save_Result::INJURIES; ++n)
                    f.injuries += r.Get_Injury(side, n, &injury) && injury.player != 0 ? 1 : 0;
                for (int32_t g = 0; g < r.Count_Goals(side); ++g)
                    if (r.Get_Goal(side, g, &goal) && goal.flag == 1) f.penalty_goals += 1;
                f.bookings += r.Count_Bookings(0, side);
                f.sendings_off += r.Count_Bookings(1, side);
            }
            ++played;
        }
        const double n = played;
        for (double* share : {&f.home, &f.draw, &f.away}) *share *= 100.0 / n;
        for (double* count : {&f.goals, &f.shots[0], &f.shots[1], &f.on_target, &f.bookings, &f.sendings_off, &f.penalty_goals,
                              &f.injuries})
            *count /= n;
        return f;
    }

    cCountingHAM counting{&world.core};
};

// The stronger side wins and shoots more as the gap grows, but even at the widest gap the weaker side still takes
// its shots and now and then a point.
TEST_F(HAMSeason, TheStrongerSideWinsAndShootsMoreAsTheGapGrowsButUpsetsRemain) {
    // Each way round: the stronger side at home, then away.
    for (const int32_t sign : {1, -1}) {
        double wins = -1.0, shots = -1.0;
        Figures widest;
        for (const int32_t gap : {0, 4, 8, 12, 16, 20, 30, 40}) {
            const Figures f = Play(sign * gap);
            const double stronger_wins = sign > 0 ? f.home : f.away;
            const double stronger_shots = (sign > 0 ? f.shots[0] : f.shots[1]) / f.Shots();
            // A little slack for the draws of the seeds where the shares are near their ends.
            EXPECT_GE(stronger_wins, wins - 1.0) << "gap " << sign * gap;
            EXPECT_GE(stronger_shots, shots - 0.01) << "gap " << sign * gap;
            wins = std::max(wins, stronger_wins);
            shots = std::max(shots, stronger_shots);
            widest = f;
        }
        const double weaker_shots = sign > 0 ? widest.shots[1] : widest.shots[0];
        EXPECT_GT(wins, 75.0) << "sign " << sign;
        EXPECT_GE(100.0 - wins, 8.0) << "the weaker side never won or drew, sign " << sign;
        EXPECT_GE(weaker_shots, 2.5) << "sign " << sign;
    }
}

// Between the wider gaps inside a league the favourite wins about two games in three, at home more, away less.
TEST_F(HAMSeason, AtTheWidestGapsInsideALeagueTheFavouriteWinsAboutTwoGamesInThree) {
    const double home_favourite = Play(12).home, away_favourite = Play(-12).away;
    EXPECT_GE(home_favourite, away_favourite);
    EXPECT_GE((home_favourite + away_favourite) / 2.0, 58.0);
    EXPECT_LE((home_favourite + away_favourite) / 2.0, 80.0);
}

TEST_F(HAMSeason, AtEqualStrengthTheHomeSideWinsMoreOftenThanTheAwaySide) {
    const Figures f = Play(0);
    EXPECT_GT(f.home, f.away + 10.0);
    EXPECT_GT(f.shots[0], f.shots[1]);
    // The away side still takes a fair part of the shots.
    EXPECT_GE(f.shots[1] / f.Shots(), 0.39);
    EXPECT_LE(f.shots[1] / f.Shots(), 0.5);
}

// Wide bands around what real leagues show, for matches between sides of equal and of nearly equal strength.
TEST_F(HAMSeason, SharesGoalsCardsAndPenaltiesStayInTheRealRanges) {
    const struct {
        int32_t gap;
        double home[2], draw[2], away[2];
    } cases[] = {
        {0, {38, 56}, {20, 34}, {16, 32}},
        {4, {50, 80}, {14, 32}, {5, 25}},
        {-4, {22, 45}, {18, 36}, {25, 50}},
    };
    for (const auto& c : cases) {
        const Figures f = Play(c.gap);
        const struct {
            const char* what;
            double value, low, high;
        } bands[] = {
            {"home wins", f.home, c.home[0], c.home[1]},
            {"draws", f.draw, c.draw[0], c.draw[1]},
            {"away wins", f.away, c.away[0], c.away[1]},
            {"goals", f.goals, 1.8, 3.6},
            {"bookings", f.bookings, 2.5, 6.0},
            {"sendings-off", f.sendings_off, 0.03, 0.4},
            {"penalty goals", f.penalty_goals, 0.08, 0.32},
            {"shots on target of the shots", f.on_target / f.Shots(), 0.25, 0.45},
            {"injuries", f.injuries, 0.15, 0.6},
        };
        for (const auto& b : bands) {
            EXPECT_GE(b.value, b.low) << b.what << " at gap " << c.gap;
            EXPECT_LE(b.value, b.high) << b.what << " at gap " << c.gap;
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
