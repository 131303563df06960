/** @file cKT_Comp_Table_Sort.cpp The orders of a competition table: league order, by a column, random, by club. */
#include "cKT_Comp_Table.h"

#include <unordered_map>

#include "BPC_Random.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "kt_core.h"

namespace {
// What one sort compares beside the entries' own fields; the collection's comparator takes no context.
struct Sort_Context {
    int32_t kind = 0;
    bool by_mark = true;
    std::unordered_map<const cKT_Comp_Table_Entry*, int32_t> random_keys;
    std::unordered_map<uint32_t, const cKT_Club*> clubs;  // by club index; null when it does not resolve
};
const Sort_Context* g_sort = nullptr;

int32_t Descending(uint32_t a, uint32_t b) { return a > b ? -1 : a < b ? 1 : 0; }
int32_t Descending_Signed(int32_t a, int32_t b) { return a > b ? -1 : a < b ? 1 : 0; }

const cKT_Club* Comp_Table_Sort_Club_Of(const cKT_Comp_Table_Entry& entry) {
    const auto found = g_sort->clubs.find(entry.Get_Club_Index());
    return found != g_sort->clubs.end() ? found->second : nullptr;
}

// Clubs that resolve first, then the club's value in the given order.
int32_t By_Club(const cKT_Comp_Table_Entry& a, const cKT_Comp_Table_Entry& b) {
    const cKT_Club* ca = Comp_Table_Sort_Club_Of(a);
    const cKT_Club* cb = Comp_Table_Sort_Club_Of(b);
    if (ca == nullptr || cb == nullptr) return ca != nullptr ? -1 : cb != nullptr ? 1 : 0;
    if (g_sort->kind == cKT_Comp_Table::SORT_STATURE) {
        return Descending(BPC_Bits(ca->flags2, 8, 7), BPC_Bits(cb->flags2, 8, 7));
    }
    return -Descending(ca->name_ref, cb->name_ref);
}

int32_t Compare(cKT_Comp_Table_Entry* const* pa, cKT_Comp_Table_Entry* const* pb) {
    const cKT_Comp_Table_Entry* a = *pa;
    const cKT_Comp_Table_Entry* b = *pb;
    if (a == nullptr || b == nullptr) return a != nullptr ? -1 : b != nullptr ? 1 : 0;
    if (g_sort->by_mark && a->Get_Split_Mark() != b->Get_Split_Mark()) {
        return a->Get_Split_Mark() < b->Get_Split_Mark() ? -1 : 1;
    }
    switch (g_sort->kind) {
        // League order always compares the marks, already found equal here.
        case cKT_Comp_Table::SORT_LEAGUE: return cKT_Comp_Table::Compare_League(*a, *b);
        case cKT_Comp_Table::SORT_GOAL_DIFFERENCE:
            return Descending_Signed(a->Get_Goal_Difference(), b->Get_Goal_Difference());
        case cKT_Comp_Table::SORT_GOALS_FOR: return Descending(a->Get_Goals_For(), b->Get_Goals_For());
        case cKT_Comp_Table::SORT_GOALS_AGAINST: return Descending(a->Get_Goals_Against(), b->Get_Goals_Against());
        case cKT_Comp_Table::SORT_WON: return Descending(a->Get_Won(), b->Get_Won());
        case cKT_Comp_Table::SORT_LOST: return Descending(a->Get_Lost(), b->Get_Lost());
        case cKT_Comp_Table::SORT_RANDOM: {
            const int32_t ka = g_sort->random_keys.at(a);
            const int32_t kb = g_sort->random_keys.at(b);
            return ka < kb ? -1 : ka > kb ? 1 : 0;
        }
        case cKT_Comp_Table::SORT_RATING: {
            const cKT_Club* ca = Comp_Table_Sort_Club_Of(*a);
            const cKT_Club* cb = Comp_Table_Sort_Club_Of(*b);
            return Descending(ca != nullptr ? ca->rating : 0u, cb != nullptr ? cb->rating : 0u);
        }
        default: return By_Club(*a, *b);
    }
}
}  // namespace

int32_t cKT_Comp_Table::Compare_League(const cKT_Comp_Table_Entry& a, const cKT_Comp_Table_Entry& b) {
    if (a.Get_Split_Mark() != b.Get_Split_Mark()) return a.Get_Split_Mark() < b.Get_Split_Mark() ? -1 : 1;
    int32_t order = Descending(a.Get_Points(), b.Get_Points());
    if (order == 0) order = Descending_Signed(a.Get_Goal_Difference(), b.Get_Goal_Difference());
    if (order == 0) order = Descending(a.Get_Goals_For(), b.Get_Goals_For());
    return order;
}

// Once points are on the table the league order needs no context: a stable sort puts an entry after those that
// go first and after the equal ones on earlier lines, so its place is counted without copying or sorting.
bool cKT_Comp_Table::League_Place(cID club, int32_t* position, int32_t* entries) const {
    const cKT_Comp_Table_Entry* own = Find_Club_Entry(club);
    if (own == nullptr) return false;
    bool any_points = false;
    for (int32_t line = 1; line <= GetHighest() && !any_points; ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        any_points = entry != nullptr && entry->Get_Points() != 0;
    }
    if (!any_points) {
        cKT_Comp_Table sorted;
        sorted.Copy_And_Sort(*this, SORT_LEAGUE);
        if (sorted.Find_Club_Entry(club) == nullptr) return false;
        if (position != nullptr) *position = sorted.Get_Position(club);
        if (entries != nullptr) *entries = sorted.GetCount();
        return true;
    }
    int32_t ahead = 0, count = 0;
    bool before_own = true;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry == nullptr) continue;
        ++count;
        if (entry == own) {
            before_own = false;
            continue;
        }
        const int32_t order = Compare_League(*entry, *own);
        if (order < 0 || (order == 0 && before_own)) ++ahead;
    }
    if (position != nullptr) *position = ahead + 1;
    if (entries != nullptr) *entries = count;
    return true;
}

void cKT_Comp_Table::Sort(int32_t kind) {
    if (kind < SORT_LEAGUE || kind > SORT_NAME || GetCount() == 0) return;
    Sort_Context context;
    context.kind = kind;
    if (kind == SORT_LEAGUE) {
        bool any_points = false;
        for (int32_t line = 1; line <= GetHighest() && !any_points; ++line) {
            const cKT_Comp_Table_Entry* entry = Item_At(line);
            any_points = entry != nullptr && entry->Get_Points() != 0;
        }
        // Before a ball is kicked a league lists its clubs by name, any other competition at random.
        if (!any_points) {
            context.kind = competition != nullptr && competition->Has_Format_1_To_4() ? SORT_NAME : SORT_RANDOM;
        }
    }
    context.by_mark = context.kind <= SORT_RATING && !(kind == SORT_LEAGUE && context.kind == SORT_NAME);
    const KT_GameTime now = KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry == nullptr) continue;
        if (context.kind == SORT_RANDOM) {
            // The line the entry starts the sort on tells the entries apart.
            int32_t seed = static_cast<int32_t>((static_cast<int64_t>(line) * now) % 2147483647);
            int32_t key = Random_Next_Seed(&seed) % 99;
            context.random_keys[entry] = key == 0 ? 1 : key;
        } else if (context.kind >= SORT_RATING) {
            context.clubs[entry->Get_Club_Index()] =
                dynamic_cast<const cKT_Club*>(ESYS_ResolveEntity(entry->Get_Club_ID()));
        }
    }
    const Sort_Context* outer = g_sort;
    g_sort = &context;
    cKT_Collection<cKT_Comp_Table_Entry>::Sort(Compare);
    g_sort = outer;
}
