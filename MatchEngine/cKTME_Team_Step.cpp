/** @file cKTME_Team_Step.cpp The match team's part of each engine step: movement states, fitness, possession and the half-time break. */
#include "BPC_Random.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Team.h"
#include "cKT_Player.h"

namespace {

// A player's fitness drain base by his effective skill 19: below each bound, its base; 20 from 90 on.
constexpr struct {
    int32_t below;
    int32_t base;
} DRAIN_BASES[] = {{30, 50}, {35, 48}, {40, 45}, {45, 42}, {50, 40}, {55, 38}, {60, 35},
                   {65, 32}, {70, 30}, {75, 28}, {80, 26}, {90, 24}};

int32_t Drain_Base(int32_t skill) {
    // The first bound above the skill decides, so the table must stay in ascending order. Skill 42
    // stops at 45 and gets 42; skill 30 is not below 30 and gets 48.
    for (const auto& band : DRAIN_BASES)
        if (skill < band.below) return band.base;
    return 20;
}

}  // namespace

// Starts the new step where the displayed one ended, with a full move time of 1.
void cKTME_Team::Begin_Step() {
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        const ZVec3f end = p.cache.Displayed().end;
        KTME_PlayerState& live = p.cache.Live();
        live.move_time = 1.0f;
        live.start = end;
    }
}

// Cuts the displayed step to a fraction of its way and time. From x = 10 to 14 with factor 0.5,
// the live end becomes 12 and the move time is halved.
void cKTME_Team::Scale_Step(float factor) {
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        const KTME_PlayerState shown = p.cache.Displayed();
        KTME_PlayerState& live = p.cache.Live();
        live.end.x = shown.start.x + (shown.end.x - shown.start.x) * factor;
        live.end.y = shown.start.y + (shown.end.y - shown.start.y) * factor;
        live.end.z = shown.start.z + (shown.end.z - shown.start.z) * factor;
        live.move_time = shown.move_time * factor;
    }
}

// Gives the window Drain_Fitness uses: 10 for slot 0, otherwise 25 to 45. With skill 52 and 16 by
// 10 cells, the base is 38 and k is 5000 / 160 - 27 = 4; 42 is cut to 40, and the result is 45. A
// grid without cells adds nothing.
int32_t cKTME_Team::Drain_Window(int32_t slot_of, int32_t skill_19, int32_t columns, int32_t rows) {
    if (slot_of == 0) return 10;
    const int32_t cells = columns * rows;
    const int32_t k = cells > 0 ? 5000 / cells - 27 : 0;
    int32_t e = Drain_Base(skill_19) + k;
    e = e < 20 ? 20 : e > 40 ? 40 : e;
    return e + 5;
}

void cKTME_Team::Add_Time_On_Pitch(float time) {
    for (int32_t i = 0; i < ON_PITCH; ++i)
        if (players[i].Is_Active()) players[i].time_played += time;
}

void cKTME_Team::Drain_Fitness() {
    if (control == nullptr) return;
    const int32_t t = KTME_Whole(control->match_time);
    // At time 0 the remainder below would be 0 for everyone, and all players would be open to a
    // drain at once.
    if (t == 0) return;
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        cKT_Player* player = p.Get_Player();
        if (player == nullptr || !p.Is_Active()) continue;
        const int32_t e = Drain_Window(p.slot, player->Get_Effective_Skill(19), control->pitch.Columns, control->pitch.Rows);
        const int32_t fitness = player->Get_Skill_Field_1();
        // A larger window comes round more often and lasts longer. For e = 45 the cycle is 3000,
        // so t = 6020 leaves 20 and falls inside it; for e = 10 the cycle is 13500. Inside the
        // window a random bit decides whether a point is lost, and fitness stops falling at 50.
        if (t % (135000 / e) < e && fitness >= 51) {
            if ((Random_Next_Seed(&Game_Random_Seed) & 1) != 0) player->Set_Skill_Field_1(fitness - 1);
        }
    }
}

// Lets the available players act before the remark and substitution checks, so a change of players
// can't happen in the middle of the loop. The result is that of AI_Substitution_Check.
int32_t cKTME_Team::Run_Players() {
    if (control == nullptr) return 0;
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        const cKT_Player* player = p.Get_Player();
        if (player == nullptr || player->Is_Injured() || p.Get_Red_Cards() != 0 || p.slot > cKTME_Player::LAST_PITCH_SLOT ||
            p.Has_Flag(KTME_Stat::OUT_OF_MATCH))
            continue;
        p.DoGeneralPlay();
    }
    control->Parts().Score_Remark_Check(*this);
    return AI_Substitution_Check();
}

void cKTME_Team::Add_Possession_Time(const ZVec3f& ball, float time) {
    if (control == nullptr) return;
    const float third = control->pitch.Length / 3.0f;
    // Thirds are counted from z = 0, whichever way the side attacks. On a length of 90, z = 45
    // falls in the middle third, index 1.
    const int32_t index = ball.z < third ? 0 : ball.z < 2.0f * third ? 1 : 2;
    if (control->cache.Displayed().period < 4) return;
    possession += time;
    possession_thirds[index] += time;
}

void cKTME_Team::Half_Time_Recovery() {
    if (control == nullptr || control->cache.Displayed().period != KTME_PERIOD_HALF_TIME) return;
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKT_Player* player = players[i].Get_Player();
        if (player == nullptr) continue;
        int32_t f = player->Get_Skill_Field_1();
        f = f < 1 ? 1 : f > 100 ? 100 : f;
        // Adds a fifth of the skill, up to 95: fitness 60 with skill 80 becomes 76. Someone
        // already at 97 keeps his 97, because the lower result is not used.
        int32_t recovered = f + player->Get_Effective_Skill(19) / 5;
        if (recovered > 95) recovered = 95;
        player->Set_Skill_Field_1(recovered > f ? recovered : f);
    }
}

// Recovery is tried on each call but has an effect only while the displayed period is half time.
void cKTME_Team::Reset_Formation_Cells() {
    Half_Time_Recovery();
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        players[i].cell_dirty = 1;
        KTME_GridCell cell;
        players[i].Get_Formation_Cell(&cell, false);
    }
}

void cKTME_Team::Clear_Player_Caches() {
    for (int32_t i = 0; i < ON_PITCH; ++i) players[i].cache.Clear();
}

void cKTME_Team::Push_Player_States() {
    for (int32_t i = 0; i < ON_PITCH; ++i) players[i].cache.Append(players[i].cache.Live());
}

void cKTME_Team::Consume_Player_States() {
    for (int32_t i = 0; i < ON_PITCH; ++i) players[i].cache.Consume();
}

void cKTME_Team::Mark_Cells_Dirty() {
    for (int32_t i = 0; i < ON_PITCH; ++i) players[i].cell_dirty = 1;
}

// Skips the same players as Run_Players, except that the OUT_OF_MATCH flag is not tested, so a
// player with that flag is still updated.
void cKTME_Team::Update_Player_Displays() {
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        cKTME_Player& p = players[i];
        const cKT_Player* player = p.Get_Player();
        if (player == nullptr || player->Is_Injured() || p.Get_Red_Cards() != 0 || p.slot > cKTME_Player::LAST_PITCH_SLOT)
            continue;
        p.Update_Display();
    }
}
