/** @file cKT_Team_Selection.cpp A club's team selector: checking, picking and saving the starters and substitutes. */
#include "cKT_Team_Selection.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Positions.h"
#include "KT_Squad_Lookup.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "kt_core.h"

namespace {

// Save form offsets.
constexpr int32_t TEAM_SELECTION_OFF_TACTIC = 0;
constexpr int32_t TEAM_SELECTION_OFF_CLUB = 4;
constexpr int32_t OFF_PERSONS = 8;
constexpr int32_t OFF_CHANGED = 24;
constexpr int32_t OFF_STARTERS = 28;
constexpr int32_t OFF_BENCH = 116;
constexpr int32_t SLOT_BYTES = 8;

// The wanted group of the picked substitutes: a goalkeeper, a defender, a midfielder, an attacker, then any.
constexpr uint8_t ANY_GROUP = 0;
constexpr uint8_t BENCH_GROUPS[cKT_Team_Selection::BENCH_PICKED] = {
    KT_POSITION_GROUP_GOALKEEPER, KT_POSITION_GROUP_DEFENCE, KT_POSITION_GROUP_MIDFIELD, KT_POSITION_GROUP_ATTACK,
    ANY_GROUP, ANY_GROUP, ANY_GROUP};

bool Team_Selection_Is_Set(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

constexpr const char* NOT_SET_UP = "Club is not setup in the team selector";

bool Is_Banned_In(const cKT_Player& player, cID competition) {
    return (player.Get_Ban().Is_Banned(competition) & 1u) != 0;
}

// The players a selection picks from, kept per call so that selections never share working storage.
// What the picks read of each listed player, read once: a pick of eighteen looks at every one of them for each
// place, and none of it changes while the selection is made. Only the listed entries are ever set or read.
struct Work_Facts {
    const cKT_Player* player;
    int32_t rating;
    bool starts;  // may take a starting place
    uint8_t position;
    uint8_t group;
};

struct Work_List {
    cID items[cKT_Team_Selection::WORK_LIST];
    Work_Facts facts[cKT_Team_Selection::WORK_LIST];
    cBPC_Filter<cID> list;
    Work_List() { list.Allocate(items, cKT_Team_Selection::WORK_LIST); }
    // The facts of entry i from its player, resolved or null.
    void Read_Facts(int32_t i, const cKT_Player* player) {
        Work_Facts& f = facts[i];
        f = Work_Facts{player, 0, false, 0, 0};
        if (player == nullptr) return;
        f.starts = player->Is_Active() != 0 && Team_Selection_Is_Set(player->Get_Club_ID(nullptr));
        f.rating = player->Calc_Current_Rating();
        f.position = player->Get_Position();
        f.group = Get_Position_Group(f.position);
    }
};

// Role suitability of every pair of positions, from the game's fixed role table: a pick weighs every listed
// player for each of the eleven places.
struct Suitability_Table {
    float values[KT_POSITION_COUNT + 1][KT_POSITION_COUNT + 1];
    Suitability_Table() {
        for (uint8_t a = 0; a <= KT_POSITION_COUNT; ++a)
            for (uint8_t b = 0; b <= KT_POSITION_COUNT; ++b) values[a][b] = Get_Role_Suitability(a, b);
    }
    float Of(uint8_t wanted, uint8_t position) const {
        return wanted <= KT_POSITION_COUNT && position <= KT_POSITION_COUNT ? values[wanted][position]
                                                                          : Get_Role_Suitability(wanted, position);
    }
    // The suitabilities of every position for the wanted one; null beyond the table.
    const float* Row(uint8_t wanted) const { return wanted <= KT_POSITION_COUNT ? values[wanted] : nullptr; }
};

const Suitability_Table& Suitabilities() {
    static const Suitability_Table table;
    return table;
}

// The players who may start, grouped by position. A place scores a player by his position's suitability times
// his rating, so within a position the best is the best rated, the first listed of equal ratings (the ratings,
// 1..99, times a suitability above 0 never round to one score): a place weighs the best of each position
// only, and of equal scores the first listed wins, as when it weighs every player in list order.
class Starter_Groups {
public:
    // False when a position lies beyond the role table: the places then weigh every player.
    bool Fill(const Work_Facts* all, const bool* marks, int32_t listed) {
        facts = all;
        taken = marks;
        int32_t count[GROUPS + 1] = {};
        for (int32_t i = 0; i < listed; ++i) {
            if (!facts[i].starts) continue;
            if (facts[i].position >= GROUPS) return false;
            ++count[facts[i].position + 1];
        }
        for (int32_t g = 0; g < GROUPS; ++g) first[g + 1] = first[g] + count[g + 1];
        present_count = 0;
        for (int32_t g = 0; g < GROUPS; ++g)
            if (count[g + 1] != 0) present[present_count++] = g;
        int32_t at[GROUPS];
        std::copy(first, first + GROUPS, at);
        for (int32_t i = 0; i < listed; ++i)
            if (facts[i].starts) members[at[facts[i].position]++] = i;
        for (int32_t g = 0; g < GROUPS; ++g) Find_Head(g);
        return true;
    }
    // The list index of the best player left for a place of the position; -1 when nobody scores above 0.
    int32_t Best(uint8_t wanted, const Suitability_Table& table) const {
        int32_t best = -1;
        float best_score = 0.0f;
        // Only the positions somebody plays are weighed: eleven places over a squad's few positions.
        const float* row = table.Row(wanted);
        for (int32_t n = 0; n < present_count; ++n) {
            const int32_t g = present[n];
            const int32_t h = head[g];
            if (h < 0) continue;
            const float fit = row != nullptr ? row[g] : table.Of(wanted, static_cast<uint8_t>(g));
            // A rating (1..99) times a float suitability is exact in double, so the float product is the same
            // one rounding of it.
            const float score = fit * static_cast<float>(facts[h].rating);
            if (score > best_score || (best >= 0 && score == best_score && h < best)) {
                best_score = score;
                best = h;
            }
        }
        return best;
    }
    // After the player of the list index was marked taken.
    void Taken(int32_t index) { Find_Head(facts[index].position); }

private:
    static constexpr int32_t GROUPS = KT_POSITION_COUNT + 1;
    void Find_Head(int32_t g) {
        head[g] = -1;
        for (int32_t m = first[g]; m < first[g + 1]; ++m) {
            const int32_t i = members[m];
            if (!taken[i] && (head[g] < 0 || facts[i].rating > facts[head[g]].rating)) head[g] = i;
        }
    }
    const Work_Facts* facts = nullptr;
    const bool* taken = nullptr;
    int32_t first[GROUPS + 1] = {};
    int32_t present[GROUPS];  // the positions with players, in order
    int32_t present_count = 0;
    int32_t members[cKT_Team_Selection::WORK_LIST];
    int32_t head[GROUPS];
};

// The best player left for a place, weighing every one who may start in list order: the first of the
// highest score above 0; -1 for none.
int32_t Best_Starter(const Work_Facts* facts, const bool* taken, int32_t listed, uint8_t wanted,
                     const Suitability_Table& table) {
    int32_t best = -1;
    float best_score = 0.0f;
    for (int32_t i = 0; i < listed; ++i) {
        if (taken[i] || !facts[i].starts) continue;
        const float score = static_cast<float>(static_cast<double>(table.Of(wanted, facts[i].position)) *
                                               static_cast<double>(facts[i].rating));
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

}  // namespace

cKT_Team_Selection::cKT_Team_Selection() {
    persons[0] = cID(KTCORE_TYPEID_Manager, 0);
    persons[1] = cID(KTCORE_TYPEID_Coach, 0);
    persons[2] = cID(KTCORE_TYPEID_Physio, 0);
    persons[3] = cID(KTCORE_TYPEID_Scout, 0);
}

cKT_Club* cKT_Team_Selection::Find_Club() const {
    return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(club) : nullptr;
}

void cKT_Team_Selection::Set_Club(cID club_id) {
    if (club_id.GetTypeIndex() != KTCORE_TYPEID_Club) BPC_ErrorPrintf("Team Selection - Setting club with bad type");
    club = club_id;
}

bool cKT_Team_Selection::Clear() {
    for (cKT_Selection_Slot& slot : starters) slot.player = cID();
    for (int32_t k = 0; k < BENCH_PICKED; ++k) bench[k].player = cID();
    return true;
}

int32_t cKT_Team_Selection::Find_Starter_Slot(cID player) const {
    for (int32_t k = 0; k < STARTERS; ++k)
        if (starters[k].player == player) return k;
    return -1;
}

int32_t cKT_Team_Selection::Find_Bench_Slot(cID player) const {
    for (int32_t k = 0; k < BENCH; ++k)
        if (bench[k].player == player) return k;
    return -1;
}

bool cKT_Team_Selection::Set_Starter(int32_t index, cID player) {
    if (index < 0 || index >= STARTERS) {
        BPC_ErrorPrintf("Bad index setting the player to the lineup");
        return false;
    }
    starters[index].player = player;
    return true;
}

bool cKT_Team_Selection::Set_Bench(int32_t index, cID player) {
    if (index < 0 || index >= BENCH_SETTABLE) {
        BPC_ErrorPrintf("Bad index setting the player to the bench");
        return false;
    }
    bench[index].player = player;
    return true;
}

int32_t cKT_Team_Selection::Count_Starters() const {
    int32_t count = 0;
    const cKT_Squad_Lookup resolve;
    for (const cKT_Selection_Slot& slot : starters) {
        const cKT_Player* player = Team_Selection_Is_Set(slot.player) ? resolve(slot.player) : nullptr;
        if (player != nullptr && player->Is_Active() != 0) ++count;
    }
    return count;
}

void cKT_Team_Selection::Remove_Player(cID player) {
    if (const int32_t k = Find_Starter_Slot(player); k >= 0) starters[k].player = cID();
    // Only the places Set_Bench may fill are emptied; a player beyond them stays.
    if (const int32_t k = Find_Bench_Slot(player); k >= 0) {
        if (k < BENCH_SETTABLE) bench[k].player = cID();
        else BPC_ErrorPrintf("Bad index setting the player to the bench");
    }
    if (tactic != nullptr) tactic->Remove_Player(player);
    changed = 1;
}

bool cKT_Team_Selection::Owner_Plugged_In() const {
    const cKT_Club* owner = Find_Club();
    return owner != nullptr && (owner->flags & cKT_Club::FLAG_PLUGGED_IN) != 0;
}

bool cKT_Team_Selection::Validate(cID competition) const {
    if (changed != 0) return true;
    if (!Owner_Plugged_In()) {
        BPC_ErrorPrintf("%s", NOT_SET_UP);
        return true;
    }
    return Players_Need_Rebuild(competition);
}

bool cKT_Team_Selection::Stands_For(cID competition) const {
    if (changed != 0) return false;
    if (!Owner_Plugged_In()) {
        // Validate, and its report, only follow a starter counted.
        if (Count_Starters() > 0) BPC_ErrorPrintf("%s", NOT_SET_UP);
        return false;
    }
    // Every starter passing the walk is an active player, so the count of starters is above 0 then.
    return !Players_Need_Rebuild(competition);
}

bool cKT_Team_Selection::Players_Need_Rebuild(cID competition) const {
    const cKT_Squad_Lookup resolve;
    for (const cKT_Selection_Slot& slot : starters) {
        if (!Team_Selection_Is_Set(slot.player)) return true;
        const cKT_Player* player = resolve(slot.player);
        if (player == nullptr || player->Is_Active() == 0 || player->Get_Club_ID(nullptr) != club ||
            player->Is_Unavailable() || Is_Banned_In(*player, competition))
            return true;
    }
    int32_t substitutes = 0;
    for (const cKT_Selection_Slot& slot : bench) {
        const cKT_Player* player = Team_Selection_Is_Set(slot.player) ? resolve(slot.player) : nullptr;
        if (player == nullptr || player->Is_Active() == 0) continue;
        ++substitutes;
        if (player->Get_Club_ID(nullptr) != club || player->Is_Unavailable() || Is_Banned_In(*player, competition))
            return true;
    }
    return substitutes < BENCH_PICKED;
}

int32_t cKT_Team_Selection::Count_Available(cBPC_Filter<cID>* list) const {
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    // Indexed through the collection so that a bad club index is reported.
    const cKT_Club* owner = club.GetTypeIndex() == KTCORE_TYPEID_Club ? KT_Game_Core->clubs[club.GetItemIndex()] : nullptr;
    if (owner == nullptr) return 0;
    return owner->staff.Get_Available_Players(list, cID());
}

bool cKT_Team_Selection::Auto_Select(cKT_Tactic* with, cID competition) {
    if (with == nullptr) return false;
    cKT_Club* owner = Find_Club();
    if (owner == nullptr) return false;
    tactic = with;
    Clear();
    Work_List work;
    cBPC_Filter<cID>& list = work.list;
    owner->staff.Get_Available_Players(&list, competition);
    const bool topped_up = list.GetCount() < SQUAD_WANTED;
    if (topped_up) {
        // One top-up: a squad whose new bots are still not listed must not loop for ever.
        owner->Fill_Squad_With_Bots(competition);
        Count_Available(&list);
        if (list.GetCount() < SQUAD_WANTED) return false;
    }
    // Each listed player resolved once: his facts are read as he is kept, and without a competition every
    // listed player is kept.
    const bool filtered = competition.GetTypeIndex() != 0;
    int32_t kept = 0;
    const cKT_Squad_Lookup resolve;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const cKT_Player* player = resolve(work.items[i]);
        if (filtered && (player == nullptr || player->Is_Active() == 0 || Is_Banned_In(*player, competition))) continue;
        work.items[kept] = work.items[i];
        work.Read_Facts(kept++, player);
    }
    for (int32_t i = kept; i < list.GetCount(); ++i) work.items[i] = cID();
    list.SetCount(kept);

    // A player picked is marked taken in the list, so the order among those left stays the list's.
    const int32_t listed = list.GetCount();
    bool taken[WORK_LIST] = {};
    const Suitability_Table& suitability = Suitabilities();
    Starter_Groups groups;
    const bool grouped = groups.Fill(work.facts, taken, listed);
    for (int32_t k = 0; k < STARTERS; ++k) {
        const uint8_t position = with->slots[k].position;
        const int32_t best = grouped ? groups.Best(position, suitability)
                                     : Best_Starter(work.facts, taken, listed, position, suitability);
        if (best < 0) {
            BPC_ErrorPrintf("Cant find a suitable player for the new player lineup");
            return false;
        }
        starters[k].player = work.items[best];
        starters[k].position = position;
        taken[best] = true;
        if (grouped) groups.Taken(best);
    }

    // A substitute is the best rated player left (the first listed of equals, rated above 0), of the wanted group
    // first: the players are ranked so once, and each pick takes the first of the ranking it may.
    int32_t ranking[WORK_LIST];
    int32_t ranked = 0;
    for (int32_t i = 0; i < listed; ++i) {
        const Work_Facts& f = work.facts[i];
        if (taken[i] || f.player == nullptr || f.rating <= 0) continue;
        int32_t at = ranked++;
        for (; at > 0 && work.facts[ranking[at - 1]].rating < f.rating; --at) ranking[at] = ranking[at - 1];
        ranking[at] = i;
    }
    for (int32_t k = 0; k < BENCH_PICKED; ++k) {
        int32_t best = -1;
        for (uint8_t wanted : {BENCH_GROUPS[k], ANY_GROUP}) {
            for (int32_t r = 0; r < ranked; ++r) {
                const int32_t i = ranking[r];
                if (taken[i] || (wanted != ANY_GROUP && work.facts[i].group != wanted)) continue;
                best = i;
                break;
            }
            if (best >= 0 || wanted == ANY_GROUP) break;
        }
        // Nobody left: the bench stays short.
        if (best < 0) {
            if (!topped_up) ++plain_picks;
            return true;
        }
        bench[k].player = work.items[best];
        bench[k].position = work.facts[best].position;
        taken[best] = true;
    }
    changed = 0;
    if (!topped_up) ++plain_picks;
    return true;
}

bool cKT_Team_Selection::Copy_From_Tactic(const cKT_Tactic* from) {
    if (from == nullptr) return false;
    for (int32_t k = 0; k < STARTERS; ++k) {
        starters[k].player = from->slots[k].player;
        starters[k].position = from->slots[k].position;
    }
    for (int32_t k = 0; k < BENCH_PICKED; ++k) {
        bench[k].player = from->substitutes[k];
        bench[k].position = 0;
    }
    Check_Special_Roles();
    return false;
}

bool cKT_Team_Selection::Check_Special_Roles() {
    cKT_Club* owner = Find_Club();
    if (owner == nullptr) return false;
    bool chosen = false;
    for (int32_t kind = 0; kind < cKT_Club::SPECIAL_ROLES; ++kind) {
        if (Find_Starter_Slot(owner->Get_Special_Role_Player(kind)) >= 0) continue;
        owner->Choose_Special_Role_Player(kind);
        chosen = true;
    }
    return chosen;
}

void cKT_Team_Selection::Serialise_Out(uint8_t* record) const {
    if (record == nullptr) return;
    if (tactic != nullptr) BPC_PutU32(record + TEAM_SELECTION_OFF_TACTIC, tactic->Get_ID().GetValue());
    BPC_PutU32(record + TEAM_SELECTION_OFF_CLUB, club.GetValue());
    for (int32_t i = 0; i < PERSONS; ++i) BPC_PutU32(record + OFF_PERSONS + 4 * i, persons[i].GetValue());
    record[OFF_CHANGED] = changed;
    for (int32_t k = 0; k < STARTERS; ++k) {
        BPC_PutU32(record + OFF_STARTERS + SLOT_BYTES * k, starters[k].player.GetValue());
        BPC_PutU32(record + OFF_STARTERS + SLOT_BYTES * k + 4, starters[k].position);
    }
    for (int32_t k = 0; k < BENCH; ++k) {
        BPC_PutU32(record + OFF_BENCH + SLOT_BYTES * k, bench[k].player.GetValue());
        BPC_PutU32(record + OFF_BENCH + SLOT_BYTES * k + 4, bench[k].position);
    }
}

int32_t cKT_Team_Selection::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    cBPC_Reader r(record, SAVE_SIZE);
    cKT_Team_Selection read;
    const uint32_t tactic_word = r.U32("tactic");
    const uint32_t club_word = r.U32("club");
    for (cID& person : read.persons) person = cID::FromValue(r.U32("person"));
    read.changed = r.U8("changed");
    if (read.changed > 1) r.Fail("changed", "not 0 or 1");
    r.Seek("starters", OFF_STARTERS);
    const auto read_slots = [&r](cKT_Selection_Slot* slots, int32_t count, const char* field) {
        for (int32_t k = 0; k < count; ++k) {
            const uint32_t raw = r.U32(field);
            slots[k].player = Saved_ID_Of_Type(raw, KTCORE_TYPEID_Player);
            if (raw != 0 && slots[k].player.GetItemIndex() == 0) r.Fail(field, "not a player");
            slots[k].position = static_cast<uint8_t>(r.U32In(field, 0, KT_POSITION_COUNT));
        }
    };
    read_slots(read.starters, STARTERS, "starter");
    read_slots(read.bench, BENCH, "substitute");
    read.club = Saved_ID_Of_Type(club_word, KTCORE_TYPEID_Club);
    if (club_word != 0 && read.club.GetItemIndex() == 0) r.Fail("club", "not a club");
    if (r.Failed()) {
        BPC_WarningPrintf("Team selection refused: %s", r.Why());
        return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
    }
    // A tactic the game no longer has leaves the selection without one.
    const cID tactic_id = cID::FromValue(tactic_word);
    read.tactic = nullptr;
    if (KT_Game_Core != nullptr && tactic_id.GetTypeIndex() == KTCORE_TYPEID_Tactic && tactic_id.GetItemIndex() != 0)
        read.tactic = KT_Game_Core->tactics.Get_Tactic(tactic_id.GetItemIndex());
    read.reserved = 0;
    *this = read;
    return BPC_Error().GetCurrent();
}
