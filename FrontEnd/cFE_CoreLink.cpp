/** @file cFE_CoreLink.cpp The core's answers to the UI's questions. */
#include "cFE_CoreLink.h"

#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "kt_core.h"

// Answers come from the core's state at the moment of each call, falling back to false, 0 or a
// default ID when there is no core or user.
bool cFE_CoreLink::IsAdvancingTime() const { return KT_Game_Core != nullptr && KT_Game_Core->clock.target != 0; }

bool cFE_CoreLink::UserInConversation() const {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return false;
    // Either condition suffices: a waiting text counts even while Current is 0.
    return user->communicator.Current != 0 || user->communicator.Request.Lines[0][0] != '\0';
}

int32_t cFE_CoreLink::CountDelivered() const { return KT_Game_Core != nullptr ? KT_Game_Core->informer.Count_Delivered() : 0; }

cID cFE_CoreLink::GetCurrentUserID() const { return KT_Game_Core != nullptr ? Get_User_ID(nullptr) : cID(); }
