/** @file FR_Screen_Inbox.h The inbox screen: the conversation panel with its entry animations and continue buttons,
 * the messages panel with the message list, the selected message's texts and its sender's pictures. */
#pragma once

#include <cstdint>

#include "cID.h"

class cUI_Base;
class cUI_Scene;

// One set of the sender's pictures (the messages panel's or the conversation panel's); all hidden at set-up.
struct Inbox_Picture_Group {
    cUI_Base* group = nullptr;
    cUI_Base* picture = nullptr;  // the player's or club's
    cUI_Base* badge = nullptr;
    cUI_Base* shirt_number = nullptr;
    cUI_Base* staff = nullptr;
    cUI_Base* staff_picture = nullptr;
};

struct Inbox_Screen_State {
    static constexpr int32_t GROUPS = 2;  // the messages panel's, then the conversation panel's
    // Answers show once the timer passes this many UI frame-step units after the other party's line.
    static constexpr float ANSWER_DELAY = 60.0f;
    static constexpr float ANSWERS_SHOWN = -1.0f;
    static constexpr int32_t BLOCK_CLOSE = 420;
    static constexpr int32_t BLOCK_ENTER = 101;
    static constexpr int32_t BLOCK_LINE = 401;
    static constexpr int32_t BLOCK_SPAWN_BASE = 400;
    // The informer's flag: the message whose animation plays goes, and the conversation is not continued after it.
    static constexpr uint32_t INFORMER_HOLD = 0x1000u;

    cUI_Scene* scene = nullptr;
    cUI_Base* master = nullptr;
    cUI_Base* master_spawner = nullptr;
    cUI_Base* conversations = nullptr;
    cUI_Base* messages_dialog = nullptr;
    cUI_Base* their_text = nullptr;
    cUI_Base* your_text = nullptr;
    cUI_Base* continue_their = nullptr;
    cUI_Base* continue_your = nullptr;
    cUI_Base* options = nullptr;
    cUI_Base* message_title = nullptr;
    cUI_Base* message_text = nullptr;
    cUI_Base* talk = nullptr;
    cUI_Base* accept = nullptr;
    cUI_Base* dismiss = nullptr;
    cUI_Base* reject = nullptr;
    cUI_Base* dis_ok = nullptr;
    cUI_Base* messages = nullptr;  // "SEL_Messages", a select box
    cUI_Base* hinge = nullptr;
    Inbox_Picture_Group pictures[GROUPS];

    cID title_seen;  // the ID last seen on "TXT_Message_Title"
    int32_t animation_started = 0;
    float answer_timer = 0.0f;
    int32_t panel = 0;  // 1 while the conversation panel was put up by this screen
    int32_t counter_offer = 0;  // 1 while a negotiation screen (counter-offer, player's terms) stands over the talk
    // Set when the conversation panel goes; cleared by the next rebuild of the list.
    bool rebuild_due = false;
};

Inbox_Screen_State& Inbox_State();

// The screen callback registered as "Inbox": 0 set-up (0 without element or scene), 1 the frame, 2 leaving; 1
// otherwise. Kinds other than 0 and 2 act only while the screen's menu is the active menu.
int32_t Inbox_Screen(cUI_Base* element, int32_t kind);
int32_t Inbox_Screen_Enter(cUI_Base* element);
// The element references cleared.
void Inbox_Screen_ResetState();
void Inbox_Screen_Frame(cUI_Base* element);
void Inbox_Screen_Update_Pictures();
void Inbox_Screen_Set_Animation_Category();
void Inbox_Screen_Run_Animation(cUI_Base* element);
// A talk waiting for the counter-offer screen: it is opened once for the talk's offer, and when it has closed
// (at once without a flow) the talk takes its answer. False when no talk waits for it.
bool Inbox_Screen_Counter_Offer();
// 0 when no conversation is to be shown.
int32_t Inbox_Screen_Conversation();
void Inbox_Screen_Messages_Dialog();
void Inbox_Screen_Rebuild_List();

// The entry animation's category of a conversation event word; 0 for a word outside the table (the category
// stays as it is).
int32_t Inbox_Screen_Event_Category(int32_t event_word);

// The sender-type filter of the list (0 lists every delivered message) and the message-action mode that the
// message-open primer writes (0-3); the data stores' own words in the game. Null: the screen's defaults (filter 0,
// its own mode word).
extern const uint16_t* FR_Inbox_Source_Filter;
extern int32_t* FR_Inbox_Action_Mode;
