/** @file cPnP_Comp_Sys_Stats.cpp Statistics tables and the form table of a definition, walked over the played fixtures. */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Manager_Match.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_NG_Manager.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace {

constexpr KT_GameTime SEASON_MINUTES = 518400;  // 360 days
constexpr uint32_t SEASON_MARK = 1u << 1;        // career word: counted as a regular this season
constexpr uint32_t PLAYED_THIS_MONTH = 1u << 20;  // wage word

// Midnight of the date's day.
KT_GameTime Day_Time(BPC_PackedTime date) {
    // Rebuilding the date from day, month and year alone drops the time of day, so two dates
    // compare equal whenever they fall on the same day.
    BPC_PackedTime day = Make_Packed_Time(Packed_Day(date), Packed_Month(date), Packed_Year(date));
    return Recompose_Time(&day);
}

// Gives null for an ID of another type, an empty slot or an inactive player, so the walks skip
// lineup places that no longer lead to a player.
cKT_Player* Comp_Sys_Stats_Player_Of(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return nullptr;
    cKT_Player* player = KT_Game_Core->players.Item_At(id.GetItemIndex());
    return player != nullptr && player->Is_Active() ? player : nullptr;
}

// Item index 0 means the club has nobody in the post, whatever the type says.
bool Comp_Sys_Stats_Is_Manager_Or_User(cID id) {
    return id.GetItemIndex() != 0 &&
           (id.GetTypeIndex() == KTCORE_TYPEID_Manager || id.GetTypeIndex() == KTCORE_TYPEID_User);
}

// These kinds share one sum of match ratings; the best eleven differs only in how the finished
// list is cut.
bool Counts_Rating(int32_t kind) {
    return kind == KT_STAT_RATING || kind == KT_STAT_YOUNG_RATING || kind == KT_STAT_BEST_ELEVEN;
}

// Depends on the walk having run first: Accumulate and Shared_Accumulate set SEASON_MARK on the
// players they count as regulars. Bots get false even when marked.
cKT_Eleven_Candidate Season_Candidate(cID id) {
    const cKT_Player* player = Comp_Sys_Stats_Player_Of(id);
    if (player == nullptr) return {};
    return {player->Get_Position(), !player->Is_Bot() && (player->Get_Career_Word() & SEASON_MARK) != 0};
}

// Needs no mark, because the month's walk has already left out players without PLAYED_THIS_MONTH.
cKT_Eleven_Candidate Month_Candidate(cID id) {
    const cKT_Player* player = Comp_Sys_Stats_Player_Of(id);
    if (player == nullptr) return {};
    return {player->Get_Position(), !player->Is_Bot()};
}

// The days of the fixture system from `from` to `to` (both midnight times), in date order.
template <typename Visit>
void Walk_Days(KT_GameTime from, KT_GameTime to, Visit visit) {
    // Relies on the days being stored in date order: the first day past the end finishes the walk.
    // Both ends are included, and the visitor can stop early by returning false.
    for (const auto& day : KT_Fixtures().Get_Days()) {
        const KT_GameTime at = Day_Time(day->date);
        if (at < from) continue;
        if (at > to || !visit(*day)) return;
    }
}

// The definition's played fixtures of this month (to today) or of its season, day by day, up to the first day
// with one of them unplayed.
template <typename Visit>
void Walk_Period_Fixtures(const cPnP_Competition& definition, int32_t period, Visit visit) {
    // The core is used unchecked here, so callers test KT_Game_Core before starting a walk.
    const BPC_PackedTime today = KT_Game_Core->clock.packed_now;
    BPC_PackedTime start = 0;
    Decompose_Time(definition.season_start, &start);
    // On 17 March the month's walk runs from 1 March to 17 March, both included.
    const KT_GameTime from = period == KT_STAT_MONTH
                                 ? Day_Time(Make_Packed_Time(1, Packed_Month(today), Packed_Year(today)))
                                 : Day_Time(start);
    // The season's end is a fixed length from its first day and not today, so here it is an
    // unplayed fixture that halts the walk at the present.
    const KT_GameTime to = period == KT_STAT_MONTH ? Day_Time(today) : Day_Time(start) + SEASON_MINUTES;
    Walk_Days(from, to, [&](const cKT_Fix_Day& day) {
        bool unplayed = false;
        for (const cKT_Fix* fixture : day.fixtures) {
            if (fixture->Is_Friendly() || fixture->Get_Definition_ID() != definition.id) continue;
            // Only noted here, so the day's other played fixtures still count whatever their
            // order; the walk then ends after this day.
            if (!fixture->Has_Been_Played()) {
                unplayed = true;
                continue;
            }
            visit(*fixture);
        }
        return !unplayed;
    });
}

// Where each ID stands in a work list: a season's table meets the same few hundred players thousands of times.
// The index follows one list while entries are only added to it; a list emptied, sorted or cut since, or
// another system's, is indexed anew.
struct Work_Index {
    // Kept only to compare addresses; the list belongs to the system that fills it.
    const void* list = nullptr;
    std::unordered_map<uint32_t, size_t> at;

    void Follow(const std::vector<cKT_Stat_Entry>& work) {
        // Same address and same size pass as unchanged. A sort alters neither, so Work_Entry also
        // compares the ID at the place it finds.
        if (list == &work && at.size() == work.size()) return;
        list = &work;
        at.clear();
        for (size_t i = 0; i < work.size(); ++i) at.emplace(work[i].id.GetValue(), i);
    }
};

// One index serves every cPnP_Comp_Sys, which is why Follow has to check whose list it describes.
Work_Index& The_Work_Index() {
    static Work_Index index;
    return index;
}

// The lists a shared walk keeps: the best eleven reads the rating list.
enum Shared_List : int32_t { SHARED_RATED, SHARED_YOUNG, SHARED_MANAGERS, SHARED_GOALS, SHARED_LISTS };

// Rating and best eleven count the same matches and share a list, so asking for both costs one. A
// result of -1 means the kind cannot be built by the shared walk.
int32_t Shared_List_Of(int32_t kind) {
    switch (kind) {
        case KT_STAT_RATING:
        case KT_STAT_BEST_ELEVEN: return SHARED_RATED;
        case KT_STAT_YOUNG_RATING: return SHARED_YOUNG;
        case KT_STAT_MANAGER: return SHARED_MANAGERS;
        case KT_STAT_GOALS: return SHARED_GOALS;
        default: return -1;
    }
}

// Each list as its kind's own walk leaves the work list: entries in the order of their first counted match, a
// new one refused once the list holds the work capacity. One lookup of an ID serves every list.
struct Shared_Walk {
    struct Places {
        // One -1 per list, meaning no entry yet. A list added to Shared_List needs its own -1
        // here: a missing one would be 0 and point at that list's first entry.
        std::array<int32_t, SHARED_LISTS> at{-1, -1, -1, -1};
    };
    std::array<std::vector<cKT_Stat_Entry>, SHARED_LISTS> lists;
    std::array<bool, SHARED_LISTS> wanted{};
    std::unordered_map<uint32_t, Places> places;

    // Returns the known places of an ID or creates them empty. The reference stays valid while
    // further IDs are added, since unordered_map does not move its elements.
    Places& Of(cID id) { return places.try_emplace(id.GetValue()).first->second; }
    // The pointer holds only until the same list grows again. Entries of two different lists can
    // be held together, as Shared_Accumulate does for the rated and young lists. Null means the
    // list is full; a player already in it is still found.
    cKT_Stat_Entry* Entry(Places& place, int32_t list, cID id) {
        std::vector<cKT_Stat_Entry>& entries = lists[static_cast<size_t>(list)];
        int32_t& at = place.at[static_cast<size_t>(list)];
        if (at < 0) {
            if (static_cast<int32_t>(entries.size()) >= cPnP_Comp_Sys::STAT_WORK_CAPACITY) return nullptr;
            at = static_cast<int32_t>(entries.size());
            cKT_Stat_Entry entry;
            entry.id = id;
            entries.push_back(entry);
        }
        return &entries[static_cast<size_t>(at)];
    }
};

// What the walk reads of a fixture for all its players, read once: both lineups, each side's scorers and the
// match's goals as the ratings read them.
struct Shared_Fixture {
    // Copies both lineups into one flat array, so a single search covers home and away. A goal
    // slot without a goal is stored as 0.
    explicit Shared_Fixture(const cKT_Save_Result& result) : goals(result.Get_Rating_Goals()) {
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t n = 0; n < cKT_Save_Result::GOALS; ++n) {
                cKT_Result_Event goal;
                scorers[side][n] = result.Get_Goal(side, n, &goal) ? goal.player : 0;
            }
            for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n)
                lineup[side * cKT_Save_Result::LINEUP + n] = result.Get_Lineup_Player(side, n).GetItemIndex();
        }
    }
    // His goals as Get_Player_Stat counts them: the scorers of the first side whose lineup holds him.
    int32_t Goals(const cKT_Save_Result& result, cID id, const cKT_Player& player, const cKT_Result_Entry& line) const {
        // A player the type registry resolves otherwise is counted the long way, its error report included.
        if (cKT_Player::Resolve(id) != &player) return result.Get_Player_Stat(id, cKT_Save_Result::STAT_GOALS, &line);
        // A player at flat position 3 is on the home side, so only the home scorers are searched;
        // if his index stands there twice, he has 2 goals. Someone not in the home lineup is taken
        // to be away, which holds because the caller read him from one of the two.
        const uint32_t index = id.GetItemIndex();
        const uint32_t* home_end = lineup + cKT_Save_Result::LINEUP;
        const int32_t team = std::find(lineup, home_end, index) != home_end ? 0 : 1;
        return static_cast<int32_t>(std::count(std::begin(scorers[team]), std::end(scorers[team]), index));
    }
    // The rating of the player of entry (side, n) for that side; his first entry is the one rated, as
    // Find_Player_Entry finds it.
    float Rating(const cKT_Save_Result& result, int32_t side, int32_t n, cID id) const {
        const uint32_t index = id.GetItemIndex();
        // The search stops just before his own place and then yields that place, so the result is
        // a valid entry even when he appears once. Side 1, entry 4 is flat position LINEUP + 4,
        // which divides back to side 1, entry 4. If he also stands at flat position 2, the rating
        // uses side 0, entry 2, though still for the side asked about.
        const ptrdiff_t at = std::find(lineup, lineup + side * cKT_Save_Result::LINEUP + n, index) - lineup;
        return result.Get_Player_Rating(side, id, static_cast<int32_t>(at / cKT_Save_Result::LINEUP),
                                        static_cast<int32_t>(at % cKT_Save_Result::LINEUP), goals);
    }
    cKT_Save_Result::Rating_Goals goals;
    uint32_t scorers[2][cKT_Save_Result::GOALS];
    uint32_t lineup[2 * cKT_Save_Result::LINEUP];  // the home side's entries, then the away side's
};

// One played fixture into the wanted lists, as Accumulate counts it for each of their kinds.
void Shared_Accumulate(Shared_Walk& walk, int32_t period, const cPnP_Competition& definition, const cKT_Fix& fixture) {
    // Must keep the same conditions and sums as Accumulate: a table built through
    // Build_Period_Stat_Tables is meant to match the one built alone, so a change to one of the
    // two belongs in the other.
    const cKT_Save_Result& result = fixture.result;
    if (walk.wanted[SHARED_MANAGERS]) {
        // Read once per fixture, as both managers are judged on the same match.
        const cKT_Manager_Match match = KT_Manager_Match_Of(fixture);
        for (cKT_Club* club : {fixture.Get_Home_Club(), fixture.Get_Away_Club()}) {
            if (club == nullptr || !Comp_Sys_Stats_Is_Manager_Or_User(club->staff.manager)) continue;
            cKT_Stat_Entry* entry =
                walk.Entry(walk.Of(club->staff.manager), SHARED_MANAGERS, club->staff.manager);
            if (entry == nullptr) continue;
            ++entry->count;
            entry->value_a += cKT_NG_Manager::Calc_Reputation_Change(club->id, match);
        }
    }
    const bool rates = walk.wanted[SHARED_RATED] || walk.wanted[SHARED_YOUNG];
    // With only managers wanted, the lineups and scorers are never read.
    if (!rates && !walk.wanted[SHARED_GOALS]) return;
    const Shared_Fixture shared(result);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
            const cID id = result.Get_Lineup_Player(side, n);
            cKT_Player* player = Comp_Sys_Stats_Player_Of(id);
            if (player == nullptr) continue;
            const cKT_Result_Entry line = result.Get_Entry(side, n);
            bool rated = false;
            bool young = false;
            if (rates && line.minutes != 0) {
                // A season counts regulars of this definition; a month counts players whose wage
                // word shows they played in it.
                const bool counts = period == KT_STAT_SEASON ? player->Get_Stats().Is_Regular(definition.id) != 0
                                                             : (player->Get_Wage_Word() & PLAYED_THIS_MONTH) != 0;
                rated = counts && walk.wanted[SHARED_RATED];
                // A player exactly at KT_YOUNG_PLAYER_AGE still counts as young.
                young = counts && walk.wanted[SHARED_YOUNG] && !(player->Get_Age() > KT_YOUNG_PLAYER_AGE);
                if (period == KT_STAT_SEASON && (rated || young))
                    player->Set_Career_Word(player->Get_Career_Word() | SEASON_MARK);
            }
            // Goals ask for neither minutes nor regular status, so a lineup player with 0 minutes
            // still gets the match counted.
            const bool scores = walk.wanted[SHARED_GOALS] && !player->Is_Bot();
            if (!rated && !young && !scores) continue;
            // Looked up only after some list is known to want him, so players nobody counts take
            // no place in the map.
            Shared_Walk::Places& place = walk.Of(id);
            cKT_Stat_Entry* rated_entry = rated ? walk.Entry(place, SHARED_RATED, id) : nullptr;
            cKT_Stat_Entry* young_entry = young ? walk.Entry(place, SHARED_YOUNG, id) : nullptr;
            if (rated_entry != nullptr || young_entry != nullptr) {
                // Rated once for every list that counts him.
                const int32_t rating = static_cast<int32_t>(shared.Rating(result, side, n, id) * 100.0f);
                // Either pointer may be null, because he is not counted there or because that list
                // is full; the other list still gets his rating.
                for (cKT_Stat_Entry* entry : {rated_entry, young_entry}) {
                    if (entry == nullptr) continue;
                    ++entry->count;
                    entry->value_a += rating;
                }
            }
            if (!scores) continue;
            if (cKT_Stat_Entry* entry = walk.Entry(place, SHARED_GOALS, id)) {
                ++entry->count;
                entry->value_a += shared.Goals(result, id, *player, line);
            }
        }
    }
}

}  // namespace

// Finds the entry of an ID or appends a new one. The pointer is good only until the next append,
// and null means the list has reached STAT_WORK_CAPACITY, so callers skip that ID.
cKT_Stat_Entry* cPnP_Comp_Sys::Work_Entry(cID id) {
    Work_Index& index = The_Work_Index();
    index.Follow(work);
    auto found = index.at.find(id.GetValue());
    // Catches a list reordered without a change of size, where the remembered place now holds
    // another ID.
    if (found != index.at.end() && (found->second >= work.size() || work[found->second].id != id)) {
        // Reordered since: indexed anew.
        index.list = nullptr;
        // Clearing the list address above forces this call to rebuild, since the size alone would
        // still match.
        index.Follow(work);
        found = index.at.find(id.GetValue());
    }
    if (found != index.at.end() && found->second < work.size() && work[found->second].id == id)
        return &work[found->second];
    // Tested only after the search, so a full list goes on counting the IDs it already holds.
    if (static_cast<int32_t>(work.size()) >= STAT_WORK_CAPACITY) return nullptr;
    cKT_Stat_Entry entry;
    entry.id = id;
    work.push_back(entry);
    // Adding to the index along with the list keeps their sizes equal, so the next Follow returns
    // at once instead of rebuilding.
    index.at.emplace(id.GetValue(), work.size() - 1);
    return &work.back();
}

// Replaces the table's rows and stops at the first one it refuses, so the order of the work list
// decides which rows survive. The work list is emptied either way, and the result is the number of
// rows that went in.
int32_t cPnP_Comp_Sys::Copy_Work_List(cBPC_Filter<cKT_Stat_Entry>* table) {
    table->Reset();
    for (const cKT_Stat_Entry& entry : work)
        if (!table->Add(entry)) break;
    work.clear();
    return table->GetCount();
}

// Adds one fixture to the work list. Managers, attendance and club discipline have their own
// branches; the other kinds go through both lineups. What value_a, value_b and value_c hold
// depends on the kind.
void cPnP_Comp_Sys::Accumulate(int32_t kind, int32_t period, const cPnP_Competition& definition, const cKT_Fix& fixture) {
    const cKT_Save_Result& result = fixture.result;
    if (kind == KT_STAT_MANAGER) {
        const cKT_Manager_Match match = KT_Manager_Match_Of(fixture);
        for (cKT_Club* club : {fixture.Get_Home_Club(), fixture.Get_Away_Club()}) {
            if (club == nullptr || !Comp_Sys_Stats_Is_Manager_Or_User(club->staff.manager)) continue;
            cKT_Stat_Entry* entry = Work_Entry(club->staff.manager);
            if (entry == nullptr) continue;
            ++entry->count;
            // The two clubs share the match but not the change, which is worked out from each
            // club's point of view; the sum can therefore move differently for each manager.
            entry->value_a += cKT_NG_Manager::Calc_Reputation_Change(club->id, match);
        }
        return;
    }
    if (kind == KT_STAT_ATTENDANCE) {
        const cKT_Club* home = fixture.Get_Home_Club();
        // A match away from the home club's own stadium says nothing about its crowds and is left
        // out.
        if (home == nullptr || fixture.Get_Venue() != home->stadium) return;
        cKT_Stat_Entry* entry = Work_Entry(home->id);
        if (entry == nullptr) return;
        const int32_t attendance = static_cast<int32_t>(result.Get_Attendance());
        ++entry->count;
        entry->value_a += attendance;
        entry->value_b = std::max(entry->value_b, attendance);
        // Here 0 means no match yet, so the first crowd becomes the lowest. Crowds of 30000, 25000
        // and 40000 give count 3, value_a 95000, value_b 40000 and value_c 25000.
        entry->value_c = entry->value_c == 0 ? attendance : std::min(entry->value_c, attendance);
        return;
    }
    if (kind == KT_STAT_CLUB_DISCIPLINE) {
        const cKT_Club* clubs[2] = {fixture.Get_Home_Club(), fixture.Get_Away_Club()};
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t cautions = result.Count_Bookings(0, side);
            const int32_t dismissals = result.Count_Bookings(1, side);
            // A side without bookings is skipped, so count is the number of matches with at least
            // one. Two cautions and one dismissal add 1 to count, 2 to value_b and 1 to value_a.
            if (clubs[side] == nullptr || cautions + dismissals == 0) continue;
            cKT_Stat_Entry* entry = Work_Entry(clubs[side]->id);
            if (entry == nullptr) continue;
            ++entry->count;
            entry->value_b += cautions;
            entry->value_a += dismissals;
        }
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
            const cID id = result.Get_Lineup_Player(side, n);
            cKT_Player* player = Comp_Sys_Stats_Player_Of(id);
            if (player == nullptr) continue;
            const cKT_Result_Entry line = result.Get_Entry(side, n);
            if (Counts_Rating(kind)) {
                // A named player who never came on has no rating to add.
                if (line.minutes == 0) continue;
                if (kind == KT_STAT_YOUNG_RATING && player->Get_Age() > KT_YOUNG_PLAYER_AGE) continue;
                if (period == KT_STAT_SEASON) {
                    if (player->Get_Stats().Is_Regular(definition.id) == 0) continue;
                    // Read later by Season_Candidate. It is set before the entry is sought, so a
                    // player is marked even if the list is full.
                    player->Set_Career_Word(player->Get_Career_Word() | SEASON_MARK);
                } else if ((player->Get_Wage_Word() & PLAYED_THIS_MONTH) == 0) {
                    continue;
                }
            } else if (kind == KT_STAT_GOALS && player->Is_Bot()) {
                // Bots are dropped here for goals only. Rating lists keep them, and the best
                // eleven deals with them through its candidate function.
                continue;
            }
            cKT_Stat_Entry* entry = Work_Entry(id);
            if (entry == nullptr) continue;
            ++entry->count;
            if (Counts_Rating(kind)) {
                // Ratings are summed as whole hundredths, cut toward zero: 6.5 adds 650. Dividing
                // value_a by count gives the average in hundredths.
                entry->value_a += static_cast<int32_t>(result.Get_Player_Rating(side, id) * 100.0f);
            } else if (kind == KT_STAT_GOALS) {
                entry->value_a += result.Get_Player_Stat(id, cKT_Save_Result::STAT_GOALS, &line);
            } else {
                // Reached for player discipline. Unlike club discipline, count grows for each
                // lineup appearance, booked or not.
                entry->value_b += result.Get_Player_Stat(id, cKT_Save_Result::STAT_BOOKINGS, &line);
                entry->value_a += result.Get_Player_Stat(id, cKT_Save_Result::STAT_SENT_OFF, &line);
            }
        }
    }
}

// Reads only the first index of the list. Without definitions or a table it returns 0 and leaves
// the table alone; otherwise the table is reset, even when nothing can be collected.
int32_t cPnP_Comp_Sys::Build_Stat_Table(int32_t kind, const std::vector<int32_t>* definitions,
                                        cBPC_Filter<cKT_Stat_Entry>* table) {
    if (definitions == nullptr || definitions->empty() || table == nullptr) return 0;
    work.clear();
    const cPnP_Competition* definition = Get(definitions->front());
    // Tested as a range, so the order of the KT_STAT values matters: a kind inserted between these
    // two would be collected as well.
    const bool collects = kind >= KT_STAT_ATTENDANCE && kind <= KT_STAT_PLAYER_DISCIPLINE;
    if (definition != nullptr && collects && KT_Game_Core != nullptr && definition->Has_Table_Stage_Started()) {
        BPC_PackedTime start = 0;
        Decompose_Time(definition->season_start, &start);
        // Unlike Walk_Period_Fixtures, this runs from the season start to today and passes over
        // unplayed fixtures without stopping.
        Walk_Days(Day_Time(start), Day_Time(KT_Game_Core->clock.packed_now), [&](const cKT_Fix_Day& day) {
            for (const cKT_Fix* fixture : day.fixtures) {
                if (fixture->Is_Friendly() || !fixture->Has_Been_Played() ||
                    fixture->Get_Definition_ID() != definition->id)
                    continue;
                Accumulate(kind, KT_STAT_SEASON, *definition, *fixture);
            }
            return true;
        });
        KT_Sort_Stat_Entries(kind, &work);
    }
    return Copy_Work_List(table);
}

// Builds one table for a month or a season through the work list. An unknown kind or period, or a
// table stage not yet started, gives an emptied table and 0 rows.
int32_t cPnP_Comp_Sys::Build_Period_Stat_Table(int32_t definition_index, int32_t kind,
                                               cBPC_Filter<cKT_Stat_Entry>* table, int32_t period) {
    if (table == nullptr) return 0;
    work.clear();
    const cPnP_Competition* definition = Get(definition_index);
    const bool collects = kind >= KT_STAT_RATING && kind <= KT_STAT_GOALS &&
                          (period == KT_STAT_MONTH || period == KT_STAT_SEASON);
    if (definition != nullptr && collects && KT_Game_Core != nullptr && definition->Has_Table_Stage_Started()) {
        Walk_Period_Fixtures(*definition, period,
                             [&](const cKT_Fix& fixture) { Accumulate(kind, period, *definition, fixture); });
        if (kind == KT_STAT_BEST_ELEVEN) {
            // The table is the chosen players only: the awards count the eleven from it.
            const int32_t picked =
                KT_Pick_Best_Eleven(&work, period == KT_STAT_SEASON ? Season_Candidate : Month_Candidate);
            // The pick leaves the chosen players at the front, so cutting to their number drops
            // the others.
            work.resize(static_cast<size_t>(picked));
        } else {
            KT_Sort_Stat_Entries(kind, &work);
        }
    }
    return Copy_Work_List(table);
}

// Fills several tables from a single walk over the fixtures. It keeps its own lists and never
// touches the work list, and rows is set for each request, including those that get no table.
void cPnP_Comp_Sys::Build_Period_Stat_Tables(int32_t definition_index, int32_t period,
                                             std::span<Period_Request> requests) {
    const cPnP_Competition* definition = Get(definition_index);
    const bool known_period = period == KT_STAT_MONTH || period == KT_STAT_SEASON;
    Shared_Walk walk;
    bool collects = false;
    for (const Period_Request& request : requests) {
        const int32_t list = Shared_List_Of(request.kind);
        // Such a request asks nothing of the walk, but the loop below still resets its table if it
        // has one.
        if (request.table == nullptr || list < 0 || !known_period) continue;
        walk.wanted[static_cast<size_t>(list)] = true;
        collects = true;
    }
    const bool walks =
        definition != nullptr && collects && KT_Game_Core != nullptr && definition->Has_Table_Stage_Started();
    if (walks) {
        Walk_Period_Fixtures(*definition, period,
                             [&](const cKT_Fix& fixture) { Shared_Accumulate(walk, period, *definition, fixture); });
    }
    for (Period_Request& request : requests) {
        request.rows = 0;
        if (request.table == nullptr) continue;
        request.table->Reset();
        const int32_t list = Shared_List_Of(request.kind);
        if (!walks || list < 0 || !known_period) continue;
        // A copy, because picking the eleven reorders and cuts the entries while a rating request
        // may still need the same list whole.
        std::vector<cKT_Stat_Entry> entries = walk.lists[static_cast<size_t>(list)];
        if (request.kind == KT_STAT_BEST_ELEVEN) {
            const int32_t picked =
                KT_Pick_Best_Eleven(&entries, period == KT_STAT_SEASON ? Season_Candidate : Month_Candidate);
            entries.resize(static_cast<size_t>(picked));
        } else {
            KT_Sort_Stat_Entries(request.kind, &entries);
        }
        for (const cKT_Stat_Entry& entry : entries)
            if (!request.table->Add(entry)) break;
        request.rows = request.table->GetCount();
    }
}

// Builds the form table from the latest results backwards. The table belongs to this object and is
// reused, so the returned pointer shows other contents after the next call. Null means there is no
// usable form.
cKT_Comp_Table* cPnP_Comp_Sys::Make_Table(int32_t definition_index) {
    if (!form) form = std::make_unique<cKT_Comp_Table>();
    form->Clear();
    if (form->Create(cKT_Comp_Table::STAT_FORM_NAME, cKT_Comp_Table::STAT_FORM_COUNT) != BPC_ERR_OK) return nullptr;
    const cPnP_Competition* definition = Get(definition_index);
    if (definition == nullptr || KT_Game_Core == nullptr || !definition->Has_Table_Stage_Started()) {
        form->Empty();
        return nullptr;
    }
    BPC_PackedTime start = 0;
    Decompose_Time(definition->season_start, &start);
    const KT_GameTime from = Day_Time(start);
    const KT_GameTime to = Day_Time(KT_Game_Core->clock.packed_now);
    const auto& days = KT_Fixtures().Get_Days();
    // Runs from the newest day to the oldest, so future days come first and are skipped, and the
    // first day before the season start ends the walk.
    for (auto it = days.rbegin(); it != days.rend(); ++it) {
        const cKT_Fix_Day& day = **it;
        const KT_GameTime at = Day_Time(day.date);
        if (at > to) continue;
        if (at < from) break;
        for (const cKT_Fix* fixture : day.fixtures) {
            if (fixture->Is_Friendly() || !fixture->Has_Been_Played() || fixture->Get_Definition_ID() != definition->id)
                continue;
            cKT_Competition* owner = fixture->Get_Competition();
            const cID home = fixture->Get_Home_Club_ID();
            const cID away = fixture->Get_Away_Club_ID();
            // Checked before either club is added, so a fixture with a missing club leaves no line
            // behind.
            if (owner == nullptr || fixture->Get_Home_Club() == nullptr || fixture->Get_Away_Club() == nullptr) continue;
            if (form->Find_Entry(home) == nullptr && form->Add_Club(home) == nullptr) continue;
            // If the away club cannot be added, the home club may already stand there without a
            // game; the check after the walk then refuses the table unless a later fixture gives
            // it one.
            if (form->Find_Entry(away) == nullptr && form->Add_Club(away) == nullptr) continue;
            // Set again for each fixture, since the matches of one definition may belong to
            // different competitions.
            form->Set_Competition(owner);
            cKT_Table_Result booked;
            booked.home = home;
            booked.away = away;
            booked.winner = fixture->Get_Winning_Team_ID();
            booked.home_goals = fixture->result.Count_Goals(-1, 0, cKT_Save_Result::GOALS_ALL, -1);
            booked.away_goals = fixture->result.Count_Goals(-1, 1, cKT_Save_Result::GOALS_ALL, -1);
            booked.shoot_out = fixture->result.Get_Shootout();
            booked.second_leg = fixture->Is_Second_Leg();
            form->Add_Result(owner, booked);
        }
        // Looks for the club with the fewest games after a whole day is booked. UINT32_MAX means
        // no club has been met yet, so the walk goes on.
        uint32_t fewest = UINT32_MAX;
        for (int32_t line = 1; line <= form->GetHighest(); ++line)
            if (const cKT_Comp_Table_Entry* entry = form->Item_At(line)) fewest = std::min(fewest, entry->Get_Played());
        // Going on until each listed club has more than FORM_GAMES games means a club at exactly
        // that number still sends the walk one day further back. Clubs not yet met do not hold it
        // up.
        if (fewest != UINT32_MAX && fewest > static_cast<uint32_t>(FORM_GAMES)) break;
    }
    // Starts as true so a table without lines counts as empty; a single club with no games makes
    // the whole table count as empty too.
    bool empty = true;
    for (int32_t line = 1; line <= form->GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = form->Item_At(line);
        if (entry == nullptr) continue;
        empty = false;
        if (entry->Get_Played() == 0) empty = true;
        if (empty) break;
    }
    if (empty) {
        form->Empty();
        return nullptr;
    }
    // Results were booked newest day first, so the lines stand in the order the clubs were met
    // until this sort.
    form->Sort(cKT_Comp_Table::SORT_LEAGUE);
    return form.get();
}
