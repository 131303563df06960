/** @file cKTME_Control.h The positional match engine: one instance plays the user's fixture, 25 computed steps ahead of the screen. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "KTME_Formations.h"
#include "KTME_Pitch.h"
#include "KTME_Plays.h"
#include "KTME_States.h"
#include "cID.h"
#include "cKTME_Cache.h"
#include "cKT_Tactic.h"

class cKT_Fix;
class cKTME_Match_Parts;
class cKTME_Player;
class cKTME_Team;

// Engine time: 25 units a second.
constexpr float KTME_UNITS_PER_SECOND = 25.0f;
constexpr float KTME_UNITS_PER_MINUTE = 1500.0f;
constexpr float KTME_HALF_TIME = 67500.0f;
constexpr float KTME_FULL_TIME = 135000.0f;
constexpr float KTME_EXTRA_HALF_TIME = 157500.0f;
constexpr float KTME_EXTRA_FULL_TIME = 180000.0f;

// The control's run phase.
enum : int32_t {
    KTME_PHASE_SET_UP = 1,
    KTME_PHASE_HALF_TIME = 2,
    KTME_PHASE_EXTRA_TIME = 4,
    KTME_PHASE_EXTRA_HALF_TIME = 5,
    KTME_PHASE_PLAYING = 8,
    KTME_PHASE_PAUSE_REQUESTED = 9,
    KTME_PHASE_PAUSED = 10,
};

// Match periods (the first word of a play state) that the control itself reads.
enum : int32_t {
    KTME_PERIOD_NONE = 0,
    KTME_PERIOD_BEFORE_KICK_OFF = 1,
    KTME_PERIOD_FIRST_HALF_SETUP = 2,
    KTME_PERIOD_HALF_TIME_WHISTLE = 6,
    KTME_PERIOD_HALF_TIME = 7,
    KTME_PERIOD_FINAL_WHISTLE = 12,
    KTME_PERIOD_FULL_TIME = 13,
    KTME_PERIOD_EXTRA_HALF_TIME_WHISTLE = 20,
    KTME_PERIOD_EXTRA_HALF_TIME = 21,
    KTME_PERIOD_EXTRA_SECOND_STOPPAGE = 25,
    KTME_PERIOD_NOT_IN_PLAY = 28,
};

// Control flags.
enum : uint16_t {
    KTME_FLAG_REFRESH_SIDES = 1,
    KTME_FLAG_EXTRA_TIME = 2,
    KTME_FLAG_SHOOT_OUT = 4,
    KTME_FLAG_FULL_TIME_SHOWN = 64,
    KTME_FLAG_RESUMED = 128,
    KTME_FLAG_SLOW_FRAME = 256,
};

// One entry of the match event buffer.
struct KTME_Event {
    static constexpr uint32_t TEAM_B = 1u << 14;

    uint16_t first = 0;   // item index of the player, 0 for none
    uint16_t second = 0;  // item index of a second player, 0 for none
    uint32_t word = 0;    // bits 0-6 the minute, 7-13 the kind, 14 the first player plays for team B

    int32_t Minute() const { return static_cast<int32_t>(word & 0x7Fu); }
    int32_t Kind() const { return static_cast<int32_t>((word >> 7) & 0x7Fu); }
    bool Is_Team_B() const { return (word & TEAM_B) != 0; }
};

// The last staff remark for the match screen's staff alert; the screen clears `is_new` once shown.
struct KTME_Staff_Comment {
    cID person;
    cID subject;
    std::string text;
    uint8_t is_new = 0;
};

class cKTME_Control {
public:
    static constexpr int32_t EVENTS = 100;
    static constexpr int32_t LOOK_AHEAD = 25;
    // Room for the longest clock text, "120:59".
    static constexpr size_t CLOCK_TEXT_SIZE = 8;

    // Reports a second instance and then names the new one as the control.
    cKTME_Control();
    ~cKTME_Control();
    cKTME_Control(const cKTME_Control&) = delete;
    cKTME_Control& operator=(const cKTME_Control&) = delete;

    // The parts of the live match (sides, players, ball, events, engine step); null puts back the part-less base.
    void Set_Parts(cKTME_Match_Parts* new_parts);
    cKTME_Match_Parts& Parts() const { return *parts; }
    // Side 0 (team A) or 1; null for another side or a match without sides.
    cKTME_Team* Get_Team(int32_t side) const;

    void Reset();
    // The match screen's links on every player record of both sides cleared.
    void Release_Scene_Nodes();
    bool CheckValidFixture(cKT_Fix* fix);
    // False for a null or invalid fixture, the control left reset.
    bool Setup_Match(cKT_Fix* fix);
    // 1 when play starts (the look-ahead filled); else the first side's line-up answer, nothing changed.
    int32_t Start_Play(float step);
    // One frame: at most one new step is computed.
    void Update(float step);
    void Request_Pause();
    void Resume_Play();

    void Push_Cache();
    void Hold_Final_State();
    void Clear_Cache();
    void Fill_Cache();

    void Load_User_Tactic();
    void Store_User_Tactic();

    bool Is_In_Play();
    int32_t Get_Play_State();
    int32_t Get_Current_Play();
    // Side 0 (team A) or 1 whose club is the current user's; -1 without a fixture, user or match of his.
    int32_t Get_User_Side();
    cKTME_Team* Get_User_Team();
    cKTME_Player* Get_Match_Player(cID person);
    int32_t Get_Match_Minute();
    int32_t Get_Elapsed_Minutes();
    // Writes "m:ss" into at least CLOCK_TEXT_SIZE bytes; nothing for a null text.
    void Format_Match_Clock(char* text);

    // --- Match events and the staff comment (cKTME_Control_Events.cpp).
    // Kinds 3, 5, 18, 43, 51, 55, 56, 57, 64, 65 and 66; false for any other. Either player may be null.
    bool Add_Event(int32_t kind, const cID* first, const cID* second);
    // The entry as given; a full buffer drops it.
    void Write_Event(int32_t kind, int32_t minute, uint16_t first, uint16_t second, bool team_b);
    // Null for an index outside the buffer.
    const KTME_Event* Get_Event_Entry(int32_t index) const;
    void Clear_Events() { event_count = 0; }
    // A remark: the message type's template expanded for the subject into the staff comment; nothing posted.
    void Set_Staff_Comment(int32_t message_type, const cID* person, const cID* subject);

    // --- Full time (cKTME_Control_Finish.cpp).
    // The live match written into the fixture's saved result and the players' records; false, nothing written,
    // before the displayed full time or without a fixture. Once written, a further call changes nothing and
    // answers true until the next set-up.
    bool Finish_Match();
    void Count_Clean_Sheets();
    void Count_Goal_Bonuses();
    void Count_Appearances();
    void Book_Discipline();

    // The current-play table: every slot emptied, then the game's plays registered by code.
    void RegisterCurrentPlayFunction();
    // One slot; a null function or a filled slot is reported and the function stored all the same.
    void Register_Play(int32_t code, KTME_CurrentPlayFunction function);
    // The play of a code; null for slot 0, an empty slot or a code outside the table.
    KTME_CurrentPlayFunction Get_Play_Function(int32_t code) const;

    cKT_Fix* fixture = nullptr;
    cID home_club;  // the fixture's clubs: team A, team B
    cID away_club;
    cID competition;  // the fixture's competition definition
    KTME_Pitch pitch;
    int32_t phase = KTME_PHASE_SET_UP;
    int32_t saved_phase = KTME_PHASE_SET_UP;
    int32_t half_flags[2] = {};
    int32_t initiative_side = 1;
    float match_time = 0.0f;
    float stoppage[4] = {};  // first half, second half, the two halves of extra time
    float frame_step = 256.0f;
    uint16_t flags = 0;
    // Which goals count: 0 and 1 every goal; 2 and 5 none; 3 only the user's side; 4 only the other side.
    int32_t goal_mode = 0;
    cKTME_Cache<KTME_PlayState> cache;
    cID user_tactic_id;
    cKT_Tactic live_lineup;  // the user's line-up as changed during the match
    std::unique_ptr<KTME_FormationTable> formations;
    KTME_CurrentPlayFunction current_plays[KTME_PLAY_SLOTS] = {};
    KTME_Event events[EVENTS];
    int32_t event_count = 0;
    KTME_Staff_Comment staff_comment;
    bool written_back = false;  // Finish_Match has written this match

private:
    cKTME_Match_Parts* parts;
};

// The one control, null when none.
extern cKTME_Control* KTME_Game_Control;
