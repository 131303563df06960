/** @file cKTME_Match_Events.cpp The statistics and match events of each step as the display reaches it. */
#include "BPC_Random.h"
#include "KT_Positions.h"
#include "cKTME_Control.h"
#include "cKTME_Match.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"

namespace {

// Turns the step on screen into player statistics, cards, injuries, possession time and
// event-buffer entries. Apply_Play_Events and Record_Display_Events both switch on the displayed
// play and take the players involved from ball.State(); the first handles passes, lost balls,
// fouls, cards, injuries and shoot-out kicks, the second corners, shots and goals. Players may be
// missing from a step, so each handler tests its pointers before crediting anyone. For the plays
// they handle, both raise KTME_FLAG_REFRESH_SIDES on the control.
constexpr int32_t MATCH_EVENTS_EVENT_GOAL = 55;
constexpr int32_t EVENT_SHOT_SAVED = 56;
constexpr int32_t EVENT_SHOT_MISSED = 57;
// A draw that keeps giving a goalkeeper's kind to an outfield player stops here; the kind stays a keeper's.
constexpr int32_t INJURY_DRAWS = 64;

// Two players without a side do not count as team-mates, although their null side pointers are
// equal.
bool Same_Side(const cKTME_Player* a, const cKTME_Player* b) { return a->side != nullptr && a->side == b->side; }

}  // namespace

void cKTME_Match::Clear_Events() {
    for (cKTME_Team& t : teams)
        if (t.control != nullptr) t.control->Clear_Events();
}

// One control takes the event for both sides: team A's if it has one, else team B's. With neither
// set the event is dropped.
void cKTME_Match::Add_Event(int32_t kind, int32_t minute, uint16_t player, bool team_b) {
    cKTME_Control* control = teams[0].control != nullptr ? teams[0].control : teams[1].control;
    if (control != nullptr) control->Write_Event(kind, minute, player, 0, team_b);
}

// The team B flag comes from comparing the player's club with the away club, not from his side
// pointer. A player without a record, or whose club has index 0, is written with the flag false.
void cKTME_Match::Player_Event(cKTME_Control& control, int32_t kind, const cKTME_Player& player) {
    if (player.player.GetItemIndex() == 0) return;
    cID club;
    if (const cKT_Player* p = player.Get_Player()) p->Get_Club_ID(&club);
    control.Write_Event(kind, control.Get_Match_Minute(), player.player.GetItemIndex(), 0,
                        club.GetItemIndex() != 0 && club == control.away_club);
}

void cKTME_Match::Count_Pass(const KTME_BallState& shown) {
    cKTME_Player* holder = shown.holder;
    if (holder == nullptr) return;
    holder->Add_Stat(KTME_Stat::PASSES_ATTEMPTED);
    cKTME_Player* receiver = shown.receiver;
    // A pass is complete only when a team-mate other than the passer is the receiver and the
    // ball's end point equals the end point of his own movement exactly.
    if (receiver != nullptr && receiver != holder && Same_Side(receiver, holder) && shown.end == receiver->State().end)
        holder->Add_Stat(KTME_Stat::PASSES_COMPLETED);
    // The goalkeeper's share of the passing, which the steps do not show.
    if (holder->side == nullptr || Random_Next() % 20 != 0) return;
    // About one pass in twenty also credits slot 0 of the passer's side, whoever made the pass;
    // two in three of those draws count as completed.
    cKTME_Player& keeper = holder->side->players[0];
    const bool on_pitch = keeper.Is_Active();
    if (on_pitch) keeper.Add_Stat(KTME_Stat::PASSES_ATTEMPTED);
    // The draw is taken either way; a keeper off the pitch completes no pass he did not attempt.
    if (Random_Next() % 3 != 0 && on_pitch) keeper.Add_Stat(KTME_Stat::PASSES_COMPLETED);
}

// Players outside the centre positions and group 1 are counted every time, and so is group 3 even
// in a centre position. The rest are counted one time in five: a centre position in group 2 needs
// the draw, a wide one in group 2 does not. The draw is made only when it decides.
void cKTME_Match::Count_Dispossession(cKTME_Player& holder) {
    const uint8_t group = Get_Position_Group(holder.position_played);
    const bool rarely = Is_Centre_Position(holder.position_played) || group == 1;
    if (!rarely || group == 3 || Random_Next() % 5 == 0) holder.Add_Stat(KTME_Stat::PLAY_50);
}

// Kind 0 is the yellow card and kind 1 the red. The yellow is added first so that the count
// includes it: a first booking gives 1 and stops there, a second gives 2 and adds the red, unless
// the player already has one.
void cKTME_Match::Book(cKTME_Player& player) {
    cKTME_Team* side = player.side;
    if (side == nullptr) return;
    side->Add_Card(&player, 0);
    if (player.Get_Yellow_Cards() == 2 && player.Get_Red_Cards() == 0) side->Add_Card(&player, 1);
}

// Nothing is recorded unless both players have a record and the tackled player has a side. The
// injury is set on the player's record before the side lists it.
void cKTME_Match::Injure(cKTME_Player& tackled, cKTME_Player& tackler) {
    cKT_Player* injured = tackled.Get_Player();
    if (injured == nullptr || tackled.side == nullptr || tackler.Get_Player() == nullptr) return;
    cKT_Injury injury;
    injury.Reset();
    int32_t kind = cKT_Injury::Pick_Random_Injury(false);
    // Slot 0 keeps whatever the first draw gave. For other slots n runs from 1 to 63, so with the
    // draw above there are at most 64 draws.
    for (int32_t n = 1; n < INJURY_DRAWS && tackled.slot != 0 && cKT_Injury::Get_Kind(kind).keeper_only != 0; ++n)
        kind = cKT_Injury::Pick_Random_Injury(false);
    injury.kind = kind;
    injury.Roll_Duration();
    injured->Set_Injury(injury);
    tackled.side->Add_Injury(&tackled, &tackler);
}

void cKTME_Match::Count_Shootout_Kick(cKTME_Control& control, const KTME_BallState& shown) {
    // The kick is read from the step on screen: the live counters already hold kicks the display has not
    // reached.
    const KTME_PlayState& step = control.cache.Displayed();
    cKTME_Player* kicker = shown.shooter;
    // The kicking side is stored from 1: 1 is teams[0], 2 is teams[1], and 0 means the step holds
    // no kick. The range test must come before the index below is formed.
    if (kicker == nullptr || step.shootout_kick_side == 0 || step.shootout_kick_side > 2) return;
    if (kicker->side != &teams[step.shootout_kick_side - 1]) return;
    // The stat is a state, not a count: 1 for a kick not scored, 2 for one scored. It is
    // overwritten, so the player's latest kick stands.
    kicker->Set_Stat(KTME_Stat::SHOOT_OUT_KICK, step.shootout_kick_scored ? 2u : 1u);
    if (step.shootout_kick_scored) Player_Event(control, MATCH_EVENTS_EVENT_GOAL, *kicker);
}

void cKTME_Match::Apply_Play_Events(cKTME_Control& control) {
    const KTME_PlayState& step = control.cache.Displayed();
    const KTME_BallState& shown = ball.State();
    // Stays true for a handled play even when the player it needs is missing, so such a step still
    // refreshes the sides.
    bool counted = true;
    switch (step.current_play) {
        case KTME_PLAY_KICK_OFF: control.Add_Event(KTME_PLAY_KICK_OFF, nullptr, nullptr); break;
        case KTME_PLAY_STAND_STILL: control.Add_Event(KTME_PLAY_STAND_STILL, nullptr, nullptr); break;
        case KTME_PLAY_SHORT_PASS:
        case KTME_PLAY_LONG_BALL:
        case KTME_PLAY_THROUGH_BALL: Count_Pass(shown); break;
        case KTME_PLAY_DISPOSSESSED:
            if (shown.holder != nullptr) Count_Dispossession(*shown.holder);
            break;
        case KTME_PLAY_FOUL_TACKLE:
            if (shown.tackler != nullptr) shown.tackler->Add_Stat(KTME_Stat::FOULS);
            break;
        case KTME_PLAY_BOOKING:
            if (shown.tackler != nullptr) Book(*shown.tackler);
            break;
        case KTME_PLAY_SENDING_OFF:
            if (shown.tackler != nullptr && shown.tackler->side != nullptr) shown.tackler->side->Add_Card(shown.tackler, 1);
            break;
        case KTME_PLAY_INJURY:
            if (shown.tackled != nullptr && shown.tackler != nullptr) Injure(*shown.tackled, *shown.tackler);
            break;
        case KTME_PLAY_SHOOTOUT_KICK: Count_Shootout_Kick(control, shown); break;
        default: counted = false; break;
    }
    // The whole step's duration goes to one side, that of the first player found: holder, shooter,
    // tackled player, then last touch. During a shot nobody may hold the ball, so the shooter's
    // side keeps the time.
    cKTME_Player* with_ball = shown.holder   ? shown.holder
                              : shown.shooter ? shown.shooter
                              : shown.tackled ? shown.tackled
                                              : shown.last_touch;
    if (with_ball == nullptr && !counted) return;
    if (with_ball != nullptr && with_ball->side != nullptr) with_ball->side->Add_Possession_Time(ball.display, step.duration);
    control.flags |= KTME_FLAG_REFRESH_SIDES;
}

void cKTME_Match::Record_Display_Events(cKTME_Control& control) {
    const KTME_BallState& shown = ball.State();
    cKTME_Player* holder = shown.holder;
    cKTME_Player* shooter = shown.shooter;
    switch (control.cache.Displayed().current_play) {
        case KTME_PLAY_CORNER_KICK:
            if (holder != nullptr) {
                holder->Add_Stat(KTME_Stat::SET_PLAYS);
                Player_Event(control, KTME_PLAY_CORNER_KICK, *holder);
            }
            break;
        case KTME_PLAY_DIRECT_FREE_KICK:
        case KTME_PLAY_PENALTY_KICK:
            if (holder != nullptr) holder->Add_Stat(KTME_Stat::SHOTS);
            break;
        case KTME_PLAY_SHOT_SAVED:
            if (shooter != nullptr) {
                shooter->Add_Stat(KTME_Stat::SHOTS_ON_TARGET);
                shooter->Add_Stat(KTME_Stat::SHOTS);
                // The save goes to slot 0 of the shooter's opponents; a shooter without an
                // opposing team still gets his shot and his event.
                if (cKTME_Team* other = shooter->Get_Opponent_Team()) other->players[0].Add_Stat(KTME_Stat::SAVES);
                Player_Event(control, EVENT_SHOT_SAVED, *shooter);
            }
            break;
        case KTME_PLAY_SHOT_WIDE:
        case KTME_PLAY_SHOT_OVER:
            if (shooter != nullptr) {
                shooter->Add_Stat(KTME_Stat::SHOTS);
                Player_Event(control, EVENT_SHOT_MISSED, *shooter);
            }
            break;
        // These two outcomes count as a shot and as woodwork, but not as on target, and write no
        // event here.
        case KTME_PLAY_SHOT_OUTCOME_59:
        case KTME_PLAY_SHOT_OUTCOME_60:
            if (shooter != nullptr) {
                shooter->Add_Stat(KTME_Stat::SHOTS);
                shooter->Add_Stat(KTME_Stat::WOODWORK);
            }
            break;
        case KTME_PLAY_GOAL:
            if (shooter != nullptr) {
                shooter->Add_Stat(KTME_Stat::SHOTS_ON_TARGET);
                shooter->Add_Stat(KTME_Stat::SHOTS);
                // The goal is entered through the side's own list, so a shooter without a side
                // gets the statistics but no goal.
                if (shooter->side != nullptr) shooter->side->Add_Goal(shooter);
                // The shot is over: what reads the step on screen after this no longer sees a shooter.
                const int32_t index = ball.cache.Get_Index();
                // Clearing comes last because the statistics and the goal above need the shooter.
                // The entry is the one before the cache index, held at 0 so that an index of 0
                // does not reach before the start.
                ball.cache.Get_At(index > 0 ? index - 1 : 0).shooter = nullptr;
            }
            break;
        default: return;
    }
    control.flags |= KTME_FLAG_REFRESH_SIDES;
}
