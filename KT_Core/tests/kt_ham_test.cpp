/** @file kt_ham_test.cpp The quick-result engine: set-up errors, the stretch commit over scripted passes, and the saved result. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_HAMWorld.h"
#include "cKT_Fix.h"
#include "cKT_User.h"
#include "kt_ham.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace ham_test;
using Rec = cKT_HAM_PlayerRec;
using S = cKT_HAM_SideRec;

namespace {

// The engine with its simulation pass replaced by a script: pass n runs script n on the working record.
class cScriptedHAM : public cKT_HAM {
public:
    using cKT_HAM::cKT_HAM;
    std::vector<std::function<void(cKT_HAM_Match&)>> script;
    std::function<void(cKT_HAM_Match&)> after_loop;  // sees the result record when the last stretch is in
    int32_t passes = 0;
    int32_t shootouts = 0;

protected:
    void Pass() override {
        if (passes < static_cast<int32_t>(script.size())) script[static_cast<size_t>(passes)](Working());
        ++passes;
    }
    void Clean_Sheets() override {
        if (after_loop) after_loop(Result());
    }
    void Shootout() override {
        ++shootouts;
        cKT_HAM::Shootout();
    }
};

// The scripted engine installed in the core over the two clubs.
class HAM : public HAMWorld {
public:
    void SetUp() override {
        HAMWorld::SetUp();
        core().ham = &engine;
    }
    // The player index in a starter (bench) slot of a side as set up.
    uint16_t Starter(int32_t side, int32_t slot) { return engine.Result().Get_Lineup(side)->starters[slot].record.player; }
    uint16_t Bench(int32_t side, int32_t slot) { return engine.Result().Get_Lineup(side)->bench[slot].record.player; }
    static Rec& Working_Starter(cKT_HAM_Match& w, int32_t side, int32_t slot) { return w.Get_Lineup(side)->starters[slot].record; }
    static void Goal(cKT_HAM_Match& w, int32_t side, int32_t slot, uint16_t scorer, int32_t minute, uint8_t kind = 0) {
        w.Team(side).goals[slot] = S::Goal{Player_ID(scorer), 0, kind, minute};
    }

    cScriptedHAM engine{&world.core};
};

TEST_F(HAM, AnUnplayableFixtureRaisesTheFatalErrorItsCallerSkipsOn) {
    const struct {
        const char* what;
        std::function<void(HAM&)> arrange;
        const char* source;
        int32_t line;
    } cases[] = {
        {"the away club is missing", [](HAM& t) { t.fixture.Set_Away_Index(9); }, "kt_ham", 177},
        {"no line-up can be picked", [](HAM& t) { t.away->tactic = cID(); }, "kt_ham_res", 1004},
        {"the user's home side has ten starters",
         [](HAM& t) {
             t.club->staff.manager = User_ID(1);
             t.engine.complete_user_selections = false;
             for (int32_t i = 0; i < 10; ++i) t.club->selection.Set_Starter(i, Player_ID(static_cast<uint16_t>(i + 1)));
         },
         "kt_ham", 205},
        {"the user's away side has ten starters",
         [](HAM& t) {
             t.away->staff.manager = User_ID(1);
             t.engine.complete_user_selections = false;
             for (int32_t i = 0; i < 10; ++i) t.away->selection.Set_Starter(i, Player_ID(static_cast<uint16_t>(i + 21)));
         },
         "kt_ham", 211},
        {"the user's club against itself with ten starters",
         [](HAM& t) {
             t.club->staff.manager = User_ID(1);
             t.engine.complete_user_selections = false;
             t.fixture.Set_Away_Index(1);
             for (int32_t i = 0; i < 10; ++i) t.club->selection.Set_Starter(i, Player_ID(static_cast<uint16_t>(i + 1)));
         },
         "kt_ham", 205},
    };
    ASSERT_EQ(core().users.Create_Item(1), 1);
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        cScriptedHAM fresh(&world.core);
        engine.complete_user_selections = true;
        club->staff.manager = away->staff.manager = cID();
        club->selection.Clear();
        away->selection.Clear();
        away->tactic = cID(KTCORE_TYPEID_Tactic, TACTIC);
        fixture.Set_Away_Index(2);
        c.arrange(*this);
        fresh.complete_user_selections = engine.complete_user_selections;
        EXPECT_EQ(fresh.Setup(&fixture), 0) << c.what;
        EXPECT_TRUE(BPC_ISFATAL()) << c.what;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC) << c.what;
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), c.source) << c.what;
        EXPECT_EQ(BPC_Error().GetLine(), c.line) << c.what;
        // Nothing is played after a failed set-up, even once the error system is cleared.
        BPC_Error().ResetForTests();
        EXPECT_EQ(fresh.Play_Match(), 0) << c.what;
        EXPECT_EQ(fresh.passes, 0) << c.what;
        EXPECT_FALSE(fixture.Has_Been_Played()) << c.what;
    }

    // The record builder on its own refuses a fixture without its clubs.
    BPC_Error().ResetForTests();
    cKT_Fix nobody;
    cKT_HAM_Match record;
    EXPECT_EQ(engine.Build_Result_Record(&nobody, cID(), record), BPC_ERR_GENERIC);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "kt_ham_res");
    EXPECT_EQ(BPC_Error().GetLine(), 381);

    // The fixture code prints its error and books nothing.
    BPC_Error().ResetForTests();
    KT_Set_HAM_Engine(&engine);
    fixture.Set_Away_Index(0);
    DebugCapture debug;
    EXPECT_EQ(fixture.Play(), 0);
    KT_Set_HAM_Engine(nullptr);
    EXPECT_TRUE(debug.Has("Bad inputs to the ham engine - team a or b has a ID of 0"));
    EXPECT_FALSE(fixture.Has_Been_Played());
}

TEST_F(HAM, SetUpBuildsBothRecordsFromTheSelections) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    for (cKT_HAM_Match* record : {&engine.Result(), &engine.Working()}) {
        ASSERT_NE(record->Get_Lineup(0), nullptr);
        ASSERT_NE(record->Get_Lineup(1), nullptr);
        EXPECT_EQ(record->Get_Lineup(0)->Count_Starters(), 11);
        EXPECT_EQ(record->Get_Lineup(1)->Count_Bench(), 7);
        EXPECT_EQ(record->Get_Lineup(0)->bench_size, 7);
        EXPECT_EQ(record->Get_Lineup(0)->subs_allowed, 3);
        EXPECT_EQ(record->Team(0).club, Club_ID(1));
        EXPECT_EQ(record->Team(1).club, Club_ID(2));
        EXPECT_EQ(record->fixture, cID(KTCORE_TYPEID_Fixture, 5));
        EXPECT_EQ(record->stats.venue, fixture.Get_Venue());
        EXPECT_EQ(record->Get_Match_Length(), 90);
    }
    // The line-up is the club's selection, slot for slot.
    for (int32_t slot = 0; slot < cKT_HAM_Lineup::STARTERS; ++slot) {
        EXPECT_EQ(Starter(0, slot), club->selection.starters[slot].player.GetItemIndex()) << slot;
        EXPECT_EQ(engine.Result().Get_Lineup(0)->starters[slot].position, club->selection.starters[slot].position) << slot;
    }
}

// The set-up keeps the line-up its role choice picked when that pick was for the fixture's competition; whatever
// the path, the line-up played is the one a fresh pick for the fixture gives.
TEST_F(HAM, TheLineUpSetUpKeepsIsAFreshPickForTheFixture) {
    const struct {
        const char* what;
        std::function<void(HAM&)> arrange;
        uint32_t plain_picks;  // of the home club during the set-up
    } cases[] = {
        {"an empty selection is picked once", [](HAM&) {}, 1},
        {"a selection still good is kept for the roles and picked again",
         [](HAM& t) {
             ASSERT_TRUE(t.club->selection.Auto_Select(t.club->Get_Tactic(), cID()));
             // The best starter falls to the bottom: the kept selection is still good but no longer the best.
             cKT_Player::Resolve(t.club->selection.starters[0].player)->Set_Potential(1);
         },
         1},
        {"a club of another competition is picked again for the fixture's",
         [](HAM& t) { t.club->competition = cID(KTCORE_TYPEID_League, 3); }, 2},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        club->selection.Clear();
        club->selection.changed = 0;
        club->competition = cID();
        c.arrange(*this);
        const uint32_t picks = club->selection.plain_picks;
        ASSERT_EQ(engine.Setup(&fixture), 1) << c.what;
        EXPECT_EQ(club->selection.plain_picks - picks, c.plain_picks) << c.what;
        const cKT_Team_Selection kept = club->selection;
        ASSERT_TRUE(club->selection.Auto_Select(club->Get_Tactic(), fixture.Get_Definition_ID())) << c.what;
        for (int32_t slot = 0; slot < cKT_Team_Selection::STARTERS; ++slot) {
            EXPECT_EQ(kept.starters[slot].player, club->selection.starters[slot].player) << c.what << " " << slot;
            EXPECT_EQ(Starter(0, slot), club->selection.starters[slot].player.GetItemIndex()) << c.what << " " << slot;
        }
        for (int32_t slot = 0; slot < cKT_Team_Selection::BENCH_PICKED; ++slot)
            EXPECT_EQ(Bench(0, slot), club->selection.bench[slot].player.GetItemIndex()) << c.what << " " << slot;
    }
}

TEST_F(HAM, OnePassWithoutACutIsCommittedWhole) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    const uint16_t scorer = Starter(0, 9), taker = Starter(0, 10);
    engine.script.push_back([&](cKT_HAM_Match& w) {
        w.Team(0).Set(S::PASSES, 300);
        w.Team(0).Set(S::FOULS, 13);
        Rec& shooter = Working_Starter(w, 0, 9);
        shooter.Set(Rec::SHOTS, 3);
        shooter.Set(Rec::SHOTS_ON_TARGET, 2);
        shooter.Set(Rec::PASSES, 40);
        Goal(w, 0, 0, scorer, 0);  // minute 0 is never committed
        Goal(w, 0, 1, scorer, 35);
        Goal(w, 0, 2, taker, 89, 1);
        w.Team(0).penalties[0] = S::Penalty{Player_ID(taker), 89};
    });
    ASSERT_EQ(engine.Play_Match(), 1);
    EXPECT_EQ(engine.passes, 1);
    EXPECT_EQ(engine.Get_Fixture(), nullptr);

    const cKT_Save_Result& r = fixture.result;
    EXPECT_EQ(r.Get_Attendance(), GATE);
    ASSERT_EQ(r.Count_Goals(0), 2);
    cKT_Result_Event goal;
    r.Get_Goal(0, 0, &goal);
    EXPECT_EQ(goal.player, scorer);
    EXPECT_EQ(goal.minute, 35u);
    EXPECT_EQ(goal.flag, 0u);
    r.Get_Goal(0, 1, &goal);
    EXPECT_EQ(goal.player, taker);
    EXPECT_EQ(goal.flag, 1u);
    EXPECT_EQ(r.Count_Goals(1), 0);
    int32_t side = -1, n = -1;
    ASSERT_TRUE(r.Find_Player_Entry(Player_ID(scorer), &side, &n));
    const cKT_Result_Entry shooter = r.Get_Entry(side, n);
    EXPECT_EQ(shooter.minutes, 90u);
    EXPECT_EQ(shooter.counter_a, 40u);
    EXPECT_EQ(r.Get_Entry(0, 11).minutes, 0u);  // the bench did not play
    EXPECT_FALSE(r.Get_Extra_Time());
    // Both clubs hear who took part: eleven starters and seven substitutes each.
    EXPECT_EQ(gate.appearances[1].size(), 18u);
    EXPECT_EQ(gate.appearances[2].size(), 18u);
}

TEST_F(HAM, ASendingOffCutsTheMatchIntoTwoStretches) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    const uint16_t early = Starter(1, 4), sent = Starter(1, 6), passer = Starter(1, 3), scorer = Starter(1, 9);
    const uint16_t first_booked = Starter(0, 2), late_booked = Starter(0, 3), last_booked = Starter(0, 5), taker = Starter(0, 10);
    auto common = [=](cKT_HAM_Match& w) {
        w.Team(1).Set(S::PASSES, 300);
        w.Team(1).Set(S::FOULS, 13);
        Working_Starter(w, 1, 3).Set(Rec::PASSES, 45);
    };
    engine.script.push_back([=](cKT_HAM_Match& w) {
        common(w);
        w.Add_Event(cKT_HAM_Event::SENDING_OFF, 30, Player_ID(early), 1, 1);  // not the latest: not committed
        w.Add_Event(cKT_HAM_Event::SENDING_OFF, 70, Player_ID(sent), 1, 1);
        Goal(w, 1, 0, scorer, 0);
        Goal(w, 1, 1, scorer, 20);
        Goal(w, 1, 2, scorer, 75);  // after the cut
        Goal(w, 1, 3, scorer, 70);  // in the cut's minute: the second stretch's
        w.Team(0).penalties[0] = S::Penalty{Player_ID(taker), 10};
        w.Team(0).penalties[1] = S::Penalty{Player_ID(taker), 50};
        Working_Starter(w, 0, 2).Set(Rec::BOOKINGS, 1);
        Working_Starter(w, 0, 2).Set(Rec::FIRST_BOOKING_MINUTE, 40);
    });
    engine.script.push_back([=](cKT_HAM_Match& w) {
        common(w);
        Goal(w, 1, 0, scorer, 20);  // before the stretch
        Goal(w, 1, 1, scorer, 70);  // the stretch's first minute
        Goal(w, 1, 2, scorer, 80);
        w.Team(0).penalties[0] = S::Penalty{Player_ID(taker), 75};
        w.Team(0).penalties[1] = S::Penalty{Player_ID(taker), 85};  // a fourth: not recorded
        Working_Starter(w, 0, 3).Set(Rec::BOOKINGS, 1);
        Working_Starter(w, 0, 3).Set(Rec::FIRST_BOOKING_MINUTE, 60);  // before the stretch
        Working_Starter(w, 0, 5).Set(Rec::BOOKINGS, 1);
        Working_Starter(w, 0, 5).Set(Rec::FIRST_BOOKING_MINUTE, 85);
    });
    core().ham_counter = 0;
    int32_t seed = 4242;
    people_test::SeededGame seeded(seed);
    // The first booking of a player sent off for a second one falls in the first half of his time.
    const int32_t first_booking = 70 + static_cast<int32_t>(-35.0f * Random_Float(&seed));

    struct Seen {
        uint32_t passes = 0, fouls = 0, reds = 0, conceded = 0;
        uint8_t lost = 0;
        std::vector<int32_t> penalties;
    } seen;
    engine.after_loop = [&](cKT_HAM_Match& result) {
        seen.passes = result.Team(1).Get(S::PASSES);
        seen.fouls = result.Team(1).Get(S::FOULS);
        seen.reds = result.Team(1).Get(S::RED_CARDS);
        seen.conceded = result.Team(1).Get(S::PENALTIES_CONCEDED);
        seen.lost = result.Get_Lineup(1)->players_lost;
        for (const S::Penalty& taken : result.Team(0).penalties) seen.penalties.push_back(taken.minute);
    };
    ASSERT_EQ(engine.Play_Match(), 1);
    EXPECT_EQ(engine.passes, 2);
    EXPECT_EQ(engine.Get_Stretch(), 2);
    // 300 passes: trunc(300 x 70/90) + trunc(300 x 20/90); 13 fouls rounded: 10 + 3.
    EXPECT_EQ(seen.passes, 233u + 66u);
    EXPECT_EQ(seen.fouls, 13u);
    EXPECT_EQ(seen.reds, 1u);
    EXPECT_EQ(seen.lost, 1);
    EXPECT_EQ(seen.penalties, (std::vector<int32_t>{10, 50, 75}));
    EXPECT_EQ(seen.conceded, 3u);

    const cKT_Save_Result& r = fixture.result;
    // Goals at 20 (first stretch), 70 and 80 (second); 0 and the ones outside their stretch are not committed.
    // A goal in the minute of the cut is the second stretch's: committed once, never with both stretches.
    ASSERT_EQ(r.Count_Goals(1), 3);
    cKT_Result_Event event;
    r.Get_Goal(1, 0, &event);
    EXPECT_EQ(event.minute, 20u);
    r.Get_Goal(1, 1, &event);
    EXPECT_EQ(event.minute, 70u);
    r.Get_Goal(1, 2, &event);
    EXPECT_EQ(event.minute, 80u);
    // Side 0: bookings at 40 and 85; the one at 60 fell before its stretch.
    std::vector<uint32_t> booked;
    for (int32_t k = 0; k < cKT_Save_Result::BOOKINGS; ++k)
        if (r.Get_Booking(0, k, &event) && event.player != 0) booked.push_back(event.player * 1000 + event.minute);
    EXPECT_EQ(booked, (std::vector<uint32_t>{first_booked * 1000u + 40u, last_booked * 1000u + 85u}));
    EXPECT_NE(late_booked, 0);
    // Side 1: the sending-off at 70 with its first booking; the one at 30 was never committed.
    std::vector<uint32_t> cards;
    for (int32_t k = 0; k < cKT_Save_Result::BOOKINGS; ++k)
        if (r.Get_Booking(1, k, &event) && event.player != 0) cards.push_back(event.player * 1000 + event.minute * 10 + event.flag);
    EXPECT_EQ(cards, (std::vector<uint32_t>{sent * 1000u + static_cast<uint32_t>(first_booking) * 10u, sent * 1000u + 701u}));
    // Yellow cards 40, 85 and the sent-off player's two cards.
    EXPECT_EQ(core().ham_counter, 4);
    int32_t side = -1, n = -1;
    ASSERT_TRUE(r.Find_Player_Entry(Player_ID(sent), &side, &n));
    EXPECT_EQ(r.Get_Entry(side, n).minutes, 70u);
    ASSERT_TRUE(r.Find_Player_Entry(Player_ID(early), &side, &n));
    EXPECT_EQ(r.Get_Entry(side, n).minutes, 90u);
    // 45 passes: 35 over 70 minutes and 10 over 20, each rounded.
    ASSERT_TRUE(r.Find_Player_Entry(Player_ID(passer), &side, &n));
    EXPECT_EQ(r.Get_Entry(side, n).counter_a, 45u);
    EXPECT_EQ(r.Get_Entry(side, n).minutes, 90u);
}

// An injurious foul at the last minute cuts the stretch there; the match still ends with that stretch.
TEST_F(HAM, ACutAtTheLastMinuteEndsTheMatchWithOneShootOutAtMost) {
    const struct {
        const char* name;
        bool cup;  // a cup tie with extra time and penalties, else a league match
        int32_t cut_pass, cut_minute;
        int32_t passes, shootouts;
    } cases[] = {
        {"league, cut at 90", false, 0, 90, 1, 0},
        {"cup, cut at 120 before the shoot-out", true, 1, 120, 2, 1},
        {"cup, cut at 90 before extra time", true, 0, 90, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fix_test::cFakeFixComps comps;
        cKT_Fix_Comp_Facts& comp = comps.Add_Competition(3, 7, c.cup ? 5 : 1);
        comp.extra_time = c.cup ? 1 : 0;
        comp.penalties = c.cup ? 1 : 0;
        KT_Set_Comp_Queries(&comps);
        fixture.Set_Comp_Index(3);
        fixture.result = cKT_Save_Result();
        engine.script.clear();
        engine.passes = engine.shootouts = 0;
        ASSERT_EQ(engine.Setup(&fixture), 1);
        const uint16_t offender = Starter(1, 7), victim = Starter(0, 8);
        for (int32_t pass = 0; pass < 3; ++pass)
            engine.script.push_back([=](cKT_HAM_Match& w) {
                if (pass != c.cut_pass) return;
                w.Add_Event(cKT_HAM_Event::INJURIOUS_FOUL, c.cut_minute, Player_ID(offender), 1, 4);
                w.Add_Event(cKT_HAM_Event::INJURY, c.cut_minute, Player_ID(victim), 0, 4);
            });
        people_test::SeededGame seeded(2024);
        ASSERT_EQ(engine.Play_Match(), 1);
        KT_Set_Comp_Queries(nullptr);
        EXPECT_EQ(engine.passes, c.passes);
        EXPECT_EQ(engine.shootouts, c.shootouts);
    }
}

TEST_F(HAM, AnInjuriousFoulInjuresTheVictimAndBringsOnASubstitute) {
    ASSERT_EQ(engine.Setup(&fixture), 1);
    const uint16_t offender = Starter(1, 7), victim = Starter(0, 8);
    const uint8_t position = engine.Result().Get_Lineup(0)->starters[8].position;
    const cID substitute = engine.Result().Get_Lineup(0)->Choose_Substitute(position);
    ASSERT_NE(substitute.GetItemIndex(), 0);
    engine.script.push_back([=](cKT_HAM_Match& w) {
        w.Add_Event(cKT_HAM_Event::INJURIOUS_FOUL, 60, Player_ID(offender), 1, 4);
        w.Add_Event(cKT_HAM_Event::INJURY, 60, Player_ID(victim), 0, 4);
    });
    people_test::SeededGame seeded(2024);
    ASSERT_EQ(engine.Play_Match(), 1);
    EXPECT_EQ(engine.passes, 2);

    EXPECT_TRUE(P(victim).Is_Injured());
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].type, 34);
    EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_News, 0));
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{Player_ID(victim), cID(KTCORE_TYPEID_Fixture, 5)}));
    ASSERT_NE(inbox.calls[0].message, nullptr);
    EXPECT_EQ(inbox.calls[0].message->Delay, 1);

    const cKT_Save_Result& r = fixture.result;
    uint32_t off = 0, on = 0, minute = 0;
    r.Get_Sub(0, 0, &off, &on, &minute);
    EXPECT_EQ(off, victim);
    EXPECT_EQ(on, substitute.GetItemIndex());
    EXPECT_EQ(minute, 60u);
    cKT_Result_Injury injury;
    ASSERT_TRUE(r.Get_Injury(0, 0, &injury));
    EXPECT_EQ(injury.player, victim);
    EXPECT_EQ(injury.minute, 60u);
    // Recorded once from the fixed seed: the kind the injury table's draws give.
    EXPECT_EQ(injury.kind, 1u);
    int32_t side = -1, n = -1;
    ASSERT_TRUE(r.Find_Player_Entry(Player_ID(victim), &side, &n));
    EXPECT_EQ(n, 8);
    EXPECT_EQ(r.Get_Entry(side, n).minutes, 60u);
    ASSERT_TRUE(r.Find_Player_Entry(substitute, &side, &n));
    EXPECT_GE(n, 11);
    EXPECT_EQ(r.Get_Entry(side, n).minutes, 30u);
}

TEST_F(HAM, ALevelCupTieGoesToExtraTimeThenToTheShootOut) {
    fix_test::cFakeFixComps cups;
    cKT_Fix_Comp_Facts& cup = cups.Add_Competition(3, 7, 5);
    cup.extra_time = 1;
    cup.penalties = 1;
    KT_Set_Comp_Queries(&cups);
    fixture.Set_Comp_Index(3);
    ASSERT_EQ(engine.Setup(&fixture), 1);
    EXPECT_EQ(engine.Check_End(), cKT_HAM::END_NOT_FULL_TIME);
    const uint16_t passer = Starter(0, 5);
    for (int32_t pass = 0; pass < 2; ++pass)
        engine.script.push_back([=](cKT_HAM_Match& w) {
            w.Team(0).Set(S::PASSES, 300);
            Working_Starter(w, 0, 5).Set(Rec::PASSES, 40);
        });
    std::vector<int32_t> lengths;
    uint32_t passes = 0;
    engine.after_loop = [&](cKT_HAM_Match& result) {
        lengths.push_back(result.Get_Match_Length());
        passes = result.Team(0).Get(S::PASSES);
    };
    ASSERT_EQ(engine.Play_Match(), 1);
    KT_Set_Comp_Queries(nullptr);
    // Normal time whole, then 90-120 as a quarter of a 120-minute pass.
    EXPECT_EQ(engine.passes, 2);
    EXPECT_EQ(lengths, (std::vector<int32_t>{120}));
    EXPECT_EQ(passes, 300u + 75u);
    const cKT_Save_Result& r = fixture.result;
    EXPECT_TRUE(r.Get_Extra_Time());
    EXPECT_TRUE(r.Get_Shootout());
    int32_t side = -1, n = -1;
    ASSERT_TRUE(r.Find_Player_Entry(Player_ID(passer), &side, &n));
    EXPECT_EQ(r.Get_Entry(side, n).minutes, 120u);
    EXPECT_EQ(r.Get_Entry(side, n).counter_a, 50u);

    // Without the core's engine the end cannot be decided.
    core().ham = nullptr;
    EXPECT_EQ(engine.Check_End(), cKT_HAM::END_NO_ENGINE);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
