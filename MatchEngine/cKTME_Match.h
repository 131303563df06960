/** @file cKTME_Match.h The parts of the user's live match: its two sides, the ball, the periods and the engine step. */
#pragma once

#include <cstdint>

#include "cKTME_Ball.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Team.h"

// Groups of play codes that the pause and the screens test.
enum : int32_t {
    KTME_PLAY_GROUP_A = 0,  // 1-3
    KTME_PLAY_GROUP_B,      // 6-10
    KTME_PLAY_GROUP_C,      // 11-13
    KTME_PLAY_GROUP_D,      // 14-18
    KTME_PLAY_GROUP_E,      // 19, 20, 24, 25, 29, 30, 34, 35
    KTME_PLAY_GROUP_F,      // 39-43
    KTME_PLAY_GROUP_SHOOT_OUT,  // 69-75
};

// Team A plays for the fixture's home club, team B for the away club.
class cKTME_Match : public cKTME_Match_Parts {
public:
    // Stoppage times in engine units: 1,500 + a draw mod 4,500 for each half, a draw mod 1,500 for each half of
    // extra time.
    static constexpr int32_t STOPPAGE_BASE = 1500;
    static constexpr int32_t STOPPAGE_RANGE = 4500;
    static constexpr int32_t EXTRA_STOPPAGE_RANGE = 1500;
    static constexpr float KICK_OFF_ALLOWANCE = 50.0f;

    void Reset() override;
    void Initialise(cKT_Fix* fixture, cKTME_Control& control) override;
    int32_t Check_Lineup(int32_t side) override;
    cKTME_Team* Get_Team(int32_t side) override;
    cKTME_Player* Find_Player(int32_t side, cID person) override;
    void Init_Special_Roles(int32_t side) override;
    void Push_Caches() override;
    void Clear_Caches() override;
    void Consume_Caches() override;
    void Update_Displays() override;
    void Clear_Ball_Flags() override;
    cKTME_Player* Get_Ball_Holder() override;
    void Move_Default(cKTME_Player& player) override { player.Move_Default(); }

    // --- Events and statistics of the displayed steps (cKTME_Match_Events.cpp).
    void Clear_Events() override;
    void Add_Event(int32_t kind, int32_t minute, uint16_t player, bool team_b) override;
    void Apply_Play_Events(cKTME_Control& control) override;
    void Record_Display_Events(cKTME_Control& control) override;

    // --- Screen texts and staff remarks, passed to the sides.
    void Build_Score_Texts() override;
    void Refresh_Statistics() override;
    void Remark_Substitution(cKTME_Team& side, cID off, int32_t rating, int32_t goals, int32_t all_goals) override;
    void Remark_Injury(cKTME_Team& side, cKTME_Player& injured) override;
    void Score_Remark_Check(cKTME_Team& side) override;
    void Player_Remark_Check(cKTME_Player& player) override;

    // --- Periods (cKTME_Match_Periods.cpp).
    // Moves the live period on and sets its end; answers the new period.
    int32_t Next_Period(cKTME_Control& control) override;
    void Step_Period(cKTME_Control& control) override;
    bool Pause_Allowed(cKTME_Control& control) override { return Can_Pause_Now(control); }
    static bool Can_Pause_Now(cKTME_Control& control);
    bool Is_Shootout_Decided() const;
    // Decided from kicks taken and scored by each side.
    static bool Is_Shootout_Decided(int32_t taken_a, int32_t scored_a, int32_t taken_b, int32_t scored_b);
    static bool Is_Shootout_Play(int32_t play) { return In_Play_Group(KTME_PLAY_GROUP_SHOOT_OUT, play); }
    static bool In_Play_Group(int32_t group, int32_t play);
    // Whether the displayed current play is of the group.
    static bool Is_Play_Group(cKTME_Control& control, int32_t group);

    // --- The engine step (cKTME_Match_Step.cpp).
    void Step_Engine(cKTME_Control& control) override;
    void Run_Plays(cKTME_Control& control);
    void Ball_Flight(cKTME_Control& control);
    // The play of an open-play step from the play before, the ball's links and position and the game's draws
    // (cKTME_Match_Next_Play.cpp).
    virtual void Choose_Next_Play(cKTME_Control& control);
    // Whether the ball's path from its move start to its move end leaves the pitch: the out-of-play kind, the
    // crossing point written into the aim. The move end is left for the flight to shorten while the ball is in
    // play; once out of play it goes to the crossing point at once (not for a goal).
    virtual int32_t Ball_Out_Check(KTME_BallState& state);
    cKTME_Ball* Get_Ball() override { return &ball; }

    // --- The holder's choices (cKTME_Match_Choice.cpp).
    // Whether the holder shoots: only within a quarter of the length of the goal he attacks, then by distance
    // band and the players in the way on one draw.
    bool Should_Shoot(cKTME_Control& control);
    // The holder's pass or carry by his side's style of play, `space` the distance to his nearest opponent.
    void Choose_Open_Play_Style1(cKTME_Control& control, float space);
    void Choose_Open_Play_Style2(cKTME_Control& control, float space);
    void Choose_Open_Play_Style3(cKTME_Control& control, float space);
    // The penalty or free kick after a foul on the ball's tackled player, by where it happened; nothing without
    // one.
    void Restart_After_Foul(cKTME_Control& control);

    cKTME_Team teams[2];
    cKTME_Ball ball;

private:
    // The events of the displayed plays that count on the players.
    void Count_Pass(const KTME_BallState& shown);
    static void Count_Dispossession(cKTME_Player& holder);
    void Book(cKTME_Player& player);
    void Injure(cKTME_Player& tackled, cKTME_Player& tackler);
    void Count_Shootout_Kick(cKTME_Control& control, const KTME_BallState& shown);
    void Player_Event(cKTME_Control& control, int32_t kind, const cKTME_Player& player);
    static void Change_Ends(cKTME_Control& control);
    void Choose_Style_Play(cKTME_Control& control, int32_t style, float space);
    void Restart_Out_Of_Play(cKTME_Control& control);
    void Choose_Without_Holder(cKTME_Control& control);
    void Choose_After_Foul(cKTME_Control& control);
    // The free kick or penalty chosen, the ball stopped at its aim with nobody on it.
    void Free_Kick_After_Foul(cKTME_Control& control);
    // The challenge, the shot or the pass or carry by style for the holder.
    void Choose_Open_Play(cKTME_Control& control);
};
