/** @file KT_Handler_Blocks.cpp What the message handlers are built from: arguments, refusals, lookups, draws and checks. */
#include "KT_Handler_Blocks.h"

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_PnP_Lookups.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cLuaVM.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// Null until KT_Set_Handler_Inbox is called. Nothing here deletes it, so whoever sets it keeps
// ownership and has to set null before the inbox goes away.
cKT_InformerSystem* g_inbox = nullptr;

// The first row whose bits meet the word; the last row is the else row.
template <typename Row>
int32_t First_Row(uint16_t status, const Row* rows, int32_t count) {
    // The loop stops one short of the end, so the last row's bits are never tested: with three
    // rows, rows 0 and 1 are tried and row 2 is the answer when neither meets. Row order is
    // priority, since a status with several bits set takes the earliest match.
    for (int32_t i = 0; i + 1 < count; ++i)
        if ((status & rows[i].bits) != 0) return i;
    // A count of 0 gives -1 here, so callers must rule out an empty table before they index with
    // the result.
    return count - 1;
}
}  // namespace

cKT_InformerSystem* KT_Handler_Inbox() { return g_inbox; }
void KT_Set_Handler_Inbox(cKT_InformerSystem* inbox) { g_inbox = inbox; }

namespace kt_handler {

// Handlers number arguments from 1 while At counts from 0, so argument 1 reads At(0).
cID Argument(const KT_MessageArgs& args, int32_t n) { return args.At(n - 1); }
int32_t Argument_Value(const KT_MessageArgs& args, int32_t n) { return static_cast<int32_t>(Argument(args, n).GetValue()); }
bool Argument_Set(const KT_MessageArgs& args, int32_t n) { return Argument(args, n).GetValue() != 0; }

// An id with the right type but item index 0 counts as empty.
bool Is_Typed(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }
bool Is_Player(cID id) { return Is_Typed(id, KTCORE_TYPEID_Player); }
bool Is_Club(cID id) { return Is_Typed(id, KTCORE_TYPEID_Club); }
bool Is_League(cID id) { return Is_Typed(id, KTCORE_TYPEID_League); }
bool Is_Cup(cID id) { return Is_Typed(id, KTCORE_TYPEID_Cup); }
// A user counts as a manager too, so an id accepted here may carry either type.
bool Is_Manager(cID id) { return Is_Typed(id, KTCORE_TYPEID_Manager) || Is_Typed(id, KTCORE_TYPEID_User); }

cKT_Player* Player_Object(cID player) { return Is_Player(player) ? KT_Find_Player(player) : nullptr; }

cID Player_Club(cID player) {
    const cKT_Player* object = Player_Object(player);
    return object != nullptr ? object->Get_Club_ID(nullptr) : cID();
}

// The outcome is read from the id alone, which starts empty, so callers test it with Is_Club
// before a lookup.
cID Club_Of(cID any) {
    cID club;
    cKT_TypeInfo::To_Club_ID(any, &club);
    return club;
}

cKT_Club* Club_Object_Of(cID any) {
    const cID club = Club_Of(any);
    return Is_Club(club) ? KT_Find_Club(club) : nullptr;
}

cID Club_Manager(cID club) {
    const cKT_Club* object = Is_Club(club) ? KT_Find_Club(club) : nullptr;
    return object != nullptr ? object->staff.manager : cID();
}

cID Club_League(cID club) {
    const cKT_Club* object = Is_Club(club) ? KT_Find_Club(club) : nullptr;
    return object != nullptr ? object->competition : cID();
}

cID Club_Stadium(cID club) {
    const cKT_Club* object = Is_Club(club) ? KT_Find_Club(club) : nullptr;
    return object != nullptr ? object->stadium : cID();
}

bool Is_User_Club(cID club) {
    const cKT_Club* object = Is_Club(club) ? KT_Find_Club(club) : nullptr;
    return object != nullptr && object->Is_User_Club();
}

cKT_Competition* Running_Competition(cID league) {
    return Is_League(league) ? KT_Get_Running_Competition(league.GetItemIndex()) : nullptr;
}

cID User_Club_League() {
    const cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    return user != nullptr ? Club_League(user->Get_Club_ID(nullptr)) : cID();
}

// The script variable called name holds the number of the memory type, which is then wrapped as an
// id for the query. An id that finds no player counts as 0 memories.
int32_t Memory_Count(cID player, const char* name) {
    const cKT_Player* object = Player_Object(player);
    if (object == nullptr) return 0;
    int32_t type = 0;
    LUA_VM().GetData_Z32(name, type);
    return Memory_QueryTotalOfType(nullptr, object, cID::FromValue(static_cast<uint32_t>(type)));
}

namespace {
Draw_Observer g_draw_observer = nullptr;
}  // namespace

void Set_Draw_Observer(Draw_Observer observer) { g_draw_observer = observer; }

// The observer hears the index before the inbox is checked, so it is told of a draw even when null
// comes back.
cKT_ISMessageTemplate* Fetch(int32_t index) {
    if (g_draw_observer != nullptr) g_draw_observer(index);
    return g_inbox != nullptr ? g_inbox->Get_Template(index) : nullptr;
}

cKT_ISMessageTemplate* Draw_List(const int32_t* list, int32_t n) {
    // The generator never answers a negative value, so the remainder is a position.
    const int32_t r = Random_Next();
    // The random number is taken before n is tested, so an empty list still uses up one draw. With
    // r = 17 and n = 5 the remainder 2 picks the third entry.
    return n > 0 ? Fetch(list[r % n]) : nullptr;
}

cKT_ISMessageTemplate* Fixed(int32_t index) { return Fetch(index); }

cKT_ISMessageTemplate* Draw_Pair(int32_t a, int32_t b) { return Fetch(Random_Next() % 2 == 0 ? a : b); }

// The out pointer is written on refusal as well, so the caller then finds null there and not an
// older template.
int32_t Accept(cKT_ISMessageTemplate* drawn, cKT_ISMessageTemplate** out) {
    if (out != nullptr) *out = drawn;
    return drawn != nullptr ? ACCEPTED : REFUSE_DERIVED;
}

// This changes the template itself, so the flag stays as set until another call; pass false to
// clear it.
void Set_No_Open_Action(cKT_ISMessageTemplate* drawn, bool set) {
    if (drawn == nullptr) return;
    drawn->Flags = set ? (drawn->Flags | KT_TEMPLATE_NO_OPEN_ACTION) : (drawn->Flags & ~KT_TEMPLATE_NO_OPEN_ACTION);
}

int32_t Status_Ladder_Row(uint16_t status, const Ladder_Row* rows, int32_t count) {
    return First_Row(status, rows, count);
}

// All checks run before the first token is written, so a refusal leaves the text context and facts
// as they were. The test relies on ACCEPTED being 0.
int32_t Player_Club_Manager(const KT_MessageArgs& args, PCM_Facts* facts) {
    PCM_Facts found;
    if (const int32_t refused = Check_Player_Club_Manager(args, &found)) return refused;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = found.player;
    tokens.clubs[0] = found.club;
    tokens.manager = found.manager;
    if (facts != nullptr) *facts = found;
    return ACCEPTED;
}

// REFUSE_PLAYER means the argument itself was no player; REFUSE_DERIVED means the club or manager
// looked up from him was missing.
int32_t Check_Player_Club_Manager(const KT_MessageArgs& args, PCM_Facts* facts) {
    const cID player = Argument(args, 1);
    if (!Is_Player(player)) return REFUSE_PLAYER;
    const cID club = Player_Club(player);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    const cID manager = Club_Manager(club);
    if (!Is_Manager(manager)) return REFUSE_DERIVED;
    if (facts != nullptr) *facts = PCM_Facts{player, club, manager};
    return ACCEPTED;
}

}  // namespace kt_handler

namespace kt_handler {

// An unknown player gives 0, which meets no row's bits and so lands on a ladder's else row.
uint16_t Player_Status(cID player) {
    const cKT_Player* object = Player_Object(player);
    return object != nullptr ? object->Get_Transfer_Status() : 0;
}

cKT_TransOffer* Offer_By_ID(cID offer) {
    // Offer numbers wrap through 0, so only the type tells an offer id from the empty one.
    if (offer.GetTypeIndex() != KTCORE_TYPEID_TransOffer) return nullptr;
    return KT_TransferList().Find_Offer_By_ID(offer);
}

// The offer record is emptied of its player and stamped, but keeps its offer_id.
void Close_Offer(cKT_TransOffer& offer) {
    KT_Informer_Queries().Remove_Messages_Attached_To(offer.offer_id);
    offer.player = cID();
    offer.stamp = KT_Now();
}

// On false the token keeps its earlier value.
bool Take_Person(const KT_MessageArgs& args, int32_t n) {
    const cID player = Argument(args, n);
    if (!Is_Player(player)) return false;
    KT_Text_Context().players[0] = player;
    return true;
}

bool Take_Club(const KT_MessageArgs& args, int32_t n) {
    const cID club = Argument(args, n);
    if (!Is_Club(club)) return false;
    KT_Text_Context().clubs[0] = club;
    return true;
}

cKT_ISMessageTemplate* Draw_Run(int32_t first, int32_t count) {
    int32_t list[7] = {};
    // Clamped to the seven places of the list: first 100 and count 3 give 100 to 102, while a
    // count of 9 uses only the first seven.
    const int32_t n = count < 0 ? 0 : (count > 7 ? 7 : count);
    for (int32_t i = 0; i < n; ++i) list[i] = first + i;
    return Draw_List(list, n);
}

cKT_ISMessageTemplate* Draw_Run_Ladder(uint16_t status, const Run_Row* rows, int32_t count) {
    // Returns without a draw, unlike a matched row whose own count is 0.
    if (count <= 0) return nullptr;
    const Run_Row& row = rows[First_Row(status, rows, count)];
    return Draw_Run(row.first, row.count);
}

}  // namespace kt_handler

namespace kt_handler {

cKT_NG_Manager* Club_Manager_Object(cID club) { return KT_Manager_Of(Club_Manager(club)); }

// For a user's club the answer is the user id, not the manager stored with the club.
cID Club_Manager_Slot(cID club) { return Is_User_Club(club) ? Get_User_ID(nullptr) : Club_Manager(club); }

cPnP_Competition* Definition_At(int32_t index) {
    return KT_PnP_Comp_Sys != nullptr && index > 0 ? KT_PnP_Comp_Sys->Item_At(index) : nullptr;
}

// The definition must be plugged in before the running competition is looked up.
cKT_Competition* Active_Running_Competition(int32_t index) {
    return Active_Definition(index) != nullptr ? KT_Get_Running_Competition(index) : nullptr;
}

cKT_Competition* Running_Competition_At(int32_t line) {
    return KT_Comp_Sys != nullptr && line > 0 ? KT_Comp_Sys->Get_Competition(line) : nullptr;
}

cID Current_User_ID() { return Get_User_ID(nullptr); }

cPnP_Competition* Active_Definition(int32_t index) {
    cPnP_Competition* definition = Definition_At(index);
    return definition != nullptr && definition->Is_Plugged_In() ? definition : nullptr;
}

int32_t Last_Month() {
    const uint32_t month = KT_Game_Core != nullptr ? Packed_Month(KT_Game_Core->clock.packed_now) : 1;
    // January wraps to 12, as do 0 and values above 12; month 5 gives 4. Without a game core the
    // month counts as 1, so the answer is 12.
    return month <= 1 || month > 12 ? 12 : static_cast<int32_t>(month) - 1;
}

}  // namespace kt_handler
