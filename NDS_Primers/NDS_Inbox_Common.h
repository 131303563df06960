/** @file NDS_Inbox_Common.h What the inbox fields share: the message a record names, its kind and template, the
 * current user's conversation. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Communicator;
class cKT_IMBase;
class cKT_ISMessageTemplate;
class cKT_InformerSystem;
class cNDS_Prime;

// The game's inbox; null without a game.
cKT_InformerSystem* NDS_Inbox_Informer();
// The slot an ID's item names when it is 1..capacity and holds a message; 0 otherwise.
int32_t NDS_Inbox_Line(cID id);
cKT_IMBase* NDS_Inbox_Message(cID id);
// The template of the message's type (its actions and flags), else the drawn one.
const cKT_ISMessageTemplate* NDS_Inbox_Type_Template(const cKT_IMBase& message);
// 0 text, 1 news, 2 alert, 3 accept or reject.
int32_t NDS_Inbox_Kind(const cKT_IMBase& message);
// The current user's conversation; null without a current user.
cKT_Communicator* NDS_Inbox_Communicator();
// Whether a conversation has been set up on it.
bool NDS_Inbox_Conversation_Set_Up(const cKT_Communicator& communicator);
