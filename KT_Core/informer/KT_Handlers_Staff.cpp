/** @file KT_Handlers_Staff.cpp Messages about backroom staff: diagnoses, experience bands, scout reports, hirings and firings. */
#include "KT_Handlers_Staff.h"

#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "KT_Person_Lookup.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Person.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cLuaVM.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

using Out = cKT_ISMessageTemplate**;
using Store = void (*)(const KT_MessageArgs& args);

constexpr int32_t REFUSE_NOT_A_COACH = 10;
// A scout's league task over a whole country names this pseudo-league.
constexpr uint16_t WHOLE_COUNTRY_LEAGUE = 31268;
constexpr const char* JUST_SIGNED = "gMemoryTable.person.Contract_Renew_Rej_Just_Signed";

enum Post { SCOUT, PHYSIO, COACH };

cKT_Text_Context& Staff_Tokens() { return KT_Text_Context(); }

uint16_t Post_Type(Post post) {
    switch (post) {
        case SCOUT: return KTCORE_TYPEID_Scout;
        case PHYSIO: return KTCORE_TYPEID_Physio;
        case COACH: return KTCORE_TYPEID_Coach;
    }
    return 0;
}

cID Post_Holder(const cKT_Club& club, Post post) {
    switch (post) {
        case SCOUT: return club.staff.scout;
        case PHYSIO: return club.staff.physio;
        case COACH: return club.staff.coach;
    }
    return cID();
}

cID User_Club_ID() {
    const cKT_User* user = KT_Current_User();
    const cID club = user != nullptr ? user->Get_Club_ID(nullptr) : cID();
    return Is_Club(club) ? club : cID();
}

cKT_Club* Staff_User_Club() {
    const cID club = User_Club_ID();
    return Is_Club(club) ? KT_Find_Club(club) : nullptr;
}

// A run of one template is taken without a draw.
cKT_ISMessageTemplate* Run(int32_t first, int32_t count) { return count == 1 ? Fixed(first) : Draw_Run(first, count); }

// Staff = the own id of the user club's holder of the post; false without a user club or a holder of the
// post's kind.
bool Take_User_Staff(Post post) {
    const cKT_Club* club = Staff_User_Club();
    if (club == nullptr) return false;
    const cID holder = Post_Holder(*club, post);
    const cKT_Person* person = Is_Typed(holder, Post_Type(post)) ? KT_Find_Person(holder) : nullptr;
    if (person == nullptr) return false;
    cID own;
    person->Get_ID(&own);
    Staff_Tokens().staff = own;
    return true;
}

// The memories of the kind the script global names that a person holds; a missing name reads kind 0.
int32_t Person_Memory_Count(cID id, const char* name) {
    const cKT_Person* person = KT_Find_Person(id);
    int32_t kind = 0;
    LUA_VM().GetData_Z32(name, kind);
    return person != nullptr ? Memory_QueryTotalOfType(nullptr, person, cID::FromValue(static_cast<uint32_t>(kind))) : 0;
}

// --- What the user club's staff messages store from their arguments.
void Store_Nothing(const KT_MessageArgs& /*args*/) {}
void Store_Patient(const KT_MessageArgs& args) { Staff_Tokens().players[0] = Argument(args, 1); }
// The poster passes the experience band itself, not a pointer to it.
void Store_Band(const KT_MessageArgs& args) { Staff_Tokens().numbers[0] = Argument_Value(args, 1); }
void Store_Country(const KT_MessageArgs& args) { Staff_Tokens().country = Argument(args, 1); }
void Store_Club(const KT_MessageArgs& args) { Staff_Tokens().clubs[0] = Argument(args, 1); }

template <Post POST, Store STORE, int32_t FIRST, int32_t COUNT>
int32_t User_Staff(const KT_MessageArgs& args, Out out) {
    if (!Take_User_Staff(POST)) return REFUSE_DERIVED;
    STORE(args);
    return Accept(Run(FIRST, COUNT), out);
}

// A scout's league task: a whole-country task takes the country task's wording.
template <int32_t FIRST, int32_t COUNTRY_FIRST, int32_t COUNT>
int32_t Scout_League(const KT_MessageArgs& args, Out out) {
    if (!Take_User_Staff(SCOUT)) return REFUSE_DERIVED;
    const cID league = Argument(args, 1);
    Staff_Tokens().league_1 = league.GetItemIndex();
    Staff_Tokens().country = Argument(args, 2);
    return Accept(Run(league.GetItemIndex() == WHOLE_COUNTRY_LEAGUE ? COUNTRY_FIRST : FIRST, COUNT), out);
}

// The physio's notes: no message at all without a user club or a physio.
template <int32_t FIRST>
int32_t Physio_Note(const KT_MessageArgs& /*args*/, Out out) {
    const cKT_Club* club = Staff_User_Club();
    if (club == nullptr) return ACCEPTED;
    const cID physio = club->staff.physio;
    Staff_Tokens().staff = physio;
    if (!Is_Typed(physio, KTCORE_TYPEID_Physio)) return ACCEPTED;
    return Accept(Draw_Run(FIRST, 2), out);
}

// A staff member's reaction to his contract; one who has just signed says so, and that message opens nothing.
template <Post POST, int32_t FIRST>
int32_t Contract_Reaction(const KT_MessageArgs& /*args*/, Out out) {
    const cKT_Club* club = Staff_User_Club();
    if (club == nullptr) return ACCEPTED;
    const cID holder = Post_Holder(*club, POST);
    Staff_Tokens().staff = holder;
    if (!Is_Typed(holder, Post_Type(POST))) return REFUSE_DERIVED;
    if (Person_Memory_Count(holder, JUST_SIGNED) != 0) {
        cKT_ISMessageTemplate* drawn = Draw_Pair(3183, 3184);
        Set_No_Open_Action(drawn, true);
        return Accept(drawn, out);
    }
    return Accept(Draw_Run(FIRST, 3), out);
}

template <Post POST, int32_t FIRST>
int32_t Staff_Fired(const KT_MessageArgs& args, Out out) {
    cKT_Text_Context& tokens = Staff_Tokens();
    tokens.clubs[0] = Argument(args, 1);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_DERIVED;
    tokens.manager = Argument(args, 2);
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    tokens.staff = Argument(args, 3);
    if (!Is_Typed(tokens.staff, Post_Type(POST))) return REFUSE_DERIVED;
    return Accept(Draw_Run(FIRST, 2), out);
}

// The club is the hired member's own; at the user's club the user stands as its manager.
template <Post POST, int32_t FIRST, int32_t WRONG_STAFF>
int32_t Staff_Hired(const KT_MessageArgs& args, Out out) {
    cKT_Text_Context& tokens = Staff_Tokens();
    tokens.staff = Argument(args, 1);
    if (!Is_Typed(tokens.staff, Post_Type(POST))) return WRONG_STAFF;
    const cID club = Club_Of(tokens.staff);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_DERIVED;
    tokens.manager = Club_Manager(club);
    const cKT_User* user = KT_Current_User();
    if (user != nullptr && club == User_Club_ID()) user->Get_ID(&tokens.manager);
    if (!Is_Manager(tokens.manager)) return REFUSE_MANAGER_TYPE;
    return Accept(Draw_Run(FIRST, 2), out);
}

int32_t Coach_Remark(const KT_MessageArgs& args, Out out) {  // 760
    Staff_Tokens().staff = Argument(args, 1);
    if (!Is_Typed(Staff_Tokens().staff, KTCORE_TYPEID_Coach)) return REFUSE_DERIVED;
    return Accept(Draw_Run(760, 3), out);
}

int32_t Contract_Announced(const KT_MessageArgs& args, Out out) {  // 1714
    Staff_Tokens().staff = Argument(args, 1);
    return Accept(Draw_Run(1714, 5), out);
}

}  // namespace

void KT_Register_Staff_Handlers() {
    using Inbox = cKT_InformerSystem;
    Inbox::Set_Handler(1754, User_Staff<PHYSIO, Store_Patient, 1754, 5>);
    Inbox::Set_Handler(1822, User_Staff<PHYSIO, Store_Patient, 1822, 2>);
    Inbox::Set_Handler(1816, User_Staff<PHYSIO, Store_Band, 1816, 3>);
    Inbox::Set_Handler(1813, User_Staff<COACH, Store_Band, 1813, 3>);
    Inbox::Set_Handler(1819, User_Staff<SCOUT, Store_Band, 1819, 3>);
    Inbox::Set_Handler(1762, Physio_Note<1762>);
    Inbox::Set_Handler(1765, Physio_Note<1765>);
    Inbox::Set_Handler(1768, Physio_Note<1768>);
    Inbox::Set_Handler(1771, Physio_Note<1771>);
    Inbox::Set_Handler(1777, User_Staff<SCOUT, Store_Nothing, 1777, 3>);
    Inbox::Set_Handler(1848, User_Staff<SCOUT, Store_Nothing, 1848, 1>);
    Inbox::Set_Handler(1780, User_Staff<SCOUT, Store_Country, 1780, 3>);
    Inbox::Set_Handler(1849, User_Staff<SCOUT, Store_Country, 1849, 1>);
    Inbox::Set_Handler(1783, Scout_League<1783, 1780, 3>);
    Inbox::Set_Handler(1850, Scout_League<1850, 1849, 1>);
    Inbox::Set_Handler(1786, User_Staff<SCOUT, Store_Club, 1786, 3>);
    Inbox::Set_Handler(1851, User_Staff<SCOUT, Store_Club, 1851, 1>);
    Inbox::Set_Handler(295, Contract_Reaction<SCOUT, 295>);
    Inbox::Set_Handler(307, Contract_Reaction<PHYSIO, 307>);
    Inbox::Set_Handler(343, Contract_Reaction<COACH, 343>);
    Inbox::Set_Handler(416, Staff_Fired<COACH, 416>);
    Inbox::Set_Handler(418, Staff_Fired<PHYSIO, 418>);
    Inbox::Set_Handler(1203, Staff_Fired<SCOUT, 1203>);
    Inbox::Set_Handler(420, Staff_Hired<COACH, 420, REFUSE_NOT_A_COACH>);
    Inbox::Set_Handler(422, Staff_Hired<PHYSIO, 422, REFUSE_DERIVED>);
    Inbox::Set_Handler(1205, Staff_Hired<SCOUT, 1205, REFUSE_DERIVED>);
    Inbox::Set_Handler(760, Coach_Remark);
    Inbox::Set_Handler(1714, Contract_Announced);
}
