/** @file cKT_NG_Staff_User.cpp The staff of a user's club: set up when he arrives, released when he leaves, hired by him. */
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Person_Lookup.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Contract.h"
#include "cKT_Contracts.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Staff.h"
#include "cKT_Player.h"
#include "cKT_StaffContract.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
constexpr int32_t PICK_DRAWS = 100;
constexpr KT_GameTime REFUSE_MINUTES = 129600;  // 90 days
constexpr uint32_t CONTRACT_SEED_BASE = 10;
constexpr double CONTRACT_YEARS = 4.0;
// A value below 2^31 shifted right by 12 lies under 2^19, so dividing by this span scales it to a
// fraction.
constexpr double SEQUENCE_SPAN = 524288.0;  // 2^19
constexpr int32_t CANDIDATES = 15;
constexpr float BELOW_TOLERANCE = 0.5f;
constexpr float ABOVE_TOLERANCE = 0.1f;

// A random member of the collection: a bounded number of draws, then the first member in line order, so an
// empty or tiny collection can neither hang the game nor divide by zero.
template <typename Collection>
auto* Pick(const Collection& collection) {
    // The random index runs from 0 to span - 1. Index 0 is refused below because lines start at 1,
    // and a span of zero or less skips the draws and goes straight to the scan.
    const int32_t span = collection.GetCapacity() - 2;
    const int32_t count = collection.GetCount();
    if (span > 0) {
        for (int32_t draw = 0; draw < PICK_DRAWS; ++draw) {
            const int32_t index = Random_Next() % span;
            if (index >= 1 && index <= count)
                if (auto* member = collection.Item_At(index)) return member;
        }
    }
    for (int32_t line = 1; line <= collection.GetHighest(); ++line)
        if (auto* member = collection.Item_At(line)) return member;
    // A plain nullptr would not let the compiler deduce the auto* return type, so it is cast to
    // the pointer type that Item_At returns.
    return static_cast<decltype(collection.Item_At(0))>(nullptr);
}

// The local contract-length sequence of a club: Park-Miller from the club's index + 10.
class cContract_Years {
public:
    explicit cContract_Years(cID club) {
        // The mask keeps the state non-negative. Zero is replaced because a multiplicative
        // generator started at zero would return zero for ever.
        state = static_cast<int32_t>((club.GetItemIndex() + CONTRACT_SEED_BASE) & 0x7FFFFFFFu);
        if (state == 0) state = 1;
    }
    // Each call moves the state on, so the order in which posts are filled decides which length
    // each one gets. For s = 1073741824 the shift gives 262144, u is just over 0.5, four times
    // that truncates to 2, and the contract runs 3 years.
    uint8_t Next() {
        const uint32_t s = static_cast<uint32_t>(Random_Next_Seed(&state));
        const double u = static_cast<double>((s >> 12) + 1) / SEQUENCE_SPAN;
        return static_cast<uint8_t>(1 + std::trunc(CONTRACT_YEARS * u));
    }

private:
    int32_t state = 1;
};

// Builds the contract by value for both ways of hiring. The end is counted from the stored start,
// so zero years gives a contract that ends the moment it starts.
cKT_Staff_Contract Contract_For(cID club, cID person, uint32_t salary, uint8_t years) {
    cKT_Staff_Contract contract;
    contract.club = club;
    contract.person = person;
    // The field is signed: an unsigned salary above INT32_MAX would turn negative without the cap.
    contract.salary = static_cast<int32_t>(std::min<uint32_t>(salary, INT32_MAX));
    contract.start = KT_Now();
    contract.end = contract.start + years * cKT_Contract::YEAR_MINUTES;
    return contract;
}
}  // namespace

// Puts the current user in the manager's post, fills the four staff posts at random, then prepares
// the squad and sets the user's experience. The manager's post is written even when there is no
// club or no game core; the rest is then skipped and the result is still 1.
int32_t cKT_NG_Staff::Staff_For_Arriving_User() {
    // The old holder has to go before the post is overwritten, since his ID is known only from
    // this field.
    if (Is_Manager_Or_User_ID(manager)) Remove_Person(manager, 0);
    cID user_id;
    if (KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr)
        KT_Game_Core->users.current_user->Get_ID(&user_id);
    manager = user_id;
    manager_since = KT_Now();
    if (KT_Game_Core == nullptr || club == nullptr) return 1;
    const cID club_id = club->id;
    // One sequence serves all four posts and starts from the club's index. A post that stays empty
    // takes no value from it, so the next filled post gets that length.
    cContract_Years years(club_id);
    // Each post is given a re-rolled person on a contract of 1-4 years; an empty collection leaves it empty.
    const auto staff_post = [&](auto* person, uint16_t type, cID& post, bool user_hire) {
        cID person_id;
        if (person != nullptr) person->Get_ID(&person_id);
        // A null person leaves person_id at its default, so this check also keeps the dereferences
        // below from being reached without a person.
        if (!Is_ID_Of_Type(person_id, type)) return;
        post = person_id;
        // Type plus club value differs between the posts of one club, so each roll is passed its
        // own number.
        Roll_Person_For_Club(0, person, type + club_id.GetValue(), club_id);
        if (user_hire) person->Set_User_Hire();
        // Decided at compile time, so the other staff classes need no Auto_Arrange_Training of
        // their own.
        if constexpr (std::is_same_v<decltype(person), cKT_NG_Coach*>) person->Auto_Arrange_Training();
        // Asked after the roll, so the demand is that of the person as he now stands.
        const uint32_t salary = person->Get_Salary_Demand(club_id);
        KT_Club_Services().Add_Contract(Contract_For(club_id, person_id, salary, years.Next()));
    };
    staff_post(Pick(KT_Game_Core->physios), KTCORE_TYPEID_Physio, physio, true);
    staff_post(Pick(KT_Game_Core->coaches), KTCORE_TYPEID_Coach, coach, true);
    staff_post(Pick(KT_Game_Core->busmen), KTCORE_TYPEID_ComManager, business_manager, false);
    staff_post(Pick(KT_Game_Core->scouts), KTCORE_TYPEID_Scout, scout, false);
    // During a load or save the players still get their CVs, but Update_Unity is left out.
    const bool serialising = SS_System().IsLoading() != 0 || SS_System().IsSaving() != 0;
    for (cID player_id : squad) {
        // The type is checked before the index is used, so an empty squad slot or an ID of another
        // type is not taken for a player.
        cKT_Player* player = Is_ID_Of_Type(player_id, KTCORE_TYPEID_Player) ? KT_Game_Core->players.Item_At(player_id.GetItemIndex()) : nullptr;
        if (player == nullptr) continue;
        player->Assign_CV();
        if (!serialising) player->Update_Unity();
    }
    if (cKT_User* user = KT_Game_Core->users.current_user) user->Set_Experience(Get_Average_Overall());
    return 1;
}

// Empties the four staff posts, looks for a clubless manager to replace the user, and leaves the
// rest to Hand_Over_Club.
int32_t cKT_NG_Staff::Release_User_Staff() {
    // The list holds copies of the IDs, so a post that changes during removal does not disturb the
    // loop.
    for (cID post : {physio, business_manager, coach, scout}) Remove_Person(post, 0);
    // Another manager already holds the post: the club was handed over before.
    if (manager.GetItemIndex() != 0 && manager.GetTypeIndex() != KTCORE_TYPEID_User) return 1;
    manager = cID();
    if (club != nullptr && KT_Game_Core != nullptr) {
        cKT_NG_Manager_System& managers = KT_Game_Core->managers;
        // Only a manager without a club is taken; with none free the post stays empty.
        cKT_NG_Manager* chosen = nullptr;
        // Random draws come first for variety. If all of them hit managers with clubs, the scan
        // below takes the first free one in line order, so a free manager is not missed through
        // bad luck.
        for (int32_t draw = 0; draw < PICK_DRAWS && chosen == nullptr; ++draw) {
            cKT_NG_Manager* drawn = Pick(managers);
            if (drawn != nullptr && !Is_ID_Of_Type(drawn->Get_Club_ID(nullptr), KTCORE_TYPEID_Club)) chosen = drawn;
        }
        for (int32_t line = 1; chosen == nullptr && line <= managers.GetHighest(); ++line) {
            cKT_NG_Manager* free = managers.Item_At(line);
            if (free != nullptr && !Is_ID_Of_Type(free->Get_Club_ID(nullptr), KTCORE_TYPEID_Club)) chosen = free;
        }
        if (chosen != nullptr) {
            chosen->Get_ID(&manager);
            Roll_Person_For_Club(0, chosen, KTCORE_TYPEID_Manager + club->id.GetValue(), club->id);
        }
    }
    return Hand_Over_Club();
}

// Undoes the user's hold on the club: releases the players' CVs, drops the user flag, brings in a
// successor if one is found and ends the user's contract. The contract part runs even when there
// is no club.
int32_t cKT_NG_Staff::Hand_Over_Club() {
    if (KT_Game_Core == nullptr) return 1;
    for (cID player_id : squad)
        if (cKT_Player* player = Is_ID_Of_Type(player_id, KTCORE_TYPEID_Player) ? KT_Game_Core->players.Item_At(player_id.GetItemIndex()) : nullptr)
            player->Release_CV();
    if (club != nullptr) {
        club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        club->Mark_Changed();
        // The next approach is put 129600 minutes, or 90 days, after now.
        club->next_approach = KT_Now() + REFUSE_MINUTES;
        const cID free = KT_Game_Core->managers.Find_Free_Manager_For(club->id);
        if (cKT_NG_Manager* successor = Is_ID_Of_Type(free, KTCORE_TYPEID_Manager) ? KT_Game_Core->managers.Item_At(free.GetItemIndex()) : nullptr)
            Move_Person_In(successor);
        KT_Informer_Queries().Remove_Messages_On_Club_Change(club->id);
    }
    cID user_id;
    if (KT_Game_Core->users.current_user != nullptr) KT_Game_Core->users.current_user->Get_ID(&user_id);
    // Index 0 means there is no current user, hence no contract to look up.
    if (user_id.GetItemIndex() != 0)
        if (cKT_Contract* contract = KT_Contracts().Find_By_Party(user_id)) {
            contract->flags |= cKT_Contract::FLAG_ENDED;
            KT_Contracts().Mark_Ended(*contract);
        }
    return 1;
}

// The common path of the three hires below. It returns 1 only when the post changed hands; a null
// person, a wrong type or the present holder gives 0 and changes nothing, so callers can skip
// their follow-up work.
int32_t cKT_NG_Staff::Hire_Person(cKT_Person* person, uint16_t type) {
    if (person == nullptr) return 0;
    cID person_id;
    person->Get_ID(&person_id);
    if (!Is_ID_Of_Type(person_id, type)) return 0;
    // Points at the post's own field, so the write further down changes the staff record itself.
    cID* post = Post_Of(type);
    // Appointing the post's holder again changes nothing: no second contract, no new start.
    if (*post == person_id) return 0;
    // The predecessor is removed while the post still names him; afterwards his ID would be lost.
    if (Is_ID_Of_Type(*post, type)) Remove_Person(*post, 0);
    *post = person_id;
    const cID club_id = club != nullptr ? club->id : cID();
    person->Set_Club_ID(club_id);
    person->Assign_CV();
    person->Set_User_Hire();
    person->Set_Joined(KT_Now());
    // Clamped before narrowing to a byte: 300 years become 255, where a bare cast would leave 44.
    const int32_t wanted = std::clamp(person->Get_Contract_Years_Wanted(), 0, UINT8_MAX);
    KT_Club_Services().Add_Contract(
        Contract_For(club_id, person_id, person->Get_Base_Salary_Demand(), static_cast<uint8_t>(wanted)));
    return 1;
}

// A wrong type or a missing game core ends as a null pointer, which Hire_Person answers with 0.
int32_t cKT_NG_Staff::Hire_Scout(cID id) {
    cKT_NG_Scout* scout_hired = Is_ID_Of_Type(id, KTCORE_TYPEID_Scout) && KT_Game_Core != nullptr ? KT_Game_Core->scouts.Item_At(id.GetItemIndex()) : nullptr;
    return Hire_Person(scout_hired, KTCORE_TYPEID_Scout);
}
// The coach arranges his training groups and the physio takes on the injured once they are the club's.
int32_t cKT_NG_Staff::Hire_Coach(cID id) {
    cKT_NG_Coach* coach_hired = Is_ID_Of_Type(id, KTCORE_TYPEID_Coach) && KT_Game_Core != nullptr ? KT_Game_Core->coaches.Item_At(id.GetItemIndex()) : nullptr;
    // This return also covers a null coach, so the call below has a valid pointer.
    if (Hire_Person(coach_hired, KTCORE_TYPEID_Coach) == 0) return 0;
    coach_hired->Auto_Arrange_Training();
    return 1;
}
int32_t cKT_NG_Staff::Hire_Physio(cID id) {
    cKT_NG_Physio* physio_hired = Is_ID_Of_Type(id, KTCORE_TYPEID_Physio) && KT_Game_Core != nullptr ? KT_Game_Core->physios.Item_At(id.GetItemIndex()) : nullptr;
    if (Hire_Person(physio_hired, KTCORE_TYPEID_Physio) == 0) return 0;
    physio_hired->Auto_Assign();
    return 1;
}

namespace {
template <typename Collection>
void Add_Candidates(const Collection& collection, float r, cBPC_Filter<cID>* list, bool (*keep)(const cKT_Person&)) {
    // The scan stops once the list is full, so the result is the first 15 matches in line order,
    // not the 15 closest.
    for (int32_t line = 1; line <= collection.GetHighest() && list->GetCount() < CANDIDATES; ++line) {
        const auto* member = collection.Item_At(line);
        if (member == nullptr || (keep != nullptr && !keep(*member))) continue;
        const float m = member->Get_Experience();
        // With no positive experience to compare against, everyone qualifies, which also avoids
        // dividing by zero.
        bool qualifies = r <= 0.0f;
        if (!qualifies) {
            // The distance is relative to r and the band is wider below than above. For r = 60, a
            // member at 35 (0.42 below) and one at 65 (0.08 above) qualify, while 25 (0.58 below)
            // and 70 (0.17 above) do not.
            const float d = std::fabs(m - r) / r;
            qualifies = m <= r ? d <= BELOW_TOLERANCE : d <= ABOVE_TOLERANCE;
        }
        if (!qualifies) continue;
        cID member_id;
        member->Get_ID(&member_id);
        list->Add(member_id);
    }
}
}  // namespace

int32_t cKT_NG_Staff::Get_Staff_Candidates(cBPC_Filter<cID>* list, uint16_t browsed_type,
                                           bool (*keep)(const cKT_Person&)) {
    if (list == nullptr) return 0;
    // Allocated before the user is checked, so a caller that gets 0 for want of a user still holds
    // a prepared list.
    list->Allocate(nullptr, CANDIDATES);
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return 0;
    // The same experience that Staff_For_Arriving_User sets from the club's average.
    const float r = KT_Game_Core->users.current_user->Get_Experience();
    // At most one of the three types matches; any other type leaves the list empty and returns its
    // count.
    if (browsed_type == KTCORE_TYPEID_Scout) Add_Candidates(KT_Game_Core->scouts, r, list, keep);
    if (browsed_type == KTCORE_TYPEID_Coach) Add_Candidates(KT_Game_Core->coaches, r, list, keep);
    if (browsed_type == KTCORE_TYPEID_Physio) Add_Candidates(KT_Game_Core->physios, r, list, keep);
    return list->GetCount();
}
