/** @file cKT_Club_Day.cpp A club's daily step: league history, the noted position, planning, the manager's post and the spreading of an absence. */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Comp_Stats.h"
#include "KT_Core_Helpers.h"
#include "KT_Person_Lookup.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Contracts.h"
#include "cKT_Fix_System.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

constexpr int32_t ERROR_LINE = 675;
constexpr uint32_t CLUB_DAY_NOTED_POSITION_SHIFT = 15;
// The largest value five bits hold, so it shares its number with positions from 31 on.
constexpr uint32_t NOT_IN_TABLE = 31;
constexpr int32_t FOREIGN_MANAGER_CURVE = 80;
constexpr int32_t MIN_AVAILABLE = 16;
constexpr int32_t MAX_ABSENT = 5;
constexpr uint8_t ABSENCE_CLASS = 'E';
constexpr int32_t RECORD_STAT_KIND = 11;
constexpr int32_t RECORD_STAT_ENTRIES = 50;
constexpr int32_t RECORD_MARK = 300;

int32_t Curve_Of(const cKT_NG_Manager& manager) { return static_cast<int32_t>(manager.Get_Experience_Curve()); }

// Bars former managers and those in the reserved list, where Resolve_Job_Offer puts a person whose
// offer came to nothing.
bool Is_Kept_Out(const cKT_NG_Staff& staff, cID id) {
    return std::find(std::begin(staff.former_managers), std::end(staff.former_managers), id) !=
               std::end(staff.former_managers) ||
           std::find(std::begin(staff.reserved), std::end(staff.reserved), id) != std::end(staff.reserved);
}

bool Is_Absence(const cKT_Player& player) {
    // The injury is tested first, so the kind is looked up just for a player who has one.
    return player.Get_Injury().Is_Injured() && cKT_Injury::Get_Kind(player.Get_Injury().kind).grade == ABSENCE_CLASS;
}

}  // namespace

// Turns a failed day into a generic error. A null club is passed over, and the current error is
// returned in each case.
int32_t cKT_Club::Process_Callback(cKT_Club* club, int32_t kind) {
    if (club == nullptr) return BPC_Error().GetCurrent();
    if (club->Process_Day(kind) != BPC_ERR_OK) BPC_Error().SetError(BPC_ERR_GENERIC, "cKT_Club", ERROR_LINE);
    return BPC_Error().GetCurrent();
}

// Runs the staff's day, then history and planning, then the steps tied to the clock. Kind 1 skips
// clubs not flagged as changed.
int32_t cKT_Club::Process_Day(int32_t kind) {
    if (kind == 1 && (flags & FLAG_CHANGED) == 0) return BPC_Error().GetCurrent();
    cKT_Club_Services& services = KT_Club_Services();
    ESYS_Process();
    services.Staff_Day(*this);
    // A fatal error from the staff's day stops the club here, before its history or plans are
    // touched.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    uint32_t competition_flags = 0;
    const uint16_t league = competition.GetItemIndex();
    // Needs a noted opponent and a known competition; only the success of the flags query counts,
    // not the flags it returns.
    if (last_opponent.GetTypeIndex() == KTCORE_TYPEID_Club && last_opponent.GetItemIndex() != 0 && league != 0 &&
        KT_Comp_Queries().Get_Competition_Flags(league, &competition_flags)) {
        // Not in the table: -1, kept as 65535.
        const int32_t position = KT_Comp_Queries().Get_Table_Position(competition, id);
        Append_History(static_cast<uint16_t>(position), last_opponent, last_fixture);
    }
    // Zero means not noted yet, so the position is taken once and then kept until the bits are
    // written anew.
    if (BPC_Bits(flags2, CLUB_DAY_NOTED_POSITION_SHIFT, 5) == 0 && Is_User_Club()) {
        const int32_t position = Get_Current_League_Pos();
        // Without a league the bits stay 0, and the next call tries again.
        if (position != 0)
            flags2 = BPC_PutBits(flags2, CLUB_DAY_NOTED_POSITION_SHIFT, 5,
                                 position < 0 ? NOT_IN_TABLE : static_cast<uint32_t>(std::min<int32_t>(position, 31)));
    }
    services.Plan_Squad(*this);

    // Without a game core the flags are 0 and no clock step runs.
    const uint32_t clock = KT_Game_Core != nullptr ? KT_Game_Core->clock.flags : 0u;
    // The daily step comes before the weekly one, so a manager hired today is in place when the
    // lineup is refreshed.
    if ((clock & KT_CLOCK_NEW_DAY) != 0) Daily_Management();
    if ((clock & KT_CLOCK_WEEK_MARK) != 0) Refresh_Lineup_And_Rating();
    if ((clock & KT_CLOCK_NEW_MONTH) != 0 && Is_User_Club()) {
        Chairman_Finance_Mood();
        Chairman_Squad_Mood();
    }
    // Cleared so that the next call does not append the same match to the history again.
    last_opponent = cID();
    last_fixture = 0;
    return BPC_Error().GetCurrent();
}

void cKT_Club::Daily_Management() {
    if (cKT_NG_Manager* manager = KT_Manager_Of(staff.manager)) {
        // A user's club is exempt from the sacking. Hiring sits in the other branch, so a sacked
        // manager is replaced on a later day at the earliest.
        if (manager->Is_Job_At_Risk() != 0 && !Is_User_Club()) manager->Sack();
    } else if (job_offer_to.GetTypeIndex() == 0 || job_offer_to.GetItemIndex() == 0) {
        Hire_Manager_If_Needed();
    }
    Check_Record_News();
    const BPC_PackedTime today = KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0;
    if (Packed_Day(today) == 25 && Packed_Month(today) == 12) Review_Chairman_Status(1);
    Spread_Absence();
}

void cKT_Club::Hire_Manager_If_Needed() {
    if (Is_Manager_Or_User_ID(staff.manager)) return;
    // The post stays empty until more than VACANCY_MINUTES have passed; a vacancy without a start
    // time is filled at once.
    if (staff.vacancy_since != 0 && KT_Now() - staff.vacancy_since <= VACANCY_MINUTES) return;
    const cID candidate = Find_Manager_Candidate();
    if (candidate.GetTypeIndex() != KTCORE_TYPEID_Manager) return;
    if (cKT_NG_Manager* manager = KT_Manager_Of(candidate)) staff.Move_Person_In(manager);
}

// Asks the current user first if the club is on his job list, then searches the free managers for
// a curve above the club's rating. An empty id means nobody fits.
cID cKT_Club::Find_Manager_Candidate() {
    const int32_t b = std::clamp<int32_t>(rating, 1, MAX_RATING);
    if (cKT_User* user = KT_Current_User(); user != nullptr && user->Club_List_Contains(id)) {
        cID user_id;
        user->Get_ID(&user_id);
        if (Is_Willing_To_Appoint(user_id, *this, b)) return user_id;
        // A club that offered him the job itself does not say it passed him over.
        const uint32_t* entry = user->Club_List_Find(id);
        if (entry != nullptr && (*entry & cKT_User::JOB_ENTRY_FLAG) == 0)
            KT_Informer_Queries().Add_Message(id, MESSAGE_NOT_APPOINTED, nullptr, 0);
    }
    if (KT_Game_Core == nullptr) return cID();
    const cBPC_Filter<cID>& free = KT_Game_Core->managers.Get_Free_Managers();
    const uint16_t country = Get_Country_ID().GetItemIndex();
    int32_t best = -1;
    cID candidate;
    for (int32_t i = 0; i < free.GetCount(); ++i) {
        const cID free_id = free.GetAt(i);
        if (Is_Kept_Out(staff, free_id)) continue;
        const cKT_NG_Manager* manager = KT_Manager_Of(free_id);
        if (manager == nullptr) continue;
        const int32_t t = Curve_Of(*manager);
        // A candidate must beat both the club's rating and the best compatriot so far.
        if (t <= best || t <= b) continue;
        if (manager->Get_Nationality_ID().GetItemIndex() == country) {
            candidate = free_id;
            best = t;
        } else if (t > FOREIGN_MANAGER_CURVE && Random_Next() % 8 >= 4) {
            candidate = free_id;
        }
    }
    return candidate;
}

// Goes by how far the manager's curve lies below the threshold: up to 10 points is accepted
// outright, more than 60 refused, and between them a draw decides.
bool cKT_Club::Is_Willing_To_Appoint(cID candidate, const cKT_Club& club, int32_t threshold) {
    const cKT_NG_Manager* manager = KT_Manager_Of(candidate);
    if (manager == nullptr) return false;
    const int32_t c = Curve_Of(*manager) - threshold;
    // A user is turned down until the time set by Set_User_Refusal has passed.
    if (manager->Is_User() != 0 && !(KT_Now() > club.next_approach)) return false;
    if (c >= -10) return true;
    if (c < -60) return false;
    const int32_t draw = Random_Next() % 5;
    // With a threshold of 70 a curve of 55 gives -15, accepted in four draws of five. From there
    // to -50 the chance falls to three and then two in five.
    if (c >= -20) return draw <= 3;
    if (c >= -30) return draw <= 2;
    if (c >= -50) return draw <= 1;
    return draw <= 3;
}

void cKT_Club::Spread_Absence() {
    // Both counts only ask; the rarer condition, an absence, is tested first.
    const int32_t absent = staff.Count_Absent_Players();
    if (absent < 1 || absent > MAX_ABSENT) return;
    // Enough players must remain available, and the draw comes last, so the random stream moves
    // only when a spread is possible; one day in 20 passes.
    if (staff.Get_Available_Players(nullptr, cID()) < MIN_AVAILABLE || Random_Next() % 20 != 0) return;
    int32_t kind = 0;
    // The first such player in squad order decides which kind is passed on.
    for (cID member : staff.squad) {
        const cKT_Player* player = cKT_Player::Resolve(member);
        if (player != nullptr && Is_Absence(*player)) {
            kind = player->Get_Injury().kind;
            break;
        }
    }
    // The test for an empty squad also guards the remainder by its size below.
    if (kind == 0 || staff.squad.empty()) return;

    cID source(KTCORE_TYPEID_News, 0);
    // In a user's club the physio reports the case, or the chairman if there is none; elsewhere it
    // goes out as news.
    if (Is_User_Club()) source = Is_Physio_ID(staff.physio) ? staff.physio : Get_Chairman_ID_Of(this);
    int32_t n = Random_Next() % 2 + 1;
    // Ids that do not resolve are drawn again, but a squad of such ids must not hold the day up.
    for (int32_t draws = 0; n > 0 && draws < ABSENCE_DRAWS; ++draws) {
        const cID member = staff.squad[static_cast<size_t>(Random_Next()) % staff.squad.size()];
        cKT_Player* player = cKT_Player::Resolve(member);
        if (player == nullptr) continue;
        // A player already injured is left as he is but still uses up a turn, so a spread may
        // reach nobody.
        if (!player->Get_Injury().Is_Injured()) {
            cKT_Injury injury;
            injury.Create(kind);
            player->Set_Injury(injury);
            KT_Informer_Queries().Add_Message(source, MESSAGE_ABSENCE_SPREADS, &member, 1);
        }
        --n;
    }
}

// Looks on the day before a league match whether the club's entry in the statistics table has
// reached the mark of 300, and posts at most one message.
void cKT_Club::Check_Record_News() {
    if (KT_Game_Core == nullptr) return;
    const cPnP_Competition* definition = KT_League_Definition_Of(*this);
    if (definition == nullptr || !definition->Is_Plugged_In()) return;
    const cKT_Fix* tomorrow = KT_Fixtures().Get_Tomorrow_Fixture(id, definition->id);
    if (tomorrow == nullptr) return;
    cKT_Stat_Entry entries[RECORD_STAT_ENTRIES];
    cBPC_Filter<cKT_Stat_Entry> table;
    table.Allocate(entries, RECORD_STAT_ENTRIES);
    const std::vector<int32_t> definitions{competition.GetItemIndex()};
    KT_Game_Core->pnp_comp_sys.Build_Stat_Table(RECORD_STAT_KIND, &definitions, &table);
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const cKT_Stat_Entry entry = table.GetAt(i);
        if (entry.id != id) continue;
        // The values are read as the signed 16-bit numbers the table keeps.
        const auto at_least = [](int32_t value) { return static_cast<int16_t>(value) >= RECORD_MARK; };
        int32_t message = 0;
        // Before a home match value_a goes first and value_c is asked only if it falls short;
        // before an away match value_b alone counts.
        if (tomorrow->Get_Home_Club_ID() == id) message = at_least(entry.value_a) ? 86 : at_least(entry.value_c) ? 90 : 0;
        else message = at_least(entry.value_b) ? 88 : 0;
        if (message != 0) KT_Informer_Queries().Add_Message(id, message, &id, 1);
        return;
    }
}

// False means an offer is already open to somebody. True does not prove an entry was made, as
// there may be no current user.
bool cKT_Club::Add_To_User_Job_List() {
    if (job_offer_to.GetTypeIndex() != 0) return false;
    if (cKT_User* user = KT_Current_User()) user->Club_List_Add(id);
    return true;
}

void cKT_Club::Resolve_Job_Offer(cID person, bool accepted, const cKT_Staff_Contract* contract) {
    // Cleared for either answer, or Daily_Management would go on waiting and not search again.
    job_offer_to = cID();
    if (!accepted) {
        // Copied from the back because the ranges overlap; the oldest entry drops out and the
        // person goes to the front.
        std::copy_backward(std::begin(staff.reserved), std::end(staff.reserved) - 1, std::end(staff.reserved));
        staff.reserved[0] = person;
        return;
    }
    // The contract with the old club goes before the new one is added, so the person does not hold
    // both.
    if (const cKT_NG_Manager* manager = KT_Manager_Of(person)) {
        const cID old_club = manager->Get_Club_ID(nullptr);
        if (old_club.GetItemIndex() != 0) KT_Contracts().Remove_Contract(person, old_club);
    }
    if (contract != nullptr) KT_Club_Services().Add_Contract(*contract);
}

// Includes the very minute of next_approach, in step with Is_Willing_To_Appoint, which wants a
// later time.
bool cKT_Club::Is_Refusing_User() const { return next_approach >= KT_Now(); }

void cKT_Club::Set_User_Refusal() { next_approach = KT_Now() + USER_REFUSAL_MINUTES; }
