/** @file FE_ToolTips.cpp The pop-ups' fillers by kind and the item actions that an accepted entry runs. */
#include "FE_ToolTips.h"

#include <initializer_list>

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "FR_Screen_Hub.h"
#include "KT_Core_Helpers.h"
#include "KT_Person_Lookup.h"
#include "NDS_Board_Primers.h"
#include "KT_Staff_Common.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_InformerSystem.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "UI_TypeIDs.h"
#include "cFR_Base.h"
#include "cFR_Flow.h"
#include "cKTME_Control.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
// Type 0 never matches, and neither does an id with item index 0, which names a type but no item:
// cID(KTCORE_TYPEID_Player, 0) is not a player here.
bool Tips_Is(cID id, uint16_t type) { return type != 0 && id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }

// The player of the item, in a game with a current user; null otherwise.
cKT_Player* Tips_Player(cID id) {
    if (KT_Game_Core == nullptr || KT_Current_User() == nullptr || !Tips_Is(id, KTCORE_TYPEID_Player)) return nullptr;
    return cKT_Player::Resolve(id);
}

// The flow's active menu node, or null.
cUI_FlowNode* Tips_Active_Menu() {
    cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    return flow != nullptr ? flow->Get_Active_Menu() : nullptr;
}

// A link is open unless its filler closes it after (a bot's or a retiring player's details).
void Tips_Link(UIP_InfoItem& e, int32_t text, cID id, uint16_t screen) {
    e.type = UIP_InfoItem::TYPE_FLOW_LINK;
    e.enabled = 1;
    Tool_Tip_Item_SetText(e, text);
    e.linked_id = id;
    // The target node is stored as the raw value of a FlowBox id whose item index is the screen
    // number.
    e.flow_node = static_cast<int32_t>(cID(UILIB_TYPEID::FlowBox, screen).GetValue());
}

// Action 1: off the user's shortlist when he is on it (999), else onto it (1).
int32_t Tips_Toggle_Shortlist(const UIP_InfoItem& item) {
    cKT_User* user = KT_Current_User();
    if (user == nullptr || Tips_Player(item.linked_id) == nullptr) return 0;
    // The shortlist is asked again when the action runs, so the toggle follows its present state
    // and not the text that the pop-up was filled with.
    if (user->Shortlist_Has(item.linked_id)) {
        user->Remove_From_Shortlist(item.linked_id);
        return 999;
    }
    user->Add_To_Shortlist(item.linked_id);
    return 1;
}
}  // namespace

void Tool_Tip_Item_SetText(UIP_InfoItem& item, int32_t index) { item.SetText(KT_Get_Core_String(index)); }

// Returns 1 with no entries, unlike the fillers that refuse an item: those return 0 and leave the
// tree untouched.
int32_t ToolTip_Empty(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem&) {
    tree.AllocItems(0);
    return 1;
}

int32_t ToolTip_Fixture(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    if (KT_Game_Core == nullptr || !Tips_Is(item.linked_id, KTCORE_TYPEID_Fixture)) return 0;
    const cKT_Fix* fixture = KT_Fixtures().Get_Fixture(item.linked_id);
    // Only a played fixture has a result to show.
    if (fixture == nullptr || !fixture->Has_Been_Played()) return 0;
    tree.AllocItems(1);
    Tips_Link(*tree.GetItem(0), FE_TIP_TEXT_RESULT, item.linked_id, FE_TIP_FIXTURE_SCREEN);
    return 1;
}

// Offers one link to the player's page, or returns 0 when that page is already open for the same
// player. Both player screens count, but only with him as their context; another player's page
// still gets the link.
int32_t ToolTip_Player_Link(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    const cKT_Player* player = Tips_Player(item.linked_id);
    if (player == nullptr) return 0;
    if (const cUI_FlowNode* active = Tips_Active_Menu()) {
        const uint16_t screen = active->GetID().GetItemIndex();
        if ((screen == FE_TIP_PLAYER_SCREEN || screen == FE_TIP_OTHER_PLAYER_SCREEN) &&
            active->Get_Context_ID() == item.linked_id)
            return 0;
    }
    tree.AllocItems(1);
    UIP_InfoItem& e = *tree.GetItem(0);
    Tips_Link(e, FE_TIP_TEXT_DETAILS, item.linked_id, FE_TIP_PLAYER_SCREEN);
    // Must follow Tips_Link, which sets `enabled` to 1.
    e.enabled = player->Is_Bot() ? 0 : 1;
    return 1;
}

namespace {
// A transfer of the player waits for its completion.
bool Tips_Offer_Completing(cID player) {
    // Walks the player's offers: null asks for the first one, and each offer found is passed back
    // to get the next, until null ends the loop.
    for (cKT_TransOffer* o = KT_TransferList().Find_Player_Offer(nullptr, player); o != nullptr;
         o = KT_TransferList().Find_Player_Offer(o, player))
        if (o->state == cKT_TransOffer::STATE_COMPLETION) return true;
    return false;
}

// During a match the player's pop-up holds only his link.
bool Tips_In_Match() {
    // Any one of three signs is enough: a fixture selected in the questions, a match in play, or
    // an active menu whose context is a fixture.
    if (Tips_Is(FR_Questions().selected_fixture, KTCORE_TYPEID_Fixture)) return true;
    if (KTME_Game_Control != nullptr && KTME_Game_Control->Is_In_Play()) return true;
    const cUI_FlowNode* active = Tips_Active_Menu();
    return active != nullptr && Tips_Is(active->Get_Context_ID(), KTCORE_TYPEID_Fixture);
}

// Fills an action entry. The number in `action` is what ToolTip_Run_Action later switches on, so
// both places must agree on it.
void Tips_Action(UIP_InfoItem& e, int32_t text, cID id, int32_t action, bool enabled) {
    e.type = UIP_InfoItem::TYPE_ACTION;
    Tool_Tip_Item_SetText(e, text);
    e.linked_id = id;
    e.action = action;
    e.enabled = enabled ? 1 : 0;
}
}  // namespace

namespace {
// Scouting the target: an existing task for it is cancelled, else a new one of the kind made, resolved and given
// to the user's scout. False without his club's scout.
bool Tips_Scout_Task(cID target, int32_t kind) {
    // The null checks come first, so Get_User_Scout is asked only in a game with a current user.
    cKT_NG_Scout* scout = KT_Game_Core != nullptr && KT_Current_User() != nullptr ? Get_User_Scout() : nullptr;
    if (scout == nullptr) return false;
    // The task itself is the toggle state: running the same action twice adds the task and then
    // removes it. Both ways return true.
    if (scout->Find_Task(target) != nullptr) {
        scout->Remove_Task(target);
        return true;
    }
    cKT_NG_Scout_Task task;
    // The conditional below yields a reference, so the target lands in exactly one of the four
    // fields. A kind that is not player, club or league falls through to the country.
    task.kind = kind;
    (kind == KT_SCOUT_TASK_PLAYER   ? task.player
     : kind == KT_SCOUT_TASK_CLUB   ? task.club
     : kind == KT_SCOUT_TASK_LEAGUE ? task.league
                                    : task.country) = target;
    task.age_band = cKT_NG_Scout_Task::AGE_ANY;
    task.value_band = cKT_NG_Scout_Task::VALUE_ANY;
    if (kind == KT_SCOUT_TASK_PLAYER) {
        if (cKT_Player* player = cKT_Player::Resolve(target))
            player->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B, true);
    }
    // Resolves the entry in the scout's own list, not the local `task`, which ends with this
    // function. The slot is null-checked, so a task without a slot is simply not resolved.
    if (cKT_NG_Scout_Task* added = scout->Get_Task_Slot(scout->Add_Task(task))) added->Resolve_Target();
    return true;
}
}  // namespace

int32_t ToolTip_Competition(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    const cID id = item.linked_id;
    if (!Tips_Is(id, KTCORE_TYPEID_League) && !Tips_Is(id, KTCORE_TYPEID_Cup)) return 0;
    cKT_NG_Scout* scout = KT_Game_Core != nullptr && KT_Current_User() != nullptr ? Get_User_Scout() : nullptr;
    if (scout == nullptr) return 0;
    const bool covered = scout->Find_Task(id) != nullptr;
    tree.AllocItems(1);
    // Text 369 and 368 tell cancelling from adding. A full task list blocks only adding; a covered
    // competition can still be cancelled, which is also the way to free a slot.
    Tips_Action(*tree.GetItem(0), covered ? 369 : 368, id, 33, covered || !scout->Is_Task_List_Full());
    return 1;
}

// Builds the full player menu. During a match it hands over to ToolTip_Player_Link. Otherwise the
// player's club decides: one of the user's own gets listing and contract actions, any other player
// gets shortlist, bid, loan and scouting actions. Entries that don't apply at the moment mostly
// stay visible but disabled.
int32_t ToolTip_Player(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item) {
    cKT_User* user = KT_Current_User();
    cKT_Player* player = Tips_Player(item.linked_id);
    if (player == nullptr || user == nullptr) return 0;
    if (Tips_In_Match()) return ToolTip_Player_Link(tree, owner, item);
    const cID id = item.linked_id;
    bool with_link = true;
    if (const cUI_FlowNode* active = Tips_Active_Menu()) {
        const uint16_t screen = active->GetID().GetItemIndex();
        // The link is left out only when the active page already shows this very player.
        with_link = !((screen == FE_TIP_PLAYER_SCREEN || screen == FE_TIP_OTHER_PLAYER_SCREEN) && active->Get_Context_ID() == id);
    }
    // 365 days or fewer count as retiring, 366 do not.
    const bool retiring = player->Get_Days_To_Retire() < 366;
    const bool bot = player->Is_Bot();
    // KT_Game_Core needs no check here: Tips_Player returns null without it.
    const cKT_Club* club = KT_Game_Core->clubs.Find(player->Get_Club_ID(nullptr));
    // Either branch below adds at most five entries, four actions and the link, so six slots
    // suffice. Raise the size when adding entries.
    UIP_InfoItem entries[6] = {};
    int32_t n = 0;
    if (club != nullptr && club->Is_User_Club()) {
        const uint16_t status = player->Get_Transfer_Status();
        const bool completing = Tips_Offer_Completing(id);
        // 512 is compared as a whole value, the others as bits. A status of 8, which
        // Tips_Transfer_List gives to a listed player, shares no bit with 0x2030, so a listed
        // player can still be taken off the list.
        const bool listable = status != 512 && (status & (0x2000u | 0x10u | 0x20u)) == 0 && !bot && !completing &&
                              !player->Is_On_Loan() && !retiring;
        // Listing and unlisting share action 6; only the text differs, and the direction is worked
        // out when the action runs. Action 7 does the same for loans.
        Tips_Action(entries[n++], player->Is_Transfer_Listed() ? FE_TIP_TEXT_UNLIST : 311, id, 6, listable);
        Tips_Action(entries[n++], player->Is_Loan_Listed() ? 314 : FE_TIP_TEXT_LOAN_LIST, id, 7, listable);
        // Action 8 posts message 289, and this entry is closed while 289 is pending for the
        // player, so the same request can't be repeated from here.
        Tips_Action(entries[n++], 315, id, 8, user->Is_Negotiation_Pending(id, 289) == 0 && !completing && !retiring);
        Tips_Action(entries[n++], 301, id, 9,
                    user->Is_Negotiation_Pending(id, 3046) == 0 && !completing && !player->Is_On_Loan() && !retiring);
        if (with_link) {
            Tips_Link(entries[n], FE_TIP_TEXT_DETAILS, id, FE_TIP_PLAYER_SCREEN);
            // The index moves on only here, so that `enabled` overwrites the value Tips_Link has
            // just set on the same entry.
            entries[n++].enabled = bot || retiring ? 0 : 1;
        }
    } else {
        Tips_Action(entries[n++], user->Shortlist_Has(id) ? FE_TIP_TEXT_UNSHORTLIST : FE_TIP_TEXT_SHORTLIST, id, 1, true);
        Tips_Action(entries[n++], 318, id, 5,
                    user->Is_Negotiation_Pending(id, 3049) == 0 && player->Get_Transfer_Status() != 512 &&
                        !player->Is_On_Loan() && !retiring);
        Tips_Action(entries[n++], FE_TIP_TEXT_ASK_LOAN, id, 3,
                    user->Is_Negotiation_Pending(id, 3110) == 0 && !player->Is_On_Loan() && !retiring);
        // A bot, or a user without a scout, gets no scouting entry at all instead of a disabled
        // one.
        if (cKT_NG_Scout* scout = bot ? nullptr : Get_User_Scout()) {
            const bool covered = scout->Find_Task(id) != nullptr;
            // The reference level and the full list limit only new tasks; an existing one can be
            // cancelled regardless.
            Tips_Action(entries[n++], covered ? 369 : 368, id, 30,
                        covered || (!player->Is_Above_Reference_Level() && !scout->Is_Task_List_Full()));
        }
        if (with_link) {
            Tips_Link(entries[n], FE_TIP_TEXT_DETAILS, id, FE_TIP_OTHER_PLAYER_SCREEN);
            entries[n++].enabled = bot ? 0 : 1;
        }
    }
    // The entries are gathered locally first because the tree is allocated with the final count,
    // known only now.
    tree.AllocItems(n);
    for (int32_t i = 0; i < n; ++i) *tree.GetItem(i) = entries[i];
    return 1;
}

namespace {
// The active menu is one of the screens (its link would lead where the user is already).
bool Tips_Active_Screen_In(std::initializer_list<uint16_t> screens) {
    const cUI_FlowNode* active = Tips_Active_Menu();
    // Without an active menu the answer is false, so the callers keep their link.
    if (active == nullptr) return false;
    const uint16_t index = active->GetID().GetItemIndex();
    for (uint16_t s : screens)
        if (s == index) return true;
    return false;
}

bool Tips_Message(int32_t type, cID about) {
    return KT_Informer_Queries().Find_Message(type, about) != cKT_Informer_Queries::NOT_FOUND;
}

// The board's three requests (actions 14-16) about `id`, each enabled unless the user's rule refuses it.
int32_t Tips_Board_Items(UIP_InfoItem* entries, cKT_User& user, cID id) {
    const int32_t texts[] = {303, 304, 305};
    // The request number serves as array index, text index and offset of the action, so the
    // requests must run from 0 to 2. Request 2 becomes entry 2 with action 16, and
    // ToolTip_Run_Action subtracts 14 again. The caller must leave three free slots at `entries`.
    for (int32_t r = cKT_User::REQUEST_FUNDS; r <= cKT_User::REQUEST_MEETING; ++r)
        Tips_Action(entries[r], texts[r], id, 14 + r, user.Board_Request_Refusal(r) == 0);
    return 3;
}

int32_t Tips_Fill(cUIP_Tree& tree, const UIP_InfoItem* entries, int32_t n) {
    // A count of 0 is allowed: it gives an empty menu and still returns 1.
    tree.AllocItems(n);
    for (int32_t i = 0; i < n; ++i) *tree.GetItem(i) = entries[i];
    return 1;
}

const cKT_Club* Tips_User_Club(cKT_User& user) {
    return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(user.Get_Club_ID(nullptr)) : nullptr;
}
}  // namespace

int32_t ToolTip_User(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Current_User() : nullptr;
    if (user == nullptr || !Tips_Is(item.linked_id, KTCORE_TYPEID_User)) return 0;
    UIP_InfoItem entries[4] = {};
    int32_t n = Tips_Board_Items(entries, *user, item.linked_id);
    // The link carries the user's person id, while the board entries keep the user id of the item.
    if (!Tips_Active_Screen_In({FE_TIP_USER_SCREEN})) Tips_Link(entries[n++], FE_TIP_TEXT_DETAILS, user->Get_Person_ID(), FE_TIP_USER_SCREEN);
    return Tips_Fill(tree, entries, n);
}

// Sorts people into three cases. A chairman gets the three board requests, staff of another club a
// single action 20, and the user's own staff the talk, release and setting entries with a link.
// Without a club for the user nothing opens.
int32_t ToolTip_Person(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    const cID id = item.linked_id;
    const bool chairman = Tips_Is(id, KTCORE_TYPEID_Chairman);
    const bool staff = Tips_Is(id, KTCORE_TYPEID_Manager) || Tips_Is(id, KTCORE_TYPEID_Scout) ||
                       Tips_Is(id, KTCORE_TYPEID_Coach) || Tips_Is(id, KTCORE_TYPEID_Physio) ||
                       Tips_Is(id, KTCORE_TYPEID_ComManager);
    // A stadium, or any other type, opens nothing.
    if ((!chairman && !staff) || KT_Game_Core == nullptr) return 0;
    cKT_User* user = KT_Current_User();
    const cKT_Club* club = user != nullptr ? Tips_User_Club(*user) : nullptr;
    // A chairman is not looked up as a person; his menu needs only the id, so `person` stays null
    // on that path and must not be used before the chairman branch returns.
    cKT_Person* person = chairman ? nullptr : KT_Find_Person(id);
    if (club == nullptr || (!chairman && person == nullptr)) return 0;
    UIP_InfoItem entries[4] = {};
    int32_t n = 0;
    if (chairman) return Tips_Fill(tree, entries, Tips_Board_Items(entries, *user, id));
    if (person->Get_Club_ID(nullptr) != club->id) {
        // One open message of the three types about this person is enough to disable the entry.
        Tips_Action(entries[n++], 302, id, 20, !Tips_Message(346, id) && !Tips_Message(298, id) && !Tips_Message(310, id));
        return Tips_Fill(tree, entries, n);
    }
    // The kind of staff picks both the message type that blocks a talk and the screen of the link;
    // the tests below use `screen` to tell the kinds apart.
    int32_t status_message = 0;
    uint16_t screen = 0;
    if (Tips_Is(id, KTCORE_TYPEID_Physio)) {
        status_message = 307;
        screen = FE_TIP_PHYSIO_SCREEN;
    } else if (Tips_Is(id, KTCORE_TYPEID_Scout)) {
        status_message = 295;
        screen = FE_TIP_SCOUT_SCREEN;
    } else if (Tips_Is(id, KTCORE_TYPEID_Coach)) {
        status_message = 343;
        screen = FE_TIP_COACH_SCREEN;
    } else {
        return Tips_Fill(tree, entries, 0);  // his manager or business manager: an empty menu
    }
    // Talk and release share one condition: neither the message of his kind nor message 1714 about
    // him may be there.
    const bool talk = !Tips_Message(status_message, id) && !Tips_Message(1714, id);
    Tips_Action(entries[n++], 301, id, 21, talk);
    Tips_Action(entries[n++], FE_TIP_TEXT_RELEASE, id, 22, talk);
    const bool automatic = person->Is_User_Hire();
    // Physio and coach each have their own switch entry, actions 31 and 26; a scout has none. The
    // array is therefore never overfilled: two actions, one switch and the link make four.
    if (screen == FE_TIP_PHYSIO_SCREEN) Tips_Action(entries[n++], automatic ? 405 : 406, id, 31, true);
    if (screen == FE_TIP_COACH_SCREEN) Tips_Action(entries[n++], automatic ? 405 : 407, id, 26, true);
    // On any of the three staff screens the link is dropped, even if the open screen belongs to
    // another kind of staff.
    if (!Tips_Active_Screen_In({FE_TIP_COACH_SCREEN, FE_TIP_PHYSIO_SCREEN, FE_TIP_SCOUT_SCREEN}))
        Tips_Link(entries[n++], FE_TIP_TEXT_DETAILS, id, screen);
    return Tips_Fill(tree, entries, n);
}

int32_t ToolTip_Club(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    const cID id = item.linked_id;
    if (KT_Game_Core == nullptr || !Tips_Is(id, KTCORE_TYPEID_Club)) return 0;
    const cKT_Club* club = KT_Game_Core->clubs.Find(id);
    if (club == nullptr) return 0;
    // Only the screen is compared, not its context, so the link is also missing when the open club
    // page shows a different club.
    const bool with_link = !Tips_Active_Screen_In({FE_TIP_OWN_CLUB_SCREEN, FE_TIP_CLUB_SCREEN, FE_TIP_CUP_CLUB_SCREEN});
    cKT_User* user = KT_Current_User();
    UIP_InfoItem entries[4] = {};
    int32_t n = 0;
    if (club->Is_User_Club()) {
        if (with_link) Tips_Link(entries[n++], FE_TIP_TEXT_DETAILS, id, FE_TIP_OWN_CLUB_SCREEN);
        // Offset by `n` because the link may already hold slot 0; with it the three requests fill
        // slots 1 to 3, the end of the array.
        if (user != nullptr) n += Tips_Board_Items(entries + n, *user, id);
        return Tips_Fill(tree, entries, n);
    }
    cKT_NG_Scout* scout = user != nullptr ? Get_User_Scout() : nullptr;
    // Another club's menu depends on the scout: without one not even the link is shown.
    if (scout == nullptr) return 0;
    const bool covered = scout->Find_Task(id) != nullptr;
    Tips_Action(entries[n++], covered ? 369 : 368, id, 34, covered || !scout->Is_Task_List_Full());
    // The club's home league decides which of the two pages opens: the club page if it counts as a
    // league, else the cup club page.
    if (with_link)
        Tips_Link(entries[n++], FE_TIP_TEXT_DETAILS, id,
                  KT_Comp_Queries().Is_League(club->home_league) ? FE_TIP_CLUB_SCREEN : FE_TIP_CUP_CLUB_SCREEN);
    return Tips_Fill(tree, entries, n);
}

namespace {
// Action 6: a listed player comes off the list (his listing's news once, the loan requests gone); an unlisted
// one goes on it and the offers about him are dropped. A player held by a deal or another listing stays as he is.
int32_t Tips_Transfer_List(cKT_Player& player, cID id) {
    const uint16_t status = player.Get_Transfer_Status();
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    // The first mask is the second plus 0x08, so only a status with 0x08 alone of these bits gets
    // past the inner test. Status 8 becomes 1; status 0x10 returns unchanged; status 1 or 64
    // misses both masks and becomes 8 below.
    if ((status & (0x08u | 0x10u | 0x20u | 0x2000u)) != 0) {
        if ((status & (0x10u | 0x20u | 0x2000u)) != 0) return 1;
        player.Set_Transfer_Status(1);
        // The search by value keeps a second unlisting of the same player from adding the news
        // again while the first is still in the inbox.
        if (inbox.Find_Message_By_Value(225, id.GetValue()) == cKT_Informer_Queries::NOT_FOUND) {
            if (cKT_IMBase* news = inbox.Add_Message(cID(KTCORE_TYPEID_News, 0), 225, &id, 1)) news->Extra_ID = id.GetValue();
        }
        inbox.Remove_Messages_Of_Type_From_Source(3113, id);
        return 1;
    }
    inbox.Remove_Messages_Of_Type_From_Source(292, id);
    player.Set_Transfer_Status(8);
    inbox.Remove_Offer_Messages(id);
    return 1;
}

// Actions 14-16 take the user, a club or a chairman.
bool Tips_Board_Target(cID id) {
    // The three kinds are those whose menus carry the board entries. A true result also means that
    // there is a current user, which actions 14 to 16 use without a check of their own.
    return KT_Current_User() != nullptr &&
           (Tips_Is(id, KTCORE_TYPEID_User) || Tips_Is(id, KTCORE_TYPEID_Club) || Tips_Is(id, KTCORE_TYPEID_Chairman));
}

// Actions 20-22 take a scout, coach, physio or business manager.
cKT_Person* Tips_Staff(cID id) {
    const bool staff = Tips_Is(id, KTCORE_TYPEID_Scout) || Tips_Is(id, KTCORE_TYPEID_Coach) ||
                       Tips_Is(id, KTCORE_TYPEID_Physio) || Tips_Is(id, KTCORE_TYPEID_ComManager);
    return staff ? KT_Find_Person(id) : nullptr;
}

int32_t Tips_Flip_Automatic(cID id, uint16_t type) {
    // The type passed in ties the action to one kind of staff: action 26 reaches only coaches, 31
    // only physios. The flag flipped is the one that ToolTip_Person reads to pick its text.
    cKT_Person* person = Tips_Is(id, type) ? KT_Find_Person(id) : nullptr;
    if (person == nullptr) return 0;
    person->Set_User_Hire(!person->Is_User_Hire());
    return 1;
}

// The notice that the bid went to the player's club; nothing opens when the list did not take it.
constexpr uint16_t FE_TIP_OFFER_MADE_NOTICE = 4069;
int32_t Tips_Make_Offer(cKT_Player* player, cID id) {
    // The bid is made first and then looked up in the transfer list by player and club; that
    // lookup is the only way to learn here whether it was taken.
    cKT_Player::User_Offer(player);
    const cID club = KT_Current_User_Club();
    if (club.GetValue() == 0 || KT_TransferList().Find_Offer(id, club) == nullptr) return 0;
    cUI_System* ui = cUI_System::Get();
    cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    cUI_FlowNode* notice =
        flow != nullptr ? flow->Find_Node_By_ID(cID(UILIB_TYPEID::FlowBox, FE_TIP_OFFER_MADE_NOTICE)) : nullptr;
    // A missing UI or notice node only skips the notice. The bid is already in the list, so the
    // result is still 1.
    if (notice != nullptr) flow->Open_Menu(nullptr, id, notice);
    return 1;
}

int32_t Tips_Player_Action(int32_t action, cID id) {
    // One check for all the player actions. It also guarantees KT_Game_Core for the actions that
    // use its informer.
    cKT_Player* player = Tips_Player(id);
    if (player == nullptr) return 0;
    switch (action) {
        case 3: cKT_Player::Prepare_User_Offer(player); return 1;
        case 4: cKT_Player::User_Approach(player); return 1;
        case 5: return Tips_Make_Offer(player, id);
        case 6: return Tips_Transfer_List(*player, id);
        // 0x40 is 64 and 0x80 is 128: a status with either bit goes back to 1, any other becomes
        // 64. So 1 turns into 64 and 64 into 1.
        case 7: player->Set_Transfer_Status((player->Get_Transfer_Status() & (0x40u | 0x80u)) != 0 ? 1 : 64); return 1;
        case 8: KT_Game_Core->informer.Add_Message(id, 289, &id, 1); return 1;
        case 9: player->Post_Status_Message(); return 1;
        default: return 0;
    }
}
}  // namespace

// Dispatches an accepted entry by its number. The target's kind is checked again at this point for
// the actions that change something here, since the id comes from the item and not from the filler
// that built it. Unknown numbers return 0; the match and sheet actions are passed on to their own
// handlers.
int32_t ToolTip_Run_Action(int32_t action, UIP_InfoItem& item) {
    switch (action) {
        case 1: return Tips_Toggle_Shortlist(item);
        // These three are accepted without doing anything here.
        case 2:
        case 12:
        case 13: return 1;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: return Tips_Player_Action(action, item.linked_id);
        case 14:
        case 15:
        case 16: {
            if (!Tips_Board_Target(item.linked_id)) return 0;
            // Turns actions 14, 15 and 16 back into requests 0, 1 and 2, the reverse of
            // Tips_Board_Items. The current user was checked by Tips_Board_Target.
            KT_Current_User()->Make_Board_Request(action - 14);
            return 1;
        }
        case 21:
        case 22: {
            cKT_Person* person = Tips_Staff(item.linked_id);
            if (person == nullptr) return 0;
            if (action == 21) person->Post_Status_Message();
            // The release asks first, naming him and his pay-off.
            if (action == 22) NDS_Release_Staff(item.linked_id);
            return 1;
        }
        case 26: return Tips_Flip_Automatic(item.linked_id, KTCORE_TYPEID_Coach);
        case 31: return Tips_Flip_Automatic(item.linked_id, KTCORE_TYPEID_Physio);
        case 10: return Tips_Player(item.linked_id) != nullptr && Get_User_Coach() != nullptr ? 1 : 0;
        case 11: return Tips_Player(item.linked_id) != nullptr ? 1 : 0;
        // The staff member's own operation is empty for every kind of staff.
        case 20: {
            const cID id = item.linked_id;
            const bool staff = Tips_Is(id, KTCORE_TYPEID_Scout) || Tips_Is(id, KTCORE_TYPEID_Coach) ||
                               Tips_Is(id, KTCORE_TYPEID_Physio) || Tips_Is(id, KTCORE_TYPEID_ComManager);
            // Nothing is changed here; the kind of staff alone decides between 999 and 0.
            return staff ? 999 : 0;
        }
        case 23:
        case 24:
        case 25: return Tips_Is(item.linked_id, KTCORE_TYPEID_Scout) ? 1 : 0;
        // The player is checked before the task is touched, because && stops at the first false.
        // Success is 999 here, while the country, competition and club tasks return 1.
        case 30: return Tips_Player(item.linked_id) != nullptr && Tips_Scout_Task(item.linked_id, KT_SCOUT_TASK_PLAYER) ? 999 : 0;
        case 32:
            return Tips_Is(item.linked_id, KTCORE_TYPEID_Country) && Tips_Scout_Task(item.linked_id, KT_SCOUT_TASK_COUNTRY) ? 1 : 0;
        case 33: {
            const bool competition = Tips_Is(item.linked_id, KTCORE_TYPEID_League) || Tips_Is(item.linked_id, KTCORE_TYPEID_Cup);
            // A cup is scouted as a league too: its id goes into the `league` field of the task.
            return competition && Tips_Scout_Task(item.linked_id, KT_SCOUT_TASK_LEAGUE) ? 1 : 0;
        }
        case 34: return Tips_Is(item.linked_id, KTCORE_TYPEID_Club) && Tips_Scout_Task(item.linked_id, KT_SCOUT_TASK_CLUB) ? 1 : 0;
        case 17:
        case 18:
        case 19: return ToolTip_Match_Action(action, item);
        case 28:
        case 29: return ToolTip_Sheet_Action(action, item);
        default: return 0;
    }
}

// Ties the item kinds to their fillers and sets the one handler for accepted entries. A kind must
// be listed here for its filler to be reached this way; ToolTip_Player_Link is not, since
// ToolTip_Player calls it.
void Install_Tool_Tip_Fillers() {
    for (int32_t kind : {2, 4, 5, 7}) cUIP_Tree::SetFiller(kind, ToolTip_Empty);
    cUIP_Tree::SetFiller(1, ToolTip_Player);
    cUIP_Tree::SetFiller(8, ToolTip_Competition);
    cUIP_Tree::SetFiller(10, ToolTip_Fixture);
    cUIP_Tree::SetFiller(3, ToolTip_Person);
    cUIP_Tree::SetFiller(9, ToolTip_Club);
    cUIP_Tree::SetFiller(11, ToolTip_User);
    cUIP_Tree::SetItemActions(ToolTip_Run_Action);
}

cUI_FlowNode* cFR_Flow::Open_Linked_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) {
    // The cast also gives null for a null node, so a missing node and one that isn't a cFR_Base
    // both end with nothing opened.
    auto* target = dynamic_cast<cFR_Base*>(node);
    if (target == nullptr) return nullptr;
    // The pop-up itself is no source for the menu: its opener deletes it once the link is followed. A dialog keeps
    // the menu it was opened over beneath it through that menu's top element; a screen, as the hub's, has none.
    cUI_Base* parent = nullptr;
    if (target->Is_Dialog()) {
        cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
        // Without an element, a scene or any elements in it, the dialog opens with a null parent,
        // just as a screen does.
        if (scene != nullptr && !scene->GetElements().empty()) parent = scene->GetElements().front();
    }
    return Hub_Open_Over_Desk(system, target, parent, context, true);
}
