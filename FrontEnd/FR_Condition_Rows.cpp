/** @file FR_Condition_Rows.cpp The flow-if conditions that read the game's objects. Every object an ID or element
 * names may be missing (IDs come from menu files and saves): each row then answers false unless it says otherwise. */
#include "FR_Condition_Rows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "KT_Staff_Common.h"
#include "NDS_Save_Slot_Primers.h"
#include "cBPC_File.h"
#include "cBPC_CharMap.h"
#include "cBPC_TypeID_System.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Country.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Facility.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cNDS_Store.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {
// Answers questions the menus ask about the game: players, staff, facilities, fixtures, tactics,
// messages and bookmarks. A row gets an ID and the element that asks; the helpers in the unnamed
// namespace turn these into objects and give null or an empty ID when the core, the user or the
// object is missing, so a row tests one result and then reads from it. Nothing is kept between
// calls: the answers come from the core, the current user, the match control and the front end's
// flow as they stand. Some rows also act on elements: the upgrade and user-fixture rows set the
// linked field, the domestic cup row sets a bit, and the empty-list row may refresh its data
// parents.
bool FRC_Has(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }

// The object the type's resolver finds for the ID, as T; null when it finds none or another kind of object.
template <class T>
T* FRC_Resolve(uint16_t type, cID id) {
    // The core is tested as well as the type system, so a non-null result also tells the caller
    // that KT_Game_Core exists. FRC_Valid_Skill_Level relies on that when it reads the core after
    // resolving a person.
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    // The cast goes through cESYS_Base because dynamic_cast needs a polymorphic class to start
    // from. The last step makes a wrong kind of object come out as null instead of as a T.
    return dynamic_cast<T*>(static_cast<cESYS_Base*>(types->GetObject(type, &id)));
}

cKT_Player* FRC_Player(cID id) { return FRC_Resolve<cKT_Player>(KTCORE_TYPEID_Player, id); }

cKT_Fix* FRC_Fixture(cID id) {
    if (KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    // The ID is rebuilt with the fixture type, so only the index of the caller's ID counts. A
    // caller that cares about the type has to test it first, as FRC_Tactics_Going_To_Match does.
    return KT_Fixtures().Get_Fixture(cID(KTCORE_TYPEID_Fixture, id.GetItemIndex()));
}

// A non-null result also means KTME_Game_Control exists, which FRC_Player_Suspended uses when it
// goes on to ask the control for the player.
cKT_Fix* FRC_Fixture_In_Play() { return KTME_Game_Control != nullptr ? KTME_Game_Control->fixture : nullptr; }

cKT_User* FRC_User() { return KT_Game_Core != nullptr ? KT_Current_User() : nullptr; }

// Without a core this is an empty ID. Callers test its index or type before they take it for a
// club.
cID FRC_User_Club() { return KT_Game_Core != nullptr ? Get_User_Club_ID(nullptr) : cID(); }

// The user's facility whose index the ID names: training centre (also for a Facility ID), medical centre,
// business centre or stadium by the ID's type; a facility ID of another type looks at the training centre.
cKT_NG_Facility* FRC_Facility(cID id) {
    // Only the current user's facilities are searched. The ID's type chooses which one, and the
    // index must then agree: a stadium ID with index 12 gives the user's stadium if that has index
    // 12, and null if it has any other.
    cKT_User* user = FRC_User();
    if (user == nullptr || id.GetItemIndex() == 0) return nullptr;
    const uint16_t type = id.GetTypeIndex();
    int32_t kind = cKT_NG_Facility::KIND_TRAINING_CENTRE;
    if (type == KTCORE_TYPEID_MedicalCentre) kind = cKT_NG_Facility::KIND_MEDICAL_CENTRE;
    if (type == KTCORE_TYPEID_BusinessCentre) kind = cKT_NG_Facility::KIND_BUSINESS_CENTRE;
    if (type == KTCORE_TYPEID_Stadium) kind = cKT_NG_Facility::KIND_STADIUM;
    cKT_NG_Facility* facility = user->facilities.Get_Facility(kind);
    // The index test keeps another club's facility from being answered with the user's own of the
    // same kind.
    return facility != nullptr && facility->id.GetItemIndex() == id.GetItemIndex() ? facility : nullptr;
}

// The task slot of the user's physio that the ID's index names (1 to 8).
const sKT_Physio_Slot* FRC_Physio_Task(cID id) {
    const cKT_NG_Physio* physio = FRC_User() != nullptr ? Get_User_Physio() : nullptr;
    const int32_t index = id.GetItemIndex();
    // The range test must come before the array is read: the ID counts from 1 and the array from
    // 0, so index 1 reads slots[0] and index 8 reads slots[7], while 0 and 9 give null.
    if (physio == nullptr || physio->Get_Work() == nullptr || index < 1 || index > cKT_NG_Physio_Data::SLOTS)
        return nullptr;
    return &physio->Get_Work()->slots[index - 1];
}

cKT_NG_Scout_Task* FRC_Scout_Task(cID id) {
    cKT_NG_Scout* scout = FRC_User() != nullptr ? Get_User_Scout() : nullptr;
    // The slot is looked up by index under the scout task type, whatever type the caller's ID has.
    // A null result means no user, no scout or no such slot; a slot that is there but unused is
    // still returned.
    return scout != nullptr ? scout->Get_Task_Slot(cID(KTCORE_TYPEID_ScoutTask, id.GetItemIndex())) : nullptr;
}

// The element's data parent (the element its binding is linked to), refreshed first when it asks for it.
cUI_Base* FRC_Data_Parent(cUI_Base* element) {
    // The link is resolved within the element's scene, so an element outside a scene has no
    // parent. This only follows the link; the refreshing is done in FRC_Empty_List, and the other
    // callers read the parent as it stands.
    if (element == nullptr || element->GetScene() == nullptr) return nullptr;
    return element->GetNDSID().GetLinkedElement(element->GetScene());
}

const cNDS_Store* FRC_Store_Of(cUI_Base* element) {
    const cNDS_Store* store = element != nullptr ? element->GetStore() : nullptr;
    // A store without typed data counts as no store, so callers may use the count of whatever
    // comes back.
    return store != nullptr && store->GetTyped() != nullptr ? store : nullptr;
}

// The user's current tactic; null without a user or with a tactic index that names none of his.
cKT_Tactic* FRC_User_Tactic() {
    cKT_User* user = FRC_User();
    return user != nullptr ? user->Get_Tactic() : nullptr;
}

cFR_Menu* FRC_Active_Menu() {
    cFR_Flow* flow = cFR_Flow::Get();
    return flow != nullptr ? flow->Get_System().Get_Active_Menu() : nullptr;
}

bool FRC_Hub_Raised() {
    cFR_Flow* flow = cFR_Flow::Get();
    return flow != nullptr && flow->Get_System().Get_Hub_State() != 0;
}

bool FRC_Tactic_Can_Play(const cKT_Tactic& tactic, const cKT_Fix& fixture) {
    // Only the result 1 counts as able to play. The fixture's definition is passed along with the
    // user's club, so the answer belongs to this fixture and not to the tactic alone.
    return tactic.Check_Availability(FRC_User_Club(), fixture.Get_Definition_ID()) == 1;
}

// The upgrade rows: a pending request with the chairman, else the facility at its top level or changing. The
// element's linked field names the facility.
int32_t FRC_Upgrading(cUI_Base* element, int32_t message_type, int32_t kind) {
    cKT_User* user = FRC_User();
    const cID club = FRC_User_Club();
    if (user == nullptr || !FRC_Has(club, KTCORE_TYPEID_Club)) return 0;
    // The chairman is addressed by his club's index. A request of this type still waiting with him
    // answers 1 at once, before the element is linked to the facility.
    if (user->Is_Negotiation_Pending(cID(KTCORE_TYPEID_Chairman, club.GetItemIndex()), message_type) != 0) return 1;
    const cKT_NG_Facility* facility = user->facilities.Get_Facility(kind);
    if (facility == nullptr) return 0;
    // The link is set before the level and the change are looked at, so the element names the
    // facility even when the answer is 0.
    if (element != nullptr) element->SetLinkedField(facility->id);
    // Level 8 answers 1 although nothing is being built, so one answer covers both the facility
    // that is changing and the one at the top.
    if (facility->Get_Level() == 8) return 1;
    return facility->Is_Change_Pending();
}

bool FRC_Club_Is_Users(const cKT_Club* club) { return club != nullptr && club->Is_User_Club(); }
}  // namespace

// Needs a lowered hub and a current tactic. With no active menu that is enough for 1; with one,
// the menu's context must be a fixture the tactic can play.
int32_t FRC_Tactics_Going_To_Match(cID, cUI_Base*) {
    if (FRC_Hub_Raised()) return 0;
    const cKT_Tactic* tactic = FRC_User_Tactic();
    if (tactic == nullptr) return 0;
    const cFR_Menu* active = FRC_Active_Menu();
    if (active == nullptr) return 1;
    const cID context = active->Get_Context_ID();
    if (context.GetTypeIndex() != KTCORE_TYPEID_Fixture) return 0;
    const cKT_Fix* fixture = FRC_Fixture(context);
    // The context has the fixture type here but may not lead to a fixture; the one in play then
    // stands in for it.
    if (fixture == nullptr) fixture = FRC_Fixture_In_Play();
    return fixture != nullptr && FRC_Tactic_Can_Play(*tactic, *fixture);
}

// Unlike FRC_Tactics_Going_To_Match this does not ask whether the tactic can play. It is enough
// that a fixture is found, from the row's own ID or from the match control.
int32_t FRC_Tactics_Back_To_Match(cID id, cUI_Base*) {
    if (FRC_Hub_Raised() || FRC_User_Tactic() == nullptr) return 0;
    const cFR_Menu* active = FRC_Active_Menu();
    if (active == nullptr) return 1;
    if (active->Get_Context_ID().GetTypeIndex() != KTCORE_TYPEID_Fixture) return 0;
    return FRC_Fixture(id) != nullptr || FRC_Fixture_In_Play() != nullptr;
}

int32_t FRC_Message_Is_Person(cID id, cUI_Base*) {
    if (KT_Game_Core == nullptr) return 0;
    const cKT_User* user = FRC_User();
    cID subject;
    // A running conversation or a waiting request text takes precedence over the ID: the subject
    // is then whoever the user is talking to, not the message the ID points at.
    if (user != nullptr && (user->communicator.Current != 0 || user->communicator.Request.Lines[0][0] != '\0')) {
        subject = user->communicator.Subject;
    } else {
        const int32_t line = static_cast<int32_t>(id.GetValue() & 0xFFFFu);
        const cKT_IMBase* message = line > 0 ? KT_Game_Core->informer.Get_Message(line) : nullptr;
        if (message == nullptr) return 0;
        subject = message->Source_ID;
    }
    const uint16_t type = subject.GetTypeIndex();
    // The player is ruled out, and the chairman and the press let in, before the general test, so
    // those three answers do not depend on what Is_Person_ID says about them.
    if (type == KTCORE_TYPEID_Player) return 0;
    if (type == KTCORE_TYPEID_Chairman || type == KTCORE_TYPEID_Press) return 1;
    return Is_Person_ID(subject);
}

// The active menu must be about a fixture, but the fixture tested is the one the row's ID names.
// There is no fallback to the match in play, so an ID that leads nowhere answers 0.
int32_t FRC_Tactics_Valid_Lineup(cID id, cUI_Base*) {
    const cKT_Tactic* tactic = FRC_User_Tactic();
    const cFR_Menu* active = FRC_Active_Menu();
    if (tactic == nullptr || active == nullptr || active->Get_Context_ID().GetTypeIndex() != KTCORE_TYPEID_Fixture)
        return 0;
    const cKT_Fix* fixture = FRC_Fixture(id);
    return fixture != nullptr && FRC_Tactic_Can_Play(*tactic, *fixture);
}

int32_t FRC_Empty_List(cID, cUI_Base* element) {
    cUI_Base* parent = FRC_Data_Parent(element);
    // No data parent means there is nothing to list, so the answer is empty, as it is below for a
    // missing store.
    if (parent == nullptr) return 1;
    if ((parent->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH) != 0) {
        cUI_Base* grandparent = FRC_Data_Parent(parent);
        // The grandparent goes first because the parent's data is linked to it: refreshed the
        // other way round, the parent would be filled from old data. Only these two levels are
        // looked at.
        if (grandparent != nullptr && (grandparent->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH) != 0)
            grandparent->RefreshNDS();
        parent->RefreshNDS();
    }
    const cNDS_Store* store = FRC_Store_Of(parent);
    return store == nullptr || store->GetCount() <= 0;
}

// Always true. For a country the element's second-flags bit 1 tells whether its first 20 cups lack a European club
// cup: cleared when one is among them, else set.
int32_t FRC_Has_Domestic_Cup(cID id, cUI_Base* element) {
    if (element == nullptr || !FRC_Has(id, KTCORE_TYPEID_Country) || KT_PnP_Comp_Sys == nullptr) return 1;
    cBPC_Filter<cID> cups;
    // At most 20 cups are looked at, even if the filter holds more; a country with none skips the
    // loop and gets the bit set.
    const int32_t count = std::min(KT_PnP_Comp_Sys->Get_Cups(&cups, id), 20);
    bool european = false;
    for (int32_t i = 0; i < count && !european; ++i) {
        const cID* cup = cups.ItemAt(i);
        if (cup == nullptr) continue;
        const uint16_t type = cup->GetTypeIndex();
        // Only leagues and cups are resolved as competitions; an entry of another type is passed
        // over and cannot clear the bit.
        if (type != KTCORE_TYPEID_League && type != KTCORE_TYPEID_Cup) continue;
        const cPnP_Competition* definition = FRC_Resolve<cPnP_Competition>(type, *cup);
        european = definition != nullptr && definition->Is_European_Cup();
    }
    element->SetBit1(european ? 0 : 1);
    return 1;
}

int32_t FRC_Upgrading_Training_Centre(cID, cUI_Base* element) {
    return FRC_Upgrading(element, 748, cKT_NG_Facility::KIND_TRAINING_CENTRE);
}
int32_t FRC_Upgrading_Medical_Centre(cID, cUI_Base* element) {
    return FRC_Upgrading(element, 742, cKT_NG_Facility::KIND_MEDICAL_CENTRE);
}

int32_t FRC_Is_User_Fixture(cID, cUI_Base* element) {
    if (KT_Game_Core == nullptr) return 0;
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    // An accept-or-reject message found here comes before the match, so the row answers 0 without
    // touching the element.
    if (inbox.Find_Delivered_Accept_Reject_Message(KTCORE_TYPEID_Fixture) != cKT_Informer_Queries::NOT_FOUND) return 0;
    const cKT_IMBase* message = inbox.Get_Message(inbox.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
    if (message == nullptr) return 0;
    const cKT_Fix* fixture = FRC_Fixture(message->Source_ID);
    if (fixture == nullptr) return 0;
    // The element is linked to the fixture before the clubs are compared, so the link is set even
    // when the user's club does not play in it and the answer is 0.
    if (element != nullptr) element->SetLinkedField(cID(KTCORE_TYPEID_Fixture, message->Source_ID.GetItemIndex()));
    const cID club = FRC_User_Club();
    // The index test keeps a user without a club from matching a fixture side whose club ID is
    // empty.
    return club.GetItemIndex() != 0 && (fixture->Get_Home_Club_ID() == club || fixture->Get_Away_Club_ID() == club);
}

int32_t FRC_Valid_Skill_Level(cID id, cUI_Base* element) {
    if (element == nullptr) return 0;
    const int32_t index = element->GetDataIndex();
    // Without a subject the level is taken as 0, so only an element with a negative index is
    // valid, the same answer as the last line gives for level 0.
    if (id.GetItemIndex() == 0) return index <= -1;
    const uint16_t type = id.GetTypeIndex();
    int32_t level = 0;
    if (Is_Person_ID(id)) {
        const cKT_Character* person = FRC_Resolve<cKT_Character>(type, id);
        if (person == nullptr) return 0;
        level = person->Get_Experience_Band();
        if (type == KTCORE_TYPEID_Player) {
            int32_t value = 0;
            // A player's level is shown only if the discloser gives it out for him; the value
            // itself is not used, only whether there is one.
            if (KT_Game_Core->players.disclosers.Disclose(16, id, 0, &value) == 0) return 0;
        }
    } else if (type == KTCORE_TYPEID_Facility || type == KTCORE_TYPEID_BusinessCentre ||
               type == KTCORE_TYPEID_MedicalCentre || type == KTCORE_TYPEID_TrainingCentre ||
               type == KTCORE_TYPEID_Stadium) {
        const cKT_NG_Facility* facility = FRC_Facility(id);
        if (facility == nullptr) return 0;
        level = facility->Get_Level();
    }
    // The element's index counts from 0 and the level from 1. At level 3 the elements 0, 1 and 2
    // answer true and 3 answers false, so a row of elements shows as many marks as the level.
    return index <= level - 1;
}

int32_t FRC_Scout_Has_Tasks(cID id, cUI_Base*) {
    // This takes the scout the ID names, who need not be the user's; the two task rows below look
    // only at the user's own scout.
    const cKT_NG_Scout* scout = FRC_Resolve<cKT_NG_Scout>(KTCORE_TYPEID_Scout, id);
    return scout != nullptr && !scout->Is_Task_List_Empty();
}
int32_t FRC_Scout_Task_Used(cID id, cUI_Base*) {
    const cKT_NG_Scout_Task* task = FRC_Scout_Task(id);
    // A free slot is there but has no kind, so it is false here and true in FRC_Scout_Task_Exists.
    return task != nullptr && task->kind != KT_SCOUT_TASK_NONE;
}
int32_t FRC_Scout_Task_Exists(cID id, cUI_Base*) { return FRC_Scout_Task(id) != nullptr; }

int32_t FRC_Data_Parent_Valid_Index(cID, cUI_Base* element) {
    const cNDS_Store* store = FRC_Store_Of(FRC_Data_Parent(element));
    // A missing element has no data parent and so no store, which ends the test before the element
    // is read. With 5 entries, index 4 is valid and 5 is not.
    return store != nullptr && element->GetDataIndex() < store->GetCount();
}

int32_t FRC_Facility_Building(cID id, cUI_Base*) {
    const cKT_NG_Facility* facility = FRC_Facility(id);
    return facility != nullptr && facility->Is_Change_Pending();
}
int32_t FRC_Facility_Repairing(cID id, cUI_Base*) {
    const cKT_NG_Facility* facility = FRC_Facility(id);
    return facility != nullptr && facility->Is_Busy();
}
int32_t FRC_Facility_OK(cID id, cUI_Base*) {
    const cKT_NG_Facility* facility = FRC_Facility(id);
    // This is not simply the opposite of the two rows above: when the ID leads to none of the
    // user's facilities, all three answer 0.
    return facility != nullptr && !facility->Is_Change_Pending() && !facility->Is_Busy();
}

int32_t FRC_Physio_Task_Active(cID id, cUI_Base*) {
    const sKT_Physio_Slot* task = FRC_Physio_Task(id);
    // Kind 0 marks a free slot and kind 1 work on one player; the team row takes the remaining
    // kinds. A used slot therefore never answers to both the player row and the team row.
    return task != nullptr && task->kind != 0;
}
int32_t FRC_Physio_Task_Player(cID id, cUI_Base*) {
    const sKT_Physio_Slot* task = FRC_Physio_Task(id);
    return task != nullptr && task->kind == 1 && FRC_Has(task->target, KTCORE_TYPEID_Player);
}
int32_t FRC_Physio_Task_Team(cID id, cUI_Base*) {
    const sKT_Physio_Slot* task = FRC_Physio_Task(id);
    return task != nullptr && task->kind != 0 && task->kind != 1;
}

int32_t FRC_Coach_Task_Used(cID id, cUI_Base*) {
    cKT_NG_Coach* coach = FRC_User() != nullptr ? Get_User_Coach() : nullptr;
    const sKT_Training_Entry* task =
        coach != nullptr ? coach->Get_Group_Entry(cID(KTCORE_TYPEID_CoachTask, id.GetItemIndex())) : nullptr;
    // The entry may exist without being in use; a skill of 0 marks it as free.
    return task != nullptr && task->skill != 0;
}

int32_t FRC_Country_Plugged_In(cID id, cUI_Base*) {
    const cKT_Country* country = FRC_Resolve<cKT_Country>(KTCORE_TYPEID_Country, id);
    // Bit 0 of the flags marks the country as plugged in. An ID that leads to no country answers
    // true here, unlike the usual false.
    return country == nullptr || (country->flags & 1u) != 0;
}

int32_t FRC_User_Name_Entry_Valid(cID, cUI_Base* element) {
    cUI_Base* parent = FRC_Data_Parent(element);
    const char* typed = parent != nullptr ? parent->GetTextPtr() : nullptr;
    if (typed == nullptr) return 0;
    std::string name = typed;
    const size_t first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    // Blanks are cut from both ends and kept inside: two spaces, SMITH and a space give first 2
    // and last 6, so 5 characters stay. The search from the end must succeed, as a text of blanks
    // alone has already returned.
    name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
    std::string fallback = KT_Get_Core_String(328);
    cBPC_CharMap::MakeUpper(fallback.data());
    // Core string 328 in capitals is not accepted as a name. The typed text is compared as it is,
    // so the same words in small letters do count.
    return name != fallback;
}

// q = (1 - m) / (d x 4) in floating point: a zero decay gives an infinite q, a NaN never counts.
int32_t FRC_Facility_Needs_Repair(cID id, cUI_Base*) {
    const cKT_NG_Facility* facility = FRC_Facility(id);
    if (facility == nullptr) return 0;
    // With condition 0.75 and wear 0.05 this is 0.25 / 0.2 = 1.25, which needs repair. At
    // condition 1 the top is 0 and the answer is false, also with wear 0, where 0 / 0 is a NaN.
    const double q = (1.0 - static_cast<double>(facility->condition)) / (static_cast<double>(facility->wear) * 4.0);
    return q > 0.0;
}

int32_t FRC_Club_Playable(cID id, cUI_Base*) {
    // Only the index is kept and read as a club's, so an ID of another type that shares the club's
    // index works as well. Index 0 becomes an empty ID, which resolves to no club.
    const cID club = id.GetItemIndex() != 0 ? cID(KTCORE_TYPEID_Club, id.GetItemIndex()) : cID();
    return FRC_Resolve<cKT_Club>(KTCORE_TYPEID_Club, club) != nullptr && KT_Club_Queries().Is_League_In_Progress(club);
}

int32_t FRC_Player_Injured(cID id, cUI_Base*) {
    const cKT_Player* player = FRC_Player(id);
    return player != nullptr && player->Is_Injured();
}

int32_t FRC_Player_Suspended(cID id, cUI_Base*) {
    cKT_Player* player = FRC_Player(id);
    const cID club = player != nullptr ? player->Get_Club_ID(nullptr) : cID();
    // A missing player leaves the club ID empty and returns here, so the lines below can use the
    // player without testing him again.
    if (FRC_Resolve<cKT_Club>(KTCORE_TYPEID_Club, club) == nullptr || club.GetTypeIndex() != KTCORE_TYPEID_Club)
        return 0;
    const cKT_Fix* live = FRC_Fixture_In_Play();
    if (live != nullptr && (live->Get_Home_Club_ID() == club || live->Get_Away_Club_ID() == club)) {
        cID person;
        player->Get_ID(&person);
        // While his club is playing, a player the engine knows is judged by his red cards in this
        // match, and his earlier bans are not asked about. One it does not know falls through to
        // the ban for this competition.
        if (const cKTME_Player* in_match = KTME_Game_Control->Get_Match_Player(person))
            return in_match->Get_Red_Cards() != 0;
        return (player->Get_Ban().Is_Banned(live->Get_Comp_ID()) & 1u) != 0;
    }
    // With no match of his club in play, the next unplayed fixture decides. The ban is asked for
    // that fixture's competition, and with no fixture to come he is not suspended.
    const cKT_Fix* next = KT_Fixtures().Get_Next_Unplayed_Fixture(club, cID(), 0, 0);
    return next != nullptr && (player->Get_Ban().Is_Banned(next->Get_Comp_ID()) & 1u) != 0;
}

int32_t FRC_Player_Fully_Disclosed(cID id, cUI_Base*) {
    const cKT_Player* player = FRC_Player(id);
    if (player == nullptr) return 0;
    // The user's own players count as fully known without any scouting; another club's player
    // needs knowledge level 5.
    if (FRC_Club_Is_Users(player->Get_Club())) return 1;
    return player->Get_Scout_Knowledge_Level() == 5;
}

int32_t FRC_Person_Has_Contract(cID id, cUI_Base*) {
    const cKT_Person* person = FRC_Resolve<cKT_Person>(KTCORE_TYPEID_Person, id);
    if (person == nullptr) return 0;
    cID own;
    person->Get_ID(&own);
    if (own.GetTypeIndex() == KTCORE_TYPEID_Player) {
        const auto* player = dynamic_cast<const cKT_Player*>(person);
        // A player with no scouting progress answers true before his club is looked at. Once there
        // is progress the club decides, as it does for everyone else.
        if (player != nullptr && !(player->Get_Scouting_Progress() > 0.0f)) return 1;
    }
    return FRC_Has(person->Get_Club_ID(nullptr), KTCORE_TYPEID_Club);
}

int32_t FRC_Player_Loaned(cID id, cUI_Base*) {
    const cKT_Player* player = FRC_Player(id);
    return player != nullptr && player->Get_Loan_Club() != 0;
}

int32_t FRC_Is_Bookmarked(cID, cUI_Base* element) {
    cFR_Flow* flow = cFR_Flow::Get();
    const cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    const cUI_FlowNode* node = scene != nullptr ? scene->GetFlowNode() : nullptr;
    if (flow == nullptr || node == nullptr) return 0;
    // A bookmark is found by the flow node and the scene's selected ID together, so the same
    // screen opened for another subject is a separate bookmark.
    return flow->Get_Selection().Find(node->GetID(), scene->GetSelectedID()) != -1;
}

int32_t FRC_Is_Bookmarkable(cID, cUI_Base* element) {
    const cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    // A flow node that is not a menu has no menu flags and cannot be bookmarked.
    const auto* menu = scene != nullptr ? dynamic_cast<const cFR_Menu*>(scene->GetFlowNode()) : nullptr;
    return menu != nullptr && (menu->Get_Menu_Flags() & cFR_Menu::MF_BOOKMARK) != 0;
}

int32_t FRC_Is_User_Club(cID id, cUI_Base*) {
    // People are judged by the club they belong to, so this comes before the comparison of
    // indices.
    if (Is_Person_ID(id)) {
        const cKT_Person* person = FRC_Resolve<cKT_Person>(id.GetTypeIndex(), id);
        return person != nullptr && FRC_Club_Is_Users(person->Get_Club());
    }
    if (!FRC_Has(id, KTCORE_TYPEID_Chairman) && !FRC_Has(id, KTCORE_TYPEID_Club)) return 0;
    // A chairman has his club's index, so one comparison serves both types. The index is not 0
    // here, which keeps a user without a club from matching.
    return id.GetItemIndex() == FRC_User_Club().GetItemIndex();
}

int32_t FRC_Is_Bot(cID id, cUI_Base*) {
    const cKT_Player* player = FRC_Player(id);
    return player != nullptr && player->Is_Bot();
}

int32_t FRC_Load_Slot_Valid(cID, cUI_Base*) {
    cBPC_File file;
    const std::string path = NDS_Slot_Info_Path(NDS_Save_Slots().current_slot);
    // Opening the file for reading is the whole test; nothing in it is read or checked.
    return file.Open(path.c_str(), BPC_FILE_READ_BINARY) != nullptr;
}

int32_t FRC_Scout_Research_List_Full(cID, cUI_Base*) {
    // A missing club or scout answers full, so the caller needs no separate test for having
    // someone to ask.
    if (FRC_User_Club().GetItemIndex() == 0) return 1;
    const cKT_NG_Scout* scout = Get_User_Scout();
    return scout == nullptr || scout->Is_Task_List_Full();
}

int32_t FRC_Person_Auto(cID id, cUI_Base*) {
    const cKT_Person* person = FRC_Resolve<cKT_Person>(KTCORE_TYPEID_Person, id);
    return person == nullptr || person->Is_User_Hire();
}
int32_t FRC_Platform_Unknown_To_Front_End(cID, cUI_Base*) { return 0; }
