/** @file cKT_NG_Club_Facilities.cpp The user's club's facilities: paid repairs, the board's approval, their day. */
#include "cKT_NG_Club_Facilities.h"

#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Comp_Stats.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cKT_Accounts.h"
#include "cKT_Character.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_Person.h"
#include "cKT_Stadium.h"
#include "cKT_User.h"
#include "cKT_User_Services.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// Turns what happens to a club's facilities each day into messages, charges and decisions. The
// base class reports the day as result bits; Process reads them, sends the chairman's messages,
// flags the user after a rise in level and puts an unapproved change to Request_Approval,
// cancelling it on refusal. The three paid facilities share this path and differ in a rules table
// and a few virtual hooks, while the business centre keeps the base behaviour. Questions about
// staff and attendance go through one replaceable services object, held in this pointer; null
// selects the built-in answers.
cKT_Facility_Services* g_club_facilities_installed = nullptr;

cKT_Facility_Services& Club_Facilities_Plain() {
    static cKT_Facility_Services plain;
    return plain;
}

constexpr int32_t STAT_ROWS = 30;
constexpr uint32_t USER_FLAG_STADIUM = 1u << 18;
constexpr uint32_t USER_FLAG_TRAINING = 1u << 19;
constexpr uint32_t USER_FLAG_MEDICAL = 1u << 20;

// Values follow the field order of cKT_Facility_Rules. The 0 is message_staff_too_weak, which
// makes Request_Approval skip the staff test for the stadium. Facilities keep only a reference to
// their table, so it must have static lifetime.
constexpr cKT_Facility_Rules STADIUM_RULES = {cKT_Accounts::STADIUM_COSTS, 1833, 1854, 1857, 1827, 0, 1824, 751,
                                              USER_FLAG_STADIUM};
constexpr cKT_Facility_Rules TRAINING_RULES = {cKT_Accounts::TRAINING_CENTRE_COSTS, 1789, 1798, 3217, 1836, 1839,
                                               748, 745, USER_FLAG_TRAINING};
constexpr cKT_Facility_Rules MEDICAL_RULES = {cKT_Accounts::MEDICAL_CENTRE_COSTS, 1801, 1810, 3208, 1842, 1845,
                                              742, 739, USER_FLAG_MEDICAL};

// The current user while his club is a club.
cKT_User* User_With_Club() {
    cKT_User* user = KT_Current_User();
    if (user == nullptr) return nullptr;
    const cID club = user->Get_Club_ID(nullptr);
    return club.GetTypeIndex() == KTCORE_TYPEID_Club && club.GetItemIndex() != 0 ? user : nullptr;
}

cKT_Stadium* World_Stadium(cID id) {
    // The type is checked first because the item index alone would also pick a stadium for an ID
    // of another type.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Stadium) return nullptr;
    return KT_Game_Core->stadiums.Get(id.GetItemIndex());
}

void Tell(int32_t type, const cKT_Club& club, cID facility) {
    KT_Informer_Queries().Post_Message(type, Get_Chairman_ID_Of(&club), facility, cID());
}
}  // namespace

// --- The seam.

int32_t cKT_Facility_Services::Staff_Experience_Band(cID person) {
    const cKT_Character* character = dynamic_cast<const cKT_Character*>(ESYS_ResolveEntity(person));
    return character != nullptr ? character->Get_Experience_Band() : 0;
}

cESYS_Base* cKT_Facility_Services::Staff_Entity(cID person) { return ESYS_ResolveEntity(person); }

bool cKT_Facility_Services::Season_Home_Attendance(const cKT_Club& club, uint32_t* mean) {
    if (KT_Game_Core == nullptr || KT_League_Definition_Of(club) == nullptr) return false;
    const std::vector<int32_t> league = {club.competition.GetItemIndex()};
    cBPC_Filter<cKT_Stat_Entry> table;
    table.Allocate(nullptr, STAT_ROWS);
    const int32_t rows = KT_Game_Core->pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &league, &table);
    // Bounded by both the reported row count and the table's own count, so a larger report cannot
    // read past the table.
    for (int32_t i = 0; i < rows && i < table.GetCount(); ++i) {
        const cKT_Stat_Entry& row = table.GetItems()[i];
        // A row without matches is passed over, which also keeps the division below from dividing
        // by zero. The mean is cut to a whole number: 100000 over 3 gives 33333.
        if (row.id != club.id || row.count <= 0) continue;
        *mean = static_cast<uint32_t>(row.value_a) / static_cast<uint32_t>(row.count);
        return true;
    }
    return false;
}

cKT_Facility_Services& KT_Facility_Services() { return g_club_facilities_installed != nullptr ? *g_club_facilities_installed : Club_Facilities_Plain(); }
// Only the pointer is kept, so an installed instance must outlive its use; pass null before
// destroying it.
void KT_Set_Facility_Services(cKT_Facility_Services* services) { g_club_facilities_installed = services; }

// --- The paid facilities.

int32_t cKT_NG_Club_Facility::Start_Work() {
    // A second call during a repair returns here, so one repair is charged once. Without a current
    // user the work still starts, but nothing is posted.
    if (Is_Busy()) return 0;
    const int32_t cost = Get_Repair_Cost();
    flags |= FLAG_BUSY;
    if (cKT_User* user = KT_Current_User()) KT_User_Services().Post_Expenditure(*user, cost, rules.cost_category);
    return 1;
}

cID cKT_NG_Club_Facility::Responsible_Staff(const cKT_Club& /*club*/) const { return cID(); }

bool cKT_NG_Club_Facility::Passes_Extra_Test(const cKT_Club& /*club*/) const { return true; }

// Tests run in the order time, staff, money, extra test, and the first failure ends the request,
// so at most one refusal is told. A missing club or catalogue entry refuses without a message.
// Approval is only recorded in the flags; the change itself is carried on by the base class.
int32_t cKT_NG_Club_Facility::Request_Approval() {
    cKT_User* user = User_With_Club();
    cKT_Club* club = user != nullptr ? KT_Club_Of(user->Get_Club_ID(nullptr)) : nullptr;
    if (club == nullptr) return 0;
    // Signed: a last change dated after now (a damaged save) is still too recent.
    if (static_cast<int64_t>(KT_Now()) - static_cast<int64_t>(last_finished) < MIN_MINUTES_BETWEEN_CHANGES) {
        Tell(rules.message_too_soon, *club, id);
        return 0;
    }
    const cKT_NG_Cat_Facility* wanted = Catalogue_Entry(target.GetItemIndex());
    if (wanted == nullptr) return 0;
    if (rules.message_staff_too_weak != 0) {
        const cID staff = Responsible_Staff(*club);
        // No staff member counts as band 0, so a target of level 1 or more is refused with the
        // post empty. A level 3 target needs band 3 or higher.
        const int32_t band = staff.GetItemIndex() != 0 ? KT_Facility_Services().Staff_Experience_Band(staff) : 0;
        if (band < static_cast<int32_t>(wanted->level)) {
            Tell(rules.message_staff_too_weak, *club, id);
            return 0;
        }
    }
    // The club may go a quarter beyond its balance: 1000000 allows a cost of 1250000. The sum is
    // made in 64 bits so that a large balance cannot overflow.
    const int64_t funds = static_cast<int64_t>(club->balance) + club->balance / 4;
    if (funds < static_cast<int64_t>(wanted->cost)) {
        Tell(rules.message_no_money, *club, id);
        return 0;
    }
    if (!Passes_Extra_Test(*club)) return 0;
    flags |= FLAG_APPROVED;
    Tell(rules.message_granted, *club, id);
    return 1;
}

int32_t cKT_NG_Club_Facility::Process(KT_GameTime now) {
    const int32_t result = cKT_NG_Facility::Process(now);
    if (result == RESULT_INACTIVE) return result;
    const cKT_Club* club = KT_Club_Of(owner);
    if (club == nullptr) return result;
    if ((result & RESULT_CHANGE_COMPLETE) != 0) {
        Tell(rules.message_complete, *club, id);
        cKT_User* user = KT_Current_User();
        // Only a real rise counts: level 2 to 3 sets the flag, while a change to the same or a
        // lower level leaves it alone.
        if (user != nullptr && level_before < Get_Level()) user->flags |= rules.user_flag;
        On_Change_Complete();
    }
    if ((result & RESULT_REPAIR_COMPLETE) != 0) {
        Tell(rules.message_repaired, *club, id);
        // Clearing the mark here lets the next decay below the threshold be reported again.
        Set_Repair_Warned(false);
    }
    // Once approved, a running change is not put to the board again on later days. A refusal
    // cancels it and ends the day here, so the repair warning and the staff memory below are
    // skipped for that day.
    if ((result & RESULT_CHANGING) != 0 && !Is_Approved()) {
        Request_Approval();
        if (!Is_Approved()) {
            Cancel_Change();
            return result;
        }
    }
    if ((result & RESULT_NEEDS_REPAIR) != 0) {
        // The mark limits the message to one per decay, for instance when condition falls from
        // 0.41 to 0.39. The staff memory below is outside this test and is added on each processed
        // day that reports a needed repair.
        if (!Is_Repair_Warned() && condition < DECAY_WARNING_CONDITION) {
            Tell(rules.message_decayed, *club, id);
            Set_Repair_Warned(true);
        }
        const cID staff = Responsible_Staff(*club);
        cESYS_Base* person = staff.GetItemIndex() != 0 ? KT_Facility_Services().Staff_Entity(staff) : nullptr;
        if (person != nullptr)
            Memory_AddHelper("gMemoryTable.person.OP_Facility_Repair", person, "gAdjusters.morale.person.Facility_Repair",
                             "gAdjusters.tolerance.person.Facility_Repair", ESYS_MEMORY_VALUE_NONE, 0);
    }
    return result;
}

int32_t cKT_NG_Club_Facility::Apply_Pending_Change() {
    if (cKT_NG_Facility::Apply_Pending_Change() == 0) return 0;
    // This path bypasses Process, so the hook must be called here; otherwise a stadium's new
    // capacity would not reach its world stadium.
    On_Change_Complete();
    return 1;
}

// --- Stadium.

cKT_NG_Stadium::cKT_NG_Stadium() : cKT_NG_Club_Facility(STADIUM_RULES) { Clear(); }
cKT_NG_Stadium::~cKT_NG_Stadium() { Clear(); }

// The world stadium is updated before the facility's own day. If a fatal error stands afterwards,
// the facility's day is not run and 0 carries no result bits to the caller.
int32_t cKT_NG_Stadium::Process(KT_GameTime now) {
    if (cKT_Stadium* world = World_Stadium(world_stadium)) {
        world->Update(0);
        if (BPC_ISFATAL()) return 0;
    }
    return cKT_NG_Club_Facility::Process(now);
}

bool cKT_NG_Stadium::Passes_Extra_Test(const cKT_Club& club) const {
    uint32_t crowd = 0;
    // Without a usable attendance row, the club's effective fan base stands in for the crowd. With
    // 30000 places the test below needs 24000: 23999 gives 239990 against 240000 and fails.
    if (!KT_Facility_Services().Season_Home_Attendance(club, &crowd)) crowd = club.Get_Effective_Fan_Base();
    const cKT_Stadium* ground = World_Stadium(club.stadium);
    const uint32_t places = ground != nullptr ? ground->Get_Capacity() : 0u;
    // A ground without places has no share to fall short of. In whole numbers: 80 % is exactly 80 %.
    if (places == 0 || uint64_t{crowd} * 10u >= uint64_t{places} * 8u) return true;
    Tell(MESSAGE_ATTENDANCE_TOO_LOW, club, id);
    return false;
}

void cKT_NG_Stadium::On_Change_Complete() {
    if (cKT_Stadium* world = World_Stadium(world_stadium)) world->Set_Capacity(static_cast<uint32_t>(capacity));
}

int32_t cKT_NG_Stadium::Link_World_Stadium(cKT_Stadium* world, cKT_NG_Stadium* facility) {
    if (facility == nullptr) return 1;
    // Cleared before the world stadium is checked, so a null one leaves an empty facility, not the
    // previous link.
    facility->Clear();
    if (world == nullptr) return 1;
    facility->world_stadium = world->id;
    const int32_t nearest = KT_Fac_Sys != nullptr ? KT_Fac_Sys->Find_Nearest_Kind4(world->Get_Capacity()) : -1;
    facility->Set_Up_From_Catalogue(nearest, world->Get_Club_ID());
    // Set after the catalogue set-up so that the real ground's size stands, not that of the
    // nearest catalogue entry.
    facility->capacity = static_cast<int32_t>(world->Get_Capacity());
    return 1;
}

// --- Centres.

cKT_NG_Training_Centre::cKT_NG_Training_Centre() : cKT_NG_Club_Facility(TRAINING_RULES) { Clear(); }
cKT_NG_Training_Centre::~cKT_NG_Training_Centre() { Clear(); }

cID cKT_NG_Training_Centre::Responsible_Staff(const cKT_Club& club) const { return club.staff.coach; }

int32_t cKT_NG_Training_Centre::Accepts_Value(float value) const {
    // Zero is accepted before any club lookup, so it works even for a facility without an owner.
    if (value == 0.0f) return 1;
    const cKT_Club* club = KT_Club_Of(owner);
    return club != nullptr && club->Is_User_Club() && KT_Current_User() != nullptr ? 1 : 0;
}

cKT_NG_Medical_Centre::cKT_NG_Medical_Centre() : cKT_NG_Club_Facility(MEDICAL_RULES) { Clear(); }
cKT_NG_Medical_Centre::~cKT_NG_Medical_Centre() { Clear(); }

cID cKT_NG_Medical_Centre::Responsible_Staff(const cKT_Club& club) const { return club.staff.physio; }

cKT_NG_Business_Centre::cKT_NG_Business_Centre() { Clear(); }
cKT_NG_Business_Centre::~cKT_NG_Business_Centre() { Clear(); }

// --- The current user's.

cKT_NG_Stadium* Get_User_Stadium() {
    cKT_User* user = User_With_Club();
    return user != nullptr ? &user->facilities.stadium : nullptr;
}
cKT_NG_Training_Centre* Get_User_Training_Centre() {
    cKT_User* user = User_With_Club();
    return user != nullptr ? &user->facilities.training_centre : nullptr;
}
cKT_NG_Medical_Centre* Get_User_Medical_Centre() {
    cKT_User* user = User_With_Club();
    return user != nullptr ? &user->facilities.medical_centre : nullptr;
}
cKT_NG_Business_Centre* Get_User_Business_Centre() {
    cKT_User* user = User_With_Club();
    return user != nullptr ? &user->facilities.business_centre : nullptr;
}
