/** @file FR_Screen_Match.h The match screen: the live pitch, the engine stepped once a frame, possession bars, the
 * goal, card, substitution and staff pop-ups, crowd and event sounds, and the actions menu's play control. */
#pragma once

#include <cstdint>

#include "ZVec3f.h"
#include "cID.h"

class cKT_Fix;
class cKTME_Control;
class cUI_Base;
class cUI_Scene;
class cUI_ViewPort;
class cZE_Node;
class cZE_Scene;

// The match screen's play-control flags (0 or 1 unless said); the hub, the tool tips and the tactics screen read
// and write them too.
struct cMatch_Screen_State {
    int32_t run = 0;  // the engine may advance; the hub stays shut while it is set
    int32_t user_paused = 0;
    int32_t actions_open = 0;
    int32_t open_actions_request = 0;
    int32_t tactics_pending = 0;
    int32_t change_request = 0;
    int32_t waiting_for_stoppage = 0;
    int32_t half_time_done = 0;
    int32_t full_time_done = 0;
    int32_t started = 0;
    int32_t started_by_item = 0;
    int32_t play_request = 0;
    int32_t actions_button_request = 0;
    int32_t last_event = 0;  // the next entry of the engine's event buffer to show
};
extern cMatch_Screen_State Match_Screen_State;

// The UI's shared generator word (the tool tips draw from it too).
extern uint32_t FR_UI_Shared_Generator;
constexpr uint32_t FR_UI_SHARED_GENERATOR_START = 0x12345678u;

// One player's place on the screen: slot n of a side holds the nodes named with n + 1.
struct Match_Screen_Player_Slot {
    cID player;
    cZE_Node* body = nullptr;
    cZE_Node* shadow = nullptr;
    cUI_Base* number_text = nullptr;
    cZE_Node* number_node = nullptr;
};

struct Match_Screen_Sub_Record {
    cID on;
    cID off;
    int32_t shown = 0;
};

// One line of the substitution pop-up.
struct Match_Screen_Sub_Fields {
    cUI_Base* on_shirt = nullptr;
    cUI_Base* off_shirt = nullptr;
    cUI_Base* on_number = nullptr;
    cUI_Base* off_number = nullptr;
    cUI_Base* on_name = nullptr;
    cUI_Base* off_name = nullptr;
};

// The screen's references and records; the element and node references live from set-up to exit.
struct Match_Screen_Context {
    static constexpr int32_t SIDES = 2;
    static constexpr int32_t SLOTS = 18;
    static constexpr int32_t STARTERS = 11;
    static constexpr int32_t SUB_LINES = 3;
    static constexpr int32_t AMBIENT_SLOTS = 20;

    Match_Screen_Context() {
        for (int32_t& slot : ambient) slot = -1;
    }

    cUI_Scene* scene = nullptr;
    cUI_ViewPort* viewport = nullptr;
    cZE_Scene* scene3d = nullptr;
    cUI_Base* master = nullptr;
    cUI_Base* actions = nullptr;
    cUI_Base* staff_alert = nullptr;
    cUI_Base* coach_name = nullptr;
    cUI_Base* coach_role = nullptr;
    cUI_Base* coach_text = nullptr;
    cUI_Base* staff = nullptr;
    cUI_Base* club_player = nullptr;
    cUI_Base* red_card = nullptr;
    cUI_Base* yellow_card = nullptr;
    cUI_Base* goal = nullptr;
    cUI_Base* goal_time = nullptr;
    cUI_Base* yellow_time = nullptr;
    cUI_Base* red_time = nullptr;
    cUI_Base* substitution = nullptr;
    Match_Screen_Sub_Fields sub_lines[SUB_LINES];
    cUI_Base* sub_club = nullptr;
    cUI_Base* possession[SIDES] = {};
    Match_Screen_Player_Slot slots[SIDES][SLOTS];
    cZE_Node* ball = nullptr;
    cZE_Node* ball_shadow = nullptr;
    cZE_Node* ground = nullptr;
    Match_Screen_Sub_Record subs[SIDES][SUB_LINES];
    int32_t sub_count[SIDES] = {};

    // Sounds.
    int32_t crowd = -1;
    int32_t chant = -1;
    int32_t ambient[AMBIENT_SLOTS];  // sound handles, -1 free
    int32_t sound_cursor = 0;
    int32_t seed = 0;
};

Match_Screen_Context& Match_Screen_Get_Context();

// Seconds the screen's frames spent in the engine's step and in placing the players, summed while the record is
// installed (the benchmark installs one to share out a frame's time); without one no frame reads the clock.
struct Match_Screen_Frame_Times {
    double engine_step = 0.0;
    double players = 0.0;
};
// Null stops the timing.
void Match_Screen_Set_Frame_Times(Match_Screen_Frame_Times* times);

// The sounds the screen starts and stops (the sound system; the tests record them).
class Match_Screen_Sounds {
public:
    virtual ~Match_Screen_Sounds() = default;
    // A sound resource of type 4 with the index; its handle, or -1.
    virtual int32_t Play(uint16_t index, bool loop, float volume, float target);
    virtual void Stop(int32_t handle);
    // 1 while the sound plays.
    virtual int32_t Playing(int32_t handle);
    virtual bool Enabled();
};
// Null puts back the sound system.
void Match_Screen_Set_Sounds(Match_Screen_Sounds* sounds);
Match_Screen_Sounds& Match_Screen_Sounds_In_Use();

// How the screen books the fixture it leaves (the fixture's own operations; the tests count them).
struct Match_Screen_Booking {
    void (*book)(cKT_Fix* fixture) = nullptr;
    int32_t (*play_quick)(cKT_Fix* fixture) = nullptr;
};
// Null members put back the fixture's own.
void Match_Screen_Set_Booking(const Match_Screen_Booking& booking);

// The engine the screen drives: the game's control unless a test names one.
void Match_Screen_Set_Control(cKTME_Control* control);
cKTME_Control* Match_Screen_Control();

// The screen callback registered as "Match": 0 set-up, 1 a frame, 2 exit, 101 activation.
int32_t Match_Screen(cUI_Base* element, int32_t kind);
int32_t Match_Screen_Enter(cUI_Base* element);
int32_t Match_Screen_Frame();
int32_t Match_Screen_Exit();
// 512 opens the actions menu; 1 is the frame's call.
int32_t Match_Screen_Handle_Actions(int32_t code);
// Program start: slots empty, references null, ambient slots free.
void Match_Screen_InitGlobals();
// Set-up and exit: references, records and most flags cleared (waiting_for_stoppage and tactics_pending kept).
void Match_Screen_Clear_State();
void Match_Screen_Build_Player_Nodes();
void Match_Screen_Link_Player_Nodes();
void Match_Screen_Update_Players();
// 0 starts the crowd, 1 a frame's chants and event sounds, -1 the teardown.
void Match_Screen_Update_Crowd(int32_t kind);
void Match_Screen_Play_Ambient(uint16_t index, float volume);
void Match_Screen_Restart_Ambient();
void Match_Screen_Stop_Ambient();
int32_t Match_Screen_Show_Popup(cUI_Base* menu, cID id);
void Match_Screen_Show_Events();
void Match_Screen_Show_Substitutions();
int32_t Match_Screen_Show_Staff_Alert();

// --- the screen's rules, answered without elements ---

// What holds the engine this frame.
struct Match_Screen_Advance_Facts {
    bool actions_active = false;
    bool user_paused = false;
    bool popup_active = false;  // any of the five pop-ups
    bool actions_open = false;
    int32_t phase = 0;
    int32_t play_state = 0;
    int32_t run = 0;
};
struct Match_Screen_Advance {
    int32_t run = 0;  // the flag afterwards
    bool step = false;
};
Match_Screen_Advance Match_Screen_Decide_Advance(const Match_Screen_Advance_Facts& facts);

// The engine's point on the scene's pitch; a coordinate that is not finite zeroes all three.
ZVec3f Match_Screen_Pitch_Position(float x, float y, float z);
// The possession bar's horizontal scale for a percentage (0 or less shows 1).
float Match_Screen_Possession_Scale(int32_t percent);
// One step of the shared generator; true when it asks for a chant.
bool Match_Screen_Chant_Step(uint32_t* generator);
// The chant sound for a Park-Miller value.
uint16_t Match_Screen_Chant_Sound(int32_t r);
// The ambient sounds of an event kind for a Park-Miller value; 0 for none.
struct Match_Screen_Event_Sounds {
    uint16_t first = 0;
    uint16_t second = 0;
};
Match_Screen_Event_Sounds Match_Screen_Event_Sound(int32_t kind, int32_t r);
