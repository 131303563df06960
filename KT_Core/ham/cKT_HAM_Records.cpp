/** @file cKT_HAM_Records.cpp The quick-result records: packed fields, clearing, line-up look-ups, substitutions and draws. */
#include "cKT_HAM_Records.h"

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Player.h"

namespace {
// Whether no item other than 0 appears twice. Each item marks a bit of a small map first: only a mark already
// set sends the answer to the comparison of every pair.
bool HAM_All_Distinct(const uint16_t* items, int32_t n) {
    // The map has fewer bits than there are possible items, so different items can share one: 5
    // and 1029 both land on bit 5. A mark already set is therefore only a hint of a duplicate,
    // while an unset one proves the item is new.
    constexpr uint32_t BITS = 1024;
    uint64_t seen[BITS / 64] = {};
    for (int32_t i = 0; i < n; ++i) {
        if (items[i] == 0) continue;
        const uint32_t bit = items[i] & (BITS - 1);
        uint64_t& word = seen[bit / 64];
        const uint64_t mask = uint64_t{1} << (bit % 64);
        if ((word & mask) != 0) {
            // This compares the whole array, not just the item that collided, so its answer is
            // final and the marking need not resume.
            for (int32_t a = 0; a < n; ++a)
                for (int32_t b = a + 1; b < n; ++b)
                    if (items[a] != 0 && items[a] == items[b]) return false;
            return true;
        }
        // Zeros never get this far, so any number of empty slots still counts as distinct.
        word |= mask;
    }
    return true;
}
}  // namespace

void cKT_HAM_SideRec::Clear_Counts() {
    // The club is saved first because the assignment below resets the whole record, the club
    // included.
    const cID kept = club;
    *this = cKT_HAM_SideRec{};
    club = kept;
}

cID cKT_HAM_Entry::Player_ID() const {
    // A record holds only the item index, so the player type is added here. Index 0, an empty
    // slot, gives the null id.
    return record.player != 0 ? cID(KTCORE_TYPEID_Player, record.player) : cID();
}

void cKT_HAM_Stats::Clear() {
    for (int32_t side = 0; side < 2; ++side) {
        team[side].Clear_Counts();
        // Records 18 to 21 of each side, the venue and both player counts keep their values.
        for (int32_t i = 0; i < NAMED; ++i) players[side][i] = cKT_HAM_PlayerRec{};
    }
    attendance = 0;
}

void cKT_HAM_Stats::Clear_All() {
    for (int32_t side = 0; side < 2; ++side) {
        team[side] = cKT_HAM_SideRec{};
        // This covers all 22 records. The counts stay, so later searches still walk the emptied
        // records, whose player is 0 and matches nobody.
        for (cKT_HAM_PlayerRec& record : players[side]) record = cKT_HAM_PlayerRec{};
    }
    venue = cID();
    attendance = 0;
}

cKT_HAM_PlayerRec* cKT_HAM_Stats::Find_Player(uint16_t player) {
    // Emptied records hold player 0, so a search for 0 would otherwise return one of them.
    if (player == 0) return nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        // The count is a byte and could exceed the array, so it is capped at the 22 records that
        // exist.
        const int32_t count = player_count[side] < RECORDS ? player_count[side] : RECORDS;
        for (int32_t i = 0; i < count; ++i)
            if (players[side][i].player == player) return &players[side][i];
    }
    return nullptr;
}

bool cKT_HAM_Stats::Records_Unique() const {
    // Room for both sides in full, 44 items; the cap on each count below keeps n within it.
    uint16_t items[2 * RECORDS];
    int32_t n = 0;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t count = player_count[side] < RECORDS ? player_count[side] : RECORDS;
        for (int32_t i = 0; i < count; ++i) items[n++] = players[side][i].player;
    }
    return HAM_All_Distinct(items, n);
}

cKT_HAM_PlayerRec* cKT_HAM_Stats::Find_Player_At(uint16_t player, int32_t side, int32_t n, bool unique) {
    const int32_t s = side & 1;
    const int32_t count = player_count[s] < RECORDS ? player_count[s] : RECORDS;
    // The shortcut needs uniqueness to agree with the search. Were a player in record 3 of side 0
    // and record 2 of side 1, the search would return the former, but a direct hit on side 1 the
    // latter.
    if (unique && player != 0 && n >= 0 && n < count && players[s][n].player == player) return &players[s][n];
    return Find_Player(player);
}

cKT_HAM_Lineup::cKT_HAM_Lineup(uint8_t bench, uint8_t allowed, uint8_t unlimited_flag)
    : bench_size(bench), subs_allowed(allowed), unlimited(unlimited_flag) {}

cKT_HAM_Entry* cKT_HAM_Lineup::Starter(int32_t slot) {
    if (slot < 0 || slot >= STARTERS) {
        BPC_ErrorPrintf("Bad Squad Index %d\n", slot);
        return nullptr;
    }
    return &starters[slot];
}

cKT_HAM_Entry* cKT_HAM_Lineup::Bench(int32_t slot) {
    if (slot < 0 || slot >= BENCH) {
        BPC_ErrorPrintf("Bad Bench Index %d\n", slot);
        return nullptr;
    }
    return &bench[slot];
}

int32_t cKT_HAM_Lineup::Find_Starter_Slot(uint16_t player) const {
    if (player == 0) return -1;
    for (int32_t i = 0; i < STARTERS; ++i)
        if (starters[i].record.player == player) return i;
    return -1;
}

int32_t cKT_HAM_Lineup::Find_Bench_Slot(uint16_t player) const {
    // Unfilled bench slots hold player 0 and would match a search for 0.
    if (player == 0) return -1;
    for (int32_t i = 0; i < BENCH; ++i)
        if (bench[i].record.player == player) return i;
    return -1;
}

const cKT_HAM_Entry* cKT_HAM_Lineup::Find_Entry(uint16_t player) const {
    // Starters are searched first, so a player named in both places resolves to his starting slot.
    if (const int32_t slot = Find_Starter_Slot(player); slot >= 0) return &starters[slot];
    if (const int32_t slot = Find_Bench_Slot(player); slot >= 0) return &bench[slot];
    return nullptr;
}

cKT_HAM_Entry* cKT_HAM_Lineup::Find_Entry(uint16_t player) {
    return const_cast<cKT_HAM_Entry*>(static_cast<const cKT_HAM_Lineup*>(this)->Find_Entry(player));
}

cKT_HAM_Entry* cKT_HAM_Lineup::Find_Goalkeeper() {
    // Only the position code is tested, so a sent-off goalkeeper is still returned.
    for (cKT_HAM_Entry& entry : starters)
        if (entry.position == GOALKEEPER) return &entry;
    return nullptr;
}

int32_t cKT_HAM_Lineup::Count_Starters() const {
    int32_t count = 0;
    // A player sent off still counts, because his record keeps his item index.
    for (const cKT_HAM_Entry& entry : starters) count += entry.Has_Player() ? 1 : 0;
    return count;
}

int32_t cKT_HAM_Lineup::Count_Bench() const {
    int32_t count = 0;
    for (const cKT_HAM_Entry& entry : bench) count += entry.Has_Player() ? 1 : 0;
    return count;
}

bool cKT_HAM_Lineup::Names_Unique() const {
    constexpr int32_t NAMED = STARTERS + BENCH;
    uint16_t items[NAMED];
    for (int32_t i = 0; i < STARTERS; ++i) items[i] = starters[i].record.player;
    for (int32_t i = 0; i < BENCH; ++i) items[STARTERS + i] = bench[i].record.player;
    return HAM_All_Distinct(items, NAMED);
}

const cKT_HAM_Entry* cKT_HAM_Lineup::Find_Entry_At(uint16_t player, const cKT_HAM_Entry& same, bool unique) const {
    // The entry passed in is returned as it is, so it must be this line-up's own slot and not the
    // one in the other copy.
    if (unique && player != 0 && same.record.player == player) return &same;
    return Find_Entry(player);
}

void cKT_HAM_Lineup::Copy_Starters(const cKT_HAM_Lineup& from) {
    // Positions and records are copied; the bench, club, counters and substitution log stay as
    // they are.
    for (int32_t i = 0; i < STARTERS; ++i) starters[i] = from.starters[i];
}

cKT_HAM_Entry* cKT_HAM_Lineup::Random_Outfield_Entry() {
    // Checked before drawing: with nobody to draw, the loop below would never end.
    bool any = false;
    for (int32_t slot = 1; slot < STARTERS; ++slot)
        any = any || (starters[slot].Has_Player() && starters[slot].record.Get(cKT_HAM_PlayerRec::SENT_OFF_MINUTE) == 0);
    if (!any) return nullptr;
    for (;;) {
        const int32_t slot = 1 + static_cast<int32_t>(9.0f * Random_Float(&Game_Random_Seed));
        cKT_HAM_Entry& entry = starters[slot];
        if (entry.Has_Player() && entry.record.Get(cKT_HAM_PlayerRec::SENT_OFF_MINUTE) == 0) return &entry;
    }
}

cID cKT_HAM_Lineup::Choose_Substitute(uint8_t position) const {
    if (club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) return cID();
    cID best;
    float best_score = 0.0f;
    // Slots beyond the bench size are not considered, even when they name a player.
    const int32_t usable = bench_size < BENCH ? bench_size : BENCH;
    for (int32_t i = 0; i < usable; ++i) {
        const cKT_HAM_Entry& entry = bench[i];
        // After a substitution the bench slot holds the replaced player's record with its minute
        // set, so this test also stops him from coming back on.
        if (!entry.Has_Player() || entry.record.Get(cKT_HAM_PlayerRec::SUB_MINUTE) != 0 || entry.record.Is_Sent_Off()) continue;
        const cKT_Player* player = cKT_Player::Resolve(entry.Player_ID());
        if (player == nullptr || player->Is_Active() == 0) continue;
        // Both factors weigh: a suitability of 0.9 with a rating of 60 scores 54 and beats 0.5
        // with 80, which scores 40.
        const float score = Get_Role_Suitability(position, player->Get_Position()) *
                            static_cast<float>(player->Calc_Current_Rating());
        // The first eligible player is taken whatever his score, and a tie keeps the lower bench
        // slot.
        if (best.GetItemIndex() == 0 || score > best_score) {
            best = entry.Player_ID();
            best_score = score;
        }
    }
    return best;
}

bool cKT_HAM_Lineup::Substitute(cID off, cID on, int32_t minute) {
    if (unlimited == 0 && subs_made >= subs_allowed) return false;
    // The log holds six substitutions, whatever the allowance.
    if (subs_made + 1 >= LOG) return false;
    cKT_HAM_Entry* leaving = off.GetItemIndex() != 0 ? Find_Entry(off.GetItemIndex()) : nullptr;
    cKT_HAM_Entry* coming = on.GetItemIndex() != 0 ? Find_Entry(on.GetItemIndex()) : nullptr;
    // Each refusal comes before the first change, so a false result leaves the line-up untouched.
    if (leaving == nullptr || coming == nullptr || leaving == coming) return false;
    ++subs_made;
    // The minute and the link are written before the swap so that they travel to the bench with
    // the leaving player.
    leaving->record.Set(cKT_HAM_PlayerRec::SUB_MINUTE, static_cast<uint32_t>(minute));
    leaving->record.Set(cKT_HAM_PlayerRec::LINKED_PLAYER, on.GetItemIndex());
    // Only the records change places. Each position code stays with its slot, so the incoming
    // player takes over the position of the man he replaces, and a pointer to either entry now
    // shows the other player.
    const cKT_HAM_PlayerRec held = leaving->record;
    leaving->record = coming->record;
    coming->record = held;
    // The counter has already been raised, so the first substitution goes into record 1 and the
    // sixth into record 6, the last one.
    log[subs_made] = Sub_Log{off.GetItemIndex(), on.GetItemIndex(), minute};
    return true;
}

bool cKT_HAM_Lineup::Lose_Player(cID player) {
    if (player.GetItemIndex() == 0 || Find_Entry(player.GetItemIndex()) == nullptr || players_lost >= MAX_LOST) return false;
    ++players_lost;
    return true;
}

void cKT_HAM_Lineup::Choose_Shootout_Takers(int32_t n, cID out[STARTERS]) const {
    constexpr int32_t PENALTY_TAKER_ROLE = 7;
    // All eleven places are cleared whatever n is, so the caller's array must have room for
    // eleven, and unused places read as null ids.
    for (int32_t i = 0; i < STARTERS; ++i) out[i] = cID();
    const int32_t wanted = n < STARTERS ? n : STARTERS;
    const cKT_Player* players[STARTERS] = {};
    bool taken[STARTERS] = {};
    bool role[STARTERS] = {};
    for (int32_t slot = 0; slot < STARTERS; ++slot) {
        if (!starters[slot].Has_Player()) continue;
        players[slot] = cKT_Player::Resolve(starters[slot].Player_ID());
        const cKT_Club* club = players[slot] != nullptr ? players[slot]->Get_Club() : nullptr;
        // The role is looked up at the player's own club, not the line-up's, so more than one
        // starter can hold it.
        role[slot] = club != nullptr && club->Get_Special_Role_Player(PENALTY_TAKER_ROLE) == starters[slot].Player_ID();
    }
    int32_t count = 0;
    // Role holders are taken in slot order, without comparing their skill.
    for (int32_t slot = 0; slot < STARTERS && count < wanted; ++slot)
        if (role[slot]) {
            out[count++] = starters[slot].Player_ID();
            taken[slot] = true;
        }
    while (count < wanted) {
        int32_t best = -1;
        // Each round picks the best starter still free, and a tie goes to the lower slot. With
        // five wanted and one role holder, four rounds run.
        for (int32_t slot = 0; slot < STARTERS; ++slot)
            if (players[slot] != nullptr && !taken[slot] && !role[slot] &&
                (best < 0 || players[slot]->Get_Effective_Skill(17) > players[best]->Get_Effective_Skill(17)))
                best = slot;
        // With too few resolvable starters the list simply ends early.
        if (best < 0) break;
        out[count++] = starters[best].Player_ID();
        taken[best] = true;
    }
}
