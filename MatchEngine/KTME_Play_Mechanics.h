/** @file KTME_Play_Mechanics.h What the current plays have in common: the checks every play makes first and the building blocks of their moves and kicks. */
#pragma once

#include "KTME_Pitch.h"
#include "KTME_States.h"
#include "ZVec3f.h"

class cKTME_Ball;
class cKTME_Control;
class cKTME_Player;

// The control a play runs under; null, so that the play answers -1 and changes nothing, for a null player, a
// player without a side or a side without a control (tested in that order).
cKTME_Control* KTME_Play_Control(const cKTME_Player* player);

// A draw of the game's stream mod n; 0 (the draw still taken) when n is not positive.
int32_t KTME_Draw_Mod(int32_t n);

// A play's run for the ball's holder: its control and ball.
struct KTME_Holder_Call {
    cKTME_Control* control = nullptr;
    cKTME_Ball* ball = nullptr;
};
// -1 for the checks every play makes; 1 for a player who does not hold the ball; else 0 and the call filled.
int32_t KTME_For_Holder(cKTME_Player* player, KTME_Holder_Call& call);

// The player's live move from start to end at his run speed: the move time is the distance in x and z over his
// speed, at least 1.0, and raises the live step duration when longer; answers it. A player without pace stays
// at the start for 1.0; nothing (0) without a player or control.
float Set_Player_Move(cKTME_Player* player, const ZVec3f& start, const ZVec3f& end);
// The live step duration raised to t; a shorter move never shortens the step.
void KTME_Raise_Duration(cKTME_Control& control, float t);

// The ball played on to its aim: the move start takes the move end, the move end the aim.
void KTME_Ball_To_Aim(KTME_BallState& ball);
// The ball kicked from `from` (the kicker or the ball) to the point at `speed`: the move start takes the move
// end, the move end the point, and the flight time is the distance in x and z over the speed, at least `floor`
// (the floor itself at a speed of 0 or less); answers the flight time. The plays mostly make it the step's
// duration too.
float KTME_Kick_Ball_To(KTME_BallState& ball, const ZVec3f& from, const ZVec3f& point, float speed, float floor);
// The ball made ready for a kick: no peak height, no bounces or loft, bit 0 set, the step's arc factor.
void KTME_Reset_Ball_For_Kick(cKTME_Ball& ball);
// A lofted ball bounces when it lands.
void KTME_Loft_Ball(cKTME_Ball& ball);
// Receiver, last touch, shooter, tackled and tackler cleared; the holder stays.
void KTME_Clear_Ball_Links(KTME_BallState& ball);

// The chaser runs from his end position towards the ball's move end for the step: the share of the way he
// covers in the ball's flight time, at most `cap`; answers it (1.0 when he is there already, 0 without pace).
// His move takes the step's duration and he is done for the step.
float KTME_Chase_Ball(cKTME_Player& chaser, const KTME_BallState& ball, float duration, float cap = 1.0f);

// A position within the goal-area depth of a goal line and strictly inside the goal area's width goes back to
// that depth.
void KTME_Goal_Area_Clamp(const KTME_Pitch& pitch, ZVec3f& position);
// x into 0 .. width and z into 0 .. length; y as it is.
void KTME_Pitch_Clamp(const KTME_Pitch& pitch, ZVec3f& position);

// The taker's step back from the ball at `at`: along the line from the goal's point, half a goal-area depth long,
// turned 45 degrees (the other way for a left-sided player); none when he stands on that point.
ZVec3f KTME_Run_Up_Offset(const KTME_Pitch& pitch, const cKTME_Player& player, const ZVec3f& at, const ZVec3f& goal);
// The goalkeeper guesses at a shot that beats him (one draw): the right way (his end takes the aim's x and y), the
// wrong way (mirrored about the centre, on the ground) or he stays; his move starts where it ended.
void KTME_Keeper_Dive(const KTME_Pitch& pitch, cKTME_Player& keeper, const ZVec3f& aim);
