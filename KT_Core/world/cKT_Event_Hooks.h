/** @file cKT_Event_Hooks.h What the core's event hooks share: the conversation's user and clubs, and the acting hooks. */
#pragma once

#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Event_Functions.h"

namespace kt_events {

inline bool Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// The current user when the conversation names one.
inline bool Conversation_User(const KT_Conversation* c, cKT_User_Facts* user) {
    return c != nullptr && c->user.GetItemIndex() != 0 && KT_Club_Queries().Get_Current_User(user);
}
// The club the conversation's user works for; none without one.
inline cID User_Club(const KT_Conversation* c) {
    cKT_User_Facts user;
    return Conversation_User(c, &user) ? user.club : cID();
}
// The conversation's subject club.
inline cID Subject_Club(const KT_Conversation* c) {
    return c != nullptr && c->subject != 0 && c->subject <= 0xFFFFu
               ? cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(c->subject))
               : cID();
}

int32_t KT_Event_Board_Message_4(KT_Conversation* c);
int32_t KT_Event_Board_Message_3(KT_Conversation* c);
int32_t KT_Event_Board_Message_2(KT_Conversation* c);
int32_t KT_Event_Board_Message_1(KT_Conversation* c);
int32_t KT_Event_Leave_For_Pending_Club(KT_Conversation* c);
int32_t KT_Comm_Event_Chairman(KT_Conversation* c);
void KT_Event_Prepare_Manager_Contract(KT_Conversation* c);
int32_t KT_Event_Offer_Manager_Contract(KT_Conversation* c);
int32_t KT_Event_Forget_Club(KT_Conversation* c);
int32_t KT_Event_Join_Club(KT_Conversation* c);

}  // namespace kt_events
