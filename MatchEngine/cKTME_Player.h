/** @file cKTME_Player.h One footballer in the live match: his side, slot, formation cell, movement, statistics and card links. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "KTME_GridCell.h"
#include "KTME_States.h"
#include "ZVec3f.h"
#include "cID.h"
#include "cKTME_Cache.h"

class cKT_Player;
class cKTME_Control;
class cKTME_Team;

// A counter of the two statistics words: word 0 or 1, its lowest bit and its width.
struct KTME_StatField {
    uint8_t word;
    uint8_t shift;
    uint8_t width;
};

namespace KTME_Stat {
constexpr KTME_StatField PASSES_ATTEMPTED{0, 0, 9};
constexpr KTME_StatField PASSES_COMPLETED{0, 9, 9};
constexpr KTME_StatField FOULS{0, 18, 5};
constexpr KTME_StatField SET_PLAYS{0, 23, 5};
constexpr KTME_StatField OFFSIDES{0, 28, 4};
constexpr KTME_StatField SHOTS{1, 0, 5};
constexpr KTME_StatField SAVES{1, 5, 5};
constexpr KTME_StatField SHOTS_ON_TARGET{1, 10, 5};
constexpr KTME_StatField WOODWORK{1, 15, 5};
constexpr KTME_StatField PLAY_50{1, 20, 5};
constexpr KTME_StatField SHOOT_OUT_KICK{1, 25, 2};  // 0 none, 1 missed, 2 scored

// Flags of the second word.
constexpr uint32_t REMARK_MADE = 1u << 27;
constexpr uint32_t FULL_ABILITY = 1u << 28;
constexpr uint32_t OUT_OF_MATCH = 1u << 29;
constexpr uint32_t PLAY_MARK = 1u << 30;
constexpr uint32_t DONE = 1u << 31;
}  // namespace KTME_Stat

// The display motion of one frame's movement: the move time, two phase times and five vectors.
struct KTME_DisplayMotion {
    float move_time = 0.0f;
    float phase_a = 0.0f;
    float phase_b = 0.0f;
    ZVec3f move;
    ZVec3f acceleration;
    ZVec3f deceleration;
    ZVec3f point_60;
    ZVec3f point_80;
};

// A text buffer of a player card, with its size (the binder's).
struct KTME_CardText {
    char* text = nullptr;
    size_t size = 0;
};

// The minute after which a staff remark about a person or club may come: 55-89 from a seed made of the game
// time, the core's seed word and the id; the game's stream is left alone.
int32_t KTME_Remark_Minute(cID id);

class cKTME_Player {
public:
    static constexpr int32_t CARD_VALUES = 7;
    static constexpr uint8_t LAST_PITCH_SLOT = 10;

    cKTME_Player();
    cKTME_Player(const cKTME_Player& source);
    virtual ~cKTME_Player();
    cKTME_Player& operator=(const cKTME_Player&) = delete;

    // Copies the record into `target` (nothing when it is this record); the target's speeds start again.
    virtual void Copy_To(cKTME_Player* target) const;
    // A new record holding a copy of this one; the caller owns it.
    virtual cKTME_Player* Clone() const;
    // Reset, then the other record copied in (nothing when it is this record).
    virtual cKTME_Player* Assign(const cKTME_Player& other);

    void Reset();
    // The record for a player of the side at the slot; records above slot 10 stop after the id and position
    // byte and answer false.
    bool Setup(cID player_id, cKTME_Team* side_of, uint8_t position, uint8_t slot_of);

    // The game's player behind the record; null for an empty record or an id of another type.
    cKT_Player* Get_Player() const;
    cKTME_Control* Get_Control() const;

    bool Is_Goalkeeper_Slot() const { return slot == 0; }
    bool Is_Defender() const;
    bool Is_Midfielder() const;
    bool Is_Forward() const;
    bool Is_Left_Sided() const;
    bool Is_Attacking_Up() const;
    bool Is_Ball_Holder() const;
    cKTME_Team* Get_Opponent_Team() const;
    bool Is_Unfit() const;
    // Whether he can take part now; the second form leaves out the out-of-the-match flag.
    bool Is_Active() const;
    bool Is_Active_Ignoring_Out() const;
    int32_t Get_Red_Cards() const;
    int32_t Get_Yellow_Cards() const;
    int32_t Get_Goals() const;
    // The substitution that took him off: minute and the player who came on. True without a side.
    bool Get_Substitution(int32_t* minute, uint16_t* other) const;
    // His injury entry: minute and kind. True without a side.
    bool Get_Injury(uint8_t* minute, int8_t* kind) const;
    // The match rating x 10 (40-100), or 0.
    int32_t Get_Match_Rating() const;
    int32_t Get_Completion_Percent() const;
    float Get_Fitness_Factor() const;
    int32_t Get_Ability(int32_t kind) const;
    // The action ratings the play choice and the plays read.
    int32_t Challenge_B_Rating() const { return Get_Ability(1); }
    int32_t Shot_Rating() const { return Get_Ability(2); }
    int32_t Pass_Rating() const { return Get_Ability(3); }
    int32_t Clearance_Rating() const { return Get_Ability(4); }
    int32_t Cross_Rating() const { return Get_Ability(5); }
    int32_t Challenge_A_Rating() const { return Get_Ability(6); }
    int32_t Long_Pass_Rating() const { return Get_Ability(7); }
    int32_t Keeper_Rating() const { return Get_Ability(9); }
    int32_t Foul_Rating() const { return Get_Ability(10); }
    // Drawn once from the game's stream, then kept until Reset or a copy.
    float Get_Kick_Speed();
    // The formation cell; as stored, or in the direction the side now attacks.
    void Get_Formation_Cell(KTME_GridCell* out, bool as_stored);
    uint8_t Get_Position_Code(bool mirror, const KTME_GridCell* given);
    void Add_Offside();
    // 55-89 from a seed of its own; the game's stream is left alone.
    int32_t Get_Remark_Minute() const;
    void Get_Radar_Position(ZVec3f* out) const;
    void Update_Card();
    // Runs the step's current play for him once a step (the done flag), then keeps him on the pitch and counts
    // the step's time.
    void DoGeneralPlay();

    // Pitch units per engine unit, computed from his pace once and then kept; 0 without a player or control.
    float Get_Speed();
    // How far he runs in n engine units; 0 without a control or a player.
    float Get_Run_Distance(int32_t n);
    // The shown move shortened (or lengthened) by the factor into the live state.
    void Scale_Move(float factor);
    // The movement of a player whose play left him free (cKTME_Player_Move.cpp): the goalkeeper keeps between
    // his goal and the ball, the nearest defender chases it, the rest head for their formation targets.
    void Move_Default();
    // The width and depth shifts of a formation target for the side, then, unless he holds the ball, the
    // marking of a nearby opponent; the second form shifts only the width.
    void Adjust_Target(const cKTME_Team& side_of, ZVec3f& target, bool attacking_up);
    void Adjust_Target_Width(const cKTME_Team& side_of, ZVec3f& target);
    // One frame of the shown move (cKTME_Player_Display.cpp): the drawn position speeds up, cruises and slows
    // down towards the end; once there he drifts on, or snaps to the end when frames step more than a unit.
    void Update_Display();
    // How many fine cells he runs in the shown step; 0 without a control or a player.
    int32_t Get_Reach_Cells();

    // --- Nearest players by distance in x and z from his end position (cKTME_Player_Spatial.cpp).
    // The three nearest active opponents, nearest first; answers how many, -1 without outputs, side or control.
    int32_t Nearest_Opponents(int32_t* slots, float* distances);
    // Up to `max` active team-mates; `distances` may be null. -1 without slot output or side.
    int32_t Nearest_Team_Mates(int32_t* slots, float* distances, int32_t max);
    // The active team-mates at least `margin` further towards the goal he attacks, nearest first (at most 10).
    int32_t Team_Mates_Ahead(int32_t* slots, float* distances, float margin);

    // The statistics counters: each increment wraps inside its field.
    uint32_t Get_Stat(KTME_StatField field) const;
    void Set_Stat(KTME_StatField field, uint32_t value);
    void Add_Stat(KTME_StatField field);
    bool Has_Flag(uint32_t flag) const { return (stats[1] & flag) != 0; }
    void Set_Flag(uint32_t flag, bool on);

    // The movement state the accessors read: the live one while the engine looks ahead.
    const KTME_PlayerState& State() { return cache.Displayed(); }

    cKTME_Team* side = nullptr;
    cID player;
    uint8_t position_played = 0;
    uint8_t slot = 0;
    ZVec3f drawn;
    ZVec3f previous_drawn;
    ZVec3f facing;
    float run_speed = 0.0f;
    float kick_speed = 0.0f;
    KTME_DisplayMotion motion;
    int32_t cell_dirty = 1;
    KTME_GridCell cell;
    uint8_t restart = 1;
    uint32_t stats[2] = {};
    uint32_t copy_mark = 0;
    float time_played = 0.0f;
    cKTME_Cache<KTME_PlayerState> cache;
    // Card links (not owned).
    ZVec3f* radar_target = nullptr;
    KTME_CardText name_target;
    KTME_CardText card_values[CARD_VALUES];
    void* figure = nullptr;  // the match screen's 3D figure (not owned)
    // The match screen's player slot of his side (0-17) while the screen shows him; -1 otherwise.
    int32_t screen_slot = -1;

private:
    bool Is_Active(bool with_out_flag) const;
    // The display motion of a newly shown step and the facing he starts it with.
    void Begin_Display_Motion(float now, const KTME_PlayerState& shown, float duration);
    void Drift(cKTME_Control& control, const ZVec3f& end, float speed);
};
