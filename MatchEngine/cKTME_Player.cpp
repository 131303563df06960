/** @file cKTME_Player.cpp The match player: lifecycle, copying, set-up, statistics and the queries the plays and screens read. */
#include "cKTME_Player.h"

#include <cstdio>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KTME_Formations.h"
#include "KTME_Pitch.h"
#include "KTME_Play_Mechanics.h"
#include "KT_Match_Rating.h"
#include "cBPC_TypeID_System.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Team.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Zeroing kick_speed also drops the drawn kick speed, since Get_Kick_Speed takes any value above 0
// as already drawn.
void Clear_Motion(cKTME_Player& p) {
    p.facing = ZVec3f();
    p.run_speed = 0.0f;
    p.kick_speed = 0.0f;
    p.motion = KTME_DisplayMotion();
}

// Builds a run of `width` ones starting at the field's lowest bit: FOULS, 5 bits wide at bit 18,
// gives 0x1F << 18 = 0x7C0000. The width must stay below 32, because a shift by the full word size
// is undefined.
uint32_t Field_Mask(KTME_StatField field) { return ((1u << field.width) - 1u) << field.shift; }

}  // namespace

cKTME_Player::cKTME_Player() { Reset(); }

// Runs the default constructor first, because Copy_To leaves some members alone, such as the card
// texts, and these need a reset state.
cKTME_Player::cKTME_Player(const cKTME_Player& source) : cKTME_Player() { source.Copy_To(this); }

// The figure is not owned, so the link is dropped and nothing is deleted.
cKTME_Player::~cKTME_Player() {
    figure = nullptr;
    Reset();
}

// Empties the record but leaves drawn, previous_drawn, figure and screen_slot as they were. A
// caller that needs those fresh must set them itself, as Setup does for the x and z of drawn.
void cKTME_Player::Reset() {
    side = nullptr;
    player.Clear();
    position_played = 0;
    slot = 0;
    Reset_Cell(cell);
    // Marks the cell as not computed, so the next Get_Formation_Cell looks it up again instead of
    // handing back the emptied one.
    cell_dirty = 1;
    Clear_Motion(*this);
    restart = 1;
    stats[0] = stats[1] = 0;
    // Clears just the lowest bit, the one Copy_To sets on its target; the other bits survive a
    // reset.
    copy_mark &= ~1u;
    time_played = 0.0f;
    cache.Clear();
    radar_target = nullptr;
    name_target = KTME_CardText();
    for (KTME_CardText& t : card_values) t = KTME_CardText();
}

// The target's name and value texts are not touched, so it keeps its own card buffers rather than
// sharing the source's.
void cKTME_Player::Copy_To(cKTME_Player* target) const {
    if (target == nullptr || target == this) return;
    target->side = side;
    target->player = player;
    target->position_played = position_played;
    target->slot = slot;
    target->stats[0] = stats[0];
    // DONE is left out, so a copy taken after the source has acted can still run its own play in
    // DoGeneralPlay.
    target->stats[1] = stats[1] & ~KTME_Stat::DONE;
    target->time_played = time_played;
    target->drawn = drawn;
    target->previous_drawn = previous_drawn;
    target->facing = facing;
    target->restart = restart;
    target->motion = motion;
    target->cell = cell;
    target->cache.Copy(cache);
    target->cache.Live() = cache.Live();
    target->figure = figure;
    target->screen_slot = screen_slot;
    // The cell was copied above but is marked stale, so the target works it out again from its
    // side's tactic and direction when next asked.
    target->cell_dirty = 1;
    target->run_speed = 0.0f;
    // With 0 here the target draws a kick speed of its own at the next Get_Kick_Speed, which takes
    // one more number from the game's stream.
    target->kick_speed = 0.0f;
    // Without a radar target Update_Card returns at once, so the copy does not write to the card
    // the source is linked to.
    target->radar_target = nullptr;
    target->copy_mark |= 1u;
}

cKTME_Player* cKTME_Player::Clone() const {
    auto* copy = new cKTME_Player();
    Copy_To(copy);
    return copy;
}

// The self check has to come before Reset, which would otherwise wipe the very record about to be
// copied.
cKTME_Player* cKTME_Player::Assign(const cKTME_Player& other) {
    if (&other != this) {
        Reset();
        other.Copy_To(this);
    }
    return this;
}

// Each check returns with what was set before it still in place: a bad id leaves the side filled
// in, and a slot above 10 leaves side, id and position. The side needs its control because the
// starting point is computed from the pitch.
bool cKTME_Player::Setup(cID player_id, cKTME_Team* side_of, uint8_t position, uint8_t slot_of) {
    Reset();
    if (side_of == nullptr || side_of->control == nullptr) return false;
    side = side_of;
    if (player_id.GetItemIndex() == 0 || player_id.GetTypeIndex() != KTCORE_TYPEID_Player) return false;
    player = player_id;
    position_played = position;
    if (slot_of > LAST_PITCH_SLOT) return false;
    slot = slot_of;
    KTME_GridCell formation;
    // The cell is stale after Reset, so this call computes it and also replaces position_played
    // with the code of that cell. The `position` argument therefore lasts only for records that
    // stopped at the slot check.
    Get_Formation_Cell(&formation, false);
    Cell_Centre(side->control->pitch, formation, &drawn.x, &drawn.z);
    return true;
}

// The type is checked before the lookup because the result is cast without a further test.
cKT_Player* cKTME_Player::Get_Player() const {
    if (player.GetItemIndex() == 0 || player.GetTypeIndex() != KTCORE_TYPEID_Player) return nullptr;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    return static_cast<cKT_Player*>(types->GetObject(KTCORE_TYPEID_Player, &player));
}

cKTME_Control* cKTME_Player::Get_Control() const { return side != nullptr ? side->control : nullptr; }

// Slots are numbered from the back: 0 is the goalkeeper, then defenders, midfielders and forwards.
// With 4 defenders and 4 midfielders, slots 1-4 are defenders, 5-8 midfielders and 9-10 forwards.
bool cKTME_Player::Is_Defender() const {
    if (side == nullptr || slot == 0) return false;
    return slot <= side->Get_Defender_Count();
}

bool cKTME_Player::Is_Midfielder() const {
    if (side == nullptr || slot == 0) return false;
    const int32_t d = side->Get_Defender_Count();
    return slot > d && slot <= d + side->Get_Midfielder_Count();
}

// There is no upper limit here, so a slot above 10 also answers true.
bool cKTME_Player::Is_Forward() const {
    if (side == nullptr || slot == 0) return false;
    return slot > side->Get_Defender_Count() + side->Get_Midfielder_Count();
}

// Reads the position in the player's own record, not position_played, so a change of formation
// does not alter the answer.
bool cKTME_Player::Is_Left_Sided() const {
    if (side == nullptr) return false;
    const cKT_Player* p = Get_Player();
    if (p == nullptr) return false;
    const uint8_t position = p->Get_Position();
    return position == 1 || position == 2 || position == 9 || position == 12 || position == 16;
}

bool cKTME_Player::Is_Attacking_Up() const { return side != nullptr && side->Is_Attacking_Up(); }

// Compares record addresses, not player ids, so another record of the same player is not taken for
// the holder.
bool cKTME_Player::Is_Ball_Holder() const {
    const cKTME_Control* control = Get_Control();
    return control != nullptr && control->Parts().Get_Ball_Holder() == this;
}

cKTME_Team* cKTME_Player::Get_Opponent_Team() const { return side != nullptr ? side->Get_Opponent() : nullptr; }

// A record with no player behind it counts as unfit.
bool cKTME_Player::Is_Unfit() const {
    const cKT_Player* p = Get_Player();
    return p == nullptr || p->Is_Injured();
}

// Both public forms end here and differ only in whether OUT_OF_MATCH rules him out. An injury, a
// red card, a slot above 10 or a missing player rules him out either way.
bool cKTME_Player::Is_Active(bool with_out_flag) const {
    const cKT_Player* p = Get_Player();
    if (p == nullptr || p->Is_Injured() || Get_Red_Cards() != 0 || slot > LAST_PITCH_SLOT) return false;
    return !with_out_flag || !Has_Flag(KTME_Stat::OUT_OF_MATCH);
}

bool cKTME_Player::Is_Active() const { return Is_Active(true); }

bool cKTME_Player::Is_Active_Ignoring_Out() const { return Is_Active(false); }

// Both cards sit in one list of the side: an entry with its flag set is counted here, one without
// it in Get_Yellow_Cards.
int32_t cKTME_Player::Get_Red_Cards() const {
    if (side == nullptr) return 0;
    int32_t n = 0;
    for (uint32_t entry : side->cards)
        if (cKTME_Team::Entry_Player(entry) == player.GetItemIndex() && cKTME_Team::Entry_Flag(entry)) ++n;
    return n;
}

int32_t cKTME_Player::Get_Yellow_Cards() const {
    if (side == nullptr) return 0;
    int32_t n = 0;
    for (uint32_t entry : side->cards)
        if (cKTME_Team::Entry_Player(entry) == player.GetItemIndex() && !cKTME_Team::Entry_Flag(entry)) ++n;
    return n;
}

int32_t cKTME_Player::Get_Goals() const {
    if (side == nullptr) return 0;
    int32_t n = 0;
    for (uint32_t entry : side->goals)
        if (cKTME_Team::Entry_Player(entry) == player.GetItemIndex()) ++n;
    return n;
}

// The list is filled from the front, so the first entry with nobody going off ends the search. The
// outputs are written only when an entry is found; the true answer without a side leaves them as
// they were.
bool cKTME_Player::Get_Substitution(int32_t* minute, uint16_t* other) const {
    if (side == nullptr) return true;
    for (const KTME_Substitution& s : side->substitutions) {
        if (s.off == 0) break;
        if (s.off != player.GetItemIndex()) continue;
        if (minute != nullptr) *minute = s.minute;
        if (other != nullptr) *other = s.on;
        return true;
    }
    return false;
}

// Unlike the substitutions, this list is searched to its end, with no stop at an empty entry.
bool cKTME_Player::Get_Injury(uint8_t* minute, int8_t* kind) const {
    if (side == nullptr) return true;
    for (const KTME_Injury_Entry& e : side->injuries) {
        if (e.player != player.GetItemIndex()) continue;
        if (minute != nullptr) *minute = e.minute;
        if (kind != nullptr) *kind = e.kind;
        return true;
    }
    return false;
}

int32_t cKTME_Player::Get_Match_Rating() const {
    cKTME_Control* control = Get_Control();
    if (control == nullptr) return 0;
    // The window he was on the pitch: from the minute he came on to the minute he went off.
    int32_t off = -1;
    // Stays -1 when no substitution brought him on.
    int32_t on = -1;
    const uint16_t me = player.GetItemIndex();
    for (const KTME_Substitution& s : side->substitutions) {
        if (s.off == 0) break;
        if (s.off == me) off = s.minute;
    }
    // Looks for the change that brought him on by way of the player who went off, so it counts
    // only if that player still has a record in the side.
    for (const cKTME_Player& record : side->players) {
        if (record.player.GetItemIndex() == 0) continue;
        for (const KTME_Substitution& s : side->substitutions) {
            if (s.off == 0) break;
            if (s.off == record.player.GetItemIndex() && s.on == me) on = s.minute;
        }
        if (on >= 0) break;
    }
    cKTME_Team* a = control->Get_Team(0);
    cKTME_Team* b = control->Get_Team(1);
    cKT_Rating_Input input;
    input.player = player;
    input.side = side->Is_Team_A() ? 0 : 1;
    // Goals carry the match minute (one more than the whole minutes played), substitutions the whole minutes:
    // on the goals' scale a substitution falls in minute + 1, whose goals go to the player going off.
    const int32_t lower = on >= 0 ? on + 2 : -1;
    // For a change at minute 60 the player going off gets the upper bound 61 and the one coming on
    // the lower bound 62, so no goal falls to both. A bound of -1 stands for no change at that
    // end.
    const int32_t upper = off >= 0 ? off + 1 : -1;
    input.goals_a = a != nullptr ? a->Count_Goals(lower, upper) : 0;
    input.goals_b = b != nullptr ? b->Count_Goals(lower, upper) : 0;
    input.counter_g = static_cast<int32_t>(Get_Stat(KTME_Stat::SAVES));
    input.completion = Get_Completion_Percent();
    input.counter_j = static_cast<int32_t>(Get_Stat(KTME_Stat::PLAY_50));
    input.goals = Get_Goals();
    const int32_t shots = static_cast<int32_t>(Get_Stat(KTME_Stat::SHOTS));
    const int32_t on_target = static_cast<int32_t>(Get_Stat(KTME_Stat::SHOTS_ON_TARGET));
    input.counter_h = on_target;
    input.counter_c = static_cast<int32_t>(Get_Stat(KTME_Stat::FOULS));
    input.counter_d = shots - on_target;
    // The cast drops the rest: a rating of 6.78 becomes 67.
    return static_cast<int32_t>(Calc_Player_Match_Rating(input) * 10.0f);
}

// No attempts answers 0, which also avoids the division by zero. The result is rounded down: 17 of
// 23 gives 1700 / 23 = 73.
int32_t cKTME_Player::Get_Completion_Percent() const {
    const uint32_t attempted = Get_Stat(KTME_Stat::PASSES_ATTEMPTED);
    if (attempted == 0) return 0;
    return static_cast<int32_t>(Get_Stat(KTME_Stat::PASSES_COMPLETED) * 100u / attempted);
}

// The field is held to 1-100 and mapped to 0.505-1.0, so the least fit player keeps about half his
// ability. A value of 80 gives 0.5 + 0.8 * 0.5 = 0.9.
float cKTME_Player::Get_Fitness_Factor() const {
    const cKT_Player* p = Get_Player();
    if (p == nullptr) return 0.0f;
    int32_t f = p->Get_Skill_Field_1();
    f = f < 1 ? 1 : f > 100 ? 100 : f;
    return 0.5f + static_cast<float>(f) / 100.0f * 0.5f;
}

// Blends effective skills by kind, scales the blend by fitness and then lets the player's unity
// adjuster change it. FULL_ABILITY answers 100 before any of this, so fitness does not lower it.
// An unknown kind starts from a base of 0.
int32_t cKTME_Player::Get_Ability(int32_t kind) const {
    const cKT_Player* p = Get_Player();
    if (p == nullptr) return 0;
    if (Has_Flag(KTME_Stat::FULL_ABILITY)) return 100;
    auto s = [p](int32_t field) { return p->Get_Effective_Skill(field); };
    auto f = [p](int32_t field) { return static_cast<float>(p->Get_Effective_Skill(field)); };
    int32_t base = 0;
    switch (kind) {
        case 1: base = (s(21) + s(13) + s(20)) / 3; break;
        case 2: base = (s(17) + s(10)) / 2; break;
        case 3: base = s(14); break;
        case 4:
            // The weights add up to 1 and the blend supplies only the top 40 points: a blend of 50
            // gives 60 + 50 * 40 / 100 = 80.
            base = 60 + (static_cast<int32_t>(0.3f * f(12) + 0.3f * f(13) + 0.3f * f(21) + 0.1f * f(14)) * 40) / 100;
            break;
        case 5: base = static_cast<int32_t>(0.6f * f(14) + 0.25f * f(4) + 0.15f * f(17)); break;
        case 6: base = (s(20) + s(9) + s(4)) / 3; break;
        case 7: base = static_cast<int32_t>(0.5f * f(14) + 0.25f * f(4) + 0.25f * f(8)); break;
        case 8: base = static_cast<int32_t>(0.7f * f(6) + 0.3f * f(4)); break;
        case 9: base = (s(3) + s(11) + s(16) + s(15)) / 4; break;
        // Skill 21 counts against him: with 80 there and 60 in skill 22 the base is (100 - 80 +
        // 60) / 2 = 40.
        case 10: base = (100 - s(21) + s(22)) / 2; break;
        // Skill 20 counts against him twice and the result is quartered, so skills of 0-100 give
        // at most 25. With 60 in skill 20 and 70 in skill 6 it is 150 / 3 / 4 = 12.
        case 11: base = ((200 - s(20) - s(20) + s(6)) / 3) / 4; break;
        default: base = 0; break;
    }
    int32_t value = static_cast<int32_t>(Get_Fitness_Factor() * static_cast<float>(base));
    if (side != nullptr && side->Get_Club() != nullptr) p->Apply_Unity_Adjuster(value);
    return value;
}

float cKTME_Player::Get_Kick_Speed() {
    // Any value above 0 is the one already drawn. The 0 answered without a player or control is
    // not kept, so a later call tries again.
    if (kick_speed > 0.0f) return kick_speed;
    const cKT_Player* p = Get_Player();
    const cKTME_Control* control = Get_Control();
    if (p == nullptr || control == nullptr) return 0.0f;
    int32_t s = (p->Get_Effective_Skill(17) + p->Get_Effective_Skill(14)) / 2;
    p->Apply_Unity_Adjuster(s);
    const KTME_Pitch& pitch = control->pitch;
    const float low = pitch.Goal_Area_Half_Width / 25.0f;
    const float high = static_cast<float>((pitch.Goal_Area_Depth + 2.0f * pitch.Small_Margin) / 25.0f) *
                           (static_cast<float>(s) / 100.0f) +
                       pitch.Box_Depth / 25.0f;
    // The number of whole steps from low to high, both ends counted. With a low of 10 and a range
    // of 6 the draw gives 10 to 15, and the kept speed is half of that, 5 to 7.5.
    int32_t range = KTME_Whole(high - low + 1.0f);
    if (range < 1) range = 1;  // a skill far below the scale must not divide by zero
    // This advances the game's shared stream, so an added or dropped draw changes the random
    // results that follow it.
    const int32_t r = Random_Next_Seed(&Game_Random_Seed);
    kick_speed = (static_cast<float>(r % range) + low) * 0.5f;
    return kick_speed;
}

// Looks up the slot in the formation of the side's tactic, and keeps the result until cell_dirty
// is set again. Without a side or control the output is an emptied cell.
void cKTME_Player::Get_Formation_Cell(KTME_GridCell* out, bool as_stored) {
    if (out == nullptr) return;
    if (cell_dirty == 0) {
        *out = cell;
        return;
    }
    Reset_Cell(*out);
    cKTME_Control* control = Get_Control();
    if (control == nullptr || side == nullptr) return;
    // Turned round only when the side attacks down and the caller did not ask for the stored
    // direction.
    const bool mirror = !Is_Attacking_Up() && !as_stored;
    const cID tactic = side->Get_Tactic_ID();
    *out = Formation_Cell(slot, Formation_Record(*control->formations, tactic), mirror);
    cell = *out;
    // The cell is passed in because without it Get_Position_Code would call back here while
    // cell_dirty is still set, and the two would never end. Passing `mirror` turns a mirrored cell
    // back, so the code does not depend on the direction of attack.
    position_played = Get_Position_Code(mirror, out);
    // Cleared last, after the early returns, so a lookup that failed for want of a side is tried
    // again next time.
    cell_dirty = 0;
}

uint8_t cKTME_Player::Get_Position_Code(bool mirror, const KTME_GridCell* given) {
    if (Get_Control() == nullptr) return 0;
    KTME_GridCell c;
    if (given != nullptr)
        c = *given;
    else
        Get_Formation_Cell(&c, true);
    if (mirror) Mirror_Cell(c);
    return static_cast<uint8_t>(Zone_Position(c));
}

// About one call in four is counted, and the counter stops at 10. The random number is drawn even
// when the counter is full, so the stream moves on by the same amount.
void cKTME_Player::Add_Offside() {
    if (side == nullptr) return;
    const int32_t r = Random_Next_Seed(&Game_Random_Seed);
    if (r % 4 == 0 && Get_Stat(KTME_Stat::OFFSIDES) != 10) Add_Stat(KTME_Stat::OFFSIDES);
}

int32_t cKTME_Player::Get_Remark_Minute() const { return KTME_Remark_Minute(player); }

// The seed is a local variable, so the same id at the same game time gets the same minute each
// time it is asked.
int32_t KTME_Remark_Minute(cID id) {
    uint32_t sum = id.GetValue();
    if (KT_Game_Core != nullptr)
        sum += static_cast<uint32_t>(KT_Game_Core->clock.now) + static_cast<uint32_t>(KT_Game_Core->seed);
    // The mask clears the top bit so that the seed does not turn negative.
    int32_t seed = sum == 0 ? 1 : static_cast<int32_t>(sum & 0x7FFFFFFFu);
    const int32_t r = Random_Next_Seed(&seed);
    // The remainder is 0-34: a draw of 100 leaves 30 and gives minute 85.
    return 55 + r % 35;
}

// Uses the drawn position, not the end of the move, so the radar follows what the pitch shows.
// Without a control the point is zero.
void cKTME_Player::Get_Radar_Position(ZVec3f* out) const {
    if (out == nullptr) return;
    const cKTME_Control* control = Get_Control();
    *out = control != nullptr ? Radar_Point(control->pitch, drawn) : ZVec3f();
}

// The radar point is updated as soon as it is linked, but the texts are written only when the name
// and all seven value buffers are there, so a half-linked card gets none.
void cKTME_Player::Update_Card() {
    const cKT_Player* p = Get_Player();
    if (radar_target == nullptr || p == nullptr) return;
    Get_Radar_Position(radar_target);
    if (name_target.text == nullptr || name_target.size == 0) return;
    for (const KTME_CardText& t : card_values)
        if (t.text == nullptr || t.size == 0) return;
    p->Get_Short_Name(name_target.text, name_target.size);
    // The order here must match the order in which the card's buffers were linked, since values
    // are written by index. The rating x 10 is rounded to a whole number: 67 gives 72 / 10 = 7, 64
    // gives 6.
    const int32_t values[CARD_VALUES] = {
        p->Get_Skill_Field_1(),
        (Get_Match_Rating() + 5) / 10,
        static_cast<int32_t>(Get_Stat(KTME_Stat::PLAY_50)),
        static_cast<int32_t>(Get_Stat(KTME_Stat::FOULS)),
        static_cast<int32_t>(Get_Stat(KTME_Stat::PASSES_ATTEMPTED)),
        static_cast<int32_t>(Get_Stat(KTME_Stat::SHOTS)),
        Get_Goals(),
    };
    for (int32_t i = 0; i < CARD_VALUES; ++i) std::snprintf(card_values[i].text, card_values[i].size, "%d", values[i]);
}

uint32_t cKTME_Player::Get_Stat(KTME_StatField field) const {
    return (stats[field.word] & Field_Mask(field)) >> field.shift;
}

// The value is cut to the field's width, so a counter that is too large wraps and cannot spill
// into its neighbour: 32 in a 5-bit field is stored as 0.
void cKTME_Player::Set_Stat(KTME_StatField field, uint32_t value) {
    const uint32_t mask = Field_Mask(field);
    stats[field.word] = (stats[field.word] & ~mask) | ((value << field.shift) & mask);
}

void cKTME_Player::Add_Stat(KTME_StatField field) { Set_Stat(field, Get_Stat(field) + 1u); }

// The flags share the second word with counters, so `flag` must be one of the bits from 27 up.
void cKTME_Player::Set_Flag(uint32_t flag, bool on) {
    if (on)
        stats[1] |= flag;
    else
        stats[1] &= ~flag;
}

// Run_Plays calls this for the ball holder before either side takes its turn; DONE then turns away
// a second call until Step_Engine clears it.
void cKTME_Player::DoGeneralPlay() {
    cKTME_Control* control = Get_Control();
    if (control == nullptr || Has_Flag(KTME_Stat::DONE)) return;
    // Set before the play runs, so a play that leads back to this player does not start him again.
    // It also stays set when the period below has no play.
    Set_Flag(KTME_Stat::DONE, true);
    const KTME_PlayState shown = control->cache.Displayed();
    const int32_t period = shown.period;
    if (period < 2 || period > 27 || period == KTME_PERIOD_HALF_TIME || period == KTME_PERIOD_FULL_TIME || period == 14 ||
        period == KTME_PERIOD_EXTRA_HALF_TIME || period == 26)
        return;
    // The default of one unit is set before the play, which can then put its own time in its
    // place.
    cache.Live().move_time = 1.0f;
    const KTME_CurrentPlayFunction play = control->Get_Play_Function(shown.current_play);
    const int32_t answer = play != nullptr ? play(this) : -1;
    // A play number without a function ends the same way as a play that fails: the error is logged
    // and his end position is neither clamped nor rewritten.
    if (answer == -1) {
        BPC_ErrorPrintf("cKTME_Player::DoGeneralPlay - error with current play");
        return;
    }
    // An answer of 1 means the play left him free, so he gets the default movement instead.
    if (answer == 1) control->Parts().Move_Default(*this);
    // Clamping comes after both the play and the default movement, so whichever of them set the
    // end position, it is held to the pitch before it goes into the live state.
    ZVec3f end = cache.Displayed().end;
    KTME_Pitch_Clamp(control->pitch, end);
    cache.Live().end = end;
    control->Parts().Player_Remark_Check(*this);
}
