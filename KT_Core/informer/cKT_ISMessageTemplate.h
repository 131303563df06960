/** @file cKT_ISMessageTemplate.h A message template the inbox builds its messages from. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_IMBase;

// What runs when a message is opened or accepted; 0 when it did its work.
using KT_MessageActionFunction = int32_t (*)(cKT_IMBase* message);

// Bits of the template's flag word.
enum : uint32_t {
    KT_TEMPLATE_FILE_VALUE = 0x0000FFFFu,      // the message file's 16-bit value, not read by the inbox
    KT_TEMPLATE_KIND_SHIFT = 16,               // bits 16-17: 0 text, 1 news, 2 alert, 3 accept or reject
    KT_TEMPLATE_KIND_MASK = 0x00030000u,
    KT_TEMPLATE_ANY_USER_CLUB = 1u << 18,      // wanted whenever the user has a club
    KT_TEMPLATE_SHORTLIST = 1u << 19,          // the player is on the user's shortlist
    KT_TEMPLATE_TOP_RATING = 1u << 20,         // the player's rating is 85 or more
    KT_TEMPLATE_NEAR_RATING = 1u << 21,        // the player's rating is within 5 of the user's club's
    KT_TEMPLATE_SAME_LEAGUE = 1u << 22,        // the club plays in the user's club's league
    KT_TEMPLATE_SAME_COUNTRY = 1u << 23,       // the club is of the user's club's country
    KT_TEMPLATE_NEXT_OPPONENT = 1u << 24,      // the club is the user's club's next league opponent
    KT_TEMPLATE_USER_CLUB = 1u << 25,          // wanted whenever the user has a club
    KT_TEMPLATE_NO_USER_CLUB = 1u << 26,       // wanted even when the user has no club
    KT_TEMPLATE_ACTION_ALERT = 1u << 27,       // an alert of this type counts as an action message
    KT_TEMPLATE_BOTS_ALLOWED = 1u << 28,       // messages about bot players are kept
    KT_TEMPLATE_NO_OPEN_ACTION = 1u << 29,     // set by a handler for the one message it is making
};

enum : int32_t {
    KT_MESSAGE_TEXT = 0,
    KT_MESSAGE_NEWS = 1,
    KT_MESSAGE_ALERT = 2,
    KT_MESSAGE_ACCEPT_REJECT = 3,
};

class cKT_ISMessageTemplate {
public:
    cKT_ISMessageTemplate() = default;
    virtual ~cKT_ISMessageTemplate();

    // The inbox screens run these with a message and its type's template: the template's open action with the
    // accepting flag cleared, its accept action with it set. The action's result, else the current error
    // index; a null message raises BPC_ERR_GENERIC, a caller's fault.
    static int32_t Run_Open_Action(cKT_IMBase* message, const cKT_ISMessageTemplate* type_template);
    static int32_t Run_Accept_Action(cKT_IMBase* message, const cKT_ISMessageTemplate* type_template);

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    // Runs Clear; returns the current error index.
    int32_t Reset();
    // Zeroes every field except the delay.
    void Clear();

    int32_t Get_Kind() const { return static_cast<int32_t>((Flags & KT_TEMPLATE_KIND_MASK) >> KT_TEMPLATE_KIND_SHIFT); }
    void Set_Kind(int32_t kind);
    void Set_Open_Action(KT_MessageActionFunction action) { Open_Action = action; }
    void Set_Accept_Action(KT_MessageActionFunction action) { Accept_Action = action; }
    // The nine filter bits 18-26, in that order.
    void Set_Filters(bool any_user_club, bool shortlist, bool top_rating, bool near_rating, bool same_league,
                     bool same_country, bool next_opponent, bool user_club, bool no_user_club);

    cID id;
    uint32_t Flags = 0;
    int32_t Index = 0;                   // the template's own line, 1-3294
    const char* Text = nullptr;          // texts live in the informer's string block
    const char* Short_Text = nullptr;
    const char* Extra_Text = nullptr;    // null when the template has no third text
    int32_t Delay_Days = 0;              // 0-7 days until a new message is delivered
    KT_MessageActionFunction Open_Action = nullptr;
    KT_MessageActionFunction Accept_Action = nullptr;
};
