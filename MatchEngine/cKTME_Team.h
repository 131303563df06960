/** @file cKTME_Team.h One side of the live match: its 22 player records, instructions, match lists, possession, special roles and kick order. */
#pragma once

#include <cstdint>

#include "KTME_Pitch.h"
#include "ZVec3f.h"
#include "cID.h"
#include "cKTME_Player.h"

class cKT_Club;
class cKT_NG_Manager;
class cKT_Tactic;
class cKTME_Control;

// The six match instructions of a side.
struct KTME_Instructions {
    int32_t style = 1;
    int32_t second = 2;
    float width = 0.5f;
    float second_factor = 0.5f;
    float depth = 0.5f;
    float fourth_factor = 0.5f;
};

struct KTME_Substitution {
    uint8_t minute = 0;
    uint16_t off = 0;  // item index of the player going off; 0 = empty entry
    uint16_t on = 0;
};

struct KTME_Injury_Entry {
    uint16_t player = 0;  // item index; 0 = empty entry
    int8_t kind = 0;
    uint8_t minute = 0;
};

// Special roles (the club's numbering).
enum : int32_t {
    KTME_ROLE_CAPTAIN = 0,
    KTME_ROLE_CORNER_1 = 1,
    KTME_ROLE_CORNER_2 = 2,
    KTME_ROLE_ATTACKING_FREE_KICK_1 = 3,
    KTME_ROLE_ATTACKING_FREE_KICK_2 = 4,
    KTME_ROLE_ATTACKING_FREE_KICK_3 = 5,
    KTME_ROLE_DEFENDING_FREE_KICK = 6,
    KTME_ROLE_PENALTY = 7,
    KTME_ROLES = 8,
};

class cKTME_Team {
public:
    static constexpr int32_t RECORDS = 22;
    static constexpr int32_t ON_PITCH = 11;
    static constexpr int32_t FIRST_BENCH = 11;
    static constexpr int32_t BENCH = 7;
    static constexpr int32_t GOALS = 8;
    static constexpr int32_t CARDS = 10;
    static constexpr int32_t SUBSTITUTIONS = 5;
    static constexpr int32_t AI_SUBSTITUTIONS = 3;
    static constexpr int32_t INJURIES = 3;
    static constexpr int32_t PENALTY_TAKERS = 10;
    static constexpr uint32_t MATCH_WORD_DEFAULT = 3495059;
    static constexpr uint32_t MATCH_WORD_SCORE_REMARK = 1u << 22;
    static constexpr uint32_t ENTRY_FLAG = 1u << 23;  // goal: its flag; card: red
    static constexpr uint8_t NO_SLOT = 255;
    static constexpr int32_t TEXT_LINES = 8;
    static constexpr int32_t ORDER_ATTACKING = 1;
    static constexpr int32_t ORDER_KICKS = 2;

    cKTME_Team();
    ~cKTME_Team();
    cKTME_Team(const cKTME_Team&) = delete;
    cKTME_Team& operator=(const cKTME_Team&) = delete;

    void Reset();
    // The side for the control's fixture: the user's line-up and instructions, or a computer selection.
    bool Initialise(cKTME_Control* with);
    // 1 ready; 0 at the first unavailable starter; -1 at the first unavailable substitute.
    int32_t Check_Lineup();

    // --- Engine step.
    // The length of a player's fitness-drain window in engine units (the goalkeeper's slot 0: 10).
    static int32_t Drain_Window(int32_t slot_of, int32_t skill_19, int32_t columns, int32_t rows);
    void Begin_Step();
    void Scale_Step(float factor);
    void Drain_Fitness();
    // Adds a computed step's share of the match clock to every line-up player still on the pitch.
    void Add_Time_On_Pitch(float time);
    int32_t Run_Players();
    void Add_Possession_Time(const ZVec3f& ball, float time);
    void Half_Time_Recovery();
    void Reset_Formation_Cells();
    void Clear_Player_Caches();
    void Push_Player_States();
    void Consume_Player_States();
    void Mark_Cells_Dirty();
    // The frame's drawn positions of the line-up players still on the pitch (not injured, not sent off).
    void Update_Player_Displays();

    // --- Match events.
    void Add_Goal(cKTME_Player* scorer);
    void Add_Card(cKTME_Player* player, int32_t red);
    void Add_Injury(cKTME_Player* player, cKTME_Player* other);
    bool Make_Substitution(int32_t bench, int32_t slot_of);
    // The user's line-up puts substitute `bench` (0-6) into starter slot `slot_of` during the match: the same
    // exchange, place and record as a substitution, refused as one is and for an empty bench record
    // (cKTME_Team_Place.cpp).
    bool Place_Player(int32_t bench, int32_t slot_of);
    int32_t AI_Substitution_Check();
    bool AI_Choose_Substitute(cKTME_Player* player);

    // --- Screen texts and staff remarks (cKTME_Team_Texts.cpp).
    // The goals, first-half goals and scorer texts, then the panel; nothing without a control or while the
    // goals, first-half or first scorer text is unbound.
    void Update_Score_Texts();
    // The eight statistic texts and bars; nothing without a control or while any of them is unbound.
    void Update_Stats_Panel();
    // The remarks of the user's side: the coach on a player's performance and on the score, the substitution
    // and the injury.
    void Check_Staff_Remark(cKTME_Player& record);
    void Check_Score_Remark();
    void Remark_Substitution(int32_t rating, int32_t goals, cID off);
    void Remark_Injury(cKTME_Player& injured);

    // --- Special roles and the player order.
    int32_t CalculateSpecialRolePlayer(int32_t role);
    void Init_Special_Roles();
    void Replace_Special_Roles(int32_t slot_of);
    void Build_Player_Order(int32_t kind);
    const uint8_t* Get_Player_Order(int32_t kind);
    void Clear_Player_Order();
    int32_t Count_Player_Order() const;

    // --- Queries.
    bool Is_Team_A() const;
    cKTME_Team* Get_Opponent() const;
    cID Get_Club_Id() const;
    cKT_Club* Get_Club() const;
    bool Is_User_Club() const;
    cKT_NG_Manager* Get_Manager() const;
    int32_t Get_Kit_Colour() const;
    bool Has_Ball() const;
    bool Is_Attacking_Up() const;
    bool Has_First_Kick_Off() const;
    cID Get_Tactic_ID() const;
    cKT_Tactic* Get_Tactic() const;
    int32_t Get_Defender_Count() const;
    int32_t Get_Midfielder_Count() const;
    int32_t Get_Forward_Count() const;
    cKTME_Player* Find_Player(cID id);
    bool Was_Substituted_Off(cID id) const;
    int32_t Count_Goals(int32_t lower, int32_t upper) const;
    int32_t Count_First_Half_Goals() const;
    int32_t Count_Goals_Scored() const;
    int32_t Count_Injuries() const;
    int32_t Count_Substitutions() const;
    // The item index of the player in a record going off in the substitution list (up to its first empty
    // entry).
    bool Listed_Off(uint16_t item) const;
    int32_t Count_Shootout_Kicks() const;
    // Whether any line-up player is still active: one who can take or save a shoot-out kick.
    bool Has_Active_Player() const;
    int32_t Count_Shootout_Goals() const;
    // A penalty shoot-out kick of this side: the plain counters, and the match word's kick field and scored
    // bits of kicks 1-5.
    void Record_Shootout_Kick(bool scored);
    // Its two halves: the kick counted as the kicker runs up, its result once he has struck it.
    void Count_Shootout_Kick();
    void Score_Shootout_Kick(bool scored);
    int32_t Total_Shots() const { return Total(KTME_Stat::SHOTS); }
    int32_t Total_Shots_On_Target() const { return Total(KTME_Stat::SHOTS_ON_TARGET); }
    int32_t Total_Set_Play_Count() const { return Total(KTME_Stat::SET_PLAYS); }
    int32_t Total_Offsides() const { return Total(KTME_Stat::OFFSIDES); }
    int32_t Total_Fouls() const { return Total(KTME_Stat::FOULS); }
    int32_t Total_Play_50_Count() const { return Total(KTME_Stat::PLAY_50); }
    int32_t Get_Completion_Percent() const;
    int32_t Get_Possession_Percent() const;
    int32_t Get_Remark_Minute() const;

    // --- Spatial queries (cKTME_Team_Spatial.cpp).
    // The opponents' second-last available player towards their own goal (99999 or -1 while fewer than two
    // stand there) into `line`; answers whether z lies beyond it in this side's attacking direction.
    bool Offside_Line(float z, float* line);
    // The first active player, in slot order, who stood offside when the newest completed step's ball moved
    // towards the goal this side attacks and is within the box depth of where it went; null for none.
    cKTME_Player* Find_Offside_Player(const KTME_Pitch& pitch);
    // The slots of the active players other than `excluded` inside the box this side attacks; answers how many.
    int32_t Players_In_Attacked_Box(int32_t* slots, const cKTME_Player* excluded);

    // Goal and card entries: item index, minute and flag.
    static uint16_t Entry_Player(uint32_t entry) { return static_cast<uint16_t>(entry & 0xFFFFu); }
    static int32_t Entry_Minute(uint32_t entry) { return static_cast<int32_t>((entry >> 16) & 0x7Fu); }
    static bool Entry_Flag(uint32_t entry) { return (entry & ENTRY_FLAG) != 0; }

    cKTME_Control* control = nullptr;
    cKTME_Player players[RECORDS];
    KTME_Instructions instructions;
    uint32_t goals[GOALS] = {};
    uint32_t cards[CARDS] = {};
    KTME_Substitution substitutions[SUBSTITUTIONS];
    KTME_Injury_Entry injuries[INJURIES];
    float possession = 0.0f;
    float possession_thirds[3] = {};
    uint32_t match_word = MATCH_WORD_DEFAULT;
    // The shoot-out as counted for deciding it (they never wrap).
    int32_t shootout_kicks = 0;
    int32_t shootout_goals = 0;
    bool last_kick_scored = false;
    uint8_t roles[KTME_ROLES] = {};  // line-up slot by role, NO_SLOT for none
    int32_t corner_routine = 3;
    uint8_t order[ON_PITCH] = {};
    int32_t order_kind = 0;
    // Text links (not owned).
    KTME_CardText goals_text;
    KTME_CardText first_half_goals_text;
    KTME_CardText scorer_texts[TEXT_LINES];
    KTME_CardText stat_texts[TEXT_LINES];
    float* stat_bars[TEXT_LINES] = {};

private:
    int32_t Total(KTME_StatField field) const;
    // The club's coach when he resolves; null id otherwise.
    cID Remark_Coach() const;
    // Whether a listed player is available for the fixture's competition.
    bool Is_Available(const cKTME_Player& record) const;
    void Add_Event(int32_t kind, const cKTME_Player& player);
    // Whether the control's goal mode lets this side score.
    bool Goal_Counts() const;
};
