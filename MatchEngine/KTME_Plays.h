/** @file KTME_Plays.h The current plays: the function type every play has, the codes that select them and the game's list of plays by code. */
#pragma once

#include <cstdint>

class cKTME_Player;

// A play run for one player in a computed step: -1 error (a null player, a player without a side or no control;
// nothing is changed), 0 the play has dealt with him, 1 he is left to the default movement.
using KTME_CurrentPlayFunction = int32_t (*)(cKTME_Player*);

constexpr int32_t KTME_PLAY_SLOTS = 76;  // codes 0-75; 0 is never a play

// The code of each play. Each restart runs as a chain of codes, one a step, the next one by adding 1: set-up,
// pause, run-up, approach, delivery. Codes 5, 52, 59, 60 and 67 are registered but nothing selects them.
enum : int32_t {
    KTME_PLAY_KICK_OFF_LINE_UP = 1,
    KTME_PLAY_KICK_OFF_WAIT = 2,
    KTME_PLAY_KICK_OFF = 3,
    KTME_PLAY_LEAVE_PITCH = 4,
    KTME_PLAY_STAND_STILL = 5,
    KTME_PLAY_GOAL_KICK_SETUP = 6,
    KTME_PLAY_GOAL_KICK_PAUSE = 7,
    KTME_PLAY_GOAL_KICK_RUN_UP = 8,
    KTME_PLAY_GOAL_KICK_APPROACH = 9,
    KTME_PLAY_GOAL_KICK = 10,
    KTME_PLAY_THROW_IN_SETUP = 11,
    KTME_PLAY_THROW_IN_PAUSE = 12,
    KTME_PLAY_THROW_IN = 13,
    KTME_PLAY_CORNER_SETUP = 14,
    KTME_PLAY_CORNER_PAUSE = 15,
    KTME_PLAY_CORNER_RUN_UP = 16,
    KTME_PLAY_CORNER_APPROACH = 17,
    KTME_PLAY_CORNER_KICK = 18,
    KTME_PLAY_DIRECT_FREE_KICK_SETUP = 19,
    KTME_PLAY_DIRECT_FREE_KICK_PAUSE = 20,
    KTME_PLAY_DIRECT_FREE_KICK_RUN_UP = 21,
    KTME_PLAY_DIRECT_FREE_KICK_APPROACH = 22,
    KTME_PLAY_DIRECT_FREE_KICK = 23,
    KTME_PLAY_FREE_KICK_SETUP = 24,
    KTME_PLAY_FREE_KICK_PAUSE = 25,
    KTME_PLAY_FREE_KICK_RUN_UP = 26,
    KTME_PLAY_FREE_KICK_APPROACH = 27,
    KTME_PLAY_FREE_KICK = 28,
    KTME_PLAY_OWN_HALF_FREE_KICK_SETUP = 29,
    KTME_PLAY_OWN_HALF_FREE_KICK_PAUSE = 30,
    KTME_PLAY_OWN_HALF_FREE_KICK_RUN_UP = 31,
    KTME_PLAY_OWN_HALF_FREE_KICK_APPROACH = 32,
    KTME_PLAY_OWN_HALF_FREE_KICK = 33,
    KTME_PLAY_WIDE_FREE_KICK_SETUP = 34,
    KTME_PLAY_WIDE_FREE_KICK_PAUSE = 35,
    KTME_PLAY_WIDE_FREE_KICK_RUN_UP = 36,
    KTME_PLAY_WIDE_FREE_KICK_APPROACH = 37,
    KTME_PLAY_WIDE_FREE_KICK = 38,
    KTME_PLAY_PENALTY_SETUP = 39,
    KTME_PLAY_PENALTY_PAUSE = 40,
    KTME_PLAY_PENALTY_RUN_UP = 41,
    KTME_PLAY_PENALTY_APPROACH = 42,
    KTME_PLAY_PENALTY_KICK = 43,
    KTME_PLAY_DRIBBLE = 44,
    KTME_PLAY_SHORT_PASS = 45,
    KTME_PLAY_LONG_BALL = 46,
    KTME_PLAY_THROUGH_BALL = 47,
    KTME_PLAY_LONG_PASS = 48,
    KTME_PLAY_RUN_WITH_BALL = 49,
    KTME_PLAY_DISPOSSESSED = 50,
    KTME_PLAY_FOUL_TACKLE = 51,
    KTME_PLAY_CLEARANCE = 52,
    KTME_PLAY_LOOSE_BALL = 53,
    KTME_PLAY_HOLD_UP_BALL = 54,
    KTME_PLAY_SHOT = 55,
    KTME_PLAY_SHOT_SAVED = 56,
    KTME_PLAY_SHOT_WIDE = 57,
    KTME_PLAY_SHOT_OVER = 58,
    KTME_PLAY_SHOT_OUTCOME_59 = 59,
    KTME_PLAY_SHOT_OUTCOME_60 = 60,
    KTME_PLAY_GOAL = 61,
    KTME_PLAY_KEEPER_SAVES_BALL = 62,
    KTME_PLAY_KEEPER_HOLDS_BALL = 63,
    KTME_PLAY_BOOKING = 64,
    KTME_PLAY_SENDING_OFF = 65,
    KTME_PLAY_INJURY = 66,
    KTME_PLAY_SHORT_STOP = 67,
    KTME_PLAY_INTERVAL_GATHER = 68,
    KTME_PLAY_SHOOTOUT_GATHER = 69,
    KTME_PLAY_SHOOTOUT_NEXT_KICKER = 70,
    KTME_PLAY_SHOOTOUT_RUN_UP = 71,
    KTME_PLAY_SHOOTOUT_APPROACH = 72,
    KTME_PLAY_SHOOTOUT_KICK = 73,
    KTME_PLAY_SHOOTOUT_WALK_BACK = 74,
    KTME_PLAY_SHOOTOUT_CELEBRATION = 75,
};

// The play of each code 1-75, in code order; index 0 null.
const KTME_CurrentPlayFunction* KTME_Play_List();

// --- The set-ups of the kick-off, the goal kick and the throw-in, and the kick-off (KTME_Plays_Restarts.cpp).
// Everybody takes his kick-off position in his own half; the side named by the control's initiative keeps out of
// the centre circle and the other side kicks off, its taker on the ball.
int32_t Play_Kick_Off_Line_Up(cKTME_Player* player);
// The taker plays it to his nearest team-mate.
int32_t Play_Kick_Off(cKTME_Player* player);
// The outfield players move up towards the halfway line; the goalkeeper of the goal where the ball lies goes to it.
int32_t Play_Goal_Kick_Setup(cKTME_Player* player);
// The thrower goes to the ball; the others take positions by their lines and the ball's depth.
int32_t Play_Throw_In_Setup(cKTME_Player* player);
// The line-up slot (1-10) of the thrower of the player's side at the left or right touchline; 0 when nobody can.
int32_t Choose_Throw_In_Taker(cKTME_Player* player, bool left_touchline);

// --- The free-kick set-ups (KTME_Plays_Setups.cpp). The taker in the restarting side's role goes to the spot;
// both sides take up their lines by where the kick is, and the defending side keeps the goal-area half-width
// from the ball. A side with nobody in the role sends nobody to the ball.
int32_t Play_Free_Kick_Setup(cKTME_Player* player);
// Also: the goalkeepers are left to their own movement.
int32_t Play_Own_Half_Free_Kick_Setup(cKTME_Player* player);
// Near the box: the defending side puts up to five in a wall on the line from its goal to the ball.
int32_t Play_Direct_Free_Kick_Setup(cKTME_Player* player);
// The corner and the free kick from wide: the restarting side's players take the zones its match word counts, in
// its attacking order; the defenders take theirs by line-up slot. From wide each attacker in the box has his
// marker sent with him.
int32_t Play_Corner_Setup(cKTME_Player* player);
int32_t Play_Wide_Free_Kick_Setup(cKTME_Player* player);
// Everybody outside the box but the two goalkeepers; the defenders cover the other side's forwards.
int32_t Play_Penalty_Setup(cKTME_Player* player);

// --- The taker's steps of every restart (KTME_Plays_Taker.cpp). They act for the holder only; everybody else
// stands where his step began.
// The taker waits 125-249 units of match time.
int32_t Play_Goal_Kick_Pause(cKTME_Player* player);
int32_t Play_Throw_In_Pause(cKTME_Player* player);
int32_t Play_Corner_Pause(cKTME_Player* player);
int32_t Play_Direct_Free_Kick_Pause(cKTME_Player* player);
int32_t Play_Free_Kick_Pause(cKTME_Player* player);
int32_t Play_Own_Half_Free_Kick_Pause(cKTME_Player* player);
int32_t Play_Wide_Free_Kick_Pause(cKTME_Player* player);
int32_t Play_Penalty_Pause(cKTME_Player* player);
// The taker steps back from the ball.
int32_t Play_Goal_Kick_Run_Up(cKTME_Player* player);
int32_t Play_Corner_Run_Up(cKTME_Player* player);
int32_t Play_Direct_Free_Kick_Run_Up(cKTME_Player* player);
int32_t Play_Free_Kick_Run_Up(cKTME_Player* player);
int32_t Play_Own_Half_Free_Kick_Run_Up(cKTME_Player* player);
int32_t Play_Wide_Free_Kick_Run_Up(cKTME_Player* player);
int32_t Play_Penalty_Run_Up(cKTME_Player* player);
// The taker walks to the ball.
int32_t Play_Goal_Kick_Approach(cKTME_Player* player);
int32_t Play_Corner_Approach(cKTME_Player* player);
int32_t Play_Direct_Free_Kick_Approach(cKTME_Player* player);
int32_t Play_Free_Kick_Approach(cKTME_Player* player);
int32_t Play_Own_Half_Free_Kick_Approach(cKTME_Player* player);
int32_t Play_Wide_Free_Kick_Approach(cKTME_Player* player);
int32_t Play_Penalty_Approach(cKTME_Player* player);
// The deliveries to a team-mate, who waits for the ball: the goal kick long to one of the farther half of the
// nearest ten, the throw to the nearest. A taker with nobody to play to keeps the ball.
int32_t Play_Goal_Kick(cKTME_Player* player);
int32_t Play_Throw_In(cKTME_Player* player);
// The free kicks that are not shots: lofted to one of the eight nearest; from wide, to one of them in the zone
// in front of the box when the draws find one.
int32_t Play_Free_Kick(cKTME_Player* player);
int32_t Play_Own_Half_Free_Kick(cKTME_Player* player);
int32_t Play_Wide_Free_Kick(cKTME_Player* player);
// The corner: crossed by the side's routine to a post, the goal's centre, the edge of the box or the spot, for one
// of the three nearest team-mates to run on to; the others jostle in the box.
int32_t Play_Corner_Kick(cKTME_Player* player);

// --- Winning the ball (KTME_Plays_Challenges.cpp).
// The holder's nearest opponent takes the ball off him, cleanly or with a foul that gives the holder's side a
// free kick.
int32_t Play_Dispossessed(cKTME_Player* player);
int32_t Play_Foul_Tackle(cKTME_Player* player);
// The nearest player of each side races for a ball nobody has; the quicker one wins it, team A on level times.
int32_t Play_Loose_Ball(cKTME_Player* player);
// A stop of 5 units while the tackler is booked; the ball stays where it is.
int32_t Play_Booking(cKTME_Player* player);
// The tackler sent off, or the tackled player injured, walks to the touchline at the halfway line and is out of
// the match from then on; everybody else stands.
int32_t Play_Sending_Off(cKTME_Player* player);
int32_t Play_Injury(cKTME_Player* player);

// --- The plays that hold everybody where he stands or end at once (KTME_Plays_Waits.cpp).
// Everybody stays where his step began.
int32_t Play_Kick_Off_Wait(cKTME_Player* player);
int32_t Play_Stand_Still(cKTME_Player* player);
// The steps after a shot carry its outcome and leave everybody to the default movement.
int32_t Play_Shot_Saved(cKTME_Player* player);
int32_t Play_Shot_Wide(cKTME_Player* player);
int32_t Play_Shot_Over(cKTME_Player* player);
int32_t Play_Shot_Outcome_59(cKTME_Player* player);
int32_t Play_Shot_Outcome_60(cKTME_Player* player);
// A step of 5 units in which nobody moves.
int32_t Play_Short_Stop(cKTME_Player* player);

// --- What the holder does with the ball in open play (KTME_Plays_Holder.cpp). They act for the holder only;
// everybody else is left to the default movement unless the holder's play sends him after the ball. A play
// that finds nobody to play to becomes another play, run at once for the holder.
// Carries: a short dribble, a longer run and a shield of the ball, none into a goal area.
int32_t Play_Dribble(cKTME_Player* player);
int32_t Play_Run_With_Ball(cKTME_Player* player);
int32_t Play_Hold_Up_Ball(cKTME_Player* player);
// To a near team-mate in a free lane, forward when one is; else a close one; else he carries it himself.
int32_t Play_Short_Pass(cKTME_Player* player);
// Lofted to a team-mate in the box his side attacks.
int32_t Play_Long_Pass(cKTME_Player* player);
// Lofted into the space his side covers best, for a team-mate to chase; the long ball arrives loose.
int32_t Play_Long_Ball(cKTME_Player* player);
int32_t Play_Through_Ball(cKTME_Player* player);
// Upfield, out over the touchline or over his own goal line, by his rating and how closely he is pressed.
int32_t Play_Clearance(cKTME_Player* player);

// --- Shots at goal and what follows them (KTME_Plays_Shots.cpp). Each shot settles on the spot whether it is
// off target, saved or a goal; the next step reads the outcome from the play code and the ball's links.
// The open-play shot; everybody else is left to the default movement.
int32_t Play_Shot(cKTME_Player* player);
// The penalty: only the taker acts, everybody else stands.
int32_t Play_Penalty_Kick(cKTME_Player* player);
// A shot from close enough, else a lofted pass to a near team-mate.
int32_t Play_Direct_Free_Kick(cKTME_Player* player);
// The pause after a goal: everybody stands where he is, the ball stays.
int32_t Play_Goal(cKTME_Player* player);
// The goalkeeper walks out with the ball after a save or a pick-up while the others take up the goal-kick
// positions in his time.
int32_t Play_Keeper_Saves_Ball(cKTME_Player* player);
int32_t Play_Keeper_Holds_Ball(cKTME_Player* player);

// --- Outside open play (KTME_Plays_Shootout.cpp).
// Everybody walks to the touchline at halfway; the period ends when the last of them is there.
int32_t Play_Leave_Pitch(cKTME_Player* player);
// Each side gathers round a point of its own club's, the same in every match: at the intervals off the centre
// spot, before a shoot-out on halfway. The shoot-out's gathering also puts the ball down for nobody.
int32_t Play_Interval_Gather(cKTME_Player* player);
int32_t Play_Shootout_Gather(cKTME_Player* player);
// The penalty shoot-out at the goal at z = 0, team A kicking whenever both sides have taken as many: the next
// kicker by his side's kick order goes to the spot and the goalkeepers take their places; his run-up, which
// counts the kick; his approach; the kick, whose result the step carries; his walk back after a goal; the
// winners' celebration.
int32_t Play_Shootout_Next_Kicker(cKTME_Player* player);
int32_t Play_Shootout_Run_Up(cKTME_Player* player);
int32_t Play_Shootout_Approach(cKTME_Player* player);
int32_t Play_Shootout_Kick(cKTME_Player* player);
int32_t Play_Shootout_Walk_Back(cKTME_Player* player);
int32_t Play_Shootout_Celebration(cKTME_Player* player);
