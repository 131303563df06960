/** @file cKTME_Match.cpp The two sides and the ball of the live match as the control drives them. */
#include "cKTME_Match.h"

#include "cKTME_Control.h"

// Passes the control's calls on to both teams and the ball. Initialise gives all three the control
// they work for. Push_Caches stores their live states, Consume_Caches uses the stored ones up and
// Update_Displays moves the shown ones; each has to reach both teams and the ball, or the display
// of one part would fall out of step with the others. Calls for a single side go through Get_Team,
// which answers null for a side other than 0 or 1.
void cKTME_Match::Reset() {
    for (cKTME_Team& t : teams) t.Reset();
    ball.Reset();
}

void cKTME_Match::Initialise(cKT_Fix*, cKTME_Control& control) {
    for (cKTME_Team& t : teams) t.Initialise(&control);
    ball.Reset();
    ball.owner = &control;
}

int32_t cKTME_Match::Check_Lineup(int32_t side) {
    cKTME_Team* team = Get_Team(side);
    // A side without a team answers 1, not 0.
    return team != nullptr ? team->Check_Lineup() : 1;
}

cKTME_Team* cKTME_Match::Get_Team(int32_t side) { return side == 0 || side == 1 ? &teams[side] : nullptr; }

cKTME_Player* cKTME_Match::Find_Player(int32_t side, cID person) {
    cKTME_Team* team = Get_Team(side);
    return team != nullptr ? team->Find_Player(person) : nullptr;
}

void cKTME_Match::Init_Special_Roles(int32_t side) {
    if (cKTME_Team* team = Get_Team(side)) team->Init_Special_Roles();
}

void cKTME_Match::Push_Caches() {
    for (cKTME_Team& t : teams) t.Push_Player_States();
    ball.cache.Append(ball.Live());
}

void cKTME_Match::Clear_Caches() {
    for (cKTME_Team& t : teams) t.Clear_Player_Caches();
    ball.Clear_Cache();
}

void cKTME_Match::Consume_Caches() {
    for (cKTME_Team& t : teams) t.Consume_Player_States();
    ball.cache.Consume();
}

void cKTME_Match::Update_Displays() {
    for (cKTME_Team& t : teams) t.Update_Player_Displays();
    ball.Display_Step();
}

void cKTME_Match::Clear_Ball_Flags() {
    // Clears only the step bits of the live state and keeps the other flags. The cast is needed
    // because the mask operation works in int.
    ball.Live().flags = static_cast<uint8_t>(ball.Live().flags & ~KTME_BallState::STEP_BITS);
}

cKTME_Player* cKTME_Match::Get_Ball_Holder() { return ball.State().holder; }

void cKTME_Match::Build_Score_Texts() {
    for (cKTME_Team& t : teams) t.Update_Score_Texts();
}

void cKTME_Match::Refresh_Statistics() {
    for (cKTME_Team& t : teams) t.Update_Stats_Panel();
}

void cKTME_Match::Remark_Substitution(cKTME_Team& side, cID off, int32_t rating, int32_t goals, int32_t) {
    // The argument order changes here, and the total of all goals is not passed on.
    side.Remark_Substitution(rating, goals, off);
}

void cKTME_Match::Remark_Injury(cKTME_Team& side, cKTME_Player& injured) { side.Remark_Injury(injured); }

void cKTME_Match::Score_Remark_Check(cKTME_Team& side) { side.Check_Score_Remark(); }

void cKTME_Match::Player_Remark_Check(cKTME_Player& player) {
    if (player.side != nullptr) player.side->Check_Staff_Remark(player);
}
