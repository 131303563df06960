/** @file kt_ham_commit.cpp The stretch commit: a part of the working pass's figures, its cut event, penalties, goals and bookings into the result. */
#include <iterator>
#include <utility>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "kt_core.h"
#include "kt_ham.h"

namespace {
using P = cKT_HAM_PlayerRec;
using S = cKT_HAM_SideRec;

constexpr int32_t INJURY_MESSAGE = 34;

// Truncates: a third of 5 is 1.67 and gives 1, where Rounded_Part gives 2. The parts of several
// stretches therefore need not add up to the whole.
uint32_t Part(float fraction, uint32_t value) { return static_cast<uint32_t>(fraction * static_cast<float>(value)); }
uint32_t Rounded_Part(float fraction, uint32_t value) {
    return static_cast<uint32_t>(fraction * static_cast<float>(value) + 0.5f);
}
// Minute 0 means that nothing happened. The end is left out because the next stretch starts at
// that minute: for 30..60, minute 30 belongs and 60 does not.
bool Within(int32_t minute, int32_t start, int32_t end) { return minute != 0 && minute >= start && minute < end; }

// The player fields a stretch commits: a part of each, rounded or truncated.
constexpr cKT_HAM_Field COMMIT_ROUNDED[] = {P::SPARE_1, P::FOULS,         P::FOLLOW_UPS,      P::PASSES, P::SAVES,
                                     P::SHOTS,   P::SPOILED_SHOTS, P::SHOTS_ON_TARGET, P::POINTS};
// A field belongs in one of the two lists only; named in both, it would be added twice by the
// field-by-field commit.
constexpr cKT_HAM_Field COMMIT_TRUNCATED[] = {P::SPARE_2, P::SPARE_3, P::COMPLETION};

// The bits of a record word that the committed fields cover.
constexpr uint32_t Committed_Bits(int32_t word) {
    // Gathers the masks of both lists, each shifted to its place in the word, so that a few bit
    // operations can test or copy all the committed fields of a word at once.
    uint32_t bits = 0;
    for (const cKT_HAM_Field field : COMMIT_ROUNDED)
        if (field.word == word) bits |= field.Mask() << field.first;
    for (const cKT_HAM_Field field : COMMIT_TRUNCATED)
        if (field.word == word) bits |= field.Mask() << field.first;
    return bits;
}
constexpr uint32_t COMMITTED_BITS[3] = {Committed_Bits(0), Committed_Bits(1), Committed_Bits(2)};
// The quick tests in Commit_Lineup_Stats look at words 0 to 2 only. A committed field placed in
// word 3 or 4 would be missed there, so the build stops instead.
static_assert(Committed_Bits(3) == 0 && Committed_Bits(4) == 0);
// A part of 1 is the value itself while a float holds each value plus a half exactly.
constexpr bool Committed_Fields_Narrow() {
    // A 22-bit value plus a half needs 23 binary digits, which fit in the 24 of a float, so
    // neither the conversion nor the rounding changes it.
    for (const cKT_HAM_Field field : COMMIT_ROUNDED)
        if (field.width > 22) return false;
    for (const cKT_HAM_Field field : COMMIT_TRUNCATED)
        if (field.width > 22) return false;
    return true;
}
static_assert(Committed_Fields_Narrow());

// Each field of the list in turn, as a constant: every record of every stretch walks them.
template <const auto& Fields, typename Visit, size_t... I>
inline void Each_Commit_Field(Visit visit, std::index_sequence<I...>) {
    (visit(Fields[I]), ...);
}
template <const auto& Fields, typename Visit>
inline void Each_Commit_Field(Visit visit) {
    // The index sequence unfolds the list into one call per field, in list order.
    Each_Commit_Field<Fields>(visit, std::make_index_sequence<std::size(Fields)>{});
}
}  // namespace

// Moves one stretch from the working record w into the result r, then readies w for the next pass.
// Running totals are scaled by the stretch's share of the match, while goals, cards and penalties
// are taken whole by their minute. The order matters: shares first, then the event that cut the
// stretch, then the other events, and last the line-ups copied back.
int32_t cKT_HAM::Commit_Stretch(cKT_HAM_Match& r, cKT_HAM_Match& w, int32_t start, int32_t end) {
    // With a length of 90, minutes 0..30 give a third; with a length of 120, minutes 90..120 give
    // a quarter.
    const float fraction = static_cast<float>(end - start) / static_cast<float>(Get_Match_Length());
    Commit_Team_Stats(r, w, fraction);
    // The working line-ups keep their names through the commit: whether each names a player twice is asked once.
    bool unique[2] = {};
    for (int32_t side = 0; side < 2; ++side)
        unique[side] = w.Get_Lineup(side) != nullptr && w.Get_Lineup(side)->Names_Unique();
    // Done before the cut event is applied, so a player sent off or replaced at the end of this
    // stretch still gets its minutes and figures.
    for (int32_t side = 0; side < 2; ++side)
        if (r.Get_Lineup(side) != nullptr && w.Get_Lineup(side) != nullptr)
            Commit_Lineup_Stats(*r.Get_Lineup(side), *w.Get_Lineup(side), fraction, unique[side]);
    if (const cKT_HAM_Event* cut = w.Find_Stretch_End(start); cut != nullptr) {
        // A copy, since the cut points into the working record, which the sending-off step
        // changes.
        const cKT_HAM_Event event = *cut;
        if (event.kind == cKT_HAM_Event::SENDING_OFF) Commit_Sending_Off(r, w, event);
        else if (event.kind == cKT_HAM_Event::INJURIOUS_FOUL) Commit_Injury(r, w, event);
    }
    // Comes after the cut event, so a player just sent off is already marked and his booking is
    // not taken a second time.
    Commit_Events(r, w, start, end, unique);
    for (int32_t side = 0; side < 2; ++side) {
        cKT_HAM_Lineup* into = w.Get_Lineup(side);
        const cKT_HAM_Lineup* from = r.Get_Lineup(side);
        if (into == nullptr || from == nullptr) continue;
        // The changes made to the result's line-ups, such as a substitution or a player sent off,
        // go back to the working ones here; otherwise the next pass would play with the old
        // eleven.
        into->Copy_Starters(*from);
        for (int32_t i = 0; i < cKT_HAM_Lineup::BENCH; ++i) into->bench[i] = from->bench[i];
        for (cKT_HAM_Lineup::Sub_Log& entry : into->log) entry = cKT_HAM_Lineup::Sub_Log{};
        into->subs_made = 0;
    }
    // Last, because every step above still reads the working record's figures and events.
    w.Clear();
    return 0;
}

// Only figures that can be shared out by time are handled here. Goals, cards and penalties have a
// minute of their own and are added by the event steps.
void cKT_HAM::Commit_Team_Stats(cKT_HAM_Match& r, const cKT_HAM_Match& w, float fraction) {
    static constexpr cKT_HAM_Field TEAM_TRUNCATED[] = {S::PRESSURE, S::FOLLOW_UPS,    S::PASSES, S::COMPLETION,      S::SPARE_B,
                                                  S::SPOILED_SHOTS, S::SHOTS, S::SHOTS_ON_TARGET, S::POINTS};
    for (int32_t side = 0; side < 2; ++side) {
        S& into = r.Team(side);
        const S& from = w.Team(side);
        for (const cKT_HAM_Field field : TEAM_TRUNCATED) into.Add(field, Part(fraction, from.Get(field)));
        // Fouls are rounded here as they are for the players, while the other team figures are
        // truncated.
        into.Add(S::FOULS, Rounded_Part(fraction, from.Get(S::FOULS)));
    }
}

void cKT_HAM::Commit_Lineup_Stats(cKT_HAM_Lineup& into, const cKT_HAM_Lineup& from, float fraction, bool unique) {
    const uint32_t minutes = Part(fraction, static_cast<uint32_t>(Get_Match_Length()));
    // An exact comparison is enough: a stretch as long as the match divides a number by itself,
    // which gives exactly 1.
    const bool whole = fraction == 1.0f;
    // The working line-up is a copy of this one, slot for slot, so each player is looked for in his own slot.
    auto commit = [&](cKT_HAM_Entry& entry, const cKT_HAM_Entry& same, bool on_the_pitch) {
        if (!entry.Has_Player()) return;
        // Looked up by player as well as by slot, and one whom the working line-up does not name
        // is left unchanged, without minutes.
        const cKT_HAM_Entry* played = from.Find_Entry_At(entry.record.player, same, unique);
        if (played == nullptr) return;
        // A part of nothing is nothing: fields still 0 add nothing, and most bench records are 0 throughout.
        const uint32_t* words = played->record.words;
        if (((words[0] & COMMITTED_BITS[0]) | (words[1] & COMMITTED_BITS[1]) | (words[2] & COMMITTED_BITS[2])) == 0) {
            // Nothing to add.
        } else if (whole && ((entry.record.words[0] & COMMITTED_BITS[0]) | (entry.record.words[1] & COMMITTED_BITS[1]) |
                             (entry.record.words[2] & COMMITTED_BITS[2])) == 0) {
            // The whole match in one stretch onto fields still 0: each rounded or truncated part is the value
            // itself (exact in a float for these widths), so the fields are copied as they stand.
            for (int32_t w = 0; w < 3; ++w) entry.record.words[w] |= words[w] & COMMITTED_BITS[w];
        } else {
            // Adds to what earlier stretches left in the record, so fields that already hold a
            // value take this path even when the fraction is 1.
            P& record = entry.record;
            const P& from_record = played->record;
            Each_Commit_Field<COMMIT_ROUNDED>([&](const cKT_HAM_Field field) {
                if (const uint32_t value = from_record.Get(field); value != 0) record.Add(field, Rounded_Part(fraction, value));
            });
            Each_Commit_Field<COMMIT_TRUNCATED>([&](const cKT_HAM_Field field) {
                if (const uint32_t value = from_record.Get(field); value != 0) record.Add(field, Part(fraction, value));
            });
        }
        // Only the eleven on the pitch play the stretch: bench players and those sent off gain no minutes.
        if (on_the_pitch && !entry.record.Is_Sent_Off()) entry.record.Add(P::MINUTES, minutes);
    };
    for (int32_t i = 0; i < cKT_HAM_Lineup::STARTERS; ++i) commit(into.starters[i], from.starters[i], true);
    for (int32_t i = 0; i < cKT_HAM_Lineup::BENCH; ++i) commit(into.bench[i], from.bench[i], false);
}

// One running count in the core for both colours: a sending-off for a second booking adds two, one
// for the red card and one for the booking.
void cKT_HAM::Count_Card() {
    if (core != nullptr) ++core->ham_counter;
}

void cKT_HAM::Commit_Sending_Off(cKT_HAM_Match& r, cKT_HAM_Match& w, const cKT_HAM_Event& cut) {
    const uint16_t index = cut.player.GetItemIndex();
    // The count of lost players stops at MAX_LOST and goes up only for a player the side's result
    // line-up names. The card itself is still booked below when the limit is reached.
    if (cKT_HAM_Lineup* lineup = r.Get_Lineup(cut.side); lineup != nullptr && cut.player.GetTypeIndex() != 0 &&
                                                         lineup->players_lost < cKT_HAM_Lineup::MAX_LOST &&
                                                         lineup->Find_Entry(index) != nullptr)
        ++lineup->players_lost;
    cKT_HAM_Entry* entry = r.Find_Lineup_Entry(cut.player);
    if (entry == nullptr) return;
    // Only reports; the goalkeeper is sent off like anyone else.
    if (entry->position == cKT_HAM_Lineup::GOALKEEPER) BPC_ErrorPrintf("Sending Goaly off");
    const int32_t minute = cut.minute;
    entry->record.Set(P::SENT_OFF_MINUTE, static_cast<uint32_t>(minute));
    // Masked to three bits before it is stored.
    entry->record.Set(P::SENDING_OFF_REASON, static_cast<uint32_t>(cut.extra) & 7u);
    entry->record.Set(P::OFF_THE_PITCH, 1);
    r.Team(cut.side).Add(S::RED_CARDS, 1);
    Count_Card();
    // The ban is added as the stretch is committed, not with the after-match updates.
    if (cKT_Player* player = cKT_Player::Resolve(cut.player); player != nullptr && player->Is_Active() != 0 && fixture != nullptr)
        player->Get_Ban().Add_Red_Card(fixture->Get_Definition_ID(), cut.player);
    if (cut.extra != 1) return;
    // A second booking: the first one is placed somewhere in the first half of his time on the pitch.
    entry->record.Add(P::BOOKINGS, 1);
    Count_Card();
    // minute / 2 is a whole-number division, and the product is truncated. For a sending-off at
    // minute 60, a draw of 0.5 gives -15 and places the first booking at 45; a draw of 0 leaves it
    // at 60.
    const float back = -static_cast<float>(minute / 2) * Random_Float(&Game_Random_Seed);
    entry->record.Set(P::FIRST_BOOKING_MINUTE, static_cast<uint32_t>(minute + static_cast<int32_t>(back)));
    if (cKT_HAM_Lineup* lineup = w.Get_Lineup(cut.side); lineup != nullptr)
        if (cKT_HAM_Entry* passed = lineup->Find_Entry(index); passed != nullptr) {
            // Clears the booking in the working record, as it has just been entered in the result.
            // With minute 0, Within refuses it in Commit_Events.
            passed->record.Set(P::BOOKINGS, 0);
            passed->record.Set(P::FIRST_BOOKING_MINUTE, 0);
        }
}

// Turns a foul that cut the stretch into an injury of the player fouled: it draws the kind, stores
// it with the team and the player, sends the news message and then changes the line-up. Each early
// return before the slot is filled leaves the result and the player untouched.
void cKT_HAM::Commit_Injury(cKT_HAM_Match& r, const cKT_HAM_Match& w, const cKT_HAM_Event& foul) {
    const cKT_HAM_Event* injury = w.Find_Injury_Between(foul.minute, foul.minute + 2);
    if (injury == nullptr) return;
    const cKT_Player* offender = cKT_Player::Resolve(foul.player);
    cKT_Club* offender_club = offender != nullptr ? offender->Get_Club() : nullptr;
    cKT_Player* injured = cKT_Player::Resolve(injury->player);
    if (offender_club == nullptr || !offender_club->Has_Enough_Players() || injured == nullptr || injured->Is_Unavailable())
        return;
    const bool keeper_kinds = injury->extra != 0;
    int32_t kind = cKT_Injury::Pick_Random_Injury_Light(keeper_kinds);
    if (Get_Position_Group(injured->Get_Position()) != KT_POSITION_GROUP_GOALKEEPER)
        while (cKT_Injury::Get_Kind(kind).keeper_only != 0) kind = cKT_Injury::Pick_Random_Injury_Light(keeper_kinds);
    if (kind == 0) return;
    cKT_Injury record;
    record.Create(kind);
    record.flags |= cKT_Injury::FLAG_TREATED;
    S& team = r.Team(injury->side);
    // Kind 0 marks a free slot. When all are taken the method returns before Set_Injury, so the
    // player is never given an injury that the result does not list.
    S::Injury* slot = nullptr;
    for (S::Injury& candidate : team.injuries)
        if (candidate.kind == 0) {
            slot = &candidate;
            break;
        }
    if (slot == nullptr) return;
    *slot = S::Injury{injury->player, kind, foul.player, static_cast<uint8_t>(injury->minute)};
    injured->Set_Injury(record);
    cID fixture_id;
    if (fixture != nullptr) fixture->Get_ID(&fixture_id);
    const cID args[2] = {injury->player, fixture_id};
    if (cKT_IMBase* message = KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_News, 0), INJURY_MESSAGE, args, 2))
        message->Delay = 1;
    cKT_HAM_Lineup* lineup = r.Get_Lineup(injury->side);
    cKT_HAM_Entry* entry = lineup != nullptr ? lineup->Find_Entry(injury->player.GetItemIndex()) : nullptr;
    if (entry == nullptr) return;
    if (entry->position == cKT_HAM_Lineup::GOALKEEPER) BPC_ErrorPrintf("Sending Goaly off");
    // Without a substitute for the position the side loses the player and goes on with fewer.
    // Either change is made in the result's line-up, and Commit_Stretch copies it to the working
    // one afterwards.
    const cID substitute = lineup->Choose_Substitute(entry->position);
    if (substitute.GetItemIndex() != 0) lineup->Substitute(injury->player, substitute, injury->minute);
    else lineup->Lose_Player(injury->player);
}

// Takes over the working record's penalties, goals and bookings whose minute falls within the
// stretch. Events of the pass outside it are dropped when the working record is cleared.
void cKT_HAM::Commit_Events(cKT_HAM_Match& r, const cKT_HAM_Match& w, int32_t start, int32_t end, const bool unique[2]) {
    for (int32_t side = 0; side < 2; ++side) {
        // Penalties stay with the side that took them and count against the other side.
        for (const S::Penalty& taken : w.Team(side).penalties) {
            if (!Within(taken.minute, start, end)) continue;
            for (S::Penalty& free : r.Team(side).penalties)
                if (free.minute == 0) {
                    free = taken;
                    // Counted only when a free slot took the penalty, so the other side's count
                    // matches the penalties stored.
                    r.Team(1 - side).Add(S::PENALTIES_CONCEDED, 1);
                    break;
                }
        }
        S& team = r.Team(side);
        cKT_HAM_Lineup* lineup = r.Get_Lineup(side);
        for (int32_t g = 0; g < S::GOALS_USED; ++g) {
            const S::Goal& goal = w.Team(side).goals[g];
            // Once GOALS_USED goals are stored, further ones are dropped altogether: neither the
            // team's total nor the scorer's rises.
            if (!Within(goal.minute, start, end) || team.Get(S::GOALS) >= S::GOALS_USED) continue;
            // The goal count doubles as the next free index, which keeps the list without gaps:
            // with two goals stored the next goes to goals[2] and the count becomes 3.
            team.goals[team.Get(S::GOALS)] = goal;
            team.Add(S::GOALS, 1);
            if (lineup != nullptr)
                if (cKT_HAM_Entry* scorer = lineup->Find_Entry(goal.scorer.GetItemIndex()); scorer != nullptr)
                    scorer->record.Add(P::GOALS, 1);
        }
        const cKT_HAM_Lineup* passed = w.Get_Lineup(side);
        if (lineup == nullptr || passed == nullptr) continue;
        for (int32_t slot = 0; slot < cKT_HAM_Lineup::STARTERS; ++slot) {
            cKT_HAM_Entry& entry = lineup->starters[slot];
            // A player sent off has had his cards entered by Commit_Sending_Off.
            if (!entry.Has_Player() || entry.record.Is_Sent_Off()) continue;
            const cKT_HAM_Entry* booked = passed->Find_Entry_At(entry.record.player, passed->starters[slot], unique[side]);
            if (booked == nullptr) continue;
            const uint32_t minute = booked->record.Get(P::FIRST_BOOKING_MINUTE);
            // A player without a booking has minute 0, which Within turns down, so no separate
            // test is needed.
            if (!Within(static_cast<int32_t>(minute), start, end)) continue;
            entry.record.Set(P::BOOKINGS, booked->record.Get(P::BOOKINGS));
            entry.record.Set(P::FIRST_BOOKING_MINUTE, minute);
            team.Add(S::YELLOW_CARDS, 1);
            Count_Card();
        }
    }
}
