/** @file NDS_Inbox_Common.cpp The inbox fields' shared look-ups. */
#include "NDS_Inbox_Common.h"

#include "cKT_Communicator.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_User.h"
#include "kt_core.h"

// Resolves inbox ids to messages, templates and kinds, and reaches the current user's
// communicator. Everything starts from the game core, so the look-ups answer null or 0 while there
// is none.
cKT_InformerSystem* NDS_Inbox_Informer() { return KT_Game_Core != nullptr ? &KT_Game_Core->informer : nullptr; }

// Lines run from 1 to the capacity, which leaves 0 free to mean no message. An empty line also
// gives 0.
int32_t NDS_Inbox_Line(cID id) {
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    const int32_t line = id.GetItemIndex();
    if (informer == nullptr || line < 1 || line > informer->GetCapacity()) return 0;
    return informer->Get_Message(line) != nullptr ? line : 0;
}

cKT_IMBase* NDS_Inbox_Message(cID id) {
    const int32_t line = NDS_Inbox_Line(id);
    // A line other than 0 proves that the informer exists, so it is used here without another
    // test.
    return line != 0 ? NDS_Inbox_Informer()->Get_Message(line) : nullptr;
}

// The template listed for the message's type wins over the message's own, and the result can still
// be null.
const cKT_ISMessageTemplate* NDS_Inbox_Type_Template(const cKT_IMBase& message) {
    // Item_At answers an empty or foreign line quietly: a saved type need not have a template.
    const cKT_InformerSystem* informer = NDS_Inbox_Informer();
    const cKT_ISMessageTemplate* type_template =
        informer != nullptr ? informer->Templates().Item_At(message.Type) : nullptr;
    return type_template != nullptr ? type_template : message.Template;
}

// Here the message's own template comes first, the reverse of NDS_Inbox_Type_Template. With
// neither, the message counts as text.
int32_t NDS_Inbox_Kind(const cKT_IMBase& message) {
    if (message.Template != nullptr) return message.Template->Get_Kind();
    const cKT_ISMessageTemplate* type_template = NDS_Inbox_Type_Template(message);
    return type_template != nullptr ? type_template->Get_Kind() : KT_MESSAGE_TEXT;
}

cKT_Communicator* NDS_Inbox_Communicator() {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    return user != nullptr ? &user->communicator : nullptr;
}

bool NDS_Inbox_Conversation_Set_Up(const cKT_Communicator& communicator) { return communicator.Node_Count != 0; }
