/** @file cKT_HAM_Match.cpp The quick-result match record: copying, events, final line-ups, team totals and ratings. */
#include "cKT_HAM_Match.h"

#include <iterator>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Match_Rating.h"
#include "cKT_Player.h"

namespace {
// Keeps one match's line-ups, events, statistics and balance, and turns them into final lists,
// team totals and player ratings. Line-ups are set first; Generate_Final_Lineup then writes their
// players into the statistics and final lists and lets the line-ups go, after which the totals can
// be recounted from those lists. The line-up and final-list pointers lead into stores inside the
// same object, with null for none, so copying has to duplicate the contents and point the target
// at its own stores. Events are kept latest first, and the searches depend on that order.
constexpr const char* NO_SQUAD = "Cant get the squad from result in Generate_Final_Lineup";
}

cKT_HAM_Match::cKT_HAM_Match() { stats.Clear(); }

cKT_HAM_Match::~cKT_HAM_Match() = default;

// Line-ups, final lists, fixture, league, managers and flags are left as they are.
void cKT_HAM_Match::Clear() {
    events.clear();
    balance = cKT_HAM_Balance{};
    stats.Clear();
}

// Only the pointers and counts go; the old entries stay in the store until New_Final_Lineup wipes
// them.
void cKT_HAM_Match::Free_Final_Lineups() {
    for (int32_t side = 0; side < 2; ++side) {
        final_lineup[side] = nullptr;
        final_count[side] = 0;
    }
}

// Every entry is reset, so places past the new list hold nothing from an earlier one. The count is
// not touched: the caller must set final_count to match.
cKT_HAM_Final_Entry* cKT_HAM_Match::New_Final_Lineup(int32_t side) {
    for (cKT_HAM_Final_Entry& entry : final_store[side]) entry = cKT_HAM_Final_Entry{};
    final_lineup[side] = final_store[side];
    return final_lineup[side];
}

// Events are added behind those the target already holds, so a target in use ends up with both
// sets; Assign empties them first.
void cKT_HAM_Match::Copy_To(cKT_HAM_Match& target) const {
    if (&target == this) return;
    // Line-ups are copied as a pair: if the source has just one, the target is left with neither.
    if (lineup[0] && lineup[1]) {
        for (int32_t side = 0; side < 2; ++side) {
            target.lineup_store[side] = *lineup[side];
            // Points at the target's own store; taking over the source's pointer would tie the
            // target to the source's lifetime and later changes.
            target.lineup[side] = &target.lineup_store[side];
        }
    } else {
        target.lineup[0] = nullptr;
        target.lineup[1] = nullptr;
    }
    target.fixture = fixture;
    target.league = league;
    target.manager[0] = manager[0];
    target.manager[1] = manager[1];
    target.balance = balance;
    constexpr uint8_t copied = FLAG_FULL_TIME | FLAG_EXTRA_TIME | FLAG_SHOOTOUT;
    // Just these three bits are taken from the source, set or clear; the target's other flags
    // survive.
    target.flags = static_cast<uint8_t>((target.flags & ~copied) | (flags & copied));
    target.events.insert(target.events.end(), events.begin(), events.end());
    target.stats.player_count[0] = stats.player_count[0];
    target.stats.player_count[1] = stats.player_count[1];
    target.stats.venue = stats.venue;
    target.stats.attendance = stats.attendance;
    for (int32_t side = 0; side < 2; ++side) {
        target.stats.team[side] = stats.team[side];
        for (int32_t i = 0; i < cKT_HAM_Stats::NAMED; ++i) target.stats.players[side][i] = stats.players[side][i];
    }
    for (int32_t side = 0; side < 2; ++side) target.Copy_Final_Lineup(side, *this);
}

// Needs the source's line-up as well as its final list, because the number of entries to copy is
// counted from the line-up. If either is missing, this side ends with no list.
void cKT_HAM_Match::Copy_Final_Lineup(int32_t side, const cKT_HAM_Match& source) {
    const cKT_HAM_Lineup* team = source.lineup[side];
    if (source.final_lineup[side] == nullptr || team == nullptr) {
        final_lineup[side] = nullptr;
        final_count[side] = 0;
        return;
    }
    const int32_t named = team->Count_Starters() + team->Count_Bench();
    cKT_HAM_Final_Entry* list = New_Final_Lineup(side);
    for (int32_t i = 0; i < named; ++i) list[i] = source.final_lineup[side][i];
    final_count[side] = static_cast<uint8_t>(named);
}

void cKT_HAM_Match::Assign(cKT_HAM_Match& target, const cKT_HAM_Match& source) {
    // Must come before the events are emptied, or assigning a match to itself would lose them.
    if (&target == &source) return;
    // Copy_To writes the balance and every figure Clear would zero: only the events are left to empty.
    target.Clear_Events();
    source.Copy_To(target);
}

// Inserts behind all events of the same or a later minute, so the list runs from latest to
// earliest and equal minutes keep their order of arrival. With events at 80 and 45, a new one at
// 60 goes between them and another at 45 goes last.
void cKT_HAM_Match::Add_Event(int32_t kind, int32_t minute, cID player, uint8_t side, int32_t extra) {
    cKT_HAM_Event event;
    event.kind = kind;
    // The minute is stored in 8 signed bits, so values above 127 don't fit.
    event.minute = static_cast<int8_t>(minute);
    event.player = player;
    event.side = side;
    event.extra = extra;
    auto at = events.begin();
    while (at != events.end() && at->minute >= event.minute) ++at;
    events.insert(at, event);
}

// The list runs latest first, so this gives the latest matching event and not the nearest: with
// matches at 30 and 60, an after of 20 returns the one at 60. An event exactly at after doesn't
// count.
const cKT_HAM_Event* cKT_HAM_Match::Find_Stretch_End(int32_t after) const {
    for (const cKT_HAM_Event& event : events)
        if (event.minute > after && (event.kind == cKT_HAM_Event::SENDING_OFF || event.kind == cKT_HAM_Event::STRETCH_END ||
                                     event.kind == cKT_HAM_Event::INJURIOUS_FOUL))
            return &event;
    return nullptr;
}

int32_t cKT_HAM_Match::Count_Injuries(uint8_t side) const {
    int32_t count = 0;
    for (const cKT_HAM_Event& event : events) count += event.kind == cKT_HAM_Event::INJURY && event.side == side ? 1 : 0;
    return count;
}

// Both ends are included, and of several injuries in the range the latest is returned.
const cKT_HAM_Event* cKT_HAM_Match::Find_Injury_Between(int32_t low, int32_t high) const {
    for (const cKT_HAM_Event& event : events)
        if (event.kind == cKT_HAM_Event::INJURY && event.minute >= low && event.minute <= high) return &event;
    return nullptr;
}

// Side 0 is searched before side 1, and only the item index is compared, not the ID's type.
cKT_HAM_Entry* cKT_HAM_Match::Find_Lineup_Entry(cID player) {
    for (const auto& team : lineup)
        if (team)
            if (cKT_HAM_Entry* entry = team->Find_Entry(player.GetItemIndex()); entry != nullptr) return entry;
    return nullptr;
}

// Only the lowest bit of side counts, so 2 means side 0; the result is null when that side has no
// line-up.
cKT_HAM_Lineup* cKT_HAM_Match::Get_Lineup(int32_t side) const { return lineup[side & 1]; }

// The contents are copied into the match's own store and the passed object is destroyed on return,
// so pointers into it must not be kept. Null removes the side's line-up.
void cKT_HAM_Match::Set_Lineup(int32_t side, std::unique_ptr<cKT_HAM_Lineup> team) {
    const int32_t s = side & 1;
    if (!team) {
        lineup[s] = nullptr;
        return;
    }
    lineup_store[s] = *team;
    lineup[s] = &lineup_store[s];
}

// Rebuilds the store in place, so a pointer taken earlier from Get_Lineup for this side now sees
// the new line-up.
cKT_HAM_Lineup& cKT_HAM_Match::Reset_Lineup(int32_t side, uint8_t bench_size, uint8_t subs_allowed, uint8_t unlimited) {
    const int32_t s = side & 1;
    lineup_store[s] = cKT_HAM_Lineup(bench_size, subs_allowed, unlimited);
    lineup[s] = &lineup_store[s];
    return lineup_store[s];
}

void cKT_HAM_Match::Set_Player_Count(int32_t side, int32_t count) {
    // A count of zero or less keeps the previous number rather than clearing it.
    if (count > 0) stats.player_count[side & 1] = static_cast<uint8_t>(count);
}

int32_t cKT_HAM_Match::Get_Territory(int32_t third) const {
    if (third < 0 || third > 2) return 0;
    // The third is added to BACK_THIRD, so the three values must stay next to each other in that
    // order.
    return balance.values[cKT_HAM_Balance::BACK_THIRD + third];
}

// Any side other than 0 reads the away value.
int32_t cKT_HAM_Match::Get_Defence_Share(int32_t side) const {
    return balance.values[side == 0 ? cKT_HAM_Balance::HOME_DEFENCE : cKT_HAM_Balance::AWAY_DEFENCE];
}

void cKT_HAM_Match::Generate_Final_Lineup() {
    for (int32_t side = 0; side < 2; ++side) {
        const cKT_HAM_Lineup* team = lineup[side];
        if (team == nullptr) {
            BPC_ErrorPrintf("%s", NO_SQUAD);
            return;
        }
        Set_Player_Count(side, team->Count_Starters() + team->Count_Bench());
        cKT_HAM_Final_Entry* finals = New_Final_Lineup(side);
        int32_t named = 0;
        auto list = [&](const cKT_HAM_Entry& entry) {
            // Empty places are skipped without advancing named, so the record and the final entry
            // of a player share one index. Recount_Team_Totals relies on that match.
            if (!entry.Has_Player()) return;
            stats.players[side][named] = entry.record;
            finals[named] = cKT_HAM_Final_Entry{entry.Player_ID(), entry.position};
            ++named;
        };
        // Starters go before the bench, since the recount takes the first eleven entries for the
        // starters.
        for (const cKT_HAM_Entry& entry : team->starters) list(entry);
        for (const cKT_HAM_Entry& entry : team->bench) list(entry);
        final_count[side] = static_cast<uint8_t>(named);
    }
    // From here Get_Lineup returns null and Find_Lineup_Entry finds nobody; the players are
    // reached through the final lists and the statistics.
    lineup[0] = nullptr;
    lineup[1] = nullptr;
}

void cKT_HAM_Match::Recount_Team_Totals() { Recount_Team_Totals(stats.Records_Unique()); }

// Overwrites the six summed team figures from the listed players' records, then makes the shots on
// target cover the goals. Team goals are read but never summed here, so they must already be
// right. A side without a final list gets zero in all six.
void cKT_HAM_Match::Recount_Team_Totals(bool unique) {
    using P = cKT_HAM_PlayerRec;
    using S = cKT_HAM_SideRec;
    struct Sum {
        cKT_HAM_Field side, player;
    };
    static constexpr Sum SUMS[] = {{S::SHOTS, P::SHOTS},           {S::SHOTS_ON_TARGET, P::SHOTS_ON_TARGET},
                                   {S::SPOILED_SHOTS, P::SPOILED_SHOTS}, {S::FOLLOW_UPS, P::FOLLOW_UPS},
                                   {S::PASSES, P::PASSES},         {S::POINTS, P::POINTS}};
    // The final line-up lists the players in the order of their records.
    for (int32_t side = 0; side < 2; ++side) {
        S& team = stats.team[side];
        const cKT_HAM_Final_Entry* list = final_lineup[side];
        const int32_t count = list != nullptr ? final_count[side] : 0;
        // Summed apart and stored once: a field cut to its width after every addition holds the same as the
        // whole sum cut once.
        uint32_t totals[std::size(SUMS)] = {};
        for (int32_t i = 0; i < count; ++i)
            if (const P* record = stats.Find_Player_At(list[i].player.GetItemIndex(), side, i, unique); record != nullptr)
                for (size_t k = 0; k < std::size(SUMS); ++k) totals[k] += record->Get(SUMS[k].player);
        for (size_t k = 0; k < std::size(SUMS); ++k) team.Set(SUMS[k].side, totals[k]);
        // Every goal was a shot on target: missing ones go to the last starters first.
        uint32_t missing = team.Get(S::GOALS) > team.Get(S::SHOTS_ON_TARGET) ? team.Get(S::GOALS) - team.Get(S::SHOTS_ON_TARGET) : 0;
        // With 3 goals, 1 shot on target and 14 players listed, 2 are missing, and the entries at
        // 10 and 9 get one each. Index 0 is never used, and a single pass gives each player at
        // most one, so no more than 10 can be added.
        for (int32_t i = (count < 11 ? count : 11) - 1; i >= 1 && missing > 0; --i) {
            P* record = stats.Find_Player_At(list[i].player.GetItemIndex(), side, i, unique);
            // A player without a record doesn't use up a missing shot; it passes to the one before
            // him.
            if (record == nullptr) continue;
            record->Add(P::SHOTS_ON_TARGET, 1);
            team.Add(S::SHOTS_ON_TARGET, 1);
            // Keeps a player's shots from falling below his shots on target: 2 shots with 2 on
            // target become 3 and 3, and the team's shots rise by one too.
            if (record->Get(P::SHOTS) < record->Get(P::SHOTS_ON_TARGET)) {
                record->Add(P::SHOTS, 1);
                team.Add(S::SHOTS, 1);
            }
            --missing;
        }
    }
}

// Gives 0 when the ID is not a player's, when he can't be resolved or is inactive, or when the
// match has no record of him. The record is looked up without the side, which is only handed on to
// the calculation, so the caller must pass the side he played for.
float cKT_HAM_Match::Get_Player_Rating(cID player, int32_t side) {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player) return 0.0f;
    const cKT_Player* resolved = cKT_Player::Resolve(player);
    if (resolved == nullptr || resolved->Is_Active() == 0) return 0.0f;
    const cKT_HAM_PlayerRec* record = stats.Find_Player(player.GetItemIndex());
    if (record == nullptr) return 0.0f;
    using P = cKT_HAM_PlayerRec;
    cKT_Rating_Input input;
    input.player = player;
    input.side = side;
    // The rating reads team A's and team B's goals and picks the side itself.
    input.goals_a = static_cast<int32_t>(stats.team[0].Get(cKT_HAM_SideRec::GOALS));
    input.goals_b = static_cast<int32_t>(stats.team[1].Get(cKT_HAM_SideRec::GOALS));
    input.counter_g = static_cast<int32_t>(record->Get(P::SAVES));
    input.completion = static_cast<int32_t>(record->Get(P::COMPLETION));
    input.counter_j = static_cast<int32_t>(record->Get(P::POINTS));
    input.goals = static_cast<int32_t>(record->Get(P::GOALS));
    input.counter_h = static_cast<int32_t>(record->Get(P::SHOTS_ON_TARGET));
    input.counter_c = static_cast<int32_t>(record->Get(P::FOULS));
    // Shots that missed the target: 5 shots with 2 on target give 3. Both figures are made signed
    // before the subtraction, so an uneven record gives a negative number.
    input.counter_d = static_cast<int32_t>(record->Get(P::SHOTS)) - static_cast<int32_t>(record->Get(P::SHOTS_ON_TARGET));
    return Calc_Player_Match_Rating(input);
}
