/** @file NDS_Club_Squad_Primers.cpp The club's squad figures, transfers, noted-clubs toggle, lists and charts. */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Kit_Colours.h"
#include "NDS_Club_Common.h"
#include "NDS_Club_Parts.h"
#include "NDS_Player_Common.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Country.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cPnP_Competition.h"
#include "cUI_3DGraph.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "cUI_ChartTargets.h"
#include "kt_core.h"

namespace {

constexpr int32_t NDS_CLUB_SQUAD_STRING_NOTE = 339;
// Written to the alpha of the record's colour for a club already on the user's list: 127 of 255,
// about half.
constexpr uint8_t NDS_CLUB_SQUAD_NOTED_ALPHA = 127;
constexpr int32_t NDS_CLUB_SQUAD_BEST = 4;  // players of a group in the best-four averages
constexpr int32_t NDS_CLUB_SQUAD_ALL = 5;   // the group of every player
constexpr uint32_t NDS_CLUB_SQUAD_CHART_SCENE = 75340;
constexpr uint32_t NDS_CLUB_SQUAD_CHART_ANIMATION = 140976;
// The first of a run of textures; slot i of the picture takes this value plus i.
constexpr uint32_t NDS_CLUB_SQUAD_CHART_TEXTURE = 207081;
constexpr uint32_t NDS_CLUB_SQUAD_GRAPH_SCENE = 75342;

// The player of an ID, or null.
cKT_Player* NDS_Club_Squad_Player(cID id) { return id.GetItemIndex() != 0 ? NDS_Resolve_Player_ID(id) : nullptr; }

void NDS_Club_Squad_Player_Name(cNDS_Prime* p, const cKT_Player& player) {
    char name[256] = {};
    player.Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = NDS_Player_ID(player);
}

// Keeps text and sort value on the same number, so a column sorts by what it shows.
void NDS_Club_Squad_Value(cNDS_Prime* p, int32_t value) {
    p->sort_value = value;
    NDS_Club_Number(p, value);
}

int32_t NDS_Club_Squad_Size(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Only text and link are filled here, as for the average age below; the sort value isn't
    // touched.
    NDS_Club_Number(p, static_cast<int32_t>(club->staff.squad.size()));
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Club_Squad_Age(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    NDS_Club_Number(p, club->staff.Get_Average_Age());
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Club_Squad_Overall(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // The opposite of the two fields above: this one fills the sort value and leaves the text
    // alone.
    p->sort_value = static_cast<int32_t>(club->staff.Get_Average_Overall());
    p->linked_id = club->id;
    return 1;
}

template <int32_t GROUP>
int32_t NDS_Club_Squad_Knowledge(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // The number shown is the club's strength for the group. The table uses groups 1 to 5.
    NDS_Club_Squad_Value(p, static_cast<int32_t>(club->Get_Group_Strength(GROUP)));
    p->linked_id = club->id;
    return 1;
}

template <int32_t GROUP>
int32_t NDS_Club_Squad_Best_Four(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Places that Get_Best_Players doesn't fill stay default IDs, and the type test in the loop
    // passes over them.
    cID best[NDS_CLUB_SQUAD_BEST];
    club->Get_Best_Players(best, NDS_CLUB_SQUAD_BEST, cID(), GROUP);
    int32_t sum = 0, count = 0;
    for (cID id : best) {
        const cKT_Player* player = id.GetTypeIndex() == KTCORE_TYPEID_Player ? NDS_Club_Squad_Player(id) : nullptr;
        if (player == nullptr) continue;
        // Only the low byte of the rating counts towards the average.
        sum += player->Get_Rating() & 0xFF;
        ++count;
    }
    // Divides by the players found, not by four, so a small group isn't pulled down: 80, 75 and 70
    // give 225 / 3 = 75. The division truncates, and no players give 0.
    NDS_Club_Squad_Value(p, count > 0 ? sum / count : 0);
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Club_Squad_Rating(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    NDS_Club_Squad_Value(p, club->rating);
    p->linked_id = club->id;
    return 1;
}

// A player the club picks out: "-" when none, else his name (and the colour of his position group).
cID NDS_Club_Squad_Best_Player(const cKT_Club& club) {
    // A single ID serves as a list of one, so the best player comes from the same call as the
    // best-four averages.
    cID best;
    club.Get_Best_Players(&best, 1, cID(), NDS_CLUB_SQUAD_ALL);
    return best;
}
// These wrappers give the different getters one signature, so that each can be the PICK argument
// of NDS_Club_Squad_Pick.
cID NDS_Club_Squad_Top_Scorer(const cKT_Club& club) { return club.staff.Get_Top_Scorer(); }
cID NDS_Club_Squad_Performer(const cKT_Club& club) { return club.staff.Get_Best_Performer(); }
cID NDS_Club_Squad_Booked(const cKT_Club& club) { return club.staff.Get_Most_Booked_Player(); }
cID NDS_Club_Squad_Valuable(const cKT_Club& club) { return club.staff.Get_Most_Valuable_Player(); }
cID NDS_Club_Squad_Captain(const cKT_Club& club) { return club.Get_Special_Role_Player(0); }

template <cID (*PICK)(const cKT_Club&), bool COLOURED>
int32_t NDS_Club_Squad_Pick(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Set before the pick, so an empty ID or a player that doesn't resolve leaves "-" and still
    // returns 1.
    p->text = "-";
    const cKT_Player* player = NDS_Club_Squad_Player(PICK(*club));
    if (player == nullptr) return 1;
    NDS_Club_Squad_Player_Name(p, *player);
    // The colour depends on the player's position, so it is set only once there is a player.
    if (COLOURED) NDS_Set_Position_Colour(p, player->Get_Position());
    return 1;
}

// Counts over the squad: a club that does not resolve shows 0.
int32_t NDS_Club_Squad_Unavailable(const cKT_Club& club) {
    int32_t count = 0;
    // An ID in the squad that resolves to no player is passed over and not counted.
    for (cID id : club.staff.squad)
        if (const cKT_Player* player = NDS_Club_Squad_Player(id); player != nullptr && player->Is_Unavailable()) ++count;
    return count;
}
int32_t NDS_Club_Squad_Listed(const cKT_Club& club) {
    int32_t count = 0;
    for (cID id : club.staff.squad)
        if (const cKT_Player* player = NDS_Club_Squad_Player(id); player != nullptr && player->Is_Transfer_Listed())
            ++count;
    return count;
}
int32_t NDS_Club_Squad_Expiring(const cKT_Club& club) {
    cBPC_Filter<cID> list;
    // The list just gives the call room to work in, one place more than a full squad. Only the
    // returned count is used.
    list.Resize(cKT_Club::SQUAD_CAPACITY + 1);
    return club.staff.Get_Expiring_Contracts(&list);
}
int32_t NDS_Club_Squad_Yellow(const cKT_Club& club) {
    int32_t yellow = 0;
    // The call reports both kinds of card through pointers; null marks the one not wanted here,
    // and the red count below does the reverse.
    club.Get_Discipline_Counts(&yellow, nullptr);
    return yellow;
}
int32_t NDS_Club_Squad_Red(const cKT_Club& club) {
    int32_t red = 0;
    club.Get_Discipline_Counts(nullptr, &red);
    return red;
}
int32_t NDS_Club_Squad_Scored(const cKT_Club& club) {
    int32_t scored = 0;
    // Goals for and against also come from one call, with null for the half this field doesn't
    // show.
    KT_Fixtures().Get_Club_Goal_Totals(club.id, &scored, nullptr);
    return scored;
}
int32_t NDS_Club_Squad_Conceded(const cKT_Club& club) {
    int32_t conceded = 0;
    KT_Fixtures().Get_Club_Goal_Totals(club.id, nullptr, &conceded);
    return conceded;
}

template <int32_t (*COUNT)(const cKT_Club&)>
int32_t NDS_Club_Squad_Count(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    // Unlike most squad fields this one returns 1 even without a club, and it doesn't set the
    // link.
    NDS_Club_Squad_Value(p, club != nullptr ? COUNT(*club) : 0);
    return 1;
}

// --- Transfers, money and the noted-clubs toggle. A transfer's first club is the one the player left.
int32_t NDS_Club_Squad_Bought(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Bought players are the transfers in which the club came second, the side the player joined.
    NDS_Club_Squad_Value(p, club->second_club_count);
    return 1;
}
int32_t NDS_Club_Squad_Sold(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    NDS_Club_Squad_Value(p, club->first_club_count);
    return 1;
}
int32_t NDS_Club_Squad_Moves(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Sorts by all moves but shows them apart, bought first: 3 bought and 2 sold sort as 5 and
    // read "3 / 2".
    p->sort_value = club->second_club_count + club->first_club_count;
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", club->second_club_count, club->first_club_count);
    p->text = text;
    return 1;
}

// Turns a rating of 0 to 100 into a band from 1 to 6, with 0 for a rating out of range. The
// thresholds must stay in falling order because the first match wins, and each is exclusive: 91
// gives 6, 90 gives 5, and 30 gives 1.
int32_t NDS_Club_Squad_Balance_Band(int32_t rating) {
    if (rating > 100 || rating < 0) return 0;
    if (rating > 90) return 6;
    if (rating > 75) return 5;
    if (rating > 60) return 4;
    if (rating > 45) return 3;
    if (rating > 30) return 2;
    return 1;
}

int32_t NDS_Club_Squad_Finance_Rating(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    p->sort_value = club->Get_Bank_Balance_Rating();
    p->text = Experience_Band_Name(NDS_Club_Squad_Balance_Band(p->sort_value));
    // The link leads to the club's stadium and not to the club, as in the attendance field.
    p->linked_id = club->stadium;
    return 1;
}

int32_t NDS_Club_Squad_Attendance(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    NDS_Club_Squad_Value(p, club->Get_Average_Attendance());
    p->linked_id = club->stadium;
    return 1;
}

// Shows the note text and, on a submission, puts the club on the current user's list. That needs a
// user and a club whose lock is 0.
int32_t NDS_Club_Squad_Note(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    p->linked_id = club->id;
    cKT_User* user = KT_Current_User();
    // The list is read before the submission below adds to it, so a club added by this call gets
    // its alpha only at the next fill.
    if (user != nullptr && user->Club_List_Contains(club->id)) p->colour[3] = NDS_CLUB_SQUAD_NOTED_ALPHA;
    p->text = NDS_Core_String(NDS_CLUB_SQUAD_STRING_NOTE);
    // The user's own club, a club listed already and a full list are refused by the list itself.
    if (p->IsSubmission() && user != nullptr && club->lock == 0) user->Club_List_Add(club->id);
    return 1;
}

// --- Lists.
cBPC_Filter<cID>* NDS_Club_Squad_ID_List(cNDS_Prime* p) {
    // The store must be created as an ID store before its list is fetched. Callers take null as a
    // reason to return 0.
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

// Sizes the list before adding, with at least one place even for an empty result. A refused Add
// ends the loop, so the IDs that don't fit are dropped from the end.
void NDS_Club_Squad_Fill(cBPC_Filter<cID>* list, const std::vector<cID>& ids, int32_t capacity) {
    list->Resize(std::max<int32_t>(capacity, 1));
    for (cID id : ids)
        if (!list->Add(id)) break;
}

int32_t NDS_Club_Squad_Fixtures(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Club_Squad_ID_List(p);
    if (list == nullptr) return 0;
    cKT_Fix_Filter filter;
    cBPC_Filter<cID> found;
    filter.list = &found;
    // The club is the only condition set here; no date or competition is given, unlike in
    // NDS_Club_Form.
    filter.club = club->id;
    KT_Fixtures().Find_Fixtures(filter);
    std::vector<cID> fixtures;
    // The IDs are copied to a vector because NDS_Club_Sort_Fixtures works on one. The record's
    // list is then filled in sorted order.
    for (int32_t i = 0; i < found.GetCount(); ++i) fixtures.push_back(found.GetAt(i));
    NDS_Club_Sort_Fixtures(&fixtures);
    NDS_Club_Squad_Fill(list, fixtures, static_cast<int32_t>(fixtures.size()));
    p->linked_id = club->id;
    return 1;
}

// The squad's newcomers (by transfer or on loan since the last window opened), borrowed players left out, in
// position order; players without a position last.
int32_t NDS_Club_Squad_Arrivals(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Club_Squad_ID_List(p);
    if (list == nullptr) return 0;
    std::vector<std::pair<int32_t, cID>> found;
    for (cID id : club->staff.squad) {
        const cKT_Player* player = NDS_Club_Squad_Player(id);
        // A loan club equal to this club marks a player borrowed by it, and such players are
        // passed over even when newly arrived.
        if (player == nullptr || !player->Is_New_Arrival() || player->Get_Loan_Club() == club->id.GetItemIndex()) continue;
        const int32_t position = player->Get_Position();
        // A position below 1 becomes the largest int so that it sorts last: positions 4, 0 and 2
        // come out as 2, 4 and 0.
        found.emplace_back(position >= 1 ? position : INT32_MAX, id);
    }
    // Compares positions only; the stable sort keeps squad order among players of the same
    // position.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<cID> players;
    for (const auto& entry : found) players.push_back(entry.second);
    NDS_Club_Squad_Fill(list, players, static_cast<int32_t>(players.size()));
    p->linked_id = club->id;
    return 1;
}

cKT_Country* NDS_Club_Squad_Country(cID id) {
    // The type is tested before the index is used, because an index alone doesn't say what kind of
    // item it belongs to. Null sends NDS_Club_Squad_League_Clubs on to its competition branch.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Country) return nullptr;
    return KT_Game_Core->countries.Item_At(id.GetItemIndex());
}

// The record's source may be a country or a competition. A country lists all the clubs it returns,
// anything else is tried as a league or cup definition, and a source that is neither returns 0.
int32_t NDS_Club_Squad_League_Clubs(cNDS_Prime* p) {
    if (cKT_Country* country = NDS_Club_Squad_Country(p->source_id)) {
        cBPC_Filter<cID>* list = NDS_Club_Squad_ID_List(p);
        if (list == nullptr) return 0;
        cBPC_Filter<cID> all;
        // Room for every club index from 0 to MAX_INDEX, so the country can't return more clubs
        // than fit.
        all.Resize(cKT_Club::MAX_INDEX + 1);
        const int32_t count = country->Get_Clubs(&all, false);
        std::vector<cID> clubs;
        for (int32_t i = 0; i < all.GetCount(); ++i) clubs.push_back(all.GetAt(i));
        // The list gets two places more than the country's count.
        NDS_Club_Squad_Fill(list, clubs, count + 2);
        p->linked_id = p->source_id;
        return 1;
    }
    cKT_Competition* running = NDS_Club_Running(NDS_Club_Definition(p->source_id));
    if (running == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Club_Squad_ID_List(p);
    if (list == nullptr) return 0;
    // The clubs go straight into the record's list, in the order the active table gives them.
    running->Get_Active_Table().Get_Club_IDs(list);
    // The link is the running competition's ID, not that of the definition the record came with.
    running->Get_ID(&p->linked_id);
    return 1;
}

int32_t NDS_Club_Squad_Other_Clubs(cNDS_Prime* p) {
    cKT_Competition* running = NDS_Club_Running(NDS_Club_Definition(p->source_id));
    if (running == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Club_Squad_ID_List(p);
    if (list == nullptr) return 0;
    cBPC_Filter<cID> table;
    running->Get_Table().Get_Club_IDs(&table);
    // Club pointers are collected first because the sort needs name_ref; the IDs are taken out
    // only afterwards.
    std::vector<const cKT_Club*> clubs;
    const cID user_club = Get_User_Club_ID(nullptr);
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const cKT_Club* club = NDS_Resolve_Club_ID(table.GetAt(i));
        // The user's own club is left out, as is an ID that resolves to no club.
        if (club != nullptr && club->id != user_club) clubs.push_back(club);
    }
    // Orders by name_ref. Clubs with equal values keep their order from the table.
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const cKT_Club* a, const cKT_Club* b) { return a->name_ref < b->name_ref; });
    std::vector<cID> ids;
    for (const cKT_Club* club : clubs) ids.push_back(club->id);
    NDS_Club_Squad_Fill(list, ids, static_cast<int32_t>(ids.size()));
    running->Get_ID(&p->linked_id);
    return 1;
}

// --- Charts.
// The five ratios of the club's profile: squad, level, stadium, finance, facilities.
void NDS_Club_Squad_Profile(const cKT_Club& club, float ratios[5]) {
    int32_t sum = 0, count = 0;
    for (cID id : club.staff.squad) {
        if (const cKT_Player* player = NDS_Club_Squad_Player(id)) {
            sum += player->Get_Rating();
            ++count;
        }
    }
    // The average is taken in whole numbers before scaling: a sum of 151 over 2 players gives 75,
    // then 0.75. An empty squad gives 0 and avoids dividing by zero.
    ratios[0] = count > 0 ? static_cast<float>(sum / count) * 0.01f : 0.0f;
    // Levels count in eighths and start at one: level 0 gives 0.125 and level 7 gives 1.0.
    ratios[1] = static_cast<float>(club.Get_Level() + 1) * 0.125f;
    // This stays 0 when the core, the stadium or a matching catalogue entry is missing.
    ratios[2] = 0.0f;
    const cKT_NG_Fac_Sys* catalogue = KT_Game_Core != nullptr ? &KT_Game_Core->facilities : nullptr;
    const cKT_Stadium* stadium =
        KT_Game_Core != nullptr && club.stadium.GetItemIndex() != 0 ? KT_Game_Core->stadiums.Get(club.stadium.GetItemIndex())
                                                                    : nullptr;
    if (catalogue != nullptr && stadium != nullptr) {
        // A catalogue without a stadium entry gives no stadium ratio.
        const int32_t nearest = catalogue->Find_Nearest_Kind4(stadium->Get_Capacity());
        // The stadium's capacity is matched to the nearest catalogue entry, and that entry's level
        // counts in eighths: level 4 gives 0.5.
        if (nearest >= 0) ratios[2] = static_cast<float>(catalogue->Get_Level(nearest)) * 0.125f;
    }
    ratios[3] = static_cast<float>(club.Get_Bank_Balance_Rating()) * 0.01f;
    uint32_t levels = 0;
    if (catalogue != nullptr)
        for (int32_t slot : {1, 2}) levels += catalogue->Get_Level(club.facility[slot]);
    // The mean of the two facility levels, again in eighths: levels 3 and 5 give 8 * 0.5 * 0.125 =
    // 0.5. Without a catalogue the sum is 0.
    ratios[4] = static_cast<float>(levels) * 0.5f * 0.125f;
}

int32_t NDS_Club_Squad_Chart(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // The link keeps the record's source ID, where most fields of this table link to the club.
    p->linked_id = p->source_id;
    p->text = "-";
    p->sort_value = club->rating;
    p->picture.SetSceneID(cID::FromValue(NDS_CLUB_SQUAD_CHART_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_CLUB_SQUAD_CHART_ANIMATION));
    for (int32_t i = 0; i < cUI_Picture::TEXTURE_COUNT; ++i)
        p->picture.SetTextureID(i, cID::FromValue(NDS_CLUB_SQUAD_CHART_TEXTURE + static_cast<uint32_t>(i)));
    float ratios[5] = {};
    NDS_Club_Squad_Profile(*club, ratios);
    // The same field can sit on either kind of chart, so the element's real type decides how the
    // ratios are handed over. With no element or another kind, only the record is filled.
    if (auto* pent = dynamic_cast<cUI_3DPent*>(p->element)) {
        for (int32_t i = 0; i < 5; ++i) pent->SetChartTarget(0, i, ratios[i]);
    } else if (auto* pie = dynamic_cast<cUI_3DPieChart*>(p->element)) {
        // Segments are held between 0.001 and 1, so a ratio of 0 still leaves a sliver of the pie.
        // The pentagon takes the ratios as they are.
        for (int32_t i = 0; i < 5; ++i) pie->SetSegmentValue(i, std::clamp(ratios[i], 0.001f, 1.0f));
    }
    return 1;
}

int32_t NDS_Club_Squad_Graph(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    // The order of the tests matters: the store is checked for null before Create_Store is called
    // on it, and nothing is created without a club.
    if (club == nullptr || p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cBPC_Filter<int32_t>* heights = p->store->Get_INT_List();
    if (heights == nullptr) return 0;
    p->picture.SetSceneID(cID::FromValue(NDS_CLUB_SQUAD_GRAPH_SCENE));
    p->linked_id = club->id;
    cBPC_Filter<cKT_League_History_Item> history;
    // The graph takes at most its bars; a longer history is cut.
    const int32_t count = std::min<int32_t>(club->Get_League_History(&history), cUI_3DGraph::BARS);
    // Sized to at least one place, so a club without a history still gets a valid, empty list.
    heights->Resize(std::max(count, 1));
    for (int32_t i = 0; i < count; ++i) heights->Add(history.GetAt(i).height);
    const cKT_Competition* running = NDS_Club_Running(NDS_Club_Competition(*club));
    // The heights are already stored, so without a running competition the field still shows; only
    // the scale, labels and colours are left out.
    if (running == nullptr) return 1;
    auto* graph = dynamic_cast<cUI_3DGraph*>(p->element);
    if (graph == nullptr) return 0;
    const int32_t teams = static_cast<int32_t>(running->Get_Team_Amount());
    const int32_t legs = static_cast<int32_t>(running->Get_Play_Amount());
    graph->SetScale(teams);
    graph->SetLabelValue(cUI_3DGraph::LABEL_Y_MAX, teams);
    // The matches a team plays in a season: 20 teams and 2 legs give 19 * 2 = 38.
    graph->SetLabelValue(cUI_3DGraph::LABEL_X_MAX, (teams - 1) * legs);
    // Both lists are emptied first because the loop appends; otherwise a second fill would add its
    // bars after the earlier ones.
    graph->GetBarIDs().clear();
    graph->GetColourTable().clear();
    // Each bar gets one ID and one colour, in the order of the heights above, so the three lists
    // match index by index.
    for (int32_t i = 0; i < count; ++i) {
        const cKT_League_History_Item item = history.GetAt(i);
        graph->GetBarIDs().push_back(cID::FromValue(item.fixture));
        // White stays as the bar's colour when the opponent doesn't resolve; otherwise it takes
        // the opponent's home shirt colour.
        uint8_t rgba[4] = {255, 255, 255, 255};
        if (const cKT_Club* other = NDS_Resolve_Club_ID(cID(KTCORE_TYPEID_Club, item.opponent)))
            Get_Kit_Colours(Kit_Colour_Field(other->flags, KT_KIT_HOME_SHIRT_BIT), &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        // Scales bytes to the range 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
        graph->GetColourTable().push_back({rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f});
    }
    return 1;
}

// Group numbers don't follow field numbers: 585, 584 and 583 are best-four groups 1, 2 and 3, and
// strength group 4 is field 1115, before 1116 to 1118.
const NDS_Club_Entry kNDS_Club_Squad_Entries[] = {
    {25, NDS_Club_Squad_Size},
    {1180, NDS_Club_Squad_Age},
    {1052, NDS_Club_Squad_Overall},
    {1116, NDS_Club_Squad_Knowledge<1>},
    {1117, NDS_Club_Squad_Knowledge<2>},
    {1118, NDS_Club_Squad_Knowledge<3>},
    {1115, NDS_Club_Squad_Knowledge<4>},
    {901, NDS_Club_Squad_Knowledge<5>},
    {585, NDS_Club_Squad_Best_Four<1>},
    {584, NDS_Club_Squad_Best_Four<2>},
    {583, NDS_Club_Squad_Best_Four<3>},
    {146, NDS_Club_Squad_Rating},
    {26, NDS_Club_Squad_Pick<NDS_Club_Squad_Best_Player, false>},
    {53, NDS_Club_Squad_Pick<NDS_Club_Squad_Top_Scorer, false>},
    {1173, NDS_Club_Squad_Pick<NDS_Club_Squad_Performer, false>},
    {329, NDS_Club_Squad_Pick<NDS_Club_Squad_Booked, true>},
    {1154, NDS_Club_Squad_Pick<NDS_Club_Squad_Valuable, true>},
    {1153, NDS_Club_Squad_Pick<NDS_Club_Squad_Captain, true>},
    {656, NDS_Club_Squad_Count<NDS_Club_Squad_Unavailable>},
    {657, NDS_Club_Squad_Count<NDS_Club_Squad_Listed>},
    {658, NDS_Club_Squad_Count<NDS_Club_Squad_Expiring>},
    {682, NDS_Club_Squad_Count<NDS_Club_Squad_Yellow>},
    {683, NDS_Club_Squad_Count<NDS_Club_Squad_Red>},
    {681, NDS_Club_Squad_Count<NDS_Club_Squad_Scored>},
    {680, NDS_Club_Squad_Count<NDS_Club_Squad_Conceded>},
    {605, NDS_Club_Squad_Bought},
    {606, NDS_Club_Squad_Sold},
    {607, NDS_Club_Squad_Moves},
    {27, NDS_Club_Squad_Finance_Rating},
    {52, NDS_Club_Squad_Attendance},
    {538, NDS_Club_Squad_Note},
    {532, NDS_Club_Squad_Fixtures},
    {1243, NDS_Club_Squad_Arrivals},
    {88, NDS_Club_Squad_League_Clubs},
    {696, NDS_Club_Squad_Other_Clubs},
    {1189, NDS_Club_Squad_Chart},
    {1033, NDS_Club_Squad_Graph},
};

}  // namespace

void NDS_Club_Sort_Fixtures(std::vector<cID>* fixtures) {
    // The test must be "< 0" and not "<= 0", since std::stable_sort needs an ordering in which
    // equal items are not less than each other. Fixtures that compare equal keep the order they
    // came in.
    std::stable_sort(fixtures->begin(), fixtures->end(), [](cID a, cID b) { return Compare_Fixtures_By_Date(a, b) < 0; });
}

// Called by NDS_Register_Club_Primers, which passes on its own `nds`, so these fields join the
// same context as the rest.
void NDS_Register_Club_Squad_Primers(cNDS_System& nds) {
    NDS_Club_Register(nds, kNDS_Club_Squad_Entries, std::size(kNDS_Club_Squad_Entries));
}
