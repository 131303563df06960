/** @file NDS_Search_Filters.cpp The player searches' rules over their criteria, and the staff search's. */
#include "NDS_Search_Filters.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "KT_Staff_Common.h"
#include "NDS_Club_Common.h"
#include "NDS_Player_Scouting_Primers.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

// Decides whether a player or a staff member fits the current search, and orders result lists by a
// caller's key. The criteria live in one shared state reached through NDS_Search(), so they must
// be set there before a test runs; the tests themselves receive only an ID and a person. Both
// player tests pass their criteria set to one common filter, and the coach, scout and physio tests
// share another; each filter rejects on the first rule that fails. A band, column or status code
// with no rule of its own restricts nothing.
constexpr int32_t NDS_FILTER_KNOWN_LEVEL = 2;
// Offers and approaches about the person still waiting in the inbox.
constexpr int32_t kNDS_Filter_Pending_Messages[] = {346, 298, 310};

// Rows are found by code, not by age, so neighbours may share an end: age 16 fits both code 2 and
// code 3, and age 30 both 5 and 6.
struct NDS_Filter_Band {
    int32_t code;
    uint32_t low, high;  // inclusive
};
constexpr NDS_Filter_Band kNDS_Filter_Age_Bands[] = {{2, 0, 16},  {3, 16, 20}, {4, 21, 25},
                                                     {5, 26, 30}, {6, 30, 35}, {7, 36, UINT32_MAX}};
constexpr NDS_Filter_Band kNDS_Filter_Staff_Age_Bands[] = {{62, 0, 30}, {63, 31, 40}, {64, 41, 50}, {65, 51, 65}};
// The low end at least `low`, the high end at most `high`; the top band asks only the high end to reach its floor.
constexpr NDS_Filter_Band kNDS_Filter_Value_Bands[] = {{44, 0, 500000},         {45, 500000, 1000000},
                                                       {46, 1000000, 2500000},  {47, 2500000, 5000000},
                                                       {48, 5000000, 10000000}, {49, 10000000, 20000000}};
constexpr int32_t NDS_FILTER_TOP_VALUE_BAND = 50;
constexpr uint32_t NDS_FILTER_TOP_VALUE = 20000000;

// Only the row whose code matches is tested. With the staff table, code 63 accepts 40 and refuses
// 41, while a code missing from the table accepts every age.
template <size_t N>
bool NDS_Filter_In_Band(const NDS_Filter_Band (&bands)[N], int32_t code, uint32_t age) {
    for (const NDS_Filter_Band& b : bands)
        if (b.code == code) return age >= b.low && age <= b.high;
    return true;
}

// An ID with item index 0 counts as unset even when its type is right, which is how an empty
// criterion drops out of the filter.
bool NDS_Filter_Is_Type(cID id, uint16_t type) { return id.GetTypeIndex() == type && id.GetItemIndex() != 0; }

bool NDS_Filter_Scout_Target(const cKT_Player& player) {
    cKT_NG_Scout* scout = Get_User_Scout();
    cID id;
    player.Get_ID(&id);
    // Without a scout no task names the player.
    return scout != nullptr && scout->Find_Task(id) != nullptr;
}

bool NDS_Filter_Status(int32_t status, const cKT_Player& player) {
    switch (status) {
        // Code 52 means none of the four listings applies and the open-to-approaches flag is clear
        // as well.
        case 52:
            return !player.Is_Transfer_Listed() && !player.Is_Loan_Listed() && !player.Is_On_Free_List() &&
                   !player.Is_Contract_Listed() &&
                   (player.Get_Transfer_Status() & cKT_Player::TS_OPEN_TO_APPROACHES) == 0;
        case 53:
            return player.Is_Transfer_Listed();
        case 54:
            return player.Is_Loan_Listed();
        case 55:
            // Unlike the other listings, this one also needs some scouting progress.
            return player.Get_Scouting_Progress() > 0.0f && player.Is_On_Free_List();
        case 56:
            return player.Is_Contract_Listed();
        default:
            return true;
    }
}

int32_t NDS_Filter_Player(const NDS_Player_Criteria& c, const cKT_Player* player, bool wants_knowledge) {
    if (player == nullptr) return 0;
    const uint32_t scouted = cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B;
    // Both status bits must be set; a player with just one of them is refused.
    if ((player->Get_Status_Word() & scouted) != scouted) return 0;
    if (wants_knowledge && player->Get_Scout_Knowledge_Level() < NDS_FILTER_KNOWN_LEVEL) return 0;
    if (c.scout_targets != 0 && !NDS_Filter_Scout_Target(*player)) return 0;
    if (player->Is_Active() == 0 || player->Is_Bot()) return 0;
    const cID club_id = player->Get_Club_ID(nullptr);
    // The club stays null for a player without a valid club ID. He passes the user-club check
    // below, but fails as soon as a club country is asked for.
    const cKT_Club* club = NDS_Filter_Is_Type(club_id, KTCORE_TYPEID_Club) ? NDS_Resolve_Club_ID(club_id) : nullptr;
    if (club != nullptr && club->Is_User_Club()) return 0;
    if (!NDS_Search_Age_Band(c.age_band, player->Get_Age())) return 0;
    const uint8_t position = player->Get_Position();
    if (c.position != 0 && position != c.position) return 0;
    if (!NDS_Search_Column(c.column, position)) return 0;
    if (NDS_Filter_Is_Type(c.nationality, KTCORE_TYPEID_Country) && player->Get_Nationality_ID() != c.nationality)
        return 0;
    if (NDS_Filter_Is_Type(c.club_country, KTCORE_TYPEID_Country) &&
        (club == nullptr || club->Get_Country_ID() != c.club_country))
        return 0;
    // Code 43 sets no value limit, so it also skips the progress check and lets players without an
    // estimate through.
    if (c.value_band != 43) {
        if (!(player->Get_Scouting_Progress() > 0.0f)) return 0;
        if (!NDS_Search_Value_Band(c.value_band, player->Get_Value_Estimate_Low(), player->Get_Value_Estimate_High()))
            return 0;
    }
    return NDS_Filter_Status(c.status, *player) ? 1 : 0;
}

}  // namespace

// The state is built on the first call, and every caller then shares that one instance.
NDS_Search_State& NDS_Search() {
    static NDS_Search_State state;
    return state;
}

bool NDS_Search_Age_Band(int32_t band, uint32_t age) { return NDS_Filter_In_Band(kNDS_Filter_Age_Bands, band, age); }

bool NDS_Search_Value_Band(int32_t band, uint32_t low, uint32_t high) {
    // This must come before the loop: code 50 has no table row, so it would otherwise fall through
    // and accept everything.
    if (band == NDS_FILTER_TOP_VALUE_BAND) return high >= NDS_FILTER_TOP_VALUE;
    // The whole estimate must lie inside the band. 600000 to 900000 fits code 45, but 400000 to
    // 600000 straddles the limit and fits neither 44 nor 45.
    for (const NDS_Filter_Band& b : kNDS_Filter_Value_Bands)
        if (b.code == band) return low >= b.low && high <= b.high;
    return true;
}

bool NDS_Search_Market_Value_Band(int32_t band, const cKT_Player& player) {
    if (band == 43) return true;
    uint32_t low = 0, high = 0;
    const cKT_Club* club = player.Get_Club();
    if (club != nullptr && club->Is_User_Club()) {
        // The user knows his own players' value: the market value, in the currency he reads.
        double value = player.Calc_Value(0, 1);
        const KT_MoneyOptions* money = KT_Locale().money;
        if (money != nullptr && money->currency == 2) value *= money->euro_factor;
        // Both ends take the same figure, so a value of exactly 500000 fits codes 44 and 45. Zero
        // or less becomes 0, because converting a negative double to unsigned is undefined.
        low = high = value > 0.0 ? static_cast<uint32_t>(value) : 0u;
    } else {
        // The user has no estimate of him yet.
        if (!(player.Get_Scouting_Progress() > 0.0f)) return false;
        low = player.Get_Value_Estimate_Low();
        high = player.Get_Value_Estimate_High();
    }
    return NDS_Search_Value_Band(band, low, high);
}

bool NDS_Search_Column(int32_t column, uint8_t position) {
    // Centre is settled first, so a centre position never appears under column 34 or 35, whatever
    // the side checks say.
    const bool centre = Is_Centre_Position(position);
    if (column == 33) return centre;
    if (column == 34) return !centre && Is_Side_Position_A(position);
    if (column == 35) return !centre && Is_Side_Position_B(position);
    return true;
}

// Reads set_b and also demands scout knowledge of at least level 2; the second test reads set_a
// without that demand.
int32_t NDS_Player_Search_Test_1(cID, const cKT_Player* player) {
    return NDS_Filter_Player(NDS_Search().set_b, player, true);
}

int32_t NDS_Player_Search_Test_2(cID, const cKT_Player* player) {
    return NDS_Filter_Player(NDS_Search().set_a, player, false);
}

uint32_t Staff_Search_Filter(const cKT_Person* person) {
    if (person == nullptr) return 0;
    const NDS_Staff_Criteria& c = NDS_Search().staff;
    if (person->Get_Club_ID(nullptr) == Get_User_Club_ID(nullptr)) return 0;
    if (c.nationality.GetItemIndex() != 0 && c.nationality.GetTypeIndex() == KTCORE_TYPEID_Country &&
        person->Get_Nationality_ID() != c.nationality)
        return 0;
    if (c.experience != 0 && person->Get_Experience_Level() != c.experience) return 0;
    if (!NDS_Filter_In_Band(kNDS_Filter_Staff_Age_Bands, c.age_band, person->Get_Age())) return 0;
    // With no game core there is no inbox to search, so the person passes on the criteria alone.
    if (KT_Game_Core == nullptr) return 1;
    cID id;
    person->Get_ID(&id);
    // One waiting message of any listed type is enough to leave the person out.
    for (int32_t type : kNDS_Filter_Pending_Messages)
        if (KT_Game_Core->informer.Find_Message(type, id) != cKT_InformerSystem::NOT_FOUND) return 0;
    return 1;
}

// A null coach stays null when converted to the base person, and the shared filter answers 0 for
// it.
int32_t Staff_Search_Coach_Test(cID, const cKT_NG_Coach* coach) { return Staff_Search_Filter(coach) != 0 ? 1 : 0; }
int32_t Staff_Search_Scout_Test(cID, const cKT_NG_Scout* scout) { return Staff_Search_Filter(scout) != 0 ? 1 : 0; }
int32_t Staff_Search_Physio_Test(cID, const cKT_NG_Physio* physio) {
    return Staff_Search_Filter(physio) != 0 ? 1 : 0;
}

// Sorts in place, leaving a null list or one with fewer than two entries untouched. Keys are
// computed once up front, so comparisons never call key again, and equal keys keep their earlier
// order: keys 5, 9, 5 become 9, then the two 5s as they stood.
void NDS_Search_Sort_Highest_First(cBPC_Filter<cID>* list, int64_t (*key)(cID)) {
    if (list == nullptr || list->GetCount() < 2) return;
    std::vector<std::pair<int64_t, cID>> keyed;
    keyed.reserve(static_cast<size_t>(list->GetCount()));
    for (int32_t i = 0; i < list->GetCount(); ++i) keyed.emplace_back(key(list->GetAt(i)), list->GetAt(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    cID* items = list->GetItems();
    // Only the IDs are written back over the same slots, so the list's count does not change.
    for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
}
