/** @file KT_Staff_Common.cpp What the scout, physio and coach share: demands, ratings, the day's common steps. */
#include "KT_Staff_Common.h"

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Form.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Person.h"
#include "cLuaVM.h"
#include "kt_core.h"

namespace {
constexpr int32_t STAFF_COMMON_GREED = 10;
constexpr int32_t STAFF_COMMON_VANITY = 12;
constexpr uint32_t LEVEL_BITS = 0x7u;

cKT_Staff_Facilities Default_Facilities;
// Borrowed and not deleted here. Whoever installs an instance must put null back before destroying
// it, because KT_Staff_Facilities dereferences this pointer on its next call.
cKT_Staff_Facilities* Installed_Facilities = nullptr;

cID Own_ID(const cKT_Person& person) {
    cID id;
    person.Get_ID(&id);
    return id;
}

// The facility the kind's work needs; the scout needs none.
bool Centre_Level(eKT_Staff_Kind kind, int32_t* level) {
    uint32_t level_byte = 0;
    if (kind == KT_STAFF_SCOUT || !KT_Staff_Facilities().Get_User_Centre(kind, &level_byte)) return false;
    *level = static_cast<int32_t>(level_byte & LEVEL_BITS);
    return true;
}
}  // namespace

int32_t KT_Physio_Used_Today = 0;
int32_t KT_Coach_Used_Today = 0;

namespace {
// A cleared centre is one the club does not have.
template <typename Centre>
Centre* Active(Centre* centre) {
    // Folds a missing and an inactive centre into null, so callers have one case to test.
    return centre != nullptr && centre->Is_Active() ? centre : nullptr;
}
}  // namespace

bool cKT_Staff_Facilities::Get_User_Centre(eKT_Staff_Kind kind, uint32_t* level_byte) {
    const cKT_NG_Facility* centre = nullptr;
    if (kind == KT_STAFF_COACH) centre = Active(Get_User_Training_Centre());
    if (kind == KT_STAFF_PHYSIO) centre = Active(Get_User_Medical_Centre());
    // A scout matches neither kind above and ends here too. The level byte is not written on
    // false, so callers must not rely on it then.
    if (centre == nullptr) return false;
    *level_byte = (centre->flags >> cKT_NG_Base::LEVEL_SHIFT) & 0xFFu;
    return true;
}

// Asks the two centres separately because the task factor is read from each centre's own type. An
// inactive centre gives 0, like a missing one.
float cKT_Staff_Facilities::Get_Task_Capacity(eKT_Staff_Kind kind, cID task) {
    if (kind == KT_STAFF_COACH) {
        const cKT_NG_Training_Centre* centre = Active(Get_User_Training_Centre());
        return centre != nullptr ? centre->Get_Task_Factor(task) : 0.0f;
    }
    if (kind == KT_STAFF_PHYSIO) {
        const cKT_NG_Medical_Centre* centre = Active(Get_User_Medical_Centre());
        return centre != nullptr ? centre->Get_Task_Factor(task) : 0.0f;
    }
    return 0.0f;
}

cKT_Staff_Facilities& KT_Staff_Facilities() {
    return Installed_Facilities != nullptr ? *Installed_Facilities : Default_Facilities;
}
void KT_Set_Staff_Facilities(cKT_Staff_Facilities* facilities) { Installed_Facilities = facilities; }

int32_t KT_Staff_Contract_Years(const cKT_Character& person, int32_t a, int32_t b) {
    const float modesty = 1.0f - (person.Get_Characteristic(STAFF_COMMON_GREED) + person.Get_Characteristic(STAFF_COMMON_VANITY)) * 0.5f;
    // With greed 0.5 and vanity 0.3 modesty is 0.6; two traits of 0.9 bring the sum to 2.4, which
    // truncates to 2 years. The factor 0.3333 * 3 lies just under 1, so a sum of exactly 3 also
    // gives 2.
    const float wanted = (modesty + person.Get_Characteristic(a) + person.Get_Characteristic(b)) * 0.3333f * 3.0f;
    return static_cast<int32_t>(wanted > 1.0f ? wanted : 1.0f);
}

uint32_t KT_Staff_Salary_Demand(const char* function, cID staff, cID argument) {
    int32_t demand = 0;
    if (cLuaVM::Call(&LUA_VM(), function, "ii>i", static_cast<int>(staff.GetValue()),
                     static_cast<int>(argument.GetValue()), &demand) == 0)
        return 0;
    return static_cast<uint32_t>(demand);
}

int32_t KT_Staff_Personal_Rating(cID person, cID club) {
    // The mask keeps the seed from going negative, and 0 is replaced by 1. Pairs whose ids add up
    // to the same sum share a rating.
    const uint32_t sum = (person.GetValue() + club.GetValue()) & 0x7FFFFFFFu;
    int32_t seed = static_cast<int32_t>(sum == 0 ? 1u : sum);
    // The seed is a local copy made from the ids, so asking again gives the same rating and
    // nothing has to be saved.
    return static_cast<int32_t>(60.0f + 5.0f * Random_Signed_Unit(&seed));
}

// Returns 1 whenever the form's check passes, even if the id could not be added because there is
// no result list or the id does not resolve.
int32_t KT_Staff_FS_Search(cID id, cFS_Form* form) {
    if (form == nullptr || form->Check(id) == 0) return 0;
    cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types != nullptr && form->GetResult() != nullptr && types->GetObject(form->GetWhat(), &id) != nullptr)
        form->GetResult()->Add(id);
    return 1;
}

float KT_Staff_Skill_Fraction(const cKT_CV_Entry* entry) {
    // Written as a negated comparison so that a NaN also counts as no experience.
    if (entry == nullptr || !(entry->points > 0.0f)) return 0.0f;
    // Without a cap there is nothing left to reach, so any experience counts as full. Otherwise 30
    // points of 40 give 0.75, and 50 of 40 stop at 1.
    if (!(entry->cap > 0.0f)) return 1.0f;
    const float fraction = entry->points / entry->cap;
    return fraction < 1.0f ? fraction : 1.0f;
}

bool KT_Staff_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

void KT_Staff_Post_Message(cID staff, int32_t type) { KT_Informer_Queries().Add_Message(staff, type, &staff, 1); }

int32_t KT_Staff_Day_Start(cKT_Person& staff, const char* who) {
    staff.ESYS_Process();
    // A staff member without a career history yields 0, which is no failure, so his retirement is
    // still processed.
    const int32_t result = staff.Get_CV() != nullptr ? staff.Get_CV()->Update_Overall(&staff) : 0;
    if (result == KT_CV_UPDATE_FAILED) {
        BPC_Error().SetError(BPC_ERR_GENERIC, who, __LINE__);
        return result;
    }
    staff.Process_Retirement();
    return result;
}

void KT_Staff_Level_News(eKT_Staff_Kind kind, cKT_Person& staff, int32_t result) {
    // The three tables are indexed by eKT_Staff_Kind and must keep its order. The scout's 0 in
    // OUTGROWN is never sent, because Centre_Level refuses his kind.
    static constexpr uint32_t NOTICE[3] = {KT_NOTICE_SCOUT_LEVEL, KT_NOTICE_PHYSIO_LEVEL, KT_NOTICE_COACH_LEVEL};
    static constexpr int32_t LEVEL[3] = {KT_MESSAGE_SCOUT_LEVEL, KT_MESSAGE_PHYSIO_LEVEL, KT_MESSAGE_COACH_LEVEL};
    static constexpr int32_t OUTGROWN[3] = {0, KT_MESSAGE_PHYSIO_OUTGROWS_CENTRE, KT_MESSAGE_COACH_OUTGROWS_CENTRE};
    if (result != KT_CV_LEVEL_CHANGED && result != KT_CV_TOP_LEVEL) return;
    const cID id = Own_ID(staff);
    const int32_t band = staff.Get_Experience_Band();
    // The top-level result brings no notice and no level message; it only goes on to the
    // comparison with the centre.
    if (result == KT_CV_LEVEL_CHANGED) {
        // The notice bit needs a current user to see it, but the message below is added either
        // way.
        if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
            KT_Game_Core->users.notice_flags |= NOTICE[kind];
        const cID args[2] = {id, cID::FromValue(static_cast<uint32_t>(band))};
        KT_Informer_Queries().Add_Message(id, LEVEL[kind], args, 2);
    }
    int32_t level = 0;
    // The stored level is one less than the real one. A stored 2 is a level 3 centre: a band of 4
    // has outgrown it, a band of 3 has not.
    if (Centre_Level(kind, &level) && level + 1 < band) KT_Staff_Post_Message(id, OUTGROWN[kind]);
}

// The level news go out from here, so a caller that gets true must not call KT_Staff_Level_News
// for the same result, or the messages would come twice. The centre only has to exist; its level
// byte is not used here.
bool KT_Staff_Ready_For_Work(eKT_Staff_Kind kind, cKT_Person& staff, int32_t result) {
    uint32_t level_byte = 0;
    if (result == KT_CV_UPDATE_FAILED || !KT_Staff_Is_Club(staff.Get_Club_ID(nullptr)) || staff.Get_CV() == nullptr ||
        !KT_Staff_Facilities().Get_User_Centre(kind, &level_byte))
        return false;
    KT_Staff_Level_News(kind, staff, result);
    return true;
}

void KT_Staff_Usage_Memory(cKT_Person& staff, int32_t* used_today) {
    int32_t type = 0;
    LUA_VM().GetData_Z32("gMemoryTable.person.OP_Usage", type);
    const cID memory = cID::FromValue(static_cast<uint32_t>(type));
    // The flag speaks of one day: it is spent here whichever way it stood, or one use would count for ever.
    const bool used = *used_today != 0;
    *used_today = 0;
    // A use today or being the user's hire wipes every memory of this type, so unused days build
    // up only while neither holds.
    if (used || staff.Is_User_Hire()) {
        staff.Memory_RemoveAll(memory);
        return;
    }
    float usage = 0.0f;
    LUA_VM().GetData_Float("gAdjusters.morale.person.Usage", usage);
    // One memory is added per call, with the weight the script's adjuster gives; calling this
    // twice in a day would count the day twice.
    staff.Memory_AddZ32(memory, 0, usage);
}

namespace {
// The member of the staff collection whose line the user's club's post names.
template <typename Collection>
typename Collection::Item* User_Staff(Collection cKT_Core::*collection, cID cKT_NG_Staff::*post) {
    // A club is returned only after KT_Game_Core was found to be set, which is why the core can be
    // dereferenced below without another test.
    const cKT_Club* club = KT_Staff_User_Club();
    if (club == nullptr || (club->staff.*post).GetItemIndex() == 0) return nullptr;
    // The post's item index is also the member's place in the collection. The two member pointers
    // must name the same kind of staff, or the index would pick someone from the wrong collection.
    return (KT_Game_Core->*collection).Item_At((club->staff.*post).GetItemIndex());
}
}  // namespace

cKT_Club* KT_Staff_Club_Of(cID club) { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(club) : nullptr; }

cKT_Club* KT_Staff_User_Club() {
    // Both the core and its current user can be absent, so each is tested before the club id is
    // read. A user without a club is left to the lookup.
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return nullptr;
    return KT_Staff_Club_Of(KT_Game_Core->users.current_user->Get_Club_ID(nullptr));
}

cKT_NG_Scout* Get_User_Scout() { return User_Staff(&cKT_Core::scouts, &cKT_NG_Staff::scout); }
cKT_NG_Physio* Get_User_Physio() { return User_Staff(&cKT_Core::physios, &cKT_NG_Staff::physio); }
cKT_NG_Coach* Get_User_Coach() { return User_Staff(&cKT_Core::coaches, &cKT_NG_Staff::coach); }
