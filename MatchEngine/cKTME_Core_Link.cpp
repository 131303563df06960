/** @file cKTME_Core_Link.cpp The core's answers to the match engine control. */
#include "cKTME_Core_Link.h"

#include "BPC_TypeIDs.h"
#include "cKT_Comp_Queries.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Text_Context.h"
#include "cKT_Fix.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "kt_core.h"
#include "kt_ham.h"

namespace {

cKTME_Core_Link base_link;
// Borrowed, never deleted here. Null means that base_link answers, so there is an instance to
// return in either case.
cKTME_Core_Link* installed = nullptr;

// Looked up afresh on each call, so a change of user or core is seen at once. Null without a core,
// which is why each caller tests the result.
cKT_User* Current_User() { return KT_Game_Core ? KT_Game_Core->users.current_user : nullptr; }

}  // namespace

// Chosen at each call: a reference kept across KTME_Set_Core_Link goes on pointing to the former
// instance.
cKTME_Core_Link& KTME_Core_Link() { return installed ? *installed : base_link; }

// The instance must outlive its installation; pass null before destroying it.
void KTME_Set_Core_Link(cKTME_Core_Link* link) { installed = link; }

// The facts are reset before the fixture is tested, so a null fixture leaves defaults and not the
// values of an earlier call.
bool cKTME_Core_Link::Get_Fixture_Facts(const cKT_Fix* fixture, KTME_Fixture_Facts* facts) {
    if (facts == nullptr) return false;
    *facts = KTME_Fixture_Facts();
    if (fixture == nullptr) return false;
    facts->home_club = fixture->Get_Home_Club_ID();
    facts->away_club = fixture->Get_Away_Club_ID();
    facts->venue = fixture->Get_Venue();
    facts->competition = fixture->Get_Definition_ID();
    fixture->Get_ID(&facts->fixture);
    facts->friendly = fixture->Is_Friendly();
    // A definition id and a plugged-in competition are separate things: this flag tests the
    // competition pointer, not the id copied above.
    facts->has_definition = fixture->Get_PnP_Competition() != nullptr;
    facts->international = fixture->Is_European_Fixture();
    return true;
}

cID cKTME_Core_Link::Get_User_ID() {
    cID id;
    if (cKT_User* user = Current_User()) user->Get_ID(&id);
    return id;
}

cID cKTME_Core_Link::Get_User_Club_ID() {
    cKT_User* user = Current_User();
    return user ? user->Get_Club_ID(nullptr) : cID();
}

cID cKTME_Core_Link::Get_User_Tactic_ID() {
    cKT_User* user = Current_User();
    return user ? user->Get_Tactic_ID() : cID();
}

void cKTME_Core_Link::Set_User_Tactic_ID(cID tactic) {
    if (cKT_User* user = Current_User()) user->Set_Tactic_ID(tactic);
}

const cKT_Tactic* cKTME_Core_Link::Get_User_Tactic_Item(int32_t index) {
    const cKT_User* user = Current_User();
    return user != nullptr ? user->tactics.Get_Tactic(index) : nullptr;
}

cKT_Tactic* cKTME_Core_Link::Get_User_Tactic() {
    const cKT_User* user = Current_User();
    return user != nullptr ? user->Get_Tactic() : nullptr;
}

cID cKTME_Core_Link::Get_Person_Club_ID(cID person) {
    cID club;
    // Item index 0 names nobody, so the lookup is skipped and the null club id is returned.
    if (person.GetItemIndex() != 0) cKT_TypeInfo::To_Club_ID(person, &club);
    return club;
}

bool cKTME_Core_Link::Get_User_Match_Setup(KTME_User_Match_Setup* setup) {
    const cKT_User* user = Current_User();
    if (user == nullptr || setup == nullptr) return false;
    setup->style = user->play_values[0];
    setup->second = user->play_values[1];
    for (int32_t i = 0; i < 4; ++i) setup->factors[i] = user->play_reals[i];
    // The loop below copies with one bound for both arrays; this stops the build if their sizes
    // ever differ.
    static_assert(KTME_User_Match_Setup::PENALTY_TAKERS == cKT_User::PENALTY_TAKERS);
    for (int32_t i = 0; i < KTME_User_Match_Setup::PENALTY_TAKERS; ++i) setup->penalty_takers[i] = user->penalty_order[i];
    return true;
}

int32_t cKTME_Core_Link::Get_Kit_Colour(const cKT_Fix* fixture, int32_t side) {
    return fixture != nullptr ? static_cast<int32_t>(fixture->Get_Team_Kit_Colour(side)) : 9;
}

int32_t cKTME_Core_Link::Get_Cup_Favourite(const cKT_Fix* fixture) { return cKT_HAM::Get_Cup_Favourite(fixture); }

// False for a null fixture, for one whose competition facts cannot be read, and for a competition
// without extra time.
bool cKTME_Core_Link::Allows_Extra_Time(const cKT_Fix* fixture) {
    cKT_Fix_Comp_Facts facts;
    return fixture != nullptr && fixture->Get_Comp_Facts(&facts) && facts.extra_time != 0;
}

bool cKTME_Core_Link::Need_Extra_Time(const cKT_Fix* fixture, int32_t home_goals, int32_t away_goals) {
    return fixture != nullptr && fixture->Need_Extra_Time(home_goals, away_goals);
}

bool cKTME_Core_Link::Need_Penalties(const cKT_Fix* fixture, int32_t home_goals, int32_t away_goals) {
    return fixture != nullptr && fixture->Need_Penalties(home_goals, away_goals);
}

void cKTME_Core_Link::Store_Attendance(cKT_Fix* fixture) {
    if (fixture != nullptr) fixture->Calc_Attendance();
}

// Points into the fixture's own record: what the caller writes changes the fixture directly, and
// the pointer is valid no longer than the fixture.
cKT_Save_Result* cKTME_Core_Link::Get_Saved_Result(cKT_Fix* fixture) {
    return fixture != nullptr ? &fixture->result : nullptr;
}

// Lets the type's handler draw a template, then expands it in a temporary message that is not
// posted. The text is assigned only after the last check, so a false answer leaves it as it was.
bool cKTME_Core_Link::Build_Remark_Text(int32_t type, cID subject, std::string* text) {
    if (KT_Game_Core == nullptr || text == nullptr) return false;
    cKT_InformerSystem& informer = KT_Game_Core->informer;
    if (informer.Templates()[type] == nullptr) return false;
    cKT_Text_Context& tokens = KT_Text_Context();
    // The text context is shared, so ids left by an earlier message could otherwise turn up in
    // this text. The subject set below stays in it after the return.
    for (cID& id : tokens.players) id.Clear();
    for (cID& id : tokens.clubs) id.Clear();
    if (subject.GetItemIndex() != 0 && subject.GetTypeIndex() == KTCORE_TYPEID_Player)
        tokens.players[0] = subject;
    else if (subject.GetItemIndex() != 0 && subject.GetTypeIndex() == KTCORE_TYPEID_Club)
        tokens.clubs[0] = subject;
    const KT_MessageHandlerFunction handler = cKT_InformerSystem::Get_Handler(type);
    if (handler == nullptr) return false;
    cKT_ISMessageTemplate* drawn = nullptr;
    // The handler reports success with 0 and hands the template back through the pointer; both are
    // tested, because either can mean that nothing was drawn.
    if (handler(KT_MessageArgs{}, &drawn) != 0 || drawn == nullptr) return false;
    cKT_IMBase remark;
    remark.Template = drawn;
    remark.Build_Texts();
    *text = remark.Text;
    // The remark only borrowed the template, so it is unhooked before the local message is
    // destroyed.
    remark.Template = nullptr;
    return true;
}

// The type decides which collection is searched, since the same item index can occur among both
// coaches and physios. Other types answer false.
bool cKTME_Core_Link::Staff_Exists(cID staff) {
    if (KT_Game_Core == nullptr || staff.GetItemIndex() == 0) return false;
    const uint16_t type = staff.GetTypeIndex();
    if (type == KTCORE_TYPEID_Coach) return KT_Game_Core->coaches.Item_At(staff.GetItemIndex()) != nullptr;
    if (type == KTCORE_TYPEID_Physio) return KT_Game_Core->physios.Item_At(staff.GetItemIndex()) != nullptr;
    return false;
}
