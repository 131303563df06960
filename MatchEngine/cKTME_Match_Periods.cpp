/** @file cKTME_Match_Periods.cpp The match periods: the period after each, their ends and stoppage times, the intervals, pauses and the shoot-out's end. */
#include "BPC_Random.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match.h"

namespace {

// A stoppage time is drawn the first time its period begins while it is still 0.
float Stoppage(float& slot, int32_t base, int32_t range) {
    // The draw gives base to base + range - 1, so range must be above 0; a base of 5 and a range
    // of 3 would give 5, 6 or 7. A slot that is not 0 is returned unchanged, which keeps the
    // period's length fixed once drawn.
    if (slot == 0.0f) slot = static_cast<float>(base + Random_Next_Seed(&Game_Random_Seed) % range);
    return slot;
}

}  // namespace

// Chooses the period after the live one, stores it and sets its end. Most periods simply lead to
// the next number; 11, 25 and 27 branch on the fixture and the score. Ends marked "now" are read
// from the match clock, so Step_Period winds the clock back before calling this, and writes start
// time and duration afterwards where the new period needs its own.
int32_t cKTME_Match::Next_Period(cKTME_Control& control) {
    KTME_PlayState& live = control.cache.Live();
    cKTME_Core_Link& link = KTME_Core_Link();
    const int32_t p = live.period;
    const int32_t home_goals = teams[0].Count_Goals_Scored();
    const int32_t away_goals = teams[1].Count_Goals_Scored();
    // Shared by the end of normal time without extra time and the end of extra time: 27 is the
    // shoot-out, 12 the finish without one.
    auto shoot_out_or_final_whistle = [&]() {
        if (link.Need_Penalties(control.fixture, home_goals, away_goals)) {
            control.flags |= KTME_FLAG_SHOOT_OUT;
            return 27;
        }
        return 12;
    };
    int32_t q = p;
    if (p == 11) {
        // Where the fixture allows extra time, a score that does not need it goes straight to 12
        // without asking about penalties. Only a fixture without extra time can go from 11 to the
        // shoot-out.
        if (link.Allows_Extra_Time(control.fixture)) {
            if (link.Need_Extra_Time(control.fixture, home_goals, away_goals)) {
                control.flags |= KTME_FLAG_EXTRA_TIME;
                q = 14;
            } else {
                q = 12;
            }
        } else {
            q = shoot_out_or_final_whistle();
        }
    } else if (p == 25) {
        q = shoot_out_or_final_whistle();
    } else if (p == 27) {
        q = KTME_PERIOD_FULL_TIME;
    } else if (p < KTME_PERIOD_NOT_IN_PLAY) {
        // Periods from KTME_PERIOD_NOT_IN_PLAY on have no successor and keep their number.
        q = p + 1;
    }
    live.period = q;
    const float now = control.match_time;
    switch (q) {
        case 1:
        case 21: live.period_end = 0.0f; break;
        case 2:
        case 8:
        case 12:
        case 15:
        case 16:
        case 20:
        case 22:
        // An end equal to the current clock means that a period Step_Period tests with t >= e is
        // over at its next step, without time having to pass.
        case 26: live.period_end = now; break;
        case 3: live.period_end = KICK_OFF_ALLOWANCE; break;
        case 4:
        case 7: live.period_end = KTME_HALF_TIME; break;
        // Stoppage is added to the nominal end of the period before: 4 ends at half time, and 5
        // runs on from there by the drawn amount.
        case 5: live.period_end = KTME_HALF_TIME + Stoppage(control.stoppage[0], STOPPAGE_BASE, STOPPAGE_RANGE); break;
        case 6:
            live.period_end = now;
            live.duration = 0.0f;
            break;
        case 9: live.period_end = KTME_HALF_TIME + KICK_OFF_ALLOWANCE; break;
        case 10: live.period_end = KTME_FULL_TIME; break;
        case 11: live.period_end = KTME_FULL_TIME + Stoppage(control.stoppage[1], STOPPAGE_BASE, STOPPAGE_RANGE); break;
        // No end is set because Step_Period leaves 14 without testing the clock.
        case 14: live.duration = 0.0f; break;
        case 17: live.period_end = KTME_FULL_TIME + KICK_OFF_ALLOWANCE; break;
        case 18: live.period_end = KTME_EXTRA_HALF_TIME; break;
        case 19: live.period_end = KTME_EXTRA_HALF_TIME + Stoppage(control.stoppage[2], 0, EXTRA_STOPPAGE_RANGE); break;
        case 23: live.period_end = KTME_EXTRA_HALF_TIME + KICK_OFF_ALLOWANCE; break;
        case 24: live.period_end = KTME_EXTRA_FULL_TIME; break;
        case 25: live.period_end = KTME_EXTRA_FULL_TIME + Stoppage(control.stoppage[3], 0, EXTRA_STOPPAGE_RANGE); break;
        case 27:
            // An end of 0 is met at once, so in the shoot-out it is the play test in Step_Period
            // that holds the period open.
            live.period_end = 0.0f;
            live.duration = 0.0f;
            break;
        default: break;  // 13 and 28 keep their end
    }
    return q;
}

// Flips both flags and gives the initiative to the old value of the first: flags 0 and 1 become 1
// and 0, with initiative side 0. The old value must be saved before the flip.
void cKTME_Match::Change_Ends(cKTME_Control& control) {
    const int32_t old_first = control.half_flags[0];
    control.half_flags[0] = old_first == 0 ? 1 : 0;
    control.half_flags[1] = control.half_flags[1] == 0 ? 1 : 0;
    control.initiative_side = old_first;
}

// Moves on by at most one period per call. The end is copied at the start, while t is a reference
// to the match clock, so assigning it winds the clock itself.
void cKTME_Match::Step_Period(cKTME_Control& control) {
    KTME_PlayState& live = control.cache.Live();
    const int32_t p = live.period;
    const float e = live.period_end;
    float& t = control.match_time;
    if (p < 2 || p > 27) return;
    switch (p) {
        case 2:
        case 8:
        case 16:
        case 22:
            if (t >= e) {
                // Puts the clock on the nominal start of the coming half, dropping any stoppage
                // played. This must precede Next_Period, whose ends may depend on the clock.
                t = p == 2 ? 0.0f : p == 8 ? KTME_HALF_TIME : p == 16 ? KTME_FULL_TIME : KTME_EXTRA_HALF_TIME;
                Next_Period(control);
                live.start_time = t;
                live.duration = KICK_OFF_ALLOWANCE;
            }
            break;
        case 6:
            if (t >= e) {
                control.phase = KTME_PHASE_HALF_TIME;
                Next_Period(control);
                live.start_time = KTME_HALF_TIME;
                live.duration = KICK_OFF_ALLOWANCE;
            }
            break;
        case 7:
            if (t > e) {
                KTME_Core_Link().Store_Attendance(control.fixture);
                Build_Score_Texts();
                // With the clock back at half time, Next_Period gives period 8 an end of exactly
                // half time. The next step therefore passes 8 and enters 9, which ends a kick-off
                // allowance later.
                t = KTME_HALF_TIME;
                live.start_time = KTME_HALF_TIME;
                Change_Ends(control);
                live.duration = 0.0f;
                for (cKTME_Team& side : teams) side.Reset_Formation_Cells();
                control.phase = KTME_PHASE_PLAYING;
                Next_Period(control);
            }
            break;
        // Extra time is prepared in a single step: clock to full time, ends changed, players
        // recovered, then on to 15.
        case 14:
            t = KTME_FULL_TIME;
            live.start_time = KTME_FULL_TIME;
            Change_Ends(control);
            live.duration = 0.0f;
            for (cKTME_Team& side : teams) side.Half_Time_Recovery();
            control.phase = KTME_PHASE_EXTRA_TIME;
            Next_Period(control);
            break;
        case 20:
            if (t >= e) {
                control.phase = KTME_PHASE_EXTRA_HALF_TIME;
                Next_Period(control);
                live.start_time = KTME_EXTRA_HALF_TIME;
                live.duration = KICK_OFF_ALLOWANCE;
            }
            break;
        case 21:
            if (t > e) {
                t = KTME_EXTRA_HALF_TIME;
                live.start_time = KTME_EXTRA_HALF_TIME;
                Change_Ends(control);
                live.duration = 0.0f;
                for (cKTME_Team& side : teams) side.Half_Time_Recovery();
                control.phase = KTME_PHASE_PLAYING;
                Next_Period(control);
            }
            break;
        case 13:
        // These two periods are not left from here, however far the clock runs.
        case 26: break;
        case 27:
            if (live.current_play == 4 && t >= e) Next_Period(control);
            break;
        default:
            if (t >= e) Next_Period(control);
            break;
    }
}

// Judged on the displayed step, not the live one. The period decides first: before kick-off and
// half time allow a pause, 2 and 3 refuse it whatever the play. After that the play must belong to
// groups A to F, whose constants have to be consecutive for the loop. Choose_Open_Play also uses
// the answer, to make a goalkeeper hold the ball.
bool cKTME_Match::Can_Pause_Now(cKTME_Control& control) {
    const KTME_PlayState& shown = control.cache.Displayed();
    if (shown.period == KTME_PERIOD_BEFORE_KICK_OFF || shown.period == KTME_PERIOD_HALF_TIME) return true;
    if (shown.period == 2 || shown.period == 3) return false;
    for (int32_t group = KTME_PLAY_GROUP_A; group <= KTME_PLAY_GROUP_F; ++group)
        if (In_Play_Group(group, shown.current_play)) return true;
    return false;
}

bool cKTME_Match::In_Play_Group(int32_t group, int32_t play) {
    switch (group) {
        case KTME_PLAY_GROUP_A: return play >= 1 && play <= 3;
        case KTME_PLAY_GROUP_B: return play >= 6 && play <= 10;
        case KTME_PLAY_GROUP_C: return play >= 11 && play <= 13;
        case KTME_PLAY_GROUP_D: return play >= 14 && play <= 18;
        case KTME_PLAY_GROUP_E:
            // The first two steps of each free-kick chain of five starting at 19, 24, 29 and 34;
            // 21 to 23, for example, are not in the group.
            return play == 19 || play == 20 || play == 24 || play == 25 || play == 29 || play == 30 || play == 34 ||
                   play == 35;
        case KTME_PLAY_GROUP_F: return play >= 39 && play <= 43;
        case KTME_PLAY_GROUP_SHOOT_OUT: return play >= 69 && play <= 75;
        default: return false;
    }
}

bool cKTME_Match::Is_Play_Group(cKTME_Control& control, int32_t group) {
    return In_Play_Group(group, control.cache.Displayed().current_play);
}

bool cKTME_Match::Is_Shootout_Decided(int32_t taken_a, int32_t scored_a, int32_t taken_b, int32_t scored_b) {
    // Sudden death once both sides have had their five: decided after a pair of kicks that differ.
    if (taken_a >= 5 && taken_b >= 5) return taken_a == taken_b && scored_a != scored_b;
    // When only one side has had its five kicks, the answer waits until the other has taken its
    // fifth.
    if (taken_a >= 5 || taken_b >= 5) return false;
    const int32_t d = scored_a - scored_b;
    // Decided when the side behind trails by more than the kicks it has left. With A on 2 of 4 and
    // B on 4 of 4, d is -2 and A has one kick left, so it is over; with two left A could still
    // draw level.
    if (d < 0) return -d > 5 - taken_a;
    if (d > 0) return d > 5 - taken_b;
    return false;
}

// Uses the sides' running counters, which may be ahead of the kicks shown on the display.
bool cKTME_Match::Is_Shootout_Decided() const {
    return Is_Shootout_Decided(teams[0].shootout_kicks, teams[0].shootout_goals, teams[1].shootout_kicks,
                               teams[1].shootout_goals);
}
