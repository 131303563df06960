/** @file cKTME_Match_Parts.h What the match engine control drives of the sides, their players, the ball, the events and the engine step. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Fix;
class cKTME_Ball;
class cKTME_Control;
class cKTME_Player;
class cKTME_Team;

// The control's calls into the parts of a live match, in the order the control makes them. Sides are 0 (team A,
// the home club) and 1 (team B). The base is a match without sides: line-ups are ready, there are no players,
// no events, and an engine step leaves the live state as it is.
class cKTME_Match_Parts {
public:
    cKTME_Match_Parts() = default;
    virtual ~cKTME_Match_Parts() = default;
    cKTME_Match_Parts(const cKTME_Match_Parts&) = delete;
    cKTME_Match_Parts& operator=(const cKTME_Match_Parts&) = delete;

    // Both sides and the ball reset.
    virtual void Reset() {}
    // Team A, then team B, set up for the fixture; the ball reset and owned by the control.
    virtual void Initialise(cKT_Fix*, cKTME_Control&) {}
    // 1 when the side's line-up is ready, else the side's answer.
    virtual int32_t Check_Lineup(int32_t) { return 1; }
    virtual cKTME_Team* Get_Team(int32_t) { return nullptr; }
    virtual cKTME_Player* Find_Player(int32_t, cID) { return nullptr; }
    virtual void Init_Special_Roles(int32_t) {}
    virtual void Build_Score_Texts() {}
    virtual void Refresh_Statistics() {}
    // The caches of both sides' 11 line-up players and of the ball: append their live states, clear, consume one.
    virtual void Push_Caches() {}
    virtual void Clear_Caches() {}
    virtual void Consume_Caches() {}
    // The per-frame display steps of the players on the pitch and of the ball.
    virtual void Update_Displays() {}
    // The five low bits of the live ball flags.
    virtual void Clear_Ball_Flags() {}
    // The event buffer emptied; the displayed step's events applied; the newly displayed step's events recorded.
    virtual void Clear_Events() {}
    virtual void Apply_Play_Events(cKTME_Control&) {}
    virtual void Record_Display_Events(cKTME_Control&) {}
    // One engine step and the period step on the control's live state.
    virtual void Step_Engine(cKTME_Control&) {}
    virtual void Step_Period(cKTME_Control&) {}
    // Whether a requested pause may start now.
    virtual bool Pause_Allowed(cKTME_Control&) { return true; }
    // The live period moved on from before kick-off (the start of the look-ahead).
    virtual int32_t Next_Period(cKTME_Control&);

    // What the sides ask of the rest of the match.
    // The displayed ball holder; null when nobody holds the ball.
    virtual cKTME_Player* Get_Ball_Holder() { return nullptr; }
    virtual cKTME_Ball* Get_Ball() { return nullptr; }
    // One match event into the event buffer: kind, minute, the player's item index, whether he plays for team B.
    virtual void Add_Event(int32_t, int32_t, uint16_t, bool) {}
    // The staff remarks and messages of the user's side: a substitution (the player going off, his rating and
    // goals, both sides' goals), an injury, and the per-step check of the score.
    virtual void Remark_Substitution(cKTME_Team&, cID, int32_t, int32_t, int32_t) {}
    virtual void Remark_Injury(cKTME_Team&, cKTME_Player&) {}
    virtual void Score_Remark_Check(cKTME_Team&) {}
    // The default movement of a player whose play is finished, and the staff's performance remark check after
    // each player's step.
    virtual void Move_Default(cKTME_Player&) {}
    virtual void Player_Remark_Check(cKTME_Player&) {}
};
