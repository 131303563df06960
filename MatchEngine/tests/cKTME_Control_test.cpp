/** @file cKTME_Control_test.cpp The match engine control: instance, fixture checks, the frame update, pauses, the clock and the user's line-up. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KTME_ControlFakes.h"
#include "KTME_TestTypes.h"
#include "cKTME_Control.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using ktme_test::Fixture;

// Runs a real control over a fake core and fake parts. A test typically sets up fixture 0, calls
// Start_Play to fill the look-ahead queue, then drives frames with Update and checks the control's
// open fields against the counters and call list the parts keep. The clock tests skip the match
// and write a state straight into the queue. The fakes are declared before the control and handed
// over by pointer, so they must outlive it.
class Control : public ::testing::Test {
protected:
    void SetUp() override {
        ktme_test::RegisterTypes();
        // Club 7 is both the user's club and the home side of fixture 0, so the user's team is
        // side 0 unless a test changes it.
        core.user = cID(KTCORE_TYPEID_User, 1);
        core.user_club = cID(KTCORE_TYPEID_Club, 7);
        core.fixtures[Fixture(0)] = {cID(KTCORE_TYPEID_Club, 7), cID(KTCORE_TYPEID_Club, 9), cID(KTCORE_TYPEID_Stadium, 3), cID()};
        control = std::make_unique<cKTME_Control>();
        control->Set_Parts(&parts);
    }
    void TearDown() override {
        // The control goes first, while the parts it points to still exist.
        control.reset();
        // The look-ahead is a global, so a test that stopped halfway would otherwise pass its
        // value on to the next one.
        KTME_Look_Ahead = 0;
    }
    std::string Clock() {
        char text[cKTME_Control::CLOCK_TEXT_SIZE];
        // The filler makes a missing terminator visible: the text would run on into x characters
        // instead of ending where the clock ends.
        std::memset(text, 'x', sizeof text);
        control->Format_Match_Clock(text);
        return text;
    }
    // What the screen shows: the state at the front of the queue.
    void Show(int32_t period, int32_t play = 5) {
        KTME_PlayState s;
        s.period = period;
        s.current_play = play;
        // Without a match set up the queue index is still 0, so the entry written at 0 is the one
        // the clock and the minute read.
        control->cache.Set_At(0, s);
    }

    ktme_test::FakeCore core;
    ktme_test::FakeParts parts;
    std::unique_ptr<cKTME_Control> control;
};

}  // namespace

// The constructor registers the object in the global KTME_Game_Control. A second one replaces the
// first and is reported, but both stay usable.
TEST(KTME_Control_Instance, TheNewestInstanceIsTheControl) {
    DebugCapture capture;
    auto first = std::make_unique<cKTME_Control>();
    EXPECT_EQ(KTME_Game_Control, first.get());
    EXPECT_TRUE(capture.Get().empty());
    auto second = std::make_unique<cKTME_Control>();
    EXPECT_EQ(KTME_Game_Control, second.get());
    EXPECT_TRUE(capture.Has("cKTME_Control::cKTME_Control() - more than one instance of the matchengine"));
    second.reset();
    // The pointer does not fall back to the older instance. Once the newest is destroyed there is
    // no registered control, although the first object still lives.
    EXPECT_EQ(KTME_Game_Control, nullptr);
    // A fresh control is reset: set up, caches cleared to the look-ahead limit, formations cleared.
    EXPECT_EQ(first->phase, KTME_PHASE_SET_UP);
    EXPECT_EQ(first->initiative_side, 1);
    EXPECT_EQ(first->frame_step, 256.0f);
    EXPECT_EQ(first->flags, KTME_FLAG_REFRESH_SIDES);
    EXPECT_EQ(first->cache.Get_Limit(), 25);
    EXPECT_EQ(first->cache.Get_Index(), 0);
    // One cell deep inside the table is sampled in place of a walk through it all.
    EXPECT_EQ(first->formations->positions[5][0][1][3][3], KTME_NO_CELL);
    EXPECT_EQ(first->formations->count, 0);
}

// Every checked field is first given a value that differs from the reset one, so a field that
// Reset forgot would show.
TEST_F(Control, ResetKeepsTheListedFlagsAndClearsTheRest) {
    control->flags = 0xFFFF;
    control->phase = KTME_PHASE_PAUSED;
    control->match_time = 500.0f;
    control->stoppage[3] = 9.0f;
    control->user_tactic_id = cID(KTCORE_TYPEID_Tactic, 2);
    // Moves the queue index off 0, so that the 0 checked below must come from Reset.
    control->cache.Append(control->cache.Live());
    // Drops the clears counted so far, which leaves the 1 checked below to this Reset alone.
    parts.clears = 0;
    control->Reset();
    // From 0xFFFF the bits 1 to 6 and bit 8 are gone (0x017E), while bits 0, 7 and 9 to 15 remain
    // set.
    EXPECT_EQ(control->flags, 0xFE81);
    EXPECT_EQ(control->phase, KTME_PHASE_SET_UP);
    EXPECT_EQ(control->match_time, 0.0f);
    EXPECT_EQ(control->stoppage[3], 0.0f);
    EXPECT_EQ(control->user_tactic_id, cID());
    EXPECT_EQ(control->cache.Get_Index(), 0);
    EXPECT_EQ(parts.clears, 1);
}

// Each row breaks one fact and leaves the others valid, so the single text reported belongs to
// that fault. An id of the wrong type is refused with the same text as an empty one, as the
// manager and stadium rows show.
TEST_F(Control, FaultyFixturesAreRefusedWithTheirTexts) {
    struct Case {
        const char* name;
        KTME_Fixture_Facts facts;
        cID user, club;
        const char* text;
    };
    // The user's club equals the home club, so a row that leaves both alone describes a playable
    // match.
    const cID user(KTCORE_TYPEID_User, 1), club(KTCORE_TYPEID_Club, 7), home(KTCORE_TYPEID_Club, 7),
        away(KTCORE_TYPEID_Club, 9), stadium(KTCORE_TYPEID_Stadium, 3);
    const Case cases[] = {
        {"home", {cID(KTCORE_TYPEID_Club, 0), away, stadium, cID()}, user, club,
         "cKTME_Control::CheckValidFixture - Home Team is invalid 0"},
        {"away", {home, cID(), stadium, cID()}, user, club, "cKTME_Control::CheckValidFixture - Away Team is invalid 0"},
        {"no user", {home, away, stadium, cID()}, cID(), club, "cKTME_Control::CheckValidFixture - No user setup"},
        {"not a user", {home, away, stadium, cID()}, cID(KTCORE_TYPEID_Manager, 1), club,
         "cKTME_Control::CheckValidFixture - No user setup"},
        {"no club", {home, away, stadium, cID()}, user, cID(), "cKTME_Control::CheckValidFixture - User has no club"},
        {"not a club", {home, away, stadium, cID()}, user, cID(KTCORE_TYPEID_Stadium, 7),
         "cKTME_Control::CheckValidFixture - User has no club"},
        {"stadium", {home, away, cID(KTCORE_TYPEID_Stadium, 0), cID()}, user, club,
         "cKTME_Control::CheckValidFixture - Invalid Stadium 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faulty facts go under fixture 1, which leaves the good entry of fixture 0 untouched.
        core.fixtures[Fixture(1)] = c.facts;
        core.user = c.user;
        core.user_club = c.club;
        // Starts from a phase other than set up, so the phase checked below proves that a refusal
        // also resets the control.
        control->phase = KTME_PHASE_PAUSED;
        DebugCapture capture;
        EXPECT_FALSE(control->Setup_Match(Fixture(1)));
        // Exactly one message is demanded: a refusal must not trail further reports behind the
        // first.
        ASSERT_EQ(capture.Get().size(), 1u);
        EXPECT_EQ(capture.Get()[0], c.text);
        EXPECT_EQ(control->fixture, nullptr);
        EXPECT_EQ(control->phase, KTME_PHASE_SET_UP);
        // With no fixture accepted the control has no user team, even in the rows where the user
        // and club are valid.
        EXPECT_EQ(control->Get_User_Team(), nullptr);
    }
    // A null fixture is refused like a faulty one but without any text. The fresh capture makes
    // sure the messages of the loop are not counted.
    DebugCapture capture;
    EXPECT_FALSE(control->Setup_Match(nullptr));
    EXPECT_EQ(control->fixture, nullptr);
    EXPECT_TRUE(capture.Get().empty());
}

TEST_F(Control, SetUpFindsTheUsersSideAndMatchPlayers) {
    ASSERT_TRUE(control->Setup_Match(Fixture(0)));
    EXPECT_EQ(control->fixture, Fixture(0));
    EXPECT_EQ(control->cache.Live().period, KTME_PERIOD_BEFORE_KICK_OFF);
    EXPECT_EQ(parts.calls.back(), "Initialise");
    // Setting up alone does not start play; that takes Start_Play.
    EXPECT_FALSE(control->Is_In_Play());
    // The fake teams serve only as addresses. The casts compare which side was answered and
    // nothing is read through them.
    EXPECT_EQ(control->Get_User_Team(), reinterpret_cast<cKTME_Team*>(&parts.teams[0]));
    // The side is worked out on each call from the core's current club, so changing the club moves
    // the answer to side 1 without a new set-up.
    core.user_club = cID(KTCORE_TYPEID_Club, 9);
    EXPECT_EQ(control->Get_User_Team(), reinterpret_cast<cKTME_Team*>(&parts.teams[1]));
    // Club 8 plays on neither side, which gives null rather than a default team.
    core.user_club = cID(KTCORE_TYPEID_Club, 8);
    EXPECT_EQ(control->Get_User_Team(), nullptr);

    const cID home_player(KTCORE_TYPEID_Player, 40), away_player(KTCORE_TYPEID_Player, 41), other(KTCORE_TYPEID_Player, 42);
    core.person_clubs[home_player.GetValue()] = cID(KTCORE_TYPEID_Club, 7);
    core.person_clubs[away_player.GetValue()] = cID(KTCORE_TYPEID_Club, 9);
    core.person_clubs[other.GetValue()] = cID(KTCORE_TYPEID_Club, 8);
    // The fake answers a player search with the address of the team that was searched, so the
    // pointer tells which side the control chose from the player's club.
    EXPECT_EQ(control->Get_Match_Player(home_player), reinterpret_cast<cKTME_Player*>(&parts.teams[0]));
    EXPECT_EQ(control->Get_Match_Player(away_player), reinterpret_cast<cKTME_Player*>(&parts.teams[1]));
    EXPECT_EQ(control->Get_Match_Player(other), nullptr);
    EXPECT_EQ(control->Get_Match_Player(cID()), nullptr);
    // Four questions led to two searches: the player of a third club and the empty id are turned
    // away before a team is asked.
    ASSERT_EQ(parts.found.size(), 2u);
    EXPECT_EQ(parts.found[1], (std::pair<int32_t, uint32_t>(1, away_player.GetValue())));
}

// Start_Play passes on the answer of the line-up check. The answer 3 leaves the control in set-up
// with no step computed, and 1 lets play begin.
TEST_F(Control, StartPlayFillsTheLookAheadOrAnswersTheLineUp) {
    ASSERT_TRUE(control->Setup_Match(Fixture(0)));
    parts.lineup[1] = 3;
    EXPECT_EQ(control->Start_Play(256.0f), 3);
    EXPECT_EQ(control->phase, KTME_PHASE_SET_UP);
    EXPECT_EQ(parts.steps, 0);

    parts.lineup[1] = 1;
    EXPECT_EQ(control->Start_Play(256.0f), 1);
    EXPECT_EQ(control->phase, KTME_PHASE_PLAYING);
    // The fill computes as many steps as the queue's limit of 25 within the one call.
    EXPECT_EQ(parts.steps, 25);
    EXPECT_EQ(parts.pushes, 25);
    // Filling only adds steps. A step is consumed once the display has moved past it, and the
    // display has not moved yet.
    EXPECT_EQ(parts.consumes, 0);
    EXPECT_EQ(control->cache.Get_Index(), 25);
    EXPECT_EQ(control->match_time, 0.0f);
    EXPECT_EQ(control->frame_step, 256.0f);
    // The look-ahead counter is back at 0 after the fill, so later code sees the displayed step
    // again.
    EXPECT_EQ(KTME_Look_Ahead, 0);
    EXPECT_EQ(parts.calls.back(), "Texts");
    // The display is at the first computed step: it begins at 0, the newest one 24 steps later.
    EXPECT_EQ(control->cache.Displayed().start_time, 0.0f);
    // Steps of the fake are 100 units long and entry 0 is the newest: the 25th step starts at 24 *
    // 100 = 2400.
    EXPECT_EQ(control->cache.Get_At(0).start_time, 2400.0f);
    EXPECT_TRUE(control->Is_In_Play());
}

// Follows the clock frame by frame. Near the end of the shown step a slow frame adds 1.0 and the
// next adds the full screen step; once the end is passed, one step is consumed, one is computed
// and the time is set to the start of the new step.
TEST_F(Control, EachFrameComputesAtMostOneStepAndSlowsNearTheStepsEnd) {
    ASSERT_TRUE(control->Setup_Match(Fixture(0)));
    ASSERT_EQ(control->Start_Play(256.0f), 1);
    parts.refreshes = 0;
    // Asks for a refresh by hand. The first frame must carry it out once and clear the flag, and
    // the later frames must not repeat it.
    control->flags |= KTME_FLAG_REFRESH_SIDES;
    // The shown step ends at 100, within 500 units: frames alternate between 1.0 and the screen's step.
    control->Update(40.0f);
    // The slow frame ignores the 40 it was given and adds 1.0; the following frame adds it in
    // full, 1 + 40 = 41.
    EXPECT_EQ(control->match_time, 1.0f);
    EXPECT_NE(control->flags & KTME_FLAG_SLOW_FRAME, 0);
    EXPECT_EQ(parts.refreshes, 1);
    EXPECT_EQ(control->flags & KTME_FLAG_REFRESH_SIDES, 0);
    control->Update(40.0f);
    EXPECT_EQ(control->match_time, 41.0f);
    EXPECT_EQ(control->flags & KTME_FLAG_SLOW_FRAME, 0);
    EXPECT_EQ(parts.steps, 25);
    control->Update(40.0f);  // slow frame
    // The slow frame before brought the time to 42, and 42 + 128 = 170 passes the end at 100. The
    // surplus of 70 is dropped, not carried into the next step.
    control->Update(128.0f);  // 170: past the shown step's end, so one step is consumed and one computed
    EXPECT_EQ(parts.steps, 26);
    EXPECT_EQ(parts.consumes, 1);
    // One step out and one in keep the queue at its full 25.
    EXPECT_EQ(control->cache.Get_Index(), 25);
    EXPECT_EQ(control->match_time, 100.0f);  // the start of the step now shown
    EXPECT_EQ(control->cache.Displayed().start_time, 100.0f);
    EXPECT_EQ(KTME_Look_Ahead, 0);
    EXPECT_EQ(parts.refreshes, 1);
    // Each of the four frames so far updated the display, slow ones included.
    EXPECT_EQ(parts.displays, 4);
    // A huge step still moves the display by one step only.
    control->Update(1.0e6f);
    // The frame before was slow and reached 101. This one overshoots by far, yet the time lands on
    // 200, the start of the next step.
    control->Update(1.0e6f);
    EXPECT_EQ(parts.steps, 27);
    EXPECT_EQ(control->match_time, 200.0f);
    // No step, or a negative one, does nothing.
    control->Update(0.0f);
    control->Update(-5.0f);
    EXPECT_EQ(control->match_time, 200.0f);
    EXPECT_EQ(parts.steps, 27);
}

// A request only marks the phase; Update turns it into a pause at the first frame where the parts
// allow one. Resume_Play then goes back to the phase held before the first request.
TEST_F(Control, PauseWaitsForItsMomentAndResumesToTheFirstSavedPhase) {
    ASSERT_TRUE(control->Setup_Match(Fixture(0)));
    ASSERT_EQ(control->Start_Play(256.0f), 1);
    parts.pause_allowed = false;
    control->Request_Pause();
    // The second request must not save the requested phase as the one to return to, or the match
    // could not get back to playing.
    control->Request_Pause();
    EXPECT_EQ(control->phase, KTME_PHASE_PAUSE_REQUESTED);
    control->Update(1.0e6f);  // a slow frame
    control->Update(1.0e6f);
    EXPECT_EQ(control->phase, KTME_PHASE_PAUSE_REQUESTED);  // not allowed yet: play goes on
    // Play continued while waiting: the slow frame and the full one together moved the display by
    // one step, 25 + 1.
    EXPECT_EQ(parts.steps, 26);
    parts.pause_allowed = true;
    control->Update(1.0e6f);
    EXPECT_EQ(control->phase, KTME_PHASE_PAUSED);
    const float time = control->match_time;
    control->Update(1.0e6f);
    // A request while already paused must change nothing either, or the resume below would lead
    // back to the pause.
    control->Request_Pause();
    EXPECT_EQ(control->match_time, time);
    EXPECT_EQ(parts.steps, 26);
    control->flags |= KTME_FLAG_RESUMED;
    parts.calls.clear();
    control->Resume_Play();
    EXPECT_EQ(control->phase, KTME_PHASE_PLAYING);
    EXPECT_EQ(control->flags & KTME_FLAG_RESUMED, 0);
    // The whole list is compared, so resuming must call these two in this order and nothing else.
    EXPECT_EQ(parts.calls, (std::vector<std::string>{"Roles 0", "Texts"}));
}

// The fake reaches full time at step 30, while the display is still far behind. Computing goes on
// with the final state, which keeps the queue full until the screen catches up.
TEST_F(Control, FullTimeHoldsTheFinalStateUntilTheDisplayReachesIt) {
    parts.steps_to_full_time = 30;
    ASSERT_TRUE(control->Setup_Match(Fixture(0)));
    ASSERT_EQ(control->Start_Play(256.0f), 1);
    int frames = 0;
    // The frame limit only stops an endless loop. With a slow frame before each full one, the 29
    // moves need about 58 frames.
    while (control->Get_Play_State() != KTME_PERIOD_FULL_TIME && frames < 1000) {
        control->Update(1.0e6f);
        ++frames;
    }
    EXPECT_EQ(parts.steps, 25 + 29);  // the display reached the 30th step: 29 more were computed behind it
    EXPECT_EQ(control->flags & KTME_FLAG_FULL_TIME_SHOWN, 0);
    const float time = control->match_time;
    // Arriving at the final step and marking it as shown are separate frames. This one sets the
    // flag, computes nothing and does not even add the slow frame's 1.0.
    control->Update(1.0e6f);
    EXPECT_NE(control->flags & KTME_FLAG_FULL_TIME_SHOWN, 0);
    EXPECT_EQ(parts.steps, 54);
    EXPECT_EQ(control->match_time, time);
    // The newest entry is full time as well: the steps computed behind the 30th repeat the final
    // state.
    EXPECT_EQ(control->cache.Get_At(0).period, KTME_PERIOD_FULL_TIME);
    EXPECT_EQ(control->cache.Get_Index(), 25);
}

// The clock text and the minute follow different rules. The clock depends on the period and, after
// a whistle, on the stoppage lengths; the minute comes from the match time and counts the one in
// progress.
TEST_F(Control, ClockAndMinuteByPeriod) {
    struct Case {
        int32_t period, play;
        float time;
        bool extra_time;
        const char* clock;
        int32_t minute;
    };
    // Match time runs at 25 units a second, so 2000 units are 80 seconds and 1500 units make a
    // minute.
    const float s1 = 2000.0f, s2 = 3100.0f, e1 = 1600.0f, e2 = 1400.0f;  // stoppages: 80 s, 124 s, 64 s, 56 s
    // The minute is the whole minutes plus one, held at the end of its half: 45000 / 1500 = 30
    // gives 31, while 69000 gives 46:00 on the clock but stays 45. In period 7 the clock stands at
    // 45:00 + 80 s = 46:20 although 99999 units already give minute 67.
    const Case cases[] = {
        {1, 0, 0.0f, false, "0:00", 1},              // before kick-off
        {3, 2, 900.0f, false, "0:00", 1},            // kick-off not yet taken
        {3, 5, 900.0f, false, "0:36", 1},
        {4, 5, 45000.0f, false, "30:00", 31},
        {5, 5, 69000.0f, false, "46:00", 45},        // first-half stoppage: the minute stays 45
        {6, 5, 99999.0f, false, "46:20", 45},        // half-time whistle: 45 plus the stoppage
        {7, 5, 99999.0f, false, "46:20", 67},
        {10, 5, 120000.0f, false, "80:00", 81},
        {11, 5, 140000.0f, false, "93:20", 90},
        {12, 5, 1.0f, false, "92:04", 1},            // final whistle: 90 plus the stoppage
        {13, 5, 1.0f, false, "92:04", 1},
        {13, 5, 1.0f, true, "120:56", 1},            // after extra time: 120 plus its stoppage
        {18, 5, 150000.0f, false, "100:00", 101},
        {20, 5, 1.0f, false, "106:04", 1},
        {21, 5, 170000.0f, true, "106:04", 114},
        {24, 5, 175000.0f, true, "116:40", 117},
        {25, 5, 181500.0f, true, "120:00", 120},       // 121 minutes show as 120:00
        {27, 5, 1.0f, false, "92:04", 1},            // shoot-out after normal time
        {27, 5, 1.0f, true, "120:56", 1},
        {4, 5, 1.0e9f, false, "120:00", 45},          // never beyond 120 minutes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " at " + std::to_string(c.time));
        Show(c.period, c.play);
        control->match_time = c.time;
        control->stoppage[0] = s1;
        control->stoppage[1] = s2;
        control->stoppage[2] = e1;
        control->stoppage[3] = e2;
        // Replaces all flags, so extra time from an earlier row cannot reach the next.
        control->flags = c.extra_time ? KTME_FLAG_EXTRA_TIME : 0;
        EXPECT_EQ(Clock(), c.clock);
        EXPECT_EQ(control->Get_Match_Minute(), c.minute);
    }
    // A null buffer must be tolerated; returning at all is the check.
    control->Format_Match_Clock(nullptr);
}

// The tactic is copied into live_lineup at kick-off, changed there during the match and written
// back by Store_User_Tactic. The id remembered at loading ties the two ends together.
TEST_F(Control, UserTacticComesInAtKickOffAndGoesBackAfterTheMatch) {
    cKT_Tactic mine;
    mine.Set_ID(cID(KTCORE_TYPEID_Tactic, 2));
    mine.setting = 77;
    mine.slots[4].player = cID(KTCORE_TYPEID_Player, 500);
    mine.substitutes[6] = cID(KTCORE_TYPEID_Player, 501);
    core.collection.resize(3);
    // Tactic ids count from 1, so id 2 lies at index 1 of the collection.
    core.collection[1] = mine;
    core.tactic_id = cID(KTCORE_TYPEID_Tactic, 2);

    ASSERT_TRUE(control->Setup_Match(Fixture(0)));
    ASSERT_EQ(control->Start_Play(256.0f), 1);
    EXPECT_EQ(control->user_tactic_id, cID(KTCORE_TYPEID_Tactic, 2));
    EXPECT_EQ(control->live_lineup.slots[4].player, cID(KTCORE_TYPEID_Player, 500));
    EXPECT_EQ(control->live_lineup.setting, 77);

    // A change during the match goes into the user's current tactic.
    control->live_lineup.slots[4].player = cID(KTCORE_TYPEID_Player, 502);
    // The user selects another tactic meanwhile. The store still writes to the remembered tactic 2
    // and selects it again, so tactic 3 is not overwritten.
    core.tactic_id = cID(KTCORE_TYPEID_Tactic, 3);
    control->Store_User_Tactic();
    EXPECT_EQ(core.tactic_id, cID(KTCORE_TYPEID_Tactic, 2));
    EXPECT_EQ(core.collection[1].slots[4].player, cID(KTCORE_TYPEID_Player, 502));
    EXPECT_EQ(core.collection[1].substitutes[6], cID(KTCORE_TYPEID_Player, 501));
    // Storing ends the loan: the remembered id and the live line-up are both emptied.
    EXPECT_EQ(control->user_tactic_id, cID());
    EXPECT_EQ(control->live_lineup.slots[4].player, cID());

    // A tactic id that is empty or beyond the user's collection clears the live line-up.
    for (cID id : {cID(), cID(KTCORE_TYPEID_Tactic, 9)}) {
        control->live_lineup = mine;
        core.tactic_id = id;
        control->Load_User_Tactic();
        // The id is remembered even when no tactic was found for it.
        EXPECT_EQ(control->user_tactic_id, id);
        EXPECT_EQ(control->live_lineup.slots[4].player, cID());
        EXPECT_EQ(control->live_lineup.Get_ID(), cID());
    }
    // Without a user nothing changes.
    core.user = cID();
    control->live_lineup = mine;
    control->Load_User_Tactic();
    control->Store_User_Tactic();
    EXPECT_EQ(control->live_lineup.setting, 77);
}

}  // namespace KT_UNITY_FILE
}  // namespace
