/** @file KT_Comp_Stats.cpp The orders of the statistics lists and the best eleven by slot. */
#include "KT_Comp_Stats.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The key an entry ranks by, highest first.
double Key(int32_t kind, const cKT_Stat_Entry& entry) {
    switch (kind) {
        case KT_STAT_RATING:
        case KT_STAT_YOUNG_RATING:
            return static_cast<double>(entry.value_a) / static_cast<double>(entry.count);
        case KT_STAT_ATTENDANCE: return static_cast<double>(entry.value_a / entry.count);
        case KT_STAT_CLUB_DISCIPLINE:
        case KT_STAT_PLAYER_DISCIPLINE:
            return 3.0 * static_cast<double>(entry.value_a) + static_cast<double>(entry.value_b);
        default: return static_cast<double>(entry.value_a);
    }
}

int32_t Average(const cKT_Stat_Entry& entry) { return entry.count != 0 ? entry.value_a / entry.count : 0; }

struct Slot_Group {
    std::array<int32_t, 3> positions;
    int32_t first_slot;
    int32_t places;
};
constexpr Slot_Group COMP_STATS_GROUPS[] = {
    {{5, 0, 0}, 0, 1},   {{1, 2, 0}, 1, 1},    {{7, 8, 0}, 2, 2},    {{3, 4, 0}, 4, 1},
    {{9, 12, 16}, 5, 1}, {{11, 14, 18}, 6, 2}, {{10, 13, 17}, 8, 1}, {{6, 15, 0}, 9, 2},
};

}  // namespace

void KT_Sort_Stat_Entries(int32_t kind, std::vector<cKT_Stat_Entry>* entries) {
    std::stable_sort(entries->begin(), entries->end(), [kind](const cKT_Stat_Entry& a, const cKT_Stat_Entry& b) {
        if (a.count == 0 || b.count == 0) return a.count != 0 && b.count == 0;
        return Key(kind, a) > Key(kind, b);
    });
}

int32_t KT_Pick_Best_Eleven(std::vector<cKT_Stat_Entry>* entries, KT_Eleven_Lookup lookup) {
    std::array<int32_t, KT_BEST_ELEVEN_SLOTS> chosen;  // entry index per slot, -1 empty
    chosen.fill(-1);
    const auto average_at = [&](int32_t slot) { return Average((*entries)[static_cast<size_t>(chosen[slot])]); };
    for (size_t i = 0; i < entries->size(); ++i) {
        const cKT_Stat_Entry& entry = (*entries)[i];
        if (entry.count == 0) continue;
        const cKT_Eleven_Candidate candidate = lookup(entry.id);
        if (!candidate.eligible) continue;
        const Slot_Group* group = nullptr;
        for (const Slot_Group& g : COMP_STATS_GROUPS)
            if (std::find(g.positions.begin(), g.positions.end(), candidate.position) != g.positions.end() &&
                candidate.position != 0)
                group = &g;
        if (group == nullptr) continue;
        const int32_t first = group->first_slot;
        const int32_t index = static_cast<int32_t>(i);
        const int32_t average = Average(entry);
        if (chosen[first] == -1) {
            chosen[first] = index;
        } else if (group->places == 2 && chosen[first + 1] == -1) {
            chosen[first + 1] = index;
        } else if (average > average_at(first)) {
            chosen[first] = index;
        } else if (group->places == 2 && average > average_at(first + 1)) {
            chosen[first + 1] = index;
        }
    }
    std::vector<cKT_Stat_Entry> ordered;
    std::vector<bool> taken(entries->size(), false);
    for (int32_t index : chosen) {
        if (index < 0) continue;
        ordered.push_back((*entries)[static_cast<size_t>(index)]);
        taken[static_cast<size_t>(index)] = true;
    }
    const int32_t picked = static_cast<int32_t>(ordered.size());
    for (size_t i = 0; i < entries->size(); ++i)
        if (!taken[i]) ordered.push_back((*entries)[i]);
    *entries = std::move(ordered);
    return picked;
}
