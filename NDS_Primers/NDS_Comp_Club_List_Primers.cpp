/** @file NDS_Comp_Club_List_Primers.cpp The clubs of a league for the new game's club list. */
#include "NDS_Comp_Club_List_Primers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "NDS_Country_Primers.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_Clubs.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

constexpr int32_t NDS_COMP_CLUBS_CONTEXT = 5;
constexpr int32_t NDS_COMP_CLUBS_FIELD = 1246;

// The clubs whose league is the definition, in the order of their short names (item index on a tie). Before the
// kick-start the tables are empty, so the clubs' own league is what says where they play.
int32_t NDS_Comp_Clubs_List(cNDS_Prime* p) {
    const cPnP_Competition* definition = NDS_Competition_Of(p->source_id);
    if (definition == nullptr || KT_Game_Core == nullptr || p->store == nullptr) return 0;
    if (p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    std::vector<const cKT_Club*> found;
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line) {
        const cKT_Club* club = clubs.Get(line);
        if (club != nullptr && club->competition == definition->id) found.push_back(club);
    }
    std::stable_sort(found.begin(), found.end(), [](const cKT_Club* a, const cKT_Club* b) {
        return std::strcmp(a->Get_Short_Name(), b->Get_Short_Name()) < 0;
    });
    list->Resize(static_cast<int32_t>(found.size()) + 1);
    for (const cKT_Club* club : found) list->Add(club->id);
    p->linked_id = definition->id;
    return 1;
}

}  // namespace

void NDS_Register_Comp_Club_List_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_COMP_CLUBS_CONTEXT, NDS_COMP_CLUBS_FIELD, NDS_Comp_Clubs_List);
}
