/** @file cKT_Countries.cpp The countries of the world: display order, the active countries, the job search. */
#include "cKT_Countries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_System.h"
#include "cESYS_Base.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Club_Queries.h"

namespace {

// Countries listed first in the display order, by game language.
constexpr int32_t kPriorityCount = 15;
// The row number is the game language and the entries are country lines. Row 0 repeats the English
// order for a language outside 1 to 7. The Russian row brings in 73 and gives up 69 to stay at
// fifteen.
constexpr int32_t kPriority[8][kPriorityCount] = {
    {29, 34, 36, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69},  // any other language
    {29, 34, 36, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69},  // 1 English
    {34, 29, 36, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69},  // 2 French
    {36, 29, 34, 82, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69},  // 3 German
    {45, 29, 34, 36, 82, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69},  // 4 Italian
    {82, 29, 34, 36, 45, 76, 94, 71, 64, 26, 83, 65, 61, 9, 69},  // 5 Spanish
    {73, 29, 34, 36, 45, 82, 76, 61, 94, 71, 64, 26, 83, 65, 9},  // 6 Russian
    {61, 29, 34, 36, 45, 82, 76, 94, 71, 64, 26, 83, 65, 9, 69},  // 7 Dutch
};

// The user's country goes first in the active list only when it is one of these.
constexpr int32_t kUserFirst[] = {29, 34, 36, 45, 61, 73, 76, 82};

bool Contains(const cBPC_Filter<cID>& list, cID id) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetItems()[i] == id) return true;
    return false;
}

}  // namespace

// Fills the list in two rounds: the priority countries of the game language in table order, then
// the rest by name. In English, country 29 leads whatever its name is. A null list, an empty world
// or a failed allocation returns 0.
int32_t cKT_Countries::Get_Sorted_Country_IDs(cBPC_Filter<cID>* list) {
    if (list == nullptr) return 0;
    std::vector<cKT_Country*> sorted;
    for (int32_t line = 1; line <= GetHighest(); ++line)
        if (cKT_Country* country = Get(line)) sorted.push_back(country);
    std::vector<const char*> names(sorted.size());
    // Names are compared as unsigned bytes, never by locale rules.
    std::vector<size_t> order(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        names[i] = sorted[i]->Get_Name();
        order[i] = i;
    }
    // The comparison stops at the first differing byte or at the end of x, so a name that begins
    // another comes first: "Niger" before "Nigeria". The stable sort keeps countries with equal
    // names in line order.
    std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) {
        const unsigned char* x = reinterpret_cast<const unsigned char*>(names[a]);
        const unsigned char* y = reinterpret_cast<const unsigned char*>(names[b]);
        while (*x != 0 && *x == *y) ++x, ++y;
        return *x < *y;
    });

    list->Clear();
    if (sorted.empty() || !list->Allocate(nullptr, static_cast<int32_t>(sorted.size()))) return 0;
    const int32_t language = BPC_System().GetLanguage();
    const int32_t* priority = kPriority[language >= 1 && language <= 7 ? language : 0];
    for (int32_t i = 0; i < kPriorityCount; ++i) {
        // A priority country the world does not hold is left out rather than listed empty.
        const cKT_Country* country = Get(priority[i]);
        if (country != nullptr && !Contains(*list, country->id)) list->Add(country->id);
    }
    for (size_t i : order)
        if (!Contains(*list, sorted[i]->id)) list->Add(sorted[i]->id);
    return list->GetCount();
}

// The user's country leads here whether or not its active bit is set, and the loop skips it so
// that it is listed once. With user country 50 inactive and 29 and 34 active, the list is 50, 29,
// 34.
int32_t cKT_Countries::Get_Active_Country_IDs(cBPC_Filter<cID>* list) {
    if (list == nullptr || !list->Allocate(nullptr, cKT_Country::LIST_SIZE)) return 0;
    const cID user_country = KT_Club_Queries().Get_User_Country();
    if (Is_Country_ID(user_country)) list->Add(user_country);
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Country* country = Get(line);
        if (country != nullptr && country->Is_Active() && country->id != user_country) list->Add(country->id);
    }
    return list->GetCount();
}

// Stricter than Get_Active_Country_IDs: an inactive user country is left out, and an active one
// moves to the front only if kUserFirst has it. With 29, 34 and 45 active, a user from 45 gets 45,
// 29, 34; with 29 and 50 active, a user from 50 gets 29, 50.
int32_t cKT_Countries::List_Active_Countries(cBPC_Filter<cID>* list) {
    if (list == nullptr || !list->Allocate(nullptr, cKT_Country::LIST_SIZE)) return 0;
    const cID user_country = KT_Club_Queries().Get_User_Country();
    if (Is_Country_ID(user_country) &&
        std::find(std::begin(kUserFirst), std::end(kUserFirst), user_country.GetItemIndex()) != std::end(kUserFirst)) {
        const cKT_Country* country = Get(user_country.GetItemIndex());
        if (country != nullptr && country->Is_Active()) list->Add(country->id);
    }
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Country* country = Get(line);
        if (country != nullptr && country->Is_Active() && !Contains(*list, country->id)) list->Add(country->id);
    }
    return list->GetCount();
}

int32_t cKT_Countries::Create(const char* new_name, int32_t count) { return Create_Named(new_name, count); }

// Callers pass unchecked numbers, so the bounds are tested before IsUsed and the subscript. Null
// is the normal answer for a gap between used lines.
cKT_Country* cKT_Countries::Get(int32_t line) {
    if (line < 1 || line >= GetCapacity() || !GetLines().IsUsed(line)) return nullptr;
    return (*this)[line];
}

// Sets bits and clears none, so countries activated earlier stay active. A null array gives 0, and
// an index listed twice is counted twice.
int32_t cKT_Countries::Activate(const int32_t* indexes, int32_t count) {
    int32_t set = 0;
    for (int32_t i = 0; indexes != nullptr && i < count; ++i) {
        cKT_Country* country = Get(indexes[i]);
        if (country == nullptr) {
            BPC_WarningPrintf("Countries: no country [%d] to make active", indexes[i]);
            continue;
        }
        country->Set_Active(true);
        ++set;
    }
    return set;
}

// The type is tested first because the item index of a club or league could equal the line of some
// country.
cKT_Country* cKT_Countries::Get_By_ID(cID country) {
    if (country.GetTypeIndex() != KTCORE_TYPEID_Country) return nullptr;
    return Get(country.GetItemIndex());
}

namespace {

// League definitions whose bottom third may still offer the user a job.
bool Is_Open_League(int32_t definition) {
    // Definitions 12, 15, 18 and those above 20 fail this test, so Sweep drops the bottom third of
    // their tables.
    return (definition >= 1 && definition <= 11) || definition == 13 || definition == 14 || definition == 16 ||
           definition == 17 || definition == 19 || definition == 20;
}

constexpr uint32_t CLUB_USER_MANAGED = 1u << 14;
constexpr int32_t JOB_CLUBS = 6;
constexpr float TOLERANCE_LIMIT = 500000.0f;

// One search of the job list: its passes and sweeps over the active countries' running leagues.
class cJob_Search {
public:
    cJob_Search(cKT_Countries& countries, const cKT_User_Facts& user, cBPC_Filter<cID>* list)
        : countries(countries), user(user), list(list), has_club(user.club.GetItemIndex() != 0) {}

    // Pass 1 leaves out clubs that have a manager; pass 2, run when pass 1 finds nothing, takes them too.
    int32_t Run(bool first) {
        const int32_t found = Pass(first, true);
        // A user with a club gets one pass, so clubs that already have a manager are not offered
        // to him even when nothing else turned up.
        if (found > 0 || has_club) return found;
        return Pass(first, false);
    }

private:
    // Repeats Sweep with a widening tolerance until a club turns up. A repeat follows only an
    // empty sweep, so it cannot add a club a second time.
    int32_t Pass(bool first, bool without_managed) {
        // The first sweep accepts clubs within a tenth of the user's experience. Experience 0
        // gives tolerance 0, which accepts exact matches and ends the pass after one sweep.
        float tolerance = user.experience / 10.0f;
        for (;;) {
            const int32_t found = Sweep(first, without_managed, tolerance);
            // The tolerance only narrows the search of a user without a club.
            if (found > 0 || has_club) return found;
            // A tolerance that cannot grow would sweep for ever: the pass ends instead.
            if (!(tolerance > 0.0f)) return 0;
            // Experience 50 sweeps at 5, 10, 20 and so on up to 327680; the next doubling, 655360,
            // is over the limit, so the pass ends after at most seventeen sweeps.
            tolerance *= 2.0f;
            if (tolerance > TOLERANCE_LIMIT) return 0;
        }
    }

    // Walks the active countries, their running leagues and each league's table in that order, so
    // earlier countries use up the six places first. A club must clear all the tests below; the
    // return value counts what this sweep added.
    int32_t Sweep(bool first, bool without_managed, float tolerance) {
        cKT_Club_Queries& clubs = KT_Club_Queries();
        cKT_Comp_Queries& comps = KT_Comp_Queries();
        const KT_GameTime now = ESYS_Now();
        int32_t found = 0;
        cBPC_Filter<cID> active;
        countries.List_Active_Countries(&active);
        for (int32_t c = 0; c < active.GetCount(); ++c) {
            cKT_Country* country = countries.Get_By_ID(active.GetItems()[c]);
            if (country == nullptr) continue;
            cBPC_Filter<cID> leagues;
            country->Get_Leagues(&leagues, true);
            for (int32_t l = 0; l < leagues.GetCount(); ++l) {
                const cID league = leagues.GetItems()[l];
                const int32_t club_count = comps.Get_Club_Count(league);
                cBPC_Filter<cID> table;
                if (club_count <= 0 || !table.Allocate(nullptr, club_count)) continue;
                comps.Get_Table_Club_IDs(league, &table);
                for (int32_t t = 0; t < table.GetCount(); ++t) {
                    const cID club = table.GetItems()[t];
                    cKT_Club_Job_Facts facts;
                    if (!clubs.Get_Job_Facts(club, &facts)) continue;
                    if ((facts.flags & CLUB_USER_MANAGED) != 0 || facts.lock != 0 || BPC_Bits(facts.flags, 21, 2) == 2)
                        continue;
                    if (without_managed && Is_Manager_Or_User_ID(facts.manager)) continue;
                    if (!Is_Open_League(league.GetItemIndex())) {
                        const int32_t position = comps.Get_Table_Position(league, club);
                        // Integer division sets the cut: with 20 clubs, 20 / 3 is 6, so positions
                        // 15 to 20 are dropped. A league of one or two clubs loses none.
                        if (position > club_count - club_count / 3) continue;
                    }
                    if (first) {
                        if (std::find(user.noted_clubs.begin(), user.noted_clubs.end(), club) != user.noted_clubs.end())
                            continue;
                        if (!(facts.next_approach < now)) continue;
                    }
                    // The gap counts in both directions. With experience 60 and tolerance 6, a
                    // squad average of 66 passes, while 67 has to wait for the doubled tolerance
                    // of 12.
                    if (!has_club && std::fabs(facts.squad_average - user.experience) > tolerance) continue;
                    list->Add(club);
                    if (++found >= JOB_CLUBS) return found;
                }
            }
        }
        return found;
    }

    cKT_Countries& countries;
    const cKT_User_Facts& user;
    cBPC_Filter<cID>* list;
    bool has_club;
};

}  // namespace

// A user without a club is given his noted clubs at once if he has some; otherwise a search fills
// the list. Without a list, a current user or room, the answer is 0.
int32_t cKT_Countries::Find_Job_Clubs(cBPC_Filter<cID>* list) {
    if (list == nullptr) return 0;
    cKT_User_Facts user;
    if (!KT_Club_Queries().Get_Current_User(&user)) return 0;
    const bool has_club = user.club.GetItemIndex() != 0;
    if (list->GetCapacity() <= 0) {
        const int32_t room = std::max<int32_t>(JOB_CLUBS, static_cast<int32_t>(user.noted_clubs.size()));
        if (!list->Allocate(nullptr, room)) return 0;
    }
    if (!has_club && !user.noted_clubs.empty()) {
        for (cID club : user.noted_clubs) list->Add(club);
        return list->GetCount();
    }
    // A list that already holds clubs is handed back as it is, so the caller has to empty it to
    // get a new search.
    if (list->GetCount() > 0) return list->GetCount();

    cJob_Search search(*this, user, list);
    // Without a club, a user whom the first search could not place is offered clubs he noted or approached too.
    if (search.Run(true) == 0 && !has_club) search.Run(false);
    return list->GetCount();
}

// The findings gather in the shared form; the return value counts the countries that accepted it,
// not the results found.
int32_t cKT_Countries::FS_Search_All(cFS_Form* form) {
    int32_t answered = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Country* country = Get(line);
        if (country != nullptr && country->FS_Search(form) == 1) ++answered;
    }
    return answered;
}
