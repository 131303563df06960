/** @file FR_Screen_Match.cpp The match screen's dispatch, set-up, frame order, play control and exit. */
#include "FR_Screen_Match.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Screens.h"
#include "KT_Kit_Colours.h"
#include "KT_Prefs.h"
#include "cBPC_System.h"
#include "cIPES_System.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"
#include "cKT_Fix.h"
#include "cKT_Player.h"
#include "cUIP_Focus_System.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_ViewPort.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// Flags that carry play control from one call to the next. Match_Screen_Handle_Actions turns
// requests into run, user_paused and actions_open, and Match_Step_Engine reads them later in the
// same frame and writes run back. References to scene elements live apart, in the context.
cMatch_Screen_State Match_Screen_State;
uint32_t FR_UI_Shared_Generator = FR_UI_SHARED_GENERATOR_START;

namespace {

constexpr int32_t MATCH_INPUT_CANCEL = 17;
// Passed by Match_Screen for the cancel input or the actions button. The per-frame call passes 1
// instead, so a plain frame opens the menu only for a pending request or a play state that calls
// for it.
constexpr int32_t MATCH_OPEN_ACTIONS = 512;
constexpr uint16_t MATCH_SOUND_ACTIONS = 14006;
// Event blocks are restarted on "MASTER": this one when an awaited pause has been reached, the
// next one when play is pressed at full time.
constexpr int32_t MATCH_BLOCK_CHANGES = 410;
constexpr int32_t MATCH_BLOCK_LEAVE = 411;
constexpr float MATCH_KICK_OFF_STEP = 256.0f;

Match_Screen_Sounds Match_Default_Sounds;
// Never null, because the setter puts the default object back when it is given null. Callers can
// therefore use it without a test.
Match_Screen_Sounds* Match_Sounds = &Match_Default_Sounds;
// A null member selects the matching default function above when the screen is left.
Match_Screen_Booking Match_Booking;
// While set, this control takes the place of KTME_Game_Control for the whole screen. Null hands
// the screen back to the game's own control.
cKTME_Control* Match_Given_Control = nullptr;
// The benchmark's record of where the frames went; null outside it.
Match_Screen_Frame_Times* Match_Timed_Frames = nullptr;

void Match_Book_Fixture(cKT_Fix* fixture) { fixture->Book_Result(); }
int32_t Match_Play_Fixture(cKT_Fix* fixture) { return fixture->Play(); }

Match_Screen_Context& Ctx() { return Match_Screen_Get_Context(); }
cMatch_Screen_State& Flags() { return Match_Screen_State; }

bool Match_Active(const cUI_Base* element) { return element != nullptr && element->IsActive(); }
void Match_Set_Active(cUI_Base* element, int32_t on) {
    if (element != nullptr) element->SetActive(on);
}

void Match_Put_Number(cUI_Base* element, int32_t value) {
    if (element == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    element->SetDataText(text);
}

// Without a control or a fixture the result is a default-constructed ID, and callers pass that on
// as it is.
cID Match_Fixture_ID() {
    cKTME_Control* control = Match_Screen_Control();
    cID id;
    if (control != nullptr && control->fixture != nullptr) control->fixture->Get_ID(&id);
    return id;
}

void Match_Bind_Master() {
    if (Ctx().master != nullptr) Ctx().master->SetLinkedField(Match_Fixture_ID());
}

// Applied again on each frame, so a changed quality setting shows without entering the screen
// anew.
void Match_Set_Field_Of_View() {
    if (Ctx().viewport != nullptr)
        Ctx().viewport->SetFieldOfView(BPC_System().GetQuality() == BPC_QUALITY_LOW ? 45.0f : 38.0f);
}

int32_t Match_Input_Code() { return FR_Frame_Input_Code != nullptr ? *FR_Frame_Input_Code : 0; }
// Writes through the shared pointer, so an input that has been handled is gone for later readers
// too.
void Match_Clear_Input_Code() {
    if (FR_Frame_Input_Code != nullptr) *FR_Frame_Input_Code = 0;
}

bool Match_Event_Popup_Active() {
    const Match_Screen_Context& c = Ctx();
    return Match_Active(c.red_card) || Match_Active(c.yellow_card) || Match_Active(c.goal);
}
bool Match_Any_Popup_Active() {
    return Match_Event_Popup_Active() || Match_Active(Ctx().substitution) || Match_Active(Ctx().staff_alert);
}

// The side's kit colour as bytes: palette entry 9 without a fixture or for an entry beyond the palette.
void Match_Kit_Colour(int32_t side, uint8_t rgba[4]) {
    const cKTME_Control* control = Match_Screen_Control();
    const uint32_t entry =
        control != nullptr && control->fixture != nullptr ? control->fixture->Get_Team_Kit_Colour(side) : KT_KIT_COLOUR_BLACK;
    if (Get_Kit_Colours(entry, &rgba[0], &rgba[1], &rgba[2], &rgba[3]) == 0)
        Get_Kit_Colours(KT_KIT_COLOUR_BLACK, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
}

// The goalkeeper gets one fixed colour whatever the kit. For the others, kit bytes are scaled from
// 0-255 to 0-1, so 255 becomes 1.0 and 51 becomes 0.2.
void Match_Tint(cZE_Node* node, bool goalkeeper, const uint8_t kit[4]) {
    if (node == nullptr) return;
    if (goalkeeper) {
        node->SetColour(1.0f, 40.0f / 255.0f, 140.0f / 255.0f, 0.0f);
    } else {
        node->SetColour(kit[0] / 255.0f, kit[1] / 255.0f, kit[2] / 255.0f, kit[3] / 255.0f);
    }
}

// The actions menu opened by the screen: the engine holds while it is handled.
void Match_Open_Actions() {
    // Tested before the menu is activated, so the sound marks only the change from shut to open
    // and a repeated open stays silent.
    if (!Match_Active(Ctx().actions)) Match_Sounds->Play(MATCH_SOUND_ACTIONS, false, 1.0f, 1.0f);
    Match_Set_Active(Ctx().actions, 1);
    // Its buttons show what they can do now: one primed while the menu was shut may be out of date.
    if (cUI_Base* actions = Ctx().actions) actions->MarkForRefreshRecursive(true, true);
    // The run flag stops the engine and actions_open records the reason.
    // Match_Screen_Decide_Advance also holds the engine for as long as the menu element itself is
    // active, even if actions_open has been cleared.
    Match_Screen_State.run = 0;
    Match_Screen_State.actions_open = 1;
}

void Match_Close_Popups() {
    Match_Screen_Context& c = Ctx();
    for (cUI_Base* popup : {c.red_card, c.yellow_card, c.goal, c.substitution, c.staff_alert}) Match_Set_Active(popup, 0);
}

// The play states in which the requests start again and the engine may run.
bool Match_Resets_Requests(int32_t state) {
    switch (state) {
    case 2: case 6: case 8: case 12: case 13: case 15: case 16: case 20: case 22: case 26: case 27: case 28: return true;
    default: return false;
    }
}

void Match_Close_Actions() {
    Match_Set_Active(Ctx().actions, 0);
    Flags().actions_open = 0;
}

// The play button: 1, or 0 at full time without "MASTER".
int32_t Match_Play_Request(cKTME_Control* control, int32_t phase, int32_t state) {
    cMatch_Screen_State& s = Flags();
    // Both requests are consumed before a branch is chosen, so one press acts once even when no
    // branch applies.
    s.play_request = 0;
    s.open_actions_request = 0;
    // Half time and full time are left out here even if the phase is still the playing one, so
    // that once the match has started a press reaches their own branches below instead of toggling
    // the pause.
    if (phase == KTME_PHASE_PLAYING && state != KTME_PERIOD_HALF_TIME && state != KTME_PERIOD_FULL_TIME) {
        Match_Close_Actions();
        // Reads the old user_paused, so it has to come before the toggle. From user_paused 0 a
        // press gives run 0 and user_paused 1; the next press gives run 1 and user_paused 0.
        s.run = s.user_paused != 0 ? 1 : 0;
        s.user_paused = s.user_paused != 0 ? 0 : 1;
    } else if (phase == KTME_PHASE_SET_UP || s.started == 0) {
        s.started = 1;
        if (control != nullptr) {
            control->Setup_Match(control->fixture);
            control->Start_Play(MATCH_KICK_OFF_STEP);
        }
        s.run = 1;
        Match_Close_Actions();
    } else if (phase == KTME_PHASE_PAUSED) {
        if (control != nullptr) control->Resume_Play();
        s.run = 1;
        s.user_paused = 0;
        Match_Close_Actions();
    } else if (state == KTME_PERIOD_FULL_TIME) {
        Match_Close_Actions();
        s.user_paused = 0;
        cUI_Base* master = Ctx().master;
        if (master == nullptr) return 0;
        const cID fixture = Match_Fixture_ID();
        // The fixture's ID goes to the master, the scene's selection and the menu's context before
        // the leave block restarts, so that it is in place when the block runs.
        master->SetLinkedField(fixture);
        if (cUI_Scene* scene = Ctx().scene) {
            scene->SetSelectedID(fixture);
            if (cUI_FlowNode* menu = scene->GetFlowNode()) {
                menu->SetContextID(fixture);
                // Handed back for good: the match closes as it is left, so its exit books the result and frees
                // the engine. Until now it returned, to stay open below the tactics screen during changes.
                menu->SetFlag(cUI_FlowNode::F_BIT1, false);
            }
        }
        master->RestartEventBlock(MATCH_BLOCK_LEAVE, 1);
    } else if (state == KTME_PERIOD_HALF_TIME) {
        s.user_paused = 0;
        // At half time the engine steps only while run is set, so this is what starts the second
        // half. Setting half_time_done keeps Match_Screen_Handle_Actions from opening the menu
        // again while the state is still half time.
        s.run = 1;
        s.half_time_done = 1;
        Match_Close_Actions();
    }
    return 1;
}

void Match_Possession_Bars() {
    cKTME_Control* control = Match_Screen_Control();
    for (int32_t side = 0; side < Match_Screen_Context::SIDES; ++side) {
        cUI_Base* bar = Ctx().possession[side];
        const cKTME_Team* team = control != nullptr ? control->Get_Team(side) : nullptr;
        // A side without a bar or a team is skipped, and its bar keeps the scale it had.
        if (bar == nullptr || team == nullptr) continue;
        ZVec3f scale = bar->GetLocalScale();
        scale.x = Match_Screen_Possession_Scale(team->Get_Possession_Percent());
        bar->SetLocalScaleIfChanged(scale);
    }
}

void Match_Step_Engine() {
    cKTME_Control* control = Match_Screen_Control();
    const cMatch_Screen_State& s = Flags();
    // Collects plain values first so that the decision itself touches neither elements nor the
    // engine. Without a control, phase and play state count as 0 and the step is skipped below.
    Match_Screen_Advance_Facts facts;
    facts.actions_active = Match_Active(Ctx().actions);
    facts.user_paused = s.user_paused != 0;
    facts.popup_active = Match_Any_Popup_Active();
    facts.actions_open = s.actions_open != 0;
    facts.phase = control != nullptr ? control->phase : 0;
    facts.play_state = control != nullptr ? control->Get_Play_State() : 0;
    facts.run = s.run;
    const Match_Screen_Advance advance = Match_Screen_Decide_Advance(facts);
    // Stored even when no step follows, because the next frame's decision starts from it. After a
    // menu at half time, run stays 0 and the engine stands still until a play press sets it to 1.
    Flags().run = advance.run;
    if (!advance.step || control == nullptr) return;
    // The speed option chooses between two step sizes only: values above 1 give 128, and 1 or less
    // gives 1.
    control->Update(KT_Option_Match_Speed > 1 ? 128.0f : 1.0f);
    control->flags |= KTME_FLAG_REFRESH_SIDES;
}

}  // namespace

int32_t Match_Screen_Sounds::Play(uint16_t index, bool loop, float volume, float target) {
    return cIPES_System::Get().PlaySoundByID(4, index, loop, volume, target);
}
void Match_Screen_Sounds::Stop(int32_t handle) { cIPES_System::Get().StopSound(handle); }
int32_t Match_Screen_Sounds::Playing(int32_t handle) { return cIPES_System::Get().GetSoundState(handle); }
bool Match_Screen_Sounds::Enabled() { return cIPES_System::Get().IsEnabled(); }

void Match_Screen_Set_Sounds(Match_Screen_Sounds* sounds) { Match_Sounds = sounds != nullptr ? sounds : &Match_Default_Sounds; }

Match_Screen_Sounds& Match_Screen_Sounds_In_Use() { return *Match_Sounds; }

void Match_Screen_Set_Booking(const Match_Screen_Booking& booking) { Match_Booking = booking; }

void Match_Screen_Set_Control(cKTME_Control* control) { Match_Given_Control = control; }
cKTME_Control* Match_Screen_Control() { return Match_Given_Control != nullptr ? Match_Given_Control : KTME_Game_Control; }

void Match_Screen_Set_Frame_Times(Match_Screen_Frame_Times* times) { Match_Timed_Frames = times; }

Match_Screen_Context& Match_Screen_Get_Context() {
    static Match_Screen_Context context;
    return context;
}

// Destroys the context and builds it again in the same storage, so its address stays the same.
// Unlike Match_Screen_Clear_State it carries nothing over, not even the sound handles, and it
// leaves the play flags alone.
void Match_Screen_InitGlobals() {
    Match_Screen_Context& c = Ctx();
    c.~Match_Screen_Context();
    new (&c) Match_Screen_Context();
}

void Match_Screen_Clear_State() {
    Match_Screen_Context& c = Ctx();
    // The sound state outlives the references: the teardown still needs its handles.
    int32_t ambient[Match_Screen_Context::AMBIENT_SLOTS];
    for (int32_t i = 0; i < Match_Screen_Context::AMBIENT_SLOTS; ++i) ambient[i] = c.ambient[i];
    // Has to be copied out before the destructor runs, like the ambient handles above.
    // Match_Screen_Exit relies on these values, as it updates the crowd sound after clearing the
    // state.
    const int32_t crowd = c.crowd, chant = c.chant, cursor = c.sound_cursor, seed = c.seed;
    c.~Match_Screen_Context();
    new (&c) Match_Screen_Context();
    for (int32_t i = 0; i < Match_Screen_Context::AMBIENT_SLOTS; ++i) c.ambient[i] = ambient[i];
    c.crowd = crowd, c.chant = chant, c.sound_cursor = cursor, c.seed = seed;
    cMatch_Screen_State& s = Flags();
    // A change still waiting for the stoppage and a pending tactics visit survive the clearing.
    // The other flags, such as started, half_time_done and full_time_done, go back to their
    // initial values.
    const int32_t waiting = s.waiting_for_stoppage, tactics = s.tactics_pending;
    s = cMatch_Screen_State();
    s.waiting_for_stoppage = waiting;
    s.tactics_pending = tactics;
}

int32_t Match_Screen(cUI_Base* element, int32_t kind) {
    cMatch_Screen_State& s = Flags();
    // Set-up and leaving must get through even when the menu is not the active one. Other kinds
    // are ignored until it is.
    if (kind != 0 && kind != 2) {
        if (element == nullptr || !cUIP_Focus_System::IsMenuActive(element->GetScene(), false)) return 1;
    }
    // Has to come before the test below: this kind drops the pending tactics flag without turning
    // it into a request to open the actions menu.
    if (kind == 101) {
        s.tactics_pending = 0;
        return 0;
    }
    // Turns the pending flag into a single request, which the frame's Match_Screen_Handle_Actions
    // uses to bring the actions menu back.
    if (s.tactics_pending != 0) {
        s.open_actions_request = 1;
        s.tactics_pending = 0;
    }
    if (kind == 0) {
        s.tactics_pending = 0;
        return Match_Screen_Enter(element);
    }
    if (kind == 2) return Match_Screen_Exit();
    if (kind != 1) return 1;
    if (Ctx().actions != nullptr && (Match_Input_Code() == MATCH_INPUT_CANCEL || s.actions_button_request != 0)) {
        // Input and button request are cleared before the menu opens, so one press is not handled
        // twice. This call then returns without running the frame, so no players are placed and
        // the engine does not step.
        Match_Clear_Input_Code();
        s.actions_button_request = 0;
        Match_Screen_Handle_Actions(MATCH_OPEN_ACTIONS);
        return 1;
    }
    return Match_Screen_Frame();
}

int32_t Match_Screen_Enter(cUI_Base* element) {
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    if (scene == nullptr) return 0;
    // Comes before any lookup, since it empties the references that the rest of this function
    // fills.
    Match_Screen_Clear_State();
    Match_Screen_Context& c = Ctx();
    c.scene = scene;
    // Null when the element is missing or is not a viewport. The 3D scene is then null as well,
    // and the player build finds only the number texts.
    c.viewport = dynamic_cast<cUI_ViewPort*>(scene->FindElementByName("VP_Match"));
    Match_Set_Field_Of_View();
    c.scene3d = c.viewport != nullptr ? c.viewport->Get3DScene() : nullptr;
    // The order matters: the build finds the bodies and number texts, and the link then tints the
    // bodies and writes shirt numbers into those texts.
    Match_Screen_Build_Player_Nodes();
    Match_Screen_Link_Player_Nodes();
    c.master = scene->FindElementByName("MASTER");
    Match_Bind_Master();

    const auto find = [scene](const char* name) { return scene->FindElementByName(name); };
    // Pop-ups found through this start hidden. The actions menu and the staff alert use the plain
    // lookup and keep the state they have.
    const auto find_off = [scene](const char* name) {
        cUI_Base* popup = scene->FindElementByName(name);
        Match_Set_Active(popup, 0);
        return popup;
    };
    c.actions = find("MENU_ACTIONS");
    c.staff_alert = find("MENU_STAFF_ALERT");
    c.coach_name = find("val_coach_name");
    c.coach_role = find("val_coach_role");
    c.coach_text = find("val_coach_text");
    c.staff = find("Staff");
    c.club_player = find("Club_Player");
    c.red_card = find_off("MENU_RED_CARD");
    c.yellow_card = find_off("MENU_YELLOW_CARD");
    c.goal = find_off("MENU_GOAL_SCORED");
    c.goal_time = find("val_goal_time");
    c.yellow_time = find("val_yellow_card_time");
    c.red_time = find("val_red_card_time");
    c.substitution = find_off("MENU_SUBSTITUTION");
    for (int32_t n = 0; n < Match_Screen_Context::SUB_LINES; ++n) {
        Match_Screen_Sub_Fields& line = c.sub_lines[n];
        const auto field = [&](const char* kind, const char* rest) {
            char name[80];
            // Lines count from 1 in the element names: n = 0 with "on" and "shirt" gives
            // "val_substitution_player_on1_shirt".
            std::snprintf(name, sizeof name, "val_substitution_player_%s%d_%s", kind, n + 1, rest);
            return scene->FindElementByName(name);
        };
        line.on_shirt = field("on", "shirt");
        line.off_shirt = field("off", "shirt");
        line.on_number = field("on", "shirt_number");
        line.off_number = field("off", "shirt_number");
        line.on_name = field("on", "name");
        line.off_name = field("off", "name");
    }
    c.sub_club = find("val_substitution_clubname");
    c.possession[0] = find("POSSESSION_HOME");
    c.possession[1] = find("POSSESSION_AWAY");
    for (int32_t side = 0; side < Match_Screen_Context::SIDES; ++side) {
        cUI_Base* bar = c.possession[side];
        if (bar == nullptr) continue;
        uint8_t kit[4];
        Match_Kit_Colour(side, kit);
        // Corners keep blue, green, red, alpha from the lowest byte, as an ARGB word gives them.
        cZE_QuadColours colours;
        for (auto& corner : colours.corner) {
            corner[0] = kit[2];
            corner[1] = kit[1];
            corner[2] = kit[0];
            corner[3] = kit[3];
        }
        bar->SetCornerColours(colours);
        // Anchors as on a keypad: the home bar grows from its left edge, the away bar from its right.
        bar->SetAnchor(side == 0 ? 4u : 6u);
    }
    Flags().run = 0;
    // The argument follows the screen's life: 0 on entering, 1 on each frame and -1 on leaving.
    Match_Screen_Update_Crowd(0);
    return 1;
}

void Match_Screen_Build_Player_Nodes() {
    Match_Screen_Context& c = Ctx();
    if (c.scene3d != nullptr) {
        std::vector<cID> ids;
        ids.reserve(2000);
        c.scene3d->GetNodeIDs(ids);
        // At most 2000 nodes are examined; a player or ball node listed after that would not be
        // linked.
        if (ids.size() > 2000) ids.resize(2000);
        static const char* const sides[2] = {"H", "A"};
        for (const cID id : ids) {
            if (id.GetTypeIndex() != cZE_Node::TYPE_INDEX) continue;
            cZE_Node* node = c.scene3d->GetNode(id);
            if (node == nullptr) continue;
            const char* name = node->GetName().c_str();
            if (name == nullptr) continue;
            bool found = false;
            for (int32_t side = 0; side < 2 && !found; ++side) {
                for (int32_t n = 1; n <= Match_Screen_Context::SLOTS && !found; ++n) {
                    Match_Screen_Player_Slot& slot = c.slots[side][n - 1];
                    char pattern[40];
                    // Matched anywhere inside the node's name. The "-node" right after the number
                    // keeps slots apart: "PLY_H_1-node" does not occur in "PLY_H_11-node", nor in
                    // the names of number or shadow nodes.
                    std::snprintf(pattern, sizeof pattern, "PLY_%s_%d-node", sides[side], n);
                    if (std::strstr(name, pattern) != nullptr) {
                        slot.body = node;
                        found = true;
                        break;
                    }
                    std::snprintf(pattern, sizeof pattern, "PLY_%s_%d_Number-node", sides[side], n);
                    if (std::strstr(name, pattern) != nullptr) {
                        slot.number_node = node;
                        // The node in the 3D scene is not drawn. The shirt number goes into the
                        // slot's text element, which is looked up further down.
                        node->SetFlag(cZE_Node::FLAG_RENDERABLE, false);
                        found = true;
                        break;
                    }
                    std::snprintf(pattern, sizeof pattern, "PLY_%s_%d_Shad-node", sides[side], n);
                    if (std::strstr(name, pattern) != nullptr) {
                        slot.shadow = node;
                        node->SetFlag(cZE_Node::FLAG_INHERIT, false);
                        found = true;
                    }
                }
            }
            if (found) continue;
            if (std::strstr(name, "ball-node") != nullptr) {
                c.ball = node;
                // The scene lifts the ball by its radius to rest on the ground; the screen's placement overwrites
                // the node's matrices, so the lift goes to the offset the placement keeps. Without it a ball on the
                // ground was drawn with its centre at ground level, hidden under the pitch. A node already moved
                // keeps the offset it was given.
                if (node->GetPositionOffset().y == 0.0f)
                    node->SetPositionOffset(ZVec3f{0.0f, node->GetBindMatrix().m[13], 0.0f});
            } else if (std::strstr(name, "ball_shad-node") != nullptr) {
                c.ball_shadow = node;
                node->SetFlag(cZE_Node::FLAG_INHERIT, false);
            } else if (std::strstr(name, "GroundPlane-node") != nullptr) {
                c.ground = node;
            }
        }
    }
    // The number texts belong to the UI scene, so they are looked up even when there is no 3D
    // scene.
    if (c.scene == nullptr) return;
    static const char* const sides[2] = {"H", "A"};
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t n = 1; n <= Match_Screen_Context::SLOTS; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "TXT_PLY_%s_%d_Number", sides[side], n);
            c.slots[side][n - 1].number_text = c.scene->FindElementByName(name);
        }
    }
}

void Match_Screen_Link_Player_Nodes() {
    cKTME_Control* control = Match_Screen_Control();
    if (control == nullptr) return;
    Match_Screen_Context& c = Ctx();
    for (int32_t side = 0; side < Match_Screen_Context::SIDES; ++side) {
        cKTME_Team* team = control->Get_Team(side);
        if (team == nullptr) continue;
        uint8_t kit[4];
        Match_Kit_Colour(side, kit);
        for (int32_t n = 0; n < Match_Screen_Context::SLOTS; ++n) {
            cKTME_Player& record = team->players[n];
            Match_Screen_Player_Slot& slot = c.slots[side][n];
            // Ties both sides together: the engine's record learns its screen slot, and the slot
            // learns its player. Record n of a team goes with slot n of the same side.
            record.screen_slot = n;
            slot.player = record.player;
            // The goalkeeper is recognised by the record's own slot being 0, not by its position n
            // in the array.
            Match_Tint(slot.body, record.slot == 0, kit);
            const cKT_Player* player = cKT_Player::Resolve(record.player);
            // When the player's ID does not resolve, the number text is left as it was, although
            // the body has already been tinted.
            if (player != nullptr) Match_Put_Number(slot.number_text, player->Get_Shirt_Number());
        }
    }
}

int32_t Match_Screen_Frame() {
    Match_Set_Field_Of_View();
    Match_Bind_Master();
    Match_Screen_Handle_Actions(1);
    // Match_Screen has already cleared tactics_pending before calling the frame, so it is set here
    // only if something raised it during this frame. Staff alert and match events are then held
    // back.
    if (Flags().tactics_pending == 0) Match_Screen_Show_Staff_Alert();
    Match_Screen_Update_Crowd(1);
    if (Flags().tactics_pending == 0) Match_Screen_Show_Events();
    Match_Possession_Bars();
    if (Match_Timed_Frames == nullptr) {
        Match_Screen_Update_Players();
        Match_Step_Engine();
    } else {
        using Match_Clock = std::chrono::steady_clock;
        // Keeps the same order as the untimed branch, players first and then the engine, so
        // measuring does not change what a frame does. The times are added up in seconds across
        // frames.
        const Match_Clock::time_point placing = Match_Clock::now();
        Match_Screen_Update_Players();
        const Match_Clock::time_point stepping = Match_Clock::now();
        Match_Step_Engine();
        const Match_Clock::time_point stepped = Match_Clock::now();
        Match_Timed_Frames->players += std::chrono::duration<double>(stepping - placing).count();
        Match_Timed_Frames->engine_step += std::chrono::duration<double>(stepped - stepping).count();
    }
    Match_Screen_Show_Substitutions();
    // Cleared last, so that the steps above can still read this frame's input.
    Match_Clear_Input_Code();
    return 1;
}

int32_t Match_Screen_Handle_Actions(int32_t code) {
    cMatch_Screen_State& s = Flags();
    cKTME_Control* control = Match_Screen_Control();
    const int32_t state = control != nullptr ? control->Get_Play_State() : 0;
    // Brings flag and element into line first: a menu shut from elsewhere clears actions_open, and
    // a menu already showing cancels a request to open it.
    if (!Match_Active(Ctx().actions)) {
        s.actions_open = 0;
    } else {
        s.open_actions_request = 0;
    }
    // Here 3 means still to be decided, 4 that the actions menu is up, and 5 that it stays shut.
    int32_t next = 3;
    if (Match_Resets_Requests(state)) {
        // next stays 3 here, so a call with MATCH_OPEN_ACTIONS can still open the menu in these
        // states. Only the stored requests are dropped.
        s.change_request = s.waiting_for_stoppage = s.open_actions_request = s.actions_open = 0;
        s.run = 1;
    } else if (s.actions_open != 0) {
        next = 4;
    }
    if (next == 3) {
        if (code == MATCH_OPEN_ACTIONS || s.open_actions_request != 0) {
            Match_Open_Actions();
            s.open_actions_request = 0;
            // The done flags make half time and full time open the menu once each. Without them it
            // would come back on the next frame after being closed, as the state has not changed
            // yet.
            next = 4;
        } else if (state == KTME_PERIOD_HALF_TIME && s.half_time_done == 0) {
            Match_Open_Actions();
            s.half_time_done = 1;
            next = 4;
        } else if (state == KTME_PERIOD_FULL_TIME && s.full_time_done == 0) {
            Match_Open_Actions();
            s.full_time_done = 1;
            next = 4;
        } else if (state == 0) {
            // State 0 also covers a missing control. In this state the menu is opened again
            // whenever it is found shut, and full_time_done is cleared so that the next full time
            // can open it.
            if (s.actions_open == 0) {
                Match_Open_Actions();
                s.full_time_done = 0;
            }
            next = 4;
        } else {
            next = s.actions_open != 0 ? 4 : 5;
        }
    }
    // Card, goal, substitution and staff pop-ups give way to the actions menu for as long as it is
    // up.
    if (next == 4) Match_Close_Popups();
    if (s.change_request != 0) {
        if (control != nullptr) {
            // Saved only from a phase that is not itself a pause, so a second change request does
            // not overwrite the saved phase with a pause phase.
            if (control->phase != KTME_PHASE_PAUSE_REQUESTED && control->phase != KTME_PHASE_PAUSED)
                control->saved_phase = control->phase;
            control->phase = KTME_PHASE_PAUSE_REQUESTED;
        }
        // The menu has to close, since the engine is held while it is active and could then never
        // run on to the requested pause.
        Match_Set_Active(Ctx().actions, 0);
        s.change_request = 0;
        s.waiting_for_stoppage = 1;
        s.open_actions_request = 0;
        s.user_paused = 0;
        s.run = 1;
        s.actions_open = 0;
    }
    // Play while a change waits for the stoppage: the match runs on to it, where the change is made. Held back,
    // the request left the actions open and the engine still, so the stoppage never came.
    if (s.play_request != 0 && s.waiting_for_stoppage != 0) {
        s.play_request = 0;
        s.open_actions_request = 0;
        s.user_paused = 0;
        s.run = 1;
        Match_Close_Actions();
    }
    // The engine moves from pause requested to paused in its own time, so this is tested on each
    // frame. Clearing the flag first makes the changes block restart once per request.
    if (s.waiting_for_stoppage != 0 && control != nullptr && control->phase == KTME_PHASE_PAUSED) {
        s.change_request = s.waiting_for_stoppage = 0;
        if (Ctx().master != nullptr) Ctx().master->RestartEventBlock(MATCH_BLOCK_CHANGES, 1);
    }
    // A press made while a change was waiting has been consumed above, so only an ordinary press
    // arrives here. It is handled last, so it can close a menu opened earlier in this same call.
    if (s.play_request != 0 && s.waiting_for_stoppage == 0)
        return Match_Play_Request(control, control != nullptr ? control->phase : 0, state);
    return 1;
}

int32_t Match_Screen_Exit() {
    cKTME_Control* control = Match_Screen_Control();
    if (control != nullptr) {
        // Comes before the test of written_back, which decides whether the played result is booked
        // or a quick one is made.
        control->Finish_Match();
        // One whole result per fixture: the played match once written, else the quick result.
        if (cKT_Fix* fixture = control->fixture) {
            if (control->written_back) {
                (Match_Booking.book != nullptr ? Match_Booking.book : Match_Book_Fixture)(fixture);
            } else {
                (Match_Booking.play_quick != nullptr ? Match_Booking.play_quick : Match_Play_Fixture)(fixture);
            }
        }
    }
    // The booking above needs the control's fixture, so clearing and resetting wait until it is
    // done. The sound handles survive the clearing for the crowd update at the end.
    Match_Screen_Clear_State();
    if (control != nullptr) {
        control->Release_Scene_Nodes();
        control->Reset();
    }
    Flags().run = 0;
    Match_Screen_Update_Crowd(-1);
    return 1;
}

// --- the rules ---

Match_Screen_Advance Match_Screen_Decide_Advance(const Match_Screen_Advance_Facts& facts) {
    Match_Screen_Advance out;
    // The cases are tried in order of priority: open menu, user pause, pop-up, set-up or half
    // time, then normal play. An open menu therefore holds the engine even if a caller has set run
    // to 1.
    out.run = facts.run;
    if (facts.actions_active) {
        out.run = 0;
    } else if (facts.user_paused) {
        out.step = facts.run != 0;
    } else if (facts.popup_active || facts.actions_open) {
        // Once the pop-up is gone, normal play sets run back to 1 by itself. At set-up or half
        // time it stays 0 until something sets it.
        out.run = 0;
    } else if (facts.phase == KTME_PHASE_SET_UP || facts.play_state == KTME_PERIOD_HALF_TIME) {
        out.step = facts.run != 0;
    } else {
        out.run = 1;
        out.step = true;
    }
    return out;
}

float Match_Screen_Possession_Scale(int32_t percent) {
    // Half possession gives the bar its natural width: 50 becomes 1.0, 75 becomes 1.5 and 100
    // becomes 2.0. Zero or less counts as 1 percent, so the scale never falls below 0.02 and the
    // bar does not vanish.
    const int32_t p = percent > 0 ? percent : 1;
    return static_cast<float>(p) / 100.0f * 2.0f;
}
