/** @file cKT_Club_Fixtures.cpp A club's questions about its competitions and fixtures, its league graph and average gate, and arranging a friendly. */
#include <algorithm>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Comp_Stats.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

constexpr int32_t ATTENDANCE_STAT_KIND = 8;
// This is both the size of the stack buffer and the capacity the table is given, so the two cannot
// drift apart.
constexpr int32_t STAT_ENTRIES = 50;

// The running league stage of the club's league definition; null when any link is missing.
cKT_Competition* League_Stage(const cKT_Club& club, const cPnP_Competition** definition_out) {
    const cID league = club.competition;
    const uint16_t type = league.GetTypeIndex();
    // An item index of 0 stands for no league, and an id of another type would look up an
    // unrelated definition, so both are refused before the lookup.
    if (KT_Game_Core == nullptr || league.GetItemIndex() == 0 ||
        (type != KTCORE_TYPEID_League && type != KTCORE_TYPEID_Cup))
        return nullptr;
    const cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(league.GetItemIndex());
    if (definition == nullptr || definition->main_competition.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition ||
        definition->main_competition.GetItemIndex() == 0)
        return nullptr;
    // This is written before the stage is looked up, so it can be set even though the result is
    // null; callers must test the returned stage first.
    if (definition_out != nullptr) *definition_out = definition;
    return KT_Game_Core->comp_system.Get_Competition(definition->main_competition.GetItemIndex());
}

}  // namespace

bool cKT_Club::Is_In_Competition(cID competition_id) const {
    // The league is compared as an id, while the other three slots are compared by item index
    // alone, so the type of the id passed in plays no part for them.
    if (competition_id == competition && competition.GetItemIndex() != 0) return true;
    // An empty slot's index 0 matches nothing.
    const uint16_t index = competition_id.GetItemIndex();
    return index != 0 && (index == cup_index || index == euro_index || index == other_comp_index);
}

int32_t cKT_Club::Get_Fixtures(cID competition_id, cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    cKT_Fix_Filter filter;
    filter.club = id;
    filter.competition = competition_id;
    // No list is set in the filter yet: this first search only supplies the number of fixtures to
    // make room for, and the second one fills the list.
    const int32_t count = KT_Fixtures().Find_Fixtures(filter);
    // The extra place keeps the request above zero when nothing is found, and the clamp does the
    // same for a negative count.
    if (!list->Reallocate(std::max(count, 0) + 1)) return 0;
    filter.list = list;
    KT_Fixtures().Find_Fixtures(filter);
    std::vector<cID> ids;
    for (int32_t i = 0; i < list->GetCount(); ++i) ids.push_back(list->GetAt(i));
    // The sort is stable, so fixtures that compare as equal by date stay in the order the search
    // gave them.
    std::stable_sort(ids.begin(), ids.end(), [](cID a, cID b) { return Compare_Fixtures_By_Date(a, b) < 0; });
    list->Reset();
    for (cID fixture : ids) list->Add(fixture);
    return list->GetCount();
}

int32_t cKT_Club::Get_League_History(cBPC_Filter<cKT_League_History_Item>* list) const {
    if (list == nullptr) return 0;
    const cPnP_Competition* definition = nullptr;
    const cKT_Competition* stage = League_Stage(*this, &definition);
    if (stage == nullptr) return 0;
    cKT_Fix_Filter filter;
    filter.club = id;
    filter.competition = definition->id;
    // The fixture count only sets the room in the list; the entries themselves come from the
    // club's stored history.
    const int32_t fixtures = KT_Fixtures().Find_Fixtures(filter);
    // The list is emptied before the count is tested, so a league without fixtures leaves it
    // empty, while the earlier returns leave it as the caller passed it.
    list->Clear();
    if (fixtures <= 0 || !list->Reallocate(fixtures)) return 0;
    const int32_t teams = static_cast<int32_t>(stage->Get_Team_Amount());
    // The second bound keeps the walk inside the array should the stored count exceed it.
    for (int32_t i = 0; i < history_count && i < HISTORY_SIZE; ++i) {
        const cKT_Club_History_Entry& entry = history[i];
        cKT_League_History_Item item;
        // Height turns the table upside down so that a better place is a larger number: among 20
        // teams, position 1 gives 20 and position 20 gives 1.
        item.height = static_cast<uint16_t>(teams - entry.position + 1);
        item.opponent = entry.opponent;
        item.fixture = entry.fixture;
        if (!list->Add(item)) break;
    }
    return list->GetCount();
}

int32_t cKT_Club::Get_Average_Attendance() const {
    if (KT_Game_Core == nullptr || competition.GetItemIndex() == 0) return 0;
    cKT_Stat_Entry entries[STAT_ENTRIES];
    cBPC_Filter<cKT_Stat_Entry> table;
    // The table works on the local array, so neither may be used after this method returns.
    table.Allocate(entries, STAT_ENTRIES);
    const std::vector<int32_t> definitions{competition.GetItemIndex()};
    KT_Game_Core->pnp_comp_sys.Build_Stat_Table(ATTENDANCE_STAT_KIND, &definitions, &table);
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const cKT_Stat_Entry entry = table.GetAt(i);
        if (entry.id != id) continue;
        // A total without counted matches cannot be averaged.
        return entry.value_a == 0 || entry.count <= 0 ? 0 : entry.value_a / entry.count;
    }
    // A club without a row in the table has an average of 0, the same answer as one without
    // counted matches.
    return 0;
}

bool cKT_Club::Arrange_Friendly(cKT_Calendar_Entry* entry, cID opponent, bool at_home) {
    if (entry == nullptr) return false;
    cKT_Competition* stage = League_Stage(*this, nullptr);
    if (stage == nullptr) return false;
    cID stage_id;
    stage->Get_ID(&stage_id);
    cKT_Fix* fixture = KT_Fixtures().Add_Fixture(cID(), entry, stage_id.GetItemIndex(), at_home ? id : opponent,
                                                 at_home ? opponent : id, 0);
    if (fixture == nullptr) return false;
    // The fixture is booked under the league stage, so this mark is what makes Form_News and
    // Process_Match_Result leave it out of the club's league form.
    fixture->Set_Friendly(true);
    return true;
}
