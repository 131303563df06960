/** @file cKTME_Match_Events_test.cpp The event buffer and the statistics counted as the display reaches each step. */
#include <gtest/gtest.h>

#include "KTME_EventWorld.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Checks what the match records as the screen reaches a step. A test puts a play on screen with
// Show, names the players on the shown ball and calls Apply_Play_Events or Record_Display_Events,
// then reads the event buffer and the players' statistics. Set_Up starts a fresh match, which is
// why the table tests call it for every row.
class MatchEvents : public EventWorld {};

TEST_F(MatchEvents, AddEventTakesTheElevenKindsWithMinuteAndAwayBit) {
    ASSERT_TRUE(Set_Up());
    Show(KTME_PLAY_SHORT_PASS, 37);
    const cID home_player = club_test::Player_ID(3);
    const cID away_player = club_test::Player_ID(AWAY_FIRST_PLAYER + 2);
    // Add_Event finds the side through the player's club, so both players need one before the
    // first call.
    results.person_clubs[home_player.GetValue()] = Club_ID(HOME);
    results.person_clubs[away_player.GetValue()] = Club_ID(AWAY);
    // Tries every kind from 0 to 127, so a kind that is wrongly accepted shows up as well as one
    // that is wrongly refused.
    for (int32_t kind = 0; kind < 128; ++kind) {
        const bool taken = control->Add_Event(kind, &away_player, &home_player);
        const bool known = kind == 3 || kind == 5 || kind == 18 || kind == 43 || kind == 51 || kind == 55 ||
                           kind == 56 || kind == 57 || kind == 64 || kind == 65 || kind == 66;
        EXPECT_EQ(taken, known) << kind;
    }
    ASSERT_EQ(control->event_count, 11);
    // The loop goes upwards, so the eleventh entry is the highest kind, 66. Its minute is that of
    // the shown step, and its away bit comes from the first player, although the second is a home
    // player.
    const KTME_Event& e = control->events[10];
    EXPECT_EQ(e.Kind(), 66);
    EXPECT_EQ(e.Minute(), 37);
    EXPECT_TRUE(e.Is_Team_B());
    EXPECT_EQ(e.first, AWAY_FIRST_PLAYER + 2);
    EXPECT_EQ(e.second, 3);
    ASSERT_TRUE(control->Add_Event(55, &home_player, nullptr));
    EXPECT_FALSE(control->events[11].Is_Team_B());
    // A missing second player is stored as index 0.
    EXPECT_EQ(control->events[11].second, 0);
}

TEST_F(MatchEvents, TheBufferKeepsItsFirstHundredAndAnswersNullOutsideIt) {
    ASSERT_TRUE(Set_Up());
    // Writes five more than fit. The late ones are dropped and the oldest are not overwritten:
    // entry 99 still has minute 99 % 90 + 1 = 10.
    for (int32_t i = 0; i < 105; ++i) control->Write_Event(3, i % 90 + 1, 0, 0, false);
    EXPECT_EQ(control->event_count, cKTME_Control::EVENTS);
    EXPECT_EQ(control->Get_Event_Entry(99)->Minute(), 100 % 90);
    EXPECT_EQ(control->Get_Event_Entry(100), nullptr);
    EXPECT_EQ(control->Get_Event_Entry(-1), nullptr);
    control->Reset();
    EXPECT_EQ(control->event_count, 0);
}

// Follows two bookings of one away player from the screen into the event buffer, his card counts,
// the saved result and his ban record.
TEST_F(MatchEvents, ASecondYellowBooksThenSendsOffAndTheResultKeepsAll) {
    ASSERT_TRUE(Set_Up());
    cKTME_Player& booked = Away().players[4];
    Show(KTME_PLAY_BOOKING, 20);
    Shown_Ball().tackler = &booked;
    control->Parts().Apply_Play_Events(*control);
    // The ball still names the same tackler, so this is his second yellow. It writes two entries,
    // the yellow (64) and the red that follows from it (65).
    Show(KTME_PLAY_BOOKING, 70);
    control->Parts().Apply_Play_Events(*control);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{64, 64, 65}));
    for (int32_t i = 0; i < control->event_count; ++i) {
        EXPECT_TRUE(control->events[i].Is_Team_B());
        EXPECT_EQ(control->events[i].first, booked.player.GetItemIndex());
    }
    EXPECT_EQ(booked.Get_Yellow_Cards(), 2);
    EXPECT_EQ(booked.Get_Red_Cards(), 1);
    EXPECT_NE(control->flags & KTME_FLAG_REFRESH_SIDES, 0);

    // The ban record may already hold cards, so the check at the end compares against these values
    // and not against fixed numbers.
    const uint32_t yellow_before = booked.Get_Player()->Get_Ban().Read(cKT_Ban::LOCAL_YELLOW_CARDS);
    const uint32_t red_before = booked.Get_Player()->Get_Ban().Read(cKT_Ban::LOCAL_RED_CARDS);
    Shown().period = KTME_PERIOD_FULL_TIME;
    ASSERT_TRUE(control->Finish_Match());
    // The first argument picks the card, 0 for yellow and 1 for red, and the second the side.
    EXPECT_EQ(results.saved.Count_Bookings(0, 1), 2);
    EXPECT_EQ(results.saved.Count_Bookings(1, 1), 1);
    EXPECT_EQ(results.saved.Count_Bookings(0, 0), 0);
    cKT_Result_Event third;
    // Entries count from 0, so 2 is the third booking of the away side: the red from minute 70,
    // marked by flag 1.
    ASSERT_TRUE(results.saved.Get_Booking(1, 2, &third));
    EXPECT_EQ(third.player, booked.player.GetItemIndex());
    EXPECT_EQ(third.minute, 70u);
    EXPECT_EQ(third.flag, 1u);
    const cKT_Ban& ban = booked.Get_Player()->Get_Ban();
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_YELLOW_CARDS), yellow_before + 2);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_RED_CARDS), red_before + 1);
}

// Books eleven different players once each. The limit of ten covers the player's own count too, so
// the eleventh keeps no yellow card.
TEST_F(MatchEvents, AnEleventhCardIsNotRecorded) {
    ASSERT_TRUE(Set_Up());
    Show(KTME_PLAY_BOOKING);
    for (int32_t i = 1; i <= 11; ++i) {
        Shown_Ball().tackler = &Home().players[i];
        control->Parts().Apply_Play_Events(*control);
    }
    EXPECT_EQ(control->event_count, 10);
    EXPECT_EQ(Home().players[11].Get_Yellow_Cards(), 0);
}

// What each shown shot or set play counts on the player it names.
TEST_F(MatchEvents, DisplayedShotsAndSetPlaysCountOnTheirPlayer) {
    struct Case {
        int32_t play;
        // Tells which pointer of the ball names the player: the holder for kicks being taken, the
        // shooter for the outcome of a shot.
        bool by_holder;
        uint32_t shots, on_target, woodwork, set_plays, keeper_saves;
        int32_t event;  // 0 none
    };
    // A kick and its outcome are separate plays, and each row counts only its own. A free kick or
    // penalty adds a shot without an event, while a save adds a shot, a shot on target and an
    // entry of kind 56.
    const Case cases[] = {
        {KTME_PLAY_CORNER_KICK, true, 0, 0, 0, 1, 0, 18},
        {KTME_PLAY_DIRECT_FREE_KICK, true, 1, 0, 0, 0, 0, 0},
        {KTME_PLAY_PENALTY_KICK, true, 1, 0, 0, 0, 0, 0},
        {KTME_PLAY_SHOT_SAVED, false, 1, 1, 0, 0, 1, 56},
        {KTME_PLAY_SHOT_WIDE, false, 1, 0, 0, 0, 0, 57},
        {KTME_PLAY_SHOT_OVER, false, 1, 0, 0, 0, 0, 57},
        {KTME_PLAY_SHOT_OUTCOME_59, false, 1, 0, 1, 0, 0, 0},
        {KTME_PLAY_SHOT_OUTCOME_60, false, 1, 0, 1, 0, 0, 0},
        {KTME_PLAY_GOAL, false, 1, 1, 0, 0, 0, 55},
        {KTME_PLAY_SHORT_PASS, true, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        ASSERT_TRUE(Set_Up());
        cKTME_Player& p = Home().players[9];
        Show(c.play, 12);
        KTME_BallState& ball = Shown_Ball();
        (c.by_holder ? ball.holder : ball.shooter) = &p;
        // Cleared so that the refresh bit checked below can only come from this call.
        control->flags = 0;
        control->Parts().Record_Display_Events(*control);
        EXPECT_EQ(p.Get_Stat(KTME_Stat::SHOTS), c.shots);
        EXPECT_EQ(p.Get_Stat(KTME_Stat::SHOTS_ON_TARGET), c.on_target);
        EXPECT_EQ(p.Get_Stat(KTME_Stat::WOODWORK), c.woodwork);
        EXPECT_EQ(p.Get_Stat(KTME_Stat::SET_PLAYS), c.set_plays);
        // The save is credited to the other side's goalkeeper, the first player of the away team.
        EXPECT_EQ(Away().players[0].Get_Stat(KTME_Stat::SAVES), c.keeper_saves);
        EXPECT_EQ(Kinds(), c.event != 0 ? std::vector<int32_t>{c.event} : std::vector<int32_t>{});
        // The refresh flag is bit 0, hence the comparison with 1. The plain pass is the one row
        // that asks for no refresh.
        EXPECT_EQ(control->flags & KTME_FLAG_REFRESH_SIDES, c.play == KTME_PLAY_SHORT_PASS ? 0 : 1);
        if (c.play == KTME_PLAY_GOAL) {
            EXPECT_EQ(Home().Count_Goals_Scored(), 1);
            EXPECT_EQ(ball.shooter, nullptr);
        }
    }
}

TEST_F(MatchEvents, APassCountsCompletedOnlyWhenTheMateIsWhereTheBallEnds) {
    for (const bool reached : {true, false}) {
        ASSERT_TRUE(Set_Up());
        cKTME_Player& holder = Home().players[6];
        cKTME_Player& mate = Home().players[9];
        Show(KTME_PLAY_SHORT_PASS);
        KTME_BallState& ball = Shown_Ball();
        ball.holder = &holder;
        ball.receiver = &mate;
        ball.end = At(300.0f, 5000.0f);
        // One unit beside the ball's end is enough for the pass to count as attempted but not
        // completed.
        mate.cache.Get_At(0).end = reached ? ball.end : At(300.0f, 5001.0f);
        control->Parts().Apply_Play_Events(*control);
        EXPECT_EQ(holder.Get_Stat(KTME_Stat::PASSES_ATTEMPTED), 1u);
        EXPECT_EQ(holder.Get_Stat(KTME_Stat::PASSES_COMPLETED), reached ? 1u : 0u);
    }
}

// The goalkeeper's share of the passing: one pass in twenty, two in three of them completed, and none of either
// while he is off the pitch.
TEST_F(MatchEvents, TheGoalkeepersPassesAreCountedOnlyWhileHeIsOnThePitch) {
    for (const bool sent_off : {false, true}) {
        SCOPED_TRACE(sent_off);
        ASSERT_TRUE(Set_Up());
        cKTME_Player& keeper = Home().players[0];
        // A red card takes the goalkeeper off the pitch before the passes are shown.
        if (sent_off) Home().Add_Card(&keeper, 1);
        cKTME_Player& holder = Home().players[6];
        Show(KTME_PLAY_SHORT_PASS);
        Shown_Ball().holder = &holder;
        // At these rates 400 passes give about 20 attempts and 13 completed. The draw varies, so
        // the checks below only set bounds.
        for (int32_t i = 0; i < 400; ++i) control->Parts().Apply_Play_Events(*control);
        const uint32_t attempted = keeper.Get_Stat(KTME_Stat::PASSES_ATTEMPTED);
        const uint32_t completed = keeper.Get_Stat(KTME_Stat::PASSES_COMPLETED);
        if (sent_off) {
            EXPECT_EQ(attempted, 0u);
            EXPECT_EQ(completed, 0u);
        } else {
            EXPECT_GT(completed, 0u);
            EXPECT_LE(completed, attempted);
        }
    }
}

// The foul is counted on the tackler, but the 40 units the step lasts go to the possession of the
// tackled player's side.
TEST_F(MatchEvents, AFoulAndPossessionGoToTheShownPlayersSide) {
    ASSERT_TRUE(Set_Up());
    Show(KTME_PLAY_FOUL_TACKLE);
    Shown().duration = 40.0f;
    Shown_Ball().tackler = &Away().players[3];
    Shown_Ball().tackled = &Home().players[8];
    control->Parts().Apply_Play_Events(*control);
    EXPECT_EQ(Away().players[3].Get_Stat(KTME_Stat::FOULS), 1u);
    EXPECT_FLOAT_EQ(Home().possession, 40.0f);
    EXPECT_FLOAT_EQ(Away().possession, 0.0f);
}

TEST_F(MatchEvents, AnInjuryGivesThePlayerAnInjuryAndItsEntry) {
    ASSERT_TRUE(Set_Up());
    // The injury is drawn at random, and the fixed seed makes the same one come up each run.
    people_test::SeededGame seed(77);
    // The id is taken before the call, because the substitution may put somebody else in this
    // slot.
    const cID hurt = Home().players[4].player;
    Show(KTME_PLAY_INJURY, 52);
    Shown_Ball().tackled = &Home().players[4];
    Shown_Ball().tackler = &Away().players[7];
    control->Parts().Apply_Play_Events(*control);
    const cKT_Injury& injury = cKT_Player::Resolve(hurt)->Get_Injury();
    EXPECT_GT(injury.kind, 0);
    // The hurt man is an outfield player, so an injury meant for goalkeepers must not be drawn.
    EXPECT_EQ(cKT_Injury::Get_Kind(injury.kind).keeper_only, 0);
    EXPECT_TRUE(injury.Is_Injured());
    EXPECT_EQ(Home().injuries[0].player, hurt.GetItemIndex());
    EXPECT_EQ(Home().injuries[0].kind, injury.kind);
    // The computer side sends on a substitute for him.
    EXPECT_TRUE(Home().Was_Substituted_Off(hurt));
    EXPECT_EQ(Home().injuries[0].minute, 52);
    // The injury is the only entry; the substitution made in the same call adds none.
    EXPECT_EQ(Kinds(), std::vector<int32_t>{66});
}

// The kick on screen is credited from its own step, whatever the live shoot-out has reached.
TEST_F(MatchEvents, AShootOutKickIsCreditedFromTheShownStep) {
    struct Case {
        // Side numbers are shifted by one here: 1 is team 0, 2 is team 1, and 0 means that the
        // step decided no kick.
        uint8_t kick_side;
        bool scored;
        int32_t kicker_side;
        // A scored kick is stored as 2 and a missed one as 1, so 0 still means that he took none.
        uint32_t credited;
        std::vector<int32_t> events;
    };
    const Case cases[] = {
        {1, true, 0, 2, {55}},
        {1, false, 0, 1, {}},
        {2, true, 1, 2, {55}},
        {2, true, 0, 0, {}},  // the step's side is not the kicker's
        {0, true, 0, 0, {}},  // no kick decided in the step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kick_side) * 10 + c.kicker_side);
        ASSERT_TRUE(Set_Up());
        cKTME_Player& kicker = real.teams[c.kicker_side].players[8];
        Show(KTME_PLAY_SHOOTOUT_KICK, 120, 27);
        Shown().shootout_kick_side = c.kick_side;
        Shown().shootout_kick_scored = c.scored;
        // The live counters are ahead of the screen and must not be read.
        real.teams[c.kicker_side].Record_Shootout_Kick(!c.scored);
        Shown_Ball().shooter = &kicker;
        control->Parts().Apply_Play_Events(*control);
        EXPECT_EQ(kicker.Get_Stat(KTME_Stat::SHOOT_OUT_KICK), c.credited);
        EXPECT_EQ(Kinds(), c.events);
        if (!c.events.empty()) {
            EXPECT_EQ(control->events[0].Minute(), 120);
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
