/** @file cKT_Coach_Friendlies.cpp The fixtures and league tables the user's coach arranges friendlies from. */
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cBPC_Filter.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Club.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Fix_System.h"
#include "cKT_NG_Coach.h"

// Gives the coach free dates, leagues and table clubs as plain lists, and books a friendly on one
// of those dates. Get_Free_Dates must run first on the same object: it keeps the calendar entries
// in free_days, and Arrange_Friendly looks the chosen date up there. Each call replaces the
// earlier entries, even when the club is not found.
void cKT_Coach_Friendlies::Get_Free_Dates(cID club, std::vector<KT_GameTime>& out) {
    out.clear();
    free_days.clear();
    const cKT_Club* own = KT_Staff_Club_Of(club);
    if (own == nullptr) return;
    cBPC_Filter<cKT_Calendar_Entry*> days;
    const int32_t n = KT_Fixtures().Get_Free_Dates(own->competition, &days, club, cID());
    for (int32_t i = 0; i < n && i < days.GetCount(); ++i) {
        cKT_Calendar_Entry* day = days.GetAt(i);
        if (day == nullptr) continue;
        free_days.push_back(day);
        out.push_back(day->date);
    }
}

void cKT_Coach_Friendlies::Get_Leagues(std::vector<cID>& out) {
    out.clear();
    cBPC_Filter<cID> list;
    const int32_t n = KT_Comp_Queries().Get_Leagues(&list, cID(), true);
    for (int32_t i = 0; i < n && i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
}

void cKT_Coach_Friendlies::Get_Table_Clubs(cID league, std::vector<cID>& out) {
    out.clear();
    const int32_t count = KT_Comp_Queries().Get_Club_Count(league);
    cBPC_Filter<cID> list;
    // Room for the league's club count is made before the query; no clubs or a failed allocation
    // leaves the output empty.
    if (count <= 0 || !list.Allocate(nullptr, count)) return;
    const int32_t n = KT_Comp_Queries().Get_Table_Club_IDs(league, &list);
    for (int32_t i = 0; i < n && i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
}

// Returns false when the date is not among the kept days, as before a first Get_Free_Dates.
bool cKT_Coach_Friendlies::Arrange_Friendly(cID club, cID opponent, KT_GameTime date, bool home) {
    cKT_Club* own = KT_Staff_Club_Of(club);
    if (own == nullptr) return false;
    for (cKT_Calendar_Entry* day : free_days)
        if (day->date == date) return own->Arrange_Friendly(day, opponent, home);
    return false;
}
