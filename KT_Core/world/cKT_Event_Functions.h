/** @file cKT_Event_Functions.h The event-function table the inbox's conversations branch on, and the core's rows of it. */
#pragma once

#include <cstdint>

#include "cID.h"

// The 84-byte negotiation record of a conversation: 21 signed words.
struct KT_Negotiation_Record {
    static constexpr int32_t WORDS = 21;
    int32_t words[WORDS] = {};
};

// What the hooks read of a conversation.
struct KT_Conversation {
    cID user;              // the conversation's user (a User ID)
    uint32_t subject = 0;  // its subject club's item index
    KT_Negotiation_Record* negotiation = nullptr;
    cID deal;  // the transfer offer or loan the talk is about; empty for none
};

using KT_Event_Condition = int32_t (*)(KT_Conversation* conversation);
using KT_Event_Action = void (*)(KT_Conversation* conversation);
using KT_Event_Completion = int32_t (*)(KT_Conversation* conversation);

// A row holds up to three hooks; a missing one is null.
struct KT_Event_Function_Row {
    KT_Event_Condition condition = nullptr;
    KT_Event_Action action = nullptr;
    KT_Event_Completion completion = nullptr;
};

// Conversation nodes name rows with nine bits.
constexpr int32_t KT_EVENT_FUNCTION_ROWS = 512;

// The rows Register_Core_Event_Functions fills: each of the first with a condition, the deferred one with an
// action and an answer. The world builder checks the conversation scripts' events against them.
inline constexpr int32_t KT_CORE_CONDITION_ROWS[] = {1,  2,  3,  4,  5,  6,   7,   12,  13,  17,  18,  22,  68,  69,
                                                     70, 79, 80, 81, 82, 83,  84,  85,  96,  98,  109, 110, 111, 112,
                                                     113, 114, 115, 116, 119, 123, 125, 126, 130, 131, 132, 133};
inline constexpr int32_t KT_CORE_DEFERRED_ROWS[] = {124};
// The transfer talks' rows, filled by Register_Transfer_Talk_Event_Functions: each a condition that acts on the
// offer of the inbox's selected message and answers what came of it.
inline constexpr int32_t KT_EVENT_ACCEPT_CLUB_TERMS = 150;    // 1 player's talks begun, 2 he refused, 3 no offer
inline constexpr int32_t KT_EVENT_WALK_AWAY = 151;            // 1 offer closed, 2 no offer
inline constexpr int32_t KT_EVENT_ACCEPT_PLAYER_TERMS = 152;  // 1 medical arranged, 3 no offer
inline constexpr int32_t KT_TRANSFER_TALK_ROWS[] = {KT_EVENT_ACCEPT_CLUB_TERMS, KT_EVENT_WALK_AWAY,
                                                    KT_EVENT_ACCEPT_PLAYER_TERMS};
// Deferred: the front end opens the counter-offer screen (an action keeps the selling club's terms) and answers
// when it closes: 1 the counter went to the selling club, 2 none made (their terms stand), 3 no offer.
inline constexpr int32_t KT_EVENT_COUNTER_OFFER = 153;
// Deferred: the front end opens the contract screen on the player's demands (an action keeps them) and answers when
// it closes: 1 he agreed the user's terms (medical arranged), 2 none made (his demands stand), 3 no offer, 4 he
// turned them down (his demands stand).
inline constexpr int32_t KT_EVENT_PLAYER_TERMS_OFFER = 154;
inline constexpr int32_t KT_TRANSFER_TALK_DEFERRED_ROWS[] = {KT_EVENT_COUNTER_OFFER, KT_EVENT_PLAYER_TERMS_OFFER};

// The user's answers to a computer club's bid for his player (3088, 3092; refused by walking away) and to its
// loan request (3110), filled by Register_Transfer_Talk_Event_Functions too, each acting on the talk's own deal.
inline constexpr int32_t KT_EVENT_ACCEPT_BID = 160;           // 1 the bid accepted, 3 no offer
inline constexpr int32_t KT_EVENT_ACCEPT_LOAN_REQUEST = 161;  // 1 the loan agreed, 3 no loan
inline constexpr int32_t KT_EVENT_REFUSE_LOAN_REQUEST = 162;  // 1 the request refused, 2 no loan
inline constexpr int32_t KT_SALE_TALK_ROWS[] = {KT_EVENT_ACCEPT_BID, KT_EVENT_ACCEPT_LOAN_REQUEST,
                                                KT_EVENT_REFUSE_LOAN_REQUEST};

// The one table, shared with the conversation engine, which fills rows of its own.
KT_Event_Function_Row* KT_Event_Function_Table();
// The row, or null outside the table.
const KT_Event_Function_Row* KT_Get_Event_Function(int32_t row);

// Stores the core's hooks in their rows and leaves every other cell as it was; answers 1.
int32_t Register_Core_Event_Functions();
// Stores the transfer talks' hooks in their rows; answers 1.
int32_t Register_Transfer_Talk_Event_Functions();

// The front end's setting that keeps a user agreed to join another club in his present job.
extern bool KT_Event_Keep_Pending_User;

// The new game's contract talk: the record is filled for the club the new user picked (its salary offer for
// one year) ...
void KT_Event_Init_Manager_Negotiations(KT_Conversation* conversation);
// ... and evaluated as a manager's contract is; on acceptance the user joins the game and the club, and the news
// of his leagues is posted. Answers the evaluation's code (1 accepted).
int32_t KT_Event_Exit_Initial_Manager_Negotiations(KT_Conversation* conversation);
