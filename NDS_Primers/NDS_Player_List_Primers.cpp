/** @file NDS_Player_List_Primers.cpp The player context's lists: the player searches, players on offer, a squad, the
 * user's expiring contracts, his shortlist and his players other clubs bid for. */
#include "NDS_Player_List_Primers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "NDS_Club_Common.h"
#include "NDS_Player_Common.h"
#include "NDS_Search_Filters.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_3DGraph.h"
#include "kt_core.h"

namespace {

// Fills a record's store with player IDs for the list fields, and with ratings for one 3D graph. A
// list primer checks its club, user or game core, gets the store's list from
// NDS_Player_List_Store, gathers IDs into it and in most cases sorts them by a key function,
// highest first. Success with an empty list is possible and differs from returning 0, which means
// that something needed was absent. The registrar walks one table that ties each field to its
// primer.
constexpr int32_t NDS_PLAYER_LIST_CONTEXT = 1;
constexpr int32_t NDS_PLAYER_LIST_BUFFER = 15000;
// One entry fewer than the buffer holds, so a search keeps at most 14999 IDs.
constexpr int32_t NDS_PLAYER_LIST_ROOM = NDS_PLAYER_LIST_BUFFER - 1;
constexpr int32_t NDS_PLAYER_LIST_EXPIRING_ROOM = 101;
constexpr uint32_t NDS_PLAYER_LIST_GRAPH_SCENE = 75342, NDS_PLAYER_LIST_GRAPH_ANIMATION = 140978;
constexpr int32_t NDS_PLAYER_LIST_GRAPH_SCALE = 100, NDS_PLAYER_LIST_GRAPH_Y_LABEL = 10;

// The two searches' lists live in buffers of their own, cleared before each fill.
cID g_nds_player_list_search_1[NDS_PLAYER_LIST_BUFFER];
cID g_nds_player_list_search_2[NDS_PLAYER_LIST_BUFFER];

// IDs that are no player's sort before every player.
int64_t NDS_Player_List_Base_Value(cID id) {
    const cKT_Player* player = NDS_Resolve_Player_ID(id);
    return player != nullptr ? player->Get_Base_Value() : INT64_MAX;
}

// An ID that resolves to no player gets the largest key, as with the base value, and so leads the
// list.
int64_t NDS_Player_List_Estimate(cID id) {
    const cKT_Player* player = NDS_Resolve_Player_ID(id);
    return player != nullptr ? player->Get_Scout_Estimate() : INT64_MAX;
}

// The short names' order in the string table, the first first.
int64_t NDS_Player_List_Position(cID id) {
    const cKT_Player* player = NDS_Resolve_Player_ID(id);
    // The sort puts the highest key first, so the string index is negated to get ascending order:
    // indices 300 and 310 become -300 and -310, and 300 comes first.
    return player != nullptr ? -static_cast<int64_t>(Get_Position_Short_Name_String(player->Get_Position()))
                             : INT64_MAX;
}

// Null covers both a record without a store and a store that could not be created, so callers need
// a single test.
cBPC_Filter<cID>* NDS_Player_List_Store(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

// The test, buffer and key are template arguments so that each search becomes a plain function the
// registration table can hold. Each use needs its own BUFFER, or one search would overwrite the
// list of the other.
template <KT_Player_Test TEST, cID* BUFFER, int64_t (*KEY)(cID)>
int32_t NDS_Player_List_Search(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    // The list is laid over the static buffer, while the search itself collects into a separate
    // filter and is copied across afterwards.
    list->Allocate(BUFFER, NDS_PLAYER_LIST_ROOM);
    cBPC_Filter<cID> found;
    KT_Game_Core->players.Find_All(&found, TEST);
    // The first found keep their places; the rest are dropped.
    for (int32_t i = 0; i < found.GetCount(); ++i)
        if (!list->Add(found.GetAt(i))) break;
    // Sorting comes after the cut at 14999, so a player who is dropped is one found late, not one
    // with a low key.
    NDS_Search_Sort_Highest_First(list, KEY);
    return 1;
}

int32_t NDS_Player_List_Available(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    KT_Game_Core->players.List_Available(list);
    NDS_Search_Sort_Highest_First(list, NDS_Player_List_Base_Value);
    return 1;
}

// The type is tested before the lookup, so a source of another kind gives null and is not looked
// up as a club.
cKT_Club* NDS_Player_List_Club(const cNDS_Prime* p) {
    const cID id = p->source_id;
    return id.GetTypeIndex() == KTCORE_TYPEID_Club ? NDS_Resolve_Club_ID(id) : nullptr;
}

int32_t NDS_Player_List_Scouted(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Player_List_Club(p);
    if (club == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr) return 0;
    const std::vector<cID>& squad = club->staff.squad;
    // Room is made for the whole squad, the most that can pass the test below; the list may end up
    // shorter.
    list->Resize(static_cast<int32_t>(squad.size()));
    for (const cID& id : squad) {
        const cKT_Player* player = NDS_Resolve_Player_ID(id);
        if (player != nullptr && (player->Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A) != 0) list->Add(id);
    }
    NDS_Search_Sort_Highest_First(list, NDS_Player_List_Base_Value);
    p->linked_id = club->id;
    return 1;
}

int32_t NDS_Player_List_Squad(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Player_List_Club(p);
    if (club == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr) return 0;
    list->Resize(static_cast<int32_t>(club->staff.squad.size()));
    club->staff.Get_Player_IDs(list);
    NDS_Search_Sort_Highest_First(list, NDS_Player_List_Position);
    // Set after the list is filled; the link names the club, not a player.
    p->linked_id = club->id;
    return 1;
}

// The current user is tested before his club is asked for. No sort follows, so the contracts stay
// in the order in which the club's staff adds them.
int32_t NDS_Player_List_Expiring(cNDS_Prime* p) {
    if (KT_Current_User() == nullptr) return 0;
    const cKT_Club* club = Get_User_Club();
    if (club == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr) return 0;
    list->Resize(NDS_PLAYER_LIST_EXPIRING_ROOM);
    club->staff.Get_Expiring_Contracts(list);
    return 1;
}

int32_t NDS_Player_List_Shortlist(cNDS_Prime* p) {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr) return 0;
    const int32_t count = user->Get_Shortlist_Count();
    // The store exists by now, so an empty shortlist is a success with an empty list, not a
    // failure.
    if (count <= 0) return 1;
    list->Resize(count);
    // Entries of another type or with item index 0 are passed over, so fewer IDs than the count
    // may be added.
    for (const cID& id : user->shortlist)
        if (id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0) list->Add(id);
    NDS_Search_Sort_Highest_First(list, NDS_Player_List_Base_Value);
    return 1;
}

// His players other clubs bid for, in slot order; emptied slots are skipped.
int32_t NDS_Player_List_Under_Offer(cNDS_Prime* p) {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr) return 0;
    cBPC_Filter<cID>* list = NDS_Player_List_Store(p);
    if (list == nullptr) return 0;
    // Room for every offer slot, taken or not, so the loop below cannot run out.
    list->Resize(cKT_User::OFFERS);
    for (const cID& id : user->offer_players)
        if (id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0) list->Add(id);
    return 1;
}

// Field 1038: the player's rating in each competition of his club, as a 3D graph.
int32_t NDS_Player_List_Graph(cNDS_Prime* p) {
    // Scene and animation are set before any test, so the record carries them even when the primer
    // returns early.
    p->picture.SetSceneID(cID::FromValue(NDS_PLAYER_LIST_GRAPH_SCENE));
    p->picture.SetAnimationID(cID::FromValue(NDS_PLAYER_LIST_GRAPH_ANIMATION));
    const cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // Without a club there are no ratings to draw, but the field still succeeds; the store and the
    // graph element are left alone.
    if (player->Get_Club() == nullptr) return 1;
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::INT) == 0) return 0;
    cBPC_Filter<int32_t>* heights = p->store->Get_INT_List();
    if (heights == nullptr) return 0;
    p->linked_id = NDS_Player_ID(*player);
    // The element has to be a 3D graph, since the bars and axes are set on it directly; a null
    // element or one of another class ends here.
    auto* graph = dynamic_cast<cUI_3DGraph*>(p->element);
    if (graph == nullptr) return 0;
    graph->SetScale(NDS_PLAYER_LIST_GRAPH_SCALE);
    std::vector<int32_t> values;
    // The ratings go to a local vector and the bar IDs straight into the graph.
    player->Fill_Graph_Lists(&values, &graph->GetBarIDs(), nullptr, 0);
    // At least one entry of room is requested, even when there are no ratings.
    heights->Resize(std::max<int32_t>(static_cast<int32_t>(values.size()), 1));
    for (int32_t value : values) heights->Add(value);
    graph->GetColourTable().clear();
    // Only the two label flags change, X off and Y on; the graph's other flags are kept.
    graph->SetGraphFlags((graph->GetGraphFlags() & ~cUI_3DGraph::GF_X_LABELS) | cUI_3DGraph::GF_Y_LABELS);
    graph->SetAxisMin(0);
    graph->SetLabelValue(cUI_3DGraph::LABEL_X_MAX, 0);
    graph->SetLabelValue(cUI_3DGraph::LABEL_Y_MAX, NDS_PLAYER_LIST_GRAPH_Y_LABEL);
    graph->SetLabelValue(cUI_3DGraph::LABEL_Y_MIN, 0);
    return 1;
}

// Ties a field number to the function that fills it.
struct NDS_Player_List_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};
constexpr NDS_Player_List_Entry kNDS_Player_List_Entries[] = {
    {1252, NDS_Player_List_Search<NDS_Player_Search_Test_1, g_nds_player_list_search_1, NDS_Player_List_Estimate>},
    {10, NDS_Player_List_Search<NDS_Player_Search_Test_2, g_nds_player_list_search_2, NDS_Player_List_Base_Value>},
    {1138, NDS_Player_List_Available},
    {873, NDS_Player_List_Scouted},
    {81, NDS_Player_List_Squad},
    {620, NDS_Player_List_Expiring},
    {536, NDS_Player_List_Shortlist},
    {1198, NDS_Player_List_Under_Offer},
    {1038, NDS_Player_List_Graph},
};

}  // namespace

// Every field of the table is registered under context 1, the same context that the player's other
// fields use.
void NDS_Register_Player_List_Primers(cNDS_System& nds) {
    for (const NDS_Player_List_Entry& e : kNDS_Player_List_Entries)
        nds.Register_Primer(NDS_PLAYER_LIST_CONTEXT, e.field, e.primer);
}
