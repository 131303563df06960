/** @file cKTME_Match.cpp The two sides of the live match as the control drives them. */
#include "cKTME_Match.h"

void cKTME_Match::Reset() {
    for (cKTME_Team& t : teams) t.Reset();
}

void cKTME_Match::Initialise(cKT_Fix*, cKTME_Control& control) {
    for (cKTME_Team& t : teams) t.Initialise(&control);
}

int32_t cKTME_Match::Check_Lineup(int32_t side) {
    cKTME_Team* team = Get_Team(side);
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
}

void cKTME_Match::Clear_Caches() {
    for (cKTME_Team& t : teams) t.Clear_Player_Caches();
}

void cKTME_Match::Consume_Caches() {
    for (cKTME_Team& t : teams) t.Consume_Player_States();
}
