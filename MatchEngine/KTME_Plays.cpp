/** @file KTME_Plays.cpp The list of current plays by code. */
#include "KTME_Plays.h"

#include <array>

namespace {

// Every play by its code, in code order.
std::array<KTME_CurrentPlayFunction, KTME_PLAY_SLOTS> Build_List() {
    // The braces set every entry to null, and the assignments below fill codes 1 to 75, leaving
    // only index 0 null. A new code needs an entry here and room in KTME_PLAY_SLOTS, or its slot
    // stays null and must not be called.
    std::array<KTME_CurrentPlayFunction, KTME_PLAY_SLOTS> list{};
    list[KTME_PLAY_KICK_OFF_LINE_UP] = &Play_Kick_Off_Line_Up;
    list[KTME_PLAY_KICK_OFF_WAIT] = &Play_Kick_Off_Wait;
    list[KTME_PLAY_KICK_OFF] = &Play_Kick_Off;
    list[KTME_PLAY_LEAVE_PITCH] = &Play_Leave_Pitch;
    list[KTME_PLAY_STAND_STILL] = &Play_Stand_Still;
    // A full restart chain, codes 6 to 10. Because a chain advances by adding 1 to the code, its
    // codes must stay adjacent; the order of these lines does not matter, since each names its own
    // index.
    list[KTME_PLAY_GOAL_KICK_SETUP] = &Play_Goal_Kick_Setup;
    list[KTME_PLAY_GOAL_KICK_PAUSE] = &Play_Goal_Kick_Pause;
    list[KTME_PLAY_GOAL_KICK_RUN_UP] = &Play_Goal_Kick_Run_Up;
    list[KTME_PLAY_GOAL_KICK_APPROACH] = &Play_Goal_Kick_Approach;
    list[KTME_PLAY_GOAL_KICK] = &Play_Goal_Kick;
    // The throw-in goes from pause straight to delivery, codes 11 to 13, with no run-up or
    // approach between them.
    list[KTME_PLAY_THROW_IN_SETUP] = &Play_Throw_In_Setup;
    list[KTME_PLAY_THROW_IN_PAUSE] = &Play_Throw_In_Pause;
    list[KTME_PLAY_THROW_IN] = &Play_Throw_In;
    list[KTME_PLAY_CORNER_SETUP] = &Play_Corner_Setup;
    list[KTME_PLAY_CORNER_PAUSE] = &Play_Corner_Pause;
    list[KTME_PLAY_CORNER_RUN_UP] = &Play_Corner_Run_Up;
    list[KTME_PLAY_CORNER_APPROACH] = &Play_Corner_Approach;
    list[KTME_PLAY_CORNER_KICK] = &Play_Corner_Kick;
    // Codes 19 to 22 only; the delivery, 23, is entered further down beside the penalty's, and
    // still follows the approach by number.
    list[KTME_PLAY_DIRECT_FREE_KICK_SETUP] = &Play_Direct_Free_Kick_Setup;
    list[KTME_PLAY_DIRECT_FREE_KICK_PAUSE] = &Play_Direct_Free_Kick_Pause;
    list[KTME_PLAY_DIRECT_FREE_KICK_RUN_UP] = &Play_Direct_Free_Kick_Run_Up;
    list[KTME_PLAY_DIRECT_FREE_KICK_APPROACH] = &Play_Direct_Free_Kick_Approach;
    list[KTME_PLAY_FREE_KICK_SETUP] = &Play_Free_Kick_Setup;
    list[KTME_PLAY_FREE_KICK_PAUSE] = &Play_Free_Kick_Pause;
    list[KTME_PLAY_FREE_KICK_RUN_UP] = &Play_Free_Kick_Run_Up;
    list[KTME_PLAY_FREE_KICK_APPROACH] = &Play_Free_Kick_Approach;
    list[KTME_PLAY_FREE_KICK] = &Play_Free_Kick;
    list[KTME_PLAY_OWN_HALF_FREE_KICK_SETUP] = &Play_Own_Half_Free_Kick_Setup;
    list[KTME_PLAY_OWN_HALF_FREE_KICK_PAUSE] = &Play_Own_Half_Free_Kick_Pause;
    list[KTME_PLAY_OWN_HALF_FREE_KICK_RUN_UP] = &Play_Own_Half_Free_Kick_Run_Up;
    list[KTME_PLAY_OWN_HALF_FREE_KICK_APPROACH] = &Play_Own_Half_Free_Kick_Approach;
    list[KTME_PLAY_OWN_HALF_FREE_KICK] = &Play_Own_Half_Free_Kick;
    list[KTME_PLAY_WIDE_FREE_KICK_SETUP] = &Play_Wide_Free_Kick_Setup;
    list[KTME_PLAY_WIDE_FREE_KICK_PAUSE] = &Play_Wide_Free_Kick_Pause;
    list[KTME_PLAY_WIDE_FREE_KICK_RUN_UP] = &Play_Wide_Free_Kick_Run_Up;
    list[KTME_PLAY_WIDE_FREE_KICK_APPROACH] = &Play_Wide_Free_Kick_Approach;
    list[KTME_PLAY_WIDE_FREE_KICK] = &Play_Wide_Free_Kick;
    // Likewise codes 39 to 42, with the kick itself, 43, entered after the shot outcomes.
    list[KTME_PLAY_PENALTY_SETUP] = &Play_Penalty_Setup;
    list[KTME_PLAY_PENALTY_PAUSE] = &Play_Penalty_Pause;
    list[KTME_PLAY_PENALTY_RUN_UP] = &Play_Penalty_Run_Up;
    list[KTME_PLAY_PENALTY_APPROACH] = &Play_Penalty_Approach;
    // Codes 56 to 60 come straight after the open-play shot, 55, in number though they are entered
    // before it.
    list[KTME_PLAY_SHOT_SAVED] = &Play_Shot_Saved;
    list[KTME_PLAY_SHOT_WIDE] = &Play_Shot_Wide;
    list[KTME_PLAY_SHOT_OVER] = &Play_Shot_Over;
    list[KTME_PLAY_SHOT_OUTCOME_59] = &Play_Shot_Outcome_59;
    list[KTME_PLAY_SHOT_OUTCOME_60] = &Play_Shot_Outcome_60;
    list[KTME_PLAY_DIRECT_FREE_KICK] = &Play_Direct_Free_Kick;
    list[KTME_PLAY_PENALTY_KICK] = &Play_Penalty_Kick;
    // The run of codes from 44 to 55: the holder's choices in open play, the challenges for the
    // ball and the shot.
    list[KTME_PLAY_DRIBBLE] = &Play_Dribble;
    list[KTME_PLAY_SHORT_PASS] = &Play_Short_Pass;
    list[KTME_PLAY_LONG_BALL] = &Play_Long_Ball;
    list[KTME_PLAY_THROUGH_BALL] = &Play_Through_Ball;
    list[KTME_PLAY_LONG_PASS] = &Play_Long_Pass;
    list[KTME_PLAY_RUN_WITH_BALL] = &Play_Run_With_Ball;
    list[KTME_PLAY_DISPOSSESSED] = &Play_Dispossessed;
    list[KTME_PLAY_FOUL_TACKLE] = &Play_Foul_Tackle;
    list[KTME_PLAY_CLEARANCE] = &Play_Clearance;
    list[KTME_PLAY_LOOSE_BALL] = &Play_Loose_Ball;
    list[KTME_PLAY_HOLD_UP_BALL] = &Play_Hold_Up_Ball;
    list[KTME_PLAY_SHOT] = &Play_Shot;
    list[KTME_PLAY_GOAL] = &Play_Goal;
    list[KTME_PLAY_KEEPER_SAVES_BALL] = &Play_Keeper_Saves_Ball;
    list[KTME_PLAY_KEEPER_HOLDS_BALL] = &Play_Keeper_Holds_Ball;
    list[KTME_PLAY_BOOKING] = &Play_Booking;
    list[KTME_PLAY_SENDING_OFF] = &Play_Sending_Off;
    list[KTME_PLAY_INJURY] = &Play_Injury;
    list[KTME_PLAY_SHORT_STOP] = &Play_Short_Stop;
    list[KTME_PLAY_INTERVAL_GATHER] = &Play_Interval_Gather;
    list[KTME_PLAY_SHOOTOUT_GATHER] = &Play_Shootout_Gather;
    // The shoot-out has codes of its own, 69 to 75, and shares no entry with the ordinary penalty
    // at 39 to 43.
    list[KTME_PLAY_SHOOTOUT_NEXT_KICKER] = &Play_Shootout_Next_Kicker;
    list[KTME_PLAY_SHOOTOUT_RUN_UP] = &Play_Shootout_Run_Up;
    list[KTME_PLAY_SHOOTOUT_APPROACH] = &Play_Shootout_Approach;
    list[KTME_PLAY_SHOOTOUT_KICK] = &Play_Shootout_Kick;
    list[KTME_PLAY_SHOOTOUT_WALK_BACK] = &Play_Shootout_Walk_Back;
    list[KTME_PLAY_SHOOTOUT_CELEBRATION] = &Play_Shootout_Celebration;
    return list;
}

}  // namespace

const KTME_CurrentPlayFunction* KTME_Play_List() {
    // Built on the first call and kept until the program ends, so later calls return the same
    // table and the pointer can be held. The language makes this first build happen once even if
    // threads arrive together.
    static const auto list = Build_List();
    // The bare pointer carries no length: the caller must keep the code within 0 to 75 and must
    // not call the null entry at 0.
    return list.data();
}
