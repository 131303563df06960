/** @file cKT_ISMessageTemplate.cpp A message template the inbox builds its messages from. */
#include "cKT_ISMessageTemplate.h"

#include "KT_Handler_Blocks.h"
#include "cBPC_Error.h"

namespace {

// Keeps the state of a message template and runs the actions attached to a message type. Opening
// and accepting both go through Run_Action, which sets or clears the inbox's accepting flag and
// then calls the function found in the type's template. The kind and the user filters are packed
// into one flag word, so each setter changes its own bits only.
constexpr const char* ISMESSAGETEMPLATE_SOURCE = "cKT_ISMessageTemplate";
constexpr int32_t OPEN_LINE = 264;
constexpr int32_t ACCEPT_LINE = 297;

// The flag stays as the last run left it: the front end reads it.
void Set_Accepting(bool accepting) {
    cKT_InformerSystem* inbox = KT_Handler_Inbox();
    if (inbox == nullptr) return;
    inbox->flags = accepting ? (inbox->flags | KT_INFORMER_ACCEPTING) : (inbox->flags & ~KT_INFORMER_ACCEPTING);
}

int32_t Run_Action(cKT_IMBase* message, KT_MessageActionFunction action, bool accepting, int32_t line) {
    // Tested before the action, so a null message raises the error even for a type that has no
    // action.
    if (message == nullptr) {
        BPC_Error().SetError(BPC_ERR_GENERIC, ISMESSAGETEMPLATE_SOURCE, line);
        return BPC_Error().GetCurrent();
    }
    // A type without an action is no error, and the accepting flag is not touched for it.
    if (action == nullptr) return BPC_Error().GetCurrent();
    // Set before the call, so that the action can already read which way it was started.
    Set_Accepting(accepting);
    return action(message);
}

}  // namespace

int32_t cKT_ISMessageTemplate::Run_Open_Action(cKT_IMBase* message, const cKT_ISMessageTemplate* type_template) {
    return Run_Action(message, type_template != nullptr ? type_template->Open_Action : nullptr, false, OPEN_LINE);
}

int32_t cKT_ISMessageTemplate::Run_Accept_Action(cKT_IMBase* message, const cKT_ISMessageTemplate* type_template) {
    return Run_Action(message, type_template != nullptr ? type_template->Accept_Action : nullptr, true, ACCEPT_LINE);
}

cKT_ISMessageTemplate::~cKT_ISMessageTemplate() = default;

int32_t cKT_ISMessageTemplate::Reset() {
    Clear();
    return BPC_Error().GetCurrent();
}

void cKT_ISMessageTemplate::Clear() {
    // The mask covers bits 0-29, so the top two bits survive, as do the id and the delay.
    Flags &= ~((1u << 30) - 1u);
    Index = 0;
    Text = nullptr;
    Short_Text = nullptr;
    Extra_Text = nullptr;
    Open_Action = nullptr;
    Accept_Action = nullptr;
}

void cKT_ISMessageTemplate::Set_Kind(int32_t kind) {
    // Masked after the shift, so a kind above 3 cannot spill into the filter bits: 5 would be
    // stored as 1.
    Flags = (Flags & ~KT_TEMPLATE_KIND_MASK) | ((static_cast<uint32_t>(kind) << KT_TEMPLATE_KIND_SHIFT) & KT_TEMPLATE_KIND_MASK);
}

void cKT_ISMessageTemplate::Set_Filters(bool any_user_club, bool shortlist, bool top_rating, bool near_rating,
                                        bool same_league, bool same_country, bool next_opponent, bool user_club,
                                        bool no_user_club) {
    const bool bits[] = {any_user_club, shortlist,     top_rating, near_rating, same_league,
                         same_country,  next_opponent, user_club,  no_user_club};
    for (uint32_t i = 0; i < 9; ++i) {
        // The array order must match the flag bits: entry 0 is bit 18, and entry 4, the same
        // league, is bit 22.
        const uint32_t bit = 1u << (18 + i);
        Flags = bits[i] ? (Flags | bit) : (Flags & ~bit);
    }
}
